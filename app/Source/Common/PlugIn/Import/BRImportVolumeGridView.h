// The grid of a card's or a folder's photos and videos in the import dialog: a thumbnail per
// item with its check box, those imported before marked and unchecked, thumbnails read a few
// at a time so a large card stays responsive.
#pragma once

#include <QListWidget>
#include <QString>

class BRImportItem;
class IBRImportSourceManager;

class BRImportVolumeGridView : public QListWidget {
  Q_OBJECT

 public:
  BRImportVolumeGridView(IBRImportSourceManager* manager, QWidget* parent = nullptr);
  ~BRImportVolumeGridView() override;

  // Shows the source's items (scanned again): 0, or the scan's code.
  int startup(const QString& sourceId, bool includeSubfolders, bool doNotImportDuplicates);
  void shutdown();
  void selectImportAll();
  void selectImportNone();
  // The filter of earlier imports turned on or off: their checks follow.
  void doNotImportDuplicates(bool skip);
  int selectImportCount() const;
  int keyCount() const { return count(); }
  int importedBeforeCount() const;
  const QString& sourceId() const { return fSourceId; }
  // Test tooling: each cell as "import: cell NAME X Y W H" (screen coordinates).
  void traceCells() const;

 signals:
  // Any change of the check marks.
  void countOrDownloadSelectionChanged();

 private:
  void loadThumbnails();
  void syncChecks();

  IBRImportSourceManager* fManager = nullptr;  // one reference
  QString fSourceId;
  QList<BRImportItem*> fItems;  // one reference each, in row order
  int fNextThumbnail = 0;
  bool fSyncing = false;
};
