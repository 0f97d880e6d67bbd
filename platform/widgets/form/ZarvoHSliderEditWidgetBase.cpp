// The widget set's slider with caption and numeric edit.
#include "ZarvoHSliderEditWidgetBase.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QSlider>

#include <algorithm>

#include "ZarvoIntLineEditBase.h"

ZarvoHSliderEditWidgetBase::ZarvoHSliderEditWidgetBase(QWidget* parent)
    : QWidget(parent),
      fLabel(new QLabel(this)),
      fSlider(new QSlider(Qt::Horizontal, this)),
      fEdit(new ZarvoIntLineEditBase(this)) {
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(fLabel);
  layout->addWidget(fSlider, 1);
  layout->addWidget(fEdit);
  fLabel->setBuddy(fEdit);
  fEdit->setMaximumWidth(60);
  fSlider->setRange(0, 99);
  fEdit->setRange(0, 99);
  showValueInEdit(fSlider->value());
  connect(fSlider, &QSlider::valueChanged, this, [this](int value) {
    showValueInEdit(value);
    emit valueChanged(value);
  });
  connect(fEdit, &QLineEdit::editingFinished, this, &ZarvoHSliderEditWidgetBase::takeEditText);
}

ZarvoHSliderEditWidgetBase::~ZarvoHSliderEditWidgetBase() = default;

int ZarvoHSliderEditWidgetBase::minimum() const { return fSlider->minimum(); }
int ZarvoHSliderEditWidgetBase::maximum() const { return fSlider->maximum(); }
void ZarvoHSliderEditWidgetBase::setMinimum(int minimum) { setRange(minimum, std::max(minimum, maximum())); }
void ZarvoHSliderEditWidgetBase::setMaximum(int maximum) { setRange(std::min(minimum(), maximum), maximum); }

void ZarvoHSliderEditWidgetBase::setRange(int minimum, int maximum) {
  fSlider->setRange(minimum, maximum);
  fEdit->setRange(minimum, maximum);
  showValueInEdit(fSlider->value());
}

int ZarvoHSliderEditWidgetBase::value() const { return fSlider->value(); }
void ZarvoHSliderEditWidgetBase::setValue(int value) {
  fSlider->setValue(value);
  showValueInEdit(fSlider->value());
}
QString ZarvoHSliderEditWidgetBase::labelText() const { return fLabel->text(); }
void ZarvoHSliderEditWidgetBase::setLabelText(const QString& text) { fLabel->setText(text); }

void ZarvoHSliderEditWidgetBase::showValueInEdit(int value) { fEdit->setText(QString::number(value)); }

void ZarvoHSliderEditWidgetBase::takeEditText() {
  bool ok = false;
  const int typed = fEdit->text().toInt(&ok);
  if (ok)
    setValue(typed);
  else
    showValueInEdit(fSlider->value());
}
