// The import grid's items: made from the grid's scene and the source's scan, their check marks.
#include "BRImportVolumeModelAdaptor.h"

#include <QDir>
#include <QFileInfo>

#include "BRImportPhotoOrVideo.h"
#include "IBRImportDialogController.h"
#include "IBRImportSourceManager.h"
#include "QVExploreBaseItem.h"
#include "QVExploreService.h"
#include "QVLog.h"
#include "ZarvoBrowserControllerScene.h"
#include "ZarvoBrowserModelItem.h"

// Pairs the files shown in a grid with the records of a source's scan and holds their check marks.
// setImportSource must succeed first: it takes the scan's records from the manager and indexes
// them by path. setModelItems then looks up the file behind each scene key, builds a checkable
// item where a scan record matches, and hands the list to the manager. Counting and checking work
// on those items, found by key. The manager is referenced from here until the destructor.
BRImportVolumeModelAdaptor::BRImportVolumeModelAdaptor(IBRImportSourceManager* manager,
                                                       IBRImportDialogController* dialog)
    : fManager(manager), fDialog(dialog) {
  if (fManager) fManager->AddRef();
}

BRImportVolumeModelAdaptor::~BRImportVolumeModelAdaptor() {
  releaseItems();
  releaseScanned();
  if (fManager) fManager->Release();
}

// fByKey holds plain pointers without references of their own, so it has to be emptied together
// with the list.
void BRImportVolumeModelAdaptor::releaseItems() {
  for (BRImportPhotoOrVideo* item : fItems) item->Release();
  fItems.clear();
  fByKey.clear();
}

// The path index stores positions in fScanned and would point at wrong or absent records if it
// outlived the list.
void BRImportVolumeModelAdaptor::releaseScanned() {
  for (BRImportItem* item : fScanned) item->Release();
  fScanned.clear();
  fScannedByPath.clear();
}

BRImportItem* BRImportVolumeModelAdaptor::scannedItem(const QString& path) const {
  // The cleaned path is tried first since it needs no disk access: "/a/x/../b.jpg" becomes
  // "/a/b.jpg". The canonical path also resolves symbolic links, but is empty when the file does
  // not exist. The record returned is borrowed and lasts until releaseScanned.
  int at = fScannedByPath.value(QDir::cleanPath(path), -1);
  if (at < 0) {
    const QString canonical = QFileInfo(path).canonicalFilePath();
    if (!canonical.isEmpty()) at = fScannedByPath.value(canonical, -1);
  }
  return at >= 0 ? fScanned.at(at) : nullptr;
}

int BRImportVolumeModelAdaptor::setImportSource(const QString& id) {
  // The id is set again only at the very end, so after a failure the adaptor has no source and the
  // check methods return 1016.
  fSourceId.clear();
  releaseItems();
  releaseScanned();
  if (!fManager) return 1003;
  QList<BRImportItem*> scanned;
  const int rc = fManager->getSourceItems(id, scanned);
  if (rc != 0) {
    if (rc != 1007) QVLogEvent(rc, __FILE__, __LINE__);
    return rc;
  }
  for (BRImportItem* item : scanned) {
    const int at = static_cast<int>(fScanned.size());
    // No reference is added: the list takes over those that came with the records, and
    // releaseScanned gives them back.
    fScanned << item;
    const QString path = item->path.path();
    fScannedByPath.insert(QDir::cleanPath(path), at);
    const QString canonical = QFileInfo(path).canonicalFilePath();
    if (!canonical.isEmpty()) fScannedByPath.insert(canonical, at);
  }
  fSourceId = id;
  return 0;
}

int BRImportVolumeModelAdaptor::rescanImportSource(bool subfolders) {
  // A copy is needed because setImportSource takes its id by reference and clears fSourceId first;
  // passing the member itself would empty the id.
  const QString id = fSourceId;
  if (!fManager || id.isEmpty()) return 1016;
  const int rc =
      fManager->loadSourceContent(id, subfolders, fDialog && fDialog->isDoNotImportDuplicatesSelected());
  if (rc != 0) {
    if (rc != 1007) QVLogEvent(rc, __FILE__, __LINE__);
    return rc;
  }
  // This also drops the grid's items, so the scene must be set again before anything can be
  // checked or counted.
  return setImportSource(id);
}

void BRImportVolumeModelAdaptor::shutdown() {
  releaseItems();
  releaseScanned();
  fSourceId.clear();
  BRModelAdaptor::shutdown();
}

void BRImportVolumeModelAdaptor::setModelItems(ZarvoBrowserControllerScene* scene) {
  QVExploreService* catalogue = QVExploreService::sharedInstance();
  if (!catalogue || fSourceId.isEmpty()) {
    QVLogEvent(1016, __FILE__, __LINE__);
    return;
  }
  // Items are rebuilt from scratch, so checks changed in the previous scene are lost. A null scene
  // gives no keys and leaves an empty list, which is still passed to the manager.
  releaseItems();
  const bool skipDuplicates = fDialog && fDialog->isDoNotImportDuplicatesSelected();
  const QList<QVExploreKey> keys = scene ? scene->keys() : QList<QVExploreKey>();
  for (const QVExploreKey& key : keys) {
    if (fByKey.contains(key)) continue;
    QVExploreBaseItem* file = nullptr;
    const int rc = catalogue->readCopy(key, 0, &file);
    // An unreadable file costs only its own item; the loop goes on with the next key.
    if (rc != 0 || !file) {
      if (rc != 1007) QVLogEvent(rc != 0 ? rc : 1016, __FILE__, __LINE__);
      if (file) file->Release();
      continue;
    }
    const int type = file->type();
    BRImportItem* scanned = scannedItem(file->path().path());
    // A file the scan did not find gets no item, so it reads as unchecked and is left out of the
    // counts.
    if ((type == kExploreItemPhoto || type == kExploreItemVideo) && scanned) {
      auto* item = new BRImportPhotoOrVideo(key, file->parentKey(), scanned->name, fSourceId,
                                            type == kExploreItemVideo ? BRImportPhotoOrVideo::kVideo
                                                                      : BRImportPhotoOrVideo::kPhoto);
      item->path = scanned->path;
      item->size = scanned->size;
      item->creationDate = scanned->creationDate;
      // Copied as it stands now; a later change to the scan record does not reach this item.
      item->alreadyImported = scanned->alreadyImported.load();
      // An item starts unchecked only when duplicates are skipped and it was imported before; the
      // other three combinations start checked.
      item->importChecked = !(skipDuplicates && item->alreadyImported.load());
      fItems << item;
      fByKey.insert(key, item);
    }
    file->Release();
  }
  // A list of derived pointers does not convert to a list of base pointers, so it is copied; the
  // entries are the same objects.
  QList<BRImportItem*> items;
  items.reserve(fItems.size());
  for (BRImportPhotoOrVideo* item : fItems) items << item;
  if (fManager) fManager->setSourceItems(fSourceId, items);
}

int BRImportVolumeModelAdaptor::importedBeforeCount() const {
  int n = 0;
  for (BRImportPhotoOrVideo* item : fItems) n += item->alreadyImported.load() ? 1 : 0;
  return n;
}

int BRImportVolumeModelAdaptor::selectImportCount() const {
  int n = 0;
  for (BRImportPhotoOrVideo* item : fItems) n += item->importChecked.load() ? 1 : 0;
  return n;
}

int BRImportVolumeModelAdaptor::selectImportCheckmark(const QList<QVExploreKey>& keys, bool checked) {
  if (fSourceId.isEmpty()) return 1016;
  for (const QVExploreKey& key : keys)
    if (BRImportPhotoOrVideo* item = fByKey.value(key)) item->importChecked = checked;
  return 0;
}

int BRImportVolumeModelAdaptor::selectImportNone() {
  if (fSourceId.isEmpty()) return 1016;
  for (BRImportPhotoOrVideo* item : fItems) item->importChecked = false;
  return 0;
}

int BRImportVolumeModelAdaptor::selectImportAll() {
  if (fSourceId.isEmpty()) return 1016;
  for (BRImportPhotoOrVideo* item : fItems) item->importChecked = true;
  return 0;
}

int BRImportVolumeModelAdaptor::doNotImportDuplicates(bool skip) {
  if (fSourceId.isEmpty()) return 1016;
  // Items not imported before keep their check. With 10 checked items, 3 of them imported before,
  // skipping leaves 7 checked; turning it off checks those 3 again, even if the user had cleared
  // them by hand.
  for (BRImportPhotoOrVideo* item : fItems)
    if (item->alreadyImported.load()) item->importChecked = !skip;
  return 0;
}

bool BRImportVolumeModelAdaptor::isItemChecked(const QVExploreKey& key) const {
  const BRImportPhotoOrVideo* item = fByKey.value(key);
  return item && item->importChecked.load();
}

bool BRImportVolumeModelAdaptor::isItemImported(const QVExploreKey& key) const {
  const BRImportPhotoOrVideo* item = fByKey.value(key);
  return item && item->alreadyImported.load();
}

QString BRImportVolumeModelAdaptor::itemName(const QVExploreKey& key) const {
  const BRImportPhotoOrVideo* item = fByKey.value(key);
  return item ? item->name : QString();
}

QList<QVExploreKey> BRImportVolumeModelAdaptor::itemKeys() const {
  QList<QVExploreKey> keys;
  // Keys come in scene order, without the files that got no item.
  for (BRImportPhotoOrVideo* item : fItems) keys << item->key;
  return keys;
}
