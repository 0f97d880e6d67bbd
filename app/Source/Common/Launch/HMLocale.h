// The interface language: the default locale from the settings and the command line, Qt's and
// the application's translations, and the core libraries' own texts in that language.
#pragma once

#include <QLocale>
#include <QString>
#include <QStringList>

class QObject;

// One supported language besides English, in the order they are tried.
struct HMLocaleLanguage {
  QLocale::Language language;
  const char* name;        // "German"
  const char* switchText;  // "--german"
  const char* coreCode;    // the core locale service's code ("de"; Japanese "jp")
  const char* qtResource;  // ":/Localization/qtbase_de"
  const char* appResource;
};
inline constexpr int kHMLocaleLanguageCount = 10;
const HMLocaleLanguage* HMLocaleLanguages();
// The index of the language whose switch arg is, or -1.
int HMLocaleSwitchIndex(const QString& arg);
// The texts the core libraries look up in their own locale service, in registration order.
const QStringList& HMLocaleCoreKeys();

// Fixes the default locale from the settings language and, failing that, the first switch set
// in languageFlags (table order); loads Qt's and the application's translations for a language
// other than English into translators owned by owner; registers the core texts; re-reads the
// translated texts of the menus, the rename rules and the utilities. Logs each choice.
void HMLocaleInitialize(const bool languageFlags[kHMLocaleLanguageCount], QObject* owner);
// The first language of the table that the edition allows and the settings ask for, or whose
// switch is set, becomes the default locale (with the current country, no group separator),
// the settings language of this run (not stored) and the core's language code.
void HMLocaleInitializeNonEnglishIfAllowed(const bool languageFlags[kHMLocaleLanguageCount]);
// Registers the core texts with their translations (context "HMApplication"); nothing in English.
void HMLocaleInitializeLowLevelStrings();
void HMLocaleSetString(const QString& key, const QString& text);
