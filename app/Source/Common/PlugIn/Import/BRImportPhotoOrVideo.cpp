// A grid's import item: its fields and its thumbnail under the item's own lock.
#include "BRImportPhotoOrVideo.h"

// Fills a grid item from its key, folder, name and kind, and copies its thumbnail in and out under
// a mutex, so one thread can set the image while another reads it.
BRImportPhotoOrVideo::BRImportPhotoOrVideo(const QVExploreKey& itemKey, const QVExploreKey& parent,
                                           const QString& fileName, const QString& device, int kind)
    : parentKey(parent), deviceId(device), type(kind) {
  // Inherited members cannot stand in the initializer list.
  key = itemKey;
  name = fileName;
  isVideo = kind == kVideo;
}

bool BRImportPhotoOrVideo::hasThumb() const {
  std::lock_guard<std::mutex> hold(fThumbLock);
  return !fThumb.isNull();
}

void BRImportPhotoOrVideo::setThumb(const QImage& image) {
  std::lock_guard<std::mutex> hold(fThumbLock);
  fThumb = image;
}

QImage BRImportPhotoOrVideo::thumb() const {
  std::lock_guard<std::mutex> hold(fThumbLock);
  return fThumb;
}
