// The data source of the recent photos strip (counted): the recent list's result view as its
// data set, each cell's thumbnail and file name through the list's thumbnail source, and the
// double click handed to the page.
#pragma once

#include <QMetaObject>

#include <functional>

#include "IFilmstripLeader.h"

class QVRecentPreviewAdaptor;

class QVRecentFilmstripLeader : public IFilmstripLeader {
 public:
  QVRecentFilmstripLeader();

  // The thumbnail source (borrowed; null: no pictures): its new pictures reach the follower.
  void setModelAdaptor(QVRecentPreviewAdaptor* adaptor);
  QVRecentPreviewAdaptor* modelAdaptor() const { return fAdaptor; }
  // Called with the key of a double-clicked cell.
  std::function<void(const QVExploreKey&)> doubleClickHandler;
  // The strip's controller, once the strip has this leader.
  IFilmstripFollower* follower() const { return fFollower; }
  // Takes a reference on view, releases the old one and tells the follower the data set changed.
  void setDatasetView(QVExploreResultView* view);
  // Queues the key's preview of size in the display profile; false when the photo is unknown.
  bool queuePreview(const QVExploreKey& key, const QSize& size, const QString& profile);

  // The leader's operations.
  QVExploreResultView* datasetView() override { return fView; }
  QImage image(const QVExploreKey& key, const QSize& size, ZarvoBrowserRenderContext* context, bool quick,
               bool& available, int& serial) override;
  QString label(const QVExploreKey& key, ZarvoBrowserLabelType type) override;
  QVExploreKey parent(const QVExploreKey&) override { return {}; }
  bool isContainer(const QVExploreKey&) override { return false; }
  bool isVideo(const QVExploreKey&) override { return false; }
  QVQtPath getObjectPathByID(const QVExploreKey& key) override;
  QVExploreKey getObjectIDByPath(const QVQtPath& path) override;
  int serial(const QVExploreKey& key) override;
  void setFollower(IFilmstripFollower* follower) override { fFollower = follower; }
  void selectionChanged(const QVExploreKey&) override {}
  void doubleClick(const QVExploreKey& key) override;
  ZarvoBrowserItemEditHandler* editHandler() override { return nullptr; }
  ZarvoBrowserMetadataDelegate* metadataDelegate() override { return nullptr; }
  void setCacheHints(const QList<QVExploreKey>&) override {}
  bool showVideos() override { return false; }

 protected:
  ~QVRecentFilmstripLeader() override;

 private:
  QVRecentPreviewAdaptor* fAdaptor = nullptr;
  QMetaObject::Connection fReady;
  IFilmstripFollower* fFollower = nullptr;
  QVExploreResultView* fView = nullptr;
};
