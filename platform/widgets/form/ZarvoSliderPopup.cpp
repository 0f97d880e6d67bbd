// The popup sliders' popup.
#include "ZarvoSliderPopup.h"

#include <QBoxLayout>
#include <QFrame>
#include <QSlider>
#include <QToolButton>
#include <QWidget>

#include <algorithm>

// Moves a control's slider into a popup frame and appends an arrow button to the control's row; a
// click on the button sizes, places and shows the frame.
ZarvoSliderPopup::ZarvoSliderPopup(QWidget* host, QSlider* slider, QBoxLayout* row)
    : QObject(host), fHost(host), fButton(new QToolButton(host)), fFrame(new QFrame(host, Qt::Popup)) {
  fButton->setArrowType(Qt::DownArrow);
  fButton->setAutoRaise(true);
  fButton->setObjectName(QStringLiteral("popupButton"));
  fFrame->setObjectName(QStringLiteral("sliderPopup"));
  fFrame->setFrameShape(QFrame::StyledPanel);
  auto* inside = new QHBoxLayout(fFrame);
  inside->setContentsMargins(6, 4, 6, 4);
  slider->setParent(fFrame);
  inside->addWidget(slider);
  // Changing a widget's parent hides it, so without this call the popup would open with no slider
  // in it.
  slider->show();
  if (row) row->addWidget(fButton);
  connect(fButton, &QToolButton::clicked, this, &ZarvoSliderPopup::open);
}

ZarvoSliderPopup::~ZarvoSliderPopup() = default;

void ZarvoSliderPopup::open() {
  fFrame->resize(std::max(160, fHost->width()), fFrame->sizeHint().height());
  fFrame->move(fHost->mapToGlobal(QPoint(0, fHost->height())));
  fFrame->show();
}
