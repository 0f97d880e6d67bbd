// QVBezierCurve: the tone curve of the curves adjustments, control-point slots and a
// sample table recomputed with piecewise cubic Bezier segments; stored as a preset.
#pragma once

#include <CoreFoundation/CFDictionary.h>
#include <CoreFoundation/CFString.h>

#include <cstdint>
#include <vector>

#include "CBaseCore.h"
#include "QVCoreTypes.h"
#include "QVPreset.h"

// Unit coordinates: x 0..1 is the input level, y 0 (top) .. 1 (bottom), so the output
// level is 1 - y. The reset curve runs from (0, 1) to (1, 0). A slot is active when its
// x is 0 or more; inactive slots hold (-1, -1). Pixel coordinates are unit coordinates
// times (sample count - 1). nearest(v) is floor(v + 0.5) in single precision.
class QV_EXPORT QVBezierCurve : public CBaseCore, public QVPreset {
 public:
  static const CFStringRef kIdKey;                     // "id"
  static const CFStringRef kSelectedControlPointsKey;  // "selectedControlPoint"
  static const CFStringRef kControlPointCountKey;      // "controlPointCount"
  static const CFStringRef kControlPointsKey;          // "controlPoints"
  static const CFStringRef kControlPointXKey;          // "controlPointX"
  static const CFStringRef kControlPointYKey;          // "controlPointY"
  static const CFStringRef kVersionKey;                // "curveVersion"
  static constexpr int32_t kVersion = 2;
  // The most slots a stored preset may ask for; larger or non-positive counts are refused.
  static constexpr int32_t kMaxControlPointCount = 4096;

  // Counts below 2 samples or 1 slot are raised to those minimums.
  QVBezierCurve(int id, int sampleCount, int controlPointCount);
  QVBezierCurve(const QVBezierCurve& other);  // a new empty preset record, then operator=
  ~QVBezierCurve() override;

  // Copies everything but the preset record (name, author ...).
  QVBezierCurve& operator=(const QVBezierCurve& other);
  bool operator==(const QVBezierCurve& other) const;
  bool operator!=(const QVBezierCurve& other) const { return !(*this == other); }
  // Compares x and y of the first control-point-count entries; false for lists of
  // different lengths.
  bool pointVectorCompare(const std::vector<_QVPointF>& a, const std::vector<_QVPointF>& b) const;

  // Samples the identity, slots inactive but the first (0, 1) and last (1, 0), slot 0 selected.
  void reset();

  int id() const { return fId; }
  void setId(int id) { fId = id; }
  int selectedControlPoint() const { return fSelected; }
  void setSelectedControlPoint(int index) { fSelected = index; }
  int controlPointCount() const { return fControlPointCount; }
  int curvePointCount() const { return fSampleCount; }
  int sampleCount() const { return fSampleCount; }

  // Selects the slot and stores the pixel point in unit coordinates; samples unchanged.
  void setControlPoint(int index, _QVPoint pixels);
  void clearControlPoint(int index);  // (-1, -1)
  void getControlPoints(std::vector<_QVPointF>& out) const;
  void setControlPoints(const std::vector<_QVPointF>& points);  // control-point-count entries
  void getSamples(std::vector<float>& out) const;               // appends
  void setSamples(const std::vector<float>& samples);
  void getSamplePoints(std::vector<uint8_t>& out) const;          // low 8 bits of sample * pixel scale
  void getActiveControlPoints(std::vector<_QVPoint>& out) const;  // active slots in pixels
  static bool isValidControlPoint(_QVPointF point) { return point.x >= 0.0f; }

  _QVPointF pointAt(int index) const { return fControlPoints[static_cast<size_t>(index)]; }
  _QVPointF pointAt(float x) const;  // the slot nearest x, kept inside the slot list
  int pointIndex(float x) const;
  float curveAt(int index) const { return fSamples[static_cast<size_t>(index)]; }
  float curveAt(float x) const;  // the sample nearest x, kept inside the table
  int curveIndex(float x) const;
  _QVPointF convertPixelsToPercent(_QVPoint pixels) const;
  _QVPoint convertPercentToPixels(_QVPointF point) const;
  int minControlPointX() const;
  int maxControlPointX() const;
  // The nearest active slot to a pixel x, or the slot the position would naturally use
  // when none lies within 1 / (2 * control point count).
  int getClosestControlPoint(float pixelX) const;
  // Recomputes the samples from the active slots.
  void calculateCurve();

  // Preset form: the common record plus the curve keys in the preset's own data.
  void initWithPresetData(CFMutableDictionaryRef dict) override;
  CFMutableDictionaryRef presetData() override;
  void deletePreset() override;  // deletes the curve at once, whatever its count

 private:
  int SampleIndex(float x) const;  // nearest(x * (n - 1)), kept inside the table
  void plotCurve(size_t before, size_t from, size_t to, size_t after);

  int32_t fId = 0;
  int32_t fSelected = 0;
  std::vector<_QVPointF> fControlPoints;
  std::vector<float> fSamples;
  int32_t fControlPointCount = 0;
  int32_t fSampleCount = 0;
  float fLimits[4] = {0.0f, 0.0f, 1.0f, 1.0f};
  float fSearchLimit = 0.0f;
  float fPixelScale = 0.0f;
};
