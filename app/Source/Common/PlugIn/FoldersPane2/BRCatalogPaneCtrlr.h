// The "Catalog" tab's pane of catalogued folders: their tree, its state under "CatalogPaneState",
// its expanded key "BrowseCatalogPaneExpanded", and its "+" button, which makes a folder chosen
// in a folder dialog, or folders dropped on it, catalogued folders.
#pragma once

#include "BRCatalogTreeViewModel.h"
#include "BRSourcesContextMenu.h"
#include "BRSourcesPaneCtrlr.h"
#include "HMSettings.h"
#include "QVExploreFolder.h"
#include "QVQtPath.h"

#include <functional>

class BRCatalogPaneCtrlr : public BRSourcesPaneCtrlr {
  Q_OBJECT

 public:
  BRCatalogPaneCtrlr() : BRSourcesPaneCtrlr(QStringLiteral("BRCatalogPaneCtrlr")) {}

  // Makes each folder a catalogued folder (previews of the standard size); a path that is no
  // folder, or one the catalogue refuses, is told to the user and the others still go. The
  // number of folders added.
  int addCatalogedFolders(const QStringList& paths);
  // The folder dialog's answer, for tests (null: the dialog): an empty path is a cancel.
  using FolderChooser = std::function<QString()>;
  static void setFolderChooserForTesting(FolderChooser chooser);

  // Asks "Remove Cataloged Folder?" and on Yes pushes the undoable removal of the catalogued
  // folder of guid (its files stay on disk). An unknown GUID does nothing.
  void removeCatalog(const QString& guid);
  // The catalogued folder chosen in the pane's tree when it is one of the catalogue's own roots
  // (empty otherwise): the one the File menu's Remove Cataloged Folder takes away.
  QString selectedRootGuid() const;
  bool canDeleteSelectedItem() const override { return !selectedRootGuid().isEmpty(); }
  void removeSelectedItem() { removeCatalog(selectedRootGuid()); }
  // A catalogued folder whose folder is gone from disk: the missing-source dialog offers to
  // locate where it went (the catalogued folder follows it) or to remove it (undoable). True when
  // the folder was missing.
  bool offerMissingFolder(const QString& guid);
  // Sets a catalogued folder's preview size (0 stores 3); no undo entry.
  void previewSizePolicyChanged(const QVQtPath& path, EQVExploreCatalogPreviewPolicy policy);

 protected:
  BRSourcesTreeViewModel* createViewModel(BRSourcesSharedModel* shared) override {
    return new BRCatalogTreeViewModel(shared);
  }
  QString title() const override { return tr("Catalog"); }
  QString traceName() const override { return QStringLiteral("catalog"); }
  void saveExpanded(bool open) override { HMSettings::sharedInstance()->setBrowseCatalogPaneExpanded(open); }
  bool hasAddButton() const override { return true; }
  void onAddSourceClicked() override;
  void showContextMenu(const QPoint& at, const QModelIndex& index) override {
    BRSourcesContextMenu::exec(this, index, true, at);
  }
  void dropTargetEventSlot(const QStringList& paths) override { addCatalogedFolders(paths); }
  bool handleChosen(const QString& guid) override { return offerMissingFolder(guid); }
};
