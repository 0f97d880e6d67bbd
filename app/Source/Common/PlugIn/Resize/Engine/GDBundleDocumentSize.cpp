// The document-size bundle's size rules: the scale factor of each resize type, the output size in
// any unit, re-expressing the target in another type or unit, and the setters that report their keys.
#include "GDBundleDocumentSize.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "QVImageLimits.h"
#include "QVLog.h"
#include "QVProcess.h"

namespace {
// Turns a typed target size into one scale factor for the cropped document and derives output
// sizes from it. Setters change the inputs and zero the cached scale; imageScaleFactor recomputes
// it on demand, together with the largest scale the pixel budget permits. The size queries build
// on that result, and changeResizeType and resize feed new typed values back through
// setResizeData. These defaults are shared by all objects: a new object and a reset copy them,
// while isDefault compares against their present values.
GDResizeType gDefaultType = kGDResizeDimensions;
DimUnits gDefaultUnits = kDimPixels;
double gDefaultResolution = 300.0;
QVDensityUnits gDefaultDensity = kQVDensityPerInch;
ResizeAlgorithm gDefaultAlgorithm = kGDAlgorithmAIFirst;
}  // namespace

void GDBundleDocumentSize::setDefaultType(GDResizeType type) { gDefaultType = type; }
void GDBundleDocumentSize::setDefaultUnits(DimUnits units) { gDefaultUnits = units; }
DimUnits GDBundleDocumentSize::defaultUnits() { return gDefaultUnits; }
void GDBundleDocumentSize::setDefaultDocResolution(double resolution) { gDefaultResolution = resolution; }
void GDBundleDocumentSize::setDefaultDocDensityUnits(QVDensityUnits units) { gDefaultDensity = units; }
void GDBundleDocumentSize::setDefaultAlgorithm(ResizeAlgorithm algorithm) { gDefaultAlgorithm = algorithm; }

GDBundleDocumentSize::ResizeData GDBundleDocumentSize::defaultResizeData() {
  return {gDefaultType, gDefaultUnits, 0.0, 0.0};
}

// isDefault repeats the figures 3, 25, 0 and 0, so a change here must be made there too.
GDAlgorithmSettings GDBundleDocumentSize::defaultAlgorithmSettings() { return {gDefaultAlgorithm, 3, 25, 0, 0}; }

uint64_t GDBundleDocumentSize::rawPixelBudget(int64_t physicalMemory) {
  // Below 80 the division would give 0, so zero, negative or tiny memory figures take the fixed
  // budget instead.
  const uint64_t nine = physicalMemory > 0 ? uint64_t(physicalMemory) * 9 : 0;
  return nine < 80 ? 715762348ull : nine / 80;
}

uint64_t GDBundleDocumentSize::pixelBudget(int64_t physicalMemory) {
  uint64_t budget = rawPixelBudget(physicalMemory);
  // One output image of 16-bit RGB (6 bytes a pixel) in at most a quarter of the memory.
  if (physicalMemory > 0) budget = std::min<uint64_t>(budget, uint64_t(physicalMemory) / 4 / 6);
  const int64_t limit = QVImageGetPixelLimit();
  if (limit > 0) budget = std::min<uint64_t>(budget, uint64_t(limit));
  // At least one pixel, so the square root taken from the budget stays above zero.
  return std::max<uint64_t>(budget, 1);
}

GDBundleDocumentSize::GDBundleDocumentSize(int64_t physicalMemory)
    : fResolution(gDefaultResolution),
      fDensity(gDefaultDensity),
      fData{gDefaultType, gDefaultUnits, 0.0, 0.0},
      fAlgorithm(defaultAlgorithmSettings()),
      fBudget(pixelBudget(physicalMemory >= 0 ? physicalMemory : QVProcessGetActualPhysicalMem())) {
  childChanged(QStringLiteral("Algorithm"));
}

void GDBundleDocumentSize::setPhysicalMemory(int64_t physicalMemory) {
  // A negative figure means asking the system, while zero is passed on and selects the fixed
  // budget.
  fBudget = pixelBudget(physicalMemory >= 0 ? physicalMemory : QVProcessGetActualPhysicalMem());
  fScale = 0.0;
}

void GDBundleDocumentSize::childChanged(const QString& key) {
  // A scale of 0 marks the cache as stale. Setters that report a key rely on this line to drop it;
  // those that report none zero it themselves.
  fScale = 0.0;
  fChanged.append(key);
}

void GDBundleDocumentSize::setBaseSize(double width, double height) {
  fBaseWidth = width;
  fBaseHeight = height;
  fScale = 0.0;
}

_QVRectF GDBundleDocumentSize::cropRect() const {
  const _QVRectF base{0.0f, 0.0f, float(fBaseWidth), float(fBaseHeight)};
  if (!fCropEnabled || fCrop.isInfinite()) return base;
  const _QVRectF c = fCrop.cropRect100();
  // The crop is intersected with the base: on a 1000 by 800 base, a crop at x 900 that is 200 wide
  // keeps 100 columns. A crop that misses the base gives an all-zero rectangle, which later limits
  // the maximum scale to 1.
  const float x0 = std::max(base.x, c.x), y0 = std::max(base.y, c.y);
  const float x1 = std::min(base.x + base.width, c.x + c.width), y1 = std::min(base.y + base.height, c.y + c.height);
  if (x1 <= x0 || y1 <= y0) return {0.0f, 0.0f, 0.0f, 0.0f};
  return {x0, y0, x1 - x0, y1 - y0};
}

void GDBundleDocumentSize::setCropRect(_QVRectF rect) {
  fCrop.setCropRect(rect);
  fScale = 0.0;
}

void GDBundleDocumentSize::docInfo(DocInfo& out) const {
  const _QVRectF crop = cropRect();
  out = {fResolution, fDensity, crop.width, crop.height};
}

double GDBundleDocumentSize::lengthToPixels(double value, DimUnits units, double reference, bool& ok) const {
  double pixels = 0.0;
  // The reference is the side's full length in pixels, against which a percentage is measured.
  // Callers must look at ok before using the result.
  ok = GDUnitUtils::convertUnits(fResolution, fDensity, reference, value, units, pixels, kDimPixels);
  return pixels;
}

double GDBundleDocumentSize::maximumScale() const {
  // Called for its side effect: it brings fMaxScale up to date when the cache is stale.
  imageScaleFactor();
  return fMaxScale;
}

bool GDBundleDocumentSize::scaleClamped() const {
  imageScaleFactor();
  // Works because fScale is stored before the cap is applied; storing the capped value would make
  // this false every time.
  return fScale > fMaxScale;
}

double GDBundleDocumentSize::imageScaleFactor() const {
  // Any positive cached scale is current, and the cap is applied on the way out.
  if (fScale > 0) return std::min(fMaxScale, fScale);
  DocInfo info;
  docInfo(info);
  const double W = info.width, H = info.height;
  // The budget limits area, so the side scale is a square root: 96000000 pixels for a 6000 by 4000
  // document gives 2. The floor of 1 lets a document already over budget keep its own size.
  fMaxScale = W > 0 && H > 0 ? std::max(1.0, std::sqrt(double(fBudget) / (W * H))) : 1.0;
  double scale = 1.0;
  const double v1 = fData.width, v2 = fData.height;
  const DimUnits units = fData.effectiveUnits();
  bool failed = false;
  // Scale that brings the reference side to the typed length. A missing length, an empty side or a
  // failed conversion sets the shared failed flag, and the 1.0 returned is then only a
  // placeholder.
  auto along = [&](double reference) {
    bool ok = false;
    const double pixels = v1 > 0 && reference > 0 ? lengthToPixels(v1, units, reference, ok) : 0.0;
    if (!ok || !(pixels > 0)) {
      failed = true;
      return 1.0;
    }
    return pixels / reference;
  };
  // No size typed yet means the original size and is not treated as an error.
  if (v1 <= 0 && v2 <= 0) {
    scale = 1.0;
  } else {
    switch (fData.type) {
      case kGDResizeWidth:
        scale = along(W);
        break;
      case kGDResizeHeight:
        scale = along(H);
        break;
      case kGDResizeLongEdge:
        // For a square document both edge types resolve to W.
        scale = along(W >= H ? W : H);
        break;
      case kGDResizeShortEdge:
        scale = along(H >= W ? W : H);
        break;
      case kGDResizeDimensions: {
        bool ok1 = false, ok2 = false;
        const double p1 = v1 > 0 && W > 0 ? lengthToPixels(v1, units, W, ok1) : 0.0;
        const double p2 = v2 > 0 && H > 0 ? lengthToPixels(v2, units, H, ok2) : 0.0;
        // The larger ratio wins, so the image covers both typed sides. For 6000 by 4000 into 3000
        // by 3000 the ratios are 0.5 and 0.75, and 0.75 gives 4500 by 3000.
        if (ok1 && ok2 && p1 > 0 && p2 > 0)
          scale = std::max(p1 / W, p2 / H);
        else
          failed = true;
        break;
      }
      case kGDResizeMegapixels:
        if (v1 > 0 && W > 0 && H > 0) {
          const double k = std::sqrt(v1) * 1000.0 / std::sqrt(W) / std::sqrt(H);
          // Each side is rounded up to a whole pixel and the larger scale is taken, so the area
          // does not fall short. For 1 megapixel from 6000 by 4000, k is about 0.20412; the sides
          // become 1225 and 817, and 817 / 4000 = 0.20425 wins.
          scale = std::max(std::ceil(W * k) / W, std::ceil(H * k) / H);
        } else {
          failed = true;
        }
        break;
      case kGDResizePercentage:
        if (v1 > 0)
          scale = v1 / 100.0;
        else
          failed = true;
        break;
      default:
        failed = true;
    }
  }
  // A failure also ends in a positive cached scale, so it is logged once per recalculation and not
  // on every query.
  if (failed || !std::isfinite(scale) || !(scale > 0)) {
    QV_LOG_EVENT(1005);
    scale = 1.0;
  }
  fScale = scale;
  return std::min(fMaxScale, fScale);
}

namespace {
// Whether the resize data holds the output's width (or height) as typed, and which value.
bool HoldsWidth(const GDBundleDocumentSize::ResizeData& d, double W, double H, double& value) {
  // The value counts only when the result is true, since it is also set when the typed number is
  // zero or negative. A square document passes both edge tests, so its long or short edge stands
  // for width and height alike.
  switch (d.type) {
    case kGDResizeWidth:
    case kGDResizeDimensions:
      value = d.width;
      break;
    case kGDResizeLongEdge:
      if (W < H) return false;
      value = d.width;
      break;
    case kGDResizeShortEdge:
      if (H < W) return false;
      value = d.width;
      break;
    default:
      return false;
  }
  return value > 0;
}

bool HoldsHeight(const GDBundleDocumentSize::ResizeData& d, double W, double H, double& value) {
  switch (d.type) {
    // Types with a single length keep it in d.width even when it describes the height; only the
    // dimensions type has a separate d.height.
    case kGDResizeHeight:
      value = d.width;
      break;
    case kGDResizeDimensions:
      value = d.height;
      break;
    case kGDResizeLongEdge:
      if (H < W) return false;
      value = d.width;
      break;
    case kGDResizeShortEdge:
      if (W < H) return false;
      value = d.width;
      break;
    default:
      return false;
  }
  return value > 0;
}
}  // namespace

double GDBundleDocumentSize::width(DimUnits units) const {
  const double s = imageScaleFactor();
  DocInfo info;
  docInfo(info);
  double value = 0.0, out = 0.0;
  // Below the cap the typed number is converted directly, so 10 inches reads back as 10 without a
  // detour through the scale. In the dimensions type this gives the typed 3000 even where covering
  // both sides scales the image to 4500. At or above the cap the typed number is no longer
  // reached, so the scaled size is used.
  if (s < fMaxScale && HoldsWidth(fData, info.width, info.height, value)) {
    if (GDUnitUtils::convertUnits(fResolution, fDensity, info.width, value, fData.effectiveUnits(), out, units))
      return out;
    return info.width;
  }
  if (GDUnitUtils::convertUnits(fResolution, fDensity, info.width, info.width * s, kDimPixels, out, units)) return out;
  return info.width;
}

double GDBundleDocumentSize::height(DimUnits units) const {
  const double s = imageScaleFactor();
  DocInfo info;
  docInfo(info);
  double value = 0.0, out = 0.0;
  // Same rule as in width, measured against the document's height.
  if (s < fMaxScale && HoldsHeight(fData, info.width, info.height, value)) {
    if (GDUnitUtils::convertUnits(fResolution, fDensity, info.height, value, fData.effectiveUnits(), out, units))
      return out;
    return info.height;
  }
  if (GDUnitUtils::convertUnits(fResolution, fDensity, info.height, info.height * s, kDimPixels, out, units))
    return out;
  return info.height;
}

bool GDBundleDocumentSize::valueFor(GDResizeType type, double& out, DimUnits units) const {
  DocInfo info;
  docInfo(info);
  // Both are true for a square, and then either edge type reports the width.
  const bool wide = info.width >= info.height, tall = info.height >= info.width;
  switch (type) {
    case kGDResizeLongEdge:
      out = wide ? width(units) : height(units);
      return true;
    case kGDResizeShortEdge:
      out = tall ? width(units) : height(units);
      return true;
    case kGDResizeWidth:
      out = width(units);
      return true;
    case kGDResizeHeight:
      out = height(units);
      return true;
    case kGDResizeMegapixels:
      // Always worked out in pixels; the caller's units matter only for the four side types.
      out = width(kDimPixels) * height(kDimPixels) / 1000000.0;
      return true;
    case kGDResizePercentage:
      out = imageScaleFactor() * 100.0;
      return true;
    // Dimensions ends up here because it needs two values, which changeResizeType fetches itself.
    default:
      QV_LOG_EVENT(1005);
      return false;
  }
}

int GDBundleDocumentSize::changeResizeType(GDResizeType type) {
  // The new data is built in a copy because width, height and valueFor still read the old type
  // from fData. A 6000 by 4000 document at 50 percent thus becomes a long edge of 3000 pixels. On
  // failure fData is untouched.
  ResizeData d = fData;
  d.type = type;
  if (type == kGDResizeDimensions) {
    d.width = width(fData.units);
    d.height = height(fData.units);
  } else {
    double value = 0.0;
    if (!valueFor(type, value, fData.units)) {
      QV_LOG_EVENT(1005);
      return 1005;
    }
    // Single-value types carry the same number in both fields.
    d.width = d.height = value;
  }
  setResizeData(d);
  return 0;
}

int GDBundleDocumentSize::resize(GDResizeType type, double value, DimUnits units) {
  // One value cannot set both sides; a side of a dimensions target is changed by passing the width
  // or height type.
  if (type == kGDResizeDimensions) {
    QV_LOG_EVENT(1005);
    return 1005;
  }
  DocInfo info;
  docInfo(info);
  const double W = info.width, H = info.height;
  ResizeData d = fData;
  // Brings the value into the units the target is already held in, so typing in another unit does
  // not change the target's own.
  auto convert = [&](double reference, double& out) {
    return GDUnitUtils::convertUnits(fResolution, fDensity, reference, value, units, out, d.effectiveUnits());
  };
  double v = 0.0;
  const GDResizeType current = fData.type;
  if ((type == kGDResizeLongEdge && current == kGDResizeLongEdge) ||
      (type == kGDResizeShortEdge && current == kGDResizeShortEdge) ||
      (type == kGDResizeWidth && current == kGDResizeWidth) ||
      (type == kGDResizeHeight && current == kGDResizeHeight)) {
    const double reference = type == kGDResizeLongEdge    ? std::max(W, H)
                             : type == kGDResizeShortEdge ? std::min(W, H)
                             : type == kGDResizeWidth     ? W
                                                          : H;
    // If the conversion fails, d still equals the old data, setResizeData ignores it and the call
    // returns 0.
    if (convert(reference, v)) d.width = d.height = v;
  } else if ((type == kGDResizeWidth || type == kGDResizeHeight) && current == kGDResizeDimensions) {
    const bool isWidth = type == kGDResizeWidth;
    if (convert(isWidth ? W : H, v) && W > 0 && H > 0) {
      // The other side follows the document's aspect, or that of a ratio or fixed-size preset,
      // laid the way the document lies.
      double A = W, B = H;
      const CropPresetInfo& p = fPreset;
      if ((p.cropMode == KTZCropToolData::kCropModeRatio || p.cropMode == KTZCropToolData::kCropModeDimensions) &&
          p.width > 0 && p.height > 0) {
        A = p.width;
        B = p.height;
        if (p.orientation) std::swap(A, B);
        if (std::fabs(p.width / p.height - W / H) > 0.001) std::swap(A, B);
      }
      // Percentages are each relative to their own side, so equal numbers keep the aspect. Lengths
      // need the ratio: without a preset, width 3000 on a 6000 by 4000 document gives height 3000
      // * 4000 / 6000 = 2000.
      const bool percent = d.units == kDimPercent;
      if (isWidth) {
        d.width = v;
        d.height = percent ? v : v * B / A;
      } else {
        d.height = v;
        d.width = percent ? v : v * A / B;
      }
    }
  } else if ((type == kGDResizeMegapixels && current == kGDResizeMegapixels) ||
             (type == kGDResizePercentage && current == kGDResizePercentage && units == kDimPercent)) {
    // Taken as given, with no unit conversion. Megapixels ignores the units argument, while a
    // percentage is accepted only in percent.
    d.width = d.height = value;
  } else {
    // Other pairs of requested and current type are refused; changeResizeType has to switch the
    // target first.
    QV_LOG_EVENT(1005);
    return 1005;
  }
  setResizeData(d);
  return 0;
}

bool GDBundleDocumentSize::ResizeData::matches(double presetWidth, double presetHeight) const {
  // Compares bare numbers in either order, so 4 by 6 matches 6 by 4; units play no part.
  auto near = [](double a, double b) { return std::fabs(a - b) <= 0.001; };
  return (near(width, presetWidth) && near(height, presetHeight)) ||
         (near(width, presetHeight) && near(height, presetWidth));
}

void GDBundleDocumentSize::setCropPreset(const KTZCropToolData& preset, int context, bool orientation) {
  CropPresetInfo info;
  info.name = preset.presetName();
  info.displayName = preset.presetName();
  info.context = context;
  info.orientation = orientation;
  info.width = preset.horizontalValue();
  info.height = preset.verticalValue();
  info.units = preset.dimensionUnits();
  info.cropMode = preset.cropMode();
  setCropPresetInfo(info);
}

void GDBundleDocumentSize::setCropPresetInfo(const CropPresetInfo& info) {
  fPreset = info;
  // The scale is dropped, but no key is reported for a preset change.
  fScale = 0.0;
}

void GDBundleDocumentSize::setResizeData(const ResizeData& data) {
  // Equal data returns before anything happens: no key is reported and a cached scale stays.
  // Callers that changed other inputs must drop the scale themselves.
  if (data == fData) return;
  fData = data;
  fScale = 0.0;
  // A fixed-size preset no longer holds once the size is not it.
  if (fPreset.cropMode == KTZCropToolData::kCropModeDimensions &&
      (!data.matches(fPreset.width, fPreset.height) || data.type != kGDResizeDimensions))
    fPreset = CropPresetInfo{};
  childChanged(QStringLiteral("WidthPref"));
}

void GDBundleDocumentSize::setUnits(DimUnits units) {
  if (units == fData.units) return;
  // Typed lengths are re-expressed so that the target keeps its size: 10 inches at 300 per inch
  // becomes 3000 pixels. A megapixel count is not a length and stays as it is.
  if (fData.type != kGDResizeMegapixels) {
    DocInfo info;
    docInfo(info);
    double out = 0.0;
    if (fData.width > 0 &&
        GDUnitUtils::convertUnits(fResolution, fDensity, info.width, fData.width, fData.units, out, units))
      fData.width = out;
    if (fData.height > 0 &&
        GDUnitUtils::convertUnits(fResolution, fDensity, info.height, fData.height, fData.units, out, units))
      fData.height = out;
  }
  // Set only after both conversions, which read the old unit from here.
  fData.units = units;
  childChanged(QStringLiteral("UnitsPref"));
}

void GDBundleDocumentSize::setDocResolution(double resolution) {
  if (resolution == fResolution) return;
  fResolution = resolution;
  // Physical lengths now mean other pixel counts: 10 inches going from 300 to 150 per inch drops
  // from 3000 to 1500 pixels, so the scale must be worked out again.
  childChanged(QStringLiteral("ResolutionPref"));
}

double GDBundleDocumentSize::docResolution(QVDensityUnits units) const {
  double out = fResolution;
  return GDUnitUtils::convertResolutionUnits(fResolution, fDensity, out, units) ? out : fResolution;
}

void GDBundleDocumentSize::setDocDensityUnits(QVDensityUnits units) {
  if (units == fDensity) return;
  double out = 0.0;
  // The number and its unit change together or not at all, so the physical density stays the same.
  if (!GDUnitUtils::convertResolutionUnits(fResolution, fDensity, out, units)) return;
  fResolution = out;
  fDensity = units;
  childChanged(QStringLiteral("DocResUnitsPref"));
}

void GDBundleDocumentSize::setAlgorithm(ResizeAlgorithm algorithm) {
  if (algorithm == fAlgorithm.algorithm) return;
  fAlgorithm.algorithm = algorithm;
  childChanged(QStringLiteral("Algorithm"));
}

void GDBundleDocumentSize::setBiasY(int biasY) {
  if (biasY == fAlgorithm.biasY) return;
  fAlgorithm.biasY = biasY;
  childChanged(QStringLiteral("BiasYPref"));
}

void GDBundleDocumentSize::setThreshold(int threshold) {
  if (threshold == fAlgorithm.threshold) return;
  fAlgorithm.threshold = threshold;
  childChanged(QStringLiteral("ThresholdPref"));
}

int GDBundleDocumentSize::smoothness() const {
  // Two smoothness values are kept side by side, and the current algorithm decides which one is
  // seen. Switching the algorithm and back restores the earlier value.
  return fAlgorithm.algorithm >= kGDAlgorithmAIFirst ? fAlgorithm.aiSmoothness : fAlgorithm.smoothness;
}

void GDBundleDocumentSize::setSmoothness(int smoothness) {
  // Bound by reference to the field of the current algorithm, so the algorithm has to be set
  // before its smoothness.
  int32_t& field = fAlgorithm.algorithm >= kGDAlgorithmAIFirst ? fAlgorithm.aiSmoothness : fAlgorithm.smoothness;
  if (smoothness == field) return;
  field = smoothness;
  childChanged(QStringLiteral("Smoothness"));
}

void GDBundleDocumentSize::setAlgorithmSettings(const GDAlgorithmSettings& settings) {
  fAlgorithm = settings;
  // Reports without comparing, unlike the single setters, so a reset to identical settings still
  // adds the key.
  childChanged(QStringLiteral("Algorithm"));
}

void GDBundleDocumentSize::reset() {
  fCrop.setCropRect(GDFilterCrop::kInfinite);
  fPreset = CropPresetInfo{};
  fCropEnabled = true;
  fResolution = gDefaultResolution;
  fDensity = gDefaultDensity;
  setAlgorithmSettings(defaultAlgorithmSettings());
  // Reports its key only if the typed size really differed from the default.
  setResizeData(defaultResizeData());
  fScale = 0.0;
}

void GDBundleDocumentSize::resetName(const QString& name) {
  if (name == QLatin1String(kPartSize)) {
    fCrop.setCropRect(GDFilterCrop::kInfinite);
    fPreset = CropPresetInfo{};
    fResolution = gDefaultResolution;
    fDensity = gDefaultDensity;
    setResizeData(defaultResizeData());
    // Needed because setResizeData returns early when the size was already default, and the scale
    // would still reflect the old crop or resolution. fCropEnabled is left alone here, unlike in
    // reset.
    fScale = 0.0;
  } else if (name == QLatin1String(kPartAlgorithm)) {
    setAlgorithmSettings(defaultAlgorithmSettings());
  } else {
    // A name that is neither part resets everything.
    reset();
  }
}

bool GDBundleDocumentSize::isDefault() const {
  const ResizeData d = defaultResizeData();
  // Exact comparison holds because a reset copies these same defaults unchanged. The crop preset,
  // the crop switch and the base size are not considered.
  if (fResolution != gDefaultResolution || fDensity != gDefaultDensity || fData.type != d.type ||
      fData.units != d.units || fData.width != 0.0 || fData.height != 0.0)
    return false;
  if (!fCrop.isInfinite()) return false;
  // Only the settings belonging to the chosen algorithm count: a nonzero one is judged by
  // aiSmoothness, and algorithm 0 by bias, threshold and its own smoothness.
  if (fAlgorithm.algorithm != 0) return fAlgorithm.algorithm == gDefaultAlgorithm && fAlgorithm.aiSmoothness == 0;
  return gDefaultAlgorithm == 0 && fAlgorithm.biasY == 3 && fAlgorithm.threshold == 25 && fAlgorithm.smoothness == 0;
}
