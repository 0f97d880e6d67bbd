// The sync connection's stand-in account: its devices, the items it publishes and the flag the
// browse views set while they show synced content.
#include <QMutexLocker>

#include "QVDevivIzuvara.h"
#include "QVStandInResults.h"

QString QVDevivIzuvara::clientGUID() const {
  QMutexLocker lock(&fLock);
  return fClientGuid;
}

bool QVDevivIzuvara::isClientGuid(const QString& guid) const {
  if (guid.isEmpty()) return false;
  QMutexLocker lock(&fLock);
  if (guid == fClientGuid) return true;
  for (const auto& device : fDevices)
    if (device.first == guid) return true;
  return false;
}

int QVDevivIzuvara::getClientData(const QString& guid, bool, ClientData& out) const {
  out = ClientData();
  QMutexLocker lock(&fLock);
  for (const auto& device : fDevices)
    if (device.first == guid) out = device.second;
  return 0;
}

int QVDevivIzuvara::getClients(QList<QPair<QString, ClientData>>& out) const {
  QMutexLocker lock(&fLock);
  out = fDevices;
  return 0;
}

QList<QPair<QString, QVDevivIzuvara::MirroredItem>> QVDevivIzuvara::mirroredItems() const {
  QList<QPair<QString, MirroredItem>> out;
  QMutexLocker lock(&fLock);
  for (const QString& guid : fMirrorOrder) out.append({guid, fMirrored.value(guid)});
  return out;
}

bool QVDevivIzuvara::canBrowseDevices() const {
  QMutexLocker lock(&fLock);
  return !fClientGuid.isEmpty();
}

int QVDevivIzuvara::getPublishedRoots(QList<QVExploreKey>& outKeys) const {
  outKeys.clear();
  QMutexLocker lock(&fLock);
  for (const QString& guid : fMirrorOrder) {
    const MirroredItem& item = fMirrored[guid];
    if (item.root && item.key.isValid()) outKeys.append(item.key);
  }
  return 0;
}

QString QVDevivIzuvara::guidForSyncKey(const QVExploreKey& key) const {
  if (key.origin() != QVExploreKey::kOriginSync || !key.isValid()) return QString();
  QMutexLocker lock(&fLock);
  for (auto it = fMirrored.constBegin(); it != fMirrored.constEnd(); ++it)
    if (it.value().syncKey == key) return it.key();
  // The service names its devices by their GUIDs too.
  if (key.remoteIdentifier() == fClientGuid) return fClientGuid;
  for (const auto& device : fDevices)
    if (device.first == key.remoteIdentifier()) return device.first;
  return QString();
}

bool QVDevivIzuvara::mirroredItem(const QString& guid, MirroredItem* out) const {
  if (!fHasMirror.load(std::memory_order_acquire) || guid.isEmpty()) return false;
  QMutexLocker lock(&fLock);
  const auto it = fMirrored.constFind(guid);
  if (it == fMirrored.constEnd()) return false;
  if (out) *out = it.value();
  return true;
}

void QVDevivIzuvara::setShowingSyncedContent(bool shown) { fShowingSynced.store(shown); }

bool QVDevivIzuvara::showingSyncedContent() const { return fShowingSynced.load(); }

void QVDevivIzuvara::signIn(const QString& clientGuid, const QList<QPair<QString, ClientData>>& devices) {
  QMutexLocker lock(&fLock);
  fClientGuid = clientGuid;
  fDevices = devices;
}

void QVDevivIzuvara::addMirroredItem(const QString& guid, const MirroredItem& item) {
  if (guid.isEmpty()) return;
  QMutexLocker lock(&fLock);
  if (!fMirrored.contains(guid)) fMirrorOrder.append(guid);
  fMirrored.insert(guid, item);
  fHasMirror.store(true, std::memory_order_release);
}

void QVDevivIzuvara::signOut() {
  QMutexLocker lock(&fLock);
  fClientGuid.clear();
  fDevices.clear();
  fMirrored.clear();
  fMirrorOrder.clear();
  fPublished.clear();
  fHasMirror.store(false, std::memory_order_release);
  fShowingSynced.store(false);
}

int QVDevivIzuvara::publishAlbum(const QString& guid, int policy) {
  if (guid.isEmpty()) return 1005;
  if (!canPublish()) return 1025;
  QMutexLocker lock(&fLock);
  if (fClientGuid.isEmpty()) return 1025;
  fPublished.insert(guid, policy);
  return 0;
}

int QVDevivIzuvara::unpublishAlbum(const QString& guid) {
  if (guid.isEmpty()) return 1005;
  if (!canPublish()) return 1025;
  QMutexLocker lock(&fLock);
  if (fClientGuid.isEmpty()) return 1025;
  fPublished.remove(guid);
  return 0;
}

int QVDevivIzuvara::resetSync(__QVProgress*) {
  if (const int forced = QVStandInResults::forced(QStringLiteral("QVDevivIzuvara::resetSync"))) return forced;
  if (!canPublish()) return 1025;
  QMutexLocker lock(&fLock);
  if (fClientGuid.isEmpty()) return 1025;
  fPublished.clear();
  fSyncQueue.clear();
  return 0;
}

int QVDevivIzuvara::changePolicy(const QString& guid, int policy) {
  if (guid.isEmpty()) return 1005;
  if (!canPublish()) return 1025;
  QMutexLocker lock(&fLock);
  if (fClientGuid.isEmpty()) return 1025;
  if (!fPublished.contains(guid)) return 1016;
  fPublished.insert(guid, policy);
  return 0;
}

int QVDevivIzuvara::getPublishedAlbums(QStringList& outGuids) const {
  QMutexLocker lock(&fLock);
  outGuids = fPublished.keys();
  return 0;
}

int QVDevivIzuvara::syncContainer(const QString& guid) {
  if (guid.isEmpty()) return 1005;
  if (int forced = QVStandInResults::forced(QStringLiteral("QVDevivIzuvara::syncContainer"))) return forced;
  QMutexLocker lock(&fLock);
  fSyncQueue << QStringLiteral("container ") + guid;
  return 0;
}

int QVDevivIzuvara::syncItem(const QString& guid, bool withPreview, bool withOriginal, int priority) {
  if (guid.isEmpty()) return 1005;
  if (int forced = QVStandInResults::forced(QStringLiteral("QVDevivIzuvara::syncItem"))) return forced;
  QMutexLocker lock(&fLock);
  fSyncQueue << QStringLiteral("item %1 %2 %3 %4").arg(guid).arg(int(withPreview)).arg(int(withOriginal)).arg(priority);
  return 0;
}

QStringList QVDevivIzuvara::syncQueueForTesting() const {
  QMutexLocker lock(&fLock);
  return fSyncQueue;
}

void QVDevivIzuvara::clearSyncQueueForTesting() {
  QMutexLocker lock(&fLock);
  fSyncQueue.clear();
}

QMap<QString, int> QVDevivIzuvara::publishedAlbums() const {
  QMutexLocker lock(&fLock);
  return fPublished;
}

int QVDevivIzuvara::restoreClient(const QString& oldGuid, const QString& newGuid, const QString& newName) {
  (void)newName;
  if (const int forced = QVStandInResults::forced(QStringLiteral("QVDevivIzuvara::restoreClient"))) return forced;
  if (oldGuid.isEmpty() || newGuid.isEmpty()) return 1005;
  QMutexLocker lock(&fLock);
  // Nothing to take over with: the service never runs here.
  if (!fEnabled || !fSyncActive || fClientGuid.isEmpty()) return 1025;
  fClientGuid = newGuid;
  return 0;
}
