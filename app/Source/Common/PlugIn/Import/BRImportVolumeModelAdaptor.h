// The import grid's model: the catalogue grid's adaptor over the card's or folder's photos and
// videos, which also makes the source's import items from what the grid shows (each checked
// unless it was imported before and duplicates are left out) and never groups RAW with JPEG.
#pragma once

#include <QHash>
#include <QList>
#include <QString>

#include "BRModelAdaptor.h"
#include "QVExploreKey.h"

class BRImportItem;
class BRImportPhotoOrVideo;
class IBRImportDialogController;
class IBRImportSourceManager;
class ZarvoBrowserControllerScene;

class BRImportVolumeModelAdaptor : public BRModelAdaptor {
  Q_OBJECT

 public:
  // manager: one reference kept; dialog: asked for the duplicates choice (not owned; may be null).
  BRImportVolumeModelAdaptor(IBRImportSourceManager* manager, IBRImportDialogController* dialog);
  ~BRImportVolumeModelAdaptor() override;

  // The source whose last scan the grid's items are taken from: 0; 1003 without a manager; the
  // manager's code for a source it does not know (logged unless 1007).
  int setImportSource(const QString& id);
  const QString& importSourceId() const { return fSourceId; }
  // The source scanned again, its subfolders too or not, and taken as by setImportSource.
  int rescanImportSource(bool subfolders);
  // Lets the items go, then the adaptor's own shutdown.
  void shutdown();

  // Makes the import items of the scene's photos and videos, in scene order, and hands them to
  // the source: only files the scan found (regular files inside the source) are taken.
  void setModelItems(ZarvoBrowserControllerScene* scene);

  int itemCount() const { return static_cast<int>(fItems.size()); }
  int importedBeforeCount() const;
  // 0 without items.
  int selectImportCount() const;
  // These change the items: 0, or 1016 before the items were made.
  int selectImportCheckmark(const QList<QVExploreKey>& keys, bool checked);
  int selectImportNone();
  int selectImportAll();
  // On: the items imported before are unchecked; off: checked again.
  int doNotImportDuplicates(bool skip);
  // False for a key that is not an item.
  bool isItemChecked(const QVExploreKey& key) const;
  bool isItemImported(const QVExploreKey& key) const;
  // The item's file name (empty for a key that is not an item).
  QString itemName(const QVExploreKey& key) const;
  QList<QVExploreKey> itemKeys() const;

  bool groupRawPlusJpg() override { return false; }

 private:
  void releaseItems();
  void releaseScanned();

  IBRImportSourceManager* fManager;  // one reference
  IBRImportDialogController* fDialog;
  QString fSourceId;
  // What the source's scan found: the files the grid may offer (one reference each), found by
  // their clean and their canonical paths.
  QList<BRImportItem*> fScanned;
  QHash<QString, int> fScannedByPath;
  BRImportItem* scannedItem(const QString& path) const;
  QList<BRImportPhotoOrVideo*> fItems;  // one reference each, in scene order
  QHash<QVExploreKey, BRImportPhotoOrVideo*> fByKey;
};
