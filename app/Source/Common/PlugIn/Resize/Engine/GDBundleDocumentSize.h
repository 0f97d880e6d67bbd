// The document-size bundle of a resize stack: the target size (type, values, unit), resolution,
// algorithm settings and crop; the scale factor from the cropped document to the output, held
// within the machine's pixel budget; its resize settings archive.
#pragma once

#include <CoreFoundation/CoreFoundation.h>

#include <QString>
#include <QStringList>

#include <cstdint>

#include "GDFilterCrop.h"
#include "GDResizeTypes.h"
#include "GDUnitUtils.h"
#include "KTZCropToolData.h"

class GDBundleDocumentSize {
 public:
  struct ResizeData {
    GDResizeType type = kGDResizeDimensions;
    DimUnits units = kDimPixels;
    double width = 0.0;   // value 1
    double height = 0.0;  // value 2
    bool operator==(const ResizeData& o) const {
      return type == o.type && units == o.units && width == o.width && height == o.height;
    }
    bool valid() const { return width > 0 && height > 0; }
    DimUnits effectiveUnits() const { return type == kGDResizePercentage ? kDimPercent : units; }
    // Its values are the preset's width and height, either way round, within 0.001.
    bool matches(double presetWidth, double presetHeight) const;
  };
  // The crop preset the crop follows, taken from an entry of the shared crop-preset list:
  // names, context, its width and height in its unit, whether it is turned, and its crop mode
  // (1 an aspect ratio, 2 a fixed size; -1 with units -1 and sizes -1 when there is none).
  struct CropPresetInfo {
    QString name, displayName;
    int context = 0;
    bool orientation = false;
    double width = -1.0, height = -1.0;
    int units = -1, cropMode = -1;
    bool operator==(const CropPresetInfo& o) const {
      return name == o.name && displayName == o.displayName && context == o.context && orientation == o.orientation &&
             width == o.width && height == o.height && units == o.units && cropMode == o.cropMode;
    }
  };
  struct DocInfo {
    double resolution = 0.0;
    QVDensityUnits densityUnits = kQVDensityNone;
    double width = 0.0, height = 0.0;  // the cropped document at 100 percent, in pixels
  };

  static constexpr const char* kPartSize = "Size";
  static constexpr const char* kPartAlgorithm = "Algorithm";

  // physicalMemory: the machine's memory in bytes (below 0: read it).
  explicit GDBundleDocumentSize(int64_t physicalMemory = -1);

  // The process-wide defaults new bundles and resets take.
  static void setDefaultType(GDResizeType type);
  static void setDefaultUnits(DimUnits units);
  static DimUnits defaultUnits();
  static void setDefaultDocResolution(double resolution);
  static void setDefaultDocDensityUnits(QVDensityUnits units);
  static void setDefaultAlgorithm(ResizeAlgorithm algorithm);
  static ResizeData defaultResizeData();
  static GDAlgorithmSettings defaultAlgorithmSettings();

  // 9 x memory / 80 pixels (715,762,348 when that is below 1).
  static uint64_t rawPixelBudget(int64_t physicalMemory);
  // The raw budget held so that one 16-bit RGB output stays under a quarter of the memory and
  // under the process's pixel limit.
  static uint64_t pixelBudget(int64_t physicalMemory);
  uint64_t pixelBudget() const { return fBudget; }
  // The budget taken again for a machine's memory in bytes (below 0: this machine's).
  void setPhysicalMemory(int64_t physicalMemory);

  // The layer's base image at 100 percent (the stack's pixels before the crop).
  void setBaseSize(double width, double height);
  _QVRectF baseRect() const { return {0.0f, 0.0f, float(fBaseWidth), float(fBaseHeight)}; }
  GDFilterCrop& cropFilter() { return fCrop; }
  const GDFilterCrop& cropFilter() const { return fCrop; }
  // The crop rectangle at 100 percent within the base image (the whole image when uncropped).
  _QVRectF cropRect() const;
  void setCropRect(_QVRectF rect);

  // The crop preset: a record of the shared crop-preset list for a context, turned or not;
  // the scale is computed again.
  void setCropPreset(const KTZCropToolData& preset, int context, bool orientation);
  void setCropPresetInfo(const CropPresetInfo& info);
  const CropPresetInfo& cropPresetInfo() const { return fPreset; }

  // Size.
  double imageScaleFactor() const;
  double maximumScale() const;
  // Whether the scale asked lies beyond the budget's maximum (and was cut to it).
  bool scaleClamped() const;
  double width(DimUnits units) const;
  double height(DimUnits units) const;
  bool valueFor(GDResizeType type, double& out, DimUnits units) const;
  int changeResizeType(GDResizeType type);
  int resize(GDResizeType type, double value, DimUnits units);
  void setResizeData(const ResizeData& data);
  const ResizeData& resizeData() const { return fData; }
  void setUnits(DimUnits units);
  DimUnits units() const { return fData.units; }
  void setDocResolution(double resolution);
  double docResolution() const { return fResolution; }
  double docResolution(QVDensityUnits units) const;
  void setDocDensityUnits(QVDensityUnits units);
  QVDensityUnits docDensityUnits() const { return fDensity; }
  void docInfo(DocInfo& out) const;
  void resetScaleFactor() { fScale = 0.0; }

  // Algorithm.
  void setAlgorithm(ResizeAlgorithm algorithm);
  ResizeAlgorithm algorithm() const { return fAlgorithm.algorithm; }
  void setBiasY(int biasY);
  int biasY() const { return fAlgorithm.biasY; }
  void setThreshold(int threshold);
  int threshold() const { return fAlgorithm.threshold; }
  void setSmoothness(int smoothness);
  int smoothness() const;
  void setAlgorithmSettings(const GDAlgorithmSettings& settings);
  const GDAlgorithmSettings& algorithmSettings() const { return fAlgorithm; }

  // Storage: the resize settings archive's keys (see the archive's source).
  CFMutableDictionaryRef createInfo() const;
  // Reads them (a missing key reads 0; values out of range are held to it, one log line): 0.
  int loadInfo(CFDictionaryRef info);
  void reset();
  void resetName(const QString& name);
  bool isDefault() const;
  // The crop is switched off and on (the bundle itself never is).
  void setCropEnabled(bool enabled) { fCropEnabled = enabled; }
  bool cropEnabled() const { return fCropEnabled; }

  // The archive keys reported changed, in order (what the edit-stack model is told).
  const QStringList& changedKeys() const { return fChanged; }
  void childChanged(const QString& key);

 private:
  double lengthToPixels(double value, DimUnits units, double reference, bool& ok) const;

  double fResolution;
  QVDensityUnits fDensity;
  ResizeData fData;
  GDAlgorithmSettings fAlgorithm;
  bool fCropEnabled = true;
  GDFilterCrop fCrop;
  CropPresetInfo fPreset;
  double fBaseWidth = 0.0, fBaseHeight = 0.0;
  uint64_t fBudget;
  mutable double fScale = 0.0;  // cached, unclamped; 0 = not computed
  mutable double fMaxScale = 1.0;
  QStringList fChanged;
};
