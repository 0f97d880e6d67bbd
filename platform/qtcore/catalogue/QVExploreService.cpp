// The catalogue service's one instance, its items made from rows, and its change messages.
#include "QVExploreService.h"

#include <QDateTime>
#include <QJsonDocument>
#include <QUuid>

#include <vector>

#include "IQVExploreCatalogPreviewGenerator.h"
#include "QVCatalogDocumentLibrary.h"
#include "QVCatalogRow.h"
#include "QVCatalogSchema.h"
#include "QVCoreTypes.h"
#include "QVDevivIzuvara.h"
#include "QVExploreAlbum.h"
#include "QVExploreFolder.h"
#include "QVExploreItemLocker.h"
#include "QVExplorePhoto.h"
#include "QVExploreServiceState.h"
#include "QVExploreSmartAlbum2.h"
#include "QVExploreVersion.h"
#include "QVExploreVideo.h"
#include "QVImageFormat.h"
#include "QVImageFormatDesc.h"
#include "QVPhotoLocationFactory.h"
#include "QVQtCF.h"

QVExploreService* QVExploreService::sharedInstance() {
  // A function's static is initialised once even when several threads arrive together; the others
  // wait, so none gets the service before its key resolver is installed. The initialiser must not
  // call sharedInstance, which would re-enter it.
  static QVExploreService* sInstance = [] {
    auto* service = new QVExploreService();
    QVPhotoLocationFactory::setKeyResolver([service](const QVExploreKey& key, QVQtPath* path, bool* isVersion) {
      int32_t type = 0;
      if (service->pathFromKey(key, path, &type) != 0) return false;
      if (isVersion) *isVersion = type == kExploreItemVersion;
      return true;
    });
    return service;
  }();
  return sInstance;
}

QVExploreService* QVExploreService::sharedInstanceAddRef() {
  QVExploreService* service = sharedInstance();
  service->AddRef();
  return service;
}

bool QVExploreService::hasPhotoExtension(const QString& fileName) {
  if (fileName.isEmpty()) return false;
  const QVCatalogDocumentCalls* lib = QVCatalogDocumentLibrary::calls();
  if (!lib) return false;
  QVQtCF::Ref<CFStringRef> name(QVQtCF::createString(fileName));
  return name.get() && lib->QVImageFormatGetTypeFromName(name.get()) != kQVImageFormatUnknown;
}

// Gives the 16 bytes of RFC 4122, the form ExploreGuidText turns back into text. Text that QUuid
// cannot parse gives a null guid and so an empty array.
QByteArray ExploreGuidBytes(const QString& guid) {
  const QUuid uuid = QUuid::fromString(guid);
  return uuid.isNull() ? QByteArray() : uuid.toRfc4122();
}

QString ExploreGuidText(const QByteArray& bytes) {
  if (bytes.size() != 16) return QString();
  return QUuid::fromRfc4122(bytes).toString(QUuid::WithoutBraces);
}

namespace {

void ExploreFillMedia(QVExploreMediaItem* item, const QVCatalogRow& row) {
  item->setFileSize(row.fileSize);
  item->setModifiedTime(row.mtime);
  // Presence has its own mark because 0 is a real time, 1970-01-01 00:00:00 UTC; without the mark
  // the item's date stays unset. Reading as UTC keeps the stored seconds independent of the
  // machine's time zone.
  if (row.hasCapture) item->setCaptureDate(QDateTime::fromSecsSinceEpoch(row.captureDate, Qt::UTC));
  if (row.hasEdit) item->setEditDate(QDateTime::fromSecsSinceEpoch(row.editDate, Qt::UTC));
  item->setRating(row.rating);
  item->setLabel(row.label);
  item->setUserFlags(row.userFlags);
  item->setSize(row.width, row.height);
  item->setOrientation(row.orientation);
  item->setBadFile(row.flags & QVCatalogSchema::kFlagBadFile);
  item->setCamera(row.camera);
  item->setLens(row.lens);
  item->setIso(row.iso);
  if (!row.props.isNull()) item->setMetadata(QJsonDocument::fromJson(row.props).object());
}

}  // namespace

// Makes a new item that the caller owns, or null for a row that stands for no item. The switch
// fills what depends on the kind; what all kinds share is set once, after it.
QVExploreBaseItem* ExploreItemFromRow(const QVCatalogRow& row) {
  QVExploreBaseItem* item = nullptr;
  switch (row.type) {
    case kExploreItemFolder: {
      auto* folder = new QVExploreFolder();
      folder->setCatalogRoot(row.flags & QVCatalogSchema::kFlagRoot);
      folder->setWatchedRoot(row.flags & QVCatalogSchema::kFlagWatchedRoot);
      // A policy outside the known ones (a newer program's) reads as none.
      folder->setUserPreviewSizePolicy(row.previewPolicy >= kQVExploreCatalogPreviewPolicyNone &&
                                               row.previewPolicy <= kQVExploreCatalogPreviewPolicyStandard
                                           ? EQVExploreCatalogPreviewPolicy(row.previewPolicy)
                                           : kQVExploreCatalogPreviewPolicyNone);
      folder->setStoredCounts(row.catalogCount, row.watchCount);
      folder->setCataloged(row.flags & QVCatalogSchema::kFlagScanned);
      folder->setFavorite(row.flags & QVCatalogSchema::kFlagFavorite);
      item = folder;
      break;
    }
    case kExploreItemPhoto:
    case kExploreItemVersion: {
      QVExplorePhoto* photo = row.type == kExploreItemVersion ? new QVExploreVersion() : new QVExplorePhoto();
      ExploreFillMedia(photo, row);
      photo->setSettingsState(row.settingsState);
      photo->setRawTier(row.rawTier);
      photo->setCorruptState(row.corruptState);
      photo->setProcessingErrors(row.processingErrors);
      photo->setLastProcessedTime(row.processedAt);
      photo->setLayerCount(row.layerCount);
      photo->setNdeBits(row.ndeBits);
      item = photo;
      break;
    }
    case kExploreItemVideo: {
      auto* video = new QVExploreVideo();
      ExploreFillMedia(video, row);
      video->setDurationMs(row.durationMs);
      item = video;
      break;
    }
    case kExploreItemAlbum:
      item = new QVExploreAlbum();
      break;
    case kExploreItemSmartAlbum:
      item = new QVExploreSmartAlbum2();
      break;
    default:
      return nullptr;  // a file known by its path only is no item
  }
  item->setKey(QVExploreKey(QVExploreService::kKeyOrigin, row.id));
  if (row.parentId) item->setParentKey(QVExploreKey(QVExploreService::kKeyOrigin, row.parentId));
  item->setGuid(ExploreGuidText(row.guid));
  QVDevivIzuvara::MirroredItem synced;
  // The look-up goes by the item's guid, so the guid must be set before this point; an item that
  // is not found keeps its sync fields as they were made.
  if (QVDevivIzuvara::sharedInstance()->mirroredItem(item->guid(), &synced)) {
    item->setDevivIzuvaraClientGuid(synced.client);
    item->setDevivIzuvaraRoot(synced.root);
  }
  item->setPath(QVQtPath(row.path, row.type == kExploreItemFolder));
  item->setName(row.name);
  item->setVirtual(row.flags & QVCatalogSchema::kFlagVirtual);
  item->setRemoved(row.flags & QVCatalogSchema::kFlagRemoved);
  item->setExists(!(row.flags & QVCatalogSchema::kFlagMissing));
  item->setSyncState(row.syncState);
  item->setSyncPolicy(row.syncPolicy);
  item->setSortType(row.sortType);
  item->setSortAscending(row.sortAscending);
  item->setSortFoldersOnTop(row.sortFoldersOnTop);
  item->setRevision(row.revision);
  // Here 0 means that no time is recorded, unlike the capture date, which has a mark of its own.
  if (row.addedAt) item->setAddedAt(QDateTime::fromSecsSinceEpoch(row.addedAt, Qt::UTC));
  if (row.changedAt) item->setChangedAt(QDateTime::fromSecsSinceEpoch(row.changedAt, Qt::UTC));
  return item;
}

namespace {

// The bus, made on first use (one reference held by the state).
QVExploreServiceBus* ExploreBus() {
  QVExploreServiceState& state = TheExploreState();
  // The lock is exclusive because the first call writes state.bus; two callers under a shared lock
  // could each make a bus. The caller's reference is taken before the lock goes, so the bus stays
  // alive until the caller's Release even if the state drops it meanwhile.
  std::unique_lock<std::shared_mutex> hold(state.lock);
  if (!state.bus) state.bus = new QVExploreServiceBus();
  state.bus->AddRef();
  return state.bus;
}

// Passes a bus batch on to a service listener.
class ExploreListenerBridge : public QVExploreServiceBus::IQVMessageBusListener {
 public:
  explicit ExploreListenerBridge(QVExploreService::IListener* listener) : fListener(listener) { fListener->AddRef(); }
  void message(const std::vector<_QVExploreServiceChange>& messages) override {
    fListener->message(QList<_QVExploreServiceChange>(messages.begin(), messages.end()));
  }
  QVExploreService::IListener* listener() const { return fListener; }

 protected:
  ~ExploreListenerBridge() override { fListener->Release(); }

 private:
  QVExploreService::IListener* fListener;
};

QList<ExploreListenerBridge*>& ExploreBridges() {
  static QList<ExploreListenerBridge*> bridges;  // guarded by the state's listenersLock
  return bridges;
}

}  // namespace

// A shared lock is enough, as the bus is only read here and announcing never makes one. A
// reference of its own keeps the bus alive while the batch is sent, with the state's lock already
// released, so sending does not hold up those who need that lock.
void ExploreAnnounce(QList<_QVExploreServiceChange>&& changes) {
  QVExploreServiceState& state = TheExploreState();
  QVExploreServiceBus* bus = nullptr;
  {
    std::shared_lock<std::shared_mutex> hold(state.lock);
    bus = state.bus;
    if (bus) bus->AddRef();
  }
  if (!bus) return;  // nobody ever listened
  bus->sendMessages(std::vector<_QVExploreServiceChange>(changes.begin(), changes.end()));
  bus->Release();
}

void ExploreDropListeners() {
  QList<ExploreListenerBridge*> bridges;
  {
    std::lock_guard<std::mutex> hold(TheExploreState().listenersLock);
    // The list is emptied under the lock but its bridges are released after it: the last Release
    // of a bridge also releases its listener, whose destructor may call removeListener, and that
    // takes this same non-recursive lock. A later removeListener finds no bridge and returns.
    bridges.swap(ExploreBridges());
  }
  for (ExploreListenerBridge* bridge : bridges) bridge->Release();
}

void QVExploreService::addListener(IListener* listener, int intervalMs) {
  if (!listener) return;
  QVExploreServiceBus* bus = ExploreBus();
  auto* bridge = new ExploreListenerBridge(listener);
  {
    std::lock_guard<std::mutex> hold(TheExploreState().listenersLock);
    ExploreBridges().append(bridge);
  }
  bus->addListener(bridge, intervalMs);  // the list keeps the creation reference
  bus->Release();
}

void QVExploreService::removeListener(IListener* listener) {
  ExploreListenerBridge* bridge = nullptr;
  {
    std::lock_guard<std::mutex> hold(TheExploreState().listenersLock);
    QList<ExploreListenerBridge*>& bridges = ExploreBridges();
    for (qsizetype i = 0; i < bridges.size(); ++i) {
      if (bridges[i]->listener() == listener) {
        // The list's reference passes to this call and keeps the bridge alive until the bus has
        // let it go. A listener added twice has two bridges; each removal takes one, the earliest
        // first.
        bridge = bridges.takeAt(i);
        break;
      }
    }
  }
  // Returning before ExploreBus is called keeps the removal of an unknown listener from making a
  // bus.
  if (!bridge) return;
  QVExploreServiceBus* bus = ExploreBus();
  bus->removeListener(bridge);
  bridge->Release();
  bus->Release();
}

void QVExploreService::setPreviewGenerator(IQVExploreCatalogPreviewGenerator* generator) {
  std::unique_lock<std::shared_mutex> hold(fPreviewGeneratorLock);
  fPreviewGenerator = generator;
}

bool QVExploreService::withPreviewGenerator(const std::function<void(IQVExploreCatalogPreviewGenerator*)>& f) const {
  std::shared_lock<std::shared_mutex> hold(fPreviewGeneratorLock);
  if (!fPreviewGenerator) return false;
  // f runs with the shared lock held, so several threads may be in the generator at once, and f
  // must not call setPreviewGenerator, which would wait for f to end.
  f(fPreviewGenerator);
  return true;
}

// Climbs from the folder through its parents and stops at the first policy found. With Standard on
// /A and none on /A/B and /A/B/C, asking for C reads C, B and A and answers Standard. The answer
// is set to 0 before any read, so a failed read leaves 0 there.
int QVExploreService::catalogPreviewPolicy(const QVExploreKey& folderKey, int32_t* outPolicy) {
  if (!outPolicy) return 1005;
  *outPolicy = 0;
  QVExploreKey key = folderKey;
  // A folder's depth is bounded by the paths the catalogue takes; the bound only guards a cycle.
  for (int depth = 0; depth < 4096 && key.isValid(); ++depth) {
    QVExploreBaseItem* read = nullptr;
    const int rc = readCopy(key, 0, &read);
    if (rc != 0) return rc;
    // An absent item, or one marked removed since the flags do not ask for those, ends the climb
    // with code 0 and no policy; so does a key of another kind, below.
    if (!read) return 0;
    QVRef<QVExploreBaseItem> item(read);
    auto* folder = dynamic_cast<QVExploreFolder*>(read);
    if (!folder) return 0;
    // Declared after item, so it is destroyed first at the end of each turn: the lock goes while
    // the folder is still referenced.
    QVExploreItemLocker lock(folder);
    // A browsed folder is a root of its own without a policy: the catalogued root above it holds.
    if (folder->userPreviewSizePolicy() != kQVExploreCatalogPreviewPolicyNone) {
      *outPolicy = folder->userPreviewSizePolicy();
      return 0;
    }
    key = folder->parentKey();
  }
  return 0;
}
