// The widget set's like and dislike marks.
#include "ZarvoLikeDislikeWidget.h"

#include <QHBoxLayout>
#include <QToolButton>

ZarvoLikeDislikeWidget::ZarvoLikeDislikeWidget(QWidget* parent)
    : QWidget(parent), fLike(new QToolButton(this)), fDislike(new QToolButton(this)) {
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  fLike->setText(QStringLiteral("+"));
  fDislike->setText(QStringLiteral("-"));
  for (QToolButton* button : {fLike, fDislike}) {
    button->setCheckable(true);
    layout->addWidget(button);
  }
  connect(fLike, &QToolButton::clicked, this, [this](bool on) { setFlag(on ? 1 : 0); });
  connect(fDislike, &QToolButton::clicked, this, [this](bool on) { setFlag(on ? 2 : 0); });
}

ZarvoLikeDislikeWidget::~ZarvoLikeDislikeWidget() = default;

void ZarvoLikeDislikeWidget::setFlag(int flag) {
  const int value = (flag == 1 || flag == 2) ? flag : 0;
  const bool changed = value != fFlag;
  fFlag = value;
  fLike->setChecked(fFlag == 1);
  fDislike->setChecked(fFlag == 2);
  if (changed) emit flagChanged(fFlag);
}
