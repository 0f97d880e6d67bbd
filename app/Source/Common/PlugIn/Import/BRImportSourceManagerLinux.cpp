// The volume and folder sources: mounts listed, the hand-picked folder kept, scans, sessions,
// the listener's deliveries, the eject and the camera-change listeners (told by whatever finds
// cameras).
#include "BRImportSourceManagerLinux.h"

#include <QDir>
#include <QFileInfo>

#include "BRDownloadSessionPrivate.h"
#include "BRImportItem.h"
#include "BRImportSource.h"
#include "HMUtils.h"
#include "IBRImportPtpSourceAddedOrRemovedListener.h"
#include "IBRImporterListener.h"
#include "QVLog.h"
#include "QVQtPathUtils.h"
#include "QVStorageVolumes.h"

namespace {

std::mutex sSharedLock;
IBRImportSourceManager* sShared = nullptr;  // one reference; guarded by sSharedLock
QStringList sTestVolumes;                   // set before the first use

// The prefix is part of the key in fEntries, so one root could stand there both as a volume and as
// a picked folder; addManuallySelectedSource looks for both forms before it adds one.
QString VolumeId(const QString& root) { return QStringLiteral("volume:") + root; }
QString FolderId(const QString& root) { return QStringLiteral("folder:") + root; }

bool HasDcim(const QString& root) { return QFileInfo(root + QStringLiteral("/DCIM")).isDir(); }

}  // namespace

// Creates the manager on the first call, under the lock so that two threads can't make two. The
// reference in sShared is apart from the one added for the caller, who must release only their
// own.
IBRImportSourceManager* IBRImportSourceManager::importSourceManagerAddRef() {
  std::lock_guard<std::mutex> hold(sSharedLock);
  if (!sShared) sShared = new BRImportSourceManagerLinux();
  sShared->AddRef();
  return sShared;
}

void BRImportSourceManagerLinux::setTestVolumes(const QStringList& folders) {
  sTestVolumes = folders;
  if (folders.isEmpty()) {
    QVStorageVolumes::setSource({});
    return;
  }
  QVStorageVolumes::setSource([folders] {
    QList<QVStorageVolume> volumes;
    for (const QString& folder : folders)
      volumes << QVStorageVolume(QFileInfo(folder).fileName(), QDir::cleanPath(folder), QStringLiteral("vfat"));
    return volumes;
  });
}

bool BRImportSourceManagerLinux::testVolumesSet() { return !sTestVolumes.isEmpty(); }

// The camera browser has to exist before the first refresh, because listCameras gives an empty
// list while fCameras is null.
BRImportSourceManagerLinux::BRImportSourceManagerLinux() {
  fCameras = std::make_unique<BRImportCameraBrowser>(
      ICameraAccess::shared(), [this](bool found, const CameraDevice& device) { cameraChanged(found, device); });
  refreshSources();
}

BRImportSourceManagerLinux::~BRImportSourceManagerLinux() {
  fCameras.reset();
  {
    std::lock_guard<std::mutex> hold(fQueueLock);
    fStopping = true;
  }
  fQueueChanged.notify_all();
  // The worker is joined before the entries are released, since a camera delivery still looks its
  // entry up. Queued deliveries are run first, so this can wait for them.
  if (fWorker.joinable()) fWorker.join();
  for (Entry& entry : fEntries) {
    removeTransferFolder(entry.transferFolder);
    if (entry.source) entry.source->Release();
    if (entry.listener) entry.listener->Release();
  }
}

// Builds a new source for each mount that is ready, isn't the system root and has a DCIM folder.
// The list carries one reference per source, which refreshSources either stores in an entry or
// releases.
QList<BRImportSource*> BRImportSourceManagerLinux::listVolumes() {
  QList<BRImportSource*> sources;
  const bool test = testVolumesSet();
  for (const QVStorageVolume& volume : QVStorageVolumes::mounted()) {
    const QString root = QDir::cleanPath(volume.root);
    if (!volume.ready || root == QLatin1String("/") || !HasDcim(root)) continue;
    const QString name = volume.name.isEmpty() ? QFileInfo(root).fileName() : volume.name;
    auto* source = new BRImportSource(BRImportSource::kVolume, VolumeId(root), name, QVQtPath(root, true), false);
    source->removable = test || QVQtPathUtils::isRemovable(QVQtPath(root, true));
    sources << source;
  }
  return sources;
}

BRImportSourceManagerLinux::Entry* BRImportSourceManagerLinux::find(const QString& id) {
  auto it = fEntries.find(id);
  return it == fEntries.end() ? nullptr : &it.value();
}

// Brings fEntries and fOrder in line with what is connected now and tells whether anything
// changed. Devices and mounts are listed before fLock is taken; the merge then runs wholly under
// it. The resulting order is the picked folder, then cameras, then volumes.
bool BRImportSourceManagerLinux::refreshSources() {
  // Cameras first, then the cards.
  const QList<BRImportSource*> volumes = listCameras() + listVolumes();
  bool changed = false;
  std::lock_guard<std::mutex> hold(fLock);
  QList<QString> order;
  // The hand-picked folder stays while it is there.
  if (Entry* manual = fManualId.isEmpty() ? nullptr : find(fManualId)) {
    // A running import keeps the picked folder listed even when its directory has gone. Otherwise
    // the id is cleared, and as it is then missing from the order, the loop further down drops the
    // entry.
    if (manual->session || QFileInfo(manual->source->path.path()).isDir())
      order << fManualId;
    else
      fManualId.clear();
  }
  for (BRImportSource* source : volumes) {
    order << source->id;
    if (Entry* known = find(source->id)) {
      if (known->removed) changed = true;
      known->removed = false;
      // The entry keeps its old source object, content and listener, so pointers handed out
      // earlier still match; the source just built is surplus and gives up its reference.
      source->Release();  // the same card or camera back: the source it had
      continue;
    }
    Entry entry;
    entry.source = source;
    // Cuts the prefix off the source id to get the device id back: the prefix "camera:" is 7
    // characters long, so "camera:ab1" gives "ab1". This holds only while cameraSourceId puts the
    // prefix in front.
    if (source->kind == BRImportSource::kDevice) entry.deviceId = source->id.mid(cameraSourceId(QString()).size());
    entry.content = std::make_shared<BRImportContent>();
    fEntries.insert(source->id, entry);
    changed = true;
  }
  // Volumes and cameras that went: dropped unless an import is downloading from them (a camera's
  // is marked gone, so its transfers end).
  for (auto it = fEntries.begin(); it != fEntries.end();) {
    // The camera leaves the order but its entry stays while the session is open; the first refresh
    // after closeImportSession drops it. When cameraChanged has set the mark already, the change
    // is noticed by the comparison of the orders below.
    if (!order.contains(it.key()) && it->session && it->source->kind == BRImportSource::kDevice) {
      if (!it->removed) changed = true;
      it->removed = true;
    }
    if (!order.contains(it.key()) && !it->session) {
      removeTransferFolder(it->transferFolder);
      // A camera that comes back after this gets new item identifiers. They can't clash with old
      // ones, as fNextCameraItem only counts up.
      fCameraItemIds.remove(it.key());
      if (it->source) it->source->Release();
      if (it->listener) it->listener->Release();
      // Erasing gives the iterator of the next entry, so the loop steps forward itself only in the
      // other branch.
      it = fEntries.erase(it);
      changed = true;
    } else {
      ++it;
    }
  }
  if (order != fOrder) changed = true;
  fOrder = order;
  return changed;
}

// Gives the sources in display order, each with a reference the caller must release. An id in
// fOrder without an entry is passed over; a replaced picked folder leaves such an id until the
// next refresh.
int BRImportSourceManagerLinux::getImportSources(QList<BRImportSource*>& sources) {
  sources.clear();
  std::lock_guard<std::mutex> hold(fLock);
  for (const QString& id : fOrder) {
    if (Entry* entry = find(id)) {
      entry->source->AddRef();
      sources << entry->source;
    }
  }
  return 0;
}

int BRImportSourceManagerLinux::addManuallySelectedSource(const QVQtPath& folder) {
  // The canonical path resolves links, so one folder reached by two paths gets one id, and it is
  // empty for a path that doesn't exist.
  const QString root = QFileInfo(folder.path()).canonicalFilePath();
  if (root.isEmpty() || !QFileInfo(root).isDir()) return 1005;
  std::lock_guard<std::mutex> hold(fLock);
  if (fEntries.contains(VolumeId(root)) || fEntries.contains(FolderId(root))) return 1057;
  if (!fManualId.isEmpty()) {
    Entry* old = find(fManualId);
    // Only one picked folder is kept. An old one that is being imported from stays in fEntries,
    // and since it is no longer fManualId, a refresh drops it once its session is closed.
    if (old && !old->session) {
      old->source->Release();
      if (old->listener) old->listener->Release();
      fEntries.remove(fManualId);
    }
  }
  Entry entry;
  entry.source = new BRImportSource(BRImportSource::kVolume, FolderId(root), QFileInfo(root).fileName(),
                                    QVQtPath(root, true), true);
  entry.source->removable = QVQtPathUtils::isRemovable(QVQtPath(root, true));
  entry.content = std::make_shared<BRImportContent>();
  fManualId = entry.source->id;
  fEntries.insert(fManualId, entry);
  // The id may still be in the order from an earlier pick. Picking A, then B, then A with no
  // refresh between finds the order B, A; without this step A would be listed twice.
  fOrder.removeAll(fManualId);
  fOrder.prepend(fManualId);
  return 0;
}

// Opens the record of imported photos once; while it is open, further calls return 0 and ignore
// their path. The parent folder is made first.
int BRImportSourceManagerLinux::initImportDuplicateDetector(const QString& path) {
  if (fDetector.isOpen()) return 0;
  QDir().mkpath(QFileInfo(path).absolutePath());
  return fDetector.open(path);
}

// Until the record is open this answers 1026 with outImported false. The scans ignore the code, so
// without a record every photo counts as new.
int BRImportSourceManagerLinux::alreadyImported(const QString& name, const QDateTime& created, bool& outImported) {
  outImported = false;
  if (!fDetector.isOpen()) return 1026;
  outImported = fDetector.alreadyImported(name, created);
  return 0;
}

int BRImportSourceManagerLinux::setAlreadyImported(const QString& name, const QDateTime& created) {
  return fDetector.setAlreadyImported(name, created);
}

QString BRImportSourceManagerLinux::takeRecordDamageNote() { return fDetector.takeDamageNote(); }

// Fills a source's content from its files, or from the device for a camera. The shared pointer to
// the content is copied under fLock and the scan runs without the lock, so a slow card doesn't
// block other calls and the content outlives an entry dropped meanwhile.
int BRImportSourceManagerLinux::loadSourceContent(const QString& id, bool includeSubfolders, bool skipDuplicates) {
  QVQtPath root;
  bool manual = false;
  bool camera = false;
  std::shared_ptr<BRImportContent> content;
  {
    std::lock_guard<std::mutex> hold(fLock);
    Entry* entry = find(id);
    if (!entry) return 1005;
    camera = entry->source->kind == BRImportSource::kDevice;
    root = entry->source->path;
    manual = entry->source->manual;
    content = entry->content;
  }
  if (camera) return loadCameraContent(id, skipDuplicates);
  if (!QFileInfo(root.path()).isDir()) return 1016;
  // A card's photos lie in its DCIM tree; a folder gives its own files, or its tree when asked.
  const QVQtPath scanRoot = manual ? root : QVQtPath(root.path() + QStringLiteral("/DCIM"), true);
  BRImportContent::ScanResult scan = BRImportContent::scan(scanRoot, manual ? includeSubfolders : true);
  for (const QString& line : scan.skipped) QVLogUTF8("Import: skipped %s.\n", line.toUtf8().constData());
  for (BRImportItem* item : scan.items) {
    bool before = false;
    alreadyImported(item->name, item->creationDate, before);
    item->alreadyImported = before;
    // Only a photo imported before, with skipDuplicates on, starts unticked; the other three
    // combinations start ticked.
    item->importChecked = !(before && skipDuplicates);
  }
  content->setItems(scan.items);
  for (BRImportItem* item : scan.items) item->Release();
  return 0;
}

// Each item in the list carries a reference that the caller must release, as doNotImportDuplicates
// does.
int BRImportSourceManagerLinux::getSourceItems(const QString& id, QList<BRImportItem*>& items) {
  items.clear();
  std::lock_guard<std::mutex> hold(fLock);
  Entry* entry = find(id);
  if (!entry) return 1005;
  items = entry->content->itemsCopy();
  return 0;
}

int BRImportSourceManagerLinux::setSourceItems(const QString& id, const QList<BRImportItem*>& items) {
  std::lock_guard<std::mutex> hold(fLock);
  Entry* entry = find(id);
  if (!entry) return 1005;
  entry->content->setItems(items);
  return 0;
}

// Changes the tick of photos imported before and leaves the choice made for the others alone. For
// an unknown id the list is empty and 1005 is passed on.
int BRImportSourceManagerLinux::doNotImportDuplicates(const QString& id, bool skip) {
  QList<BRImportItem*> items;
  const int rc = getSourceItems(id, items);
  for (BRImportItem* item : items) {
    if (item->alreadyImported.load()) item->importChecked = !skip;
    item->Release();
  }
  return rc;
}

BRImportItem* BRImportSourceManagerLinux::getImportItemGivenKey(const QString& id, const QVExploreKey& key) {
  std::lock_guard<std::mutex> hold(fLock);
  Entry* entry = find(id);
  return entry ? entry->content->itemCopy(key) : nullptr;
}

// Starts an import with the items the content holds at this moment. The open session is also what
// stops refreshSources from dropping the entry, so each open needs a closeImportSession. Opening
// again replaces the session.
int BRImportSourceManagerLinux::openImportSession(const QString& id) {
  std::lock_guard<std::mutex> hold(fLock);
  Entry* entry = find(id);
  if (!entry) return 1005;
  auto session = std::make_shared<BRDownloadSessionPrivate>(id);
  const QList<BRImportItem*> items = entry->content->itemsCopy();
  session->setItemsToDownload(items);
  for (BRImportItem* item : items) item->Release();
  entry->session = session;
  return 0;
}

int BRImportSourceManagerLinux::closeImportSession(const QString& id) {
  QString transfers;
  {
    std::lock_guard<std::mutex> hold(fLock);
    Entry* entry = find(id);
    if (!entry || !entry->session) return 1005;
    entry->session.reset();
    // The folder's path is taken out under the lock and the files are deleted after it, as that
    // can take long. Camera files given to the listener vanish here, so they must have been copied
    // by then.
    transfers = entry->transferFolder;
    entry->transferFolder.clear();
  }
  // What the import copied from the camera is in its destination now.
  removeTransferFolder(transfers);
  return 0;
}

int BRImportSourceManagerLinux::getAvailableItemsForImport(const QString& id, QList<QVExploreKey>& keys) {
  keys.clear();
  std::shared_ptr<BRDownloadSessionPrivate> session;
  {
    std::lock_guard<std::mutex> hold(fLock);
    Entry* entry = find(id);
    if (!entry || !entry->session) return 1005;
    session = entry->session;
  }
  session->getItemsToDownload(keys);
  return 0;
}

// A source has one listener at most: a second is refused with 1005 until removeImporterListener is
// called. The reference taken here keeps the listener alive until then or until the entry goes.
int BRImportSourceManagerLinux::addImporterListener(const QString& id, IBRImporterListener* listener) {
  std::lock_guard<std::mutex> hold(fLock);
  Entry* entry = find(id);
  if (!entry || !listener || entry->listener) return 1005;
  listener->AddRef();
  entry->listener = listener;
  return 0;
}

int BRImportSourceManagerLinux::removeImporterListener(const QString& id) {
  IBRImporterListener* listener = nullptr;
  {
    std::lock_guard<std::mutex> hold(fLock);
    Entry* entry = find(id);
    if (!entry) return 1005;
    listener = entry->listener;
    entry->listener = nullptr;
  }
  // Released outside fLock, since the last release may run the listener's destructor. A delivery
  // already queued holds a reference of its own, so a callback can still arrive after this call.
  if (listener) listener->Release();
  return 0;
}

// A result of 0 means only that the request is queued. Whether the item could be had comes later
// in the callback's context.error, on the worker thread. Both a listener and an open session are
// needed first.
int BRImportSourceManagerLinux::requestImportItemAsynch(const QString& id, const QVExploreKey& key) {
  bool camera = false;
  {
    std::lock_guard<std::mutex> hold(fLock);
    const Entry* entry = find(id);
    camera = entry && entry->source->kind == BRImportSource::kDevice;
  }
  // requestCameraItem takes fLock itself and std::mutex can't be locked twice by one thread, so
  // the lock above ends before this call.
  if (camera) return requestCameraItem(id, key);
  IBRImporterListener* listener = nullptr;
  std::shared_ptr<BRDownloadSessionPrivate> session;
  {
    std::lock_guard<std::mutex> hold(fLock);
    Entry* entry = find(id);
    if (!entry || !entry->listener || !entry->session) return 1005;
    listener = entry->listener;
    listener->AddRef();
    session = entry->session;
  }
  post([listener, session, key] {
    BRImporterItemContext context;
    context.key = key;
    BRImportItem* item = session->takeItem(key);
    if (!item) {
      context.error = 1005;
    } else {
      context.name = item->name;
      // The path is that of the original on the card or in the folder; nothing is copied here,
      // unlike a camera's transfer, which is marked as a private copy.
      context.path = item->path;
      item->Release();
    }
    listener->importerListenerCallback(context);
    listener->Release();
  });
  return 0;
}

// Despite the name, volumes and folders with an open session are listed too, in the order of their
// ids.
QStringList BRImportSourceManagerLinux::getListOfDevicesDoingDownload() {
  std::lock_guard<std::mutex> hold(fLock);
  QStringList ids;
  for (auto it = fEntries.cbegin(); it != fEntries.cend(); ++it)
    if (it->session) ids << it.key();
  return ids;
}

bool BRImportSourceManagerLinux::ejectVolume(const QVQtPath& path) {
  if (testVolumesSet()) {
    if (HMUtils::startupTraceEnabled())
      HMUtils::extraLoggingForStartupCrash(QStringLiteral("import: eject %1 0").arg(path.path()));
    return true;
  }
  return QVQtPathUtils::removeDrive(path);
}

void BRImportSourceManagerLinux::post(std::function<void()> delivery) {
  {
    std::lock_guard<std::mutex> hold(fQueueLock);
    fQueue.push_back(std::move(delivery));
    if (!fWorker.joinable()) fWorker = std::thread([this] { deliveries(); });
  }
  fQueueChanged.notify_one();
}

void BRImportSourceManagerLinux::deliveries() {
  std::unique_lock<std::mutex> hold(fQueueLock);
  for (;;) {
    // Stopping alone doesn't end the loop. With two deliveries queued at the stop, both run, then
    // the wait returns at once with an empty queue and the thread ends.
    fQueueChanged.wait(hold, [this] { return fStopping || !fQueue.empty(); });
    // What was asked for is delivered before the thread ends.
    if (fQueue.empty()) return;
    std::function<void()> delivery = std::move(fQueue.front());
    fQueue.pop_front();
    // The delivery runs without the queue lock, so a listener may ask for the next item from
    // inside its callback.
    hold.unlock();
    delivery();
    hold.lock();
  }
}

// Listeners are kept as plain pointers without a reference, so each must be removed before it is
// destroyed. One added twice is called twice, and a single removal takes out both.
void BRImportSourceManagerLinux::addImportPtpSourceFoundListener(IBRImportPtpSourceAddedOrRemovedListener* listener) {
  if (!listener) return;
  const std::lock_guard<std::mutex> guard(fPtpListenersLock);
  fPtpListeners.append(listener);
}

void BRImportSourceManagerLinux::removeImportPtpSourceFoundListener(IBRImportPtpSourceAddedOrRemovedListener* listener) {
  const std::lock_guard<std::mutex> guard(fPtpListenersLock);
  fPtpListeners.removeAll(listener);
}

// The lock is held through the callbacks, so no listener is called once its removal has returned.
// In turn a callback must not add or remove listeners, as it would wait for the lock its own
// thread holds. The callbacks run on the caller's thread.
void BRImportSourceManagerLinux::onCameraAddedOrRemoved() {
  const std::lock_guard<std::mutex> guard(fPtpListenersLock);
  for (IBRImportPtpSourceAddedOrRemovedListener* listener : fPtpListeners) listener->ptpSourceAddedOrRemovedCallback();
}
