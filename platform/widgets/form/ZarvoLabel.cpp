// The widget set's label, its built-in pictures (drawn here: a folder, a catalogue, a photo)
// and its middle-elided text.
#include "ZarvoLabel.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QTimer>

#include <algorithm>

// Adds three things to a plain label: a style that sets the font's weight, pictures painted on
// demand, and press-and-hold reporting. A left press starts a single-shot timer; if it runs out,
// fHeld is set and the hold is reported, and the release then reports its end. A release or
// double-click before that stops the timer, so a short click reports no hold.
ZarvoLabel::ZarvoLabel(QWidget* parent) : QLabel(parent) {}

void ZarvoLabel::setLabelStyle(int style) {
  fLabelStyle = style;
  QFont face = font();
  // Any other style also takes the bold off again, so a label can change from heading to caption.
  face.setBold(style == kSectionHeading);
  setFont(face);
}

void ZarvoLabel::setPressHoldEnabled(bool enabled) {
  fPressHold = enabled;
  // Cancels only a hold still being timed; one already reported keeps fHeld and still gets its
  // release signal.
  if (!enabled && fHoldTimer) fHoldTimer->stop();
}

void ZarvoLabel::mousePressEvent(QMouseEvent* event) {
  QLabel::mousePressEvent(event);
  if (!fPressHold || event->button() != Qt::LeftButton) return;
  // The timer is made at the first press that needs it, so labels without holding carry none.
  if (!fHoldTimer) {
    fHoldTimer = new QTimer(this);
    fHoldTimer->setSingleShot(true);
    connect(fHoldTimer, &QTimer::timeout, this, [this] {
      fHeld = true;
      emit holdLabelPressed();
    });
  }
  fHoldTimer->start(kHoldMs);
}

void ZarvoLabel::mouseReleaseEvent(QMouseEvent* event) {
  QLabel::mouseReleaseEvent(event);
  if (fHoldTimer) fHoldTimer->stop();
  // True only after the timeout, so each holdLabelReleased follows a holdLabelPressed.
  if (fHeld) {
    fHeld = false;
    emit holdLabelReleased();
  }
}

void ZarvoLabel::mouseDoubleClickEvent(QMouseEvent* event) {
  QLabel::mouseDoubleClickEvent(event);
  if (fHoldTimer) fHoldTimer->stop();
  if (event->button() == Qt::LeftButton) emit doubleClicked();
}

ZarvoLabel::~ZarvoLabel() = default;

void ZarvoLabel::setLabelImage(int image) {
  fLabelImage = image;
  if (image < 1 || image > 3) {
    // An empty pixmap removes the earlier picture, while fLabelImage still keeps the number given.
    setPixmap(QPixmap());
    return;
  }
  QPixmap picture(72, 72);
  picture.fill(Qt::transparent);
  QPainter painter(&picture);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(QColor(0xd6, 0xd6, 0xd6), 3));
  painter.setBrush(Qt::NoBrush);
  if (image == 1) {  // a folder
    painter.drawRoundedRect(QRectF(8, 20, 56, 40), 4, 4);
    painter.drawLine(QPointF(8, 26), QPointF(30, 26));
    painter.drawLine(QPointF(12, 20), QPointF(20, 12));
    painter.drawLine(QPointF(20, 12), QPointF(32, 12));
  } else if (image == 2) {  // a catalogue: stacked cards
    // The cards start at (10, 12), (14, 20) and (18, 28); the last ends at (62, 64), inside the 72
    // pixel square.
    for (int i = 0; i < 3; ++i) painter.drawRoundedRect(QRectF(10 + 4 * i, 12 + 8 * i, 44, 36), 3, 3);
  } else {  // a photo: a frame with a mountain and a sun
    painter.drawRoundedRect(QRectF(8, 14, 56, 44), 4, 4);
    painter.drawPolyline(QPolygonF({QPointF(12, 52), QPointF(28, 32), QPointF(40, 46), QPointF(48, 38), QPointF(60, 52)}));
    painter.drawEllipse(QPointF(50, 26), 5, 5);
  }
  // The painter must let go of the pixmap before the label takes it.
  painter.end();
  setPixmap(picture);
  setAlignment(Qt::AlignCenter);
}

void ZarvoLabel::setElidedText(const QString& text, Qt::TextElideMode mode) {
  // A label not yet laid out may be very narrow, so the minimum width or 40 pixels serves as a
  // floor. The text is shortened for this width once and is not redone when the label is resized.
  const int room = std::max({width(), minimumWidth(), 40});
  setText(QFontMetrics(font()).elidedText(text, mode, room));
  setToolTip(text);
}
