// The interface language: the language table, the choice, the translators and the core texts.
#include "HMLocale.h"

#include <QCoreApplication>
#include <QTranslator>

#include "HMExportSharpeningParamsStyleFactory.h"
#include "HMHostConfig.h"
#include "HMRenameRulesStylesMgr.h"
#include "HMSettings.h"
#include "HMUtils.h"
#include "HMWatermarkStylesMgr.h"
#include "QVLocale.h"
#include "QVLog.h"
#include "QVMenuText.h"
#include "QVQtCF.h"
#include "QVQtLocale.h"

namespace {

// The row number is a key of its own: mLanguagePermissions and languageFlags are read with the
// same index, so moving or inserting a row changes which permission and which switch belong to a
// language. A missing row would still compile and leave null text pointers. The spellings of one
// language differ between columns and can't be derived from each other: Chinese is "zh_cn" for the
// core, "zhCN" for Qt's resource and "zh-CN" for the application's.
const HMLocaleLanguage kLocaleLanguages[kHMLocaleLanguageCount] = {
    {QLocale::German, "German", "--german", "de", ":/Localization/qtbase_de", ":/Localization/DovraLayers_de"},
    {QLocale::Spanish, "Spanish", "--spanish", "es", ":/Localization/qtbase_es", ":/Localization/DovraLayers_es"},
    {QLocale::French, "French", "--french", "fr", ":/Localization/qtbase_fr", ":/Localization/DovraLayers_fr"},
    {QLocale::Italian, "Italian", "--italian", "it", ":/Localization/qtbase_it", ":/Localization/DovraLayers_it"},
    {QLocale::Japanese, "Japanese", "--japanese", "jp", ":/Localization/qtbase_ja", ":/Localization/DovraLayers_ja"},
    {QLocale::Korean, "Korean", "--korean", "ko", ":/Localization/qtbase_ko", ":/Localization/DovraLayers_ko"},
    {QLocale::Dutch, "Dutch", "--dutch", "nl", ":/Localization/qtbase_nl", ":/Localization/DovraLayers_nl"},
    {QLocale::Russian, "Russian", "--russian", "ru", ":/Localization/qtbase_ru", ":/Localization/DovraLayers_ru"},
    {QLocale::Portuguese, "Portuguese", "--portuguese", "pt", ":/Localization/qtbase_pt",
     ":/Localization/DovraLayers_pt"},
    {QLocale::Chinese, "Chinese", "--chinese", "zh_cn", ":/Localization/qtbase_zhCN",
     ":/Localization/DovraLayers_zh-CN"},
};

// Takes finished text: callers fill in their values with arg() first, and the Ref holds the
// converted string while the log call uses it.
void LocaleLogLine(const QString& text) {
  QVQtCF::Ref<CFStringRef> line(QVQtCF::createString(text));
  QVLogNoArgs(line.get());
}

// Loads one translation into a translator owned by owner; installed only when it loaded.
void LocaleLoadTranslator(const char* resource, QObject* owner, const char* failure) {
  // Being a child of owner, the translator lives as long as owner does. One that fails to load is
  // not deleted here either; it stays behind unused until owner goes.
  auto* translator = new QTranslator(owner);
  // The paths in the table carry no extension because load() tries the name with ".qm" appended
  // first: ":/Localization/qtbase_de" is looked for as ":/Localization/qtbase_de.qm".
  if (translator->load(QString::fromLatin1(resource))) {
    // Qt needs the application object to exist by now, or it refuses the translator. It searches
    // the translator installed last first, so the order of the calls to this function decides
    // which one answers a text that both know.
    QCoreApplication::installTranslator(translator);
    return;
  }
  QVQtCF::Ref<CFStringRef> text(QVQtCF::createString(QString::fromLatin1(failure)));
  // A failed load is only logged: nothing is returned to the caller, the start goes on, and the
  // texts concerned appear in their source language. The message is passed as an argument of "%@",
  // so it is not read as a format itself.
  QVLogWithParams(1, CFSTR("HMApplication::initialize"), -1, CFSTR("%@"), text.get());
}

}  // namespace

// Points at the first of kHMLocaleLanguageCount rows in static storage. No end marker follows the
// last row, so callers must count.
const HMLocaleLanguage* HMLocaleLanguages() { return kLocaleLanguages; }

// The result is a row number of the table, hence also the slot of that language in a languageFlags
// array: "--french" gives 2.
int HMLocaleSwitchIndex(const QString& arg) {
  for (int i = 0; i < kHMLocaleLanguageCount; ++i) {
    // The whole argument must match, including case: "--German" or "--german=1" ends in -1.
    if (arg == QLatin1String(kLocaleLanguages[i].switchText)) return i;
  }
  return -1;
}

// These English texts are both the keys given to the core and the source texts of the translation.
// A changed letter or space, even in "Red - eye", makes a different key for both lookups.
const QStringList& HMLocaleCoreKeys() {
  // QT_TRANSLATE_NOOP translates nothing; it marks the literal for Qt's extraction tool and yields
  // it unchanged. That lets the list be built once, at the first call, whatever the language is
  // then. The context named here has to stay the one that HMLocaleInitializeLowLevelStrings passes
  // to translate().
  static const QStringList keys = {
      QT_TRANSLATE_NOOP("HMApplication", "Performing inventory of disk cache"),
      QT_TRANSLATE_NOOP("HMApplication", "Removing Files"),
      QT_TRANSLATE_NOOP("HMApplication", "copy"),
      QT_TRANSLATE_NOOP("HMApplication", "Zelk Extras"),
      QT_TRANSLATE_NOOP("HMApplication", "My Extras"),
      QT_TRANSLATE_NOOP("HMApplication", "My Favorites"),
      QT_TRANSLATE_NOOP("HMApplication", "Zelk Favorite Looks"),
      QT_TRANSLATE_NOOP("HMApplication", "Building the Image"),
      QT_TRANSLATE_NOOP("HMApplication", "Merging Images"),
      QT_TRANSLATE_NOOP("HMApplication", "Aligning Images"),
      QT_TRANSLATE_NOOP("HMApplication", "Loading Images"),
      QT_TRANSLATE_NOOP("HMApplication", "Composing Panorama"),
      QT_TRANSLATE_NOOP("HMApplication", "Finding Faces..."),
      QT_TRANSLATE_NOOP("HMApplication", "Rendering"),
      QT_TRANSLATE_NOOP("HMApplication", "Composite"),
      QT_TRANSLATE_NOOP("HMApplication", "Layers"),
      QT_TRANSLATE_NOOP("HMApplication", "Photoshop Large Document"),
      QT_TRANSLATE_NOOP("HMApplication", "Color Profile"),
      QT_TRANSLATE_NOOP("HMApplication", "Starting"),
      QT_TRANSLATE_NOOP("HMApplication", "Opening file"),
      QT_TRANSLATE_NOOP("HMApplication", "Reading metadata"),
      QT_TRANSLATE_NOOP("HMApplication", "Adjusting size"),
      QT_TRANSLATE_NOOP("HMApplication", "Reading RAW data"),
      QT_TRANSLATE_NOOP("HMApplication", "Clearing zero values"),
      QT_TRANSLATE_NOOP("HMApplication", "Removing dead pixels"),
      QT_TRANSLATE_NOOP("HMApplication", "Subtracting dark frame data"),
      QT_TRANSLATE_NOOP("HMApplication", "Interpolating Foveon sensor data"),
      QT_TRANSLATE_NOOP("HMApplication", "Scaling colors"),
      QT_TRANSLATE_NOOP("HMApplication", "Pre-interpolating"),
      QT_TRANSLATE_NOOP("HMApplication", "Interpolating"),
      QT_TRANSLATE_NOOP("HMApplication", "Mixing green channels"),
      QT_TRANSLATE_NOOP("HMApplication", "Median filter"),
      QT_TRANSLATE_NOOP("HMApplication", "Highlight recovery"),
      QT_TRANSLATE_NOOP("HMApplication", "Rotating Fuji diagonal data"),
      QT_TRANSLATE_NOOP("HMApplication", "Flipping photo"),
      QT_TRANSLATE_NOOP("HMApplication", "ICC conversion"),
      QT_TRANSLATE_NOOP("HMApplication", "Converting to RGB"),
      QT_TRANSLATE_NOOP("HMApplication", "Stretching photo"),
      QT_TRANSLATE_NOOP("HMApplication", "Loading thumbnail"),
      QT_TRANSLATE_NOOP("HMApplication", "Parsing DNG"),
      QT_TRANSLATE_NOOP("HMApplication", "Auto"),
      QT_TRANSLATE_NOOP("HMApplication", "Manual"),
      QT_TRANSLATE_NOOP("HMApplication", "Unknown"),
      QT_TRANSLATE_NOOP("HMApplication", "Average"),
      QT_TRANSLATE_NOOP("HMApplication", "Center - weighted average"),
      QT_TRANSLATE_NOOP("HMApplication", "Spot"),
      QT_TRANSLATE_NOOP("HMApplication", "Multi Spot"),
      QT_TRANSLATE_NOOP("HMApplication", "Multi Segment"),
      QT_TRANSLATE_NOOP("HMApplication", "Partial"),
      QT_TRANSLATE_NOOP("HMApplication", "Other"),
      QT_TRANSLATE_NOOP("HMApplication", "Not Defined"),
      QT_TRANSLATE_NOOP("HMApplication", "Aperture Priority AE"),
      QT_TRANSLATE_NOOP("HMApplication", "Creative (Slow Speed)"),
      QT_TRANSLATE_NOOP("HMApplication", "Action (High Speed)"),
      QT_TRANSLATE_NOOP("HMApplication", "Portrait"),
      QT_TRANSLATE_NOOP("HMApplication", "Landscape"),
      QT_TRANSLATE_NOOP("HMApplication", "Bulb"),
      QT_TRANSLATE_NOOP("HMApplication", "No Flash"),
      QT_TRANSLATE_NOOP("HMApplication", "Fired"),
      QT_TRANSLATE_NOOP("HMApplication", "Fired, Return not detected"),
      QT_TRANSLATE_NOOP("HMApplication", "Shutter Priority AE"),
      QT_TRANSLATE_NOOP("HMApplication", "On, Did not fire"),
      QT_TRANSLATE_NOOP("HMApplication", "On, Fired"),
      QT_TRANSLATE_NOOP("HMApplication", "On, Return not detected"),
      QT_TRANSLATE_NOOP("HMApplication", "On, Return detected"),
      QT_TRANSLATE_NOOP("HMApplication", "Off, Did not fire"),
      QT_TRANSLATE_NOOP("HMApplication", "Off, Did not fire, Return not detected"),
      QT_TRANSLATE_NOOP("HMApplication", "Auto, Did not fire"),
      QT_TRANSLATE_NOOP("HMApplication", "Auto, Fired"),
      QT_TRANSLATE_NOOP("HMApplication", "Auto, Fired, Return not detected"),
      QT_TRANSLATE_NOOP("HMApplication", "Auto, Fired, Return detected"),
      QT_TRANSLATE_NOOP("HMApplication", "No flash function"),
      QT_TRANSLATE_NOOP("HMApplication", "Off, No flash function"),
      QT_TRANSLATE_NOOP("HMApplication", "Fired, Red - eye reduction"),
      QT_TRANSLATE_NOOP("HMApplication", "Fired, Red - eye reduction, Return not detected"),
      QT_TRANSLATE_NOOP("HMApplication", "Fired, Red - eye reduction, Return detected"),
      QT_TRANSLATE_NOOP("HMApplication", "On, Red - eye reduction"),
      QT_TRANSLATE_NOOP("HMApplication", "On, Red - eye reduction, Return not detected"),
      QT_TRANSLATE_NOOP("HMApplication", "Off, Red - eye reduction"),
      QT_TRANSLATE_NOOP("HMApplication", "Auto, Did not fire, Red - eye reduction"),
      QT_TRANSLATE_NOOP("HMApplication", "Auto, Fired, Red - eye reduction"),
      QT_TRANSLATE_NOOP("HMApplication", "Auto, Fired, Red - eye reduction, Return not detected"),
      QT_TRANSLATE_NOOP("HMApplication", "Auto, Fired, Red - eye reduction, Return detected"),
      QT_TRANSLATE_NOOP("HMApplication", "Stretching image"),
      QT_TRANSLATE_NOOP("HMApplication", "Loading Objects"),
      QT_TRANSLATE_NOOP("HMApplication", "Creating Cached Preview"),
      QT_TRANSLATE_NOOP("HMApplication", "Fired, External"),
      QT_TRANSLATE_NOOP("HMApplication", "Preparing the Database upgrade to 10.5"),
      QT_TRANSLATE_NOOP("HMApplication", "Updating Keywords"),
      QT_TRANSLATE_NOOP("HMApplication", "Estimating Transform"),
      QT_TRANSLATE_NOOP("HMApplication", "Parsing RAW File"),
      QT_TRANSLATE_NOOP("HMApplication", "Hot Pixels"),
      QT_TRANSLATE_NOOP("HMApplication", "Resizing"),
      QT_TRANSLATE_NOOP("HMApplication", "Building the Map"),
      QT_TRANSLATE_NOOP("HMApplication", "Fired, Commander Mode"),
      QT_TRANSLATE_NOOP("HMApplication", "Loading Image"),
      QT_TRANSLATE_NOOP("HMApplication", "Fired, Manual"),
      QT_TRANSLATE_NOOP("HMApplication", "Loading Photos"),
      QT_TRANSLATE_NOOP("HMApplication", "Creating Mask"),
      QT_TRANSLATE_NOOP("HMApplication", "Resetting the Controller"),
      QT_TRANSLATE_NOOP("HMApplication", "Waiting for Jobs to Finish"),
      QT_TRANSLATE_NOOP("HMApplication", "Synchronize Remote Clients"),
      QT_TRANSLATE_NOOP("HMApplication", "Resetting the Cloud"),
      QT_TRANSLATE_NOOP("HMApplication", "Resetting Storage"),
      QT_TRANSLATE_NOOP("HMApplication", "Resetting the Database"),
      QT_TRANSLATE_NOOP("HMApplication", "Resetting the Cache"),
      QT_TRANSLATE_NOOP("HMApplication", "Deleting Presets and styles"),
      QT_TRANSLATE_NOOP("HMApplication", "Preparing Data for Delete"),
      QT_TRANSLATE_NOOP("HMApplication", "Deleting Data from the Cloud"),
      QT_TRANSLATE_NOOP("HMApplication", "Preparing Assets for Delete"),
      QT_TRANSLATE_NOOP("HMApplication", "Deleting Assets from the Cloud"),
      QT_TRANSLATE_NOOP("HMApplication", "Preparing Folders for Delete"),
      QT_TRANSLATE_NOOP("HMApplication", "Deleting Folders from the Cloud"),
      QT_TRANSLATE_NOOP("HMApplication", "Preparing Albums for Delete"),
      QT_TRANSLATE_NOOP("HMApplication", "Deleting Albums from the Cloud"),
      QT_TRANSLATE_NOOP("HMApplication", "Unsubscribing Photos"),
      QT_TRANSLATE_NOOP("HMApplication", "Finding previews..."),
      QT_TRANSLATE_NOOP("HMApplication", "Removing previews..."),
      QT_TRANSLATE_NOOP("HMApplication", "Loading folders"),
      QT_TRANSLATE_NOOP("HMApplication", "Getting metadata"),
      QT_TRANSLATE_NOOP("HMApplication", "Comparing photos"),
      QT_TRANSLATE_NOOP("HMApplication", "Analyzing photos"),
      QT_TRANSLATE_NOOP("HMApplication", "Creating Preview"),
      QT_TRANSLATE_NOOP("HMApplication", "Loading Settings"),
      QT_TRANSLATE_NOOP("HMApplication", "Flipping image"),
      QT_TRANSLATE_NOOP("HMApplication", "Updating Settings"),
      QT_TRANSLATE_NOOP("HMApplication", "Fired, TTL Mode"),
      QT_TRANSLATE_NOOP("HMApplication", "Resetting Photos"),
      QT_TRANSLATE_NOOP("HMApplication", "Decoding RAW File"),
      QT_TRANSLATE_NOOP("HMApplication", "Importing Items"),
      QT_TRANSLATE_NOOP("HMApplication", "Building Proxy"),
      QT_TRANSLATE_NOOP("HMApplication", "Did Not Fire"),
      QT_TRANSLATE_NOOP("HMApplication", "Not Ready"),
      QT_TRANSLATE_NOOP("HMApplication", "Preparing Images"),
      QT_TRANSLATE_NOOP("HMApplication", "Upgrading Keywords"),
      QT_TRANSLATE_NOOP("HMApplication", "Saving Indexes"),
      QT_TRANSLATE_NOOP("HMApplication", "Apply Settings"),
      QT_TRANSLATE_NOOP("HMApplication", "Upgrading the Database to 10.5"),
      QT_TRANSLATE_NOOP("HMApplication", "Undo"),
      QT_TRANSLATE_NOOP("HMApplication", "Writing alpha channel"),
      QT_TRANSLATE_NOOP("HMApplication", "Updating Membership"),
      QT_TRANSLATE_NOOP("HMApplication", "Saving"),
      QT_TRANSLATE_NOOP("HMApplication", "Panorama"),
  };
  return keys;
}

// Bridges Qt strings to the core's locale service. Both converted strings are held by a Ref until
// the function returns, so they outlast the call that uses them.
void HMLocaleSetString(const QString& key, const QString& text) {
  QVQtCF::Ref<CFStringRef> k(QVQtCF::createString(key));
  QVQtCF::Ref<CFStringRef> t(QVQtCF::createString(text));
  QVLocaleSetString(k.get(), t.get());
}

// Has to run after the translators are installed. translate() returns the source text when no
// translator knows it, so an earlier call would register "Undo" with the text "Undo" and report
// nothing.
void HMLocaleInitializeLowLevelStrings() {
  if (QVQtLocale::isEnglish()) return;  // the core then answers the keys themselves
  for (const QString& key : HMLocaleCoreKeys()) {
    // The UTF-8 copy of the key is a temporary that lives until the end of this statement, long
    // enough for the pointer taken from it.
    HMLocaleSetString(key, QCoreApplication::translate("HMApplication", key.toUtf8().constData()));
  }
}

// Goes through the table once and stops at the first row that matches by either route, so row
// order decides between settings and switches. With Italian permitted and set (row 3) and the
// German flag up (row 0), German wins; with Spanish set (row 1) and the French flag up (row 2),
// Spanish stays. If no row matches, as with English and no flag, nothing is changed.
void HMLocaleInitializeNonEnglishIfAllowed(const bool languageFlags[kHMLocaleLanguageCount]) {
  HMHostConfig* config = HMHostConfig::sharedInstance();
  HMSettings* settings = HMSettings::sharedInstance();
  const QLocale::Language asked = settings->language();
  for (int i = 0; i < kHMLocaleLanguageCount; ++i) {
    const HMLocaleLanguage& row = kLocaleLanguages[i];
    // The edition's permission counts only for the language from the settings; a flag selects its
    // row without it.
    const bool fromSettings = config->mLanguagePermissions[i] && asked == row.language;
    // The array parameter is really a pointer and may be null, which means no switches. If it
    // isn't null it must have kHMLocaleLanguageCount entries.
    if (!fromSettings && !(languageFlags && languageFlags[i])) continue;
    // The territory comes from the default locale in force, which HMLocaleInitialize has just set.
    // Where Qt has no data for the pair of language and territory, it picks a territory that suits
    // the language.
    QLocale locale(row.language, QLocale().territory());
    // Must come before setDefault, which takes a copy. With it, German writes 1234567 without the
    // dots of "1.234.567".
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    QLocale::setDefault(locale);
    // Brings the settings into line when a flag chose the row, so that later readers of the
    // language see the one in use.
    settings->setLanguage(row.language, true);
    QVQtCF::Ref<CFStringRef> code(QVQtCF::createString(QString::fromLatin1(row.coreCode)));
    // Reached only for a row of the table; for English or an unlisted language the core's code is
    // left as it was.
    QVLocaleSetDefaultLanguageCode(code.get());
    return;
  }
}

// The order of the steps matters: the locale is settled first, then the translators for it are
// loaded, and only then are texts fetched through them.
void HMLocaleInitialize(const bool languageFlags[kHMLocaleLanguageCount], QObject* owner) {
  LocaleLogLine(QStringLiteral("System Locale: %1").arg(QLocale::system().bcp47Name()));
  // This first default covers the languages for which no row is chosen below, English among them.
  // It keeps Qt's usual number options, group separators included.
  QLocale::setDefault(QLocale(HMSettings::sharedInstance()->language(), QLocale().territory()));
  // Logged before the switches are looked at, so with "--german" and English settings this line
  // still names English, and the German loading lines follow it.
  LocaleLogLine(QStringLiteral("Default Locale: %1").arg(QLocale().bcp47Name()));
  HMLocaleInitializeNonEnglishIfAllowed(languageFlags);

  // Read only now, since the step above may have replaced the language of the settings.
  const QLocale::Language current = QVQtLocale::getCurrentLanguage();
  const HMLocaleLanguage* chosen = nullptr;
  // Each language occurs once in the table, so at most one row matches even though the loop runs
  // on. English has no row and leaves chosen null, as does an unlisted language.
  for (const HMLocaleLanguage& row : kLocaleLanguages) {
    if (row.language == current) chosen = &row;
  }
  if (chosen) {
    // Both lines announce the attempt, not its success; a failure adds its own line from
    // LocaleLoadTranslator.
    LocaleLogLine(QStringLiteral("Loading Qt %1 language resources").arg(QLatin1String(chosen->name)));
    LocaleLogLine(QStringLiteral("Loading zarvo %1 language resources").arg(QLatin1String(chosen->name)));
  } else if (current != QLocale::English) {
    LocaleLogLine(QStringLiteral("Locale is not supported in this application."));
  }
  // The source texts are English already, so English gets no translators.
  if (!QVQtLocale::isEnglish()) {
    // An unsupported language has no resources: both loads fail and say so.
    LocaleLoadTranslator(chosen ? chosen->qtResource : "", owner, "Translator failed to load qt translation resource.");
    // Loaded second, so the application's wording is found before Qt's where both translate the
    // same text. The two loads are independent: if one fails, the other is still tried.
    LocaleLoadTranslator(chosen ? chosen->appResource : "", owner,
                         "Translator failed to load DovraLayers translation resource.");
  }
  HMLocaleInitializeLowLevelStrings();
  // This and the calls after it are made in English too, unlike the core texts, which are skipped
  // then. They stand last so that the translators are already installed when they run.
  QVMenuText::initializeStrings(HMHostConfig::sharedInstance());
  HMRenameRulesStylesMgr::initializeStrings();
  HMWatermarkStylesMgr::initializeStrings();
  HMExportSharpeningParamsStyleFactory::initializeStrings();
  HMUtils::initializeStrings();
}
