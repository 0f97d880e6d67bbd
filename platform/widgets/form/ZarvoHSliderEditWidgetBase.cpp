// The widget set's slider with caption and numeric edit.
#include "ZarvoHSliderEditWidgetBase.h"

#include <QDoubleValidator>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QSignalBlocker>
#include <QSlider>

#include <algorithm>
#include <cmath>

#include "ZarvoIntLineEditBase.h"
#include "ZarvoLabel.h"

// Keeps a slider and a number field in step, the slider holding the value as an integer. Moves by
// mouse, key or setValue reach onSliderValue, which rewrites the field and emits valueChanging
// during a drag or a held key, valueChanged otherwise; letting go then sends one closing
// valueChanged if anything moved. fDecimals changes only how the integer is shown and typed: with
// 2 decimals, 150 reads 1.50.
ZarvoHSliderEditWidgetBase::ZarvoHSliderEditWidgetBase(QWidget* parent)
    : QWidget(parent),
      fLabel(new ZarvoLabel(this)),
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
  connect(fSlider, &QSlider::valueChanged, this, &ZarvoHSliderEditWidgetBase::onSliderValue);
  connect(fSlider, &QSlider::sliderPressed, this, [this] {
    fMovedWhileDown = false;
    emit sliderPressed();
  });
  connect(fSlider, &QSlider::sliderReleased, this, [this] {
    emit sliderReleased();
    if (fMovedWhileDown) {
      fMovedWhileDown = false;
      emit valueChanged(fSlider->value());
    }
  });
  connect(fEdit, &QLineEdit::editingFinished, this, &ZarvoHSliderEditWidgetBase::takeEditText);
  fSlider->installEventFilter(this);
  connect(fLabel, &ZarvoLabel::doubleClicked, this, &ZarvoHSliderEditWidgetBase::labelDoubleClicked);
}

ZarvoHSliderEditWidgetBase::~ZarvoHSliderEditWidgetBase() = default;

int ZarvoHSliderEditWidgetBase::minimum() const { return fSlider->minimum(); }
int ZarvoHSliderEditWidgetBase::maximum() const { return fSlider->maximum(); }
// A minimum above the maximum takes it along: on 0 to 99, setMinimum(120) gives 120 to 120.
void ZarvoHSliderEditWidgetBase::setMinimum(int minimum) { setRange(minimum, std::max(minimum, maximum())); }
void ZarvoHSliderEditWidgetBase::setMaximum(int maximum) { setRange(std::min(minimum(), maximum), maximum); }

void ZarvoHSliderEditWidgetBase::setRange(int minimum, int maximum) {
  fSlider->setRange(minimum, maximum);
  fEdit->setRange(minimum, maximum);
  if (fDoubleValidator) {
    const double divisor = std::pow(10.0, fDecimals);
    // The validator works in shown units: 0 to 250 with 2 decimals becomes 0.00 to 2.50.
    fDoubleValidator->setRange(minimum / divisor, maximum / divisor, fDecimals);
  }
  // Needed even when the slider keeps its value, since setDecimals comes through here to have the
  // text redrawn with its new places.
  showValueInEdit(fSlider->value());
}

void ZarvoHSliderEditWidgetBase::setDecimals(int decimals) {
  fDecimals = std::clamp(decimals, 0, 6);
  if (fDecimals > 0 && !fDoubleValidator) {
    fDoubleValidator = new QDoubleValidator(this);
    fDoubleValidator->setNotation(QDoubleValidator::StandardNotation);
    // The field is written and read with a decimal point whatever the user's locale, so the
    // validator has to expect one too.
    fDoubleValidator->setLocale(QLocale::c());
    fEdit->setValidator(fDoubleValidator);
  }
  setRange(minimum(), maximum());
}

int ZarvoHSliderEditWidgetBase::value() const { return fSlider->value(); }

void ZarvoHSliderEditWidgetBase::setValue(int value) {
  fSlider->setValue(value);
  // The slider clamps, and sends nothing if its value ends up the same; the field is rewritten
  // here so that it cannot keep a stale text.
  showValueInEdit(fSlider->value());
}

void ZarvoHSliderEditWidgetBase::setValueAndBlockSignals(int value) {
  {
    const QSignalBlocker blocker(fSlider);
    fSlider->setValue(value);
  }
  showValueInEdit(fSlider->value());
}

QString ZarvoHSliderEditWidgetBase::labelText() const { return fLabel->text(); }
void ZarvoHSliderEditWidgetBase::setLabelText(const QString& text) { fLabel->setText(text); }
void ZarvoHSliderEditWidgetBase::setLabelObjectName(const QString& name) { fLabel->setObjectName(name); }
void ZarvoHSliderEditWidgetBase::setKeyPressIncrement(int increment) { fSlider->setSingleStep(std::max(1, increment)); }

void ZarvoHSliderEditWidgetBase::onSliderValue(int value) {
  showValueInEdit(value);
  // Under blocked signals the field still follows, but the move is not marked for a valueChanged
  // on release.
  if (signalsBlocked()) return;
  if (fSlider->isSliderDown() || fKeyRepeating) {
    fMovedWhileDown = true;
    emit valueChanging(value);
  } else {
    emit valueChanged(value);
  }
}

bool ZarvoHSliderEditWidgetBase::eventFilter(QObject* watched, QEvent* event) {
  if (watched == fSlider) {
    // The filter sees the key before the slider does, so the flag is already set when the repeat
    // moves the value. The first press is no repeat and reports valueChanged; the repeats report
    // valueChanging.
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->isAutoRepeat()) {
      if (!fKeyRepeating) fMovedWhileDown = false;
      fKeyRepeating = true;
    } else if (event->type() == QEvent::KeyRelease && !static_cast<QKeyEvent*>(event)->isAutoRepeat() &&
               fKeyRepeating) {
      fKeyRepeating = false;
      if (fMovedWhileDown) {
        fMovedWhileDown = false;
        emit valueChanged(fSlider->value());
      }
    }
  }
  return QWidget::eventFilter(watched, event);
}

void ZarvoHSliderEditWidgetBase::showValueInEdit(int value) {
  if (fDecimals == 0)
    fEdit->setText(QString::number(value));
  else
    fEdit->setText(QString::number(value / std::pow(10.0, fDecimals), 'f', fDecimals));
}

void ZarvoHSliderEditWidgetBase::takeEditText() {
  bool ok = false;
  int typed = 0;
  if (fDecimals == 0) {
    typed = fEdit->text().toInt(&ok);
  } else {
    const double number = fEdit->text().toDouble(&ok) * std::pow(10.0, fDecimals);
    // The bound keeps the rounded number inside an int.
    ok = ok && std::isfinite(number) && std::fabs(number) < 2e9;
    // Rounded, not cut: 1.15 * 100 falls just short of 115 in binary and would be cut to 114.
    if (ok) typed = int(std::lround(number));
  }
  // Text that is unreadable or means the present value is redrawn from the slider, so 1.5 turns
  // into 1.50 without a signal.
  if (ok && typed != fSlider->value())
    setValue(typed);
  else
    showValueInEdit(fSlider->value());
}
