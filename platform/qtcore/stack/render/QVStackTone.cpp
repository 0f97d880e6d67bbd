// Tone tables of the develop from the sliders and curves.
#include "QVStackTone.h"

#include <algorithm>
#include <cmath>

#include "QVBezierCurve.h"

namespace stacktone {

namespace {
constexpr double kPivot = -2.4739311883324122;  // log2(0.18)
constexpr double kGamma = 2.2;
constexpr int32_t kCurveSamples = 4096;

// A bump of height 1 at c, zero beyond radius r, with zero slope at both ends (C1).
double Bump(double e, double c, double r) {
  const double t = (e - c) / r;
  if (t <= -1.0 || t >= 1.0) return 0.0;
  const double u = 1.0 - t * t;
  return u * u;
}

struct Zone {
  double centre, radius;
};
// The zones in stops of luminance (1.0 is the clip level). A bump's steepest slope is
// 1.54 / radius, so a height of 0.45 x radius keeps the curve's slope above 0.3.
constexpr Zone kBlacks{-7.0, 2.2}, kShadows{-4.5, 1.8}, kMidtones{-2.5, 1.3}, kHighlights{-1.0, 1.1}, kWhites{0.0, 0.8};
constexpr double kHeight = 0.45;
constexpr double kContrastRadius = 5.0;
constexpr double kContrastGain = 0.5;

double ZoneShift(double amount, const Zone& z, double e) { return amount * kHeight * z.radius * Bump(e, z.centre, z.radius); }

// The curve's value at an encoded level v in 0..1 (linear between samples); above 1 the
// curve goes on with slope 1 from its end.
double CurveAt(const std::vector<float>& samples, double v) {
  const int32_t n = int32_t(samples.size());
  if (v >= 1.0) return samples[size_t(n - 1)] + (v - 1.0);
  if (v <= 0.0) return samples[0];
  const double x = v * (n - 1);
  const int32_t i = std::min(int32_t(x), n - 2);
  const double f = x - i;
  return samples[size_t(i)] + (samples[size_t(i) + 1] - samples[size_t(i)]) * f;
}

bool IsIdentity(const std::vector<QVStackCurvePoint>& curve) {
  for (const QVStackCurvePoint& p : curve)
    if (std::fabs(p.x - p.y) > 1e-6f) return false;
  return true;
}

// Keeps a table's output level (gain x level) rising from entry to entry.
void KeepRising(GainTable& table) {
  double previous = -1.0;
  for (int32_t i = 0; i < kEntries; ++i) {
    const double level = EntryLevel(i);
    double out = table.gain[size_t(i)] * level;
    if (out <= previous) out = std::nextafter(previous, 1e300);
    table.gain[size_t(i)] = float(out / level);
    previous = out;
  }
  table.gain[kEntries] = table.gain[kEntries - 1];
}
}  // namespace

double EntryLevel(int32_t index) {
  return std::ldexp(1.0 + double(index & 255) / 256.0, kLowestOctave + (index >> 8));
}

namespace {
// log2 of each entry's level, made once.
const std::vector<double>& EntryStops() {
  static const std::vector<double> stops = [] {
    std::vector<double> s(kEntries);
    for (int32_t i = 0; i < kEntries; ++i) s[size_t(i)] = double(kLowestOctave + (i >> 8)) + std::log2(1.0 + double(i & 255) / 256.0);
    return s;
  }();
  return stops;
}
}  // namespace

double ToneShift(const QVStackRecipe& r, double e) {
  double shift = 0.0;
  if (r.contrast != 0.0f) {
    const double t = (e - kPivot) / kContrastRadius;
    if (t > -1.0 && t < 1.0) shift += r.contrast * kContrastGain * (e - kPivot) * (1.0 - t * t) * (1.0 - t * t);
  }
  shift += ZoneShift(r.blacks, kBlacks, e) + ZoneShift(r.shadows, kShadows, e) + ZoneShift(r.midtones, kMidtones, e) +
           ZoneShift(r.highlights, kHighlights, e) + ZoneShift(r.whites, kWhites, e);
  return shift;
}

std::vector<float> SampleCurve(const std::vector<QVStackCurvePoint>& curve, int32_t n) {
  std::vector<float> out(size_t(std::max(n, 2)));
  const int32_t count = int32_t(out.size());
  if (curve.size() < 2) {
    for (int32_t i = 0; i < count; ++i) out[size_t(i)] = float(i) / float(count - 1);
    return out;
  }
  std::vector<QVStackCurvePoint> points(curve);
  std::sort(points.begin(), points.end(), [](const QVStackCurvePoint& a, const QVStackCurvePoint& b) { return a.x < b.x; });
  // The curve's own coordinates: x the input, y from the top (the output is 1 - y).
  std::vector<_QVPointF> controlPoints;
  controlPoints.reserve(points.size());
  for (const QVStackCurvePoint& p : points)
    controlPoints.push_back({std::clamp(p.x, 0.0f, 1.0f), 1.0f - std::clamp(p.y, 0.0f, 1.0f)});
  QVRef<QVBezierCurve> bezier(new QVBezierCurve(0, count, int(controlPoints.size())));
  bezier->setControlPoints(controlPoints);
  bezier->calculateCurve();
  std::vector<float> samples;
  bezier->getSamples(samples);
  for (int32_t i = 0; i < count; ++i) out[size_t(i)] = 1.0f - samples[size_t(i)];
  return out;
}

GainTable MakeLuminanceTable(const QVStackRecipe& r) {
  GainTable table;
  table.gain.assign(kEntries + 1, 1.0f);
  const bool tone = r.contrast != 0.0f || r.blacks != 0.0f || r.shadows != 0.0f || r.midtones != 0.0f ||
                    r.highlights != 0.0f || r.whites != 0.0f;
  const auto& composite = r.curves[kQVStackCurveComposite];
  const bool curve = !IsIdentity(composite);
  if (!tone && !curve) return table;
  table.identity = false;
  const std::vector<float> samples = curve ? SampleCurve(composite, kCurveSamples) : std::vector<float>{};
  const std::vector<double>& stops = EntryStops();
  for (int32_t i = 0; i < kEntries; ++i) {
    const double shift = tone ? ToneShift(r, stops[size_t(i)]) : 0.0;
    double gain = shift != 0.0 ? std::exp2(shift) : 1.0;
    if (curve) {
      const double level = EntryLevel(i), out = level * gain;
      gain = std::pow(std::max(0.0, CurveAt(samples, std::pow(out, 1.0 / kGamma))), kGamma) / level;
    }
    table.gain[size_t(i)] = float(gain);
  }
  KeepRising(table);
  return table;
}

GainTable MakeChannelTable(const std::vector<QVStackCurvePoint>& curve) {
  GainTable table;
  table.gain.assign(kEntries + 1, 1.0f);
  if (IsIdentity(curve)) return table;
  table.identity = false;
  const std::vector<float> samples = SampleCurve(curve, kCurveSamples);
  for (int32_t i = 0; i < kEntries; ++i) {
    const double level = EntryLevel(i);
    const double out = std::pow(std::max(0.0, CurveAt(samples, std::pow(level, 1.0 / kGamma))), kGamma);
    table.gain[size_t(i)] = float(out / level);
  }
  table.gain[kEntries] = table.gain[kEntries - 1];
  return table;
}

}  // namespace stacktone
