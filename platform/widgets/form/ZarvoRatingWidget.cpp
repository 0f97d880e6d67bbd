// The widget set's star rating.
#include "ZarvoRatingWidget.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>

// Keeps the rating as a number and draws it as five star characters in one label. A click is
// turned into a star by its x position and goes through setRating, the same path callers use, so
// ratingChanged is emitted for both, but only when the display really changes.
ZarvoRatingWidget::ZarvoRatingWidget(QWidget* parent) : QWidget(parent), fStars(new QLabel(this)) {
  setObjectName(QStringLiteral("ZarvoRatingWidget"));
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(fStars);
  layout->addStretch(1);
  // The clicks are the widget's: the label only draws.
  fStars->setAttribute(Qt::WA_TransparentForMouseEvents);
  setRating(0);
}

ZarvoRatingWidget::~ZarvoRatingWidget() = default;

void ZarvoRatingWidget::setRating(int rating) {
  const int clamped = qBound(0, rating, 5);
  // Leaving a mixed display counts as a change even at 0, so clearing differing ratings is still
  // announced.
  const bool changed = clamped != fRating || fMixed;
  fRating = clamped;
  fMixed = false;
  fStars->setStyleSheet(QString());
  setToolTip(QString());
  fStars->setText(QString(fRating, QChar(0x2605)) + QString(5 - fRating, QChar(0x2606)));
  if (changed) emit ratingChanged(fRating);
}

void ZarvoRatingWidget::setMixed() {
  fRating = 0;
  fMixed = true;
  // Filled but dimmed: neither no rating (hollow) nor five stars.
  fStars->setStyleSheet(QStringLiteral("color: rgba(150, 150, 150, 110);"));
  setToolTip(tr("Mixed"));
  fStars->setText(QString(5, QChar(0x2605)));
}

QRect ZarvoRatingWidget::starRect(int n) const {
  // Uses the text's width, since the layout may make the label wider than its stars.
  const QRect stars(fStars->geometry().topLeft(), QSize(fStars->sizeHint().width(), fStars->height()));
  if (n < 1 || n > 5 || stars.width() <= 0) return QRect();
  const int left = stars.left() + (n - 1) * stars.width() / 5, right = stars.left() + n * stars.width() / 5;
  return QRect(left, stars.top(), right - left, stars.height());
}

int ZarvoRatingWidget::starAt(int x) const {
  const int left = fStars->geometry().left(), width = fStars->sizeHint().width();
  if (width <= 0 || x < left) return 0;
  // With 80 pixels of stars, offset 16 gives 16 * 5 / 80 + 1 = star 2; points right of the stars
  // count as 5.
  return qBound(1, (x - left) * 5 / width + 1, 5);
}

void ZarvoRatingWidget::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) {
    QWidget::mousePressEvent(event);
    return;
  }
  const int star = starAt(int(event->position().x()));
  setRating(star == fRating ? 0 : star);
  event->accept();
}
