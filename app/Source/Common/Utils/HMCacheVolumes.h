// Where the preview caches keep their files: the browse disk-cache folder (the settings' own or the
// default) and the free-space query of a cache's volume, which the test binaries replace.
#pragma once

#include <QString>

#include <cstdint>
#include <functional>

#include "QVQtPath.h"

class HMSettings;
class IHMMainWindow;

namespace HMPreviewCaches {

// Free bytes of the volume holding path: 0 and the count, or an error.
using FreeBytesQuery = std::function<int(const QString& path, uint64_t* outBytes)>;
// The test binaries' query when one is set, else the volume's own figure.
FreeBytesQuery defaultFreeBytes();
// Test binaries only (app/tests/common): the free-space query of defaultFreeBytes, so that a
// launch under test does not depend on how full the machine's disk is. Empty restores statvfs.
void setDefaultFreeBytesForTesting(FreeBytesQuery query);

// The browse disk-cache folder (the window's makeDiskCacheLocation). warningPending is the
// window's once-per-run flag; the warning is asked of ask (answers true for Reset).
using DiskCacheWarning = std::function<bool(const QString& missingPath)>;
QVQtPath diskCacheLocation(HMSettings* settings, bool& warningPending, const DiskCacheWarning& ask);
// The browse disk-cache base the caches use: the window's (its warning box once per run), or
// without one the same resolution with its warning logged once per process.
QVQtPath browseCacheBase(IHMMainWindow* window);

}  // namespace HMPreviewCaches
