// The data source of the main window's filmstrip while the browse grid leads it: the grid's keys
// in the grid's order, the same cells' pictures from the grid's model adaptor, and the strip's
// selection and double clicks handed back to the grid and the active module.
#pragma once

#include <QMutex>

#include <atomic>

#include "IBrowseMetadataInfo.h"
#include "IFilmstripFollower.h"
#include "IFilmstripLeader.h"
#include "QVExploreResultView.h"

class BRGridController;
class BRModelAdaptor;
class IBRController;

class BRFilmstripLeader : public IFilmstripLeader, public IBrowseMetadataInfo {
 public:
  // All three are borrowed; the grid controller owns the leader.
  BRFilmstripLeader(IBRController* controller, BRModelAdaptor* model, BRGridController* grid);

  QVExploreKey location() override;
  QVExploreResultView* datasetView() override { return fView; }
  // Retains view (one reference, the same view kept once) and has the follower reload.
  void setDatasetView(QVExploreResultView* view);
  QImage image(const QVExploreKey& key, const QSize& size, ZarvoBrowserRenderContext* context, bool quick,
               bool& available, int& serial) override;
  QString label(const QVExploreKey& key, ZarvoBrowserLabelType type) override;
  QVExploreKey parent(const QVExploreKey& key) override;
  bool isContainer(const QVExploreKey& key) override;
  bool isVideo(const QVExploreKey& key) override;
  QVQtPath getObjectPathByID(const QVExploreKey& key) override;
  QVExploreKey getObjectIDByPath(const QVQtPath& path) override;
  int serial(const QVExploreKey& key) override;
  void setFollower(IFilmstripFollower* follower) override { fFollower.store(follower); }
  // The strip attached to the leader (null: none); read from the preview service's threads too.
  IFilmstripFollower* follower() const { return fFollower.load(); }
  void selectionChanged(const QVExploreKey& key) override;
  void doubleClick(const QVExploreKey& key) override;
  ZarvoBrowserItemEditHandler* editHandler() override;
  // A new delegate that reads the cells' badges with this leader's answers (interval 100 ms).
  ZarvoBrowserMetadataDelegate* metadataDelegate() override;
  // What the badges ask of a photo: the browse controller's settings marks, the grid's grouping.
  bool photoHasSettings(const QVExploreKey& key) override;
  bool photoHasGroupedRawPlusJpg(const QVExploreKey& key) override;
  bool photoHasStelvoSettings(const QVExploreKey& key) override;
  void setCacheHints(const QList<QVExploreKey>& keys) override;
  bool showVideos() override { return fShowVideos; }
  // A change reloads the follower; the same value does nothing.
  void setShowVideos(bool show);
  // The follower shows the grid's keys again, in the grid's order.
  void reloadFilmstrip();
  // The active module shows the photo; an empty key switches to the browse module. A second
  // call while one runs is dropped.
  void openDocFromFilmStrip(const QVExploreKey& key);
  // The strip's cells asked their pictures of the model adaptor under its render context.
  void forgetRenderContext(ZarvoBrowserRenderContext* context) override;
  // The model adaptor keeps the picture over the catalogue's (a null one puts that back), and the
  // strip draws the cell again.
  void setPhotoThumbnail(const QVExploreKey& key, const QImage& picture) override;
  // Main thread. The grid that owns the leader goes, and its model adaptor may go before the
  // strip that still holds the leader: from now on the leader answers nothing and reaches neither.
  void detach();

 protected:
  ~BRFilmstripLeader() override;

 private:
  IBRController* fController;
  std::atomic<IFilmstripFollower*> fFollower{nullptr};
  QVExploreResultView* fView = nullptr;
  BRModelAdaptor* fModel;
  BRGridController* fGrid;
  bool fShowVideos = true;
  QMutex fOpenLock;
};
