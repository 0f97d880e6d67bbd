// Which preview disk caches a job may read first and write back: asked by the preview service
// on its threads for each job it starts.
#pragma once

#include <QString>

#include "QVExploreKey.h"

class QVImageCacheCollection;

class IPreviewSvcDiskCacheProvider {
 public:
  virtual ~IPreviewSvcDiskCacheProvider() = default;
  // 0 and a collection with one reference for the service in *outCollection (null: none);
  // *outCreated says whether the provider made it for this call.
  virtual int createCacheCollection(const QVExploreKey& key, const QString& clientName,
                                    QVImageCacheCollection** outCollection, bool* outCreated) = 0;
};
