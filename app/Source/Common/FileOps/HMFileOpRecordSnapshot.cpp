// A file's catalogue record read before a file operation takes it away, written onto the file's
// new row once the file is back (or copied): the catalogue's own item, its keywords beside it.
#include "HMFileOpRecordSnapshot.h"

#include "QVExploreBaseItem.h"
#include "QVExploreService.h"
#include "QVLog.h"
#include "QVNDPresetWrapper.h"
#include "QVNDService.h"
#include "QVQtPath.h"

namespace {

QVExploreService* SnapshotCatalogue() {
  QVExploreService* service = QVExploreService::sharedInstance();
  return service && QVExploreService::sRunning.load() ? service : nullptr;
}

const QString kSnapshotSource = QStringLiteral("HMFileOp");

}  // namespace

QVExploreKey HMFileOpRecordSnapshot::keyOf(const QString& path, bool folder) {
  QVExploreService* service = SnapshotCatalogue();
  if (!service) return QVExploreKey();
  // A path the catalogue only knows by its name (a row marked not catalogued) holds no record; one
  // it does not know at all gets no row for the asking (a rename checks thousands of new names).
  QVExploreKey key;
  int32_t type = 0;
  if (service->heldKeyFromPath(QVQtPath(path, folder), &key) != 0 || !key.isValid() ||
      service->typeFromKey(key, &type) != 0)
    return QVExploreKey();
  const bool held = folder ? QVExploreService::isKeyFolderType(type) : QVExploreService::isKeyPhotoType(type);
  return held ? key : QVExploreKey();
}

int HMFileOpRecordSnapshot::take(const QString& path) {
  fItem.reset();
  fKeywords.clear();
  fKey = keyOf(path);
  QVExploreService* service = SnapshotCatalogue();
  if (!service || !fKey.isValid()) return 0;
  QVExploreBaseItem* item = nullptr;
  if (const int rc = service->readCopy(fKey, QVExploreService::kReadMetadata, &item); rc != 0) return rc;
  if (!item) return 0;
  fItem.reset(item, [](QVExploreBaseItem* held) { held->Release(); });
  int rc = service->keywordsOf(fKey, &fKeywords);
  QString guid;
  if (rc == 0) rc = service->guidForKey(fKey, &guid);
  if (QVNDService* settings = QVNDService::sharedInstance(); rc == 0 && settings && !guid.isEmpty()) {
    QStringList keys;
    rc = settings->getSettingTypesForPhoto(guid, keys);
    for (const QString& key : keys) {
      if (rc != 0) break;
      QVNDPresetWrapper* record = nullptr;
      rc = settings->getSettingForPhotoCopy(guid, key, false, record);
      if (record) fSettings.insert(key, QVRef<QVNDPresetWrapper>(record));
    }
  }
  if (rc != 0) {
    fItem.reset();
    fSettings.clear();
  }
  return rc;
}

int HMFileOpRecordSnapshot::restoreAt(const QString& path) const {
  QVExploreService* service = SnapshotCatalogue();
  if (!service || !fItem) return 0;
  QVExploreKey now;
  if (const int rc = service->catalogFileSync(QVQtPath(path), &now); rc != 0) return rc;
  if (!now.isValid()) return 1016;
  // The kept item becomes the new row's: its key and place are the new ones, the rest is kept.
  QVExploreBaseItem* newRow = nullptr;
  if (const int rc = service->readCopy(now, 0, &newRow); rc != 0 || !newRow) return rc ? rc : 1016;
  fItem->setKey(now);
  fItem->setParentKey(newRow->parentKey());
  fItem->setPath(newRow->path());
  fItem->setName(newRow->name());
  newRow->Release();
  if (const int rc = service->update(fItem.get(), 0, kSnapshotSource); rc != 0) return rc;
  QString guid;
  if (QVNDService* settings = QVNDService::sharedInstance();
      settings && !fSettings.isEmpty() && service->guidForKey(now, &guid) == 0 && !guid.isEmpty())
    for (auto it = fSettings.cbegin(); it != fSettings.cend(); ++it)
      if (const int rc = settings->setSettingForPhoto(guid, it.key(), it.value().get(), false, false, kSnapshotSource);
          rc != 0)
        return rc;
  for (const QString& keyword : fKeywords)
    if (const int rc = service->addKeyword(QList<QVExploreKey>{now}, keyword, kSnapshotSource); rc != 0)
      QVLogEvent(rc, __FILE__, __LINE__);
  return 0;
}
