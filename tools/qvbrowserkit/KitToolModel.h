// The model the kit tool shows: keys 1 … N with generated pictures (a colour from the index and
// the number written on it), or the picture files of a folder in name order, each decoded on a
// worker and handed to the thumbnail cache to be resized, as the grid does with previews.
#pragma once

#include <QHash>
#include <QImage>
#include <QSet>
#include <QStringList>

#include <atomic>
#include <mutex>

#include "ZarvoBrowserModel.h"

class ZarvoBrowserCache;
class ZarvoBrowserControllerScene;

class KitToolModel : public ZarvoBrowserModel {
  Q_OBJECT

 public:
  // Generated pictures for count keys.
  explicit KitToolModel(int count);
  // The picture files of a folder (empty files(): none found).
  explicit KitToolModel(const QStringList& files);
  ~KitToolModel() override;

  int count() const { return fCount; }
  const QStringList& files() const { return fFiles; }
  // The cache the pictures go to (a reference is taken) and the function told of each one ready.
  void setCache(ZarvoBrowserCache* cache);
  // A new scene of every key (the caller gets one reference).
  ZarvoBrowserControllerScene* makeScene() const;
  // Whether the key's cell has its picture for context, or never will (a file that does not decode).
  bool settled(const QVExploreKey& key, ZarvoBrowserRenderContext* context);
  // Waits for the pictures being made.
  void waitForWorkers();

  QImage imageForItem(const QVExploreKey& key, ZarvoBrowserRenderContext* context, const QSize& size,
                      bool quick) override;
  QString labelForItem(const QVExploreKey& key, ZarvoBrowserLabelType type) override;
  QVQtPath getObjectPathByID(const QVExploreKey& key) override;

 private:
  void request(const QVExploreKey& key, ZarvoBrowserRenderContext* context, const QSize& pixels);
  QImage makePicture(int index, const QSize& pixels) const;

  int fCount = 0;
  QStringList fFiles;
  ZarvoBrowserCache* fCache = nullptr;
  std::mutex fLock;
  QSet<QPair<qint64, quintptr>> fRequested;  // decodes on their way
  QSet<qint64> fFailed;
  std::atomic<int> fRunning{0};
};
