// The grid of a card's or a folder's photos and videos in the import dialog: a thumbnail per
// item with its check box, those imported before marked and unchecked, thumbnails read a few
// at a time so a large card stays responsive, as many columns as the size slider asks.
#pragma once

#include <QListWidget>
#include <QString>

#include "IBRImportControllerEditHandler.h"
#include "IQVImportController.h"

class BRImportItem;
class IBRImportDialogController;
class IBRImportSourceManager;

class BRImportVolumeGridView : public QListWidget, public IQVImportController, public IBRImportControllerEditHandler {
  Q_OBJECT

 public:
  static constexpr int kDefaultColumns = 7;

  // dialog: told of every change of the check marks and asked for the source options (not owned).
  BRImportVolumeGridView(IBRImportDialogController* dialog, IBRImportSourceManager* manager,
                         QWidget* parent = nullptr);
  ~BRImportVolumeGridView() override;

  // Shows the source's items (scanned again, with the dialog's options): 0, or the scan's code,
  // which the dialog is handed as well.
  int startup(const QString& sourceId);
  int keyCount() const { return count(); }
  int importedBeforeCount() const;
  const QString& sourceId() const { return fSourceId; }
  // The cells' width is the view's width over this many columns (below 1: the default).
  void setNumColumns(int columns);
  int numColumns() const { return fColumns; }
  // Test tooling: each cell as "import: cell NAME X Y W H" (screen coordinates).
  void traceCells();

  // IQVImportController
  int selectImportCount() override;
  void selectImportAll() override;
  void selectImportNone() override;
  // The filter of earlier imports turned on or off: their checks follow.
  void doNotImportDuplicates(bool skip) override;
  void shutdown() override;
  void includeSubfolders(bool include) override;

  // IBRImportControllerEditHandler: the whole selection follows when the item is selected,
  // else the item alone.
  void selectImportCheckmark(const QVExploreKey& key, bool checked) override;

 protected:
  // Space gives the selection the opposite of the current item's check.
  void keyPressEvent(QKeyEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void loadThumbnails();
  void showChecks();
  void applyColumns();
  int rowOf(const QVExploreKey& key) const;

  IBRImportDialogController* fDialog = nullptr;
  IBRImportSourceManager* fManager = nullptr;  // one reference
  QString fSourceId;
  QList<BRImportItem*> fItems;  // one reference each, in row order
  int fNextThumbnail = 0;
  int fColumns = kDefaultColumns;
  bool fSyncing = false;
};
