// The widget set's slider of two or three handles over a black-to-white track.
#include "ZarvoGradientRangeSlider.h"

#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPolygon>

#include <algorithm>
#include <cstdlib>

namespace {
// Maps handle values to track pixels and back, and turns mouse drags into ordered handle moves. A
// press picks the nearest handle; press, move and release then go through setValue, which holds
// the handle between its neighbours, reports real moves and sends one settled value at the end.
// fDragged carries the handle from press to release, and fMoved remembers whether it changed in
// between. Painting and hit testing share positionOf, so a handle is grabbed where it is drawn.
constexpr int kRangeHandleHalf = 6;  // the track's inset on either side, half a handle
constexpr int kRangeTrackHeight = 6;
constexpr int kRangeSliderHeight = 20;
}  // namespace

ZarvoGradientRangeSlider::ZarvoGradientRangeSlider(int handles, QWidget* parent) : QWidget(parent) {
  fValues = handles == 3 ? QVector<int>{0, 50, 100} : QVector<int>{0, 100};
  setMinimumHeight(kRangeSliderHeight);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

ZarvoGradientRangeSlider::~ZarvoGradientRangeSlider() = default;

void ZarvoGradientRangeSlider::setRange(int minimum, int maximum) {
  fMinimum = std::min(minimum, maximum);
  fMaximum = std::max(minimum, maximum);
  // Keeps the handles in order but may stack them: 0, 50, 100 under a range of 60 to 80 becomes
  // 60, 60, 80.
  for (int i = 0; i < fValues.size(); ++i) fValues[i] = std::clamp(fValues[i], fMinimum, fMaximum);
  update();
}

int ZarvoGradientRangeSlider::value(int handle) const {
  return handle >= 0 && handle < fValues.size() ? fValues[handle] : 0;
}

int ZarvoGradientRangeSlider::clampFor(int handle, int value) const {
  const int low = handle > 0 ? fValues[handle - 1] : fMinimum;
  const int high = handle + 1 < fValues.size() ? fValues[handle + 1] : fMaximum;
  // std::clamp needs low <= high, which neighbours set one by one may not give: with 70 below and
  // 40 above, both bounds become 70.
  return std::clamp(value, low, std::max(low, high));
}

void ZarvoGradientRangeSlider::setValueAndBlockSignals(int handle, int value) {
  if (handle < 0 || handle >= fValues.size()) return;
  // Outside in a reload the neighbours may not be set yet: only the range binds then.
  fValues[handle] = std::clamp(value, fMinimum, fMaximum);
  update();
}

void ZarvoGradientRangeSlider::setValue(int handle, int value, bool settled) {
  if (handle < 0 || handle >= fValues.size()) return;
  const int kept = clampFor(handle, value);
  const bool moved = kept != fValues[handle];
  fValues[handle] = kept;
  if (moved) {
    update();
    emit handleChanging(handle, kept);
    fMoved = true;
  }
  // fMoved outlives the single call, so a release on the spot of the last move still settles the
  // drag, while a click that changed nothing stays silent.
  if (settled && fMoved) {
    fMoved = false;
    emit handleChanged(handle, kept);
  }
}

int ZarvoGradientRangeSlider::positionOf(int value) const {
  const int span = std::max(1, width() - 2 * kRangeHandleHalf);
  const int range = std::max(1, fMaximum - fMinimum);
  // Adding half the divisor rounds to the nearest pixel: 212 pixels wide and ranging 0 to 100,
  // span is 200 and value 25 lands at 6 + 50 = 56. The product is 64-bit so that a wide range does
  // not overflow it.
  return kRangeHandleHalf + int((int64_t(value - fMinimum) * span + range / 2) / range);
}

int ZarvoGradientRangeSlider::valueAt(int x) const {
  const int span = std::max(1, width() - 2 * kRangeHandleHalf);
  const int range = fMaximum - fMinimum;
  // A pointer dragged past the track counts as its nearer end. In the same example x = 56 gives at
  // = 50, and (5000 + 100) / 200 brings back 25.
  const int at = std::clamp(x - kRangeHandleHalf, 0, span);
  return fMinimum + int((int64_t(at) * range + span / 2) / span);
}

int ZarvoGradientRangeSlider::nearestHandle(int x) const {
  // With both handles of a pair at 40, a press to their right takes the second, which has room
  // upwards, and one to their left the first.
  int best = 0, bestDistance = std::abs(positionOf(fValues[0]) - x);
  for (int i = 1; i < fValues.size(); ++i) {
    const int distance = std::abs(positionOf(fValues[i]) - x);
    // On a tie the handle towards the pointer's side wins, so stacked handles come apart.
    if (distance < bestDistance || (distance == bestDistance && x > positionOf(fValues[i]))) {
      best = i;
      bestDistance = distance;
    }
  }
  return best;
}

QSize ZarvoGradientRangeSlider::sizeHint() const { return QSize(160, kRangeSliderHeight); }
QSize ZarvoGradientRangeSlider::minimumSizeHint() const { return QSize(4 * kRangeHandleHalf, kRangeSliderHeight); }

void ZarvoGradientRangeSlider::paintEvent(QPaintEvent* event) {
  (void)event;
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing, true);
  const QRect track(kRangeHandleHalf, 3, std::max(1, width() - 2 * kRangeHandleHalf), kRangeTrackHeight);
  QLinearGradient ramp(track.topLeft(), track.topRight());
  ramp.setColorAt(0.0, Qt::black);
  ramp.setColorAt(1.0, Qt::white);
  painter.setPen(isEnabled() ? QColor(90, 90, 90) : QColor(60, 60, 60));
  painter.setBrush(ramp);
  painter.drawRect(track);
  // Each handle a small triangle under the track, the middle one grey.
  for (int i = 0; i < fValues.size(); ++i) {
    const int x = positionOf(fValues[i]);
    // bottom() is the last row inside the track, 3 + 6 - 1 = 8, so the tips lie at 10 and the
    // bases at 19, the last row of a 20 pixel height.
    const int top = track.bottom() + 2;
    const QPolygon triangle(
        {QPoint(x, top), QPoint(x - kRangeHandleHalf + 1, top + 9), QPoint(x + kRangeHandleHalf - 1, top + 9)});
    const bool middle = fValues.size() == 3 && i == 1;
    painter.setBrush(!isEnabled() ? QColor(80, 80, 80)
                     : middle     ? QColor(128, 128, 128)
                     : i == 0     ? Qt::black
                                  : Qt::white);
    painter.setPen(QColor(150, 150, 150));
    painter.drawPolygon(triangle);
  }
}

void ZarvoGradientRangeSlider::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
  const int x = int(event->position().x());
  fDragged = nearestHandle(x);
  fMoved = false;
  setValue(fDragged, valueAt(x), false);
}

void ZarvoGradientRangeSlider::mouseMoveEvent(QMouseEvent* event) {
  if (fDragged < 0) return QWidget::mouseMoveEvent(event);
  setValue(fDragged, valueAt(int(event->position().x())), false);
}

void ZarvoGradientRangeSlider::mouseReleaseEvent(QMouseEvent* event) {
  if (fDragged < 0) return QWidget::mouseReleaseEvent(event);
  const int handle = fDragged;
  // Cleared before the signals go out, so mouse moves handled while a slot runs its own event loop
  // no longer drag the handle.
  fDragged = -1;
  setValue(handle, valueAt(int(event->position().x())), true);
}
