// The document-size bundle as the crop tool's bundle: the crop in output pixels, a crop and
// preset from the tool, and the crop kept when the layer's rectangle changes.
#include <cmath>
#include <utility>

#include "GDFilterResize.h"
#include "GDStackBundleDocumentSize.h"
#include "GDUnitUtils.h"
#include "QVGeometry.h"

// Moves the crop between two spaces: the layer at 100 %, where the settings keep it, and output
// pixels, where the crop tool works. The filter built here carries the bundle's scale and does the
// mapping both ways: forward for the tool to read, backward when the tool hands a crop in. A crop
// from the tool can also rewrite the size's values, while a changed layer rectangle refits or
// remaps the stored crop directly at 100 %, without this filter.
GDFilterResize GDStackBundleDocumentSize::atScale() const {
  GDFilterResize filter;
  filter.passThrough = false;
  filter.scale = imageScaleFactor();
  filter.settings = fSize.algorithmSettings();
  return filter;
}

QVCoreStackCropInfo GDStackBundleDocumentSize::cropInfo() const {
  QVCoreStackCropInfo info;
  info.applied = fSize.cropEnabled();
  info.angle = 0.0f;
  info.rect = atScale().mapRectForward(fSize.cropRect());
  return info;
}

void GDStackBundleDocumentSize::setCropAndPresetInfo(const QVCoreStackCropInfo& crop,
                                                     const GDBundleDocumentSize::CropPresetInfo& preset) {
  const GDFilterResize scale = atScale();
  const _QVRectF base = fSize.baseRect();
  // The layer is mapped forward first so that the crop is cut in the tool's own space; only the
  // part inside the layer goes back to 100 %.
  const _QVRectF cut = QVRectFIntersect(crop.rect, scale.mapRectForward({0.0f, 0.0f, base.width, base.height}));
  const _QVRectF at100 = scale.mapRectBackward(cut);
  GDBundleDocumentSize::ResizeData d = fSize.resizeData();
  if (crop.applied && cut.width > 0 && cut.height > 0) {
    const double w = cut.width, h = cut.height;
    if (preset.cropMode == 2 && preset.width > 0 && preset.height > 0) {
      d.type = kGDResizeDimensions;
      d.units = GDUnitUtils::convertCropDimensionUnitToDimUnit(preset.units);
      // The shapes are compared to find the orientation: a preset of 8 x 10 (0.8) on a crop of 400
      // x 500 stays 8 x 10, on one of 500 x 400 (1.25) it becomes 10 x 8.
      if (std::fabs(preset.width / preset.height - w / h) < 0.001) {
        d.width = preset.width;
        d.height = preset.height;
      } else {
        d.width = preset.height;
        d.height = preset.width;
      }
    } else if (d.type != kGDResizePercentage) {
      // The output keeps its scale: the values are the crop's output size in the size's units.
      auto in = [&](double pixels, double& value) {
        double out = 0.0;
        // A failed conversion leaves the size's former value in place.
        if (GDUnitUtils::convertUnits(fSize.docResolution(), fSize.docDensityUnits(), 0.0, pixels, kDimPixels, out,
                                      d.units))
          value = out;
      };
      switch (d.type) {
        case kGDResizeDimensions:
          in(w, d.width);
          in(h, d.height);
          break;
        // The types with a single length keep it in d.width, Height included: a crop of 3000 x
        // 2000 gives 3000 for the long edge and 2000 for the short edge or the height, before the
        // units.
        case kGDResizeLongEdge:
          in(std::max(w, h), d.width);
          break;
        case kGDResizeShortEdge:
          in(std::min(w, h), d.width);
          break;
        case kGDResizeWidth:
          in(w, d.width);
          break;
        case kGDResizeHeight:
          in(h, d.width);
          break;
        case kGDResizeMegapixels:
          d.width = w * h / 1000000.0;
          break;
        default:
          break;
      }
    }
    // Reached only with a crop that is on and not empty; otherwise the preset and the size's
    // values stay, and just the flag and the rectangle change.
    fSize.setCropPresetInfo(preset);
    fSize.resetScaleFactor();
  }
  fSize.setCropEnabled(crop.applied);
  fSize.setCropRect(at100);
  fSize.setResizeData(d);
}

int GDStackBundleDocumentSize::containerRectChanged(const _QVRectF& from, const _QVRectF& to) {
  _QVRectF crop = QVRectFIntersect(fSize.cropFilter().isInfinite() ? from : fSize.cropFilter().cropRect100(), from);
  GDBundleDocumentSize::ResizeData d = fSize.resizeData();
  const int mode = fSize.cropPresetInfo().cropMode;
  const bool dimensions = d.type == kGDResizeDimensions && d.width > 0 && d.height > 0;
  if (mode == 1 || mode == 2 || dimensions) {
    // Strict comparisons: a square on either side is no turn, so nothing is swapped.
    const bool turned =
        (from.width > from.height && to.height > to.width) || (from.height > from.width && to.width > to.height);
    if (turned) {
      std::swap(crop.width, crop.height);
      if (d.type == kGDResizeDimensions) std::swap(d.width, d.height);
    }
    const _QVRectF fitted = QVRectFFitInRectProportional(crop, {0.0f, 0.0f, to.width, to.height});
    // Only the fitted size is used, since the fit was made at the origin: 800 x 600 in a layer of
    // 1000 x 600 starts 100 right of to.x and at to.y.
    crop = {to.x + (to.width - fitted.width) * 0.5f, to.y + (to.height - fitted.height) * 0.5f, fitted.width,
            fitted.height};
  } else {
    crop = QVRectFCreateMappedRectF(crop, from, to);
    fSize.setCropPresetInfo(GDBundleDocumentSize::CropPresetInfo());
  }
  fSize.setCropRect(crop);
  fSize.setResizeData(d);
  fSize.resetScaleFactor();
  return 0;
}
