// The file-name check of a name field.
#include "ZarvoFilePathValidator.h"

#include <QString>

// Refuses a text as soon as one character fails the shared test, whatever its position.
ZarvoFilePathValidator::ZarvoFilePathValidator(QObject* parent) : QValidator(parent) {}

bool ZarvoFilePathValidator::isAllowed(QChar c) {
  static const QString refused = QStringLiteral("/\\:*?\"<>|");
  // Besides the listed signs this bars control characters, such as tab (0x09) and delete (0x7f).
  return !refused.contains(c) && c.unicode() >= 0x20 && c.unicode() != 0x7f;
}

QValidator::State ZarvoFilePathValidator::validate(QString& input, int&) const {
  for (const QChar c : input)
    if (!isAllowed(c)) return Invalid;
  return Acceptable;
}
