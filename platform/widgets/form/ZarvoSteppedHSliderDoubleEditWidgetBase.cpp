// The widget set's stepped slider of fractional values.
#include "ZarvoSteppedHSliderDoubleEditWidgetBase.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSlider>

#include <cmath>

#include "ZarvoHSliderEditWidgetBase.h"
#include "ZarvoIntLineEditBase.h"
#include "ZarvoSliderGradient.h"

ZarvoSteppedHSliderDoubleEditWidgetBase::ZarvoSteppedHSliderDoubleEditWidgetBase(QWidget* parent)
    : QWidget(parent), fSlider(new ZarvoHSliderEditWidgetBase(this)), fEdit(new QLineEdit(this)) {
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(fSlider, 1);
  layout->addWidget(fEdit);
  fSlider->lineEdit()->hide();
  fEdit->setMaximumWidth(60);
  fValues = {0.0};
  fSlider->setRange(0, 0);
  showValue();
  connect(fSlider, &ZarvoHSliderEditWidgetBase::valueChanging, this, [this](int) {
    showValue();
    emit valueChanging(value());
  });
  connect(fSlider, &ZarvoHSliderEditWidgetBase::valueChanged, this, [this](int) {
    showValue();
    emit valueChanged(value());
  });
  connect(fSlider, &ZarvoHSliderEditWidgetBase::labelDoubleClicked, this,
          &ZarvoSteppedHSliderDoubleEditWidgetBase::labelDoubleClicked);
  connect(fEdit, &QLineEdit::editingFinished, this, &ZarvoSteppedHSliderDoubleEditWidgetBase::takeEditText);
}

ZarvoSteppedHSliderDoubleEditWidgetBase::~ZarvoSteppedHSliderDoubleEditWidgetBase() = default;

void ZarvoSteppedHSliderDoubleEditWidgetBase::setSteppedValues(const double* values, int n, int decimals) {
  fValues.clear();
  for (int i = 0; values && i < n; ++i) fValues.append(values[i]);
  if (fValues.isEmpty()) fValues.append(0.0);
  fDecimals = decimals < 0 ? 0 : decimals;
  fSlider->setRange(0, int(fValues.size()) - 1);
  fSlider->setValueAndBlockSignals(0);
  showValue();
}

void ZarvoSteppedHSliderDoubleEditWidgetBase::initPoint1to60SteppedValues() {
  QList<double> values;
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

QLabel* ZarvoSteppedHSliderDoubleEditWidgetBase::label() const { return fSlider->label(); }
void ZarvoSteppedHSliderDoubleEditWidgetBase::showValue() { fEdit->setText(QString::number(value(), 'f', fDecimals)); }

void ZarvoSteppedHSliderDoubleEditWidgetBase::takeEditText() {
  bool ok = false;
  const double typed = fEdit->text().toDouble(&ok);
  if (ok && std::isfinite(typed) && indexOf(typed) != fSlider->value())
    setValue(typed);
  else
    showValue();
}

void ZarvoSteppedHSliderDoubleEditWidgetBase::setGradientColors(const QList<QColor>& colors) {
  fColors = colors;
  fSlider->slider()->setStyleSheet(ZarvoSliderGradientStyleSheet(colors));
}
void ZarvoSteppedHSliderDoubleEditWidgetBase::setActivated(bool activated) { fSlider->slider()->setEnabled(activated); }
void ZarvoSteppedHSliderDoubleEditWidgetBase::setSliderLabelText(const QString& text) { fSlider->setLabelText(text); }
