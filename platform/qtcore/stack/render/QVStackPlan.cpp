// Making a recipe ready: geometry, white balance matrix, tone tables and detail sizes.
#include "QVStackPlan.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "QVCoreStackKeystone.h"
#include "QVEffects.h"
#include "QVImageLimits.h"
#include "QVStackColour.h"
#include "QVStackFilmGrain.h"
#include "QVStackLiquify.h"
#include "QVStackLocal.h"
#include "QVStackLocalDetail.h"
#include "QVStackVignette.h"

namespace {
using stackcolour::Mat3;
using stackcolour::Vec3;

constexpr double kPi = 3.14159265358979323846;
// Structure's blur radius as a share of the photo's short side.
constexpr double kStructureRadiusShare = 0.01;
// The share of the smallest level's pixels with the highest dark channel that is the airlight.
constexpr double kAirlightShare = 0.001;
// The share of the smallest level's pixels darker than the haze floor.
constexpr double kHazeFloorShare = 0.01;
// The temperature and tint a relative move starts from are held inside these bounds.
constexpr double kMovedFromKelvinMin = 2600.0, kMovedFromKelvinMax = 12000.0, kMovedFromTint = 100.0;

// The first seed of the local adjustments' grain (one more for each adjustment after it).
constexpr uint32_t kLocalGrainSeed = 0x10ca1001u;

// Structure's radius: a fixed share of the photo's short side, at the output's scale.
int32_t StructureRadius(const QVStackSource& source, double scale) {
  const double shortSide = std::min(source.fullSize().width, source.fullSize().height);
  return std::max(1, int32_t(std::lround(kStructureRadiusShare * shortSide * scale)));
}

// How far from an edge (sensor pixels) a fringe is looked for.
constexpr double kFringeReach = 3.0;
// The perspective's tilt at an amount of 1: the denominator of the plane's map changes by this
// much from the centre to the top (or left) edge.
constexpr double kTiltAtFull = 0.5;

using Mat33 = std::array<double, 9>;

Mat33 Mul(const Mat33& l, const Mat33& r) {
  Mat33 o{};
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) o[3 * i + j] = l[3 * i] * r[j] + l[3 * i + 1] * r[3 + j] + l[3 * i + 2] * r[6 + j];
  return o;
}

// The transform's inverse over the oriented photo (ow x oh): a point of the transformed picture
// to the point of the photo it shows. The forward map, about the centre c with n = (x - cx) /
// (ow / 2), (y - cy) / (oh / 2): the tilt q / (1 + kh nx + kv ny), the turn, the aspect's
// stretch, the zoom, then the move; undone here in the opposite order.
Mat33 TransformInverse(const QVStackRecipe::Transform& t, double ow, double oh) {
  const double hw = ow / 2, hh = oh / 2;
  const double kv = kTiltAtFull * std::clamp(double(t.vertical), -1.0, 1.0);
  const double kh = kTiltAtFull * std::clamp(double(t.horizontal), -1.0, 1.0);
  const double angle = std::clamp(double(t.rotation), -45.0, 45.0) * kPi / 180.0;
  const double s = std::clamp(double(t.scale), -1.0, 1.0), a = std::clamp(double(t.aspect), -1.0, 1.0);
  const double zoom = s >= 0 ? 1.0 + s : 1.0 / (1.0 - s);
  const double stretchX = a < 0 ? 1.0 - a : 1.0, stretchY = a > 0 ? 1.0 + a : 1.0;
  const double moveX = std::clamp(double(t.shift), -1.0, 1.0) * ow, moveY = -std::clamp(double(t.rise), -1.0, 1.0) * oh;
  const double cr = std::cos(angle), sr = std::sin(angle);
  const Mat33 toCentre{1, 0, -hw, 0, 1, -hh, 0, 0, 1}, fromCentre{1, 0, hw, 0, 1, hh, 0, 0, 1};
  const Mat33 unmove{1, 0, -moveX, 0, 1, -moveY, 0, 0, 1};
  const Mat33 unzoom{1 / (zoom * stretchX), 0, 0, 0, 1 / (zoom * stretchY), 0, 0, 0, 1};
  // The forward turn is Rot(-angle) (y down: counter-clockwise on the screen); undone by Rot(angle).
  const Mat33 unturn{cr, -sr, 0, sr, cr, 0, 0, 0, 1};
  const Mat33 untilt{1, 0, 0, 0, 1, 0, -kh / hw, -kv / hh, 1};
  return Mul(fromCentre, Mul(untilt, Mul(unturn, Mul(unzoom, Mul(unmove, toCentre)))));
}

Vec3 Normalised(Vec3 w) {
  const double largest = std::max({w[0], w[1], w[2]});
  if (!(largest > 0) || !(std::min({w[0], w[1], w[2]}) > 0)) return {1, 1, 1};
  for (double& v : w) v /= largest;
  return w;
}

Vec3 NativeOfXYZ(const QVStackSource& source, const Vec3& xyz) {
  return Normalised(stackcolour::Apply(source.cameraFromXYZ(), xyz));
}

int MakeGeometry(const QVStackRecipe& r, const QVStackSource& source, QVStackGeometry& g) {
  const _QVSize sensor = source.fullSize();
  const int32_t orientation = r.orientation ? r.orientation : source.orientation();
  const bool turned = orientation >= 5;
  const double ow = turned ? sensor.height : sensor.width, oh = turned ? sensor.width : sensor.height;
  // The crop: clipped to the oriented image (a filled one as it is); none, or a rectangle of
  // nothing, is the whole image.
  double cx0 = 0, cy0 = 0, cw = ow, ch = oh, angle = 0;
  if (r.crop.applied && r.crop.rect.width > 0 && r.crop.rect.height > 0) {
    const bool filled = r.cropFilled;
    const double x0 = filled ? double(r.crop.rect.x) : std::max(0.0, double(r.crop.rect.x));
    const double y0 = filled ? double(r.crop.rect.y) : std::max(0.0, double(r.crop.rect.y));
    const double x1 =
        filled ? double(r.crop.rect.x) + r.crop.rect.width : std::min(ow, double(r.crop.rect.x) + r.crop.rect.width);
    const double y1 =
        filled ? double(r.crop.rect.y) + r.crop.rect.height : std::min(oh, double(r.crop.rect.y) + r.crop.rect.height);
    if (x1 - x0 < 0.5 || y1 - y0 < 0.5) return kQVResultBadParam;
    cx0 = x0, cy0 = y0, cw = x1 - x0, ch = y1 - y0, angle = r.crop.angle;
  } else if (r.crop.applied && (r.crop.rect.width < 0 || r.crop.rect.height < 0)) {
    return kQVResultBadParam;
  }
  // Quarter turns of the angle exactly, the rest by its sine and cosine.
  const double turns = std::round(angle / 90.0);
  const int32_t quarter = int32_t(((int64_t(turns) % 4) + 4) % 4);
  const double rest = (angle - 90.0 * turns) * kPi / 180.0;
  const double cr = rest == 0 ? 1.0 : std::cos(rest), sr = rest == 0 ? 0.0 : std::sin(rest);
  static const int kQuarter[4][4] = {{1, 0, 0, 1}, {0, -1, 1, 0}, {-1, 0, 0, -1}, {0, 1, -1, 0}};
  const int* q = kQuarter[quarter];
  // Rot(angle) = Rot(quarter turns) x Rot(rest).
  const double r00 = q[0] * cr + q[1] * sr, r01 = -q[0] * sr + q[1] * cr;
  const double r10 = q[2] * cr + q[3] * sr, r11 = -q[2] * sr + q[3] * cr;
  const double fw = (quarter % 2) ? ch : cw, fh = (quarter % 2) ? cw : ch;
  const int32_t framePixelsW = std::max<int32_t>(1, int32_t(std::lround(fw)));
  const int32_t framePixelsH = std::max<int32_t>(1, int32_t(std::lround(fh)));
  // The scale: a box fits the frame without enlarging it.
  double s = r.scale;
  if (r.box.width > 0 && r.box.height > 0)
    s = std::min({1.0, double(r.box.width) / framePixelsW, double(r.box.height) / framePixelsH});
  const double outW = std::max(1.0, std::round(framePixelsW * s)), outH = std::max(1.0, std::round(framePixelsH * s));
  if (outW * outH > double(QVImageGetPixelLimit()) || outW > 1e9 || outH > 1e9) return kQVResultNotCreated;
  g.outWidth = int32_t(outW);
  g.outHeight = int32_t(outH);
  g.scale = s;
  if (r.viewRegion.width > 0 && r.viewRegion.height > 0) {
    const int64_t x0 = std::max<int64_t>(0, r.viewRegion.x), y0 = std::max<int64_t>(0, r.viewRegion.y);
    const int64_t x1 = std::min<int64_t>(g.outWidth, int64_t(r.viewRegion.x) + r.viewRegion.width);
    const int64_t y1 = std::min<int64_t>(g.outHeight, int64_t(r.viewRegion.y) + r.viewRegion.height);
    if (x1 <= x0 || y1 <= y0) return kQVResultBadParam;
    g.region = {int32_t(x0), int32_t(y0), int32_t(x1 - x0), int32_t(y1 - y0)};
  } else {
    g.region = {0, 0, g.outWidth, g.outHeight};
  }
  // output p -> frame q = p / (sx, sy) - F / 2 -> oriented o = c + Rot q -> sensor.
  const double sx = outW / fw, sy = outH / fh;
  const double ccx = cx0 + cw / 2, ccy = cy0 + ch / 2;
  // o = A p + u
  const double a00 = r00 / sx, a01 = r01 / sy, a10 = r10 / sx, a11 = r11 / sy;
  const double u0 = ccx - (r00 * fw / 2 + r01 * fh / 2), u1 = ccy - (r10 * fw / 2 + r11 * fh / 2);
  double m[4], t[2];
  QVStackOrientationMap(orientation, sensor.width, sensor.height, m, t);
  // A border's Fit Image shows the photo smaller about the output's centre: the output position
  // p is first taken to c + (p - c) / k, the position the whole photo has it at.
  const double k = std::isfinite(r.fitImage) ? std::clamp(double(r.fitImage), 0.5, 1.0) : 1.0;
  g.fitImage = k;
  const double ex = 0.5 * outW * (1.0 - 1.0 / k), ey = 0.5 * outH * (1.0 - 1.0 / k);
  const Mat33 unfit{1 / k, 0, ex, 0, 1 / k, ey, 0, 0, 1};
  {
    const double f00 = a00 / k, f01 = a01 / k, f10 = a10 / k, f11 = a11 / k;
    const double v0 = u0 + a00 * ex + a01 * ey, v1 = u1 + a10 * ex + a11 * ey;
    g.a = m[0] * f00 + m[1] * f10;
    g.b = m[0] * f01 + m[1] * f11;
    g.c = m[2] * f00 + m[3] * f10;
    g.d = m[2] * f01 + m[3] * f11;
    g.tx = m[0] * v0 + m[1] * v1 + t[0];
    g.ty = m[2] * v0 + m[3] * v1 + t[1];
  }
  g.axisAligned = rest == 0;
  // The keystone's rectangle to its quadrilateral, in the frame at 100 %; none for corners that
  // are refused or change nothing.
  QVCoreStackKeystone::Matrix keystone{};
  const bool keystoned = r.keystone.defined && !QVCoreStackKeystone::isIdentity(r.keystone.corners) &&
                         QVCoreStackKeystone::rectangleToQuad(r.keystone.corners, keystone);
  if (!r.transform.identity() || keystoned) {
    // output -> the frame at 100 % -> the keystone's quadrilateral -> output -> oriented
    // transformed picture (A, u) -> the photo it shows -> sensor.
    Mat33 toOriented{a00, a01, u0, a10, a11, u1, 0, 0, 1};
    if (keystoned) {
      const Mat33 toFrame{1 / sx, 0, 0, 0, 1 / sy, 0, 0, 0, 1}, fromFrame{sx, 0, 0, 0, sy, 0, 0, 0, 1};
      toOriented = Mul(toOriented, Mul(fromFrame, Mul(keystone, toFrame)));
    }
    if (k < 1.0) toOriented = Mul(toOriented, unfit);
    const Mat33 toSensor{m[0], m[1], t[0], m[2], m[3], t[1], 0, 0, 1};
    const Mat33 unTransform =
        r.transform.identity() ? Mat33{1, 0, 0, 0, 1, 0, 0, 0, 1} : TransformInverse(r.transform, ow, oh);
    const Mat33 h = Mul(toSensor, Mul(unTransform, toOriented));
    for (int i = 0; i < 9; ++i) {
      if (!std::isfinite(h[i])) return kQVResultBadParam;
      g.h[i] = h[i];
    }
    g.projective = true;
    g.axisAligned = false;
  }
  g.frameWidth = sensor.width;
  g.frameHeight = sensor.height;
  g.distortion = std::clamp(r.distortion, -1.0f, 1.0f);  // a stored value past the slider is its end
  g.vignette = std::clamp(r.vignette, -1.0f, 1.0f);
  g.vignetteMidpoint = std::clamp(r.vignetteMidpoint, -1.0f, 1.0f);
  // A profile made for another frame (another decode of the file) does not apply.
  if (r.lensProfile && r.lensProfile->width() == sensor.width && r.lensProfile->height() == sensor.height)
    g.lens = r.lensProfile;
  g.liquify = r.liquify;
  return 0;
}
}  // namespace

// The full-frame position of a point of the oriented original (continuous coordinates).
// Returned as the affine map's rows: sensor = M * oriented + t.
void QVStackOrientationMap(int32_t orientation, double w, double h, double m[4], double t[2]) {
  // Rows of the map oriented (x, y) -> sensor, for EXIF orientations 1..8.
  switch (orientation) {
    case 2:
      m[0] = -1, m[1] = 0, m[2] = 0, m[3] = 1, t[0] = w, t[1] = 0;
      break;
    case 3:
      m[0] = -1, m[1] = 0, m[2] = 0, m[3] = -1, t[0] = w, t[1] = h;
      break;
    case 4:
      m[0] = 1, m[1] = 0, m[2] = 0, m[3] = -1, t[0] = 0, t[1] = h;
      break;
    case 5:
      m[0] = 0, m[1] = 1, m[2] = 1, m[3] = 0, t[0] = 0, t[1] = 0;
      break;
    case 6:
      m[0] = 0, m[1] = 1, m[2] = -1, m[3] = 0, t[0] = 0, t[1] = h;
      break;
    case 7:
      m[0] = 0, m[1] = -1, m[2] = -1, m[3] = 0, t[0] = w, t[1] = h;
      break;
    case 8:
      m[0] = 0, m[1] = -1, m[2] = 1, m[3] = 0, t[0] = w, t[1] = 0;
      break;
    default:
      m[0] = 1, m[1] = 0, m[2] = 0, m[3] = 1, t[0] = 0, t[1] = 0;
      break;
  }
}

bool QVStackGeometry::sensorOf(double x, double y, double& sx, double& sy) const {
  if (!projective) {
    sx = a * x + b * y + tx;
    sy = c * x + d * y + ty;
    return true;
  }
  const double w = h[6] * x + h[7] * y + h[8];
  if (!(w > 1e-9)) return false;
  sx = (h[0] * x + h[1] * y + h[2]) / w;
  sy = (h[3] * x + h[4] * y + h[5]) / w;
  // Up to the frame's edge (half a pixel past the outer pixels' centres) the edge's value.
  return sx >= 0 && sy >= 0 && sx <= frameWidth && sy <= frameHeight;
}

bool QVStackGeometry::placeOf(double x, double y, double& sx, double& sy) const {
  if (!sensorOf(x, y, sx, sy)) return false;
  if (liquify) liquify->displace(sx, sy);
  return true;
}

void QVStackGeometry::recorded(double sx, double sy, double out[6]) const {
  if (distortion != 0) {
    const double cx = frameWidth * 0.5, cy = frameHeight * 0.5;
    const double dx = sx - cx, dy = sy - cy;
    const double r2 = (dx * dx + dy * dy) / (cx * cx + cy * cy);
    const double f = 1.0 - 0.1 * double(distortion) * r2;
    sx = cx + dx * f;
    sy = cy + dy * f;
  }
  if (lens) {
    lens->map(sx, sy, out);
    return;
  }
  for (int c = 0; c < 3; ++c) out[2 * c] = sx, out[2 * c + 1] = sy;
}

double QVStackGeometry::vignetteGain(double sx, double sy) const {
  if (vignette == 0) return 1.0;
  return stackvignette::Gain(stackvignette::Radius(sx, sy, frameWidth, frameHeight), vignette, vignetteMidpoint);
}

std::array<double, 3> QVStackPlan::whiteOf(const QVStackRecipe& r, bool& needsPixels) {
  needsPixels = false;
  const QVStackSource& source = *r.source.get();
  Vec3 white = source.asShotWhite();
  if (r.useKelvin && source.supportsKelvin()) {
    // No Kelvin pair: the camera's own white, exactly (its pair may lie outside the range).
    if (!(r.kelvinTemperature > 0)) return Normalised(white);
    return NativeOfXYZ(source, stackcolour::WhiteXYZ(r.kelvinTemperature, r.kelvinTint));
  }
  switch (r.whiteBalance) {
    case kQVStackWBAuto:
      if (source.mips())
        white = source.greyWorldWhite();
      else
        needsPixels = true;
      break;
    case kQVStackWBDaylight:
    case kQVStackWBCloudy:
    case kQVStackWBShade:
    case kQVStackWBTungsten:
    case kQVStackWBFluorescent:
    case kQVStackWBFlash:
      white = NativeOfXYZ(source, stackcolour::WhiteXYZ(r.presetTemperature, r.presetTint));
      break;
    case kQVStackWBCustom:
      if (r.customGreyPoint.x >= 0 && r.customGreyPoint.y >= 0) {
        std::array<double, 3> picked{};
        if (!source.mips())
          needsPixels = true;
        else if (source.whiteAtPoint(r.customGreyPoint, r.orientation, picked) == 0)
          white = picked;
      }
      break;
    default:
      break;
  }
  if (r.temperature != 0.0f || r.tint != 0.0f) {
    // The move between two locus whites (their temperature and tint from the base white's, held
    // inside the range where both directions have room) applied to the base white as a Bradford
    // shift: a white on the locus lands on the locus, any other moves the same way.
    Mat3 xyzFromCamera{};
    double kelvin = 5000, tint = 0;
    if (QVLumoraMatrix3Invert(source.cameraFromXYZ(), &xyzFromCamera)) {
      const Vec3 xyz = stackcolour::Apply(xyzFromCamera, white);
      if (!stackcolour::KelvinOf(xyz, kelvin, tint)) kelvin = 5000, tint = 0;
      kelvin = std::clamp(kelvin, kMovedFromKelvinMin, kMovedFromKelvinMax);
      tint = std::clamp(tint, -kMovedFromTint, kMovedFromTint);
      double movedKelvin = kelvin, movedTint = tint;
      stackcolour::MoveWhite(kelvin, tint, r.temperature, r.tint, movedKelvin, movedTint);
      const Mat3 shift =
          stackcolour::Bradford(stackcolour::WhiteXYZ(kelvin, tint), stackcolour::WhiteXYZ(movedKelvin, movedTint));
      white = Normalised(stackcolour::Apply(source.cameraFromXYZ(), stackcolour::Apply(shift, xyz)));
    }
  }
  return Normalised(white);
}

void QVStackPlan::resolveWhite() {
  const QVStackSource& source = *recipe.source.get();
  bool needsPixels = false;
  const Vec3 white = whiteOf(recipe, needsPixels);
  whiteResolved = !needsPixels;
  // Gains that make the white neutral (the smallest 1), relative to the ones stage 1 carries.
  const double largest = std::max({white[0], white[1], white[2]});
  Vec3 gains{};
  for (int c = 0; c < 3; ++c) gains[size_t(c)] = largest / white[size_t(c)] / source.referenceMultipliers()[size_t(c)];
  // Balanced camera RGB to XYZ under D50: the source's matrix adapted from its balance white, or
  // an imported profile's (whose connection space is D50 already).
  const Mat3 xyzD50FromBalanced =
      recipe.cameraProfile ? recipe.cameraProfileToXYZ
                           : QVLumoraMatrix3Multiply(stackcolour::Bradford(source.balanceWhite(), stackcolour::kD50),
                                                     source.xyzFromBalanced());
  Mat3 m = QVLumoraMatrix3Multiply(stackcolour::kXYZToProPhoto,
                                   QVLumoraMatrix3Multiply(xyzD50FromBalanced, stackcolour::Diagonal(gains)));
  const double exposure = std::exp2(double(recipe.exposure));
  for (int i = 0; i < 9; ++i) develop.matrix[size_t(i)] = float(m[size_t(i)] * exposure);
  develop.profileTable = recipe.cameraProfile ? recipe.cameraProfileTable : nullptr;
  if (develop.profileTable) {
    for (int c = 0; c < 3; ++c) develop.profileGains[size_t(c)] = float(gains[size_t(c)]);
    for (int i = 0; i < 9; ++i)
      develop.profileMatrix[size_t(i)] = float(stackcolour::kXYZToProPhoto[size_t(i)] * exposure);
  }
  // Fringes are judged in the balanced colours; a matrix without an inverse judges nothing.
  Mat3 back{};
  defringe.strength = 0;
  if (const float strength = std::clamp(recipe.defringe, 0.0f, 1.0f); strength > 0 && QVLumoraMatrix3Invert(m, &back)) {
    defringe.strength = strength;
    for (int i = 0; i < 9; ++i) {
      defringe.matrix[size_t(i)] = float(m[size_t(i)]);
      defringe.inverse[size_t(i)] = float(back[size_t(i)]);
    }
  }
}

void QVStackPlan::resolveSky() {
  if (!recipe.sky.active() || sky.mask) return;
  const int32_t orientation = recipe.orientation ? recipe.orientation : recipe.source->orientation();
  sky.mask = recipe.source->skyMask(recipe.sky.method, orientation);
}

void QVStackPlan::resolveHaze() {
  hazeResolved = true;
  QVRef<QVCoreStackMips> levels = recipe.source->mips();
  QVImageRef top = nullptr;
  if (!levels || levels->levelImage(levels->levelCount() - 1, top) != 0) return;
  const _QVRect b = QVImageGetBounds(top);
  std::vector<uint16_t> pixels(size_t(b.width) * size_t(b.height) * 3);
  const int err = QVImageRead(top, b, 0, 2, pixels.data(), int64_t(b.width) * 6);
  QVImageRelease(top);
  if (err || pixels.empty()) return;
  // Developed pixels (the matrix alone) ranked by their dark channel, the smallest of the three.
  const float* m = develop.matrix.data();
  const size_t n = pixels.size() / 3;
  std::vector<std::pair<float, size_t>> dark(n);
  std::vector<float> rgb(pixels.size());
  for (size_t i = 0; i < n; ++i) {
    const float s[3] = {pixels[3 * i] / 65535.0f, pixels[3 * i + 1] / 65535.0f, pixels[3 * i + 2] / 65535.0f};
    for (int c = 0; c < 3; ++c) rgb[3 * i + size_t(c)] = m[3 * c] * s[0] + m[3 * c + 1] * s[1] + m[3 * c + 2] * s[2];
    dark[i] = {std::min({rgb[3 * i], rgb[3 * i + 1], rgb[3 * i + 2]}), i};
  }
  const size_t count = std::max<size_t>(1, size_t(double(n) * kAirlightShare));
  // Ties keep the pixels' order, so the estimate never depends on the sort's whims.
  std::partial_sort(dark.begin(), dark.begin() + std::ptrdiff_t(count), dark.end(), [](const auto& a, const auto& b) {
    return a.first != b.first ? a.first > b.first : a.second < b.second;
  });
  double sum[3] = {0, 0, 0};
  for (size_t k = 0; k < count; ++k)
    for (int c = 0; c < 3; ++c) sum[c] += rgb[3 * dark[k].second + size_t(c)];
  for (int c = 0; c < 3; ++c) develop.airlight[size_t(c)] = float(std::max(1e-3, sum[c] / double(count)));
  // The haze floor: the dark channel, in shares of the airlight, that the darkest pixels keep.
  std::vector<float> floors(n);
  const float* a = develop.airlight.data();
  for (size_t i = 0; i < n; ++i)
    floors[i] = std::clamp(std::min({rgb[3 * i] / a[0], rgb[3 * i + 1] / a[1], rgb[3 * i + 2] / a[2]}), 0.0f, 1.0f);
  const size_t at = std::min(n - 1, size_t(double(n) * kHazeFloorShare));
  std::nth_element(floors.begin(), floors.begin() + std::ptrdiff_t(at), floors.end());
  develop.hazeFloor = floors[at];
}

QVStackDetailPlan QVStackNoiseReductionPlan(float luminance, float chroma, double scale, float detail) {
  QVStackDetailPlan e;
  if (const float amount = std::clamp(chroma, 0.0f, 1.0f); amount > 0) {
    e.chromaSigma = float((0.5 + 7.5 * 0.5) * scale);
    if (e.chromaSigma >= 0.25f) {
      e.chromaAmount = amount;
      e.chromaHalo = int32_t(std::ceil(3.0 * e.chromaSigma));
    }
  }
  if (const float amount = std::clamp(luminance, 0.0f, 1.0f); amount > 0) {
    e.lumaRadius = std::max<int32_t>(1, int32_t(std::lround((1.0 + 6.0 * 0.5) * scale)));
    e.lumaAmount = amount;
    // The edge threshold: 1.5 times the middle's at no detail, half of it at full detail.
    const float keep = std::isfinite(detail) ? std::clamp(detail, 0.0f, 1.0f) : 0.5f;
    const float epsilon = 0.045f * amount * (1.5f - keep);
    e.lumaEpsilon = epsilon * epsilon;
    e.lumaBilateral = false;
    e.lumaRangeSigma = 1.5f * epsilon;
  }
  return e;
}

QVStackDetailPlan QVStackAIDetailPlan(const QVStackRecipe::AIDetail& ai, QVStackRecipe::DetailPreview preview,
                                      double scale) {
  QVStackDetailPlan n;
  n.preview = preview;
  if (const float color = std::clamp(ai.color, 0.0f, 1.0f); color > 0) {
    n.chromaSigma = float((0.5 + 7.5 * 0.5) * scale);
    if (n.chromaSigma >= 0.25f) {
      n.chromaAmount = color;
      n.chromaHalo = int32_t(std::ceil(3.0 * n.chromaSigma));
    }
  }
  const float detail = std::clamp(ai.detail, 0.0f, 1.0f);
  if (const float luma = std::clamp(ai.luminance, 0.0f, 1.0f); luma > 0) {
    // More detail: a narrower filter that leaves edges of less contrast alone.
    n.lumaRadius = std::max<int32_t>(1, int32_t(std::lround((1.0 + 6.0 * (1.0 - 0.75 * detail)) * scale)));
    n.lumaAmount = luma;
    const float epsilon = 0.06f * luma * (1.0f - 0.5f * detail);
    n.lumaEpsilon = epsilon * epsilon;
    n.lumaBilateral = ai.original;
    n.lumaRangeSigma = 1.5f * epsilon;
  }
  const float deblur = std::clamp(ai.deblur, 0.0f, 1.0f), micro = std::clamp(ai.micro, 0.0f, 1.0f);
  if (deblur + micro > 0 || preview == QVStackRecipe::DetailPreview::kEdges) {
    // One unsharp mask: its radius between the micro sharpening's (0.5) and the deblur's (2),
    // weighted by their amounts.
    const double sigma = deblur + micro > 0 ? (0.5 * micro + 2.0 * deblur) / (micro + deblur) : 1.0;
    n.sharpenAmount = std::min(2.5f, 2.0f * deblur + 1.5f * micro);
    n.sharpenSigma = float(std::max(0.5, sigma * scale));
    n.sharpenHalo = int32_t(std::ceil(3.0 * n.sharpenSigma)) + 1;
    n.maskThreshold = 0.0f;
  }
  return n;
}

int32_t QVStackPlan::halo() const {
  int32_t neighbourhoods = 0;
  for (const QVStackStructurePlan& pass : localContrast) neighbourhoods += pass.halo();
  for (const QVStackSkinRetouchPlan& skin : skinRetouches) neighbourhoods += skin.halo();
  for (const QVStackGlowPlan& glow : glows) neighbourhoods += glow.halo();
  for (const QVStackBlurPlan& blur : blurs) neighbourhoods += blur.halo();
  for (const QVStackLensBlurPlan& lens : lensBlurs) neighbourhoods += lens.halo();
  for (const QVStackSharpenPlan& sharpen : sharpenings) neighbourhoods += sharpen.halo();
  return detail.halo() + structure.halo() + neighbourhoods + defringe.halo() + effectsDetail.halo() +
         stacklocal::Halo(*this);
}

int QVStackPlan::make(const QVStackRecipe& recipe, QVStackPlan& plan) {
  if (!recipe.source) return kQVResultBadParam;
  if (int err = recipe.validate()) return err;
  plan = QVStackPlan();
  plan.recipe = recipe;
  const QVStackSource& source = *recipe.source.get();
  if (int err = MakeGeometry(recipe, source, plan.geometry)) return err;
  // The half decode serves outputs no larger than half the frame on both sides.
  const _QVSize full = source.fullSize(), half = source.halfSize();
  const bool halfServes =
      plan.geometry.scale * full.width <= half.width + 1e-9 && plan.geometry.scale * full.height <= half.height + 1e-9;
  plan.decode = source.isRaw() && halfServes && !source.hasDecode(QVStackSource::Decode::kFull)
                    ? QVStackSource::Decode::kHalf
                    : QVStackSource::Decode::kFull;
  plan.resolveWhite();
  // The photo as oriented: the frame of the sky and of the painted masks.
  const int32_t orientation = std::clamp(recipe.orientation ? recipe.orientation : source.orientation(), 1, 8);
  if (recipe.sky.active()) {
    // The sky lies in the oriented photo: its frame and its map from the sensor's.
    stacksky::Plan& sky = plan.sky;
    sky.settings = recipe.sky;
    sky.settings.opacity = std::clamp(sky.settings.opacity, 0.0f, 1.0f);
    sky.settings.scale = std::clamp(sky.settings.scale, 0.5f, 3.0f);
    sky.settings.level = std::clamp(sky.settings.level, -45.0f, 45.0f);
    sky.settings.brightness = std::clamp(sky.settings.brightness, -1.0f, 1.0f);
    sky.settings.shiftHorizon = std::clamp(sky.settings.shiftHorizon, -1.0f, 1.0f);
    sky.settings.reflectionShift = std::clamp(sky.settings.reflectionShift, -1.0f, 1.0f);
    const bool turned = orientation >= 5;
    sky.orientedWidth = turned ? full.height : full.width;
    sky.orientedHeight = turned ? full.width : full.height;
    double m[4], t[2];
    QVStackOrientationMap(orientation, full.width, full.height, m, t);
    // The map's inverse: its matrix is a signed permutation, so its inverse is its transpose.
    sky.fromSensor[0] = m[0], sky.fromSensor[1] = m[2];
    sky.fromSensor[3] = m[1], sky.fromSensor[4] = m[3];
    sky.fromSensor[2] = -(m[0] * t[0] + m[2] * t[1]);
    sky.fromSensor[5] = -(m[1] * t[0] + m[3] * t[1]);
  }
  for (const QVStackRecipe::EffectsVignette& v : recipe.effectsVignettes)
    if (v.amount != 0) {
      QVStackVignettePlan& made = plan.vignettes.emplace_back();
      made.amount = std::clamp(v.amount, -1.0f, 1.0f);
      made.midpoint = std::clamp(v.midpoint, -1.0f, 1.0f);
      made.feather = std::clamp(v.feather, 0.0f, 1.0f);
      made.roundness = std::clamp(v.roundness, -1.0f, 1.0f);
      // A centre off the frame (or not a number) is held to the frame.
      made.centerX = std::isfinite(v.centerX) ? std::clamp(double(v.centerX), 0.0, 1.0) : 0.5;
      made.centerY = std::isfinite(v.centerY) ? std::clamp(double(v.centerY), 0.0, 1.0) : 0.5;
      made.mask.make(v.mask, orientation, full.width, full.height);
      made.blend = v.blend >= 1 && v.blend <= 4 ? v.blend : 1;
      // Highlights are kept only where a Priority vignette darkens.
      made.highlights = made.blend == 4 && made.amount < 0 ? std::clamp(v.highlights, 0.0f, 1.0f) : 0.0f;
      made.frameWidth = double(plan.geometry.outWidth);
      made.frameHeight = double(plan.geometry.outHeight);
      const bool canvas = v.fitToCanvas && v.canvasWidth > 0 && v.canvasHeight > 0 &&
                          std::isfinite(v.canvasX) && std::isfinite(v.canvasY) &&
                          std::isfinite(v.canvasWidth) && std::isfinite(v.canvasHeight);
      if (canvas) {
        const double s = plan.geometry.scale;
        made.frameX = double(v.canvasX) * s, made.frameY = double(v.canvasY) * s;
        made.frameWidth = double(v.canvasWidth) * s, made.frameHeight = double(v.canvasHeight) * s;
      }
    }
  for (const QVStackRecipe::EffectsFilmGrain& f : recipe.effectsFilmGrains)
    if (f.amount > 0) {
      QVStackFilmGrainPlan& made = plan.grains.emplace_back();
      made.amount = std::min(f.amount, 1.0f);
      made.side = stackfilmgrain::GrainSide(f.size);
      made.seed = f.seed;
      made.picture = f.picture;
      made.mask.make(f.mask, orientation, full.width, full.height);
    }
  const int32_t structureRadius = StructureRadius(source, plan.geometry.scale);
  bool localHaze = false;
  for (const QVStackRecipe::Local& local : recipe.locals) {
    QVStackLocalPlan made;
    QVStackLocalDetailPlan detail;
    const bool moves = stacklocal::MakePlan(local, made);
    const uint32_t seed = kLocalGrainSeed + uint32_t(plan.locals.size());
    const bool neighbourhood =
        stacklocal::MakeDetailPlan(local, made, structureRadius, plan.geometry.scale, seed, detail);
    if (!moves && !neighbourhood) continue;
    made.painted.place(local.pixels, local.pixelsFeather, orientation, full.width, full.height);
    detail.moves = moves;
    localHaze = localHaze || detail.dehaze != 0;
    plan.locals.push_back(std::move(made));
    plan.localDetails.push_back(detail);
  }
  QVStackDevelopPlan& d = plan.develop;
  d.luminance = stacktone::MakeLuminanceTable(recipe);
  for (int c = 0; c < 3; ++c) {
    d.channels[size_t(c)] = stacktone::MakeChannelTable(recipe.curves[size_t(c) + 1]);
    d.channelCurves = d.channelCurves || !d.channels[size_t(c)].identity;
  }
  plan.overallMask.make(recipe.overallMask, orientation, full.width, full.height);
  if (recipe.blending.active() || recipe.overall.active() || recipe.blendingMask.active() ||
      recipe.blendingMask.painted() || (recipe.effectsCurves && plan.overallMask.active())) {
    const QVStackRecipe::Blending& b = recipe.blending;
    QVStackRecipe below = recipe;
    below.curves = recipe.curvesBelow;
    d.blend = true;
    d.luminanceBelow = stacktone::MakeLuminanceTable(below);
    for (int c = 0; c < 3; ++c) d.channelsBelow[size_t(c)] = stacktone::MakeChannelTable(below.curves[size_t(c) + 1]);
    d.weight = stackblend::MakeWeightPlan(b.applyType, b.applyRange, b.protectHighlights, b.protectShadows,
                                          b.protectSkin, b.applyColor);
    if (const QVStackRecipe::Mask& m = recipe.blendingMask; m.active())
      d.mask = stackblend::MakeMaskPlan(m.settings, m.colour, m.colourSRGB, m.tolerance);
    d.painted.place(recipe.blendingMask.painted() ? recipe.blendingMask.pixels : nullptr,
                    recipe.blendingMask.pixelsFeather, orientation, full.width, full.height);
    if (recipe.effectsCurves) d.overallMask = plan.overallMask;
    d.blendOpacity = std::clamp(b.opacity, 0.0f, 1.0f);
    d.blendMode = b.mode;
    if (const QVStackRecipe::Blending& o = recipe.overall; o.active()) {
      d.blendOverall = true;
      d.overallWeight = stackblend::MakeWeightPlan(o.applyType, o.applyRange, o.protectHighlights, o.protectShadows,
                                                   o.protectSkin, o.applyColor);
      d.overallOpacity = std::clamp(o.opacity, 0.0f, 1.0f);
      d.overallMode = o.mode;
    }
  }
  d.saturation = std::clamp(recipe.saturation, -1.0f, 1.0f);
  d.vibrance = std::clamp(recipe.vibrance, -1.0f, 1.0f);
  d.protectSkin = recipe.protectSkin;
  d.purityHighlights = std::clamp(recipe.purityHighlights, -1.0f, 1.0f);
  d.purityShadows = std::clamp(recipe.purityShadows, -1.0f, 1.0f);
  d.dehaze = std::clamp(recipe.dehaze, -1.0f, 1.0f);
  d.recoverHue = recipe.recoverHighlightHue;
  d.neutralClip = source.isRaw();
  plan.hazeResolved = d.dehaze == 0.0f && !localHaze;
  // Fringes lie within a few sensor pixels of their edge.
  plan.defringe.radius = std::max(1, int32_t(std::lround(kFringeReach * plan.geometry.scale)));
  // The effects' local contrast: its three sizes as shares of the photo's short side.
  static constexpr double kLocalContrastShares[3] = {0.004, 0.02, 0.06};
  const double shortSide = std::min(source.fullSize().width, source.fullSize().height);
  for (size_t k = 0; k < 3; ++k)
    if (const float amount = std::clamp(recipe.effectsLocalContrast[k], -1.0f, 1.0f); amount != 0.0f)
      plan.localContrast.push_back(
          {amount, std::max(1, int32_t(std::lround(kLocalContrastShares[k] * shortSide * plan.geometry.scale)))});
  for (const QVStackRecipe::EffectsPhotoFilter& f : recipe.effectsPhotoFilters) {
    QVStackPhotoFilterPlan filter;
    filter.type = (f.type == 1 || f.type == 2 || f.type == 4) ? f.type : QVStackPhotoFilterPlan::kSolid;
    filter.tint1 = stackphotofilter::Tint(f.color1[0], f.color1[1], f.color1[2]);
    filter.tint2 = stackphotofilter::Tint(f.color2[0], f.color2[1], f.color2[2]);
    filter.amount1 = std::clamp(f.amount1, 0.0f, 1.0f);
    filter.amount2 = std::clamp(f.amount2, 0.0f, 1.0f);
    filter.saturation = std::clamp(f.saturation, -1.0f, 1.0f);
    filter.mode = std::clamp(f.mode, 0, 3);
    filter.rotation = std::clamp(f.rotation, -360.0f, 360.0f);
    filter.distance = std::clamp(f.distance, -1.0f, 1.0f);
    filter.transition = std::clamp(f.transition, 0.0f, 1.0f);
    filter.size = std::clamp(f.size, 0.0f, 1.0f);
    filter.centre = f.direction != 0;
    if (filter.active()) plan.photoFilters.push_back(filter);
  }
  for (const QVStackRecipe::EffectsBleachBypass& b : recipe.effectsBleachBypasses) {
    QVStackBleachBypassPlan bleach;
    bleach.amount = std::clamp(b.amount, 0.0f, 1.0f);
    bleach.brightness = std::clamp(b.brightness, -1.0f, 1.0f);
    bleach.contrast = std::clamp(b.contrast, -1.0f, 1.0f);
    bleach.saturation = std::clamp(b.saturation, -1.0f, 1.0f);
    bleach.tint = stackphotofilter::Tint(b.tint[0], b.tint[1], b.tint[2]);
    bleach.tintAmount = std::clamp(b.tintAmount, 0.0f, 1.0f);
    if (bleach.active()) plan.bleachBypasses.push_back(bleach);
  }
  for (const QVStackRecipe::EffectsColorTargets& t : recipe.effectsColorTargets)
    if (QVStackColorTargetsPlan targets = stackcolortargets::MakePlan(t.range, t.hue, t.saturation, t.brightness);
        targets.active())
      plan.colorTargets.push_back(targets);
  for (const QVStackRecipe::EffectsReplaceColor& r : recipe.effectsReplaceColors)
    if (QVStackReplaceColorPlan replace = stackreplacecolor::MakePlan(r.source, r.dest, r.range, r.amount);
        replace.active())
      plan.replaceColors.push_back(replace);
  for (const QVStackRecipe::EffectsSplitTone& t : recipe.effectsSplitTones) {
    QVStackSplitTonePlan tone;
    tone.hiliteAmount = std::clamp(t.hiliteAmount, 0.0f, 1.0f);
    tone.shadowAmount = std::clamp(t.shadowAmount, 0.0f, 1.0f);
    tone.balance = std::clamp(t.balance, -1.0f, 1.0f);
    const stackcolour::Vec3 hilite = t.byColour ? stackcolour::Vec3{t.hiliteColour[0], t.hiliteColour[1],
                                                                     t.hiliteColour[2]}
                                                : stacksplittone::HueColour(t.hiliteHue);
    const stackcolour::Vec3 shadow = t.byColour ? stackcolour::Vec3{t.shadowColour[0], t.shadowColour[1],
                                                                     t.shadowColour[2]}
                                                : stacksplittone::HueColour(t.shadowHue);
    tone.hiliteTint = stacksplittone::TintOfColour(hilite);
    tone.shadowTint = stacksplittone::TintOfColour(shadow);
    tone.hiliteColour = stacksplittone::LinearColour(hilite);
    tone.shadowColour = stacksplittone::LinearColour(shadow);
    tone.mode = std::clamp(t.blendStyle, 0, 6);
    if (tone.active()) plan.splitTones.push_back(tone);
  }
  for (const QVStackRecipe::EffectsChannelMixer& m : recipe.effectsChannelMixers)
    if (QVStackChannelMixerPlan mixer; stackchannelmixer::MakePlan(m.mixture, mixer)) plan.channelMixers.push_back(mixer);
  for (const QVStackRecipe::EffectsColorBalance& b : recipe.effectsColorBalances)
    if (QVStackColorBalancePlan balance; stackcolorbalance::MakePlan(b.settings, balance))
      plan.colorBalances.push_back(balance);
  for (const QVStackRecipe::EffectsColorTable& t : recipe.effectsColorTables)
    if (t.table && t.table->size >= 2)
      plan.colorTables.push_back({t.table, std::clamp(t.contrast, -1.0f, 1.0f), std::clamp(t.saturation, -1.0f, 1.0f)});
  // The sunshines and their glows (a share of the short side), then the glow bundles (their
  // radius in pixels at 100 %).
  constexpr double kSunshineGlowShare = 0.03;
  for (const QVStackRecipe::EffectsSunshine& u : recipe.effectsSunshines) {
    QVStackSunshinePlan sun;
    sun.amount = std::clamp(u.amount, 0.0f, 1.0f);
    sun.warmth = std::clamp(u.warmth, -1.0f, 1.0f);
    sun.saturation = std::clamp(u.saturation, -1.0f, 1.0f);
    if (sun.active()) plan.sunshines.push_back(sun);
    QVStackGlowPlan glow;
    glow.amount = 0.6f * std::clamp(u.glow, 0.0f, 1.0f);
    glow.radius = std::max(1, int32_t(std::lround(kSunshineGlowShare * shortSide * plan.geometry.scale)));
    glow.mode = kQVEffectsBlendScreen;
    if (glow.active()) plan.glows.push_back(glow);
  }
  for (const QVStackRecipe::EffectsGlow& g : recipe.effectsGlows) {
    QVStackGlowPlan glow;
    glow.amount = std::clamp(g.amount, 0.0f, 1.0f);
    glow.radius = std::max(1, int32_t(std::lround(double(std::clamp(g.radius, 1, 100)) * plan.geometry.scale)));
    stackglow::StyleMode(g.style, glow.mode, glow.strong);
    if (glow.active()) plan.glows.push_back(glow);
  }
  // The blurs: their sizes in pixels at 100 %, the radial centre in the output's rows.
  for (const QVStackRecipe::EffectsBlur& b : recipe.effectsBlurs) {
    QVStackBlurPlan blur;
    const double scale = plan.geometry.scale;
    const auto pixels = [&](int32_t value, int32_t most) {
      const int32_t held = std::clamp(value, 0, most);
      return held == 0 ? 0 : std::max(1, int32_t(std::lround(double(held) * scale)));
    };
    blur.kind = b.kind >= 0 && b.kind <= 4 ? b.kind : QVStackBlurPlan::kGaussian;
    const int32_t most = blur.kind == QVStackBlurPlan::kMotion ? 200 : blur.kind == QVStackBlurPlan::kSurface ? 50 : 100;
    blur.radius = pixels(b.radius, most);
    blur.angle = float(std::clamp(b.angle, -180, 180));
    blur.smoothing = float(std::clamp(b.smoothing, 0, 100)) / 100.0f;
    blur.zoom = 0.5f * std::clamp(b.zoom, 0.0f, 1.0f);
    blur.quality = float(std::clamp(b.quality, 1, 100)) / 100.0f;
    const QVStackGeometry& g = plan.geometry;
    blur.centerX = double(std::clamp(b.centerX, 0.0f, 1.0f)) * g.outWidth - g.region.x;
    blur.centerY = double(std::clamp(b.centerY, 0.0f, 1.0f)) * g.outHeight - g.region.y;
    blur.rows = g.region.height;
    blur.threshold = std::clamp(b.threshold, 0.0f, 1.0f);
    if (blur.active()) plan.blurs.push_back(blur);
  }
  // The lens blurs: their radii in pixels at 100 %, the grain's place on the output.
  for (const QVStackRecipe::EffectsLensBlur& b : recipe.effectsLensBlurs) {
    QVStackLensBlurPlan lens;
    const int32_t held = std::clamp(b.radius, 0, 100);
    lens.radius = held == 0 ? 0 : std::max(1, int32_t(std::lround(double(held) * plan.geometry.scale)));
    lens.sides = std::clamp(b.sides, 3, 11);
    lens.curvature = std::clamp(b.curvature, -1.0f, 1.0f);
    lens.quality = std::clamp(b.quality, -1.0f, 1.0f);
    lens.blooming = std::clamp(b.blooming, 0.0f, 10.0f);
    lens.brightness = std::clamp(b.brightness, -1.0f, 1.0f);
    lens.contrast = std::clamp(b.contrast, -1.0f, 1.0f);
    lens.grain = std::clamp(b.grain, 0.0f, 1.0f);
    lens.x0 = plan.geometry.region.x;
    lens.y0 = plan.geometry.region.y;
    if (lens.active()) plan.lensBlurs.push_back(lens);
  }
  // The sharpenings: their radii in pixels at 100 %, their thresholds as levels of linear luminance.
  for (const QVStackRecipe::EffectsSharpening& h : recipe.effectsSharpenings) {
    QVStackSharpenPlan sharpen;
    sharpen.kind = h.kind >= 0 && h.kind <= 2 ? h.kind : QVStackSharpenPlan::kHighPass;
    sharpen.amount = std::clamp(h.amount, 0.0f, 1.0f);
    const float most = sharpen.kind == QVStackSharpenPlan::kUnsharpMask ? 60.0f : 100.0f;
    const double radius = double(std::clamp(h.radius, 0.0f, most)) * plan.geometry.scale;
    sharpen.radius = h.radius > 0 ? std::max(1, int32_t(std::lround(radius))) : 0;
    sharpen.detail = std::clamp(h.detail, 0.0f, 1.0f);
    const int32_t levels = std::clamp(h.threshold, 0, sharpen.kind == QVStackSharpenPlan::kProgressive ? 64 : 255);
    sharpen.threshold = float(levels) / 255.0f * (sharpen.kind == QVStackSharpenPlan::kProgressive ? 0.25f : 0.1f);
    sharpen.darks = std::clamp(h.darks, 0.0f, 64.0f);
    sharpen.lights = std::clamp(h.lights, 0.0f, 64.0f);
    sharpen.skin = std::clamp(h.skin, 0.0f, 1.0f);
    if (sharpen.active()) plan.sharpenings.push_back(sharpen);
  }
  // The HDR looks: the base and detail split at the large local contrast's radius, clarity at the
  // medium one's, a glow (screen above 0, multiply below) and grunge's grit and muted colour.
  for (const QVStackRecipe::EffectsHDRLook& h : recipe.effectsHDRLooks) {
    const auto radius = [&](double share) {
      return std::max(1, int32_t(std::lround(share * shortSide * plan.geometry.scale)));
    };
    const float compression = std::clamp(h.compression, 0.0f, 1.0f), detail = std::clamp(h.detail, -1.0f, 1.0f);
    if (compression > 0 || detail != 0)
      plan.localContrast.push_back({detail, radius(kLocalContrastShares[2]), 0.5f * compression});
    if (const float clarity = std::clamp(h.clarity, -1.0f, 1.0f); clarity != 0)
      plan.localContrast.push_back({clarity, radius(kLocalContrastShares[1])});
    if (const float grunge = std::clamp(h.grunge, -1.0f, 1.0f); grunge != 0) {
      plan.localContrast.push_back({grunge, StructureRadius(source, plan.geometry.scale)});
      if (grunge > 0) plan.grunges.push_back(stackgrunge::MakePlan(grunge, 0.0f, 0.0f));
    }
    QVStackGlowPlan glow;
    const float g = std::clamp(h.glow, -1.0f, 1.0f);
    glow.amount = 0.6f * std::fabs(g);
    glow.radius = radius(kSunshineGlowShare);
    glow.mode = g < 0 ? kQVEffectsBlendMultiply : kQVEffectsBlendScreen;
    if (glow.active()) plan.glows.push_back(glow);
  }
  // The grunges: grit at the develop's structure radius, tone, glow at the sunshine's radius, grain.
  for (const QVStackRecipe::EffectsGrunge& u : recipe.effectsGrunges) {
    const float amount = std::clamp(u.amount, 0.0f, 1.0f);
    if (const float grit = amount * (0.4f + 0.6f * std::clamp(u.detail, 0.0f, 1.0f)); grit > 0)
      plan.localContrast.push_back({grit, StructureRadius(source, plan.geometry.scale)});
    if (const QVStackGrungePlan tone = stackgrunge::MakePlan(amount, u.brightness, u.saturation); tone.active())
      plan.grunges.push_back(tone);
    QVStackGlowPlan glow;
    glow.amount = std::clamp(u.glowAmount, 0.0f, 1.0f);
    glow.radius = std::max(1, int32_t(std::lround(kSunshineGlowShare * shortSide * plan.geometry.scale)));
    stackglow::StyleMode(u.glowStyle, glow.mode, glow.strong);
    if (glow.active()) plan.glows.push_back(glow);
    if (u.grainAmount > 0) {
      QVStackFilmGrainPlan& grain = plan.grains.emplace_back();
      grain.amount = std::min(u.grainAmount, 1.0f);
      grain.side = stackfilmgrain::GrainSide((std::clamp(u.grainSize, 0.5f, 2.0f) - 0.5f) / 1.5f);
      grain.seed = u.seed;
    }
  }
  // The skin retouchings' blur: a share of the short side.
  constexpr double kSkinBlurShare = 0.006;
  for (const QVStackRecipe::EffectsSkinRetouch& k : recipe.effectsSkinRetouches) {
    const int32_t radius = std::max(1, int32_t(std::lround(kSkinBlurShare * shortSide * plan.geometry.scale)));
    const QVStackSkinRetouchPlan skin = stackskinretouch::MakePlan(k.skinColour, k.range, k.smoothing, k.blemishes,
                                                                   k.shine, k.evenness, k.showSkin, radius);
    if (skin.active()) plan.skinRetouches.push_back(skin);
  }
  for (const QVStackRecipe::EffectsAntique& a : recipe.effectsAntiques)
    plan.antiques.push_back(stackantique::MakePlan(a.toning, a.saturation, a.brightness, a.fade));
  for (const QVStackRecipe::EffectsBlackAndWhite& bw : recipe.effectsBlackAndWhites) {
    QVStackBlackAndWhitePlan& made =
        plan.blackAndWhites.emplace_back(stackblackandwhite::MakePlan(bw.responses, bw.brightness, bw.contrast));
    stackblackandwhite::SetToning(made, bw.toning);
    stackblackandwhite::SetChannelMixer(made, bw.channelMixer, bw.filterHue);
    stackblackandwhite::SetTones(made, bw.tones);
    // Detail: local contrast at the middle size, before the conversion reads the pixels.
    if (const float detail = std::isfinite(bw.detail) ? std::clamp(bw.detail, -1.0f, 1.0f) : 0.0f; detail != 0.0f)
      plan.localContrast.push_back(
          {detail, std::max(1, int32_t(std::lround(kLocalContrastShares[1] * shortSide * plan.geometry.scale)))});
  }
  const float structure = std::clamp(recipe.structure, -1.0f, 1.0f);
  if (structure != 0.0f) {
    plan.structure.amount = structure;
    plan.structure.radius = structureRadius;
  }
  if (d.protectSkin) {
    Mat3 srgbFromXYZ{};
    QVLumoraMatrix3Invert(stackcolour::kSRGBToXYZ, &srgbFromXYZ);
    const Mat3 m = QVLumoraMatrix3Multiply(
        srgbFromXYZ, QVLumoraMatrix3Multiply(stackcolour::Bradford(stackcolour::kD50, stackcolour::kD65),
                                             stackcolour::kProPhotoToXYZ));
    for (int i = 0; i < 9; ++i) d.toSRGB[size_t(i)] = float(m[size_t(i)]);
  }
  // Detail filters at the output's scale (their sizes are for 100 %).
  QVStackDetailPlan& n = plan.detail;
  const double s = plan.geometry.scale;
  const float chroma = std::clamp(recipe.denoiseChroma, 0.0f, 1.0f);
  if (chroma > 0) {
    n.chromaSigma = float((0.5 + 7.5 * std::clamp(recipe.denoiseChromaRadius, 0.0f, 1.0f)) * s);
    if (n.chromaSigma >= 0.25f) {
      n.chromaAmount = chroma;
      n.chromaHalo = int32_t(std::ceil(3.0 * n.chromaSigma));
    }
  }
  const float luma = std::clamp(recipe.denoiseLuminance, 0.0f, 1.0f);
  if (luma > 0) {
    n.lumaRadius =
        std::max<int32_t>(1, int32_t(std::lround((1.0 + 6.0 * std::clamp(recipe.denoiseLumaRadius, 0.0f, 1.0f)) * s)));
    n.lumaAmount = luma;
    const float e = 0.045f * luma;
    n.lumaEpsilon = e * e;
    n.lumaBilateral = recipe.denoiseVersion == 0;
    n.lumaRangeSigma = 1.5f * e;
  }
  n.preview = recipe.detailPreview;
  const float sharp = std::clamp(recipe.sharpness, 0.0f, 1.0f);
  if (sharp > 0 || n.preview == QVStackRecipe::DetailPreview::kEdges) {
    n.sharpenAmount = 2.0f * sharp;
    n.sharpenSigma = float(std::max(0.5, 1.0 * s));
    n.sharpenHalo = int32_t(std::ceil(3.0 * n.sharpenSigma)) + 1;
    n.maskThreshold = 0.08f * std::clamp(recipe.masking, 0.0f, 1.0f);
  }
  if (recipe.aiDetail.on) n = QVStackAIDetailPlan(recipe.aiDetail, recipe.detailPreview, s);
  // The effects' noise reduction and sharpening: the same filters once more (at their middle
  // radii, the newer luminance filter), over the developed and detailed rows.
  QVStackDetailPlan& e = plan.effectsDetail;
  e = QVStackNoiseReductionPlan(recipe.effectsDenoiseLuminance, recipe.effectsDenoiseChroma, s,
                                recipe.effectsDenoiseDetail);
  // Its inspection views: the luminance alone, or the edge mask of the detail it keeps.
  e.preview = recipe.effectsDenoisePreview;
  if (e.preview == QVStackRecipe::DetailPreview::kEdges) {
    e.sharpenSigma = float(std::max(0.5, 1.0 * s));
    e.sharpenHalo = int32_t(std::ceil(3.0 * e.sharpenSigma)) + 1;
    e.maskThreshold = 0.08f * std::max(0.25f, std::clamp(recipe.effectsDenoiseDetail, 0.0f, 1.0f));
  }
  // Its ranges, while the pass is shown as the photo (a view shows the whole frame).
  plan.effectsDenoiseRanges.clear();
  float amounts = 0.0f;
  bool ranged = false;
  for (const QVStackRecipe::EffectsDenoiseRange& range : recipe.effectsDenoiseRanges) {
    amounts += std::max(0.0f, range.amount);
    ranged = ranged || range.blending.applyType != stackblend::kApplyAll;
  }
  if (ranged && amounts > 0.0f && e.preview == QVStackRecipe::DetailPreview::kNone)
    for (const QVStackRecipe::EffectsDenoiseRange& range : recipe.effectsDenoiseRanges) {
      if (!(range.amount > 0.0f)) continue;
      const QVStackRecipe::Blending& b = range.blending;
      plan.effectsDenoiseRanges.push_back(
          {range.amount / amounts, stackblend::MakeWeightPlan(b.applyType, b.applyRange, 0, 0, 0.0f, b.applyColor)});
    }
  if (const float more = std::clamp(recipe.effectsSharpen, 0.0f, 1.0f); more > 0) {
    e.sharpenAmount = 2.0f * more;
    e.sharpenSigma = float(std::max(0.5, 1.0 * s));
    e.sharpenHalo = int32_t(std::ceil(3.0 * e.sharpenSigma)) + 1;
    e.maskThreshold = 0.08f * std::clamp(recipe.effectsSharpenThreshold, 0.0f, 1.0f);
  }
  return 0;
}
