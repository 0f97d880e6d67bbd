// The user's preferred interface language as the system reports it.
#pragma once

#include <QLocale>
#include <QString>

namespace QVQtLocale {

// The first of the system's interface languages (LANGUAGE, then LC_ALL, LC_MESSAGES, LANG).
QLocale::Language preferredLanguage();
// Its English name as QLocale::languageToString gives it ("German").
QString preferredLanguageName();

}  // namespace QVQtLocale
