// The preferred and the current interface language.
#include "QVQtLocale.h"

#include <QStringList>

namespace {

QLocale::Language englishForC(QLocale::Language language) {
  return language == QLocale::C || language == QLocale::AnyLanguage ? QLocale::English : language;
}

}  // namespace

void QVQtLocale::initialize() { QLocale::setDefault(QLocale::system()); }

QLocale::Language QVQtLocale::preferredLanguage() {
  QStringList languages = QLocale::system().uiLanguages();
  if (languages.isEmpty()) return QLocale::English;
  return englishForC(QLocale(languages.first()).language());
}

QString QVQtLocale::preferredLanguageName() { return QLocale::languageToString(preferredLanguage()); }

QLocale::Language QVQtLocale::getCurrentLanguage() { return englishForC(QLocale().language()); }

bool QVQtLocale::isEnglish() { return getCurrentLanguage() == QLocale::English; }

bool QVQtLocale::isGermanLanguage() { return getCurrentLanguage() == QLocale::German; }
