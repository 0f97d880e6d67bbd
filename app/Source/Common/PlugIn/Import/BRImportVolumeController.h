// The import grid's controller: the catalogue grid over a card's or folder's photos and videos
// (the folder explored into the catalogue and searched, with or without its subfolders), each
// cell with its check box and imported-before mark; check changes follow the selection, Space
// turns the selection's checks over, and the catalogue grid's editing is off.
#pragma once

#include <QString>

#include "BRGridController.h"
#include "IBRImportControllerEditHandler.h"
#include "IPreviewSvcListener.h"
#include "IQVImportController.h"
#include "QVQtPath.h"

class BRImportVolumeModelAdaptor;
class IBRImportDialogController;
class QKeyEvent;

class BRImportVolumeController : public BRGridController,
                                 public IQVImportController,
                                 public IBRImportControllerEditHandler,
                                 public IPreviewSvcListener {
  Q_OBJECT

 public:
  // controller: the stand-in browse controller; dialog: told of check changes (not owned).
  BRImportVolumeController(IBRController* controller, IBRImportDialogController* dialog, int columns,
                           ZarvoGraphicsView* view, BRImportVolumeModelAdaptor* adaptor, QObject* parent = nullptr);
  ~BRImportVolumeController() override;

  void gridControllerSetup(bool shared) override;
  // Opens folder (its subfolders too when asked): 0 or the failing step's code.
  int startup(const QVQtPath& folder, bool subfolders);
  int openFolder(const QVQtPath& folder);
  // The grid's search opens the folder alone or with its subfolders, photos and videos only:
  // false without a model.
  bool setShowSubFoldersSearchParam(bool recursive);
  // The folder explored (mode 0 with subfolders, 2 alone) and searched under the modal progress.
  int openContainer(const ZarvoBrowserOpenParams_t& params);
  // The import items are made from the scene before its cells are drawn.
  void setScene(ZarvoBrowserControllerScene* scene, bool resetScroll) override;
  // The cell's record is the item's check and imported-before mark; the cell gets the edit handler.
  void setBrowserItemMetaData(BrowserItem* item, bool scheduleUpdate) override;
  int getPreviewSvcClientID() override { return previewClientID(); }

  // Editing is not offered here.
  int metadataEdit(const QList<QVExploreKey>&, const BItemMetadataParams&) override { return 0; }
  int rotateKeys(const QList<QVExploreKey>&, QVCoreRotateDirection) override { return 0; }
  void onBrowserItemOrderChange(const QList<QVExploreKey>&, const QVExploreKey&, bool) override {}
  void nonShareableFileOpBegin() override {}
  void rightClickSlot(QPoint) override {}
  void shiftRightClickSlot(QPoint) override {}

  // IQVImportController
  int selectImportCount() override;
  void selectImportAll() override;
  void selectImportNone() override;
  void doNotImportDuplicates(bool skip) override;
  void shutdown() override {}
  void includeSubfolders(bool include) override;

  // IBRImportControllerEditHandler: the whole selection follows when the item is selected, else
  // the item alone.
  void selectImportCheckmark(const QVExploreKey& key, bool checked) override;

  // IPreviewSvcListener (the preview service's threads): to the grid.
  void previewReady(const QVPreviewSvcInfo& info) override;
  void previewError(const QVPreviewSvcInfo& info) override;

  BRImportVolumeModelAdaptor* importAdaptor() const { return fAdaptor; }

 signals:
  // The scene shown now holds count items.
  void itemsInitialized(int count);

 public slots:
  // Space, Home, End, Page Up and Page Down; true when the key was one of them.
  bool keyPressed(QKeyEvent* event);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // Every selected item takes the opposite of the most selected one's check.
  void toggleSelectedImportCheckmarks();
  // The visible cells of keys (all visible cells when empty) read their records again; the
  // dialog is told.
  void checksChanged(const QList<QVExploreKey>& keys);
  // The card's folder is made known to the catalogue only to be shown: when the catalogue did
  // not know it before, it is taken out again once the grid no longer shows it (else it would
  // stay among the catalogued folders, offline once the card is out).
  void forgetFolderMadeKnown();

  QVExploreKey fFolderMadeKnown;  // the folder this controller made known, else invalid
  QString fFolderMadeKnownPath;

  IBRImportDialogController* fDialog;
  BRImportVolumeModelAdaptor* fAdaptor;
  QVQtPath fFolder;
  bool fSubfolders = false;
  bool fListening = false;
};
