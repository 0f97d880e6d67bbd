// Cached preview pixels in pages of their own: one anonymous mapping per picture, its length in
// a header before the pixels, unmapped by the image's clean-up when its last copy goes.
#include "QVPreviewPicturePages.h"

#include <QColorSpace>

#include <sys/mman.h>

#include <cstddef>
#include <cstring>
#include <mutex>

namespace {

// The header before the pixels: the mapping's length, on a line of its own so the pixels keep
// the alignment Qt gives its own buffers.
constexpr size_t kPicturePagesHeader = 64;
// Smaller pictures stay in malloc's heaps, which reuse small holes well; a mapping each would
// only spend the process's mapping count.
constexpr size_t kPicturePagesFrom = size_t(256) << 10;

std::mutex sCopyHookLock;
std::function<void()> sCopyHook;

void PicturePagesFree(void* mapping) {
  size_t length = 0;
  std::memcpy(&length, mapping, sizeof length);
  ::munmap(mapping, length);
}

}  // namespace

QImage QVPreviewPicturePages::own(const QImage& picture) {
  if (picture.isNull() || size_t(picture.sizeInBytes()) < kPicturePagesFrom) return picture;
  const size_t bytes = size_t(picture.sizeInBytes());
  const size_t length = kPicturePagesHeader + bytes;
  void* mapping = ::mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (mapping == MAP_FAILED) return picture;
  std::memcpy(mapping, &length, sizeof length);
  {
    std::function<void()> hook;
    {
      std::lock_guard<std::mutex> hold(sCopyHookLock);
      hook = sCopyHook;
    }
    if (hook) hook();
  }
  auto* pixels = static_cast<uchar*>(mapping) + kPicturePagesHeader;
  std::memcpy(pixels, picture.constBits(), bytes);
  QImage owned(pixels, picture.width(), picture.height(), picture.bytesPerLine(), picture.format(),
               &PicturePagesFree, mapping);
  if (owned.isNull()) {
    ::munmap(mapping, length);
    return picture;
  }
  owned.setColorSpace(picture.colorSpace());
  owned.setDotsPerMeterX(picture.dotsPerMeterX());
  owned.setDotsPerMeterY(picture.dotsPerMeterY());
  owned.setDevicePixelRatio(picture.devicePixelRatio());
  if (picture.format() == QImage::Format_Indexed8 || picture.format() == QImage::Format_Mono ||
      picture.format() == QImage::Format_MonoLSB)
    owned.setColorTable(picture.colorTable());
  return owned;
}

void QVPreviewPicturePages::setCopyHookForTesting(std::function<void()> hook) {
  std::lock_guard<std::mutex> hold(sCopyHookLock);
  sCopyHook = std::move(hook);
}
