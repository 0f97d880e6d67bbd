// The widget set's slider of two or three handles over a black-to-white track (a mask's levels:
// black point, middle, white point; its window: lower and upper bound), each handle's drag
// reported as it moves and once when it settles.
#pragma once

#include <QVector>
#include <QWidget>

class ZarvoGradientRangeSlider : public QWidget {
  Q_OBJECT

 public:
  // handles: 2 or 3 (others are taken as 2); all start at the range's ends, a middle one between.
  explicit ZarvoGradientRangeSlider(int handles, QWidget* parent = nullptr);
  ~ZarvoGradientRangeSlider() override;

  void setRange(int minimum, int maximum);
  int minimum() const { return fMinimum; }
  int maximum() const { return fMaximum; }
  int handleCount() const { return int(fValues.size()); }
  int value(int handle) const;
  // Sets a handle without signals, kept inside the range and between its neighbours.
  void setValueAndBlockSignals(int handle, int value);
  // Moves a handle as a drag would: handleChanging for the move, handleChanged when settled (both
  // only when the value moved); kept inside the range and between its neighbours.
  void setValue(int handle, int value, bool settled);
  // The x of a value on the track (widget coordinates), for the pointer.
  int positionOf(int value) const;

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 signals:
  void handleChanging(int handle, int value);
  void handleChanged(int handle, int value);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  int valueAt(int x) const;
  int clampFor(int handle, int value) const;
  int nearestHandle(int x) const;

  QVector<int> fValues;
  int fMinimum = 0, fMaximum = 100;
  int fDragged = -1;
  bool fMoved = false;
};
