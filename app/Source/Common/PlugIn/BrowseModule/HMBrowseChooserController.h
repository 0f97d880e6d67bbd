// The small browser inside the "Add Layers" chooser: its own grid and model adaptor over the
// chooser's view, folders and the virtual extras folder opened in it (the extras sorted by kind,
// their "Small" and "LUTs" folders kept out), the selection handed back as photo locations.
#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>

#include "BRAutoAdvanceRules.h"
#include "CBaseCore.h"
#include "IBRController.h"
#include "QVExploreKey.h"
#include "QVExploreSortParams.h"
#include "QVQtPath.h"

class QVImageCacheParams;
class QVPhotoLocation;
class ZarvoGraphicsView;

class HMBrowseChooserController : public QObject, public IBRController {
  Q_OBJECT

 public:
  explicit HMBrowseChooserController(QObject* parent = nullptr);
  ~HMBrowseChooserController() override;

  // The main browser's disk cache, which the chooser's cells then read too (before initialize).
  void setSharedDiskCache(std::shared_ptr<const QVImageCacheParams> params);
  // Builds the grid over view with the column count (the chooser's).
  void initialize(ZarvoGraphicsView* view, int columns);
  // Opens a folder, or the virtual extras folder in extras mode: 0 or the failing code.
  int open(const QVExploreKey& key, bool extras);
  // The folder at path, made known to the catalogue: 0, 1002 when it names no folder, or the code.
  int open(const QVQtPath& path);
  // The selected items as new photo locations (the caller releases them).
  QList<QVPhotoLocation*> makeSelection() const;
  void setExtrasMode(bool extras) { fExtrasMode = extras; }
  bool extrasMode() const { return fExtrasMode; }
  void setExtrasRootKey(const QVExploreKey& key) { fExtrasRoot = key; }
  const QVExploreKey& currentKey() const { return fCurrentKey; }
  // The crumbs of the current location: "Extras" for the virtual extras folder, else the folder
  // names from the top down.
  const QStringList& crumbs() const { return fCrumbs; }
  // The user's "Backgrounds", "Textures" and "Borders" extras folders, made when missing.
  static void checkForDefaultFolders();
  // Whether the path lies under the built-in or the user's extras; inUser: under the user's.
  static bool isExtrasPath(const QVQtPath& path, bool* inUser);

  // ---- IBRController ----
  int getPreviewSvcClientID() const override { return fClientID; }
  BRGridController* gridController() const override { return fGrid; }
  IBRGridSearches* gridSearches() const override;
  QVExploreKey mostSelectedKey() const override;
  bool isShutdown() const override { return false; }
  void setFolderViewNeedsRescan() override {}
  int pushBrowseItemMetaDataChange(const QList<QVExploreKey>&, const BItemMetadataParams&) override { return 0; }
  void rebuildBreadcrumbs() override {}
  void updateNavigationButtonStates() override {}
  // The sort of folders opened outside the extras (the main browser's).
  void setSortParams(const QVExploreSortParams& params, bool store) override;
  QVExploreSearchNode* createSearchParams() override;
  void setSearchNode(QVExploreSearchNode*) override {}
  QVExploreSearchNode* filterNodeAddRef() override;
  QVExploreSearchNode* searchNodeAddRef() override;
  void setFilterNode(QVExploreSearchNode* node) override;
  int refreshView() override { return 0; }
  BRModelAdaptor* browseModel() const override { return fAdaptor; }
  void reprioritizeProcessingForViewChange(const QList<QVExploreKey>&) override {}
  int rotate(const QList<QVExploreKey>&, QVCoreRotateDirection) override { return 1025; }
  bool photoHasSettings(const QVExploreKey&) override { return false; }
  bool photoHasStelvoSettings(const QVExploreKey&) override { return false; }
  int viewPhotosCount() override;
  int rebalanceCatalogPriorities(const QList<QVExploreKey>&) override { return 0; }
  int addUrlsToAlbum(const QVExploreKey&, const QList<QUrl>&, bool) override { return 1025; }
  void returnToView() override {}
  BRViewLocation* location() const override { return nullptr; }
  void metadataEdit(const QList<QVExploreKey>&, const BItemMetadataParams&) override { fMetadataRefused = true; }
  int keyMatchesFilter(const QVExploreKey&, bool& matches) override {
    matches = true;
    return 0;
  }
  void onSortChanged(bool) override {}
  void onFilmstripSelectionChanged() override {}
  IBRViewStrategy* getCurrentViewStrategy() const override { return nullptr; }
  // Its own marks: no rating, label or flag action of the second window runs in the chooser.
  BRAutoAdvanceRules& autoAdvanceRules() override { return fAutoAdvanceRules; }
  // The edit refused with 1025: nothing is edited from the chooser (tests read it).
  bool metadataEditRefused() const { return fMetadataRefused; }

 signals:
  // A photo was double-clicked: the chooser takes it as "Add as Layer".
  void close();

 public slots:
  // A folder opens (normal mode: an extras sub-folder still opens as extras); a photo closes.
  void onDoubleClick(const QVExploreKey& key);

 private:
  void updateBreadcrumbs();

  int fClientID = -1;
  BRGridController* fGrid = nullptr;
  BRModelAdaptor* fAdaptor = nullptr;
  QVExploreSearchNode* fFilterNode = nullptr;  // one reference
  QVExploreKey fCurrentKey;
  QVExploreKey fExtrasRoot;
  QVRef<QVExploreSortParams> fUserSort;  // the main browser's sort, or none yet
  bool fExtrasMode = false;
  bool fMetadataRefused = false;
  QStringList fCrumbs;
  BRAutoAdvanceRules fAutoAdvanceRules;
  std::shared_ptr<const QVImageCacheParams> fSharedCaches;
};
