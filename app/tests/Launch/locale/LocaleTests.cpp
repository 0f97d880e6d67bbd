// The interface language at start-up: the language table and core texts, the switch and the
// settings choosing the language, Qt's translation loading while the application's (not written
// yet) is reported missing, the core's language code, and English installing nothing.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QObject>

#include <memory>
#include <string>

#include "HMHostConfig.h"
#include "HMLocale.h"
#include "HMSettings.h"
#include "QVLocale.h"
#include "QVQtCF.h"
#include "QVQtLocale.h"
#include "ZelkTestSupport.h"

namespace {

// Drives the language set-up and reads back its effects on Qt's default locale, the core's
// language code and texts, the log and the settings store. In the tests built on this fixture, Run
// sets the settings language, turns one switch text into a flag and calls HMLocaleInitialize, and
// the test then compares the results. The default locale and the shared settings outlive a test,
// so SetUp and Run set both again before anything is checked.
class LocaleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(HMHostConfig::sharedInstance()->initialize(), 0);
    // setDefault changes the whole process, so without this line a German or French default from
    // an earlier test would still be in force.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
  }
  // Runs the locale set-up with the settings language and one switch.
  void Run(QLocale::Language settings, const char* flag) {
    HMSettings::sharedInstance()->setLanguage(settings, false);
    bool flags[kHMLocaleLanguageCount] = {};
    const int index = HMLocaleSwitchIndex(flag);
    // An unknown or empty switch gives -1 and leaves every flag false; without the check it would
    // write before the array.
    if (index >= 0) flags[index] = true;
    HMLocaleInitialize(flags, fOwner.get());
  }
  static std::string CoreCode() { return zelktest::Text(QVLocaleGetDefaultLanguageCode()); }
  static QString CoreText(const char* key) {
    QVQtCF::Ref<CFStringRef> k(QVQtCF::createString(key));
    return QVQtCF::toQString(QVLocaleGetString(k.get()));
  }

  std::unique_ptr<QObject> fOwner = std::make_unique<QObject>();
  zelktest::LogCapture fLog;
};

TEST(LocaleTable, LanguagesSwitchesAndCoreKeysAreFixed) {
  // The rows must stay in this order, because a switch's index is also its place in the flags
  // array given to HMLocaleInitialize.
  const int expected[kHMLocaleLanguageCount] = {94, 270, 85, 119, 120, 142, 72, 239, 231, 58};
  for (int i = 0; i < kHMLocaleLanguageCount; ++i) {
    EXPECT_EQ(int(HMLocaleLanguages()[i].language), expected[i]) << i;
    EXPECT_EQ(HMLocaleSwitchIndex(HMLocaleLanguages()[i].switchText), i);
  }
  // English has no row in the table, so no switch of the table selects it.
  EXPECT_EQ(int(QLocale::English), 75);
  EXPECT_EQ(HMLocaleSwitchIndex("--klingon"), -1);
  EXPECT_STREQ(HMLocaleLanguages()[4].coreCode, "jp");
  EXPECT_STREQ(HMLocaleLanguages()[9].coreCode, "zh_cn");
  // Stops here on a wrong count, so front() and back() are not called on an empty list.
  ASSERT_EQ(HMLocaleCoreKeys().size(), 143);
  EXPECT_EQ(HMLocaleCoreKeys().front(), "Performing inventory of disk cache");
  EXPECT_EQ(HMLocaleCoreKeys().back(), "Panorama");
}

TEST_F(LocaleTest, GermanSwitchLoadsQtsTranslationAndOurOwn) {
  Run(QLocale::English, "--german");
  EXPECT_EQ(QLocale().language(), QLocale::German);
  EXPECT_TRUE(QLocale().numberOptions().testFlag(QLocale::OmitGroupSeparator));
  EXPECT_EQ(CoreCode(), "de");
  EXPECT_TRUE(fLog.Contains("Loading Qt German language resources")) << fLog.All();
  EXPECT_TRUE(fLog.Contains("Loading zarvo German language resources"));
  EXPECT_FALSE(fLog.Contains("Translator failed to load qt translation resource.")) << fLog.All();
  EXPECT_FALSE(fLog.Contains("Translator failed to load DovraLayers translation resource.")) << fLog.All();
  EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), "Abbrechen") << "Qt's German texts";
  EXPECT_EQ(QCoreApplication::translate("HMPreferencesDialog", "Preferences"), "Einstellungen") << "our German texts";
  // Core texts are registered in German (untranslated ones as their keys).
  EXPECT_EQ(CoreText("Panorama"), "Panorama");
  // The empty fallback makes this fail when nothing is stored, so English has to be a value read
  // from the store.
  EXPECT_EQ(HMSettings::sharedInstance()->directValue("Language", "").toString(), "English");
}

TEST_F(LocaleTest, TheSettingsLanguageComesBeforeALaterSwitch) {
  // Both sources name a language: the flag for --chinese is set, yet German wins. In the test
  // above the settings said English, and there the switch decided.
  Run(QLocale::German, "--chinese");
  EXPECT_EQ(QLocale().language(), QLocale::German);
  EXPECT_EQ(CoreCode(), "de");
  EXPECT_FALSE(fLog.Contains("Chinese"));
}

TEST_F(LocaleTest, ASwitchHoldsForThisRunOnlyAndTheStoreKeepsEnglish) {
  Run(QLocale::English, "--french");
  EXPECT_EQ(QLocale().language(), QLocale::French);
  EXPECT_EQ(CoreCode(), "fr");
  EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), "Annuler");
  // Our own texts have no French file yet: reported, and the English texts stay.
  EXPECT_TRUE(fLog.Contains("HMApplication::initialize - Translator failed to load DovraLayers translation resource."))
      << fLog.All();
  // With no translation found, translate returns its source text, so one missing file leaves Qt's
  // own French texts working.
  EXPECT_EQ(QCoreApplication::translate("HMPreferencesDialog", "Preferences"), "Preferences");
  EXPECT_EQ(HMSettings::sharedInstance()->directValue("Language", "").toString(), "English");
}

TEST_F(LocaleTest, EnglishInstallsNoTranslatorAndRegistersNoCoreText) {
  HMLocaleSetString("Panorama", "sentinel");  // fixes the core table's language: English
  Run(QLocale::English, "");
  EXPECT_EQ(QLocale().language(), QLocale::English);
  EXPECT_TRUE(QVQtLocale::isEnglish());
  EXPECT_FALSE(fLog.Contains("Loading Qt")) << fLog.All();
  EXPECT_FALSE(fLog.Contains("Translator failed"));
  EXPECT_TRUE(fLog.Contains("System Locale: "));
  EXPECT_TRUE(fLog.Contains("Default Locale: en"));
  EXPECT_EQ(fOwner->children().size(), 0) << "no translator was made";
  EXPECT_EQ(CoreText("Panorama"), "sentinel") << "nothing registered over it";
}

}  // namespace
