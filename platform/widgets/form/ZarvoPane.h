// The widget set's titled pane around one controls widget: a header with the controls' name,
// on/off switch, the pane's own left and right widgets and an expand button; movable and
// selectable in its container.
#pragma once

#include <QPointer>

#include "ZarvoPaneBase.h"

class QHBoxLayout;
class QLabel;
class QToolButton;
class QVBoxLayout;
class ZarvoPaneControlsWidget;

class ZarvoPane : public ZarvoPaneBase {
  Q_OBJECT

 public:
  explicit ZarvoPane(QWidget* parent = nullptr);
  ~ZarvoPane() override;

  // The pane becomes the widget's parent; the heading follows its header name or window title.
  void setControlsWidget(QWidget* controls);
  QWidget* controlsWidget() const { return fControls; }
  QString heading() const;
  // Widgets at the left and right of the header (the pane takes them).
  void setLeftWidget(QWidget* widget);
  void setRightWidget(QWidget* widget);
  QWidget* leftWidget() const { return fLeft; }
  QWidget* rightWidget() const { return fRight; }

  // Opened (controls shown) or closed.
  void setOpen(bool open);
  bool isOpen() const;

  // Presentation options.
  void setCollapsible(bool on) { fCollapsible = on; }
  bool collapsible() const { return fCollapsible; }
  void setSelectable(bool on) { fSelectable = on; }
  bool selectable() const { return fSelectable; }
  void setMovable(bool on) { fMovable = on; }
  bool movable() const { return fMovable; }
  void setShowsHeaderButtons(bool on) { fHeaderButtons = on; }
  bool showsHeaderButtons() const { return fHeaderButtons; }
  void setSelected(bool selected);
  bool isSelected() const { return fSelected; }
  void setSelectionVisible(bool visible);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // A press on the header selects the pane; a drag of a movable pane announces paneMoved.
  void headerMouse(QEvent* event);
  void refreshHeader();
  void refreshFrame();

  QWidget* fHeader;
  QHBoxLayout* fHeaderLayout;
  QLabel* fHeading;
  QToolButton* fExpand;
  QVBoxLayout* fLayout;
  QPointer<QWidget> fControls;
  QPointer<QWidget> fLeft;
  QPointer<QWidget> fRight;
  bool fCollapsible = true;
  bool fSelectable = true;
  bool fMovable = false;
  bool fHeaderButtons = true;
  bool fSelected = false;
  bool fSelectionVisible = true;
  qreal fPressY = -1;
  bool fDragging = false;
};
