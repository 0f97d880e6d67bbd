// The settings service's sidecars: a photo's settings records and catalogue marks written whole
// beside it, pruned, read back within bounds and taken in again.
#include "QVNDService.h"

#include <QMutexLocker>

#include <atomic>

#include "QVExploreItemLocker.h"
#include "QVExploreMediaItem.h"
#include "QVExploreService.h"
#include "QVExploreVersion.h"
#include "QVLog.h"
#include "QVNDPresetWrapper.h"
#include "QVNDSidecarFile.h"

namespace {

// A sidecar kept aside is said once per run in the log.
std::atomic<bool> sSidecarAsideLogged{false};

// The photo a sidecar stands for: a version's original, else the item itself (its GUID kept).
QString SidecarOwner(QVExploreService* catalogue, const QString& guid) {
  QVExploreBaseItem* item = nullptr;
  if (!catalogue || catalogue->readCopy(guid, 0, &item) != 0 || !item) return guid;
  QString owner = guid;
  if (auto* version = dynamic_cast<QVExploreVersion*>(item)) {
    QVExploreItemLocker lock(version);
    if (!version->original().isEmpty()) owner = version->original();
  }
  item->Release();
  return owner;
}

// The catalogue's marks, keywords and text fields of the photo.
void SidecarMarks(QVExploreService* catalogue, const QString& guid, QVNDSidecarFile::Contents& out) {
  QVExploreBaseItem* item = nullptr;
  if (!catalogue || catalogue->readCopy(guid, 0, &item) != 0 || !item) return;
  QVExploreKey key;
  if (auto* media = dynamic_cast<QVExploreMediaItem*>(item)) {
    QVExploreItemLocker lock(media);
    out.photoName = media->name();
    out.rating = media->rating();
    out.label = media->label();
    out.flags = media->userFlags();
    out.metadata = media->metadata();
    key = media->key();
  }
  item->Release();
  if (key.isValid()) catalogue->keywordsOf(key, &out.keywords);
}

}  // namespace

int QVNDService::writeSidecar(const QString& guid, QString* outPath) {
  if (outPath) outPath->clear();
  if (guid.isEmpty()) return kQVResultBadParam;
  QVRef<QVNDServiceParams> params;
  {
    QMutexLocker hold(&fLock);
    params = fParams;
  }
  IQVNDSidecarPathResolver* resolver = params ? params->sidecarPathResolver() : nullptr;
  if (!resolver) return 0;
  QVRef<QVExploreService> catalogue(QVExploreService::sharedInstanceAddRef());
  const QString owner = SidecarOwner(catalogue.get(), guid);
  QVQtPath path;
  bool changed = false;
  if (const int rc = resolver->getSidecarPath(owner, path, changed)) return rc;
  if (path.isEmpty()) return 0;
  // One write at a time: what each reads inside its turn is what it leaves on disk.
  QMutexLocker turn(&fSidecarLock);
  QVNDSidecarFile::Contents contents;
  contents.guid = owner;
  SidecarMarks(catalogue.get(), owner, contents);
  QStringList keys;
  if (const int rc = getSettingTypesForPhoto(owner, keys)) return rc;
  keys.sort();
  for (const QString& key : keys) {
    QVNDPresetWrapper* record = nullptr;
    if (const int rc = getSettingForPhotoCopy(owner, key, false, record)) return rc;
    if (!record) continue;
    QVNDSidecarFile::Record entry;
    entry.key = key;
    entry.data = record->data();
    entry.usage = record->usage();
    entry.uuid = record->uuid();
    entry.name = record->name();
    entry.pluginIDs = record->pluginIDs();
    record->Release();
    if (!entry.data.isEmpty()) contents.settings.append(entry);
  }
  if (outPath) *outPath = path.path();
  // A sidecar there that does not read as one (damaged, of a newer version, written by something
  // else) is kept aside under "<name>.unreadable", never overwritten.
  QVNDSidecarFile::Contents before;
  const int found = QVNDSidecarFile::read(path.path(), before);
  if (found != 0 && found != 1016) {
    const int kept = QVNDSidecarFile::keepAside(path.path());
    if (kept != 0) return kept;
    if (!sSidecarAsideLogged.exchange(true))
      QVLogUTF8("QVNDService: a sidecar that could not be read was kept as \"%s.unreadable\" (%d); the photo's "
                "settings were written beside it\n",
                qUtf8Printable(path.path()), found);
  }
  return QVNDSidecarFile::write(path.path(), QVNDSidecarFile::encode(contents));
}

int QVNDService::pruneSidecar(const QString& path) {
  QMutexLocker turn(&fSidecarLock);
  return QVNDSidecarFile::remove(path);
}

int QVNDService::readSidecar(const QString& path, QVNDSidecarFile::Contents& out) {
  return QVNDSidecarFile::read(path, out);
}

int QVNDService::updateFromSidecar(const QString& guid, const QString& path, const QString& context) {
  if (guid.isEmpty()) return kQVResultBadParam;
  QVNDSidecarFile::Contents contents;
  if (const int rc = readSidecar(path, contents)) return rc;
  for (const QVNDSidecarFile::Record& entry : contents.settings) {
    QVRef<QVNDPresetWrapper> record(new QVNDPresetWrapper(entry.data, guid));
    record->setUsage(entry.usage);
    record->setUuid(entry.uuid);
    record->setName(entry.name);
    record->setPluginIDs(entry.pluginIDs);
    // Taken from the sidecar: it is not written back.
    if (const int rc = setSettingForPhoto(guid, entry.key, record.get(), true, false, context)) return rc;
  }
  return 0;
}

bool QVNDService::takeInSidecar(const QString& guid) {
  if (guid.isEmpty()) return false;
  QVRef<QVNDServiceParams> params;
  {
    QMutexLocker hold(&fLock);
    if (fSidecarTried.contains(guid)) return false;
    fSidecarTried.insert(guid);
    params = fParams;
  }
  IQVNDSidecarPathResolver* resolver = params ? params->sidecarPathResolver() : nullptr;
  if (!resolver) return false;
  QStringList keys;
  if (getSettingTypesForPhoto(guid, keys) != 0 || !keys.isEmpty()) return false;
  QVRef<QVExploreService> catalogue(QVExploreService::sharedInstanceAddRef());
  // A version's sidecar is its original's: it holds the original's records.
  if (SidecarOwner(catalogue.get(), guid) != guid) return false;
  QVQtPath path;
  bool changed = false;
  if (resolver->getSidecarPath(guid, path, changed) != 0 || path.isEmpty()) return false;
  QVNDSidecarFile::Contents contents;
  if (QVNDSidecarFile::read(path.path(), contents) != 0 || contents.settings.isEmpty()) return false;
  // Our own sidecar of this photo is taken only where this store lost what it wrote.
  if (contents.guid == guid && !wasDatabaseRestored()) return false;
  bool taken = false;
  for (const QVNDSidecarFile::Record& entry : contents.settings) {
    QVRef<QVNDPresetWrapper> record(new QVNDPresetWrapper(entry.data, guid));
    record->setUsage(entry.usage);
    record->setUuid(entry.uuid);
    record->setName(entry.name);
    record->setPluginIDs(entry.pluginIDs);
    if (setSettingForPhoto(guid, entry.key, record.get(), true, false, QStringLiteral("sidecar")) == 0) taken = true;
  }
  if (taken) QVLogUTF8("QVNDService: the settings of %s were taken from its sidecar\n", qUtf8Printable(path.path()));
  return taken;
}
