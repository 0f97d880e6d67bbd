// The print filmstrip's data source (counted): the print's photos in order, each cell's picture
// from the preview service (its cache first, else a picture the leader asks for once), the file
// name under it, the selection handed to the window, and the check marks' edit handler.
#pragma once

#include <QImage>
#include <QString>

#include <atomic>
#include <functional>
#include <map>
#include <mutex>

#include "IFilmstripLeader.h"
#include "IQVPrintFilmstripControllerCallbacks.h"

class QVPreviewSvc;
class QVPrintItemEditHandler;

class QVPrintFilmstripLeader : public IFilmstripLeader {
 public:
  // The callbacks are the window's, which outlives the strip.
  explicit QVPrintFilmstripLeader(const IQVPrintFilmstripControllerCallbacks& callbacks);

  // Takes a reference on view, releases the old one and has the strip reload.
  void setDatasetView(QVExploreResultView* view);
  // Told each photo the strip selects (the window makes it the print's selected photo).
  std::function<void(const QVExploreKey&)> selectionCallback;
  // Forgets the pictures made and cancels the jobs still queued.
  void clearCache();
  // Asks the preview service for the photo's picture of that size with its edits, once while a
  // job for it is queued: 0; 1063 without catalogue; the builder's or the service's code.
  int queuePreview(const QVExploreKey& key, const QSize& size);
  // The size every picture is asked for, whatever the cell.
  static QSize previewSize() { return {800, 600}; }
  // Jobs queued and not yet answered (tests).
  int queuedJobCount() const;

  QVExploreResultView* datasetView() override { return fView; }
  QImage image(const QVExploreKey& key, const QSize& size, ZarvoBrowserRenderContext* context, bool quick,
               bool& available, int& serial) override;
  // The photo's file name, whatever the label asked.
  QString label(const QVExploreKey& key, ZarvoBrowserLabelType type) override;
  QVExploreKey parent(const QVExploreKey&) override { return {}; }
  bool isContainer(const QVExploreKey&) override { return false; }
  bool isVideo(const QVExploreKey&) override { return false; }
  QVQtPath getObjectPathByID(const QVExploreKey& key) override;
  QVExploreKey getObjectIDByPath(const QVQtPath&) override { return {}; }
  int serial(const QVExploreKey&) override { return 0; }
  void setFollower(IFilmstripFollower* follower) override { fFollower.store(follower); }
  void selectionChanged(const QVExploreKey& key) override;
  void doubleClick(const QVExploreKey&) override {}
  ZarvoBrowserItemEditHandler* editHandler() override;
  ZarvoBrowserMetadataDelegate* metadataDelegate() override { return nullptr; }
  void setCacheHints(const QList<QVExploreKey>&) override {}
  bool showVideos() override { return false; }

 protected:
  ~QVPrintFilmstripLeader() override;

 private:
  // A job's answer (a service thread): kept, and the strip told on the main thread.
  void previewReady(const QVExploreKey& key, int64_t job, const QImage& picture);

  std::atomic<IFilmstripFollower*> fFollower{nullptr};
  QVExploreResultView* fView = nullptr;
  QVPrintItemEditHandler* fEditHandler;
  QVPreviewSvc* fPreviewService;  // one reference, or null
  mutable std::mutex fLock;
  std::map<QVExploreKey, int64_t> fQueuedJobs;  // guarded by fLock
  std::map<QVExploreKey, QImage> fPreviewImages;  // guarded by fLock
  std::map<QVExploreKey, bool> fPreviewFailed;  // guarded by fLock
};
