// Which preview disk caches a job may read first and write back: asked by the preview service
// on its threads for each job it starts.
#pragma once

#include <QString>

#include "QVExploreKey.h"

class QVImageCacheCollection;

class IPreviewSvcDiskCacheProvider {
 public:
  virtual ~IPreviewSvcDiskCacheProvider() = default;
  // True when a collection was made: outCollection then holds it with one reference for the
  // service. outWriteBack (true when the service asks) says whether the job writes what it
  // rendered back to the caches (false: it only reads them).
  virtual bool createCacheCollection(const QVExploreKey& key, const QString& clientName,
                                     QVImageCacheCollection*& outCollection, bool& outWriteBack) = 0;
};
