// QVBezierCurve: slots, samples and the piecewise cubic plot. Every index computed
// from a coordinate is kept inside its table, so slots loaded from a preset file can
// never reach outside the sample list.
#include "QVBezierCurve.h"

#include <CoreFoundation/CFArray.h>
#include <CoreFoundation/CFNumber.h>

#include <algorithm>
#include <climits>
#include <cmath>

#include "QVLog.h"

// Keeps a tone curve as a list of control point slots in 0..1 coordinates and a table of samples
// computed from them. Editing a slot changes only the slot; calculateCurve must run afterwards to
// bring the samples up to date. It collects the active slots in slot order, fills the flat ends,
// plots one cubic per neighbouring pair and finally pins the points themselves. The preset form
// stores the slots but not the samples, so loading ends by calculating the curve again.
const CFStringRef QVBezierCurve::kIdKey = CFSTR("id");
const CFStringRef QVBezierCurve::kSelectedControlPointsKey = CFSTR("selectedControlPoint");
const CFStringRef QVBezierCurve::kControlPointCountKey = CFSTR("controlPointCount");
const CFStringRef QVBezierCurve::kControlPointsKey = CFSTR("controlPoints");
const CFStringRef QVBezierCurve::kControlPointXKey = CFSTR("controlPointX");
const CFStringRef QVBezierCurve::kControlPointYKey = CFSTR("controlPointY");
const CFStringRef QVBezierCurve::kVersionKey = CFSTR("curveVersion");

namespace {

// Written to a slot to mark it as unused; the slot keeps its place, so the indices of the others
// do not shift.
constexpr _QVPointF kInactive = {-1.0f, -1.0f};

// Truncation toward zero that stays defined for values outside int and for NaN (0).
int TruncToInt(float v) {
  // Tested first because NaN fails both range comparisons below and would reach the cast.
  if (std::isnan(v)) return 0;
  // Double holds INT_MIN and INT_MAX exactly, whereas float would round INT_MAX up to 2147483648
  // and let an overflowing value pass.
  const double d = std::trunc(static_cast<double>(v));
  if (d <= static_cast<double>(INT_MIN)) return INT_MIN;
  if (d >= static_cast<double>(INT_MAX)) return INT_MAX;
  return static_cast<int>(d);
}

// nearest(v) = floor(v + 0.5) in single precision.
int Nearest(float v) { return TruncToInt(std::floor(v + 0.5f)); }

int Clamp(int v, int lo, int hi) { return std::min(std::max(v, lo), hi); }

}  // namespace

// The lower bounds matter elsewhere: reset needs at least one slot for front and back, and two
// samples keep the divisor fSampleCount - 1 above zero.
QVBezierCurve::QVBezierCurve(int id, int sampleCount, int controlPointCount)
    : fId(id), fControlPointCount(std::max(controlPointCount, 1)), fSampleCount(std::max(sampleCount, 2)) {
  reset();
  // Starting distance for getClosestControlPoint, chosen well beyond the 0..1 span of the
  // coordinates.
  fSearchLimit = 2.0f * static_cast<float>(fSampleCount);
  // Just under the sample count, so 1.0 truncates to the last pixel: with 256 samples the scale is
  // 255.999 and 1.0 gives 255, not 256.
  fPixelScale = static_cast<float>(fSampleCount) - 0.001f;
}

QVBezierCurve::QVBezierCurve(const QVBezierCurve& other) : CBaseCore(), QVPreset() { operator=(other); }

QVBezierCurve::~QVBezierCurve() = default;

// Copies the curve's state but not fPresetData, which presetData fills again from the members.
QVBezierCurve& QVBezierCurve::operator=(const QVBezierCurve& other) {
  if (&other == this) return *this;
  fId = other.fId;
  fSelected = other.fSelected;
  fControlPoints = other.fControlPoints;
  fSamples = other.fSamples;
  fControlPointCount = other.fControlPointCount;
  fSampleCount = other.fSampleCount;
  std::copy(std::begin(other.fLimits), std::end(other.fLimits), std::begin(fLimits));
  fSearchLimit = other.fSearchLimit;
  fPixelScale = other.fPixelScale;
  return *this;
}

bool QVBezierCurve::pointVectorCompare(const std::vector<_QVPointF>& a, const std::vector<_QVPointF>& b) const {
  if (a.size() != b.size()) return false;
  // The slot list can be replaced without changing fControlPointCount, so the loop is bounded by
  // both numbers.
  const size_t n = std::min(a.size(), static_cast<size_t>(std::max(fControlPointCount, 0)));
  for (size_t i = 0; i < n; ++i) {
    if (a[i].x != b[i].x || a[i].y != b[i].y) return false;
  }
  return true;
}

// Floats are compared exactly, without tolerance, and the samples count too: equal control points
// with a stale table on one side compare as different.
bool QVBezierCurve::operator==(const QVBezierCurve& other) const {
  if (&other == this) return true;
  if (fId != other.fId || fSelected != other.fSelected || fControlPointCount != other.fControlPointCount ||
      fSampleCount != other.fSampleCount)
    return false;
  for (int i = 0; i < 4; ++i) {
    if (fLimits[i] != other.fLimits[i]) return false;
  }
  if (fSearchLimit != other.fSearchLimit || fPixelScale != other.fPixelScale) return false;
  if (!pointVectorCompare(fControlPoints, other.fControlPoints)) return false;
  if (fSamples.size() != other.fSamples.size()) return false;
  for (size_t i = 0; i < fSamples.size(); ++i) {
    if (fSamples[i] != other.fSamples[i]) return false;
  }
  return true;
}

void QVBezierCurve::reset() {
  const int n = fSampleCount;
  const float last = static_cast<float>(n - 1);
  fSamples.resize(static_cast<size_t>(n));
  // The default curve falls in a straight line: five samples are 1, 0.75, 0.5, 0.25, 0.
  for (int i = 0; i < n; ++i) fSamples[static_cast<size_t>(i)] = static_cast<float>(n - 1 - i) / last;
  fControlPoints.assign(static_cast<size_t>(fControlPointCount), kInactive);
  // The last slot is written before the first, so with a single slot the point (0, 1) is the one
  // that stays.
  fControlPoints.back() = {1.0f, 0.0f};
  fControlPoints.front() = {0.0f, 1.0f};
  fSelected = 0;
}

// ---- points and samples ----

void QVBezierCurve::setControlPoint(int index, _QVPoint pixels) {
  if (index < 0 || static_cast<size_t>(index) >= fControlPoints.size()) {
    QV_LOG_EVENT(kQVResultBadParam);
    return;
  }
  // Setting a point also selects it; clearing one leaves the selection as it is.
  fSelected = index;
  const float last = static_cast<float>(fSampleCount - 1);
  fControlPoints[static_cast<size_t>(index)] = {static_cast<float>(pixels.x) / last,
                                                static_cast<float>(pixels.y) / last};
}

void QVBezierCurve::clearControlPoint(int index) {
  if (index < 0 || static_cast<size_t>(index) >= fControlPoints.size()) {
    QV_LOG_EVENT(kQVResultBadParam);
    return;
  }
  fControlPoints[static_cast<size_t>(index)] = kInactive;
}

// Replaces the contents of out, while getSamples appends to what is already there.
void QVBezierCurve::getControlPoints(std::vector<_QVPointF>& out) const { out = fControlPoints; }
// Leaves fControlPointCount alone, so the list length and the count can differ; lookups clamp to
// the real length.
void QVBezierCurve::setControlPoints(const std::vector<_QVPointF>& points) { fControlPoints = points; }
void QVBezierCurve::getSamples(std::vector<float>& out) const {
  out.insert(out.end(), fSamples.begin(), fSamples.end());
}
void QVBezierCurve::setSamples(const std::vector<float>& samples) { fSamples = samples; }

void QVBezierCurve::getSamplePoints(std::vector<uint8_t>& out) const {
  out.clear();
  // With 256 samples, 1.0 becomes 255 and 0.5 becomes 127, because the fraction is dropped.
  for (float s : fSamples) out.push_back(static_cast<uint8_t>(TruncToInt(s * fPixelScale) & 0xFF));
}

// Inactive slots are skipped, so a position in out is not a slot index.
void QVBezierCurve::getActiveControlPoints(std::vector<_QVPoint>& out) const {
  out.clear();
  for (const _QVPointF& p : fControlPoints) {
    if (isValidControlPoint(p)) out.push_back({TruncToInt(p.x * fPixelScale), TruncToInt(p.y * fPixelScale)});
  }
}

// Treats the slots as evenly spaced over 0..1: with five slots, x = 0.3 gives 1.2 and so slot 1.
// The result is not clamped; callers that index with it must do that.
int QVBezierCurve::pointIndex(float x) const { return Nearest(x * static_cast<float>(fControlPointCount - 1)); }

_QVPointF QVBezierCurve::pointAt(float x) const {
  if (fControlPoints.empty()) return kInactive;
  // Clamped to the real list length; the slot found may be an inactive one.
  return fControlPoints[static_cast<size_t>(Clamp(pointIndex(x), 0, static_cast<int>(fControlPoints.size()) - 1))];
}

// Not clamped either: an x outside 0..1 gives an index outside the table, which curveAt corrects.
int QVBezierCurve::curveIndex(float x) const { return Nearest(x * static_cast<float>(fSampleCount - 1)); }

float QVBezierCurve::curveAt(float x) const {
  if (fSamples.empty()) return 0.0f;
  return fSamples[static_cast<size_t>(Clamp(curveIndex(x), 0, static_cast<int>(fSamples.size()) - 1))];
}

_QVPointF QVBezierCurve::convertPixelsToPercent(_QVPoint pixels) const {
  const float last = static_cast<float>(fSampleCount - 1);
  return {static_cast<float>(pixels.x) / last, static_cast<float>(pixels.y) / last};
}

// Undoes convertPixelsToPercent although the factors differ: with 256 samples pixel 128 becomes
// 0.50196, and times 255.999 that is 128.5, truncated to 128.
_QVPoint QVBezierCurve::convertPercentToPixels(_QVPointF point) const {
  return {TruncToInt(point.x * fPixelScale), TruncToInt(point.y * fPixelScale)};
}

int QVBezierCurve::minControlPointX() const { return TruncToInt(fLimits[1] * fPixelScale); }
int QVBezierCurve::maxControlPointX() const { return TruncToInt(fLimits[3] * fPixelScale); }

int QVBezierCurve::getClosestControlPoint(float pixelX) const {
  const float x = pixelX / static_cast<float>(fSampleCount - 1);
  float best = fSearchLimit;
  int result = 0;
  for (size_t i = 0; i < fControlPoints.size(); ++i) {
    const _QVPointF& p = fControlPoints[i];
    // Only the horizontal distance counts, and the strict comparison lets the lower slot win a
    // tie.
    if (isValidControlPoint(p) && std::fabs(x - p.x) < best) {
      best = std::fabs(x - p.x);
      result = static_cast<int>(i);
    }
  }
  // When no active point lies within half a slot width, the slot belonging to that position is
  // returned, even if inactive. With five slots, 256 samples and active points at 0 and 1, pixel
  // 64 is 0.251 away, more than 0.1, so slot 1 is the answer. With no active point the search
  // limit itself triggers this.
  if (best > 1.0f / (2.0f * static_cast<float>(fControlPointCount)))
    result = Clamp(pointIndex(x), 0, std::max(fControlPointCount - 1, 0));
  return result;
}

// ---- the curve ----

int QVBezierCurve::SampleIndex(float x) const {
  // The clamp is what lets calculateCurve and plotCurve index the table directly, once it has
  // fSampleCount entries.
  return Clamp(Nearest(x * static_cast<float>(fSampleCount - 1)), 0, fSampleCount - 1);
}

void QVBezierCurve::calculateCurve() {
  const int n = fSampleCount;
  // A table replaced by setSamples may be shorter; every index below is < n.
  if (fSamples.size() != static_cast<size_t>(n)) fSamples.resize(static_cast<size_t>(n), 0.0f);

  std::vector<size_t> active;
  for (size_t i = 0; i < fControlPoints.size(); ++i) {
    if (isValidControlPoint(fControlPoints[i])) active.push_back(i);
  }
  // Without active points the existing samples stay.
  if (active.empty()) return;
  const size_t k = active.size();

  const _QVPointF first = fControlPoints[active.front()];
  // Left of the first active point the curve is flat; the sample at the point itself is excluded
  // here and written later.
  for (int i = 0, end = SampleIndex(first.x); i < end; ++i) fSamples[static_cast<size_t>(i)] = first.y;

  const _QVPointF last = fControlPoints[active.back()];
  for (int i = SampleIndex(last.x); i < n; ++i) fSamples[static_cast<size_t>(i)] = last.y;

  if (k >= 2) {
    // Each segment gets its outer neighbours too, and an end repeats its own slot to say there is
    // none. Active slots 0, 2, 4 give the calls (0, 0, 2, 4) and (0, 2, 4, 4).
    for (size_t j = 0; j + 1 < k; ++j)
      plotCurve(active[j == 0 ? 0 : j - 1], active[j], active[j + 1], active[std::min(j + 2, k - 1)]);
  }

  // Must come last: plotted segments overwrite the samples at their ends, and a zero-width segment
  // leaves 0/0 there. If two points share a sample, the later slot wins.
  for (size_t slot : active) {
    const _QVPointF& p = fControlPoints[slot];
    fSamples[static_cast<size_t>(SampleIndex(p.x))] = p.y;
  }
}

// One cubic Bezier segment in y whose x advances linearly: the inner control values
// sit at one and two thirds of the segment. An inner point's tangent is parallel to
// the chord between its neighbours; at the ends of the curve it lies halfway to the
// straight line.
void QVBezierCurve::plotCurve(size_t before, size_t from, size_t to, size_t after) {
  const int n = fSampleCount;
  const float last = static_cast<float>(n - 1);
  const float x0 = fControlPoints[from].x, y0 = fControlPoints[from].y;
  const float x1 = fControlPoints[to].x, y1 = fControlPoints[to].y;
  const float dx = x1 - x0;
  const bool hasBefore = before != from;
  const bool hasAfter = after != to;

  float c1, c2;
  // With only two points the inner values sit on the line between them, so the cubic is straight.
  if (!hasBefore && !hasAfter) {
    c1 = y0 + (y1 - y0) / 3.0f;
    c2 = y0 + 2.0f * (y1 - y0) / 3.0f;
  } else {
    float s0 = 0.0f, s1 = 0.0f;
    if (hasBefore) {
      const _QVPointF b = fControlPoints[before];
      s0 = (y1 - b.y) / (x1 - b.x);
    }
    if (hasAfter) {
      const _QVPointF a = fControlPoints[after];
      s1 = (a.y - y0) / (a.x - x0);
    }
    // The known tangent fixes c2 first, then c1 is set midway between y0 and c2. For points (0,
    // 0), (0.5, 0.5), (1, 0) the first segment has s1 = 0, c2 = 0.5 and c1 = 0.25.
    if (!hasBefore) {
      c2 = y1 - s1 * dx / 3.0f;
      c1 = y0 + (c2 - y0) * 0.5f;
    } else if (!hasAfter) {
      c1 = y0 + s0 * dx / 3.0f;
      c2 = y1 + (c1 - y1) * 0.5f;
    } else {
      c1 = y0 + s0 * dx / 3.0f;
      c2 = y1 - s1 * dx / 3.0f;
    }
  }

  const float stepsF = std::floor(dx * last + 0.5f);
  if (!(stepsF >= 0.0f)) return;  // a negative count (or NaN) plots nothing
  const int start = SampleIndex(x0);
  // Start and length are rounded separately and can together pass the end. With five samples, a
  // segment from 0.375 to 1 starts at 2 with 3 steps; the cap makes it 2, ending at index 4.
  const int steps = std::min(TruncToInt(stepsF), n - 1 - start);
  for (int i = 0; i <= steps; ++i) {
    // Turns the sample offset back into a fraction of the segment width, where one sample is 1 /
    // last.
    const float t = (static_cast<float>(i) / dx) / last;
    const float u = 1.0f - t;
    float y = u * u * u * y0 + 3.0f * u * u * t * c1 + 3.0f * u * t * t * c2 + t * t * t * y1;
    // The inner control values may lie outside 0..1 when a tangent is steep, so the result is
    // limited here.
    if (y < 0.0f) y = 0.0f;
    if (y > 1.0f) y = 1.0f;
    fSamples[static_cast<size_t>(start + i)] = y;
  }
}

// ---- preset form ----

void QVBezierCurve::initWithPresetData(CFMutableDictionaryRef dict) {
  if (!dict) {
    QV_LOG_EVENT(kQVResultBadParam);
    return;
  }
  QVPreset::initWithPresetData(dict);

  const QVPresetData in(static_cast<CFDictionaryRef>(dict));
  fId = in.getIntValue(kIdKey, 0);
  fSelected = in.getIntValue(kSelectedControlPointsKey, 0);
  const int32_t count = in.getIntValue(kControlPointCountKey, 0);
  // The count sizes the slot list: a stored count that is not positive or is absurdly
  // large is refused, and the curve keeps its own slots.
  if (count < 1 || count > kMaxControlPointCount) {
    QV_LOG_EVENT(kQVResultInconsistent);
  } else {
    fControlPointCount = count;
    CFArrayRef points = in.getArrayValue(kControlPointsKey);
    if (points) {
      // Sized before reading so every index below exists. If fewer points are stored than counted,
      // existing slots beyond them keep their values and added ones are (0, 0).
      fControlPoints.resize(static_cast<size_t>(count), _QVPointF{0.0f, 0.0f});
      const CFIndex stored = std::min<CFIndex>(CFArrayGetCount(points), count);
      for (CFIndex i = 0; i < stored; ++i) {
        CFTypeRef element = CFArrayGetValueAtIndex(points, i);
        _QVPointF p = kInactive;
        // An element that is not a dictionary leaves its slot inactive instead of ending the load.
        if (element && CFGetTypeID(element) == CFDictionaryGetTypeID()) {
          const QVPresetData slot(static_cast<CFDictionaryRef>(element));
          p.x = slot.getFloatValue(kControlPointXKey, -1.0f);
          p.y = slot.getFloatValue(kControlPointYKey, -1.0f);
        }
        fControlPoints[static_cast<size_t>(i)] = p;
      }
    } else {
      // Without stored points the slots stay; the list follows the count, new slots inactive.
      fControlPoints.resize(static_cast<size_t>(count), kInactive);
    }
  }
  // Runs even when the count was refused, so the samples match whichever slots the curve now has.
  calculateCurve();
}

CFMutableDictionaryRef QVBezierCurve::presetData() {
  fPresetData->setIntValue(kVersionKey, kVersion);
  fPresetData->setIntValue(kIdKey, fId);
  fPresetData->setIntValue(kSelectedControlPointsKey, fSelected);
  fPresetData->setIntValue(kControlPointCountKey, fControlPointCount);
  CFMutableArrayRef points = CFArrayCreateMutable(kCFAllocatorDefault, 0, &kCFTypeArrayCallBacks);
  // Without the array, the preset is returned with the number fields already updated but no new
  // points.
  if (!points) {
    QV_LOG_EVENT(kQVResultNotCreated);
    return QVPreset::presetData();
  }
  for (const _QVPointF& p : fControlPoints) {
    QVPresetData slot;
    slot.setFloatValue(kControlPointXKey, p.x);
    slot.setFloatValue(kControlPointYKey, p.y);
    // The array's callbacks retain the dictionary, so it outlives the local slot object.
    if (CFMutableDictionaryRef d = slot.getPresetData()) CFArrayAppendValue(points, d);
  }
  fPresetData->setArrayValue(kControlPointsKey, points);
  CFRelease(points);
  return QVPreset::presetData();
}

// The curve must have been created with new, and must not be used after this call.
void QVBezierCurve::deletePreset() { delete this; }
