// The user's preferred interface language as the system reports it, and the language the
// application runs in (Qt's default locale, which the launch may change).
#pragma once

#include <QLocale>
#include <QString>

namespace QVQtLocale {

// Prepares the locale queries once per process, before the first translation is read: Qt's
// default locale starts as the system's.
void initialize();
// The first of the system's interface languages (LANGUAGE, then LC_ALL, LC_MESSAGES, LANG).
QLocale::Language preferredLanguage();
// Its English name as QLocale::languageToString gives it ("German").
QString preferredLanguageName();
// The language of Qt's default locale; the C locale counts as English.
QLocale::Language getCurrentLanguage();
// Whether getCurrentLanguage() is English.
bool isEnglish();
// Whether getCurrentLanguage() is German.
bool isGermanLanguage();

}  // namespace QVQtLocale
