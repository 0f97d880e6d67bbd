// The abstract model of a grid: answers the grid per key (type, container, parent, path, picture,
// label, overlay, scene). The grid asks for a cell's picture only while painting that cell and
// never waits for it: an answer comes from memory, whatever is missing is fetched elsewhere.
#pragma once

#include <QImage>
#include <QObject>
#include <QSize>
#include <QString>

#include "QVExploreKey.h"
#include "QVQtPath.h"
#include "QVQtPathFilter.h"
#include "ZarvoBrowserSortParams.h"
#include "ZarvoBrowserTypes.h"

class ZarvoBrowserControllerScene;
class ZarvoBrowserRenderContext;
struct __QVProgress;

class ZarvoBrowserModel : public QObject {
  Q_OBJECT

 public:
  explicit ZarvoBrowserModel(QObject* parent = nullptr);
  ~ZarvoBrowserModel() override;

  ZarvoBrowserSortParams sortParams() const { return fSortParams; }
  void setSortParams(const ZarvoBrowserSortParams& params) { fSortParams = params; }

 signals:
  // A photo's picture was set anew (the views showing its details read them again).
  void itemImageReadySignal(const QVExploreKey& key);

 public slots:
  // In this order (the adaptor of the browse module overrides them).
  virtual int explorePath(const QVQtPath& path, const QVQtPathFilter& filter, int a, bool exploreOption,
                          int exploreMode, bool limited, int limit, __QVProgress* progress, QVExploreKey& key);
  virtual void clearLocalResizedImageCache();
  virtual void removeFromLocalResizedImageCache(const QVExploreKey& key);
  virtual bool isContainer(const QVExploreKey& key);
  virtual int getTypeByID(const QVExploreKey& key);
  virtual int createScene(const QVExploreKey& container, ZarvoBrowserControllerScene*& scene);
  virtual QVExploreKey parent(const QVExploreKey& key);
  virtual QVExploreKey getObjectIDByPath(const QVQtPath& path);
  // The picture of a cell of size logical pixels, from memory; null when there is none yet.
  virtual QImage imageForItem(const QVExploreKey& key, ZarvoBrowserRenderContext* context, const QSize& size,
                              bool quick) = 0;
  virtual QImage overlayForItem(const QVExploreKey& key);
  virtual QString labelForItem(const QVExploreKey& key, ZarvoBrowserLabelType type);
  virtual QVQtPath getObjectPathByID(const QVExploreKey& key);
  virtual QString getTooltipByID(const QVExploreKey& key);
  virtual void clearThumbnailProcessing();
  virtual void invalidateFullThumbnail(const QVExploreKey& key);
  virtual QImage previewForFolder(const QVExploreKey& key, ZarvoBrowserRenderContext* context, const QSize& size,
                                  int unused);
  virtual void activate();
  virtual void deactivate();
  virtual void setPhotoThumbnail(const QVExploreKey& key, const QImage& image);
  virtual bool groupRawPlusJpg();

 public:
  // Whether a photo's thumbnail was set by hand (setPhotoThumbnail).
  virtual bool doesPhotoHaveOverride(const QVExploreKey& key);
  // Main thread. A controller's render context goes away: the picture work queued for it is
  // dropped, and none of it runs once this returns (a job running for it is waited for).
  virtual void forgetRenderContext(ZarvoBrowserRenderContext* context);

 private:
  ZarvoBrowserSortParams fSortParams;
};
