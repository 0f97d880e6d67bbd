// The widget set's stepped slider of fractional values.
#include "ZarvoSteppedHSliderDoubleEditWidgetBase.h"

#include <QLineEdit>

#include <cmath>

#include "ZarvoHSliderEditWidgetBase.h"

// Maps slider positions to a table of fractional values: the slider holds an index, value() looks
// it up, and the number field shows it with the set decimals. Values coming in, by call or by
// typing, go through indexOf() to the nearest entry.
ZarvoSteppedHSliderDoubleEditWidgetBase::ZarvoSteppedHSliderDoubleEditWidgetBase(QWidget* parent)
    : ZarvoSteppedSliderFrame(parent) {
  fValues = {0.0};
  showValue();
}

ZarvoSteppedHSliderDoubleEditWidgetBase::~ZarvoSteppedHSliderDoubleEditWidgetBase() = default;

void ZarvoSteppedHSliderDoubleEditWidgetBase::setSteppedValues(const double* values, int n, int decimals) {
  fValues.clear();
  for (int i = 0; values && i < n; ++i) fValues.append(values[i]);
  // The table is never left empty, even for null values or n of 0, because indexOf() starts from
  // entry 0.
  if (fValues.isEmpty()) fValues.append(0.0);
  fDecimals = decimals < 0 ? 0 : decimals;
  setPositionCount(int(fValues.size()), 0);
  showValue();
}

void ZarvoSteppedHSliderDoubleEditWidgetBase::initPoint1to60SteppedValues() {
  QList<double> values;
  // Dividing whole numbers keeps rounding errors from adding up: 1 gives 0.1, 600 gives 60.
  for (int i = 1; i <= 600; ++i) values.append(i / 10.0);
  setSteppedValues(values.constData(), int(values.size()), 1);
}

double ZarvoSteppedHSliderDoubleEditWidgetBase::value() const {
  const int index = fSlider->value();
  return index >= 0 && index < fValues.size() ? fValues[index] : 0.0;
}

int ZarvoSteppedHSliderDoubleEditWidgetBase::indexOf(double value) const {
  int best = 0;
  for (int i = 1; i < fValues.size(); ++i)
    if (std::fabs(fValues[i] - value) < std::fabs(fValues[best] - value)) best = i;
  return best;
}

void ZarvoSteppedHSliderDoubleEditWidgetBase::setValue(double value) {
  fSlider->setValue(indexOf(value));
  showValue();
}

void ZarvoSteppedHSliderDoubleEditWidgetBase::setValueAndBlockSignals(double value) {
  fSlider->setValueAndBlockSignals(indexOf(value));
  showValue();
}

void ZarvoSteppedHSliderDoubleEditWidgetBase::showValue() { fEdit->setText(QString::number(value(), 'f', fDecimals)); }

void ZarvoSteppedHSliderDoubleEditWidgetBase::positionMoving() {
  showValue();
  emit valueChanging(value());
}

void ZarvoSteppedHSliderDoubleEditWidgetBase::positionSettled() {
  showValue();
  emit valueChanged(value());
}

void ZarvoSteppedHSliderDoubleEditWidgetBase::takeEditText() {
  bool ok = false;
  const double typed = fEdit->text().toDouble(&ok);
  if (ok && std::isfinite(typed) && indexOf(typed) != fSlider->value())
    setValue(typed);
  else
    showValue();
}
