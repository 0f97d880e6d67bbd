// The widget set's star rating.
#include "ZarvoRatingWidget.h"

#include <QHBoxLayout>
#include <QLabel>

ZarvoRatingWidget::ZarvoRatingWidget(QWidget* parent) : QWidget(parent), fStars(new QLabel(this)) {
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(fStars);
  setRating(0);
}

ZarvoRatingWidget::~ZarvoRatingWidget() = default;

void ZarvoRatingWidget::setRating(int rating) {
  const int clamped = qBound(0, rating, 5);
  const bool changed = clamped != fRating;
  fRating = clamped;
  fStars->setText(QString(fRating, QChar(0x2605)) + QString(5 - fRating, QChar(0x2606)));
  if (changed) emit ratingChanged(fRating);
}
