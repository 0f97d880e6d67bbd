// The widget set's stepped slider of whole numbers.
#include "ZarvoSteppedHSliderEditWidgetBase.h"

#include <QLineEdit>

#include <cstdlib>

#include "ZarvoHSliderEditWidgetBase.h"

namespace {
// Maps slider positions to a table of whole numbers, either given by the caller or built here with
// a step of one, both ends included. The slider holds an index; value() turns it into the number
// shown and signalled, and indexOf() turns a number into the index of the nearest entry.
QList<int> EvenTable(int from, int to) {
  QList<int> values;
  for (int v = from; v <= to; ++v) values.append(v);
  return values;
}
}  // namespace

ZarvoSteppedHSliderEditWidgetBase::ZarvoSteppedHSliderEditWidgetBase(QWidget* parent) : ZarvoSteppedSliderFrame(parent) {
  fValues = {0};
  showValue();
}

ZarvoSteppedHSliderEditWidgetBase::~ZarvoSteppedHSliderEditWidgetBase() = default;

void ZarvoSteppedHSliderEditWidgetBase::setSteppedValues(const QList<int>& values, int index) {
  // An empty table becomes the single value 0, so that entry 0 exists for indexOf().
  fValues = values.isEmpty() ? QList<int>{0} : values;
  setPositionCount(int(fValues.size()), index);
  showValue();
}

// The second argument is an index, not a value: entry 100 is -100 + 100 = 0, and in the next table
// entry 400 is 0.
void ZarvoSteppedHSliderEditWidgetBase::initMinus100toPlus100SteppedValues() { setSteppedValues(EvenTable(-100, 100), 100); }
void ZarvoSteppedHSliderEditWidgetBase::initMinus400toPlus400SteppedValues() { setSteppedValues(EvenTable(-400, 400), 400); }
void ZarvoSteppedHSliderEditWidgetBase::init0to100SteppedValues() { setSteppedValues(EvenTable(0, 100), 0); }
void ZarvoSteppedHSliderEditWidgetBase::init0to200SteppedValues() { setSteppedValues(EvenTable(0, 200), 0); }
void ZarvoSteppedHSliderEditWidgetBase::init0to64SteppedValues() { setSteppedValues(EvenTable(0, 64), 0); }

int ZarvoSteppedHSliderEditWidgetBase::value() const {
  const int index = fSlider->value();
  return index >= 0 && index < fValues.size() ? fValues[index] : 0;
}

int ZarvoSteppedHSliderEditWidgetBase::indexOf(int value) const {
  // Only a strictly smaller distance replaces the best entry, so a tie keeps the earlier one: with
  // 0 and 10 in the table, 5 gives 0.
  int best = 0;
  for (int i = 1; i < fValues.size(); ++i)
    if (std::abs(fValues[i] - value) < std::abs(fValues[best] - value)) best = i;
  return best;
}

void ZarvoSteppedHSliderEditWidgetBase::setValue(int value) {
  fSlider->setValue(indexOf(value));
  showValue();
}

void ZarvoSteppedHSliderEditWidgetBase::setValueAndBlockSignals(int value) {
  fSlider->setValueAndBlockSignals(indexOf(value));
  showValue();
}

void ZarvoSteppedHSliderEditWidgetBase::showValue() { fEdit->setText(QString::number(value())); }

void ZarvoSteppedHSliderEditWidgetBase::positionMoving() {
  showValue();
  emit valueChanging(value());
}

void ZarvoSteppedHSliderEditWidgetBase::positionSettled() {
  showValue();
  emit valueChanged(value());
}

void ZarvoSteppedHSliderEditWidgetBase::takeEditText() {
  bool ok = false;
  const int typed = fEdit->text().toInt(&ok);
  // Text that is no whole number, such as "12.5", or that lands on the present entry is replaced
  // by the present value.
  if (ok && indexOf(typed) != fSlider->value())
    setValue(typed);
  else
    showValue();
}
