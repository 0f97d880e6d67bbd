// The curves editor: its type list, the drawing of the shown curve over the others, and the
// press, drag and double-click that add, move and take away its points.
#include "ZarvoCurvesWidget.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

#include "QVBezierCurve.h"
#include "ZarvoComboBox.h"

namespace {
// Edits four curves held side by side, one of which is shown and edited at a time. A press either
// takes the nearest point or puts one into the slot under it, moves then rewrite that slot, and
// the release ends the drag. The curves store y downward (0 at the top) while the drawing and the
// mouse code think in output levels, so each crossing between the two flips with 1 - y. The slot
// being dragged and the flag that something moved link the press, move and release handlers, and
// decide whether the release reports a change.
constexpr int kListHeight = 24;  // the type list's row above the square
constexpr int kMargin = 6;
constexpr int kGrab = 7;  // how near a press must be to a point to take it
const QColor kCurveColours[4] = {QColor(230, 230, 230), QColor(230, 70, 60), QColor(80, 200, 80), QColor(80, 130, 240)};
}  // namespace

ZarvoCurvesWidget::ZarvoCurvesWidget(QWidget* parent) : QWidget(parent) {
  mTypes = new ZarvoComboBox(this);
  mTypes->setObjectName(QStringLiteral("curveTypeComboBox"));
  mTypes->addItems({tr("RGB"), tr("Red"), tr("Green"), tr("Blue")});
  mTypes->setToolTip(tr("Select the curve to edit"));
  mTypes->setGeometry(0, 0, 120, kListHeight - 4);
  // The widget holds one reference to each curve from here on; the destructor or a null setCurve
  // gives it up with Release.
  for (int type = 0; type < 4; ++type) mCurves[size_t(type)] = new QVBezierCurve(type, kSamples, kSlots);
  connect(mTypes, &QComboBox::activated, this, [this](int index) {
    // activated also fires when the user picks the entry already shown, so that case is dropped
    // before anything is announced.
    if (index == mType || index < 0 || index > 3) return;
    mType = index;
    update();
    emit curveTypeChanged(index);
  });
  setMinimumSize(160, 160 + kListHeight);
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

ZarvoCurvesWidget::~ZarvoCurvesWidget() {
  for (QVBezierCurve* c : mCurves) c->Release();
}

QSize ZarvoCurvesWidget::sizeHint() const { return QSize(220, 220 + kListHeight); }

// A given curve is copied into the widget's existing object, so pointers to it stay good. Null
// swaps in a new object instead, and a reference taken earlier from curve() no longer names the
// widget's curve.
void ZarvoCurvesWidget::setCurve(int type, const QVBezierCurve* curve) {
  if (type < 0 || type > 3) return;
  QVBezierCurve*& mine = mCurves[size_t(type)];
  if (curve) {
    *mine = *curve;
  } else {
    mine->Release();
    mine = new QVBezierCurve(type, kSamples, kSlots);
  }
  // Ends a drag under way, whose slot number belonged to the old points; the release that follows
  // then reports nothing.
  mDragged = -1;
  update();
}

void ZarvoCurvesWidget::setCurveType(int type) {
  if (type < 0 || type > 3) return;
  mType = type;
  // setCurrentIndex would otherwise make the list emit currentIndexChanged for a change that came
  // from code.
  const QSignalBlocker quiet(mTypes);
  mTypes->setCurrentIndex(type);
  update();
}

// The type is clamped so that the reference is valid for any number: 7 gives the blue curve.
const QVBezierCurve& ZarvoCurvesWidget::curve(int type) const { return *mCurves[size_t(std::clamp(type, 0, 3))]; }

// The largest centred square that fits below the list, but never under 10 pixels. At 220 x 244 the
// side is min(208, 208) = 208, with its corner at (6, 30).
QRect ZarvoCurvesWidget::plotRect() const {
  const int side = std::max(10, std::min(width() - 2 * kMargin, height() - kListHeight - 2 * kMargin));
  return QRect((width() - side) / 2, kListHeight + kMargin, side, side);
}

// Scales by side - 1 so that level 1 lands on the last pixel, not one past it: with a side of 208
// and left edge 6, input 1 gives 6 + 207 = 213.
QPoint ZarvoCurvesWidget::placeOf(float input, float output) const {
  const QRect r = plotRect();
  return QPoint(r.left() + int(std::lround(input * float(r.width() - 1))),
                r.top() + int(std::lround((1.0f - output) * float(r.height() - 1))));
}

void ZarvoCurvesWidget::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const QRect r = plotRect();
  p.fillRect(r, QColor(34, 34, 34));
  p.setPen(QColor(70, 70, 70));
  for (int i = 1; i < 4; ++i) {
    p.drawLine(r.left() + r.width() * i / 4, r.top(), r.left() + r.width() * i / 4, r.bottom());
    p.drawLine(r.left(), r.top() + r.height() * i / 4, r.right(), r.top() + r.height() * i / 4);
  }
  // The diagonal is where output equals input, a reference for reading the curves.
  p.drawLine(r.bottomLeft(), r.topRight());
  const auto path = [this](const QVBezierCurve& c) {
    QPainterPath line;
    const int n = c.sampleCount();
    for (int i = 0; i < n; ++i) {
      // Dividing by n - 1 spreads the samples over the full width: of 210 samples, number 209
      // falls on x = 1.
      const float x = float(i) / float(n - 1);
      const QPoint at = placeOf(x, 1.0f - c.curveAt(i));
      if (i == 0) line.moveTo(at);
      else line.lineTo(at);
    }
    return line;
  };
  // The other curves faintly, the shown one on top with its points.
  for (int type = 0; type < 4; ++type) {
    if (type == mType) continue;
    QColor faint = kCurveColours[type];
    faint.setAlpha(70);
    p.setPen(QPen(faint, 1));
    p.drawPath(path(*mCurves[size_t(type)]));
  }
  const QVBezierCurve& shown = *mCurves[size_t(mType)];
  p.setPen(QPen(kCurveColours[mType], 2));
  p.drawPath(path(shown));
  p.setBrush(QColor(34, 34, 34));
  for (int slot = 0; slot < shown.controlPointCount(); ++slot) {
    const _QVPointF pt = shown.pointAt(slot);
    // Slots without a point are part of the count, so they have to be skipped here and in
    // slotNear.
    if (!QVBezierCurve::isValidControlPoint(pt)) continue;
    p.setPen(QPen(slot == mDragged ? QColor(255, 255, 255) : kCurveColours[mType], 1.5));
    p.drawEllipse(placeOf(pt.x, 1.0f - pt.y), 4, 4);
  }
}

int ZarvoCurvesWidget::slotNear(const QPoint& at) const {
  const QVBezierCurve& shown = *mCurves[size_t(mType)];
  // Squared pixel distances are compared. Starting at 50 lets a point exactly 7 pixels away (49)
  // still count, and on a tie the lower slot wins.
  int best = -1, bestDistance = kGrab * kGrab + 1;
  for (int slot = 0; slot < shown.controlPointCount(); ++slot) {
    const _QVPointF pt = shown.pointAt(slot);
    if (!QVBezierCurve::isValidControlPoint(pt)) continue;
    const QPoint d = placeOf(pt.x, 1.0f - pt.y) - at;
    const int distance = d.x() * d.x() + d.y() * d.y();
    if (distance < bestDistance) best = slot, bestDistance = distance;
  }
  return best;
}

// Needs mDragged to be a slot of the shown curve. It undoes placeOf to get the levels, and the
// clamps hold the point at the edge when the mouse leaves the square.
void ZarvoCurvesWidget::moveDragged(const QPoint& at) {
  QVBezierCurve& shown = *mCurves[size_t(mType)];
  const QRect r = plotRect();
  const int last = shown.controlPointCount() - 1;
  float x = std::clamp(float(at.x() - r.left()) / float(std::max(1, r.width() - 1)), 0.0f, 1.0f);
  const float output = std::clamp(1.0f - float(at.y() - r.top()) / float(std::max(1, r.height() - 1)), 0.0f, 1.0f);
  // A point stays in its own slot; the ends keep their inputs.
  const float slotWidth = 1.0f / float(std::max(1, last));
  if (mDragged == 0) x = 0.0f;
  else if (mDragged == last) x = 1.0f;
  else x = std::clamp(x, (float(mDragged) - 0.49f) * slotWidth, (float(mDragged) + 0.49f) * slotWidth);
  std::vector<_QVPointF> points;
  shown.getControlPoints(points);
  points[size_t(mDragged)] = {x, 1.0f - output};
  // The points go in before calculateCurve, and the signal goes out last, so its receiver gets the
  // curve with the calculation done.
  shown.setControlPoints(points);
  shown.setSelectedControlPoint(mDragged);
  shown.calculateCurve();
  mMoved = true;
  update();
  emit curveChanging(mType, &shown);
}

void ZarvoCurvesWidget::mousePressEvent(QMouseEvent* event) {
  // The accepted area reaches 7 pixels beyond the square, so points on its border can be taken
  // from outside too.
  if (event->button() != Qt::LeftButton || !plotRect().adjusted(-kGrab, -kGrab, kGrab, kGrab).contains(event->pos())) {
    QWidget::mousePressEvent(event);
    return;
  }
  mMoved = false;
  // Taking an existing point doesn't move it yet, so a plain click on one ends without any signal.
  mDragged = slotNear(event->pos());
  if (mDragged < 0) {
    // A new point in the slot of the press's input.
    const QVBezierCurve& shown = *mCurves[size_t(mType)];
    const QRect r = plotRect();
    const float x = std::clamp(float(event->pos().x() - r.left()) / float(std::max(1, r.width() - 1)), 0.0f, 1.0f);
    // If that slot already holds a point further off, the point jumps to the press. moveDragged
    // sets mMoved, so even a click without a drag is reported on release.
    mDragged = std::clamp(shown.pointIndex(x), 0, shown.controlPointCount() - 1);
    moveDragged(event->pos());
  }
}

void ZarvoCurvesWidget::mouseMoveEvent(QMouseEvent* event) {
  if (mDragged >= 0 && (event->buttons() & Qt::LeftButton)) moveDragged(event->pos());
}

void ZarvoCurvesWidget::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton || mDragged < 0) return;
  mDragged = -1;
  update();
  if (mMoved) emit curveChanged(mType, mCurves[size_t(mType)]);
  mMoved = false;
}

void ZarvoCurvesWidget::mouseDoubleClickEvent(QMouseEvent* event) {
  // A double click on an inner point takes it away.
  QVBezierCurve& shown = *mCurves[size_t(mType)];
  const int slot = slotNear(event->pos());
  // The first and last slots are kept, as is everything when no point is near (-1).
  if (slot <= 0 || slot >= shown.controlPointCount() - 1) return;
  shown.clearControlPoint(slot);
  shown.calculateCurve();
  // Qt sends one more release after a double click; with no slot dragged it is ignored and the
  // removal is reported once.
  mDragged = -1;
  mMoved = false;
  update();
  emit curveChanged(mType, &shown);
}
