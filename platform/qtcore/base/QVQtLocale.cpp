// The preferred interface language.
#include "QVQtLocale.h"

#include <QStringList>

QLocale::Language QVQtLocale::preferredLanguage() {
  QStringList languages = QLocale::system().uiLanguages();
  if (languages.isEmpty()) return QLocale::English;
  QLocale::Language language = QLocale(languages.first()).language();
  return language == QLocale::C ? QLocale::English : language;
}

QString QVQtLocale::preferredLanguageName() { return QLocale::languageToString(preferredLanguage()); }
