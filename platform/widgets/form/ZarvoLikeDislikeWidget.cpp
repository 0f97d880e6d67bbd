// The widget set's like and dislike marks.
#include "ZarvoLikeDislikeWidget.h"

#include <QHBoxLayout>
#include <QToolButton>

// Shows one flag through two checkable buttons that are never both checked. A click on either
// passes through setFlag(), which stores the value, sets both buttons from it and emits
// flagChanged only for a real change. Clicking a checked button again gives 0.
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
  fLike->setObjectName(QStringLiteral("likeButton"));
  fDislike->setObjectName(QStringLiteral("dislikeButton"));
  fLike->setToolTip(tr("Like"));
  fDislike->setToolTip(tr("Dislike"));
  connect(fLike, &QToolButton::clicked, this, [this](bool on) { setFlag(on ? 2 : 0); });
  connect(fDislike, &QToolButton::clicked, this, [this](bool on) { setFlag(on ? 1 : 0); });
}

ZarvoLikeDislikeWidget::~ZarvoLikeDislikeWidget() = default;

void ZarvoLikeDislikeWidget::setFlag(int flag) {
  const int value = (flag == 1 || flag == 2) ? flag : 0;
  // Compared before fFlag is overwritten; setFlag(7) on a widget at 0 becomes 0 and emits nothing.
  const bool changed = value != fFlag;
  fFlag = value;
  // setChecked() does not emit clicked, so the handlers are not entered again.
  fLike->setChecked(fFlag == 2);
  fDislike->setChecked(fFlag == 1);
  if (changed) emit flagChanged(fFlag);
}
