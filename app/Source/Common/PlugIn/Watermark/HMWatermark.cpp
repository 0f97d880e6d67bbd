// The older watermark module's stamping of a logo on a new layer.
#include "HMWatermark.h"

#include <QFileInfo>

#include <algorithm>
#include <cstring>
#include <vector>

#include "HMWatermarkPreset.h"
#include "HMWatermarkPreset2.h"
#include "KTZDoc.h"
#include "KTZPreset.h"
#include "QVBookmark.h"
#include "QVColorProfile.h"
#include "QVDoc.h"
#include "QVImageFormat.h"
#include "QVImageFormatOptions.h"
#include "QVLog.h"
#include "QVQtCF.h"
#include "QVQtPathUtils.h"

namespace {
// Reads the bookmarked logo file into a document of its own (one reference in doc).
int WatermarkReadLogoDoc(QVBookmark* bookmark, QVProgressRef progress, QVDocRef& doc) {
  doc = nullptr;
  if (!bookmark || bookmark->isEmpty()) return 1122;
  if (int err = bookmark->checkout()) return err;
  if (!QFileInfo(bookmark->path()).isFile()) return 1122;
  QVQtCF::Ref<CFURLRef> url(QVQtPathUtils::createURL(QVQtPath(bookmark->path())));
  if (!url.get()) return 1122;
  QVImageFormatOptionsRef options = QVImageFormatOptionsCreate();
  QVImageFormatOptionsSetAddTransparency(options, 1);
  const int err = QVImageFormatCreateDocFromFile(url.get(), progress, options, &doc);
  QVImageFormatOptionsRelease(options);
  if (err == 0 && !doc) return 1002;
  return err;
}

// A grey logo (with or without transparency) as an RGB one with transparency at its own depth
// (a new reference): each grey sample in the three colour channels, the alpha kept or opaque.
int WatermarkGreyToRGB(QVImageRef grey, QVImageRef& out) {
  out = nullptr;
  const _QVRect bounds = QVImageGetBounds(grey);
  const int32_t depth = QVImageGetDepth(grey), planes = QVImageGetNumPlanes(grey);
  if (planes < 1 || planes > 2 || (depth != 8 && depth != 16)) return 1020;
  QVImageRef made = nullptr;
  if (int err = QVImageCreateWithParams2(bounds, depth, 4, kQVColorSpaceRGB, 1, kQVImageDataSourceMemory, &made))
    return err;
  const size_t bytes = size_t(depth / 8);
  std::vector<uint8_t> in(size_t(bounds.width) * size_t(planes) * bytes), row(size_t(bounds.width) * 4 * bytes);
  int err = 0;
  for (int32_t y = 0; err == 0 && y < bounds.height; ++y) {
    const _QVRect line{bounds.x, bounds.y + y, bounds.width, 1};
    err = QVImageRead(grey, line, 0, -1, in.data(), 0);
    for (int32_t x = 0; err == 0 && x < bounds.width; ++x)
      for (int c = 0; c < 4; ++c) {
        uint8_t* to = &row[(size_t(x) * 4 + size_t(c)) * bytes];
        if (c < 3 || planes == 2)
          std::memcpy(to, &in[(size_t(x) * size_t(planes) + size_t(c < 3 ? 0 : 1)) * bytes], bytes);
        else
          std::memset(to, 0xff, bytes);
      }
    if (err == 0) err = QVImageWrite(made, line, 0, -1, row.data(), 0);
  }
  if (err != 0) {
    QVImageRelease(made);
    return err;
  }
  out = made;
  return 0;
}

// The logo's pixels as RGB with transparency at the depth, in the target profile when one is
// given (a new reference). A logo without a profile is taken as sRGB.
int WatermarkLogoPixels(QVDocRef logo, int32_t depth, QVColorProfileRef target, QVImageRef& image) {
  image = nullptr;
  QVImageRef pixels = QVDocGetCompositeOrFirstLayerImage(logo);
  if (!pixels) return 1002;
  const bool grey = QVImageGetColorSpaceType(pixels) == kQVColorSpaceGray || QVImageGetNumPlanes(pixels) <= 2;
  QVImageRef rgb = nullptr;
  int err = grey ? WatermarkGreyToRGB(pixels, rgb) : 0;
  if (err == 0) err = QVImageConvertToDepthWithTransparency(grey ? rgb : pixels, depth, &image);
  if (rgb) QVImageRelease(rgb);
  if (err == 0 && target) {
    QVColorProfileRef own = grey ? nullptr : QVDocGetColorProfile(logo);
    QVColorProfileRef srgb = own ? nullptr : QVColorProfileCreateStandard(kQVColorProfileStandardSRGB);
    err = QVColorProfileConvertProfile2(own ? own : srgb, target, image, image, QVImageGetBounds(image), 1, 0);
    if (srgb) QVColorProfileRelease(srgb);
  }
  if (err != 0 && image) {
    QVImageRelease(image);
    image = nullptr;
  }
  return err;
}
}  // namespace

_QVRect HMWatermark::createWatermarkFrame(const HMWatermarkPreset& preset, const _QVRect& layer, const _QVRect& logo) {
  // The export's watermark places a logo by the same rules.
  HMWatermarkPreset2 placement;
  placement.setSize(preset.size());
  placement.setInset(preset.inset());
  placement.setLocation(preset.location());
  return placement.createWatermarkFrame(_QVRect{0, 0, layer.width, layer.height}, false, logo);
}

int HMWatermark::createWatermarkImage(QVBookmark* bookmark, QVImageRef& image) {
  image = nullptr;
  QVDocRef logo = nullptr;
  int err = WatermarkReadLogoDoc(bookmark, nullptr, logo);
  if (err == 0) err = WatermarkLogoPixels(logo, QVDocGetDepth(logo), nullptr, image);
  if (logo) QVDocRelease(logo);
  return err;
}

int HMWatermark::createWatermarkImage(QVBookmark* bookmark, KTZDoc* doc, QVProgressRef progress, QVImageRef& image) {
  image = nullptr;
  if (!doc || !doc->nativeDoc()) return 1005;
  QVDocRef logo = nullptr;
  int err = WatermarkReadLogoDoc(bookmark, progress, logo);
  // The logo's colours as the document shows them, its samples at the document's depth.
  if (err == 0) err = WatermarkLogoPixels(logo, QVDocGetDepth(doc->nativeDoc()), doc->colorProfile(), image);
  if (logo) QVDocRelease(logo);
  return err;
}

int HMWatermark::create(KTZDoc* doc, KTZPreset* preset, QVProgressRef progress) {
  if (!doc || !doc->nativeDoc() || !preset || preset->info().isEmpty() ||
      preset->info().size() > kMaxPresetBytes) {
    QV_LOG_EVENT(1005);
    return 1005;
  }
  // The property list is read without entities (the value layer refuses them).
  HMWatermarkPreset settings;
  QVQtCF::Ref<CFDataRef> data(QVQtCF::createData(preset->info()));
  if (int err = settings.initWithPresetRawData(data.get())) {
    QV_LOG_EVENT(err);
    return err;
  }
  const int target = doc->targetLayer();
  QVImageRef logo = nullptr;
  int err = createWatermarkImage(settings.fileBookmark(), doc, progress, logo);
  int layer = 0;
  bool made = false;
  if (err == 0) {
    // Index 0 is the top of the document's stack.
    err = doc->makeNewLayer(QStringLiteral("Watermark"), 0, 16, nullptr, nullptr, layer);
    made = err == 0;
  }
  QVImageRef pixels = nullptr;
  if (err == 0) err = doc->layerPixels(layer, 0, kKTZPixelOptionWrite, pixels);
  if (err == 0 && !pixels) err = 1002;
  if (err == 0) {
    const _QVRect bounds = QVImageGetBounds(pixels);
    const _QVRect logoBounds = QVImageGetBounds(logo);
    _QVRect frame = createWatermarkFrame(settings, bounds, logoBounds);
    // The frame cut to the layer's pixels.
    const int32_t left = std::max(frame.x, bounds.x), top = std::max(frame.y, bounds.y);
    const int32_t right = std::min(frame.x + frame.width, bounds.x + bounds.width);
    const int32_t bottom = std::min(frame.y + frame.height, bounds.y + bounds.height);
    frame = _QVRect{left, top, std::max(0, right - left), std::max(0, bottom - top)};
    if (QVImageGetDepth(logo) != QVImageGetDepth(pixels) || QVImageGetNumPlanes(logo) != QVImageGetNumPlanes(pixels)) {
      QVLogUTF8("Watermark: the logo (%d bits, %d channels) and the layer (%d bits, %d channels) differ.\n",
                int(QVImageGetDepth(logo)), int(QVImageGetNumPlanes(logo)), int(QVImageGetDepth(pixels)),
                int(QVImageGetNumPlanes(pixels)));
      err = 1003;
    } else if (frame.width > 0 && frame.height > 0) {
      err = QVImageBlit3(logo, logoBounds, pixels, frame, 0, kQVBlitModeAffine, progress);
    }
    if (err == 0) {
      doc->setLayerOpacity(layer, settings.opacity(), QVPreviewDisplayModeFacet(0));
      doc->layerImagePixelsChanged(layer, bounds, kKTZPixelsChangedAll);
    }
  }
  // No empty layer stays behind a stamping that failed.
  if (err != 0 && made) doc->deleteLayer(layer);
  doc->setTargetLayer(target);
  if (logo) QVImageRelease(logo);
  if (err != 0 && err != 1007) QV_LOG_EVENT(err);
  return err;
}
