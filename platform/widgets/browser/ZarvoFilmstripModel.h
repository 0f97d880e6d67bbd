// The model of a filmstrip: every answer comes from the strip's leader (none without one); the
// leader's large pictures reach the cells scaled down off the interface thread.
#pragma once

#include "ZarvoBrowserModel.h"
#include "ZarvoFilmstripReducer.h"

class IFilmstripLeader;

class ZarvoFilmstripModel : public ZarvoBrowserModel {
  Q_OBJECT

 public:
  explicit ZarvoFilmstripModel(QObject* parent = nullptr);
  ~ZarvoFilmstripModel() override;

  // Borrowed: the strip's controller holds the reference.
  void setLeader(IFilmstripLeader* leader) { fLeader = leader; }
  IFilmstripLeader* leader() const { return fLeader; }
  // Its pictureReduced signal asks the strip to paint a cell again.
  ZarvoFilmstripReducer* reducer() { return &fReducer; }

  bool isContainer(const QVExploreKey& key) override;
  QVExploreKey parent(const QVExploreKey& key) override;
  QVExploreKey getObjectIDByPath(const QVQtPath& path) override;
  QImage imageForItem(const QVExploreKey& key, ZarvoBrowserRenderContext* context, const QSize& size,
                      bool quick) override;
  QString labelForItem(const QVExploreKey& key, ZarvoBrowserLabelType type) override;
  QVQtPath getObjectPathByID(const QVExploreKey& key) override;
  // Passed on to the leader, whose model queued the work.
  void forgetRenderContext(ZarvoBrowserRenderContext* context) override;
  // Passed on to the leader, whose model keeps the picture.
  void setPhotoThumbnail(const QVExploreKey& key, const QImage& picture) override;

 private:
  IFilmstripLeader* fLeader = nullptr;
  ZarvoFilmstripReducer fReducer;
};
