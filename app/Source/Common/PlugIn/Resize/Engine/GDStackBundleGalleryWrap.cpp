// The gallery-wrap bundle: method, thickness and its limits, overlay colour, its settings and
// the wrapped render of a picture.
#include "GDStackBundleGalleryWrap.h"

#include <algorithm>
#include <cmath>

#include "GDFilterGalleryWrap.h"
#include "GDFilterGalleryWrapWings.h"
#include "GDStackBundleDocumentSize.h"
#include "GDStackCtrlr.h"
#include "QVCoreFilterMgr.h"
#include "QVCoreFilterTileGridOverlay.h"
#include "QVLog.h"
#include "QVUtilsDictionary.h"
#include "YBUtils.h"

// Keeps the wing thickness as entered, in its own unit, and works out the width in effect only
// when it is read. A reading takes the picture's resolution and size from docInfo, converts to
// pixels, applies the limits and converts to the unit asked for; both renders take that width in
// whole pixels. The archive stores the entered value, while the host gets the limited one. Setters
// that convert depend on the stack's picture, so reading the archive assigns the thickness and
// unit directly.
GDStackBundleGalleryWrap::GDStackBundleGalleryWrap(const QString& classID)
    : QVCoreStackBundle(classID, QVCoreFilterMgr::sharedInstance()->bundleDesc(classID)) {}

GDStackBundleGalleryWrap::~GDStackBundleGalleryWrap() = default;

QVCoreStackNode* GDStackBundleGalleryWrap::create(const QString& classID) {
  return new GDStackBundleGalleryWrap(classID);
}

QVCoreStackBundle* GDStackBundleGalleryWrap::createCopy() const { return new GDStackBundleGalleryWrap(*this); }

// Test values take precedence over the stack. Without a stack all stays 0; with a stack but no
// document-size bundle the picture's size is still filled in and only the resolution and its units
// keep their defaults.
void GDStackBundleGalleryWrap::docInfo(DocInfo& info) const {
  info = DocInfo{};
  if (fHasTestInfo) {
    info = fTestInfo;
    return;
  }
  auto* stack = dynamic_cast<GDStackCtrlr*>(stackCtrlr());
  if (!stack) return;
  if (const GDStackBundleDocumentSize* size = stack->documentSizeBundle()) {
    info.resolution = float(size->documentSize().docResolution());
    info.densityUnits = size->documentSize().docDensityUnits();
  }
  const _QVRectF cropped = stack->croppedImageRectAt100();
  info.width = cropped.width;
  info.height = cropped.height;
}

void GDStackBundleGalleryWrap::setMethod(int32_t method) {
  fMethod = method >= kGalleryWrapReflect && method <= kGalleryWrapStretchSoft ? GalleryWrapMethod(method)
                                                                               : kGalleryWrapReflect;
}

// The value is converted to the unit already in use, which does not change. No limit is applied
// here: thickness() does that on reading, so an entered value survives a picture that is too small
// for it for a while. A failed or non-finite conversion keeps the former value.
void GDStackBundleGalleryWrap::setThickness(double value, TileUnits units) {
  DocInfo info;
  docInfo(info);
  double stored = 0.0;
  if (GDUnitUtils::convertUnits(info.resolution, info.densityUnits, std::min(info.width, info.height), value, units,
                                stored, fUnits) &&
      std::isfinite(stored))
    fThickness = stored;
}

void GDStackBundleGalleryWrap::setThicknessUnits(TileUnits units) {
  if (units == fUnits) return;
  DocInfo info;
  docInfo(info);
  double v = 0.0;
  if (!GDUnitUtils::convertUnits(info.resolution, info.densityUnits, std::min(info.width, info.height), fThickness,
                                 fUnits, v, units))
    return;
  // Value and unit change together, after the conversion succeeded, so that the number is not read
  // in the wrong unit.
  fThickness = v;
  fUnits = units;
}

double GDStackBundleGalleryWrap::thickness(TileUnits units) const {
  DocInfo info;
  docInfo(info);
  const double reference = std::min(info.width, info.height);
  double pixels = 0.0;
  if (!GDUnitUtils::convertUnits(info.resolution, info.densityUnits, reference, fThickness, fUnits, pixels,
                                 kTilePixels))
    return 0.0;
  // The negated test also catches a value that is not a number.
  if (!(pixels >= kMinThicknessPixels)) pixels = kMinThicknessPixels;
  // The upper limit comes second and wins: with a shorter side of 40 pixels the thickness is
  // raised to 64 and then cut to 39. The test for a reference of at least 1 keeps an absent
  // picture (0) from giving -1.
  if (reference >= 1.0 && pixels > reference - 1.0) {
    QVLogUTF8("Resize: a gallery wrap of %.0f pixels is thicker than the picture allows; %.0f used", pixels,
              reference - 1.0);
    pixels = reference - 1.0;
  }
  double out = 0.0;
  return GDUnitUtils::convertUnits(info.resolution, info.densityUnits, reference, pixels, kTilePixels, out, units)
             ? out
             : 0.0;
}

int32_t GDStackBundleGalleryWrap::thicknessPixels() const {
  const double t = thickness(kTilePixels);
  // The test comes before the rounding because a non-finite value has no integer to become; 599.5
  // gives 600.
  return std::isfinite(t) && t > 0 ? int32_t(std::lround(t)) : 0;
}

void GDStackBundleGalleryWrap::setOverlayColor(double red, double green, double blue, double alpha) {
  const double in[4] = {red, green, blue, alpha};
  // A non-finite component becomes 0 before the clamp, which would let a NaN through.
  for (int i = 0; i < 4; ++i) fColor[i] = std::isfinite(in[i]) ? std::clamp(in[i], 0.0, 1.0) : 0.0;
}

void GDStackBundleGalleryWrap::overlayColor(double out[4]) const { std::copy(fColor, fColor + 4, out); }

// Does not look at the show flag, unlike the preview: whoever calls this gets the wrap. The width
// goes in at 100 % and the scale beside it.
int GDStackBundleGalleryWrap::wrapImage(QVImageRef image, QVImageRef* outImage, double scale) const {
  GDFilterGalleryWrap filter;
  filter.scaleFactor = float(scale);
  filter.wrapSize = float(thicknessPixels());
  filter.stretch = stretches();
  filter.soft = softens();
  for (int i = 0; i < 4; ++i) filter.color[i] = float(fColor[i]);
  return filter.applyToCPUImage(image, outImage);
}

int GDStackBundleGalleryWrap::createPreviewImage(QVImageRef input, double scale, double devicePixelRatio,
                                                 QVImageRef* outImage, bool fold) const {
  if (!outImage) return 1005;
  *outImage = nullptr;
  if (!input) return 1005;
  if (!fShowWrap) {
    // The extra reference lets the caller release the result in the same way whether it was
    // wrapped or not.
    QVImageRetain(input);
    *outImage = input;
    return 0;
  }
  GDFilterGalleryWrapWings wings;
  // A scale that is not finite or not positive is passed on as 0.
  wings.scaleFactor = float(std::isfinite(scale) && scale > 0 ? scale : 0.0);
  wings.wrapSize = float(thicknessPixels());
  wings.stretch = stretches();
  wings.soft = softens();
  for (int i = 0; i < 4; ++i) wings.color[i] = float(fColor[i]);
  QVImageRef wrapped = nullptr;
  if (int err = wings.previewImage(input, &wrapped)) return err;
  if (!fold) {
    *outImage = wrapped;
    return 0;
  }
  // The fold: where the canvas turns round the frame, the picture's own edge.
  const _QVRect inner = QVImageGetBounds(input);
  const _QVRect outer = QVImageGetBounds(wrapped);
  // The wings are equally wide on both sides, so half the growth is one wing: an input 800 wide
  // and a wrapped picture 1000 wide give 100. The same inset serves vertically.
  const float t = float(outer.width - inner.width) / 2.0f;
  const _QVRectF edge{float(outer.x) + t, float(outer.y) + t, float(inner.width), float(inner.height)};
  const int err = QVCoreFilterTileGridOverlay::drawOutlines(
      wrapped, {edge}, QVCoreFilterTileGridOverlay::lineWidthFor(devicePixelRatio),
      QVCoreFilterTileGridOverlay::strokeWidthFor(devicePixelRatio), outImage);
  // The wrapped picture is only the source of the outlined one, so its reference is dropped
  // whether the drawing succeeded or not.
  QVImageRelease(wrapped);
  return err;
}

int GDStackBundleGalleryWrap::savePhotoShopInfo(CFMutableDictionaryRef info) const {
  if (!info) return 1005;
  QVUtilsCFDictionarySetValueBool(info, CFSTR("GalleryWrapEnabled"), enabled());
  QVUtilsCFDictionarySetValueInt(info, CFSTR("GalleryWrapMethod"), fMethod);
  // Written in pixels after the limits, unlike the archive, which has the same key but holds the
  // stored value in the stored unit.
  QVUtilsCFDictionarySetValueDouble(info, CFSTR("GalleryWrapThickness"), thickness(kTilePixels));
  QVUtilsCFDictionarySetValueInt(info, CFSTR("GalleryWrapUnits"), 0);
  // The colour is kept in the working space, which is the stack's.
  QVUtilsCFDictionarySetValueDouble(info, CFSTR("GalleryWrapOverlayColorR"), fColor[0]);
  QVUtilsCFDictionarySetValueDouble(info, CFSTR("GalleryWrapOverlayColorG"), fColor[1]);
  QVUtilsCFDictionarySetValueDouble(info, CFSTR("GalleryWrapOverlayColorB"), fColor[2]);
  QVUtilsCFDictionarySetValueDouble(info, CFSTR("GalleryWrapOverlayColorA"), fColor[3]);
  QVUtilsCFDictionarySetValueBool(info, CFSTR("GalleryWrapApplyToNewLayer"), false);
  return 0;
}

// ---- archive ----

namespace {
// In the order of fColor; writing and reading the archive both go by this index.
CFStringRef const kColorKeys[4] = {CFSTR("GalleryWrapOverlayColorR"), CFSTR("GalleryWrapOverlayColorG"),
                                   CFSTR("GalleryWrapOverlayColorB"), CFSTR("GalleryWrapOverlayColorA")};
}

// The caller owns the dictionary returned.
CFDictionaryRef GDStackBundleGalleryWrap::createOwnInfo() const {
  CFMutableDictionaryRef own = CFDictionaryCreateMutable(kCFAllocatorDefault, 0, &kCFTypeDictionaryKeyCallBacks,
                                                         &kCFTypeDictionaryValueCallBacks);
  YBUtils::CFDictionaryAddReal(own, CFSTR("GalleryWrapThickness"), fThickness);
  YBUtils::CFDictionaryAddInteger(own, CFSTR("GalleryWrapUnits"), fUnits);
  YBUtils::CFDictionaryAddInteger(own, CFSTR("GalleryWrapMethod"), fMethod);
  for (int i = 0; i < 4; ++i) YBUtils::CFDictionaryAddReal(own, kColorKeys[i], fColor[i]);
  return own;
}

int GDStackBundleGalleryWrap::readOwnInfo(CFDictionaryRef own, bool apply) {
  if (!apply) return 0;
  const double thickness = YBUtils::CFDictionaryGetReal(own, CFSTR("GalleryWrapThickness"));
  // Assigned directly, since setThickness would convert it to the unit of the settings being
  // replaced. A value of 0 is accepted; thickness() raises it to the minimum.
  fThickness = std::isfinite(thickness) ? thickness : 0.0;
  const int32_t units = YBUtils::CFDictionaryGetInteger(own, CFSTR("GalleryWrapUnits"));
  fUnits = units >= kTilePixels && units <= kTileCentimetres ? TileUnits(units) : kTilePixels;
  setMethod(YBUtils::CFDictionaryGetInteger(own, CFSTR("GalleryWrapMethod")));
  double c[4];
  for (int i = 0; i < 4; ++i) c[i] = YBUtils::CFDictionaryGetReal(own, kColorKeys[i]);
  setOverlayColor(c[0], c[1], c[2], c[3]);
  return 0;
}

// These values have to match the ones ownIsDefault compares with. The show flag is not a setting
// and stays as it is.
void GDStackBundleGalleryWrap::resetOwn() {
  fMethod = kGalleryWrapReflect;
  fThickness = 2.0;
  fUnits = kTileInches;
  for (double& c : fColor) c = 0.0;
}

// An exact comparison of value and unit: the same thickness kept as 5.08 centimetres does not
// count as default.
bool GDStackBundleGalleryWrap::ownIsDefault() const {
  return fMethod == kGalleryWrapReflect && fThickness == 2.0 && fUnits == kTileInches && fColor[0] == 0.0 &&
         fColor[1] == 0.0 && fColor[2] == 0.0 && fColor[3] == 0.0;
}
