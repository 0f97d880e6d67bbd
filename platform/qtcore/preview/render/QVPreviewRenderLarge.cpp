// The large views' roads through the document framework's readers and the raw engine's decode.
#include "QVPreviewRenderLarge.h"

#include <CoreFoundation/CFArray.h>
#include <CoreFoundation/CFURL.h>

#include <QFile>

#include <algorithm>
#include <array>
#include <cmath>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "QVImage.h"
#include "QVImageFormat.h"
#include "QVImageFormatOptions.h"
#include "QVLumora.h"
#include "QVPreviewPicture.h"
#include "QVPreviewRender.h"
#include "QVPreviewResize.h"

namespace {

// Pictures whose pixels a memory image reads in place, by their first row's address: each is
// held until its image lets the pixels go (from whichever thread releases the image last).
std::mutex gLargeHeldPicturesLock;
std::unordered_map<const void*, QImage>& LargeHeldPictures() {
  static auto* pictures = new std::unordered_map<const void*, QImage>;
  return *pictures;
}

void LargeReleaseHeldPicture(void* buffer) {
  QImage picture;  // freed outside the lock
  std::lock_guard<std::mutex> hold(gLargeHeldPicturesLock);
  auto found = LargeHeldPictures().find(buffer);
  if (found == LargeHeldPictures().end()) return;
  picture = std::move(found->second);
  LargeHeldPictures().erase(found);
}

// A memory image over an 8-bit RGB picture's own rows, or null when its rows are not packed
// (a width whose rows QImage pads). The picture is shared, never written: a holder of another
// copy that writes into it gets its own pixels first, so the image's stay as they are.
QVImageRef LargeImageOverPicture(const QImage& picture) {
  if (picture.format() != QImage::Format_RGB888 || picture.bytesPerLine() != qsizetype(picture.width()) * 3)
    return nullptr;
  void* rows = const_cast<uchar*>(picture.constBits());
  QVImageRef image = nullptr;
  if (QVImageCreateMemory(_QVRect{0, 0, picture.width(), picture.height()}, 8, 3, kQVColorSpaceRGB, 0, rows, &image))
    return nullptr;
  {
    std::lock_guard<std::mutex> hold(gLargeHeldPicturesLock);
    if (!LargeHeldPictures().emplace(rows, picture).second) {
      // The same pixels under another image already: this one copies them instead.
      QVImageRelease(image);
      return nullptr;
    }
  }
  if (QVImageSetFreeCB(image, &LargeReleaseHeldPicture)) {
    QVImageRelease(image);
    LargeReleaseHeldPicture(rows);
    return nullptr;
  }
  return image;
}

struct LargeURL {
  CFURLRef url = nullptr;
  explicit LargeURL(const QString& path) {
    const QByteArray bytes = QFile::encodeName(path);
    url = CFURLCreateFromFileSystemRepresentation(
        kCFAllocatorDefault, reinterpret_cast<const UInt8*>(bytes.constData()), CFIndex(bytes.size()), false);
  }
  ~LargeURL() {
    if (url) CFRelease(url);
  }
};

struct LargeDoc {
  QVDocRef doc = nullptr;
  ~LargeDoc() {
    if (doc) QVDocRelease(doc);
  }
  QVDocRef take() {
    QVDocRef out = doc;
    doc = nullptr;
    return out;
  }
};

struct LargeOptions {
  QVImageFormatOptionsRef options = QVImageFormatOptionsCreate();
  ~LargeOptions() { QVImageFormatOptionsRelease(options); }
};

bool IsRawType(QVImageFormatType type) { return type == kQVImageFormatRaw || type == kQVImageFormatDNG; }

// sRGB's encoding of linear values 0 ... 1 in kSteps steps.
constexpr int kSteps = 16384;
const std::array<uint8_t, kSteps + 1>& SrgbTable() {
  static const std::array<uint8_t, kSteps + 1> table = [] {
    std::array<uint8_t, kSteps + 1> t{};
    for (int i = 0; i <= kSteps; ++i) {
      const double v = double(i) / kSteps;
      const double e = v <= 0.0031308 ? 12.92 * v : 1.055 * std::pow(v, 1 / 2.4) - 0.055;
      t[size_t(i)] = uint8_t(std::clamp(std::lround(e * 255.0), 0L, 255L));
    }
    return t;
  }();
  return table;
}

// The raw engine's balanced camera RGB (16 bits, white at 65535) through its camera matrix into
// sRGB, 8 bits: the picture a raw developer shows before any edit.
int SceneToPicture(QVImageRef image, const QVLumoraSceneInfo& info, QImage* out) {
  const _QVRect bounds = QVImageGetBounds(image);
  if (bounds.width <= 0 || bounds.height <= 0) return 1026;
  if (!QVPreviewPicture::withinPixelLimit(bounds.width, bounds.height)) return 1002;
  QImage picture(bounds.width, bounds.height, QImage::Format_RGB888);
  if (picture.isNull()) return 1002;
  std::array<float, 9> m{};
  bool identity = true;
  for (int i = 0; i < 9; ++i) m[size_t(i)] = info.rgbFromCamera[i];
  for (int i = 0; i < 9; ++i) identity = identity && m[size_t(i)] == 0.0f;
  if (identity) m = {1, 0, 0, 0, 1, 0, 0, 0, 1};  // no matrix known: the camera's RGB as it is
  const auto& table = SrgbTable();
  constexpr int kBand = 64;
  std::vector<uint16_t> rows(size_t(bounds.width) * 3 * kBand);
  for (int y0 = 0; y0 < bounds.height; y0 += kBand) {
    const int h = std::min(kBand, bounds.height - y0);
    if (int err = QVImageRead(image, _QVRect{bounds.x, bounds.y + y0, bounds.width, h}, 0, 2, rows.data(),
                              int64_t(bounds.width) * 6))
      return err;
    for (int r = 0; r < h; ++r) {
      const uint16_t* in = rows.data() + size_t(r) * bounds.width * 3;
      uchar* line = picture.scanLine(y0 + r);
      for (int x = 0; x < bounds.width; ++x) {
        const float c[3] = {in[x * 3] / 65535.0f, in[x * 3 + 1] / 65535.0f, in[x * 3 + 2] / 65535.0f};
        for (int k = 0; k < 3; ++k) {
          const float v = m[size_t(k * 3)] * c[0] + m[size_t(k * 3 + 1)] * c[1] + m[size_t(k * 3 + 2)] * c[2];
          line[x * 3 + k] = table[size_t(std::clamp(v, 0.0f, 1.0f) * kSteps + 0.5f)];
        }
      }
    }
  }
  *out = QVPreviewResize::orient(picture, info.orientation);
  return out->isNull() ? 1002 : 0;
}

// The largest image among a document's previews (borrowed), or null.
QVImageRef LargestPreview(QVDocRef doc) {
  CFArrayRef previews = doc ? QVDocGetAllPreviews(doc) : nullptr;
  if (!previews) return nullptr;
  QVImageRef largest = nullptr;
  int64_t largestArea = 0;
  for (CFIndex i = 0; i < CFArrayGetCount(previews); ++i) {
    auto image = static_cast<QVImageRef>(const_cast<void*>(CFArrayGetValueAtIndex(previews, i)));
    const int64_t area = int64_t(QVImageGetWidth(image)) * QVImageGetHeight(image);
    if (area > largestArea) {
      largest = image;
      largestArea = area;
    }
  }
  CFRelease(previews);
  return largest;
}

}  // namespace

bool QVPreviewRenderLarge::coversFrame(QSize preview, QSize frame, int orientation) {
  if (preview.isEmpty() || frame.isEmpty()) return false;
  const QSize upright = orientation >= 5 && orientation <= 8 ? frame.transposed() : frame;
  return preview.width() >= kEmbeddedCoverage * upright.width() &&
         preview.height() >= kEmbeddedCoverage * upright.height();
}

QVDocRef QVPreviewRenderLarge::createDocOfPicture(const QImage& source) {
  if (source.isNull()) return nullptr;
  const QImage picture =
      source.format() == QImage::Format_RGB888 ? source : source.convertToFormat(QImage::Format_RGB888);
  const _QVRect bounds{0, 0, picture.width(), picture.height()};
  // The document reads the picture's rows where they are when it can (a whole picture less to
  // copy and hold); else it gets its own copy of them.
  QVImageRef image = LargeImageOverPicture(picture);
  if (!image) {
    if (QVImageCreateWithParams2(bounds, 8, 3, kQVColorSpaceRGB, 0, kQVImageDataSourceMemory, &image)) return nullptr;
    for (int y = 0; y < picture.height(); ++y) {
      if (QVImageWrite(image, _QVRect{0, y, picture.width(), 1}, 0, 2, picture.constScanLine(y), picture.width() * 3)) {
        QVImageRelease(image);
        return nullptr;
      }
    }
  }
  QVDocRef doc = QVDocCreateWithParams(bounds, kQVColorSpaceRGB, 8, 3, 1, 72.0, 72.0);
  if (doc) {
    QVDocSetCompositeImage(doc, image);
    // The previews' pixels are sRGB: an edit stack built over the document converts from it.
    if (QVColorProfileRef srgb = QVColorProfileCreateStandard(kQVColorProfileStandardSRGB)) {
      QVDocSetColorProfile(doc, srgb);
      QVColorProfileRelease(srgb);
    }
  }
  QVImageRelease(image);
  return doc;
}

bool QVPreviewRenderLarge::isDrawable(QVDocRef doc) {
  QVImageRef image = doc ? QVDocGetCompositeOrFirstLayerImage(doc) : nullptr;
  if (!image) return false;
  const int32_t planes = QVImageGetNumPlanes(image), bytes = QVImageGetPlaneBytes(image);
  const int32_t w = QVImageGetWidth(image), h = QVImageGetHeight(image);
  return planes >= 1 && planes <= 4 && (bytes == 1 || bytes == 2 || bytes == 4) && w > 0 && h > 0 &&
         QVPreviewPicture::withinPixelLimit(w, h);
}

QVPreviewLargeResult QVPreviewRenderLarge::rawRender(const QString& path, bool halfSize, int threads,
                                                     QVProgressRef progress, QSize fitSize) {
  QVPreviewLargeResult result;
  LargeURL url(path);
  if (!url.url) {
    result.error = 1005;
    return result;
  }
  QVLumoraSceneInfo info{};
  if ((result.error = QVImageFormatGetRawSceneInfo(url.url, &info))) return result;
  // The scale the fit takes the frame to (never above 1): above one half, a half is too small.
  if (halfSize && fitSize.width() > 0 && fitSize.height() > 0 && info.fullWidth > 0 && info.fullHeight > 0) {
    const double fit = std::min(
        {double(fitSize.width()) / double(info.fullWidth), double(fitSize.height()) / double(info.fullHeight), 1.0});
    if (fit > 0.5) halfSize = false;
  }
  result.road = QString::fromLatin1(halfSize ? "raw-proxy" : "raw-render");
  const int64_t w = halfSize ? (info.fullWidth + 1) / 2 : info.fullWidth;
  const int64_t h = halfSize ? (info.fullHeight + 1) / 2 : info.fullHeight;
  // What the file says of its size is bounded before anything is decoded.
  if (!QVPreviewPicture::withinPixelLimit(w, h)) {
    result.error = 1002;
    return result;
  }
  QVImageRef image = nullptr;
  result.error = QVImageFormatDecodeRawScene(url.url, halfSize, false, std::max(1, threads), progress, &image, &info);
  if (result.error) return result;
  QImage picture;
  result.error = SceneToPicture(image, info, &picture);
  QVImageRelease(image);
  if (result.error) return result;
  result.doc = createDocOfPicture(picture);
  if (!result.doc) result.error = 1002;
  return result;
}

QVPreviewLargeResult QVPreviewRenderLarge::fullSize(const QString& path, int threads, QVProgressRef progress) {
  QVPreviewLargeResult result;
  LargeURL url(path);
  if (!url.url) {
    result.error = 1005;
    return result;
  }
  const QVImageFormatType type = QVImageFormatGetTypeFromPath(url.url);
  if (IsRawType(type)) {
    QVLumoraSceneInfo info{};
    const bool known = QVImageFormatGetRawSceneInfo(url.url, &info) == 0 && info.fullWidth > 0 && info.fullHeight > 0;
    if (known && !QVPreviewPicture::withinPixelLimit(info.fullWidth, info.fullHeight)) {
      result.error = 1002;
      return result;
    }
    // The embedded previews that reach the coverage, decoded: their real sizes, not what the
    // file claims of them, are weighed again below.
    LargeDoc previews;
    LargeOptions options;
    if (known) {
      QVImageFormatOptionsSetPreviewTypes(options.options, kQVPreviewRequestedSize);
      const auto reach = [](int32_t side) { return std::max(1, int32_t(std::ceil(kEmbeddedCoverage * side))); };
      QVImageFormatOptionsSetRequestedPreviewSize(options.options,
                                                  _QVSize{reach(info.fullWidth), reach(info.fullHeight)});
    } else {
      // Without the sensor's size there is nothing to reach: every preview whole, the largest
      // stands for the photo (a reduced decode of it would be shown as its full size).
      QVImageFormatOptionsSetPreviewTypes(options.options, kQVPreviewAny);
    }
    const int read = QVImageFormatGetPreviews2(url.url, options.options, progress, &previews.doc);
    if (read == 1007) {
      result.error = read;
      return result;
    }
    QVImageRef largest = read == 0 ? LargestPreview(previews.doc) : nullptr;
    const QSize size = largest ? QSize(QVImageGetWidth(largest), QVImageGetHeight(largest)) : QSize();
    if (largest && (!known || coversFrame(size, QSize(info.fullWidth, info.fullHeight), info.orientation))) {
      QImage picture;
      if ((result.error = QVPreviewPicture::fromImage(largest, &picture))) return result;
      result.road = QStringLiteral("embedded");
      result.doc = createDocOfPicture(picture);
      if (!result.doc) result.error = 1002;
      return result;
    }
    if (!known) {
      result.error = 1026;
      return result;
    }
    return rawRender(path, false, threads, progress);
  }
  result.road = QStringLiteral("composite");
  LargeDoc read;
  LargeOptions options;
  QVImageFormatOptionsSetCompositeOnly(options.options, 1);
  QVImageFormatOptionsSetThreadCount(options.options, std::max(1, threads));
  if ((result.error = QVImageFormatCreateDocFromFile(url.url, progress, options.options, &read.doc))) return result;
  if (!read.doc) {
    result.error = 1026;
    return result;
  }
  if (const int32_t damage = QVDocGetReadDamage(read.doc)) {
    result.error = damage;
    return result;
  }
  QVImageRef image = QVDocGetCompositeOrFirstLayerImage(read.doc);
  if (!image) {
    result.error = 1026;
    return result;
  }
  if (!QVPreviewPicture::withinPixelLimit(QVImageGetWidth(image), QVImageGetHeight(image))) {
    result.error = 1002;
    return result;
  }
  result.doc = read.take();
  return result;
}

QVPreviewLargeResult QVPreviewRenderLarge::rawProxy(const QString& path, int threads, QVProgressRef progress,
                                                    QSize fitSize) {
  if (!QVPreviewRender::isRaw(path)) {
    QVPreviewLargeResult result;
    result.road = QStringLiteral("raw-proxy");
    result.error = 1026;
    return result;
  }
  return rawRender(path, true, threads, progress, fitSize);
}

QVPreviewLargeResult QVPreviewRenderLarge::fit(const QString& path, QSize size, QVProgressRef progress) {
  QVPreviewLargeResult result;
  result.road = QStringLiteral("fit");
  QVPreviewRenderResult rendered = QVPreviewRender::render(path, size, progress);
  if ((result.error = rendered.error)) return result;
  result.picture = rendered.picture;
  result.doc = createDocOfPicture(rendered.picture);
  if (!result.doc) result.error = 1002;
  return result;
}
