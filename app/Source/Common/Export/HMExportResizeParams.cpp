// The export resize section: its JSON object, the output size of every resize type and the
// preset list's description.
#include "HMExportResizeParams.h"

#include <QCoreApplication>
#include <QJsonValue>

#include <cmath>

#include "HMExportJsonRead.h"
#include "HMExportMgr.h"
#include "QVLog.h"

using namespace HMExportJsonRead;

namespace {
// Rounds to the nearest integer, halves away from zero.
int32_t ResizeRound(double value) { return static_cast<int32_t>(std::lround(value)); }
// Works on a value already narrowed to float, so whether it lies on a half is decided in single
// precision; the sides derived from a given edge go through here.
int32_t ResizeRoundF(float value) { return static_cast<int32_t>(std::lroundf(value)); }
}  // namespace

// Copies field by field. fDirty is left out on purpose of the result: the new record keeps its
// initial false. A field added to the class has to be added here by hand, or the copy silently
// holds the default instead.
HMExportResizeParams* HMExportResizeParams::copy() const {
  auto* made = new HMExportResizeParams();
  made->fEnabled = fEnabled;
  made->fExpanded = fExpanded;
  made->fType = fType;
  made->fDontEnlarge = fDontEnlarge;
  made->fRotateToMatch = fRotateToMatch;
  made->fDimensionUnits = fDimensionUnits;
  made->fResolution = fResolution;
  made->fResUnits = fResUnits;
  made->fLockProportions = fLockProportions;
  made->fLongEdge = fLongEdge;
  made->fLongEdgeUnits = fLongEdgeUnits;
  made->fShortEdge = fShortEdge;
  made->fShortEdgeUnits = fShortEdgeUnits;
  made->fPercentage = fPercentage;
  made->fMegapixels = fMegapixels;
  made->fCrop = fCrop;
  made->fMethod = fMethod;
  made->fWidth = fWidth;
  made->fHeight = fHeight;
  return made;
}

// Writes what fromJson() reads, so the two must keep the same keys. Types, units, crop and method
// are stored as their enum numbers, which therefore must not be renumbered. The dirty flag is not
// stored.
QJsonObject HMExportResizeParams::toJson() const {
  QJsonObject object;
  object.insert(QStringLiteral("enabled"), fEnabled);
  object.insert(QStringLiteral("expanded"), fExpanded);
  object.insert(QStringLiteral("type"), fType);
  object.insert(QStringLiteral("dontEnlarge"), fDontEnlarge);
  object.insert(QStringLiteral("rotateToMatch"), fRotateToMatch);
  object.insert(QStringLiteral("dimensionUnits"), fDimensionUnits);
  object.insert(QStringLiteral("resolution"), fResolution);
  object.insert(QStringLiteral("resUnits"), fResUnits);
  object.insert(QStringLiteral("lockProportions"), fLockProportions);
  object.insert(QStringLiteral("resizeByLongEdge"), fLongEdge);
  object.insert(QStringLiteral("resizeByLongEdgeUnits"), fLongEdgeUnits);
  object.insert(QStringLiteral("resizeByShortEdge"), fShortEdge);
  object.insert(QStringLiteral("resizeByShortEdgeUnits"), fShortEdgeUnits);
  object.insert(QStringLiteral("percentage"), fPercentage);
  object.insert(QStringLiteral("megapixels"), fMegapixels);
  object.insert(QStringLiteral("crop"), fCrop);
  object.insert(QStringLiteral("method"), fMethod);
  object.insert(QStringLiteral("fixedDimensions"),
                QJsonObject{{QStringLiteral("width"), double(fWidth)}, {QStringLiteral("height"), double(fHeight)}});
  return object;
}

// Tests no range itself: a type or unit is judged later, by calculate() and box(). The dirty flag
// stays as it was.
int HMExportResizeParams::fromJson(const QJsonObject& object) {
  fEnabled = flag(object, "enabled", false);
  fExpanded = flag(object, "expanded", false);
  fType = integer(object, "type", kDimensions);
  fDontEnlarge = flag(object, "dontEnlarge", false);
  fRotateToMatch = flag(object, "rotateToMatch", false);
  fDimensionUnits = integer(object, "dimensionUnits", kPixels);
  fResolution = number(object, "resolution", sDefaultResolution);
  fResUnits = integer(object, "resUnits", sDefaultResolutionUnits);
  fLockProportions = flag(object, "lockProportions", true);
  fLongEdge = number(object, "resizeByLongEdge", 0.0);
  fLongEdgeUnits = integer(object, "resizeByLongEdgeUnits", kPixels);
  fShortEdge = number(object, "resizeByShortEdge", 0.0);
  fShortEdgeUnits = integer(object, "resizeByShortEdgeUnits", kPixels);
  fPercentage = number(object, "percentage", 100.0);
  // The default 0 lies below kMinMegapixels, so a megapixel resize stored without a count is
  // refused with 1005 when its size is calculated.
  fMegapixels = integer(object, "megapixels", 0);
  fCrop = integer(object, "crop", kCropUnset);
  fMethod = integer(object, "method", kBicubic);
  // Without this object the width and height already held survive the read; with it, a side it
  // lacks becomes 0.
  if (object.contains(QLatin1String("fixedDimensions"))) {
    const QJsonObject fixed = object.value(QLatin1String("fixedDimensions")).toObject();
    fWidth = static_cast<float>(number(fixed, "width", 0));
    fHeight = static_cast<float>(number(fixed, "height", 0));
  }
  return 0;
}

// Brings either resolution unit to the one the length conversions take: 100 pixels per centimetre
// count as 254.
float HMExportResizeParams::ppi() const {
  return static_cast<float>(HMExportMgr::convertResizeFromToResolutionUnits(fResUnits, fResolution, kPixelsPerInch));
}

// Fractions of a pixel are dropped, not rounded: 1000.7 px gives 1000. On false neither output is
// written, so the caller must have set them.
bool HMExportResizeParams::box(int& boxWidth, int& boxHeight) const {
  if (fDimensionUnits == kPixels) {
    boxWidth = static_cast<int>(std::floor(fWidth));
    boxHeight = static_cast<int>(std::floor(fHeight));
    return true;
  }
  if (fDimensionUnits < kInches || fDimensionUnits > kMillimeters) return false;
  const double resolution = ppi();
  boxWidth = static_cast<int>(HMExportMgr::convertFromToDimensionUnit(fDimensionUnits, fWidth, kPixels, resolution, 0));
  boxHeight = static_cast<int>(HMExportMgr::convertFromToDimensionUnit(fDimensionUnits, fHeight, kPixels, resolution, 0));
  return true;
}

// The answer is the box itself; the source only decides whether the box is allowed. A 6000 x 4000
// photo takes a 1500 x 1000 box with no crop set, since both ratios are 1.5, but a 1000 x 1000 box
// gives 1025 unless the crop is fill or fit.
int HMExportResizeParams::calculateByDimension(const _QVRect& source, _QVRect& out) const {
  int boxWidth = 0, boxHeight = 0;
  if (!box(boxWidth, boxHeight)) return 1025;
  // Needs a source height above zero. calculate() has tested that; a direct caller must do so too.
  const double sourceAspect = double(source.width) / double(source.height);
  // A box without height gets the ratio 0, which matches no real photo, and the division by zero
  // is avoided.
  const double boxAspect = boxHeight != 0 ? double(boxWidth) / double(boxHeight) : 0.0;
  // The tolerance is the double epsilon, so the ratios must in practice be equal: 3000 x 2001 does
  // not pass for 1500 x 1000.
  if (std::fabs(sourceAspect - boxAspect) > 2.220446049250313e-16 && fCrop != kFillDimensions && fCrop != kFitInDimensions)
    return 1025;
  out = _QVRect{0, 0, boxWidth, boxHeight};
  return 0;
}

// Sets one edge and derives the other from the source's proportions. For 6000 x 4000, a long edge
// of 1500 px gives 1500 x 1000; a short edge of 1000 px falls on the height and gives the same
// size.
int HMExportResizeParams::calculateByVariableEdge(const _QVRect& source, _QVRect& out) const {
  // Tested even when the edge is in pixels.
  if (fResolution <= 0) return 1005;
  const bool longEdge = fType == kLongEdge;
  const float value = static_cast<float>(longEdge ? fLongEdge : fShortEdge);
  const int units = longEdge ? fLongEdgeUnits : fShortEdgeUnits;
  const float length = HMExportMgr::convertFromToDimensionUnit(units, value, kPixels, ppi(), 0);
  const int32_t edge = ResizeRound(length);
  // Both comparisons include equality, so a square source takes the width branch for either type.
  const bool widthSide = longEdge ? source.width >= source.height : source.width <= source.height;
  if (widthSide) {
    // Derived from the unrounded length, so the rounding of the edge is not carried into the other
    // side.
    out = _QVRect{0, 0, edge, ResizeRoundF(static_cast<float>(double(length) / source.width * source.height))};
  } else {
    out = _QVRect{0, 0, ResizeRoundF(static_cast<float>(double(length) / source.height * source.width)), edge};
  }
  return 0;
}

int HMExportResizeParams::calculateByFixedEdge(const _QVRect& source, _QVRect& out) const {
  if (fResolution <= 0) return 1005;
  int boxWidth = 0, boxHeight = 0;
  // An unknown unit makes a zero size here, which calculate() reports as 1029;
  // calculateByDimension() answers 1025 for the same case.
  if (!box(boxWidth, boxHeight)) boxWidth = boxHeight = 0;
  // Only the side named by the type is used and the box's other side is ignored: a height of 1000
  // turns 6000 x 4000 into 1500 x 1000.
  if (fType == kWidth) {
    out = _QVRect{0, 0, boxWidth, ResizeRoundF(float(boxWidth) / float(source.width) * float(source.height))};
  } else {
    out = _QVRect{0, 0, ResizeRoundF(float(boxHeight) / float(source.height) * float(source.width)), boxHeight};
  }
  return 0;
}

int HMExportResizeParams::calculateByMegapixel(const _QVRect& source, _QVRect& out) const {
  // The megapixels the resize pane takes, 1 to 150: none gives no size, more is no photo a
  // stored preset should make.
  if (fMegapixels < kMinMegapixels || fMegapixels > kMaxMegapixels) return 1005;
  // Widened before multiplying, as 60000 x 40000 would overflow 32 bits.
  const double pixels = double(int64_t(source.width) * int64_t(source.height)) / 1000000.0;
  // The root is taken because the area grows with the square of the side: 24 megapixels to 6 is a
  // scale of 0.5, so 6000 x 4000 becomes 3000 x 2000.
  const double scale = std::sqrt(double(fMegapixels) / pixels);
  out = _QVRect{0, 0, ResizeRound(source.width * scale), ResizeRound(source.height * scale)};
  return 0;
}

// The percentage applies to each side, not to the area: 50 leaves a quarter of the pixels.
int HMExportResizeParams::calculateByPercentage(const _QVRect& source, _QVRect& out) const {
  if (fPercentage <= 0 || fPercentage > 400) return 1005;
  out = _QVRect{0, 0, ResizeRound(source.width * fPercentage / 100.0), ResizeRound(source.height * fPercentage / 100.0)};
  return 0;
}

// Does not look at fEnabled; callers check it first. HMExportRunner::renderBox() passes a large
// artificial square instead of a photo to learn the edge in pixels, so the source need not be a
// real image's size.
int HMExportResizeParams::calculate(const _QVRect& source, _QVRect& out) const {
  if (fType == kNone) return 1025;
  // Answers 0 without writing out, so the caller should give out a starting value.
  if (fType < kNone || fType > kPercentage) return 0;
  if (source.width <= 0 || source.height <= 0) {
    QV_LOG_EVENT(1029);
    return 1029;
  }
  // Worked on locally, so that a failure below leaves the caller's rectangle untouched.
  _QVRect made{0, 0, 0, 0};
  int err = 0;
  switch (fType) {
    case kDimensions: err = calculateByDimension(source, made); break;
    case kLongEdge:
    case kShortEdge: err = calculateByVariableEdge(source, made); break;
    case kWidth:
    case kHeight: err = calculateByFixedEdge(source, made); break;
    case kMegapixels: err = calculateByMegapixel(source, made); break;
    default: err = calculateByPercentage(source, made); break;
  }
  if (err != 0) {
    QV_LOG_EVENT(err);
    return err;
  }
  // The size the run writes: never larger than the photo when it may not grow.
  if (fDontEnlarge && (made.width > source.width || made.height > source.height))
    made = _QVRect{0, 0, source.width, source.height};
  // Catches sides that round away: 1 percent of 6000 x 40 is 60 x 0.4, which becomes 60 x 0.
  if (made.width <= 0 || made.height <= 0) {
    QV_LOG_EVENT(1029);
    return 1029;
  }
  out = made;
  return 0;
}

// The fields are plain ints cast to the enum, so a value outside it falls past the switch to an
// empty string.
QString HMExportResizeParams::unitsToString(DimensionUnits units) {
  switch (units) {
    case kPixels: return QCoreApplication::translate("HMExportResizeParams", "px");
    case kInches: return QCoreApplication::translate("HMExportResizeParams", "in");
    case kCentimeters: return QCoreApplication::translate("HMExportResizeParams", "cm");
    case kMillimeters: return QCoreApplication::translate("HMExportResizeParams", "mm");
  }
  return QString();
}

QString HMExportResizeParams::unitsToString(ResolutionUnits units) {
  switch (units) {
    case kPixelsPerInch: return QCoreApplication::translate("HMExportResizeParams", "ppi");
    case kPixelsPerCentimeter: return QCoreApplication::translate("HMExportResizeParams", "ppcm");
  }
  return QString();
}

// Describes the settings even when the section is disabled. Each arg() fills the lowest numbered
// marker left, so the calls must follow the order of the markers.
QString HMExportResizeParams::description() const {
  const QString dimension = unitsToString(DimensionUnits(fDimensionUnits));
  const QString resolution = unitsToString(ResolutionUnits(fResUnits));
  switch (fType) {
    case kDimensions:
      return QStringLiteral("%1%2 x %3%4 @ %5 %6")
          .arg(double(fWidth))
          .arg(dimension)
          .arg(double(fHeight))
          .arg(dimension)
          .arg(fResolution)
          .arg(resolution);
    // The edges carry units of their own; fDimensionUnits belongs to the width and height.
    case kLongEdge:
      return QStringLiteral("%1%2 Long Side @ %3 %4")
          .arg(fLongEdge)
          .arg(unitsToString(DimensionUnits(fLongEdgeUnits)))
          .arg(fResolution)
          .arg(resolution);
    case kShortEdge:
      return QStringLiteral("%1%2 Short Side @ %3 %4")
          .arg(fShortEdge)
          .arg(unitsToString(DimensionUnits(fShortEdgeUnits)))
          .arg(fResolution)
          .arg(resolution);
    case kWidth:
      return QStringLiteral("%1%2 Width @ %3 %4").arg(double(fWidth)).arg(dimension).arg(fResolution).arg(resolution);
    case kHeight:
      return QStringLiteral("%1%2 Height @ %3 %4").arg(double(fHeight)).arg(dimension).arg(fResolution).arg(resolution);
    case kMegapixels:
      return QStringLiteral("%1 Megapixels @ %2 %3").arg(fMegapixels).arg(fResolution).arg(resolution);
    // The percent sign after the first marker is literal, giving "50% @ 300 ppi".
    case kPercentage: return QStringLiteral("%1% @ %2 %3").arg(fPercentage).arg(fResolution).arg(resolution);
    default: return QString();
  }
}
