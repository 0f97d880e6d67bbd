// The popup slider.
#include "ZarvoPopupSliderEditWidget.h"

#include <QBoxLayout>

#include "ZarvoSliderPopup.h"

// Hands the base's slider and layout to a popup and resets the value on a caption double click: to
// fDefault once setDefaultValue has run, before that to minimum() as read at the click.
ZarvoPopupSliderEditWidget::ZarvoPopupSliderEditWidget(QWidget* parent)
    : ZarvoHSliderEditWidgetBase(parent), fPopup(new ZarvoSliderPopup(this, slider(), qobject_cast<QBoxLayout*>(layout()))) {
  connect(this, &ZarvoHSliderEditWidgetBase::labelDoubleClicked, this,
          [this] { setValue(fHasDefault ? fDefault : minimum()); });
}

ZarvoPopupSliderEditWidget::~ZarvoPopupSliderEditWidget() = default;

void ZarvoPopupSliderEditWidget::setDefaultValue(int value) {
  fDefault = value;
  fHasDefault = true;
}
