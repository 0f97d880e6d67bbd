// The caches the launch sets up for previews and image records: the preview service's memory
// cache and workers, the tile store's folder and its clean-up, and the browse disk-cache folder.
// The window's start-up steps are thin calls into these.
#pragma once

#include <QSize>
#include <QString>

#include <cstdint>
#include <functional>


class HMSettings;
class QWidget;

namespace HMPreviewCaches {

// The smallest preview memory cache, in units of 1024 bytes.
constexpr uint64_t kMinPreviewMemoryCacheKiB = 1200000;
// The free space a chosen tile-store volume must have.
constexpr uint64_t kMinTileStoreFreeBytes = 2147483648ull;
// Appended to the product name for the tile store's folder.
constexpr const char* kMemCacheDir = " Cache";

// The image memory of the budgets: truncate(physical × percent / 100) when percent > 0, else
// all of physical memory.
uint64_t imageMemoryBase(uint64_t physicalMemory, double imagePercent);
// The preview memory cache: truncate(base × (previewPercent / 100) / 1024), single precision,
// at least kMinPreviewMemoryCacheKiB.
uint64_t previewMemoryCacheKiB(uint64_t physicalMemory, double imagePercent, int previewPercent);
// Threads of each preview worker class: processors − 2 with at least 3, else 1.
int previewWorkerThreads(int processors);

// Starts the preview service: key, sizes (logged), the service with the product and working
// colour space, its tools, bad-file provider and configuration, memory cache and workers, then
// paused until the launch resumes it. A failing start is logged and returned, the service left
// unconfigured. maxPreviewSize and fitSize come from the screens.
int startPreviewService(HMSettings* settings, const QString& productKey, QSize maxPreviewSize, QSize fitSize);

// Removes what a tile store left in folder: walked breadth first, files (and links, as links)
// removed and counted, then the emptied subfolders innermost first; the folder itself stays.
// Never follows a link and never enters another mount (a bind mount too). Logs the count; 0.
// outRemoved (optional) gets the count of files tried.
int cleanupTileStore(const QString& folder, int* outRemoved = nullptr);

// What choosing the tile store needs from outside, replaceable by tests.
struct TileStoreHooks {
  // Free bytes of the volume holding path: 0 and the count, or an error.
  std::function<int(const QString& path, uint64_t* outBytes)> freeBytes;
  // The memory cache warning for a refused folder (the window's showMemoryCacheLocWarningDialog).
  std::function<void(const QString& path)> warn;
  // The application-data folder: 0 and the path, or the failing code.
  std::function<int(QString* outPath)> appDataFolder;
};
TileStoreHooks defaultTileStoreHooks();

// Chooses and prepares the tile store's folder and hands it and the memory budget to the image
// records: the settings' memory cache folder when it exists, is writable and has 2 GiB free,
// else (after the warning) the application-data folder; in it "<product> Cache", cleaned when it
// exists, made (0700) when not. A "<product> Cache" that is a link or no folder is refused:
// warning, then the application-data folder's (refused there too: ELOOP or ENOTDIR). 0 or the
// failing code; outFolder gets the folder.
int prepareTileStore(HMSettings* settings, const QString& productName, bool supportsNonDestructive, bool storeBuild,
                     const TileStoreHooks& hooks, QString* outFolder = nullptr);


// The two warnings as message boxes over parent.
void showMemoryCacheLocationWarning(QWidget* parent, HMSettings* settings, const QString& path);
bool showDiskCacheLocationWarning(QWidget* parent, const QString& missingPath);

}  // namespace HMPreviewCaches
