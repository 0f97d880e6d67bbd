// The stand-alone editions' preview disk cache: the edition's cache folder below the browse
// disk-cache base, with its "FastBrowse" folder (0700, made only as a real folder) and database.
#pragma once

#include "QVQtPath.h"

class QVImageCacheParams;

namespace QVStandaloneDiskCache {

// New preview-cache parameters of the edition (the caller owns them), null when the cache folder
// cannot be made.
QVImageCacheParams* createParams();
// The edition's cache folder below a base folder (the base itself for an edition without one).
QVQtPath path(const QVQtPath& base);

}  // namespace QVStandaloneDiskCache
