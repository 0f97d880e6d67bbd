// The widget set's scroll area: a Qt scroll area without a frame, around the panes and the
// tool option bars; one that must show its whole width or height (a bar of controls) asks its
// layout for it.
#pragma once

#include <QScrollArea>

class ZarvoScrollArea : public QScrollArea {
  Q_OBJECT

 public:
  explicit ZarvoScrollArea(QWidget* parent = nullptr);
  ~ZarvoScrollArea() override;

  // On: the area's smallest width is its widget's, so that a layout short of room takes it from
  // its neighbours before a control of the widget is cut off or covered (off by default). Set
  // after the widget: its layout's changes are followed.
  void setShowsWholeWidth(bool on);
  bool showsWholeWidth() const { return fWholeWidth; }
  // On: the area is at least as high as its widget's smallest height (a bar whose controls wrap
  // onto more rows when narrow), whatever its size policy; followed as the widget's layout changes.
  void setShowsWholeHeight(bool on);
  bool showsWholeHeight() const { return fWholeHeight; }

  QSize minimumSizeHint() const override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void FollowWidget();
  void FollowHeight();

  bool fWholeWidth = false;
  bool fWholeHeight = false;
};
