// Direct preferences (language, update check, usage reports, accent colour) and the two
// property-list files other processes read.
#include <QDateTime>
#include <QRegularExpression>

#include "QVQtSysInfo.h"
#include "QVTheme.h"
#include "QVUtilsPlist.h"
#include "SettingsTestSupport.h"

namespace {

using apptest::SettingsTest;

// The dictionary of a property-list file, or null.
CFDictionaryRef ReadPlist(const std::string& path) {
  // The caller owns the dictionary that comes back and has to release it; the tests put it into a
  // QVQtCF::Ref at once.
  std::string bytes = zelktest::ReadFile(path);
  CFPropertyListRef list = nullptr;
  QVUtilsCreatePropertyList(reinterpret_cast<const UInt8*>(bytes.data()), CFIndex(bytes.size()),
                            kCFPropertyListImmutable, &list);
  // The root of a property list can also be an array, a string or another type. The cast below
  // holds only for a dictionary, so anything else is released here, because the caller gets null
  // and could not release it.
  if (list && CFGetTypeID(list) != CFDictionaryGetTypeID()) {
    CFRelease(list);
    return nullptr;
  }
  return static_cast<CFDictionaryRef>(list);
}

// The language file: beside the product's folder (found once per process; each ctest entry is
// a process of its own).
std::string LocaleFile() {
  const std::string folder = HMSettings::DefaultMemoryCachePath().toStdString();
  // Cutting at the last slash steps up one folder: /x/Zelk/Product gives /x/Zelk/locale.plist.
  return folder.substr(0, folder.rfind('/')) + "/locale.plist";
}

// Turns an entry into text so that the tests can compare numbers, strings and flags in the same
// way; the number 300 becomes "300".
QString Entry(CFDictionaryRef dictionary, const char* key) {
  QVQtCF::Ref<CFStringRef> k(QVQtCF::createString(key));
  // CFDictionaryGetValue lends the value without handing over a reference, so it is not released
  // here, and it is valid only while the dictionary lives.
  CFTypeRef value = CFDictionaryGetValue(dictionary, k.get());
  if (value && CFGetTypeID(value) == CFNumberGetTypeID()) {
    int n = 0;
    CFNumberGetValue(static_cast<CFNumberRef>(value), kCFNumberIntType, &n);
    return QString::number(n);
  }
  return QVQtCF::toQString(value);
}

TEST_F(SettingsTest, LanguageFromStoreSystemAndMemory) {
  struct Case {
    const char* stored;  // nullptr: absent
    const char* system;
    // AnyLanguage means that the row makes no setLanguage call.
    QLocale::Language inMemory;
    QLocale::Language expected;
  };
  // A stored language other than English wins over the one in memory: French beats Korean. A
  // stored English gives way to it, so Japanese is answered. The lower-case "german" is not taken
  // for German: it leaves English, or Korean when that is in memory. With neither a stored nor an
  // in-memory language the system decides, so de_DE gives German.
  const Case cases[] = {
      {nullptr, "de_DE.UTF-8", QLocale::AnyLanguage, QLocale::German},
      {"English", "de_DE.UTF-8", QLocale::Japanese, QLocale::Japanese},
      {"german", "C", QLocale::AnyLanguage, QLocale::English},
      {"german", "C", QLocale::Korean, QLocale::Korean},
      {"French", "ja_JP.UTF-8", QLocale::Korean, QLocale::French},
      {nullptr, "C", QLocale::AnyLanguage, QLocale::English},
  };
  for (const Case& c : cases) {
    zelktest::TempHome home("zelk-language");
    setenv("LANG", c.system, 1);
    // These variables take precedence over LANG in the locale lookup, so a value from the machine
    // running the test would hide the row's system language.
    unsetenv("LANGUAGE");
    unsetenv("LC_ALL");
    unsetenv("LC_MESSAGES");
    HMSettings settings;
    if (c.stored) settings.setDirectValue("Language", c.stored);
    if (c.inMemory != QLocale::AnyLanguage) settings.setLanguage(c.inMemory, true);
    // The system language is read once per process (Qt keeps it); only the first case of
    // each system differs, so compare only where the system matters to the answer.
    if (c.stored || c.inMemory != QLocale::AnyLanguage || std::string(c.system) == "de_DE.UTF-8") {
      EXPECT_EQ(settings.language(), c.expected) << (c.stored ? c.stored : "absent") << " " << c.system;
    }
    EXPECT_FALSE(c.inMemory != QLocale::AnyLanguage && settings.store()->contains("Language") && !c.stored);
  }
}

TEST_F(SettingsTest, SettingALanguage) {
  HMSettings settings;
  settings.setDirectValue("Language", "English");
  // Greek is refused in both modes: neither the store nor the answer moves away from English.
  settings.setLanguage(QLocale::Greek, false);
  settings.setLanguage(QLocale::Greek, true);
  EXPECT_EQ(settings.store()->value("Language").toString(), "English");
  EXPECT_EQ(settings.language(), QLocale::English);
  // With true the choice stays in memory and the stored English remains; with false, as for Dutch
  // below, it goes to the store and is the answer from then on.
  settings.setLanguage(QLocale::Korean, true);
  EXPECT_EQ(settings.store()->value("Language").toString(), "English");
  EXPECT_EQ(settings.language(), QLocale::Korean);
  settings.setLanguage(QLocale::Dutch, false);
  EXPECT_EQ(settings.store()->value("Language").toString(), "Dutch");
  EXPECT_EQ(settings.language(), QLocale::Dutch);
}

TEST_F(SettingsTest, UpdateCheckKeys) {
  HMSettings settings;
  // The outputs start out non-null, so the nulls expected below show that the call assigns all
  // three even when their keys are absent. CFSTR constants need no release.
  CFStringRef version = CFSTR("x"), modified = CFSTR("x"), date = CFSTR("x");
  settings.readUpdateSettings(version, modified, date);
  EXPECT_EQ(version, nullptr);
  EXPECT_EQ(modified, nullptr);
  EXPECT_EQ(date, nullptr);
  EXPECT_TRUE(settings.checkForUpdatesOnLaunch());
  EXPECT_EQ(settings.updateFeedServer(), "");

  // With nothing stored, the first read answers a day from now and stores that time. The stored
  // text has whole seconds only, so a time taken at 12:00:00.900 can come back as 12:00:00; the
  // bound is a second lower to allow for that.
  QDateTime before = QDateTime::currentDateTimeUtc().addDays(1).addSecs(-1);
  QDateTime next = settings.nextUpdateCheckDateTime();
  EXPECT_EQ(next.timeSpec(), Qt::UTC);
  EXPECT_GE(next, before);
  EXPECT_LE(next, QDateTime::currentDateTimeUtc().addDays(1));
  QString stored = settings.store()->value("UpdateV2/NextUpdateCheckDateTime").toString();
  EXPECT_TRUE(QRegularExpression("^\\d{1,2}-\\d{1,2}-\\d{4} \\d\\d:\\d\\d:\\d\\d$").match(stored).hasMatch())
      << stored.toStdString();
  // The second read must answer the stored time and not start a new day from now.
  EXPECT_EQ(settings.nextUpdateCheckDateTime(), next);
  // The text is month, day, year, without leading zeros and in UTC: 3-4-2030 is 4 March.
  settings.setDirectValue("UpdateV2/NextUpdateCheckDateTime", "3-4-2030 05:06:07");
  EXPECT_EQ(settings.nextUpdateCheckDateTime(), QDateTime(QDate(2030, 3, 4), QTime(5, 6, 7), Qt::UTC));

  settings.writeUpdateSettings(CFSTR("2.0"), CFSTR("Mon"), CFSTR("Tue"));
  // Turning the check off keeps the download details, so the version is still "2.0". Turning it on
  // blanks all three, and their keys stay in the store with empty text.
  settings.setCheckForUpdatesOnLaunch(false);
  EXPECT_EQ(settings.store()->value("UpdateV2/DownloadVersion").toString(), "2.0");
  settings.setCheckForUpdatesOnLaunch(true);
  for (const char* key : {"UpdateV2/DownloadVersion", "UpdateV2/LastModifiedDateTime", "UpdateV2/LastPubDate"})
    EXPECT_EQ(settings.store()->value(key).toString(), "") << key;
  // The grouped key is the one beginGroup would have made.
  EXPECT_TRUE(settings.store()->allKeys().contains("UpdateV2/LastPubDate"));
}

TEST_F(SettingsTest, UsageAndCrashReportKeys) {
  HMSettings settings;
  QString uuid = settings.analyticsUUID();
  // 32 hex digits and four hyphens make 36 characters; the braces that QUuid adds by default would
  // make it 38. The first call stores the identifier, and later calls must answer the same one.
  EXPECT_EQ(uuid.size(), 36);
  EXPECT_FALSE(uuid.contains('{'));
  EXPECT_EQ(settings.analyticsUUID(), uuid);
  EXPECT_EQ(settings.store()->value("AnalyticsUUIDV2").toString(), uuid);
  EXPECT_EQ(settings.analyticsPrivacyState(), 2);
  // Zero has to be told apart from an absent key, which answers 2.
  settings.setAnalyticsPrivacyState(0);
  EXPECT_EQ(settings.analyticsPrivacyState(), 0);
  settings.setDirectValue("AnalyticsEnabled", false);
  // With false stored, the answer is false under a forced debug build and true when debug is
  // forced off, so the stored switch counts only in a debug build.
  QVQtSysInfo::forceDebugBuild(1);
  EXPECT_FALSE(settings.analyticsEnabled());
  QVQtSysInfo::forceDebugBuild(0);
  EXPECT_TRUE(settings.analyticsEnabled());
  QVQtSysInfo::forceDebugBuild(-1);
  settings.setCrashReportUserEmail("a@b.c");
  EXPECT_EQ(settings.crashReportUserEmail(), "a@b.c");
}

TEST_F(SettingsTest, AccentColourReachesTheTheme) {
  HMSettings settings;
  EXPECT_EQ(settings.accentColor(), QVTheme::color(QVTheme::DEFAULT_ACCENT_COLOR));
  // The alpha of 40 is not kept: the stored text has only red, green and blue, so the theme gets
  // an opaque accent. The disabled accent is the same colour with alpha 125.
  settings.setAccentColor(QColor(0x12, 0xab, 0xef, 40));
  EXPECT_EQ(settings.store()->value("AccentColor").toString(), "#12abef");
  settings.initializeThemeColors();
  EXPECT_EQ(QVTheme::color(QVTheme::ACCENT_COLOR), QColor(0x12, 0xab, 0xef));
  EXPECT_EQ(QVTheme::color(QVTheme::DISABLED_ACCENT_COLOR), QColor(0x12, 0xab, 0xef, 125));
  settings.setDirectValue("AccentColor", "no colour");
  EXPECT_FALSE(settings.accentColor().isValid());
  // Red serves as a marker: if it is still there after the next call, an unreadable stored colour
  // has left the theme's accent alone.
  QVTheme::setColor(QVTheme::ACCENT_COLOR, Qt::red);
  settings.initializeThemeColors();
  EXPECT_EQ(QVTheme::color(QVTheme::ACCENT_COLOR), QColor(Qt::red));
  // Theme colours are static, so without this the red would reach later tests in the same process.
  QVTheme::resetColors();
}

TEST_F(SettingsTest, HostPluginFileEntries) {
  struct Case {
    int space, type, units;
    bool flags;
    const char *spaceText, *typeText, *unitsText, *flagText;
  };
  // Numbers without a name of their own fall back: space 7 is written like 1 as AdobeRGB, type 9
  // like 0 as PSD, and unit 0 like 2 as cm.
  const Case cases[] = {
      {0, 0, 1, true, "sRGB", "PSD", "inch", "true"},
      {2, 5, 2, false, "ProPhotoRGB", "DNG", "cm", "false"},
      {7, 1, 0, true, "AdobeRGB", "ORIGINAL", "cm", "true"},
      {1, 2, 1, true, "AdobeRGB", "TIFF", "inch", "true"},
      {1, 3, 1, true, "AdobeRGB", "JPEG", "inch", "true"},
      {1, 4, 1, true, "AdobeRGB", "SMART_PHOTO_PSD", "inch", "true"},
      {1, 9, 1, true, "AdobeRGB", "PSD", "inch", "true"},
  };
  HMSettings settings;
  settings.load();
  std::string file = HMSettings::DefaultMemoryCachePath().toStdString() + "/DovraLayersLRPrefs.plist";
  EXPECT_TRUE(file.find("/.local/share/Zelk/Zelk Lumora 2023/") != std::string::npos) << file;
  for (const Case& c : cases) {
    settings.setLightroomColorSpace(c.space);
    settings.setLightroomFileType(c.type);
    settings.setLightroomResolutionUnits(c.units);
    settings.setLightroomStackWithOriginal(c.flags);
    settings.setLightroomUseOriginalSinglePSD(c.flags);
    settings.setLightroomAskEditOptionsEveryTime(c.flags);
    ASSERT_EQ(settings.saveLightroomPList(), 0);
    QVQtCF::Ref<CFDictionaryRef> prefs(ReadPlist(file));
    ASSERT_TRUE(prefs);
    // Three names, bit depth, resolution and three flags make eight, so an added or lost entry
    // shows up here. Bit depth and resolution are the same for every row.
    EXPECT_EQ(CFDictionaryGetCount(prefs.get()), 8);
    EXPECT_EQ(Entry(prefs.get(), "color_space"), c.spaceText) << c.space;
    EXPECT_EQ(Entry(prefs.get(), "file_type"), c.typeText) << c.type;
    EXPECT_EQ(Entry(prefs.get(), "resolution_units"), c.unitsText) << c.units;
    EXPECT_EQ(Entry(prefs.get(), "bit_depth"), "16");
    EXPECT_EQ(Entry(prefs.get(), "resolution"), "300");
    for (const char* key : {"stack_with_original", "use_original_for_single_PSD", "ask_edit_options_every_time"})
      EXPECT_EQ(Entry(prefs.get(), key), c.flagText) << key;
  }
  EXPECT_EQ(zelktest::Mode(file), 0600u);
}

TEST_F(SettingsTest, LocaleFileNamesTheLanguage) {
  HMSettings settings;
  settings.setLanguage(QLocale::German, false);
  ASSERT_EQ(settings.writeLocaleSettingsFile(), 0);
  // The file is written on the settings' writer thread.
  settings.waitForFileWrites();
  const std::string file = LocaleFile();
  QVQtCF::Ref<CFDictionaryRef> locale(ReadPlist(file));
  ASSERT_TRUE(locale);
  EXPECT_EQ(CFDictionaryGetCount(locale.get()), 1);
  EXPECT_EQ(Entry(locale.get(), "language"), "German");
  EXPECT_EQ(zelktest::Mode(file), 0600u);
}

// Two writes in a row leave the last language; the settings' end (the quit's) waits for the
// write still queued, and the writer left no temporary file beside it.
TEST_F(SettingsTest, TheLocaleFileOfTheLastWriteIsOnDiskAtTheEnd) {
  {
    HMSettings settings;
    settings.setLanguage(QLocale::German, false);
    ASSERT_EQ(settings.writeLocaleSettingsFile(), 0);
    settings.setLanguage(QLocale::French, false);
    ASSERT_EQ(settings.writeLocaleSettingsFile(), 0);
  }
  const std::string file = LocaleFile();
  QVQtCF::Ref<CFDictionaryRef> locale(ReadPlist(file));
  ASSERT_TRUE(locale);
  EXPECT_EQ(Entry(locale.get(), "language"), "French");
  for (const std::string& name : zelktest::Entries(file.substr(0, file.rfind('/'))))
    EXPECT_EQ(name.find(".zelk-"), std::string::npos) << name;
}

}  // namespace
