// The curves editor of the curves panes: four tone curves (0 composite, 1 red, 2 green, 3 blue),
// a list choosing the one shown, and a square on which a press adds or takes a point and a drag
// moves it; a drag is reported at each step and once when released.
#pragma once

#include <QWidget>

#include <array>

class QVBezierCurve;
class ZarvoComboBox;

class ZarvoCurvesWidget : public QWidget {
  Q_OBJECT

 public:
  // The samples and point slots of the curves the widget makes.
  static constexpr int kSamples = 210;
  static constexpr int kSlots = 11;

  explicit ZarvoCurvesWidget(QWidget* parent = nullptr);
  ~ZarvoCurvesWidget() override;

  // Shows a copy of the curve of a type (0-3; null: the identity); no signal.
  void setCurve(int type, const QVBezierCurve* curve);
  // Shows the curve of a type (0-3); no signal.
  void setCurveType(int type);
  int curveType() const { return mType; }
  const QVBezierCurve& curve(int type) const;
  ZarvoComboBox* typeList() const { return mTypes; }
  // The square the curves are drawn on, and the place on it of an input and output level (0-1).
  QRect plotRect() const;
  QPoint placeOf(float input, float output) const;
  QSize sizeHint() const override;

 signals:
  void curveTypeChanged(int type);
  // The shown curve while a drag moves its point (the widget's own copy, borrowed).
  void curveChanging(int type, QVBezierCurve* curve);
  // The shown curve once a drag that changed it is released, or a point is taken away.
  void curveChanged(int type, QVBezierCurve* curve);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  // The active slot whose point lies within a few pixels of a place; -1 when none.
  int slotNear(const QPoint& at) const;
  // Moves the dragged slot's point to the place (its x kept inside its slot, the ends' x fixed).
  void moveDragged(const QPoint& at);

  ZarvoComboBox* mTypes = nullptr;
  std::array<QVBezierCurve*, 4> mCurves{};
  int mType = 0;
  int mDragged = -1;
  bool mMoved = false;
};
