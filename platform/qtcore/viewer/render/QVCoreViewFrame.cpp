// A view's frame made from the provider's image: resampled to the view's pixels, in display colours.
#include "render/QVCoreViewFrame.h"

#include <QElapsedTimer>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "QVImage.h"
#include "QVImageLimits.h"
#include "QVPreviewPicture.h"
#include "render/QVCoreViewDisplayCube.h"

namespace {
bool Near(float a, float b) { return std::fabs(a - b) <= 1e-4f * std::max(1.0f, std::fabs(b)); }
bool Whole(float v) { return v == std::floor(v); }
}  // namespace

bool QVCoreViewFrame::sameAs(const QVCoreViewFrameJob& job) const {
  const QVCoreImage* image = job.image.get();
  if (!image || image->image() != pixels || image->scale() != scale) return false;
  const _QVRectF e = image->extent();
  return e.x == extent.x && e.y == extent.y && e.width == extent.width && e.height == extent.height && job.mag == mag &&
         job.region == region && job.color == color && job.epoch == epoch && image->generation() == generation;
}

bool QVCoreViewFrame::holds(const QVCoreViewFrameJob& job, const QRect& visible) const {
  const QVCoreImage* image = job.image.get();
  if (!image || image->image() != pixels || image->scale() != scale || visible.isEmpty()) return false;
  const _QVRectF e = image->extent();
  return e.x == extent.x && e.y == extent.y && e.width == extent.width && e.height == extent.height && job.mag == mag &&
         job.color == color && job.epoch == epoch && image->generation() == generation &&
         covered.translated(region.topLeft()).contains(visible);
}

QRect QVCoreViewFrame::coveredPart(const QVCoreImage& image, float mag, const QRect& region) {
  const float sigma = image.scale() > 0 ? image.scale() : 1.0f;
  const _QVRectF e = image.extent();
  const float k = mag / sigma;  // frame pixels per image pixel
  const QRectF imageInFrame(e.x * k - region.x(), e.y * k - region.y(), image.width() * k, image.height() * k);
  return QRect(QPoint(int(std::lround(imageInFrame.left())), int(std::lround(imageInFrame.top()))),
               QPoint(int(std::lround(imageInFrame.right())) - 1, int(std::lround(imageInFrame.bottom())) - 1))
      .intersected(QRect(QPoint(0, 0), region.size()));
}

bool QVCoreViewFrame::copiesRows(const QVCoreImage& image, float mag) {
  const float sigma = image.scale() > 0 ? image.scale() : 1.0f;
  const _QVRectF e = image.extent();
  return !image.isEmpty() && Near(mag / sigma, 1.0f) && Whole(e.x * (mag / sigma)) && Whole(e.y * (mag / sigma)) &&
         QVImageGetNumPlanes(image.image()) == 3 && QVImageGetPlaneBytes(image.image()) == 1 &&
         QVImageGetColorSpaceType(image.image()) != kQVColorSpaceGray;
}

int QVCoreViewFrame::prepare(const QVCoreViewFrameJob& job, QVCoreViewFrame& out, QImage reuse) {
  QElapsedTimer clock;
  clock.start();
  const QVCoreImage* image = job.image.get();
  if (!image || image->isEmpty() || job.region.isEmpty() || !(job.mag > 0)) return kQVResultBadParam;
  if (!QVPreviewPicture::withinPixelLimit(job.region.width(), job.region.height())) return kQVResultNotCreated;
  const float sigma = image->scale() > 0 ? image->scale() : 1.0f;
  const _QVRectF e = image->extent();
  const float k = job.mag / sigma;  // frame pixels per image pixel
  // The part of the region the image has pixels for (a render of another region or scale
  // covers only some of it); the rest is never drawn.
  const QRect covered = coveredPart(*image, job.mag, job.region);
  if (covered.isEmpty()) return kQVResultBadParam;
  QImage picture;
  std::vector<uint8_t> rows;
  const std::shared_ptr<const QVCoreViewDisplayCube> cube =
      QVCoreViewDisplayCube::cubeFor(image->colorProfile(), job.color);
  // The image is the region itself at the frame's magnification: taken as it is.
  const bool exact = Near(k, 1.0f) && Near(e.x * k, float(job.region.x())) && Near(e.y * k, float(job.region.y())) &&
                     image->width() == job.region.width() && image->height() == job.region.height();
  if (exact && QVImageGetNumPlanes(image->image()) == 3 && QVImageGetPlaneBytes(image->image()) == 1 &&
      QVImageGetColorSpaceType(image->image()) != kQVColorSpaceGray) {
    // 8-bit RGB, as a render for the screen comes: its rows read once into the picture's.
    const _QVRect bounds = QVImageGetBounds(image->image());
    rows.resize(size_t(bounds.width) * size_t(bounds.height) * 3);
    if (int err = QVImageRead(image->image(), bounds, 0, 2, rows.data(), int64_t(bounds.width) * 3)) return err;
    picture = QImage(rows.data(), bounds.width, bounds.height, qsizetype(bounds.width) * 3, QImage::Format_RGB888);
  } else if (exact) {
    if (int err = QVPreviewPicture::fromImage(image->image(), &picture)) return err;
  } else if (Near(k, 1.0f) && Whole(e.x - float(job.region.x())) && Whole(e.y - float(job.region.y())) &&
             QVImageGetNumPlanes(image->image()) == 3 && QVImageGetPlaneBytes(image->image()) == 1 &&
             QVImageGetColorSpaceType(image->image()) != kQVColorSpaceGray) {
    // One image pixel to one frame pixel at a whole offset (a pan at the image's own scale): the
    // covered part read as it is, which the bilinear warp would give too, at a copy's cost.
    const int32_t w = job.region.width(), h = job.region.height();
    const _QVRect bounds = QVImageGetBounds(image->image());
    const int32_t dx = job.region.x() - int32_t(std::lround(e.x)), dy = job.region.y() - int32_t(std::lround(e.y));
    if (reuse.size() == QSize(w, h) && reuse.depth() == 32 && reuse.reinterpretAsFormat(QImage::Format_RGBX8888))
      picture = std::move(reuse);
    else
      picture = QImage(w, h, QImage::Format_RGBX8888);
    if (picture.isNull() || picture.bytesPerLine() != qsizetype(w) * 4) return kQVResultNoMemory;
    // Row by row through one row of three-byte pixels into the four-byte ones (the fourth opaque).
    rows.resize(size_t(covered.width()) * 3);
    for (int32_t y = covered.top(); y <= covered.bottom(); ++y) {
      const _QVRect from{bounds.x + covered.x() + dx, bounds.y + y + dy, covered.width(), 1};
      if (int err = QVImageRead(image->image(), from, 0, 2, rows.data(), int64_t(rows.size()))) return err;
      uint8_t* to = picture.scanLine(y) + size_t(covered.x()) * 4;
      const uint8_t* rgb = rows.data();
      for (int32_t x = 0; x < covered.width(); ++x, rgb += 3, to += 4) {
        to[0] = rgb[0];
        to[1] = rgb[1];
        to[2] = rgb[2];
        to[3] = 255;
      }
    }
  } else {
    const int32_t w = job.region.width(), h = job.region.height();
    const int32_t planes = QVImageGetNumPlanes(image->image());
    const bool rgb = planes == 3 && QVImageGetColorSpaceType(image->image()) != kQVColorSpaceGray;
    // Without a display cube to apply to its 8-bit RGB rows, an RGB frame is warped straight
    // into four-byte pixels (the fourth made opaque), which the 32-bit picture takes in place.
    const bool rgbx = rgb && QVImageGetPlaneBytes(image->image()) == 1 && !cube;
    QVImageRef target = nullptr;
    const _QVRect bounds{0, 0, w, h};
    int err = 0;
    if (rgbx) {
      picture = QImage(w, h, QImage::Format_RGBX8888);
      if (picture.isNull() || picture.bytesPerLine() != qsizetype(w) * 4) return kQVResultNoMemory;
      err = QVImageCreateMemory(bounds, 8, 4, kQVColorSpaceRGB, 1, picture.bits(), &target);
    } else if (rgb) {
      // Straight into the rows the picture wraps.
      rows.resize(size_t(w) * size_t(h) * 3);
      err = QVImageCreateMemory(bounds, 8, 3, kQVColorSpaceRGB, 0, rows.data(), &target);
    } else {
      err = QVImageCreateWithParams2(bounds, 8, std::clamp(planes, 1, 4), QVImageGetColorSpaceType(image->image()),
                                     QVImageGetTransparency(image->image()), kQVImageDataSourceMemory, &target);
    }
    if (err) return err;
    // Image pixel i lies at (i + extent origin) * k on the photo at the frame's magnification.
    const QVAffineTransform transform{k, 0, 0, k, e.x * k - float(job.region.x()), e.y * k - float(job.region.y())};
    const _QVRect inside{covered.x(), covered.y(), covered.width(), covered.height()};
    err = QVImageTransformImageWithMethodReplicatingEdges(image->image(), target, inside, transform, 2);
    if (!err && !rgb) err = QVPreviewPicture::fromImage(target, &picture);
    QVImageRelease(target);
    if (err) return err;
    if (rgb && !rgbx) picture = QImage(rows.data(), w, h, qsizetype(w) * 3, QImage::Format_RGB888);
  }
  if (cube) cube->apply(picture);
  if (picture.format() == QImage::Format_RGBX8888) {
    picture.convertTo(QImage::Format_RGB32);
    out.image = std::move(picture);
  } else {
    out.image = picture.convertToFormat(QImage::Format_RGB32);
  }
  if (out.image.isNull()) return kQVResultNotCreated;
  out.mag = job.mag;
  out.region = job.region;
  out.covered = covered;
  out.photoRect = QRectF(job.region.x() / double(job.mag), job.region.y() / double(job.mag),
                         job.region.width() / double(job.mag), job.region.height() / double(job.mag));
  out.epoch = job.epoch;
  out.serial = job.serial;
  out.generation = image->generation();
  out.levelSize = QSize(image->width(), image->height());
  out.source = job.image;
  out.pixels = image->image();
  out.extent = e;
  out.scale = image->scale();
  out.color = job.color;
  out.askedNs = job.askedNs;
  out.prepareMs = double(clock.nsecsElapsed()) / 1e6;
  return 0;
}
