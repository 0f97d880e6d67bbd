// The extras (asset) manager: roots, lent collections and messages.
#include "HMAssetMgr.h"

#include <QDir>
#include <QMutexLocker>

#include "HMAssetMgrDlg.h"
#include "HMUtils.h"
#include "KTZAssetCollection.h"
#include "QVCoreFilterColorTable.h"
#include "QVCoreFilterSky.h"
#include "QVCoreFilterTexturizer.h"
#include "QVStandInJournal.h"

namespace {
// The program's own skies, textures, borders and sun flares, in the resources, while the product's extras hold no
// folder of that kind.
constexpr const char* kBuiltInExtras = ":/";

// The edit stack's road to the sky collection: one collection lent for the process's life, read
// again with the others when the extras change. Main thread.
bool FindSkyInCollection(const QString& category, const QString& name, bool user, QVCoreSkyChoice& out) {
  static KTZAssetCollection* skies = HMAssetMgr::sharedInstance()->acquireSkyCollection();
  if (!skies) return false;
  QVRef<KTZAssetItem> item;
  const bool found = category.isEmpty() ? skies->firstCategoryWithItemCopy(&item)
                                        : skies->itemWithCategoryCopy(category, name, user, &item);
  if (!found) return false;
  out = {item->category(), item->name(), item->user(), item->filePath()};
  return true;
}

// The edit stack finds its skies from the program's start, whatever asks for them first.
[[maybe_unused]] const bool kSkyFinderInstalled = (QVCoreFilterSky::setFinder(FindSkyInCollection), true);

// The edit stack's road to the colour tables: the collection lent for the process's life (read
// again with the others when the extras change), the file of the named table. Main thread.
bool FindColorTableInCollection(const QString& category, const QString& name, bool user, QString& path) {
  static KTZAssetCollection* tables = HMAssetMgr::sharedInstance()->acquireColorTableCollection();
  QVRef<KTZAssetItem> item;
  if (!tables || !tables->itemWithCategoryCopy(category, name, user, &item)) return false;
  path = item->filePath();
  return true;
}
[[maybe_unused]] const bool kColorTableFinderInstalled =
    (QVCoreFilterColorTable::setFinder(FindColorTableInCollection), true);

// The edit stack's road to the textures and borders: each kind's collection lent for the
// process's life, the file of the named picture, or of the first picture of the first category
// for an empty category.
bool FindPictureIn(KTZAssetCollection* pictures, const QString& category, const QString& name, bool user,
                   QString& path) {
  QVRef<KTZAssetItem> item;
  if (!pictures) return false;
  const bool found = category.isEmpty() ? pictures->firstCategoryWithItemCopy(&item)
                                        : pictures->itemWithCategoryCopy(category, name, user, &item);
  if (!found) return false;
  path = item->filePath();
  return true;
}
bool FindTextureInCollection(const QString& category, const QString& name, bool user, QString& path) {
  static KTZAssetCollection* textures = HMAssetMgr::sharedInstance()->acquireCollection(KTZAssetMgr::kTextures);
  return FindPictureIn(textures, category, name, user, path);
}
bool FindBorderInCollection(const QString& category, const QString& name, bool user, QString& path) {
  static KTZAssetCollection* borders = HMAssetMgr::sharedInstance()->acquireCollection(KTZAssetMgr::kBorders);
  return FindPictureIn(borders, category, name, user, path);
}
bool FindSunFlareInCollection(const QString& category, const QString& name, bool user, QString& path) {
  static KTZAssetCollection* flares = HMAssetMgr::sharedInstance()->acquireCollection(KTZAssetMgr::kSunFlares);
  return FindPictureIn(flares, category, name, user, path);
}
[[maybe_unused]] const bool kOverlayFindersInstalled =
    (QVCoreFilterTexturizer::setFinder(QVCoreFilterTexturizer::kTextures, FindTextureInCollection),
     QVCoreFilterTexturizer::setFinder(QVCoreFilterTexturizer::kBorders, FindBorderInCollection),
     QVCoreFilterTexturizer::setFinder(QVCoreFilterTexturizer::kSunFlares, FindSunFlareInCollection), true);
}  // namespace

HMAssetMgr* HMAssetMgr::sharedInstance() {
  static HMAssetMgr* sInstance = new HMAssetMgr();  // lives as long as the process
  return sInstance;
}

HMAssetMgr::HMAssetMgr() : fBus(new KTZAssetMessageBus()) {}

HMAssetMgr::~HMAssetMgr() {
  for (KTZAssetCollection*& collection : fCollections)
    if (collection) collection->Release();
  fBus->Release();
}

void HMAssetMgr::addListener(KTZAssetMessageBus::IQVMessageBusListener* listener, int intervalMs) {
  if (!listener) return;
  QVStandInJournal::started(QStringLiteral("HMAssetMgrListener"), QStringLiteral("HMAssetMgr::addListener"));
  fBus->addListener(listener, intervalMs);
  fIntervals.append(intervalMs);
}

QString HMAssetMgr::extrasDisplayName(bool user) { return user ? tr("My Extras") : tr("Zelk Extras"); }

QVQtPath HMAssetMgr::extrasPath(bool user) const { return HMUtils::extrasRootPath(user); }

const char* HMAssetMgr::kindFolder(Kind kind) {
  switch (kind) {
    case kTextures:
      return "Textures";
    case kBorders:
      return "Borders";
    case kColorTables:
      return "LUTs";
    case kSunFlares:
      return "Sun Flares";
    case kSkies:
      return "Skies";
    case kCustomBrushes:
      return "Brushes";
    case kBackgrounds:
      return "Backgrounds";
    case kWatermarks:
      return "Watermarks";
    default:
      return "";
  }
}

int32_t HMAssetMgr::standardSupportType(Kind kind) {
  return KTZAssetPath::typeForKindFolder(QString::fromLatin1(kindFolder(kind)));
}

int32_t HMAssetMgr::smallSupportType(Kind kind) { return KTZAssetPath::smallTypeForType(standardSupportType(kind)); }

KTZAssetMgr::Kind HMAssetMgr::kindOfFolder(const QString& folder) {
  for (int kind = 0; kind < kKinds; ++kind)
    if (folder == QLatin1String(kindFolder(Kind(kind)))) return Kind(kind);
  return kKinds;
}

QString HMAssetMgr::factoryRoot(Kind kind) const {
  QMutexLocker hold(&fLock);
  const bool testing = !fTestRoots[0].isEmpty() || !fTestRoots[1].isEmpty();
  if (testing) return fTestRoots[0];
  const QString factory = extrasPath(false).path();
  const bool builtIn = kind == kSkies || kind == kTextures || kind == kBorders || kind == kSunFlares || kind == kWatermarks;
  if (builtIn && !QDir(factory).exists(QString::fromLatin1(kindFolder(kind)))) return QString::fromLatin1(kBuiltInExtras);
  return factory;
}

QString HMAssetMgr::userRoot() const {
  QMutexLocker hold(&fLock);
  const bool testing = !fTestRoots[0].isEmpty() || !fTestRoots[1].isEmpty();
  return testing ? fTestRoots[1] : extrasPath(true).path();
}

void HMAssetMgr::setRootsForTesting(const QString& factoryRoot, const QString& userRoot) {
  QMutexLocker hold(&fLock);
  fTestRoots[0] = factoryRoot;
  fTestRoots[1] = userRoot;
}

KTZAssetPath HMAssetMgr::userCategoryPath(Kind kind, const QString& category) const {
  KTZAssetPath path(QStringLiteral("Zelk Layers"), standardSupportType(kind), smallSupportType(kind), true, userRoot());
  path.category = category;
  return path;
}

KTZAssetCollection* HMAssetMgr::acquireCollection(Kind kind) {
  if (kind < 0 || kind >= kKinds) return nullptr;
  QMutexLocker hold(&fLock);
  if (!fCollections[kind]) {
    fCollections[kind] = new KTZAssetCollection(QString::fromLatin1(kindFolder(kind)), factoryRoot(kind), userRoot());
    fCollections[kind]->load();
  }
  ++fLent[kind];
  fCollections[kind]->AddRef();
  return fCollections[kind];
}

void HMAssetMgr::releaseCollection(Kind kind) {
  if (kind < 0 || kind >= kKinds) return;
  QMutexLocker hold(&fLock);
  if (!fCollections[kind] || fLent[kind] <= 0) return;
  fCollections[kind]->Release();
  // The last borrower gone, the manager forgets the collection.
  if (--fLent[kind] == 0) {
    fCollections[kind]->Release();
    fCollections[kind] = nullptr;
  }
}

int HMAssetMgr::lentCount(Kind kind) const {
  if (kind < 0 || kind >= kKinds) return 0;
  QMutexLocker hold(&fLock);
  return fLent[kind];
}

int HMAssetMgr::registerAssetsChangedMsg(QObject* receiver, const char* slot) {
  return receiver && slot && connect(this, SIGNAL(assetsChanged()), receiver, slot) ? 0 : -1;
}

void HMAssetMgr::unregisterAssetsChangedMsg(QObject* receiver, const char* slot) {
  if (receiver && slot) disconnect(this, SIGNAL(assetsChanged()), receiver, slot);
}

int HMAssetMgr::registerAssetsDlgClosedMsg(QObject* receiver, const char* slot) {
  return receiver && slot && connect(this, SIGNAL(assetsDlgClosed()), receiver, slot) ? 0 : -1;
}

void HMAssetMgr::unregisterAssetsDlgCloseddMsg(QObject* receiver, const char* slot) {
  if (receiver && slot) disconnect(this, SIGNAL(assetsDlgClosed()), receiver, slot);
}

void HMAssetMgr::reloadAssets() {
  {
    QMutexLocker hold(&fLock);
    for (int kind = 0; kind < kKinds; ++kind)
      if (fCollections[kind] && kind != kBackgrounds) fCollections[kind]->load();
  }
  emit assetsChanged();
}

void HMAssetMgr::clearIcons() {
  QMutexLocker hold(&fLock);
  for (int kind = 0; kind < kKinds; ++kind)
    if (fCollections[kind] && kind != kBackgrounds && kind != kWatermarks) fCollections[kind]->clearIcons();
}

namespace {
HMAssetMgr::DialogRunner gDialogRunner = nullptr;
}

void HMAssetMgr::setDialogRunner(DialogRunner runner) { gDialogRunner = runner; }

void HMAssetMgr::manageAssets(QWidget* parent, KTZAssetMgrUIHint hint) {
  // Extras imported or deleted, or a category made or deleted: the lent collections read their
  // folders again and assetsChanged() is told; a close without a change tells assetsDlgClosed() only.
  const bool changed = gDialogRunner ? gDialogRunner(parent, hint) : HMAssetMgrDlg::runModal(parent, hint);
  if (changed)
    reloadAssets();
  else
    emit assetsDlgClosed();
}
