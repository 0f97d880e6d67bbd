// The widget set's controls panel: the widget of a module's settings that a panes container
// holds like a pane (the edit module's adjustments, the resize module's options, the
// navigator), collapsible, with a header name and an on/off switch that its frame shows.
#pragma once

#include "ZarvoWidget.h"

class QLineEdit;
class QToolButton;
class ZarvoPane;

class ZarvoPaneControlsWidget : public ZarvoWidget {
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

  // The name its frame's header shows (the window title until one is set).
  void setHeaderName(const QString& name);
  QString headerName() const;
  // Whether the user may edit the header name; an edit ends in onHeaderNameChanged.
  void setHeaderNameEditable(bool editable);
  bool headerNameEditable() const { return fNameEditable; }

  // The header's on/off switch: hidden until asked for; a click reports onOffChanged.
  void setOnOffVisible(bool visible);
  bool onOffVisible() const { return fOnOffVisible; }
  void setOnOffChecked(bool checked);
  void setOnOffCheckedAndBlockSignals(bool checked);
  bool onOffChecked() const;

  // Whether the frame shows its show/hide (expand) button.
  void setShowHideButtonEnabled(bool enabled);
  bool showHideButtonEnabled() const { return fShowHide; }
  // Called by the frame when it shows the panel for the first time.
  virtual void activate() {}

  // The header's widgets, placed by the frame.
  QLineEdit* headerNameEdit() const { return fNameEdit; }
  QToolButton* onOffButton() const { return fOnOff; }
  // The frame around the panel, null while it has none.
  ZarvoPane* pane() const;

 signals:
  void expandedChanged(bool expanded);
  void onOffChanged(bool on);
  void headerChanged();

 protected:
  // The user has edited the header name.
  virtual void onHeaderNameChanged(const QString& name) { Q_UNUSED(name); }

 private:
  bool fExpanded = true;
  int fAutoResized = 0;
  bool fNameEditable = false;
  bool fOnOffVisible = false;
  bool fShowHide = true;
  QString fHeaderName;
  QLineEdit* fNameEdit;  // owned by the panel until a frame's header takes it
  QToolButton* fOnOff;
};
