// One brush stroke painted into a layer mask of 8 or 16 bits.
#include "QVCoreStackMaskStroke.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "QVCoreStackLayerMasks.h"
#include "QVOpenCVCalls.h"
#include "QVOpenCVModule.h"

namespace {
// Limits a brush value to its range. NaN and infinities give the fallback instead, as std::clamp
// would let a NaN through.
float StrokeClamp(float v, float lo, float hi, float otherwise) { return std::isfinite(v) ? std::clamp(v, lo, hi) : otherwise; }

// CIE Lab (D65) of an 8-bit sRGB colour.
struct StrokeLab {
  double l = 0, a = 0, b = 0;
};

// Linear light for each 8-bit sRGB level, so that converting a pixel needs no pow(). 128 gives
// about 0.216. The table is built on first use, and C++ makes that initialisation happen once even
// with several threads.
const std::array<double, 256>& StrokeLinearTable() {
  static const std::array<double, 256> table = [] {
    std::array<double, 256> t{};
    for (int i = 0; i < 256; ++i) {
      const double c = i / 255.0;
      t[size_t(i)] = c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    }
    return t;
  }();
  return table;
}

StrokeLab StrokeLabOf(QRgb rgb) {
  const auto& lin = StrokeLinearTable();
  const double r = lin[size_t(qRed(rgb))], g = lin[size_t(qGreen(rgb))], b = lin[size_t(qBlue(rgb))];
  // X and Z are divided by the white point, while Y of white is already 1. White thus gives L =
  // 100 and a = b = 0.
  const double x = (0.4124564 * r + 0.3575761 * g + 0.1804375 * b) / 0.95047;
  const double y = 0.2126729 * r + 0.7151522 * g + 0.0721750 * b;
  const double z = (0.0193339 * r + 0.1191920 * g + 0.9503041 * b) / 1.08883;
  // The straight part near zero replaces the cube root, whose slope grows without bound there.
  // Black gives 16/116, and so L = 0.
  auto f = [](double t) { return t > 216.0 / 24389.0 ? std::cbrt(t) : (24389.0 / 27.0 * t + 16.0) / 116.0; };
  const double fx = f(x), fy = f(y), fz = f(z);
  return {116.0 * fy - 16.0, 500.0 * (fx - fy), 200.0 * (fy - fz)};
}
}  // namespace

// Sets up the stroke: limits the brush values, takes the mask as it was into fBefore, and makes
// the working copy fMask and an empty coverage map. When an image cannot be made it returns early
// and fMask stays null. addPoint() then paints into fMask, always working from fBefore.
QVCoreStackMaskStroke::QVCoreStackMaskStroke(const QImage& before, const QSize& size, const Brush& brush)
    : fBrush(brush) {
  fBrush.radius = StrokeClamp(fBrush.radius, 0.5f, 100000.0f, 0.5f);
  fBrush.hardness = StrokeClamp(fBrush.hardness, 0.0f, 1.0f, 0.5f);
  fBrush.opacity = StrokeClamp(fBrush.opacity, 0.0f, 1.0f, 1.0f);
  fBrush.flow = StrokeClamp(fBrush.flow, 0.0f, 1.0f, 1.0f);
  // Zero stands for automatic spacing, which addPoint() derives from the radius. Negative and
  // non-finite values become zero too.
  fBrush.spacing = fBrush.spacing > 0.0f ? StrokeClamp(fBrush.spacing, 0.01f, 1.0f, 0.0f) : 0.0f;
  fBrush.threshold = StrokeClamp(fBrush.threshold, 0.0f, 1000.0f, 4.0f);
  fBrush.transition = StrokeClamp(fBrush.transition, 0.0f, 1000.0f, 10.0f);
  const double turn = double(StrokeClamp(fBrush.angle, -100000.0f, 100000.0f, 0.0f)) * M_PI / 180.0;
  fCos = std::cos(turn);
  fSin = std::sin(turn);
  fBrush.amount = StrokeClamp(fBrush.amount, 0.0f, 1000.0f, 0.0f);
  // Without a mask the stroke begins from one that reveals everything. A 16-bit mask keeps its
  // depth only for the paint kind; the other kinds work in 8 bits, which is also the depth of the
  // edge target.
  if (before.isNull())
    fBefore = QVCoreStackLayerMasks::revealAll(size);
  else if (before.format() == QImage::Format_Grayscale16 && fBrush.kind == kPaint)
    fBefore = before;
  else
    fBefore = before.convertToFormat(QImage::Format_Grayscale8);
  if (fBefore.isNull()) return;
  // These two kinds blend towards a version of the whole mask computed once here, so overlapping
  // dabs do not chisel or blur the result again.
  if (fBrush.kind == kChisel || fBrush.kind == kBlur) {
    fTarget = edgeTarget(fBefore, fBrush);
    if (fTarget.isNull()) {
      fBefore = QImage();
      return;
    }
  }
  if (!fBrush.tip.isNull()) fTip = fBrush.tip.convertToFormat(QImage::Format_Grayscale8);
  fBrush.tip = QImage();
  // The guide is read with the mask's own coordinates, so one of another size is dropped.
  // Format_RGB32 lets its rows be read as QRgb.
  if ((fBrush.smart || fBrush.kind == kRefine) && fBrush.guide.size() == fBefore.size())
    fBrush.guide = fBrush.guide.convertToFormat(QImage::Format_RGB32);
  else
    fBrush.guide = QImage();
  // A deep copy, as dab() reads the original from fBefore while writing to fMask.
  fMask = fBefore.copy();
  if (fMask.isNull()) return;
  // One 16-bit value per mask pixel without row padding, from 0 for untouched to 65535 for fully
  // covered.
  fCoverage.assign(size_t(fMask.width()) * size_t(fMask.height()), 0);
}

const char* QVCoreStackMaskStroke::stepText(Kind kind) {
  return kind == kChisel ? "Chisel Brush" : kind == kBlur ? "Blur Brush" : kind == kRefine ? "Refine Brush" : "Mask Brush";
}

// The mask that a chisel or blur stroke leads to at full coverage. The paint and refine kinds get
// the plain 8-bit mask back. Without the OpenCV module the result is null, and the constructor
// then makes no stroke.
QImage QVCoreStackMaskStroke::edgeTarget(const QImage& mask, const Brush& brush) {
  if (mask.isNull()) return {};
  const QImage grey = mask.convertToFormat(QImage::Format_Grayscale8);
  if (grey.isNull() || brush.kind == kPaint || brush.kind == kRefine) return grey;
  QImage out = grey.copy();
  if (out.isNull()) return {};
  const QVOpenCVCalls* opencv = QVOpenCVModule::calls();
  if (!opencv) return {};
  const double amount = std::isfinite(brush.amount) ? std::clamp(double(brush.amount), 0.0, 1000.0) : 0.0;
  if (brush.kind == kChisel) {
    opencv->morphPlane8(out.bits(), size_t(out.bytesPerLine()), out.width(), out.height(),
                        std::max(1, int(std::lround(amount))), brush.paintIn);
    return out;
  }
  opencv->blurPlane8(out.bits(), size_t(out.bytesPerLine()), out.width(), out.height(), std::max(0.1, amount));
  // Mode 0 only lets the blur darken and mode 1 only lets it lighten; other modes keep it both
  // ways. A pixel of 200 blurred to 150 gives 150 in mode 0 and 200 in mode 1.
  if (brush.blurMode == 0 || brush.blurMode == 1) {
    for (int y = 0; y < out.height(); ++y) {
      const uint8_t* was = grey.constScanLine(y);
      uint8_t* row = out.scanLine(y);
      for (int x = 0; x < out.width(); ++x)
        row[x] = brush.blurMode == 0 ? std::min(row[x], was[x]) : std::max(row[x], was[x]);
    }
  }
  return out;
}

// Carries the stroke on to a point and returns the area that changed, empty if none did. fDabRects
// holds the rectangles of this call alone. The two scales can only reduce the brush's radius and
// opacity.
QRect QVCoreStackMaskStroke::addPoint(QPointF at, float sizeScale, float opacityScale) {
  QRect dirty;
  fDabRects.clear();
  if (isNull() || !std::isfinite(at.x()) || !std::isfinite(at.y())) return dirty;
  const float radius = std::max(0.5f, fBrush.radius * StrokeClamp(sizeScale, 0.0f, 1.0f, 1.0f));
  const float opacity = fBrush.opacity * StrokeClamp(opacityScale, 0.0f, 1.0f, 1.0f);
  // The first point gets one dab at once; later ones are spaced from the last dab laid.
  if (!fHasLast) {
    fHasLast = true;
    fLast = at;
    dab(at, radius, opacity, dirty);
    return dirty;
  }
  const QPointF step = at - fLast;
  const double length = std::hypot(step.x(), step.y());
  // A radius of 40 gives a dab every 10 pixels when automatic, or every 20 with a spacing of 0.25
  // of the diameter. The floor of half a pixel keeps the step above zero.
  const double spacing =
      std::max(0.5, fBrush.spacing > 0.0f ? 2.0 * double(radius) * double(fBrush.spacing) : double(radius) / 4.0);
  // A path longer than the mask's diagonal many times over is clipped to what can lie on it.
  const double reach = std::hypot(double(fMask.width()), double(fMask.height())) + 2.0 * radius;
  const int dabs = int(std::min(std::floor(length / spacing), 4.0 * reach / spacing));
  // Starts at 1 because fLast already has its dab. A point that has not moved gives no dabs, so
  // the division by length is not reached with zero.
  for (int i = 1; i <= dabs; ++i) dab(fLast + step * (double(i) * spacing / length), radius, opacity, dirty);
  // fLast moves to the last dab, not to the point, so the remainder carries over. With 35 pixels
  // to go and a spacing of 10, dabs fall at 10, 20 and 30, and the last 5 count towards the next
  // call. The spacing thus does not depend on how often points arrive.
  if (dabs > 0) fLast += step * (double(dabs) * spacing / length);
  return dirty;
}

// How much the tip image covers at an offset from the dab's centre, from 0 to 1. The offset is
// turned back by the brush angle, scaled so that the radius is 1, and mapped onto the tip's
// pixels.
double QVCoreStackMaskStroke::tipCoverage(double dx, double dy, double radius) const {
  const double u = (fCos * dx + fSin * dy) / radius, v = (-fSin * dx + fCos * dy) / radius;
  // The half pixel is there because samples lie at pixel centres. In a tip 100 wide the dab's
  // centre maps to 49.5, midway between pixels 49 and 50.
  const double tx = (u + 1.0) * 0.5 * fTip.width() - 0.5, ty = (v + 1.0) * 0.5 * fTip.height() - 0.5;
  const int x0 = int(std::floor(tx)), y0 = int(std::floor(ty));
  const double fx = tx - x0, fy = ty - y0;
  auto at = [this](int x, int y) -> double {
    // Beyond the image counts as empty, so the tip fades out at its border when interpolated.
    if (x < 0 || y < 0 || x >= fTip.width() || y >= fTip.height()) return 0.0;
    return fTip.constScanLine(y)[x] / 255.0;
  };
  const double top = at(x0, y0) * (1.0 - fx) + at(x0 + 1, y0) * fx;
  const double bottom = at(x0, y0 + 1) * (1.0 - fx) + at(x0 + 1, y0 + 1) * fx;
  return top * (1.0 - fy) + bottom * fy;
}

// Lays one dab: works out each pixel's coverage, raises the stroke's coverage map towards it, and
// sets the mask pixel anew from the original. The dirty area grows only if a pixel really changed.
void QVCoreStackMaskStroke::dab(QPointF centre, float radius, float opacity, QRect& dirty) {
  const double r = radius;
  const int w = fMask.width(), h = fMask.height();
  // A dab wholly off the mask paints nothing (and its bounds need not fit an int).
  if (centre.x() + r < 0.0 || centre.y() + r < 0.0 || centre.x() - r >= double(w) || centre.y() - r >= double(h))
    return;
  // A tip turned by its angle reaches to the corners of its square.
  const double reach = fTip.isNull() ? r : r * M_SQRT2;
  const int x0 = std::max(0, int(std::floor(centre.x() - reach))),
            x1 = std::min(w - 1, int(std::ceil(centre.x() + reach)));
  const int y0 = std::max(0, int(std::floor(centre.y() - reach))),
            y1 = std::min(h - 1, int(std::ceil(centre.y() + reach)));
  if (x0 > x1 || y0 > y1) return;
  const double inner = double(fBrush.hardness) * r;
  // At full hardness there is no soft ring; the small minimum keeps the division below away from
  // zero.
  const double soft = std::max(r - inner, 1e-6);
  const bool deep = sixteenBit();
  const double full = deep ? 65535.0 : 255.0;
  const double target = fBrush.paintIn ? full : 0.0;
  const bool edge = !fTarget.isNull();
  const double flow = fBrush.flow;
  const bool refine = fBrush.kind == kRefine;
  double inside[3] = {0, 0, 0}, outside[3] = {0, 0, 0};
  // A refine dab needs two distinct colour groups beneath it and does nothing where refineMeans()
  // finds none.
  if (refine && (fBrush.guide.isNull() || !refineMeans(centre, r, x0, x1, y0, y1, inside, outside))) return;
  const bool smart = !refine && !fBrush.guide.isNull();
  StrokeLab centreLab;
  if (smart) {
    // The centre may lie off the mask while the rim reaches it, so the reference colour comes from
    // the nearest pixel inside.
    const int cx = std::clamp(int(std::floor(centre.x())), 0, w - 1), cy = std::clamp(int(std::floor(centre.y())), 0, h - 1);
    centreLab = StrokeLabOf(reinterpret_cast<const QRgb*>(fBrush.guide.constScanLine(cy))[cx]);
  }
  const double near = fBrush.threshold, band = std::max(double(fBrush.transition), 1e-6);
  // With a threshold of 4 and a transition of 10, colours up to 4 away are painted fully, those 14
  // or more away not at all, and one at 9 gets half.
  const double far = near + double(fBrush.transition);
  bool any = false;
  for (int y = y0; y <= y1; ++y) {
    const uint8_t* from8 = fBefore.constScanLine(y);
    uint8_t* to8 = fMask.scanLine(y);
    // Two views of the same row; which one is valid depends on the mask's depth.
    const auto* from16 = reinterpret_cast<const uint16_t*>(from8);
    auto* to16 = reinterpret_cast<uint16_t*>(to8);
    const QRgb* guide = smart || refine ? reinterpret_cast<const QRgb*>(fBrush.guide.constScanLine(y)) : nullptr;
    const uint8_t* ends = edge ? fTarget.constScanLine(y) : nullptr;
    uint16_t* cover = fCoverage.data() + size_t(y) * size_t(w);
    const double dy = double(y) + 0.5 - centre.y();
    for (int x = x0; x <= x1; ++x) {
      const double dx = double(x) + 0.5 - centre.x();
      double c = 1.0;
      if (fTip.isNull()) {
        const double d = std::sqrt(dx * dx + dy * dy);
        if (d >= r) continue;
        if (d > inner) {
          // A smooth fall-off with no visible edge at either end. For radius 10 and hardness 0.5,
          // a distance of 7.5 gives 0.5 and one of 8.75 about 0.16.
          const double t = 1.0 - (d - inner) / soft;  // 1 at the inner edge, 0 at the rim
          c = t * t * (3.0 - 2.0 * t);
        }
      } else {
        c = tipCoverage(dx, dy, r);
        if (c <= 0.0) continue;
      }
      if (smart) {
        const StrokeLab lab = StrokeLabOf(guide[x]);
        const double distance = std::sqrt((lab.l - centreLab.l) * (lab.l - centreLab.l) +
                                          (lab.a - centreLab.a) * (lab.a - centreLab.a) +
                                          (lab.b - centreLab.b) * (lab.b - centreLab.b));
        // The second test matters when the transition is 0: near and far are then equal, and a
        // colour exactly at the threshold is still painted.
        if (distance >= far && distance > near) continue;
        if (distance > near) c *= 1.0 - (distance - near) / band;
      }
      // Opacity sets a ceiling for the stroke. A pixel already covered this much is left alone, so
      // overlapping dabs do not build up past it.
      const double wanted = c * double(opacity) * 65535.0;
      if (wanted <= double(cover[x])) continue;
      // Flow is the share of the remaining distance covered by each dab. Towards 40000 at a flow
      // of 0.5, repeated dabs give 20000, 30000, 35000 and so on.
      const double grown = double(cover[x]) + (wanted - double(cover[x])) * flow;
      // At least one step nearer, never past the dab's own coverage.
      const int coverage = std::min(std::max(int(cover[x]) + 1, int(std::lround(grown))), int(std::lround(wanted)));
      if (coverage <= int(cover[x])) continue;
      cover[x] = uint16_t(std::min(coverage, 65535));
      const double amount = double(cover[x]) / 65535.0;
      // Blending starts from the original pixel, not the painted one. The result depends only on
      // the total coverage, so dabs do not compound.
      const double start = deep ? double(from16[x]) : double(from8[x]);
      double end = ends ? double(ends[x]) : target;
      // The end value follows from how near the pixel's colour is to each group's mean. Distances
      // of 10 to the inside and 30 to the outside give a ratio of 0.75, which clamps to fully in;
      // equal distances give half.
      if (refine) {
        const StrokeLab lab = StrokeLabOf(guide[x]);
        const double in = std::sqrt((lab.l - inside[0]) * (lab.l - inside[0]) + (lab.a - inside[1]) * (lab.a - inside[1]) +
                                    (lab.b - inside[2]) * (lab.b - inside[2]));
        const double out = std::sqrt((lab.l - outside[0]) * (lab.l - outside[0]) +
                                     (lab.a - outside[1]) * (lab.a - outside[1]) +
                                     (lab.b - outside[2]) * (lab.b - outside[2]));
        // Nearer one side by a third of the pair's distance or more: wholly that side's.
        end = in + out > 1e-9 ? full * std::clamp((out / (in + out) - 0.5) * 3.0 + 0.5, 0.0, 1.0) : start;
        // Mode 0 lets refining only hide and mode 1 only reveal; any other mode allows both.
        if (fBrush.blurMode == 0) end = std::min(end, start);
        if (fBrush.blurMode == 1) end = std::max(end, start);
      }
      const int value = int(std::lround(start + (end - start) * amount));
      if (deep) {
        if (value == to16[x]) continue;
        to16[x] = uint16_t(value);
      } else {
        if (value == to8[x]) continue;
        to8[x] = uint8_t(value);
      }
      any = true;
    }
  }
  if (!any) return;
  // Coverage only grows within a stroke, so a pixel it moved never comes back to where it began.
  fChanged = true;
  // The whole clipped box is reported, not just the pixels that moved. Both corners are inclusive.
  const QRect changed(QPoint(x0, y0), QPoint(x1, y1));
  fDabRects.push_back(changed);
  dirty |= changed;
}

// Splits the photo's colours under the dab into two groups and returns their mean Lab colours, the
// one lying more within the mask as inside. It returns false, with both outputs untouched, when
// the colours or the mask give no clear pair.
bool QVCoreStackMaskStroke::refineMeans(QPointF centre, double radius, int x0, int x1, int y0, int y1,
                                        double inside[3], double outside[3]) const {
  const bool deep = fBefore.format() == QImage::Format_Grayscale16;
  const double half = deep ? 32767.5 : 127.5;
  struct Sample {
    double c[3];
    bool in;
  };
  std::vector<Sample> samples;
  size_t ins = 0;
  double mean[3] = {0, 0, 0};
  for (int y = y0; y <= y1; ++y) {
    const uint8_t* from8 = fBefore.constScanLine(y);
    const auto* from16 = reinterpret_cast<const uint16_t*>(from8);
    const auto* guide = reinterpret_cast<const QRgb*>(fBrush.guide.constScanLine(y));
    const double dy = double(y) + 0.5 - centre.y();
    for (int x = x0; x <= x1; ++x) {
      const double dx = double(x) + 0.5 - centre.x();
      // Samples the round dab whatever the tip's shape.
      if (dx * dx + dy * dy >= radius * radius) continue;
      const StrokeLab lab = StrokeLabOf(guide[x]);
      const bool in = (deep ? double(from16[x]) : double(from8[x])) >= half;
      samples.push_back({{lab.l, lab.a, lab.b}, in});
      ins += in ? 1 : 0;
      mean[0] += lab.l, mean[1] += lab.a, mean[2] += lab.b;
    }
  }
  // An area wholly in or wholly out of the mask, or one with no samples, has no edge to refine.
  // This also keeps the mean below from dividing by zero.
  if (ins == 0 || ins == samples.size()) return false;
  for (double& m : mean) m /= double(samples.size());
  const auto distance = [](const double* a, const double* b) {
    return (a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) + (a[2] - b[2]) * (a[2] - b[2]);
  };
  // Two means over the dab's colours, begun from its two colours farthest apart (the mask's own
  // edge, or the adjustment it shows, plays no part in where the photo's colours part).
  const auto farthest = [&](const double* from) {
    const Sample* best = &samples.front();
    for (const Sample& sample : samples)
      if (distance(sample.c, from) > distance(best->c, from)) best = &sample;
    return best;
  };
  double centres[2][3];
  // The first seed is the colour farthest from the mean, the second the one farthest from the
  // first. This takes two passes instead of comparing every pair.
  const Sample* first = farthest(mean);
  const Sample* second = farthest(first->c);
  if (distance(first->c, second->c) < 1e-9) return false;  // one colour all over: nothing to fit to
  std::copy(first->c, first->c + 3, centres[0]);
  std::copy(second->c, second->c + 3, centres[1]);
  std::vector<uint8_t> side(samples.size(), 0);
  size_t inOf[2] = {0, 0}, countOf[2] = {0, 0};
  // Each round assigns every sample to the nearer centre, ties going to group 0, then moves the
  // centres to their groups' means. The counts are reset each time, so those used below belong to
  // the last assignment.
  for (int round = 0; round < 5; ++round) {
    double sums[2][3] = {{0, 0, 0}, {0, 0, 0}};
    inOf[0] = inOf[1] = countOf[0] = countOf[1] = 0;
    for (size_t i = 0; i < samples.size(); ++i) {
      side[i] = distance(samples[i].c, centres[0]) <= distance(samples[i].c, centres[1]) ? 0 : 1;
      for (int k = 0; k < 3; ++k) sums[side[i]][k] += samples[i].c[k];
      ++countOf[side[i]];
      inOf[side[i]] += samples[i].in ? 1 : 0;
    }
    // An empty group has no mean, so the split is given up.
    if (countOf[0] == 0 || countOf[1] == 0) return false;
    for (int j = 0; j < 2; ++j)
      for (int k = 0; k < 3; ++k) centres[j][k] = sums[j][k] / double(countOf[j]);
  }
  // The inside's colour is the one whose pixels lie in the mask the more often.
  const double share0 = double(inOf[0]) / double(countOf[0]), share1 = double(inOf[1]) / double(countOf[1]);
  // If 80 of 100 samples in group 0 lie in the mask and 10 of 60 in group 1, the shares are 0.8
  // and 0.17, and group 0 is the inside. Equal shares do not tell which is which.
  if (share0 == share1) return false;
  const int in = share0 > share1 ? 0 : 1;
  std::copy(centres[in], centres[in] + 3, inside);
  std::copy(centres[1 - in], centres[1 - in] + 3, outside);
  return true;
}
