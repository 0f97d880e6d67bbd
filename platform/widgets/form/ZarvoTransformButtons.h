// The widget set's row of transform buttons (the asset panes', the transform tool's bar): rotate a
// quarter counter-clockwise and clockwise, flip left to right and top to bottom, and fill.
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
  // A user that has no use for the fill or the counter-clockwise turn hides its button.
  void setFillButtonVisible(bool visible);
  void setRotateCounterClockwiseVisible(bool visible);

 signals:
  void rotateCounterClockwiseClicked();
  void rotateClockwiseClicked();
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
