// The resize section of an export preset: how the written image is sized (a box, an edge, a
// width or height, megapixels or a percentage), in which units and at which resolution.
#pragma once

#include <QJsonObject>
#include <QString>

#include "CBaseCore.h"
#include "QVCoreTypes.h"

class HMExportResizeParams : public CBaseCore {
 public:
  enum ResizeType { kNone = 0, kDimensions = 1, kLongEdge = 2, kShortEdge = 3, kWidth = 4, kHeight = 5, kMegapixels = 6,
                    kPercentage = 7 };
  enum DimensionUnits { kPixels = 1, kInches = 2, kCentimeters = 3, kMillimeters = 4 };
  enum ResolutionUnits { kPixelsPerInch = 1, kPixelsPerCentimeter = 2 };
  enum Crop { kCropUnset = 0, kFillDimensions = 1, kFitInDimensions = 2 };
  enum ResizeMethod { kBicubic = 3, kResizeAI = 1024 };
  static constexpr double sDefaultResolution = 300.0;
  static constexpr int sDefaultResolutionUnits = kPixelsPerInch;
  // The megapixels a resize to a pixel count takes (the resize pane's range).
  static constexpr int kMinMegapixels = 1, kMaxMegapixels = 150;

  HMExportResizeParams() = default;

  bool dirty() const { return fDirty; }
  void setDirty(bool dirty) { fDirty = dirty; }
  // A new record with every field and a clean dirty flag (one reference for the caller).
  HMExportResizeParams* copy() const;
  QJsonObject toJson() const;
  // Every key with its read default ("rotateToMatch" false when missing, although a new record
  // has it on); width and height only when "fixedDimensions" is there. Always 0.
  int fromJson(const QJsonObject& object);

  // The output size for a source of that size (x and y 0), on success only: 1025 for no resize
  // or a box the type cannot reach, 1005 for a resolution, percentage or megapixel count out
  // of range, 1029 for a size of zero. With "dontEnlarge" a source smaller than the asked size keeps its own.
  int calculate(const _QVRect& source, _QVRect& out) const;
  // The preset list's one line ("1000px Long Side @ 300 ppi"); empty for no resize.
  QString description() const;
  static QString unitsToString(DimensionUnits units);
  static QString unitsToString(ResolutionUnits units);

  bool enabled() const { return fEnabled; }
  void setEnabled(bool on) { fEnabled = on; }
  bool expanded() const { return fExpanded; }
  void setExpanded(bool on) { fExpanded = on; }
  int type() const { return fType; }
  void setType(int type) { fType = type; }
  bool dontEnlarge() const { return fDontEnlarge; }
  void setDontEnlarge(bool on) { fDontEnlarge = on; }
  bool rotateToMatch() const { return fRotateToMatch; }
  void setRotateToMatch(bool on) { fRotateToMatch = on; }
  int dimensionUnits() const { return fDimensionUnits; }
  void setDimensionUnits(int units) { fDimensionUnits = units; }
  double resolution() const { return fResolution; }
  void setResolution(double resolution) { fResolution = resolution; }
  int resUnits() const { return fResUnits; }
  void setResUnits(int units) { fResUnits = units; }
  bool lockProportions() const { return fLockProportions; }
  void setLockProportions(bool on) { fLockProportions = on; }
  double resizeByLongEdge() const { return fLongEdge; }
  void setResizeByLongEdge(double value) { fLongEdge = value; }
  int resizeByLongEdgeUnits() const { return fLongEdgeUnits; }
  void setResizeByLongEdgeUnits(int units) { fLongEdgeUnits = units; }
  double resizeByShortEdge() const { return fShortEdge; }
  void setResizeByShortEdge(double value) { fShortEdge = value; }
  int resizeByShortEdgeUnits() const { return fShortEdgeUnits; }
  void setResizeByShortEdgeUnits(int units) { fShortEdgeUnits = units; }
  double percentage() const { return fPercentage; }
  void setPercentage(double value) { fPercentage = value; }
  int megapixels() const { return fMegapixels; }
  void setMegapixels(int value) { fMegapixels = value; }
  int crop() const { return fCrop; }
  void setCrop(int crop) { fCrop = crop; }
  int method() const { return fMethod; }
  void setMethod(int method) { fMethod = method; }
  float width() const { return fWidth; }
  void setWidth(float width) { fWidth = width; }
  float height() const { return fHeight; }
  void setHeight(float height) { fHeight = height; }

  int calculateByDimension(const _QVRect& source, _QVRect& out) const;
  int calculateByVariableEdge(const _QVRect& source, _QVRect& out) const;
  int calculateByFixedEdge(const _QVRect& source, _QVRect& out) const;
  int calculateByMegapixel(const _QVRect& source, _QVRect& out) const;
  int calculateByPercentage(const _QVRect& source, _QVRect& out) const;

 protected:
  ~HMExportResizeParams() override = default;

 private:
  // The resolution in pixels per inch (single precision).
  float ppi() const;
  // The box of width by height in pixels: false for a unit outside pixels to millimetres.
  bool box(int& boxWidth, int& boxHeight) const;

  bool fDirty = false;
  bool fEnabled = false;
  bool fExpanded = false;
  int fType = kDimensions;
  bool fDontEnlarge = false;
  bool fRotateToMatch = true;
  int fDimensionUnits = kPixels;
  double fResolution = sDefaultResolution;
  int fResUnits = sDefaultResolutionUnits;
  bool fLockProportions = true;
  double fLongEdge = 0.0;
  int fLongEdgeUnits = kPixels;
  double fShortEdge = 0.0;
  int fShortEdgeUnits = kPixels;
  double fPercentage = 100.0;
  int fMegapixels = 0;
  int fCrop = kCropUnset;
  int fMethod = kBicubic;
  float fWidth = 0;
  float fHeight = 0;
};
