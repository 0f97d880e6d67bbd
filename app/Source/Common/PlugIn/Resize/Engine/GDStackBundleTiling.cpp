// The tiling bundle: its sizes, limits, counts, tile rectangles and its settings.
#include "GDStackBundleTiling.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "GDStackBundleDocumentSize.h"
#include "GDStackCtrlr.h"
#include "QVCoreFilterMgr.h"
#include "QVCoreFilterTileGridOverlay.h"
#include "YBUtils.h"

namespace {
// Turns the tiling settings into a grid over the picture, in one of two modes. With a count, rows
// and columns are given and the tile size is the picture's share plus the overlap; with a size,
// the tile is limited and the counts follow from its step, the size less the overlap. tileOverlap
// stands between the two: in count mode it works from the raw counts and in size mode from the
// tile size, which then does not ask for the overlap, so the readings do not call each other in a
// circle. Setters store values unlimited; the limits apply on reading.
double RoundHalfAway(double v) { return v < 0 ? -std::floor(-v + 0.5) : std::floor(v + 0.5); }
}  // namespace

GDStackBundleTiling::GDStackBundleTiling(const QString& classID)
    : QVCoreStackBundle(classID, QVCoreFilterMgr::sharedInstance()->bundleDesc(classID)) {}

GDStackBundleTiling::~GDStackBundleTiling() = default;

QVCoreStackNode* GDStackBundleTiling::create(const QString& classID) { return new GDStackBundleTiling(classID); }

QVCoreStackBundle* GDStackBundleTiling::createCopy() const { return new GDStackBundleTiling(*this); }

// Measures the stack's filtered picture at 100 %. Test values go before the stack; without either
// all stays at its defaults.
void GDStackBundleTiling::docInfo(DocInfo& info) const {
  info = DocInfo{};
  if (fHasTestInfo) {
    info = fTestInfo;
    return;
  }
  auto* stack = dynamic_cast<GDStackCtrlr*>(stackCtrlr());
  if (!stack) return;
  if (const GDStackBundleDocumentSize* size = stack->documentSizeBundle()) {
    info.resolution = float(size->documentSize().docResolution());
    info.densityUnits = size->documentSize().docDensityUnits();
  }
  const _QVRectF filtered = stack->filteredImageRectAt100();
  info.width = filtered.width;
  info.height = filtered.height;
}

// Uses the same two sources as docInfo. Without one the size readings give 0 and, in size mode,
// the counts give 1.
bool GDStackBundleTiling::hasStack() const { return fHasTestInfo || dynamic_cast<GDStackCtrlr*>(stackCtrlr()); }

bool GDStackBundleTiling::convert(double reference, double value, TileUnits from, double& out, TileUnits to) const {
  DocInfo info;
  docInfo(info);
  return GDUnitUtils::convertUnits(info.resolution, info.densityUnits, reference, value, from, out, to);
}

// The limits are applied in pixels and the result returned in the unit of the value. At 300 pixels
// per inch and a reference of 3000, 8 inches (2400) stay, 12 inches (3600) become 3000 pixels and
// 1 inch (300) becomes 600. On false, out is not to be used.
bool GDStackBundleTiling::constrainTileSize(double resolution, QVDensityUnits density, double reference, double value,
                                            TileUnits units, double& out) {
  double pixels = 0.0, least = 0.0;
  if (!GDUnitUtils::convertUnits(resolution, density, reference, value, units, pixels, kTilePixels)) return false;
  if (!GDUnitUtils::convertUnits(resolution, density, reference, 2.0, kTileInches, least, kTilePixels)) return false;
  if (pixels > reference)
    pixels = reference;
  else if (!(pixels >= least))  // below two inches, negative or not a number
    pixels = least;
  return GDUnitUtils::convertUnits(resolution, density, reference, pixels, kTilePixels, out, units);
}

// Holds the overlap between 0 and half the reference: with a reference of 2400 pixels an overlap
// of 1500 becomes 1200.
bool GDStackBundleTiling::constrainTileOverlap(double resolution, QVDensityUnits density, double reference,
                                               double value, TileUnits units, double& out) {
  double pixels = 0.0;
  if (!GDUnitUtils::convertUnits(resolution, density, reference, value, units, pixels, kTilePixels)) return false;
  const double most = 50.0 * reference / 100.0;
  // Written as a negation so that a value that is not a number also ends at the upper limit.
  if (!(pixels <= most)) pixels = most;
  if (pixels < 0) pixels = 0;
  return GDUnitUtils::convertUnits(resolution, density, reference, pixels, kTilePixels, out, units);
}

// ---- settings ----

void GDStackBundleTiling::setUseTileCount(bool use) { fUseTileCount = use; }

// Zero and negative counts are ignored and the former count stays. The archive does not pass
// through here, which is why the readings hold the count at 1 or more themselves.
void GDStackBundleTiling::setTileRows(int rows) {
  if (rows > 0) fTileRows = rows;
}

void GDStackBundleTiling::setTileCols(int cols) {
  if (cols > 0) fTileCols = cols;
}

// The value is kept in the bundle's present size unit, whatever unit it came in; a failed
// conversion leaves the old width.
void GDStackBundleTiling::setTileWidth(double value, TileUnits units) {
  DocInfo info;
  docInfo(info);
  double stored = 0.0;
  if (convert(std::min(info.width, info.height), value, units, stored, fTileUnits)) fTileWidth = stored;
}

void GDStackBundleTiling::setTileHeight(double value, TileUnits units) {
  DocInfo info;
  docInfo(info);
  double stored = 0.0;
  if (convert(std::min(info.width, info.height), value, units, stored, fTileUnits)) fTileHeight = stored;
}

void GDStackBundleTiling::setTileUnits(TileUnits units) {
  if (units == fTileUnits) return;
  DocInfo info;
  docInfo(info);
  const double reference = std::min(info.width, info.height);
  double w = 0.0, h = 0.0;
  // Both lengths share one unit, so both conversions must succeed before anything is stored;
  // otherwise width, height and unit all stay.
  if (!convert(reference, fTileWidth, fTileUnits, w, units) || !convert(reference, fTileHeight, fTileUnits, h, units))
    return;
  fTileWidth = w;
  fTileHeight = h;
  fTileUnits = units;
}

void GDStackBundleTiling::setTileOverlap(double value, TileUnits units) {
  DocInfo info;
  docInfo(info);
  double stored = 0.0;
  if (convert(std::min(info.width, info.height), value, units, stored, fOverlapUnits)) fOverlap = stored;
}

void GDStackBundleTiling::setTileOverlapUnits(TileUnits units) {
  if (units == fOverlapUnits) return;
  DocInfo info;
  docInfo(info);
  double v = 0.0;
  if (!convert(std::min(info.width, info.height), fOverlap, fOverlapUnits, v, units)) return;
  // The overlap has a unit of its own, independent of the tile size's, and the two are changed
  // together here.
  fOverlap = v;
  fOverlapUnits = units;
}

// ---- readings ----

double GDStackBundleTiling::tileWidth(TileUnits units) const {
  if (!hasStack()) return 0.0;
  DocInfo info;
  docInfo(info);
  double out = 0.0;
  if (fUseTileCount) {
    const int cols = tileCols();
    // A picture 3000 wide in 3 columns with an overlap of 100 gives tiles of 1100: neighbours
    // share 100 pixels and still advance by 1000.
    const double pixels = (cols < 1 ? info.width : info.width / cols) + tileOverlap(kTilePixels);
    return convert(info.width, pixels, kTilePixels, out, units) ? out : 0.0;
  }
  double limited = 0.0;
  // Limited in the stored unit first, then converted to the one asked for; if either step fails
  // the width reads as 0.
  if (!constrainTileSize(info.resolution, info.densityUnits, info.width, fTileWidth, fTileUnits, limited)) return 0.0;
  return convert(info.width, limited, fTileUnits, out, units) ? out : 0.0;
}

double GDStackBundleTiling::tileHeight(TileUnits units) const {
  if (!hasStack()) return 0.0;
  DocInfo info;
  docInfo(info);
  double out = 0.0;
  if (fUseTileCount) {
    const int rows = tileRows();
    // As for the width: the row's share of the height plus the overlap, so that the step between
    // rows remains the plain share.
    const double pixels = (rows < 1 ? info.height : info.height / rows) + tileOverlap(kTilePixels);
    return convert(info.height, pixels, kTilePixels, out, units) ? out : 0.0;
  }
  double limited = 0.0;
  if (!constrainTileSize(info.resolution, info.densityUnits, info.height, fTileHeight, fTileUnits, limited)) return 0.0;
  return convert(info.height, limited, fTileUnits, out, units) ? out : 0.0;
}

double GDStackBundleTiling::tileOverlap(TileUnits units) const {
  if (!hasStack()) return 0.0;
  DocInfo info;
  docInfo(info);
  double reference = 0.0;
  // The smaller side of a tile sets the limit for both directions. In count mode the overlap is
  // left out of that side: 3000 x 2000 in 3 x 3 gives 1000 and 667, so the reference is 667 and
  // the overlap at most 333.5 pixels.
  if (fUseTileCount)
    reference = std::min(RoundHalfAway(info.height / std::max(1, fTileRows)),
                         RoundHalfAway(info.width / std::max(1, fTileCols)));
  else
    reference = std::min(tileHeight(kTilePixels), tileWidth(kTilePixels));
  double limited = 0.0, out = 0.0;
  if (!constrainTileOverlap(info.resolution, info.densityUnits, reference, fOverlap, fOverlapUnits, limited))
    return 0.0;
  return convert(reference, limited, fOverlapUnits, out, units) ? out : 0.0;
}

int GDStackBundleTiling::tileCols() const {
  if (fUseTileCount) return std::max(1, fTileCols);
  if (!hasStack()) return 1;
  DocInfo info;
  docInfo(info);
  const _QVRectF snapped = QVRectFToQVRectFISQ({0.0f, 0.0f, float(info.width), float(info.height)});
  const double length = snapped.width;
  // Size and overlap are rounded separately, so the step is a whole number of pixels: a tile of
  // 1100 with an overlap of 100 advances by 1000, and a width of 3000 needs 3 columns.
  const double step = RoundHalfAway(tileWidth(kTilePixels)) - RoundHalfAway(tileOverlap(kTilePixels));
  // A step of 0, as after a failed conversion, would divide by zero; a picture no longer than one
  // step needs a single tile.
  if (step <= 0 || !(length > step)) return 1;
  return std::max(1, int(std::ceil(length / step)));
}

int GDStackBundleTiling::tileRows() const {
  if (fUseTileCount) return std::max(1, fTileRows);
  if (!hasStack()) return 1;
  DocInfo info;
  docInfo(info);
  const _QVRectF snapped = QVRectFToQVRectFISQ({0.0f, 0.0f, float(info.width), float(info.height)});
  const double length = snapped.height;
  // The same reckoning as for the columns, with the height: 2000 pixels at a step of 900 give 2.2,
  // rounded up to 3 rows.
  const double step = RoundHalfAway(tileHeight(kTilePixels)) - RoundHalfAway(tileOverlap(kTilePixels));
  if (step <= 0 || !(length > step)) return 1;
  return std::max(1, int(std::ceil(length / step)));
}

// Tiles start one step apart and are not cut to the picture: at a width of 1100 and an overlap of
// 100, column 2 runs from 2000 to 3100 even when the picture ends at 3000. Row and column count
// from 0 and are not checked against the counts.
_QVRectF GDStackBundleTiling::rectForTile(int row, int column) const {
  const double tw = tileWidth(kTilePixels), th = tileHeight(kTilePixels), ov = tileOverlap(kTilePixels);
  return {float(column * (tw - ov)), float(row * (th - ov)), float(tw), float(th)};
}

// Exchanges the stored values without conversion, which works because width and height share a
// unit. The overlap serves both directions and needs no change.
void GDStackBundleTiling::turnQuarter() {
  std::swap(fTileWidth, fTileHeight);
  std::swap(fTileRows, fTileCols);
}

// ---- archive ----

CFDictionaryRef GDStackBundleTiling::createOwnInfo() const {
  // Stores the values as entered, before any limit; the caller owns the dictionary.
  CFMutableDictionaryRef own = CFDictionaryCreateMutable(kCFAllocatorDefault, 0, &kCFTypeDictionaryKeyCallBacks,
                                                         &kCFTypeDictionaryValueCallBacks);
  YBUtils::CFDictionaryAddBoolean(own, CFSTR("TilingUseCount"), fUseTileCount);
  YBUtils::CFDictionaryAddInteger(own, CFSTR("TilingColumns"), fTileCols);
  YBUtils::CFDictionaryAddInteger(own, CFSTR("TilingRows"), fTileRows);
  YBUtils::CFDictionaryAddReal(own, CFSTR("TilingWidth"), fTileWidth);
  YBUtils::CFDictionaryAddReal(own, CFSTR("TilingHeight"), fTileHeight);
  YBUtils::CFDictionaryAddInteger(own, CFSTR("TilingSizeUnits"), fTileUnits);
  YBUtils::CFDictionaryAddReal(own, CFSTR("TilingOverlap"), fOverlap);
  YBUtils::CFDictionaryAddInteger(own, CFSTR("TilingOverlapUnits"), fOverlapUnits);
  return own;
}

int GDStackBundleTiling::readOwnInfo(CFDictionaryRef own, bool apply) {
  if (!apply) return 0;
  // An integer outside the known units falls back to pixels before it is cast to the enumeration.
  auto units = [](int32_t value) {
    return value >= kTilePixels && value <= kTileCentimetres ? TileUnits(value) : kTilePixels;
  };
  auto finite = [](double value) { return std::isfinite(value) ? value : 0.0; };
  // The fields are assigned directly because the setters would convert to the old units and need a
  // picture. A count of 0 or less is therefore possible here and is raised to 1 on reading.
  fUseTileCount = YBUtils::CFDictionaryGetBoolean(own, CFSTR("TilingUseCount"));
  fTileCols = YBUtils::CFDictionaryGetInteger(own, CFSTR("TilingColumns"));
  fTileRows = YBUtils::CFDictionaryGetInteger(own, CFSTR("TilingRows"));
  fTileWidth = finite(YBUtils::CFDictionaryGetReal(own, CFSTR("TilingWidth")));
  fTileHeight = finite(YBUtils::CFDictionaryGetReal(own, CFSTR("TilingHeight")));
  fTileUnits = units(YBUtils::CFDictionaryGetInteger(own, CFSTR("TilingSizeUnits")));
  fOverlap = finite(YBUtils::CFDictionaryGetReal(own, CFSTR("TilingOverlap")));
  fOverlapUnits = units(YBUtils::CFDictionaryGetInteger(own, CFSTR("TilingOverlapUnits")));
  return 0;
}

// The defaults are repeated in ownIsDefault; a change here needs the same change there.
void GDStackBundleTiling::resetOwn() {
  fUseTileCount = false;
  fTileWidth = 8.0;
  fTileHeight = 10.0;
  fTileUnits = kTileInches;
  fTileRows = 3;
  fTileCols = 3;
  fOverlap = 0.0;
  fOverlapUnits = kTileInches;
}

// Compares numbers and units exactly, so an equal size held in centimetres is not default. The
// counts matter even while the size mode is on.
bool GDStackBundleTiling::ownIsDefault() const {
  return !fUseTileCount && fTileWidth == 8.0 && fTileHeight == 10.0 && fTileUnits == kTileInches && fTileRows == 3 &&
         fTileCols == 3 && fOverlap == 0.0 && fOverlapUnits == kTileInches;
}

// ---- screen render ----

std::vector<_QVRectF> GDStackBundleTiling::screenOutlines(_QVRect bounds, double scale) const {
  // The screen's picture may be larger than the output (a small output zoomed in): the grid
  // follows it at any scale, so its lines stay sharp.
  const float z = float(std::isfinite(scale) && scale > 0 ? scale : 0.0);
  const float ov = float(tileOverlap(kTilePixels));
  // The overlap travels in the rectangle's x, so that one zoom scales it together with the tile's
  // width and height.
  const _QVRectF zoomed =
      QVRectFZoom({ov, ov, float(tileWidth(kTilePixels)), float(tileHeight(kTilePixels))}, 1.0f, z);
  // An empty list means nothing to draw: the overlay is off, or the tile has no size, as without a
  // stack or with an unusable scale.
  if (!fShowOverlay || !(zoomed.width > 0) || !(zoomed.height > 0)) return {};
  QVCoreFilterTileGridOverlay grid;
  grid.imageRect = {float(bounds.x), float(bounds.y), float(bounds.width), float(bounds.height)};
  grid.tileWidth = zoomed.width;
  grid.tileHeight = zoomed.height;
  grid.tileOverlap = zoomed.x;
  // The counts are taken at 100 %, not from the zoomed sizes, so rounding at a small scale cannot
  // add or lose a tile on screen.
  grid.rows = tileRows();
  grid.columns = tileCols();
  return grid.tileRects();
}

int GDStackBundleTiling::createPreviewImage(QVImageRef input, double scale, double devicePixelRatio,
                                            QVImageRef* outImage) const {
  if (!outImage) return 1005;
  *outImage = nullptr;
  if (!input) return 1005;
  const std::vector<_QVRectF> outlines = screenOutlines(QVImageGetBounds(input), scale);
  if (outlines.empty()) {
    // With no grid the input itself is the result; the added reference gives the caller one to
    // release, as with a drawn picture.
    QVImageRetain(input);
    *outImage = input;
    return 0;
  }
  return QVCoreFilterTileGridOverlay::drawOutlines(input, outlines,
                                                   QVCoreFilterTileGridOverlay::lineWidthFor(devicePixelRatio),
                                                   QVCoreFilterTileGridOverlay::strokeWidthFor(devicePixelRatio),
                                                   outImage);
}
