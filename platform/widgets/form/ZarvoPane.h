// The widget set's titled pane around one controls widget: its heading is the controls
// widget's window title; three presentation options are kept for the panes container.
#pragma once

#include <QPointer>
#include <QWidget>

class QLabel;
class QVBoxLayout;

class ZarvoPane : public QWidget {
  Q_OBJECT

 public:
  explicit ZarvoPane(QWidget* parent = nullptr);
  ~ZarvoPane() override;

  // The pane becomes the widget's parent; the heading follows its window title.
  void setControlsWidget(QWidget* controls);
  QWidget* controlsWidget() const { return fControls; }
  QString heading() const;

  // Presentation options (kept; the stand-in draws none of them).
  void setCollapsible(bool on) { fCollapsible = on; }
  bool collapsible() const { return fCollapsible; }
  void setSelectable(bool on) { fSelectable = on; }
  bool selectable() const { return fSelectable; }
  void setShowsHeaderButtons(bool on) { fHeaderButtons = on; }
  bool showsHeaderButtons() const { return fHeaderButtons; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QLabel* fHeading;
  QVBoxLayout* fLayout;
  QPointer<QWidget> fControls;
  bool fCollapsible = true;
  bool fSelectable = true;
  bool fHeaderButtons = true;
};
