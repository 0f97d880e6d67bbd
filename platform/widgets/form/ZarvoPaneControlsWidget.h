// The widget set's controls panel: the widget of a module's settings that a panes container
// holds like a pane (the edit module's adjustments, the resize module's options, the
// navigator), collapsible, and grown or shrunk by the content when part of it opens or closes.
#pragma once

#include <QWidget>

class ZarvoPaneControlsWidget : public QWidget {
  Q_OBJECT

 public:
  explicit ZarvoPaneControlsWidget(QWidget* parent = nullptr);
  ~ZarvoPaneControlsWidget() override;

  // Expanded (the default) or collapsed; a change is reported through expandedChanged.
  void setExpanded(bool expanded);
  bool isExpanded() const { return fExpanded; }
  void toggleExpanded() { setExpanded(!fExpanded); }
  // Grows the panel by pixels (shrinks it for a negative number).
  void autoResizeHeightIncrement(int pixels);
  // The sum of the increments so far.
  int autoResizedHeight() const { return fAutoResized; }

 signals:
  void expandedChanged(bool expanded);

 private:
  bool fExpanded = true;
  int fAutoResized = 0;
};
