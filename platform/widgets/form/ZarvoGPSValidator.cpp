// The GPS fields' validator over the location reader.
#include "ZarvoGPSValidator.h"

#include "QVQtLocationUtils.h"

// Grades a typed position by asking the location reader, after letting blank text pass, and
// answers Intermediate rather than Invalid so that no keystroke is refused.
ZarvoGPSValidator::ZarvoGPSValidator(QObject* parent) : QValidator(parent) {}

QValidator::State ZarvoGPSValidator::validate(QString& input, int&) const {
  return accepts(input) ? Acceptable : Intermediate;
}

bool ZarvoGPSValidator::accepts(const QString& text) const {
  if (text.trimmed().isEmpty()) return true;
  double latitude = 0, longitude = 0;
  return QVQtLocationUtils::parseGPS(text, latitude, longitude);
}
