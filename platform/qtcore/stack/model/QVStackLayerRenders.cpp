// Layer renders into a core document and through the document compositor.
#include "model/QVStackLayerRenders.h"

#include <QPainter>
#include <QThread>
#include <algorithm>
#include <cmath>

#include "QVCoreImage.h"
#include "QVCoreImageUtils.h"
#include "QVDoc.h"
#include "QVEffects.h"
#include "QVGeometry.h"
#include "QVImage.h"
#include "QVLayer.h"
#include "QVLog.h"
#include "QVQtCF.h"
#include "model/QVStackLayerWarp.h"

namespace {
// The part of one of the render's planes at 100 % (its mask, its pixels' transparency) under its
// pixels, at their size (width x height): the whole plane for a render of the whole output, else
// the rectangle of the output the render's extent names at its scale. Null without the plane or
// when the picture cannot be made.
QImage PlaneUnderRender(const QVStackLayerRender& render, const QImage& mask, int32_t width, int32_t height) {
  if (mask.isNull() || width <= 0 || height <= 0) return QImage();
  const QVCoreImage* image = render.image.get();
  const float scale = image ? image->scale() : 0.0f;
  const _QVRectF e = image ? image->extent() : _QVRectF{0, 0, 0, 0};
  const float wholeW = render.size100.width * scale, wholeH = render.size100.height * scale;
  const bool part = scale > 0 && wholeW > 0 && wholeH > 0 &&
                    (std::fabs(e.x) > 0.5f || std::fabs(e.y) > 0.5f || std::fabs(float(width) - wholeW) > 1.0f ||
                     std::fabs(float(height) - wholeH) > 1.0f);
  if (!part)
    return mask.width() == width && mask.height() == height
               ? mask
               : mask.scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  const double kx = mask.width() / double(wholeW), ky = mask.height() / double(wholeH);
  QImage out(width, height, QImage::Format_Grayscale8);
  if (out.isNull()) return QImage();
  out.fill(255);
  QPainter painter(&out);
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  painter.drawImage(QRectF(0, 0, width, height), mask, QRectF(e.x * kx, e.y * ky, width * kx, height * ky));
  return out;
}

QImage MaskUnderRender(const QVStackLayerRender& render, int32_t width, int32_t height) {
  return PlaneUnderRender(render, render.mask, width, height);
}

// What the compositor takes as the render's mask: the mask times the pixels' own transparency, each
// under the render as MaskUnderRender places it; either alone where the other is null.
QImage CoverageUnderRender(const QVStackLayerRender& render, int32_t width, int32_t height) {
  QImage mask = PlaneUnderRender(render, render.mask, width, height);
  const QImage alpha = PlaneUnderRender(render, render.transparency, width, height);
  if (mask.isNull() || alpha.isNull()) return mask.isNull() ? alpha : mask;
  if (mask.size() != alpha.size()) return QImage();
  mask.detach();
  for (int y = 0; y < mask.height(); ++y) {
    uchar* out = mask.scanLine(y);
    const uchar* a = alpha.constScanLine(y);
    for (int x = 0; x < mask.width(); ++x) out[x] = uchar((uint32_t(out[x]) * a[x] + 127u) / 255u);
  }
  return mask;
}

bool Transformed(const QVOrientation& t) {
  return t.translationX != 0 || t.translationY != 0 || t.scaleX != 1 || t.scaleY != 1 || t.angle != 0;
}

// Whether the render is a part of a transformed layer's output (warped into its target).
bool WarpedPart(const QVStackLayerRender& render) {
  return Transformed(render.transform) && render.warpTarget.width > 0 && render.warpTarget.height > 0 &&
         render.warpWhole.width > 0 && render.warpWhole.height > 0;
}

// The size the layer covers in the document: the target of a warped part, else its render's.
QSize LayerSize(const QVStackLayerRender& render) {
  if (WarpedPart(render)) return QSize(render.warpTarget.width, render.warpTarget.height);
  const QVImageRef pixels = render.image->image();
  return QSize(QVImageGetWidth(pixels), QVImageGetHeight(pixels));
}

// The layer's mask (with coverage: times its pixels' transparency) as it lies over the layer's
// pixels in the document: the part under the render, under the transform when there is one (into
// the target of a warped part). Null without either or when the picture cannot be made.
QImage PlacedMask(const QVStackLayerRender& render, float scale, bool coverage = false) {
  const QVImageRef pixels = render.image->image();
  const int32_t width = QVImageGetWidth(pixels), height = QVImageGetHeight(pixels);
  QImage fitted = coverage ? CoverageUnderRender(render, width, height) : MaskUnderRender(render, width, height);
  if (fitted.isNull() || !Transformed(render.transform)) return fitted;
  if (WarpedPart(render)) {
    const _QVRectF e = render.image->extent();
    return QVStackWarpLayerMaskPart(fitted, render.transform, scale, render.warpWhole, _QVPointF{e.x, e.y},
                                    render.warpTarget);
  }
  return QVStackWarpLayerMask(fitted, render.transform, scale);
}

// The layer mask over the layer's pixels as the compositor takes it (PlacedMask). 0; 1003 when
// the image cannot be made.
int AddLayerMask(QVLayerRef core, const QVStackLayerRender& render, int32_t width, int32_t height, float scale) {
  const QImage fitted = PlacedMask(render, scale, true);
  if (fitted.isNull() || fitted.width() != width || fitted.height() != height) {
    QV_LOG_EVENT(1003);
    return 1003;
  }
  QVImageRef image = nullptr;
  if (QVImageCreateWithParams2(QVRectMake(0, 0, width, height), 8, 1, kQVColorSpaceGray, 0, kQVImageDataSourceMemory,
                               &image) != 0 ||
      !image) {
    QV_LOG_EVENT(1003);
    return 1003;
  }
  int err = QVImageWrite(image, QVRectMake(0, 0, width, height), 0, -1, fitted.constBits(), fitted.bytesPerLine());
  if (err == 0) err = QVLayerCreateLayerMask2(core, image);
  QVImageRelease(image);
  if (err) QV_LOG_EVENT(err);
  return err;
}
}  // namespace

int QVStackLayersDoc(const std::vector<QVStackLayerRender>& renders, float scale, QVDocRef& outDoc) {
  outDoc = nullptr;
  if (renders.empty() || !renders.front().image || !renders.front().image->image()) {
    QV_LOG_EVENT(1026);
    return 1026;
  }
  const QVImageRef bottom = renders.front().image->image();
  const int32_t depth = QVImageGetDepth(bottom);
  for (const QVStackLayerRender& render : renders) {
    // The compositor blends 8- and 16-bit samples of one depth.
    const QVImageRef image = render.image ? render.image->image() : nullptr;
    if (!image || (depth != 8 && depth != 16) || QVImageGetDepth(image) != depth) {
      QV_LOG_EVENT(1025);
      return 1025;
    }
  }
  const _QVRect canvas = QVRectMake(0, 0, QVImageGetWidth(bottom), QVImageGetHeight(bottom));
  QVDocRef doc = QVDocCreateWithParams(canvas, kQVColorSpaceRGB, depth, 4, 0, 72.0, 72.0);
  if (!doc) {
    QV_LOG_EVENT(1003);
    return 1003;
  }
  for (const QVStackLayerRender& render : renders) {
    QVImageRef image = render.image->image();
    const QSize size = LayerSize(render);
    const _QVRect rect = QVRectMake(int32_t(std::lround(render.origin.x * scale)),
                                    int32_t(std::lround(render.origin.y * scale)), size.width(), size.height());
    QVQtCF::Ref<CFStringRef> name(QVQtCF::createString(render.name));
    QVLayerRef core = QVLayerCreateWithParams(name.get(), kQVColorSpaceRGB, depth, rect, 0, 0);
    if (!core) {
      QVDocRelease(doc);
      QV_LOG_EVENT(1003);
      return 1003;
    }
    // A render's image is shared with its owner, which may read it meanwhile (a viewer's road
    // composites off the viewer's thread): it is never moved in place. A layer placed elsewhere than
    // the image lies takes a copy to move.
    const QVOrientation& t = render.transform;
    const bool transformed = Transformed(t);
    const bool part = WarpedPart(render);
    // A warped part is a new image of its target at the origin.
    const _QVRect lies = part ? QVRectMake(0, 0, size.width(), size.height()) : QVImageGetBounds(image);
    const bool moved = lies.x != rect.x || lies.y != rect.y || lies.width != rect.width || lies.height != rect.height;
    QVImageRef placed = nullptr;
    if (part) {
      const _QVRectF e = render.image->extent();
      if (const int err = QVStackWarpLayerPart(image, t, scale, render.warpWhole, _QVPointF{e.x, e.y},
                                               render.warpTarget, &placed)) {
        QVLayerRelease(core);
        QVDocRelease(doc);
        return err;
      }
      image = placed;
    } else if (transformed) {
      if (const int err = QVStackWarpLayerImage(image, t, scale, &placed)) {
        QVLayerRelease(core);
        QVDocRelease(doc);
        return err;
      }
      image = placed;
    } else if (moved) {
      if (const int err = QVImageCreateCopy(image, &placed)) {
        QVLayerRelease(core);
        QVDocRelease(doc);
        QV_LOG_EVENT(err);
        return err;
      }
      image = placed;
    }
    QVLayerSetImage(core, image);
    if (moved) QVLayerSetBounds(core, rect);
    if (placed) QVImageRelease(placed);
    QVLayerSetBlend(core, render.mode == 0 ? kQVEffectsBlendNormal : render.mode);
    QVLayerSetOpacity(core, int32_t(std::lround(std::clamp(render.opacity, 0.0f, 1.0f) * 255.0f)));
    QVLayerSetVisible(core, render.visible ? 1 : 0);
    if (!render.mask.isNull() || !render.transparency.isNull())
      if (const int err = AddLayerMask(core, render, rect.width, rect.height, scale)) {
        QVLayerRelease(core);
        QVDocRelease(doc);
        return err;
      }
    // The document's index 0 is the top: each layer goes over the ones before it.
    QVDocAddLayer(doc, core, 0, 0);
    QVLayerRelease(core);
  }
  if (QVColorProfileRef profile = renders.front().image->colorProfile()) QVDocSetColorProfile(doc, profile);
  outDoc = doc;
  return 0;
}

namespace {
// The composite with one render's mask shown over it as the render's view: the mask placed over
// the canvas where the render lies (0 elsewhere). 0, or the effects' and images' codes.
int ShowMask(const QVStackLayerRender& render, float scale, QVImageRef composite) {
  const _QVRect canvas = QVImageGetBounds(composite);
  QImage plane(canvas.width, canvas.height, QImage::Format_Grayscale8);
  if (plane.isNull()) return 1003;
  plane.fill(0);
  const QSize size = LayerSize(render);
  const QPoint lies(int(std::lround(render.origin.x * scale)), int(std::lround(render.origin.y * scale)));
  {
    const QImage placed = PlacedMask(render, scale);
    if (placed.isNull() || placed.size() != size) return 1003;
    QPainter painter(&plane);
    painter.drawImage(lies, placed);
  }
  QVImageRef mask = nullptr;
  int err = QVImageCreateWithParams2(QVRectMake(canvas.x, canvas.y, canvas.width, canvas.height), 8, 1,
                                     kQVColorSpaceGray, 0, kQVImageDataSourceMemory, &mask);
  if (err == 0 && !mask) err = 1003;
  if (err == 0) err = QVImageWrite(mask, canvas, 0, -1, plane.constBits(), plane.bytesPerLine());
  if (err == 0) err = QVEffectsMaskView(composite, mask, render.maskView, composite);
  if (mask) QVImageRelease(mask);
  return err;
}
}  // namespace

int QVStackCompositeLayers(const std::vector<QVStackLayerRender>& renders, float scale, int32_t threads,
                           QVProgressRef progress, QVCoreImage*& outImage) {
  outImage = nullptr;
  QVDocRef doc = nullptr;
  if (int err = QVStackLayersDoc(renders, scale, doc)) return err;
  QVImageRef pixels = nullptr;
  const int err = QVCoreImageUtils::createCompositePixels(doc, threads > 0 ? threads : QThread::idealThreadCount(),
                                                          progress, &pixels);
  QVDocRelease(doc);
  if (err) {
    QV_LOG_EVENT(err);
    return err;
  }
  for (const QVStackLayerRender& render : renders) {
    if (render.mask.isNull() || render.maskView == kQVEffectsMaskViewNone) continue;
    if (const int shown = ShowMask(render, scale, pixels)) {
      QVImageRelease(pixels);
      QV_LOG_EVENT(shown);
      return shown;
    }
  }
  // The composite lies where the bottom render lies, at its scale, and is as old as its oldest
  // render: a viewer drops a frame older than the one it shows, so a composite of renders of the
  // newest generation is drawn over a photo's own render of that generation.
  const QVCoreImage& bottom = *renders.front().image.get();
  auto* image = new QVCoreImage(pixels, bottom.extent(), QStringLiteral("static_image"));
  QVImageRelease(pixels);
  image->setScale(bottom.scale());
  uint64_t oldest = bottom.generation();
  for (const QVStackLayerRender& render : renders) oldest = std::min(oldest, render.image->generation());
  image->setGeneration(oldest);
  if (QVColorProfileRef profile = bottom.colorProfile()) image->setColorProfile(profile);
  outImage = image;
  return 0;
}
