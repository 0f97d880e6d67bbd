// What a rotate asks of the browse views it serves: the photos the detail view shows, the browse
// model's file watcher held still, a change serial, the photo's previews dropped, and the views
// told of the turned photos (on the user-interface thread while the rotate's thread waits).
#pragma once

#include <QList>
#include <QString>

#include "QVExploreKey.h"

class PCUndoCmdRotateItem;

class IPCRotateViewDelegate {
 public:
  virtual ~IPCRotateViewDelegate() = default;
  virtual QList<QVExploreKey> detailViewKeys() = 0;
  virtual void setPauseFSWatcher(bool pause) = 0;
  // A new change serial of the photo's pictures.
  virtual int makeSerial(const QString& guid) = 0;
  // The photo's stored previews dropped so that they are made again.
  virtual void invalidatePreview(const QVExploreKey& key) = 0;
  // The views' pictures and cells of the turned photos.
  virtual void updateOrientation(const QList<PCUndoCmdRotateItem>& items) = 0;
};
