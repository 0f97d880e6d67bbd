// The preview, graphics-processor and disk-cache preferences of the settings object that do
// more than read or replace their member.
#include "HMSettings.h"

namespace {

// The browse previews get this share of the disk cache, taken as the single-precision value
// it has always been stored in (0.8999999761581421), so 5000 megabytes give 4499 and 500.
constexpr double kBrowseShare = double(0.9f);

}  // namespace

int HMSettings::browseDiskCacheSize() const { return int(double(diskCacheSize()) * kBrowseShare); }

int HMSettings::exportDiskCacheSize() const { return int(double(diskCacheSize()) * (1.0 - kBrowseShare)); }
