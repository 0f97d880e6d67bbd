// The gallery-wrap bundle of a resize group: wings of a thickness around the photo, filled from
// its edges mirrored or stretched, optionally softened and tinted, so that the picture wraps
// round a canvas frame; the thickness in any unit within its limits, and the wrapped render.
#pragma once

#include <CoreFoundation/CoreFoundation.h>

#include "GDUnitUtils.h"
#include "QVCoreStackBundle.h"
#include "QVImage.h"
#include "YBCustomDataSource.h"

class GDStackBundleGalleryWrap : public QVCoreStackBundle {
 public:
  // The picture being wrapped: its resolution and its cropped output at 100 %; 0 without a stack.
  struct DocInfo {
    double resolution = 0.0;
    QVDensityUnits densityUnits = kQVDensityNone;
    double width = 0.0, height = 0.0;
  };
  // The thinnest wing, where the picture allows it.
  static constexpr double kMinThicknessPixels = 64.0;

  static QVCoreStackNode* create(const QString& classID);
  QVCoreStackBundle* createCopy() const override;

  // A method outside 0-3 is taken as Reflect.
  void setMethod(int32_t method);
  GalleryWrapMethod method() const { return fMethod; }
  bool stretches() const { return (fMethod & 2) != 0; }
  bool softens() const { return (fMethod & 1) != 0; }
  void setThickness(double value, TileUnits units);
  // The thickness in effect in units: at least 64 pixels, at most one pixel less than the output's
  // shorter side (logged when a larger one is cut); 0 when a conversion fails.
  double thickness(TileUnits units) const;
  // That thickness in whole output pixels (rounded), the wings' width.
  int32_t thicknessPixels() const;
  double storedThickness() const { return fThickness; }
  TileUnits thicknessUnits() const { return fUnits; }
  // Converts the stored thickness (nothing changes when it cannot).
  void setThicknessUnits(TileUnits units);
  // Components held between 0 and 1; an alpha of 0 tints nothing.
  void setOverlayColor(double red, double green, double blue, double alpha);
  void overlayColor(double out[4]) const;
  // Whether the wrap is applied (cleared while the crop tool is active).
  void setShowWrap(bool show) { fShowWrap = show; }
  bool showWrap() const { return fShowWrap; }
  void docInfo(DocInfo& info) const;
  void setDocInfoForTesting(const DocInfo& info) {
    fTestInfo = info;
    fHasTestInfo = true;
  }
  // The wrapped picture of a cut (one reference): the wings of thickness(pixels), measured on the
  // bundle's picture, times scale, around it. 0; the filter's codes.
  int wrapImage(QVImageRef image, QVImageRef* outImage, double scale = 1.0) const;
  // The screen render's wrap: input is the picture at scale times the output's size; the wings of
  // thickness(pixels) times scale around it as the screen road draws them (mirrored or stretched,
  // softened by a box blur of radius 5 times scale, tinted), and the fold line along the
  // picture's edge in lines of 2 and 3 times the screen's device pixel ratio. With the wrap not
  // shown, the input with one more reference. Without fold the wings alone. One reference in
  // outImage; 0; the filters' codes.
  int createPreviewImage(QVImageRef input, double scale, double devicePixelRatio, QVImageRef* outImage,
                         bool fold = true) const;
  // The host's keys: "GalleryWrapEnabled", "GalleryWrapMethod", "GalleryWrapThickness" (pixels),
  // "GalleryWrapUnits" (0), the overlay colour and "GalleryWrapApplyToNewLayer" (false). 0.
  int savePhotoShopInfo(CFMutableDictionaryRef info) const;

 protected:
  explicit GDStackBundleGalleryWrap(const QString& classID);
  GDStackBundleGalleryWrap(const GDStackBundleGalleryWrap& other) = default;
  ~GDStackBundleGalleryWrap() override;
  // "GalleryWrapThickness", "GalleryWrapUnits", "GalleryWrapMethod" and the overlay colour's
  // "GalleryWrapOverlayColorR", "…G", "…B", "…A"; a missing key or one of another type reads as 0.
  CFDictionaryRef createOwnInfo() const override;
  int readOwnInfo(CFDictionaryRef own, bool apply) override;
  void resetOwn() override;
  bool ownIsDefault() const override;

 private:
  bool fShowWrap = true;
  GalleryWrapMethod fMethod = kGalleryWrapReflect;
  double fThickness = 2.0;
  TileUnits fUnits = kTileInches;
  double fColor[4] = {0, 0, 0, 0};
  DocInfo fTestInfo;
  bool fHasTestInfo = false;
};
