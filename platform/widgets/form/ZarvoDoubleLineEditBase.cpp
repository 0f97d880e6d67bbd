// The widget set's numeric line edit for fractional values.
#include "ZarvoDoubleLineEditBase.h"

#include <QDoubleValidator>
#include <QLocale>

#include <cmath>

// Turns typed text into numbers and back, announcing a number only if it can be read and lies in
// the range. The validator alone isn't enough, as it lets unfinished input stand: with a minimum
// of 10, a typed "5" stays in the field but isn't announced. Both signals start from the user's
// editing, so text set by code stays silent.
ZarvoDoubleLineEditBase::ZarvoDoubleLineEditBase(QWidget* parent) : QLineEdit(parent) {
  UpdateValidator();
  connect(this, &QLineEdit::textEdited, this, [this](const QString& text) {
    double number = 0;
    if (Read(text, &number) && number >= fMinimum && number <= fMaximum) emit valueChanging(number);
  });
  connect(this, &QLineEdit::editingFinished, this, [this] {
    double number = 0;
    if (Read(text(), &number) && number >= fMinimum && number <= fMaximum) emit valueChanged(number);
  });
}

ZarvoDoubleLineEditBase::~ZarvoDoubleLineEditBase() = default;

void ZarvoDoubleLineEditBase::UpdateValidator() {
  auto* validator = new QDoubleValidator(fMinimum, fMaximum, fDecimals, this);
  validator->setNotation(QDoubleValidator::StandardNotation);
  // Each validator is a child of the field, so old ones would pile up until the field goes. One
  // installed from outside is deleted here as well.
  delete QLineEdit::validator();
  setValidator(validator);
}

void ZarvoDoubleLineEditBase::setMinimum(double minimum) { setRange(minimum, fMaximum); }

void ZarvoDoubleLineEditBase::setMaximum(double maximum) { setRange(fMinimum, maximum); }

// The text is left as it is; a number now out of range simply stops being announced.
void ZarvoDoubleLineEditBase::setRange(double minimum, double maximum) {
  fMinimum = minimum;
  fMaximum = maximum;
  UpdateValidator();
}

void ZarvoDoubleLineEditBase::setDecimals(int decimals) {
  fDecimals = decimals < 0 ? 0 : decimals;
  UpdateValidator();
}

bool ZarvoDoubleLineEditBase::Read(const QString& text, double* number) const {
  bool ok = false;
  double read = locale().toDouble(text.trimmed(), &ok);
  if (!ok) read = QLocale::c().toDouble(text.trimmed(), &ok);
  if (ok && std::isfinite(read)) *number = read;
  return ok && std::isfinite(read);
}

double ZarvoDoubleLineEditBase::value() const {
  double number = 0;
  return Read(text(), &number) ? number : 0;
}

QString ZarvoDoubleLineEditBase::textForValue(double number) const {
  QString shown = locale().toString(number, 'f', fDecimals);
  shown.remove(locale().groupSeparator());
  const QString point = locale().decimalPoint();
  // Zeros are cut only behind a decimal point: "2.50" becomes "2.5" and "2.00" becomes "2", but
  // "100" must stay whole.
  if (fDecimals > 0 && shown.contains(point)) {
    while (shown.endsWith('0')) shown.chop(1);
    if (shown.endsWith(point)) shown.chop(point.size());
  }
  return shown;
}

// The number isn't checked against the range. Comparing the shown forms leaves a typed "1.50"
// alone when 1.5 is set, and with it the cursor.
void ZarvoDoubleLineEditBase::setValue(double number) {
  const QString shown = textForValue(number);
  double current = 0;
  if (Read(text(), &current) && textForValue(current) == shown) return;
  setText(shown);
}
