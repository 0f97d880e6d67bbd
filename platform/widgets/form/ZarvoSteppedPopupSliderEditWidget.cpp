// The stepped popup slider.
#include "ZarvoSteppedPopupSliderEditWidget.h"

#include <QBoxLayout>

#include <algorithm>

#include "ZarvoHSliderEditWidgetBase.h"
#include "ZarvoSliderPopup.h"

// Builds on the table slider: the constructor hands the base's inner slider and layout to a popup,
// and a double click on the caption settles the default value or, until one is set, the table's
// first.
ZarvoSteppedPopupSliderEditWidget::ZarvoSteppedPopupSliderEditWidget(QWidget* parent)
    : ZarvoSteppedHSliderEditWidgetBase(parent),
      fPopup(new ZarvoSliderPopup(this, positions()->slider(), qobject_cast<QBoxLayout*>(layout()))) {
  connect(this, &ZarvoSteppedSliderFrame::labelDoubleClicked, this, [this] {
    if (!steppedValues().isEmpty()) setValue(fHasDefault ? fDefault : steppedValues().front());
  });
}

ZarvoSteppedPopupSliderEditWidget::~ZarvoSteppedPopupSliderEditWidget() = default;

void ZarvoSteppedPopupSliderEditWidget::setDefaultValue(int value) {
  fDefault = value;
  fHasDefault = true;
}

void ZarvoSteppedPopupSliderEditWidget::setMinimum(int minimum) {
  QList<int> kept;
  for (int v : steppedValues())
    if (v >= minimum) kept.append(v);
  if (kept.isEmpty()) kept.append(minimum);
  // value() is read before the table is replaced. With 1, 5, 10 and 5 shown, a minimum of 7 keeps
  // only 10 and shows 10.
  const int shown = std::max(value(), kept.front());
  setSteppedValues(kept, 0);
  setValueAndBlockSignals(shown);
}
