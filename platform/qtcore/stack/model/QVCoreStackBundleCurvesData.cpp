// The curves part of a bundle and its settings form.
#include "QVCoreStackBundleCurvesData.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "QVBezierCurve.h"
#include "QVLog.h"
#include "model/QVStackDictionary.h"
#include "model/QVStackValues.h"

namespace {

// The settings-form names of the four curves, by type.
const CFStringRef kCurvesDataNames[QVCoreStackBundleCurvesData::kCurveCount] = {CFSTR("composite"), CFSTR("red"),
                                                                                CFSTR("green"), CFSTR("blue")};
// The curves of the curves panes: 210 samples, 11 control-point slotCount.
constexpr int kCurvesDataSamples = 210;
constexpr int kCurvesDataSlots = 11;
// Bounds a settings form must keep before a curve is made from it.
constexpr int kCurvesDataMaxSamples = 4096;
// Caps the slot count before the point list is allocated, so a form that claims 257 slots is
// refused without reserving memory for them.
constexpr int kCurvesDataMaxSlots = 256;

bool ReadInt(CFDictionaryRef dict, CFStringRef key, int* out) {
  CFTypeRef value = CFDictionaryGetValue(dict, key);
  double number = 0;
  if (!value || CFGetTypeID(value) != CFNumberGetTypeID() ||
      !CFNumberGetValue(static_cast<CFNumberRef>(value), kCFNumberDoubleType, &number) || !std::isfinite(number) ||
      number != std::floor(number) || std::fabs(number) > 1e6)
    return false;
  *out = int(number);
  return true;
}

// Tests the double before it is narrowed to float, so a value just above 1 is refused and not
// rounded into range.
bool ReadCoordinate(CFTypeRef value, float* out) {
  double number = 0;
  if (!value || CFGetTypeID(value) != CFNumberGetTypeID() ||
      !CFNumberGetValue(static_cast<CFNumberRef>(value), kCFNumberDoubleType, &number) || !std::isfinite(number))
    return false;
  // A slot holds unit coordinates, or (-1, -1) when it is not in use.
  if (number != -1.0 && (number < 0.0 || number > 1.0)) return false;
  *out = float(number);
  return true;
}

// A curve from its settings form (one reference), or null when the form does not read.
QVBezierCurve* CreateCurve(CFTypeRef form, int type) {
  // A CF container can hold any type, so the type ID is checked before each cast. The CF calls
  // below must not be given an object of another type.
  if (!form || CFGetTypeID(form) != CFDictionaryGetTypeID()) return nullptr;
  CFDictionaryRef dict = static_cast<CFDictionaryRef>(form);
  int id = type, samples = kCurvesDataSamples, slotCount = kCurvesDataSlots, selected = 0;
  if (!ReadInt(dict, CFSTR("id"), &id) || !ReadInt(dict, CFSTR("sampleCount"), &samples) ||
      !ReadInt(dict, CFSTR("controlPointCount"), &slotCount) ||
      !ReadInt(dict, CFSTR("selectedControlPoint"), &selected))
    return nullptr;
  // Two samples are the least that curveValue can interpolate between.
  if (samples < 2 || samples > kCurvesDataMaxSamples || slotCount < 2 || slotCount > kCurvesDataMaxSlots)
    return nullptr;
  // The array must be exactly as long as the stated count, because the loop indexes up to that
  // count and CFArrayGetValueAtIndex must not be asked for an index past the end.
  CFTypeRef points = CFDictionaryGetValue(dict, CFSTR("controlPoints"));
  if (!points || CFGetTypeID(points) != CFArrayGetTypeID() ||
      CFArrayGetCount(static_cast<CFArrayRef>(points)) != slotCount)
    return nullptr;
  // All points are read before the curve is created, so the early returns have no curve to
  // release.
  std::vector<_QVPointF> list(static_cast<size_t>(slotCount));
  for (int i = 0; i < slotCount; ++i) {
    CFTypeRef pair = CFArrayGetValueAtIndex(static_cast<CFArrayRef>(points), i);
    if (!pair || CFGetTypeID(pair) != CFArrayGetTypeID() || CFArrayGetCount(static_cast<CFArrayRef>(pair)) != 2 ||
        !ReadCoordinate(CFArrayGetValueAtIndex(static_cast<CFArrayRef>(pair), 0), &list[size_t(i)].x) ||
        !ReadCoordinate(CFArrayGetValueAtIndex(static_cast<CFArrayRef>(pair), 1), &list[size_t(i)].y))
      return nullptr;
  }
  auto* curve = new QVBezierCurve(id, samples, slotCount);
  curve->setControlPoints(list);
  // A selection out of range is corrected and does not fail the form: with 11 slots, 20 becomes
  // 10.
  curve->setSelectedControlPoint(std::clamp(selected, 0, slotCount - 1));
  // Comes after the control points are set, so that the samples match them.
  curve->calculateCurve();
  return curve;
}

// Writes the form that CreateCurve reads back, with the same keys. The caller owns the returned
// dictionary and must release it.
CFDictionaryRef CreateCurveForm(const QVBezierCurve& curve) {
  CFMutableDictionaryRef form =
      CFDictionaryCreateMutable(nullptr, 0, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks);
  const struct {
    CFStringRef key;
    int value;
  } ints[] = {{CFSTR("id"), curve.id()},
              {CFSTR("sampleCount"), curve.sampleCount()},
              {CFSTR("controlPointCount"), curve.controlPointCount()},
              {CFSTR("selectedControlPoint"), curve.selectedControlPoint()}};
  for (const auto& entry : ints) {
    // CFNumberCreate reads eight bytes for kCFNumberSInt64Type, so the int is widened first; a
    // pointer to the int itself would be read past its end.
    const int64_t value = entry.value;
    CFNumberRef number = CFNumberCreate(nullptr, kCFNumberSInt64Type, &value);
    CFDictionarySetValue(form, entry.key, number);
    // The dictionary retains its values through its callbacks, so the local reference has to be
    // given up here or it would leak.
    CFRelease(number);
  }
  std::vector<_QVPointF> points;
  curve.getControlPoints(points);
  CFMutableArrayRef list = CFArrayCreateMutable(nullptr, 0, &kCFTypeArrayCallBacks);
  for (const _QVPointF& p : points) {
    CFMutableArrayRef pair = CFArrayCreateMutable(nullptr, 0, &kCFTypeArrayCallBacks);
    for (float coordinate : {p.x, p.y}) {
      CFNumberRef number = QVStackValues::createFloatNumber(coordinate);
      CFArrayAppendValue(pair, number);
      CFRelease(number);
    }
    CFArrayAppendValue(list, pair);
    CFRelease(pair);
  }
  CFDictionarySetValue(form, CFSTR("controlPoints"), list);
  CFRelease(list);
  return form;
}

// Samples run from top to bottom, so a neutral curve of 5 samples reads 1, 0.75, 0.5, 0.25, 0. A
// missing curve counts as neutral, and so does one without samples, for which the loop does not
// run.
bool IsIdentity(const QVBezierCurve* curve) {
  if (!curve) return true;
  std::vector<float> samples;
  curve->getSamples(samples);
  const size_t n = samples.size();
  for (size_t i = 0; i < n; ++i)
    if (std::fabs(samples[i] - float(n - 1 - i) / float(n - 1)) > 1e-6f) return false;
  return true;
}

}  // namespace

QVCoreStackBundleCurvesData::QVCoreStackBundleCurvesData() = default;

// Each curve is duplicated, so both objects own and release their own. Copying the pointers alone
// would release the same curve twice.
QVCoreStackBundleCurvesData::QVCoreStackBundleCurvesData(const QVCoreStackBundleCurvesData& other)
    : fCurveType(other.fCurveType) {
  for (int i = 0; i < kCurveCount; ++i)
    if (other.fCurves[i]) fCurves[i] = new QVBezierCurve(*other.fCurves[i]);
}

QVCoreStackBundleCurvesData::~QVCoreStackBundleCurvesData() { resetCurves(); }

// The pointer is lent: this object keeps its reference, and a later setCurve or resetCurves may
// end the curve's life.
QVBezierCurve* QVCoreStackBundleCurvesData::curve(int type) const {
  return (type >= 0 && type < kCurveCount) ? fCurves[type] : nullptr;
}

// Takes over the caller's reference in every case, even on failure, so the caller must not release
// the curve afterwards. Null empties the slot. A type out of range is logged and returns 1005.
int QVCoreStackBundleCurvesData::setCurve(int type, QVBezierCurve* curve) {
  if (type < 0 || type >= kCurveCount) {
    if (curve) curve->Release();
    QV_LOG_EVENT(1005);
    return 1005;
  }
  if (fCurves[type]) fCurves[type]->Release();
  fCurves[type] = curve;
  return 0;
}

bool QVCoreStackBundleCurvesData::curvesAreIdentity() const {
  for (const QVBezierCurve* c : fCurves)
    if (!IsIdentity(c)) return false;
  return true;
}

// Interpolates between neighbouring samples and flips the result, because they are stored top
// down. With a neutral curve of 210 samples, x = 0.5 gives position 104.5, the mean of 105/209 and
// 104/209, and returns 0.5. Without a usable curve the limited x comes back.
float QVCoreStackBundleCurvesData::curveValue(int type, float x) const {
  const QVBezierCurve* c = curve(type);
  x = std::clamp(x, 0.0f, 1.0f);
  if (!c || c->sampleCount() < 2) return x;
  const float position = x * float(c->sampleCount() - 1);
  // At x = 1 the position is the last index, 209 of 210 samples. Holding the lower index at 208
  // with t = 1 keeps below + 1 inside the samples.
  const int below = std::min(int(position), c->sampleCount() - 2);
  const float t = position - float(below);
  const float y = c->curveAt(below) * (1.0f - t) + c->curveAt(below + 1) * t;
  return 1.0f - y;
}

CFDictionaryRef QVCoreStackBundleCurvesData::createCurvesInfo() const {
  CFMutableDictionaryRef info =
      CFDictionaryCreateMutable(nullptr, 0, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks);
  for (int i = 0; i < kCurveCount; ++i) {
    if (!fCurves[i]) continue;
    CFDictionaryRef form = CreateCurveForm(*fCurves[i]);
    CFDictionarySetValue(info, kCurvesDataNames[i], form);
    CFRelease(form);
  }
  // Type 0 is left out, and loadCurvesInfo takes a missing type as 0, so the round trip holds.
  if (fCurveType != 0) QVStackDictionary::setInteger(info, CFSTR("type"), fCurveType);
  return info;
}

// Replaces everything or nothing: the form is read into local curves first, and an error returns
// 1005 with the present curves intact. A null form, or one without curve entries, clears them all.
int QVCoreStackBundleCurvesData::loadCurvesInfo(CFDictionaryRef info) {
  QVBezierCurve* read[kCurveCount] = {nullptr, nullptr, nullptr, nullptr};
  if (info && CFGetTypeID(info) != CFDictionaryGetTypeID()) return 1005;
  for (int i = 0; info && i < kCurveCount; ++i) {
    CFTypeRef form = CFDictionaryGetValue(info, kCurvesDataNames[i]);
    if (!form) continue;
    read[i] = CreateCurve(form, i);
    if (!read[i]) {
      // Curves already read for lower types belong to nobody else yet, so they are released before
      // leaving.
      for (QVBezierCurve* c : read)
        if (c) c->Release();
      return 1005;
    }
  }
  int64_t type = 0;
  if (info && CFDictionaryContainsKey(info, CFSTR("type")) &&
      (!QVStackDictionary::integer(info, CFSTR("type"), &type) || type < 0 || type >= kCurveCount)) {
    for (QVBezierCurve* c : read)
      if (c) c->Release();
    return 1005;
  }
  // setCurve takes over each reference, so nothing is released here. Null entries clear the slots
  // the form does not mention.
  for (int i = 0; i < kCurveCount; ++i) setCurve(i, read[i]);
  fCurveType = int(type);
  return 0;
}

void QVCoreStackBundleCurvesData::resetCurves() {
  fCurveType = 0;
  // Iterating by reference lets the slot itself become null, so a second reset, or the destructor
  // after a reset, releases nothing twice.
  for (QVBezierCurve*& c : fCurves) {
    if (c) c->Release();
    c = nullptr;
  }
}
