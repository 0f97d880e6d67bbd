// The light browser controller's preview disk cache: the stand-alone editions' own.
#include "BLCtrlr.h"
#include "QVStandaloneDiskCache.h"

QVQtPath BLCtrlr::getStandaloneDiskCachePath(const QVQtPath& base) { return QVStandaloneDiskCache::path(base); }

QVImageCacheParams* BLCtrlr::createStandaloneDiskCacheParams() { return QVStandaloneDiskCache::createParams(); }
