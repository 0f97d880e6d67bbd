// The widget set's row of transform buttons of the asset panes: rotate a quarter counter-clockwise
// and clockwise, flip left to right and top to bottom, and fill; a pane hides those it does not use.
#pragma once

#include <QWidget>

class QToolButton;

class ZarvoTransformButtons : public QWidget {
  Q_OBJECT

 public:
  explicit ZarvoTransformButtons(QWidget* parent = nullptr);
  ~ZarvoTransformButtons() override;

  // The buttons, named "rotateCCWButton", "rotateCWButton", "flipHorizontalButton",
  // "flipVerticalButton" and "fillButton".
  QToolButton* rotateCCWButton() const { return mRotateCCW; }
  QToolButton* rotateCWButton() const { return mRotateCW; }
  QToolButton* flipHorizontalButton() const { return mFlipHorizontal; }
  QToolButton* flipVerticalButton() const { return mFlipVertical; }
  QToolButton* fillButton() const { return mFill; }

 signals:
  void rotateCCWClicked();
  void rotate90Clicked();
  void flipHorizontalClicked();
  void flipVerticalClicked();
  void fillClicked();

 private:
  QToolButton* mRotateCCW = nullptr;
  QToolButton* mRotateCW = nullptr;
  QToolButton* mFlipHorizontal = nullptr;
  QToolButton* mFlipVertical = nullptr;
  QToolButton* mFill = nullptr;
};
