// The widget set's fractional-number line edit.
#include "ZarvoDoubleLineEditBase.h"

#include <QDoubleValidator>
#include <QLocale>

#include <cfloat>

ZarvoDoubleLineEditBase::ZarvoDoubleLineEditBase(QWidget* parent)
    : QLineEdit(parent), fValidator(new QDoubleValidator(-DBL_MAX, DBL_MAX, 2, this)) {
  fValidator->setLocale(QLocale::c());
  fValidator->setNotation(QDoubleValidator::StandardNotation);
  setValidator(fValidator);
}

ZarvoDoubleLineEditBase::~ZarvoDoubleLineEditBase() = default;

void ZarvoDoubleLineEditBase::setRange(double minimum, double maximum, int decimals) {
  fValidator->setRange(minimum, maximum, decimals);
}
double ZarvoDoubleLineEditBase::minimum() const { return fValidator->bottom(); }
double ZarvoDoubleLineEditBase::maximum() const { return fValidator->top(); }
int ZarvoDoubleLineEditBase::decimals() const { return fValidator->decimals(); }

double ZarvoDoubleLineEditBase::value() const {
  bool ok = false;
  const double number = QLocale::c().toDouble(text(), &ok);
  return ok ? number : 0.0;
}

void ZarvoDoubleLineEditBase::setValue(double value) {
  setText(QLocale::c().toString(value, 'f', fValidator->decimals()));
}
