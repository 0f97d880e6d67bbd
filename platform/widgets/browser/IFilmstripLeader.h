// The data source of a filmstrip (counted): its location and result, each cell's picture and
// labels, paths and serials, and what the strip reports back (follower, selection, double click,
// the keys on screen). Operations in their interface order.
#pragma once

#include <QImage>
#include <QList>
#include <QSize>
#include <QString>

#include "CBaseCore.h"
#include "QVExploreKey.h"
#include "QVQtPath.h"
#include "ZarvoBrowserTypes.h"

class IFilmstripFollower;
class QVExploreResultView;
class ZarvoBrowserItemEditHandler;
class ZarvoBrowserMetadataDelegate;
class ZarvoBrowserRenderContext;

class IFilmstripLeader : public CBaseCore {
 public:
  // The location the strip shows; an empty key by default.
  virtual QVExploreKey location() { return {}; }
  virtual QVExploreResultView* datasetView() = 0;
  // The picture of a cell of size pixels, from memory; available is cleared when the photo's
  // file is missing; serial is the serial the picture was made for. The same QImage (one
  // cacheKey) while the picture stands: the strip scales a large one once per new picture.
  virtual QImage image(const QVExploreKey& key, const QSize& size, ZarvoBrowserRenderContext* context, bool quick,
                       bool& available, int& serial) = 0;
  virtual QString label(const QVExploreKey& key, ZarvoBrowserLabelType type) = 0;
  virtual QVExploreKey parent(const QVExploreKey& key) = 0;
  virtual bool isContainer(const QVExploreKey& key) = 0;
  virtual bool isVideo(const QVExploreKey& key) = 0;
  virtual QVQtPath getObjectPathByID(const QVExploreKey& key) = 0;
  virtual QVExploreKey getObjectIDByPath(const QVQtPath& path) = 0;
  virtual int serial(const QVExploreKey& key) = 0;
  virtual void setFollower(IFilmstripFollower* follower) = 0;
  virtual void selectionChanged(const QVExploreKey& key) = 0;
  virtual void doubleClick(const QVExploreKey& key) = 0;
  virtual ZarvoBrowserItemEditHandler* editHandler() = 0;
  // A new metadata delegate bound to the leader (one reference for the caller), or null.
  virtual ZarvoBrowserMetadataDelegate* metadataDelegate() = 0;
  // The keys the strip shows now.
  virtual void setCacheHints(const QList<QVExploreKey>& keys) = 0;
  virtual bool showVideos() = 0;
  // Main thread. The strip's render context goes away (or the strip leaves this leader): the
  // picture work queued for it is dropped and none of it runs afterwards. Nothing by default.
  virtual void forgetRenderContext(ZarvoBrowserRenderContext* context) { (void)context; }
  // Main thread. A photo's cell shows the picture (a null one: its own again). Nothing by default.
  virtual void setPhotoThumbnail(const QVExploreKey& key, const QImage& picture) {
    (void)key;
    (void)picture;
  }
};
