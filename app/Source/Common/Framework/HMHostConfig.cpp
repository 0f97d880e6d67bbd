// The edition of this build: reading the descriptor and what follows from it.
#include "HMHostConfig.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <atomic>
#include <cstdlib>

#include <sys/stat.h>

#include "HMConstants.h"
#include "HMUtilsBase.h"
#include "QVCoreStatics.h"
#include "QVFileMgr.h"
#include "QVLog.h"
#include "QVProductNames.h"
#include "QVQtCF.h"
#include "QVQtPathUtils.h"

CFStringRef kDovraLayersStr = CFSTR("Vintrel");

namespace {

// A field of the descriptor read as the platform's string-to-integer conversion does:
// leading white space skipped, a field that does not start with a number reads as 0.
int FieldValue(const QString& field) {
  QByteArray text = field.toUtf8();
  return int(std::strtol(text.constData(), nullptr, 10));
}

QStringList Generations(const QString& base, std::initializer_list<int> generations) {
  QStringList keys;
  for (int g : generations) keys << (g == 0 ? base : QStringLiteral("%1%2").arg(base).arg(g));
  return keys;
}

QStringList PelloraKeys() { return Generations("com.tesquali.ktz.processplugin", {7, 6, 5, 4, 3, 2, 0}); }
QStringList EffectsKeys() { return Generations("com.tesquali.ktz.effectsstandalone", {3, 2, 1, 0}); }
QStringList PortraitKeys() { return Generations("com.tesquali.ktz.portraitstandalone", {3, 2, 1, 0}); }
QStringList HDRKeys() { return Generations("com.tesquali.ktz.hdrstandalone", {3, 2, 1, 0}); }
QStringList StelvoKeys() { return Generations("com.tesquali.ktz.stelvostandalone", {2, 1, 0}); }
QStringList CorvaneKeys() { return Generations("com.tesquali.ktz.zandrel", {2, 1}); }
QStringList ResizeKeys() { return Generations(HMConstants::kQVKTZPluginIDResize, {1, 0}); }

}  // namespace

namespace {

// Set only by test binaries (they link the hook that sets it before main); the program never does.
std::atomic<bool> gHostConfigTestDescriptorAllowed{false};

}  // namespace

HMHostConfig* HMHostConfig::sharedInstance() {
  static HMHostConfig* instance = new HMHostConfig();
  return instance;
}

HMHostConfig::HMHostConfig() : mStartModule(QVQtCF::toQString(kQVKTZPluginIDBrowse)) {}

HMHostConfig::~HMHostConfig() {
  if (mProductKey) CFRelease(mProductKey);
}

void HMHostConfig::allowTestDescriptor() { gHostConfigTestDescriptorAllowed.store(true); }

int HMHostConfig::readHostConfig(CFStringRef& outText) {
  outText = nullptr;
  if (gHostConfigTestDescriptorAllowed.load()) {
    if (const char* forced = std::getenv("ZELK_TEST_HOSTCONFIG"); forced && *forced) {
      outText = QVQtCF::createString(QString::fromUtf8(forced));
      return 0;
    }
  }
  CFDataRef data = nullptr;
  int result = HMUtils::createDataFromResource(":/DovraLayers/HostConfig", &data);
  if (result != 0) return result;
  QVQtCF::Ref<CFDataRef> holder(data);
  outText =
      CFStringCreateWithBytes(nullptr, CFDataGetBytePtr(data), CFDataGetLength(data), kCFStringEncodingUTF8, false);
  return outText ? 0 : -1;
}

int HMHostConfig::readHostConfigDev(CFStringRef& outText) {
  outText = nullptr;
  CFURLRef url = nullptr;
  QVFileMgrGetFolderPathCopy(nullptr, kQVFolderResources, nullptr, &url);
  QString folder = QVQtPathUtils::pathFromURL(url);
  if (url) CFRelease(url);
  if (folder.isEmpty()) return 0;
  QFile file(folder + "/HostConfigDev.txt");
  if (!file.exists()) return 0;
  if (!file.open(QIODevice::ReadOnly)) return int(file.error());
  QByteArray bytes = file.read(4096);
  outText = CFStringCreateWithBytes(nullptr, reinterpret_cast<const UInt8*>(bytes.constData()), bytes.size(),
                                    kCFStringEncodingUTF8, false);
  return outText ? 0 : -1;
}

int HMHostConfig::initialize() {
  CFStringRef text = nullptr;
  int result = readHostConfig(text);
  if (result != 0) return result;
  QVQtCF::Ref<CFStringRef> holder(text);
  return initializeWithDescriptor(text);
}

int HMHostConfig::initializeWithDescriptor(CFStringRef descriptor) {
  if (!descriptor) return -1;
  QStringList fields = QVQtCF::toQString(descriptor).split(',');
  if (fields.size() != 5) return -1;
  int productID = FieldValue(fields[1]);
  int editionType = FieldValue(fields[2]);
  mMode = FieldValue(fields[3]);
  mBeta = mMode == 2;
  mStoreBuild = mMode == 1;

  QVProductRef product = productID > 0 ? QVProductGetProductByID(QVProductIDType(productID), nullptr) : nullptr;
  if (!product) return -1;
  setProduct(product);
  setProductKey(QVProductGetName(product));
  mProductPluginID = QVQtCF::toQString(QVProductGetKTZPluginID(product));
  mEditionType = editionType;
  CFStringRef previousSource = kDovraLayersStr;
  kDovraLayersStr = static_cast<CFStringRef>(CFRetain(mProductKey));
  CFRelease(previousSource);
  QVLogSetSource(mProductKey);

  const QString browseLight = HMConstants::kQVKTZPluginIDBrowseLight;
  if (editionType == 4) {
    if (!isProduct(kQVProductDovraEffectsFree)) return -1;
    mFreeEdition = true;
    mStartModule = browseLight;
  }
  if (mStoreBuild) {
    if (editionType != 1) return -1;
    initializeGroupContainer();
  }
  if (!mFreeEdition) {
    if (pellora() || isProduct(kQVProductBrowse))
      mBrowseModuleIncluded = true;
    else if (isProduct(kQVProductDovraLayers))
      mStartModule = HMConstants::kQVKTZPluginIDDovraLayers;
    else
      mStartModule = browseLight;
  }
  mExportInBrowseMenus =
      pellora() || resizeStandalone() || isProduct(kQVProductBrowse) || hdrStandalone() || portraitStandalone();
  if (isProduct(kQVProductBrowse) || resizeStandalone()) mConduitFormatChoice = false;
  if (pellora() || isProduct(kQVProductBrowse)) mLeaveOpenPreference = false;
  for (bool& permission : mLanguagePermissions) permission = true;
  PCModel::setUnsupportedBundles(this);
  initializeNDService();
  return 0;
}

void HMHostConfig::initializeGroupContainer() {
  QVQtCF::Ref<CFURLRef> url;
  QVFileMgrGetFolderPathCopy(nullptr, kQVFolderSharedApplicationSupport, kQVProductGroupContainer, url.out());
  QString path = QVQtPathUtils::pathFromURL(url.get());
  if (path.isEmpty()) return;
  if (QDir().mkpath(path)) chmod(QFile::encodeName(path).constData(), 0700);
}

void HMHostConfig::initializeNDService() {
  mPhotoSettingsKeys.clear();
  if (supportsNonDestructiveEditing()) {
    QStringList keys;
    if (pellora())
      keys = PelloraKeys() + EffectsKeys() + HDRKeys() + PortraitKeys() + StelvoKeys();
    else if (stelvoStandalone())
      keys = StelvoKeys();
    else if (effectsStandalone())
      keys = EffectsKeys();
    else if (portraitStandalone())
      keys = PortraitKeys();
    else if (hdrStandalone())
      keys = HDRKeys();
    else if (corvaneStandalone())
      keys = CorvaneKeys();
    if (!keys.isEmpty()) {
      HMConstants::setCurrentNDESettingsKey(keys.first());
      mPhotoSettingsKeys.insert(HMConstants::kQVKTZPluginIDProcess, keys);
    }
  }
  if (pellora() || resizeStandalone()) mPhotoSettingsKeys.insert(HMConstants::kQVKTZPluginIDResize, ResizeKeys());
}

CFStringRef HMHostConfig::productKey() const { return mProductKey; }

bool HMHostConfig::isProduct(CFStringRef key) const {
  return mProductKey && key && CFStringCompare(mProductKey, key, 0) == kCFCompareEqualTo;
}

void HMHostConfig::setProductKey(CFStringRef key) {
  if (key) CFRetain(key);
  if (mProductKey) CFRelease(mProductKey);
  mProductKey = key;
}

void HMHostConfig::setProduct(QVProductRef product) { mProduct = product; }

QString HMHostConfig::productName() const {
  QString name = mProduct ? QVQtCF::toQString(QVProductGetDisplayName(mProduct)) : QString();
  return mBeta ? name + " Beta" : name;
}

QString HMHostConfig::productVersion() const {
  return mProduct ? QVQtCF::toQString(QVProductGetVersion(mProduct)) : QString();
}

bool HMHostConfig::pellora() const { return isProduct(kQVProductDovraPhotoPellora); }
bool HMHostConfig::effectsStandalone() const { return isProduct(kQVProductDovraEffects); }
bool HMHostConfig::hdrStandalone() const { return isProduct(kQVProductHDR); }
bool HMHostConfig::portraitStandalone() const { return isProduct(kQVProductDovraPortrait); }
bool HMHostConfig::stelvoStandalone() const { return isProduct(kQVProductStelvo); }
bool HMHostConfig::corvaneStandalone() const { return isProduct(kQVProductZandrel); }
bool HMHostConfig::resizeStandalone() const { return isProduct(kQVProductResize); }
bool HMHostConfig::pelloraBasic() const { return pellora() && mEditionType == 1; }
namespace {
// Set by the launch (HMApplication.cpp) as the program loads; the configuration lies below it.
std::atomic<HMHostConfig::LaunchedFromHostQuery> gLaunchedFromHostQuery{nullptr};
}  // namespace

void HMHostConfig::setLaunchedFromHostQuery(LaunchedFromHostQuery query) { gLaunchedFromHostQuery.store(query); }
int HMHostConfig::launchedFromHost() const {
  LaunchedFromHostQuery query = gLaunchedFromHostQuery.load();
  return query ? query() : 0;
}
QString HMHostConfig::defaultHostPluginID() const { return mStartModule; }

CFStringRef HMHostConfig::settingsKey() const { return pellora() ? kQVProductDovraLayers : mProductKey; }

bool HMHostConfig::needsNetworkServer() const {
  return pellora() || resizeStandalone() || effectsStandalone() || hdrStandalone() || portraitStandalone() ||
         stelvoStandalone() || corvaneStandalone();
}

QString HMHostConfig::samplePhotoFileName() const {
  HMHostConfig* shared = sharedInstance();
  if (shared->hdrStandalone()) return "HDR_Sample_Photo.CR2";
  if (shared->effectsStandalone()) return "Effects_Sample_Photo.CR2";
  if (shared->portraitStandalone()) return "Portrait_Sample_Photo.jpg";
  if (shared->stelvoStandalone()) return "Stelvo_Sample_Photo.NEF";
  if (shared->corvaneStandalone()) return "Corvane_Sample_Photo.jpg";
  if (shared->resizeStandalone()) return "Resize_Sample_Photo.jpg";
  return "Sample_Photo.CR2";
}

QString HMHostConfig::samplePhotoPath() const {
  QString name = samplePhotoFileName();
  QString source = QStringLiteral("%1%2Samples%2%3").arg(QVQtPathUtils::getExtrasFolderPath(false).path(), "/", name);
  if (!QFileInfo(source).isFile()) return QString();
  QString folder = QVQtPathUtils::getFolderPath(kQVFolderPictures).path() + "/" +
                   QCoreApplication::translate("HMHostConfig", "Zelk Samples", "Samples Folder in User Pictures");
  if (!QDir().mkpath(folder)) return QString();
  QString target = name;
  target.replace('_', ' ');
  target.replace("Sample Photo", QCoreApplication::translate("HMHostConfig", "Sample Photo"));
  QString path = QStringLiteral("%1%2%3").arg(folder, "/", target);
  if (!QFileInfo::exists(path)) QFile::copy(source, path);
  return QFileInfo::exists(path) ? path : QString();
}

QHash<QString, QStringList> HMHostConfig::photoSettingsPresetTypes() const { return mPhotoSettingsKeys; }

QStringList HMHostConfig::effectsFilterList() const {
  return hdrStandalone() ? PCModel::kEffectsFilterListHDR : PCModel::kEffectsFilterList;
}

bool HMHostConfig::supportsGPUConfig() const { return QVCoreContext::sShowGpuPreferences.load(); }
