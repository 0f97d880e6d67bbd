// The curves part of a bundle: four tone curves (0 composite, 1 red, 2 green, 3 blue), the curve
// being edited, and their settings form; every curve is the identity until one is set.
#pragma once

#include <CoreFoundation/CoreFoundation.h>

class QVBezierCurve;

class QVCoreStackBundleCurvesData {
 public:
  static constexpr int kCurveCount = 4;
  // The curve of a type (borrowed), null outside 0-3.
  QVBezierCurve* curve(int type) const;
  // Stores a curve of a type, taking over the caller's reference (null: the identity again);
  // 0, or 1005 outside 0-3 (the reference is released).
  int setCurve(int type, QVBezierCurve* curve);
  // Whether every curve is the identity (nothing to apply).
  bool curvesAreIdentity() const;
  // The curve's output level at input x (0-1), through its samples.
  float curveValue(int type, float x) const;
  int curveType() const { return fCurveType; }
  void setCurveType(int type) { fCurveType = (type >= 0 && type < kCurveCount) ? type : 0; }

  // The settings form: {"composite", "red", "green", "blue"} of the curves' point lists and the
  // curve being edited ("type", when not 0).
  CFDictionaryRef createCurvesInfo() const;
  // 0, or 1005 for a form that does not read (the curves unchanged).
  int loadCurvesInfo(CFDictionaryRef info);
  void resetCurves();

 protected:
  QVCoreStackBundleCurvesData();
  QVCoreStackBundleCurvesData(const QVCoreStackBundleCurvesData& other);
  QVCoreStackBundleCurvesData& operator=(const QVCoreStackBundleCurvesData&) = delete;
  virtual ~QVCoreStackBundleCurvesData();

 private:
  QVBezierCurve* fCurves[kCurveCount] = {nullptr, nullptr, nullptr, nullptr};
  int fCurveType = 0;
};
