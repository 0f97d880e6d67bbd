// The previous version's preferences: read from its store, carried into this version's settings.
#include "HMReadPreviousSettings.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>

#include "BRUtils.h"
#include "HMConstants.h"
#include "HMEmitter.h"
#include "HMHostConfig.h"
#include "HMMigrateUserData.h"
#include "HMSettings.h"
#include "HMUtilsBase.h"
#include "KTZSettings.h"
#include "QVBookmark.h"
#include "QVBookmarkManager.h"
#include "QVCoreStackBundlePortrait.h"
#include "QVCoreStatics.h"
#include "QVProductNames.h"
#include "QVQtCF.h"
#include "QVQtLocale.h"
#include "QVQtPathUtils.h"
#include "QVTheme.h"

namespace {

// Reads the previous version's preferences into one object and copies them into HMSettings.
// sharedInstance opens the store and builds the object, whose constructor runs readSettings, so an
// object that exists has its fields filled. migrateUserData hands those fields to the HMSettings
// setters and ends with one write. Four values, among them the accent colour and the sources to
// hide, are read from the store only when asked for, which is why the object keeps the store for
// its whole life. checkNeedToMigrateUserData and migrateUserData both go through sharedInstance,
// so either may be called first.
std::unique_ptr<HMReadPreviousSettings>& PreviousSettingsInstance() {
  static std::unique_ptr<HMReadPreviousSettings> instance;
  return instance;
}

}  // namespace

// The store is looked up by the running edition's settings key together with the previous product
// version number. The key is tested before it is converted, and without a config or a key there is
// no lookup at all.
KTZSettings* HMReadPreviousSettings::createPreviousStore() {
  HMHostConfig* config = HMHostConfig::sharedInstance();
  if (!config || !config->settingsKey()) return nullptr;
  return HMUtils::CreateSettingsForProduct(QVQtCF::toQString(config->settingsKey()),
                                           QVQtCF::toQString(kQVPreviousProductVersionNumber));
}

HMReadPreviousSettings* HMReadPreviousSettings::sharedInstance() {
  std::unique_ptr<HMReadPreviousSettings>& instance = PreviousSettingsInstance();
  // Once made, the object is returned without another look at the file: what changes in the store
  // later does not reach the fields. A null result is not remembered.
  if (instance) return instance.get();
  // Held here so that the early return below frees a store that turns out to have no file.
  std::unique_ptr<KTZSettings> store(createPreviousStore());
  // A store whose file was never written holds nothing of the previous version: every value
  // would be a default, and carrying defaults over would undo nothing but could overwrite much.
  if (!store || !QFileInfo(store->fileName()).isFile()) return nullptr;
  // Ownership passes to the object's fStore. The constructor is private, so the object is made
  // with new in this member. Its values are read before the instance is set.
  instance.reset(new HMReadPreviousSettings(store.release()));
  return instance.get();
}

// Destroys the object: a pointer got from sharedInstance before this call must not be used after
// it.
void HMReadPreviousSettings::resetForTesting() { PreviousSettingsInstance().reset(); }

HMReadPreviousSettings::HMReadPreviousSettings(KTZSettings* store) : fStore(store) { readSettings(); }

HMReadPreviousSettings::~HMReadPreviousSettings() = default;

// Without a previous data folder the result is an empty path, because joining the cache's name to
// an empty folder would give a path relative to the working directory.
QVQtPath HMReadPreviousSettings::DefaultBrowseCachePath2019() {
  const QString folder = HMMigrateUserData::previousDataFolder();
  if (folder.isEmpty()) return QVQtPath();
  return QVQtPath(QDir(folder).filePath(BRUtils::getBrowseDiskCacheFolderName()), true);
}

// The conversion is QVariant's: a text reads as false when it is empty, "0" or "false" in any
// case, and as true otherwise, so booleans kept as text read correctly.
bool HMReadPreviousSettings::getBoolValueFromKey(const char* key, bool defaultValue) const {
  return fStore->value(key, defaultValue).toBool();
}

// The default stands in for a missing key only. A stored text that is not a number converts to 0:
// "MaxVRAMUsageHintPercent" holding "abc" gives 0, not 80.
int HMReadPreviousSettings::readInt(const char* key, int defaultValue) const {
  return fStore->value(key, defaultValue).toInt();
}

// A missing or empty value returns 0 just as a loaded bookmark does, so the code does not tell
// whether path was set. Callers test the path itself for emptiness instead.
int HMReadPreviousSettings::readBookmark(const char* key, QVQtPath& path) const {
  const QByteArray bytes = fStore->value(key, QVariant()).toByteArray();
  if (bytes.isEmpty()) return 0;
  QVBookmarkHolder bookmark(new QVBookmark());
  const int result = bookmark.get()->load(bytes);
  if (result == 0) path.setPath(bookmark.get()->path(), true);
  return result;
}

void HMReadPreviousSettings::readSettings() {
  readBookmark("BrowseDiskCacheLocation", fBrowseDiskCache);
  if (!fBrowseDiskCache.isEmpty()) QVBookmarkManager::checkOutPath(fBrowseDiskCache);
  QVQtPath memory;
  readBookmark("MemoryCachePath", memory);
  // A missing bookmark becomes this version's default place, which migrateUserData recognises and
  // leaves alone.
  fMemoryCachePath = memory.isEmpty() ? HMSettings::DefaultMemoryCachePath() : memory.path();
  readBookmark("BrowseDefaultPhotoLocation", fDefaultPhotoLocation);
  // A stored folder that has since been deleted, or whose disk is not mounted, fails the isDir
  // test and gives way to the pictures folder, as a missing value does.
  if (fDefaultPhotoLocation.isEmpty() || !QFileInfo(fDefaultPhotoLocation.path()).isDir())
    fDefaultPhotoLocation = QVQtPathUtils::picturesPath();
  fScrollingControls = readInt("ScrollingControls", 0);
  // A colour kept as text ("#rrggbb") reads as that colour; nothing that reads keeps the theme's.
  const QVariant background = fStore->value("PreviewBackgroundColor", QVariant());
  fPreviewBackground = background.isValid() ? background.value<QColor>() : QColor();
  if (!fPreviewBackground.isValid()) fPreviewBackground = QVTheme::color(QVTheme::BACKGROUND_COLOR);
  const QByteArray options = fStore->value("DocEditOptions", QVariant()).toByteArray();
  // Without stored options the object keeps the state its own constructor gave it.
  if (!options.isEmpty()) fDocEditOptions.load(options);
  fWriteSidecars = getBoolValueFromKey("WriteNonDestructiveSidecars", true);
  fApplyLensCorrectionToRaw = getBoolValueFromKey("ApplyLensCorrectionToRaw", true);
  fGroupRawPlusJpg = getBoolValueFromKey("GroupRawPlusJpg", false);
  fPhotoshopTargetLayer = getBoolValueFromKey("PhotoshopTargetLayer", true);
  fPhotoshopStartWithLastUsed = getBoolValueFromKey("PhotoshopStartWithLastUsedSettings", true);
  fHostColorSpace = readInt("LightroomColorspace", 1);
  // The default comes from the settings code, so the 0 this field starts with in the class is
  // replaced even when the store has no such key.
  fHostFileType = readInt("LightroomFileType", HMSettingsLightroomFileTypeDefault().toInt());
  fHostBitDepth = readInt("LightroomBitDepth", 16);
  fHostResolutionUnits = readInt("LightroomResolutionUnits", 1);
  fHostResolution = readInt("LightroomResolution", 300);
  fHostStackWithOriginal = getBoolValueFromKey("LightroomStackWithOriginal", true);
  fHostUseOriginalSinglePSD = getBoolValueFromKey("LightroomUseOriginalWithSinglePSD", true);
  fSyncLastCheckIndex = fStore->value("DevivIzuvaraLastCheckIdx", QString()).toString();
  fSyncPairs = getBoolValueFromKey("DevivIzuvaraSyncPairs", false);
  fImageCacheMemoryPercent = fStore->value("QVImageCacheMemoryPercent", 80.0).toDouble();
  fMaxVRAMPercent = readInt("MaxVRAMUsageHintPercent", 80);
  fDiskCacheSize = readInt("BrowseDiskCacheSize", 5000);
  fRemoteImageSize = fStore->value("DedurIviImagesize", QStringLiteral("Standard")).toString();
  // The default is the preferred language's name, in the same form the loop in migrateUserData
  // compares with. A store without the key therefore ends at the preferred language.
  fLanguage = fStore->value("Language", QLocale::languageToString(QVQtLocale::preferredLanguage())).toString();
  fFastPanning = getBoolValueFromKey("FastPanning", true);
  fShowLegacyBrowseTab = getBoolValueFromKey("ShowLegacyBrowseTab", false);
  fPortraitDefault = readInt("PortraitDefault", 1);
  fDenoiseDefault = readInt("DenoiseAIDefault", 2);
  fDisableBaseCorrectionOnRaw = getBoolValueFromKey("DisableBaseCorrectionOnRawV2", false);
  fSecondaryPluginFolder = getBoolValueFromKey("SecondaryPluginFolder", false);
  readBookmark("SecondaryPluginFolderPath", fSecondaryPluginFolderPath);
  fShowFirstRunBrowse = getBoolValueFromKey("ShowFirstRun/ShowFirstRunBrowse", true);
  fShowFirstRunEdit = getBoolValueFromKey("ShowFirstRun/ShowFirstRunEdit", true);
  fShowFirstRunResize = getBoolValueFromKey("ShowFirstRun/ShowFirstRunResize", true);
}

QColor HMReadPreviousSettings::accentColor() const {
  // The theme's default passes through its "#rrggbb" text so that stored and default values are
  // parsed the same way. The check below it catches a stored text that is no colour.
  const QColor color(
      fStore->value("AccentColor", QVTheme::color(QVTheme::DEFAULT_ACCENT_COLOR).name(QColor::HexRgb)).toString());
  return color.isValid() ? color : QVTheme::color(QVTheme::DEFAULT_ACCENT_COLOR);
}

bool HMReadPreviousSettings::checkForUpdatesOnLaunch() const {
  return getBoolValueFromKey("CheckForUpdatesOnLaunch", true);
}

bool HMReadPreviousSettings::showDocEditOptions() const { return getBoolValueFromKey("ShowDocEditOptions", true); }

QStringList HMReadPreviousSettings::getSourcesToHide() const {
  // QVariant turns a single text into a list of one entry, so a lone source kept as plain text is
  // still hidden.
  return fStore->value("SourcesToHide", QString()).toStringList();
}

int HMReadPreviousSettings::checkNeedToMigrateUserData(bool& outNeeded) {
  // HMSettings is asked first, and without it the previous store is not opened. Otherwise this
  // question already reads the whole store, and migrateUserData reuses the object. The answer is
  // in outNeeded; the return value is 0 either way.
  outNeeded = HMSettings::sharedInstance() && sharedInstance();
  return 0;
}

int HMReadPreviousSettings::migrateUserData() {
  const HMReadPreviousSettings* old = sharedInstance();
  HMSettings* settings = HMSettings::sharedInstance();
  // Both objects are checked before the first setter, so a 1016 leaves this version's settings as
  // they were.
  if (!old || !settings) return 1016;
  settings->setScrollingControlsOption(HMScrollingControlsOption(old->fScrollingControls));
  settings->setPreviewBackgroundColor(old->fPreviewBackground);
  // The preview is already made by now: it takes the colour at once.
  HMEmitter::getSharedInstance()->emitPreviewBackgroundColorChanged(old->fPreviewBackground);
  settings->setAccentColor(old->accentColor());
  settings->initializeThemeColors();
  settings->setCheckForUpdatesOnLaunch(old->checkForUpdatesOnLaunch());
  settings->setDocEditOptions(old->fDocEditOptions);
  settings->setShowDocEditOptions(old->showDocEditOptions());
  settings->setWriteNonDestructiveSidecars(old->fWriteSidecars);
  settings->setApplyLensCorrectionToRaw(old->fApplyLensCorrectionToRaw);
  settings->setGroupRawPlusJpg(old->fGroupRawPlusJpg);
  settings->setPhotoshopTargetLayerDuplicated(old->fPhotoshopTargetLayer);
  settings->setPhotoshopStartWithLastUsedSettings(old->fPhotoshopStartWithLastUsed);
  settings->setLightroomFileType(old->fHostFileType);
  settings->setLightroomColorSpace(old->fHostColorSpace);
  settings->setLightroomBitDepth(old->fHostBitDepth);
  settings->setLightroomResolution(old->fHostResolution);
  settings->setLightroomResolutionUnits(old->fHostResolutionUnits);
  settings->setLightroomStackWithOriginal(old->fHostStackWithOriginal);
  settings->setLightroomUseOriginalSinglePSD(old->fHostUseOriginalSinglePSD);
  settings->setQVImageCacheMemoryPercent(old->fImageCacheMemoryPercent);
  settings->setMaxVRAMUsageHintPercent(old->fMaxVRAMPercent);
  // This version renders in 16 bits whatever the previous one did.
  settings->setProcessIn16Bit(true);
  settings->setDiskCacheSize(old->fDiskCacheSize);
  settings->setLastBrowsedTab(HMConstants::kBrowseTabName);
  // The path is empty when the previous store had no bookmark or its bookmark did not load. The
  // cache then goes to this version's default place instead of an empty one.
  settings->setBrowseDiskCacheLocation(old->fBrowseDiskCache.isEmpty() ? HMSettings::DefaultBrowseCachePath()
                                                                       : old->fBrowseDiskCache);
  // A memory cache in the previous version's default place stays in this version's own.
  if (!old->fMemoryCachePath.isEmpty() && !old->fMemoryCachePath.startsWith(HMSettings::DefaultMemoryCachePath())) {
    // The setter takes a bookmark, so the path read earlier is made into a new one. When none can
    // be made, the current setting stays.
    QVBookmarkHolder bookmark(QVBookmark::create(old->fMemoryCachePath, true));
    if (bookmark.get()) settings->setMemoryCachePath(bookmark.get());
  }
  settings->setBrowseDefaultPhotoLocation(old->fDefaultPhotoLocation);
  settings->setSourcesToHide(old->getSourcesToHide());
  settings->setDedurIviImageSize(old->fRemoteImageSize);
  // The language is kept by its name; a text that names no language gives the system's preferred one.
  QLocale::Language language = QVQtLocale::preferredLanguage();
  // The search starts after C and includes LastLanguage. Names must match exactly: "German" gives
  // QLocale::German, while "german" matches nothing and leaves the preferred language.
  for (int l = QLocale::C + 1; l <= QLocale::LastLanguage; ++l)
    if (QLocale::languageToString(QLocale::Language(l)) == old->fLanguage) {
      language = QLocale::Language(l);
      break;
    }
  settings->setLanguage(language, false);
  settings->enableFastPanning(old->fFastPanning);
  settings->setShowFirstRunBrowse(old->fShowFirstRunBrowse);
  settings->setShowFirstRunEdit(old->fShowFirstRunEdit);
  settings->setShowFirstRunResize(old->fShowFirstRunResize);
  settings->setDevivIzuvaraLastCheckIndex(old->fSyncLastCheckIndex);
  settings->setDevivIzuvaraSyncPairs(old->fSyncPairs);
  settings->setShowLegacyBrowseTab(old->fShowLegacyBrowseTab);
  // These two defaults are kept in statics of the style bundle classes, not in HMSettings, so they
  // are set there directly.
  QVCoreStackBundlePortrait::sDefaultStyle.store(old->fPortraitDefault);
  QVCoreStackBundleDenoiseAI::sDefaultStyle.store(old->fDenoiseDefault);
  settings->setDisableBaseCorrectionOnRawV2(old->fDisableBaseCorrectionOnRaw);
  settings->setSecondaryPluginFolder(old->fSecondaryPluginFolder);
  // An empty path is not passed on: the current folder stays, even when the switch on the line
  // before was carried over.
  if (!old->fSecondaryPluginFolderPath.isEmpty()) settings->setSecondaryPluginFolderPath(old->fSecondaryPluginFolderPath);
  settings->writeSettings();
  return 0;
}
