// A bundle's mask record.
#include "QVCoreStackMaskGroup.h"

#include <QByteArray>
#include <QRect>
#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include <CoreFoundation/CFArray.h>
#include <CoreFoundation/CFNumber.h>

#include "QVCoreStackMaskBundleLine.h"
#include "QVLog.h"
#include "QVQtCF.h"
#include "QVStackMaskPng.h"
#include "render/QVStackBands.h"

namespace {
// The keys under which the record keeps its mask. MaskPixels holds a painted mask as PNG data and
// MaskColor a dictionary that wins over it when both are there. The bug and line arrays each go
// with the width and height of the photo they were placed on. The setters below write a group of
// keys together or clear it together, so a new key needs adding to both paths.
const CFStringRef kMaskPixelsKey = CFSTR("MaskPixels");
const CFStringRef kMaskColorKey = CFSTR("MaskColor");
const CFStringRef kMaskAICategoriesKey = CFSTR("AIQuickMaskCategories");
const CFStringRef kMaskAIPaintOutKey = CFSTR("AIQuickMaskPaintOut");
const CFStringRef kMaskBugsKey = CFSTR("MaskBugs");
const CFStringRef kMaskBugsWidthKey = CFSTR("MaskBugsWidth");
const CFStringRef kMaskBugsHeightKey = CFSTR("MaskBugsHeight");
const CFStringRef kMaskLinesKey = CFSTR("MaskLines");
const CFStringRef kMaskLinesWidthKey = CFSTR("MaskLinesWidth");
const CFStringRef kMaskLinesHeightKey = CFSTR("MaskLinesHeight");
// The long side the bugs' gradients are drawn at when nothing is painted: they are smooth, and
// the renderer reads the grid bilinearly.
constexpr int kBugsGridSide = 1024;
// The joined mask is made in bands of this many rows of its grid.
constexpr int kJoinBandRows = 32;

// The cells of the joined grid whose centres lie in a rectangle of the photo's pixels (a cell more
// each way for the rounding): outside a round bug's bounds every cell holds its rim's value.
QRect JoinCellsOf(const _QVRect& bounds, QSize photo, QSize grid) {
  // Worked example: a 4000 by 3000 photo on a 1024 by 768 grid gives kx = 0.256. Bounds starting
  // at x = 1000 and 500 wide run from 256 to 384 in cells, so left becomes 254 and right, which is
  // exclusive, 386. An empty result means that there is no cell to redraw.
  if (bounds.width <= 0 || bounds.height <= 0) return QRect();
  const double kx = double(grid.width()) / photo.width(), ky = double(grid.height()) / photo.height();
  const int left = std::max(0, int(std::floor(bounds.x * kx - 0.5)) - 1);
  const int top = std::max(0, int(std::floor(bounds.y * ky - 0.5)) - 1);
  const int right = std::min(grid.width(), int(std::ceil((bounds.x + bounds.width) * kx + 0.5)) + 1);
  const int bottom = std::min(grid.height(), int(std::ceil((bounds.y + bounds.height) * ky + 0.5)) + 1);
  return right > left && bottom > top ? QRect(left, top, right - left, bottom - top) : QRect();
}

// What a round bug weighs past its rim (its inside out, inverted, at its opacity); a bug of no
// shape weighs nothing anywhere.
float RimOf(QVPreviewBugModelRef bug) {
  if (QVPreviewBugModelGetBugShape(bug) == kQVPreviewBugShapeNone) return 0.0f;  // nothing anywhere
  // An inverted radial shape at opacity 0.4 gives 0.4. With the inverted flag set as well the two
  // cancel and the rim is 0.
  float rim = QVPreviewBugModelGetBugShape(bug) == kQVPreviewBugShapeRadialInverted ? 1.0f : 0.0f;
  if (QVPreviewBugModelGetInverted(bug)) rim = 1.0f - rim;
  // The opacity is used as a fraction, with 1 as full, whatever the accessor's name suggests.
  return rim * std::clamp(QVPreviewBugModelGetMaskOpacityPercent(bug), 0.0f, 1.0f);
}

// Reads a stored number as an int. A missing value, another type or a number that does not fit 32
// bits gives 0, which makes the photo size built from it empty.
int KeptInt(CFTypeRef value) {
  int32_t out = 0;
  if (!value || CFGetTypeID(value) != CFNumberGetTypeID() ||
      !CFNumberGetValue(static_cast<CFNumberRef>(value), kCFNumberSInt32Type, &out))
    return 0;
  return out;
}

// The pixels as the stored PNG, halved until it fits the stored form's limit.
QByteArray EncodeMaskPixels(const QImage& grey) {
  return QVStackMaskPng::encode(grey, QVCoreStackMaskGroup::kMaxPixelsBytes);
}

// The stored PNG read back, its size checked before it is decoded; null for anything else.
QImage DecodeMaskPixels(CFTypeRef form) {
  return QVStackMaskPng::decode(form, QVCoreStackMaskGroup::kMaxPixelsSide, QVCoreStackMaskGroup::kMaxPixelsBytes);
}
}  // namespace

QVCoreStackMaskGroup::QVCoreStackMaskGroup(const QVCoreFilterDesc* desc) : QVCoreFilter(desc) {}

// Copies the cached decode and the last joined pixels too, so the copy need not make them again.
// The other record's lock is held because its const readers fill these same fields.
QVCoreStackMaskGroup::QVCoreStackMaskGroup(const QVCoreStackMaskGroup& other) : QVCoreFilter(other) {
  std::lock_guard<std::mutex> guard(other.fPixelsLock);
  // Each record owns a reference to every form it remembers, since the destructor releases them.
  // The images and shared pixels count their own references.
  fReadForm = other.fReadForm ? CFRetain(other.fReadForm) : nullptr;
  fRead = other.fRead;
  fReadForRender = other.fReadForRender;
  fReadColor = other.fReadColor;
  fReadColorOK = other.fReadColorOK;
  fReadWhite = other.fReadWhite;
  fReadBlack = other.fReadBlack;
  fJoinedBugsForm = other.fJoinedBugsForm ? CFRetain(other.fJoinedBugsForm) : nullptr;
  fJoinedLinesForm = other.fJoinedLinesForm ? CFRetain(other.fJoinedLinesForm) : nullptr;
  fJoinedPixels = other.fJoinedPixels;
  fJoinedFrom = other.fJoinedFrom;
  fJoinedBugs = other.fJoinedBugs;
  fJoinedPhoto = other.fJoinedPhoto;
}

QVCoreStackMaskGroup::~QVCoreStackMaskGroup() {
  if (fReadForm) CFRelease(fReadForm);
  if (fJoinedBugsForm) CFRelease(fJoinedBugsForm);
  if (fJoinedLinesForm) CFRelease(fJoinedLinesForm);
}
QVCoreStackItem* QVCoreStackMaskGroup::createCopy() const { return new QVCoreStackMaskGroup(*this); }

int QVCoreStackMaskGroup::density() const { return paramInt(CFSTR("MaskDensity")); }
int QVCoreStackMaskGroup::feather() const { return paramInt(CFSTR("MaskFeather")); }
int QVCoreStackMaskGroup::levelsLow() const { return paramInt(CFSTR("MaskLevelsLow")); }
int QVCoreStackMaskGroup::levelsMid() const { return paramInt(CFSTR("MaskLevelsMid")); }
int QVCoreStackMaskGroup::levelsHigh() const { return paramInt(CFSTR("MaskLevelsHigh")); }
int QVCoreStackMaskGroup::windowLow() const { return paramInt(CFSTR("MaskWindowLow")); }
int QVCoreStackMaskGroup::windowHigh() const { return paramInt(CFSTR("MaskWindowHigh")); }
int QVCoreStackMaskGroup::colorRangeTolerance() const { return paramInt(CFSTR("MaskColorRangeTolerance")); }
bool QVCoreStackMaskGroup::invert() const { return paramBool(CFSTR("MaskInvert")); }
int QVCoreStackMaskGroup::shiftEdge() const { return paramInt(CFSTR("MaskShiftEdge")); }
int QVCoreStackMaskGroup::fadeEdge() const { return paramInt(CFSTR("MaskFadeEdge")); }
bool QVCoreStackMaskGroup::setShiftEdge(int value) { return setParamInt(CFSTR("MaskShiftEdge"), value); }
bool QVCoreStackMaskGroup::setFadeEdge(int value) { return setParamInt(CFSTR("MaskFadeEdge"), value); }

void QVCoreStackMaskGroup::colorRangeColor(int& red, int& green, int& blue, int& alpha) const {
  red = paramInt(CFSTR("MaskColorRed"));
  green = paramInt(CFSTR("MaskColorGreen"));
  blue = paramInt(CFSTR("MaskColorBlue"));
  alpha = paramInt(CFSTR("MaskColorAlpha"));
}

// An alpha of 256 or more is the mark for no colour range; 0 to 255 is a real colour.
bool QVCoreStackMaskGroup::hasColorRange() const { return paramInt(CFSTR("MaskColorAlpha")) < 256; }

// Turns the stored whole numbers into the renderer's units: percentages become fractions from 0 to
// 1, and the feather is scaled from photo pixels to those of the view. Each value is clamped here,
// so an out-of-range stored number does not reach the renderer.
QVEffectsMaskSettings QVCoreStackMaskGroup::effectsSettings(float viewScale, bool windowApplies) const {
  QVEffectsMaskSettings out;
  out.invert = invert();
  out.density = float(std::clamp(density(), 0, 100)) / 100.0f;
  // A scale that is zero, negative or not finite counts as 1. A feather of 20 at a scale of 0.5
  // gives a radius of 10.
  const float scale = std::isfinite(viewScale) && viewScale > 0.0f ? viewScale : 1.0f;
  out.featherRadius = std::min(10000.0f, float(std::max(feather(), 0)) * scale);
  int low = std::clamp(levelsLow(), 0, 100), high = std::clamp(levelsHigh(), 0, 100);
  // Low 60 with high 40 ends up as 0 and 100, the full range. Equal points are treated the same
  // way, which keeps the range from having no width.
  if (low >= high) {
    // Crossed points keep the mask as it is rather than inverting it.
    low = 0;
    high = 100;
  }
  out.levelsLow = float(low) / 100.0f;
  out.levelsHigh = float(high) / 100.0f;
  // The midpoint stays strictly between the ends, at 0.01 to 0.99.
  out.levelsMid = float(std::clamp(levelsMid(), 1, 99)) / 100.0f;
  // When the window does not apply, the window fields keep the defaults of the settings type.
  // Otherwise crossed ends are swapped: 70 and 30 give 0.3 to 0.7.
  if (windowApplies) {
    const int wl = std::clamp(windowLow(), 0, 100), wh = std::clamp(windowHigh(), 0, 100);
    out.windowLow = float(std::min(wl, wh)) / 100.0f;
    out.windowHigh = float(std::max(wl, wh)) / 100.0f;
  }
  return out;
}

bool QVCoreStackMaskGroup::setDensity(int value) { return setParamInt(CFSTR("MaskDensity"), value); }
bool QVCoreStackMaskGroup::setFeather(int value) { return setParamInt(CFSTR("MaskFeather"), value); }

// Reports whether any of the three values changed. Each setter call stands to the left of the ||,
// because on the right it would be skipped once an earlier value had changed. The two setters for
// the window and the colour follow the same pattern.
bool QVCoreStackMaskGroup::setLevels(int low, int mid, int high) {
  bool changed = setParamInt(CFSTR("MaskLevelsLow"), low);
  changed = setParamInt(CFSTR("MaskLevelsMid"), mid) || changed;
  return setParamInt(CFSTR("MaskLevelsHigh"), high) || changed;
}

bool QVCoreStackMaskGroup::setWindow(int low, int high) {
  const bool changed = setParamInt(CFSTR("MaskWindowLow"), low);
  return setParamInt(CFSTR("MaskWindowHigh"), high) || changed;
}

bool QVCoreStackMaskGroup::setColorRangeTolerance(int value) {
  return setParamInt(CFSTR("MaskColorRangeTolerance"), value);
}

bool QVCoreStackMaskGroup::setColorRangeColor(int red, int green, int blue, int alpha) {
  bool changed = setParamInt(CFSTR("MaskColorRed"), red);
  changed = setParamInt(CFSTR("MaskColorGreen"), green) || changed;
  changed = setParamInt(CFSTR("MaskColorBlue"), blue) || changed;
  return setParamInt(CFSTR("MaskColorAlpha"), alpha) || changed;
}

bool QVCoreStackMaskGroup::setInvert(bool invert) { return setParamBool(CFSTR("MaskInvert"), invert); }

// The size a mask is kept at for a photo: the photo's own if it fits the limit, else scaled so
// that the long side equals the limit. An empty photo gives an empty size.
QSize QVCoreStackMaskGroup::pixelsSizeFor(QSize photo) {
  if (photo.isEmpty()) return {};
  const double side = std::max(photo.width(), photo.height());
  if (side <= kMaxPixelsSide) return photo;
  const double k = kMaxPixelsSide / side;
  // The lower bound of 1 matters for very narrow photos, whose short side could otherwise round to
  // 0 and leave no image.
  return QSize(std::clamp(int(std::lround(photo.width() * k)), 1, kMaxPixelsSide),
               std::clamp(int(std::lround(photo.height() * k)), 1, kMaxPixelsSide));
}

bool QVCoreStackMaskGroup::hasPixels() const { return !pixels().isNull(); }

// Brings the cached decode up to date with the stored form. The caller must hold fPixelsLock, as
// this method changes mutable fields and does not lock by itself.
void QVCoreStackMaskGroup::readPixels() const {
  CFTypeRef colour = keptValue(kMaskColorKey);
  CFTypeRef form = colour ? colour : keptValue(kMaskPixelsKey);
  // The cache is keyed on the identity of the stored object, not its content. Holding a reference
  // to that object is what makes this sound: its address cannot be taken by another object while
  // it is remembered.
  if (form == fReadForm) return;
  if (fReadForm) CFRelease(fReadForm);
  fReadForm = form ? CFRetain(form) : nullptr;
  // Everything derived from the former form is reset before the new one is read, so a failed read
  // leaves no stale pixels or flags behind.
  fReadForRender.reset();
  fReadColor = QVCoreStackMaskBundleColor();
  fReadColorOK = fReadWhite = fReadBlack = false;
  // Joined pixels made over the former ones are neither kept nor a base to draw over.
  fJoinedPixels.reset();
  fJoinedFrom.reset();
  for (CFTypeRef* joined : {&fJoinedBugsForm, &fJoinedLinesForm}) {
    if (*joined) CFRelease(*joined);
    *joined = nullptr;
  }
  // The colour dictionary is tried first and ends the read either way. If it does not parse, the
  // painted pixels are not used as a fallback.
  if (colour) {
    QVCoreStackMaskBundleColor read;
    if (CFGetTypeID(colour) != CFDictionaryGetTypeID() ||
        !QVCoreStackMaskBundleColor::fromDictionary(static_cast<CFDictionaryRef>(colour), read)) {
      fRead = QImage();
      QVLogUTF8("QVCoreStackMaskGroup: the colour mask does not read; none is used (1005)");
      return;
    }
    fReadColor = read;
    fReadColorOK = true;
    fReadWhite = read.isColorWhite();
    fReadBlack = read.isColorBlack();
    fReadForRender = read.renderPixels();
    fRead = read.maskImage();
    // Plain black is given a one-pixel black image, so that pixels() is not null and hasPixels()
    // answers true for it.
    if (read.isColorBlack()) {
      fRead = QImage(1, 1, QImage::Format_Grayscale8);
      fRead.fill(0);
    }
    return;
  }
  fRead = DecodeMaskPixels(form);
  if (form && fRead.isNull()) QVLogUTF8("QVCoreStackMaskGroup: the mask's pixels do not read; none are used (1005)");
  if (fRead.isNull()) return;
  // The renderer gets tightly packed rows, while QImage pads each scan line to a multiple of four
  // bytes. A mask 5 pixels wide takes 8 bytes a row in the image and 5 here, which is why the rows
  // are copied one by one.
  auto made = std::make_shared<QVStackMaskPixels>();
  made->width = fRead.width();
  made->height = fRead.height();
  made->grey.resize(size_t(made->width) * size_t(made->height));
  for (int y = 0; y < made->height; ++y)
    std::copy_n(fRead.constScanLine(y), made->width, made->grey.data() + size_t(y) * size_t(made->width));
  fReadForRender = std::move(made);
}

// The stored mask alone, without the bugs and line shapes that renderPixels() joins to it.
QImage QVCoreStackMaskGroup::pixels() const {
  std::lock_guard<std::mutex> guard(fPixelsLock);
  readPixels();
  return fRead;
}

// The mask as rendered: the stored pixels joined with the bugs and line shapes. It returns the
// last result if nothing changed, redraws only the touched cells if just some round bugs changed,
// and otherwise makes the whole grid afresh. The lock is held throughout, so it calls
// readPixels(), bugs() and lineShapes(), which take no lock, and must not call pixels().
std::shared_ptr<const QVStackMaskPixels> QVCoreStackMaskGroup::renderPixels() const {
  std::lock_guard<std::mutex> guard(fPixelsLock);
  readPixels();
  CFTypeRef bugsForm = keptValue(kMaskBugsKey);
  CFTypeRef linesForm = keptValue(kMaskLinesKey);
  // With nothing to join, the cached pixels are handed out as they are, which may be null.
  if (!bugsForm && !linesForm) return fReadForRender;
  // The quick way out: the same stored objects and the same painted pixels as last time.
  if (bugsForm == fJoinedBugsForm && linesForm == fJoinedLinesForm && fJoinedFrom == fReadForRender)
    return fJoinedPixels;
  // What the last joined pixels may be drawn over again: the same shapes and painted pixels.
  const bool sameLines =
      linesForm == fJoinedLinesForm || (linesForm && fJoinedLinesForm && CFEqual(linesForm, fJoinedLinesForm));
  // The last result cannot serve as a base when it is just the painted pixels themselves, which is
  // what an earlier call with nothing to join leaves behind.
  const std::shared_ptr<const QVStackMaskPixels> before =
      sameLines && fJoinedFrom == fReadForRender && fJoinedPixels != fReadForRender ? fJoinedPixels : nullptr;
  const auto keep = [](CFTypeRef& kept, CFTypeRef form) {
    if (kept) CFRelease(kept);
    kept = form ? CFRetain(form) : nullptr;
  };
  // The remembered forms are replaced only now, because the comparisons above need the former
  // ones.
  keep(fJoinedBugsForm, bugsForm);
  keep(fJoinedLinesForm, linesForm);
  fJoinedFrom = fReadForRender;
  const std::vector<QVPreviewBugModelHolder> placed = bugsForm ? bugs() : std::vector<QVPreviewBugModelHolder>();
  const std::vector<QVLineMaskShape> shapes = linesForm ? lineShapes() : std::vector<QVLineMaskShape>();
  // The size stored with the bugs comes first, and the one stored with the lines stands in when it
  // is missing or empty.
  QSize photo(KeptInt(keptValue(kMaskBugsWidthKey)), KeptInt(keptValue(kMaskBugsHeightKey)));
  if (photo.isEmpty()) photo = QSize(KeptInt(keptValue(kMaskLinesWidthKey)), KeptInt(keptValue(kMaskLinesHeightKey)));
  // The joined grid: the pixels' own, else one over the photo (plain black has none of its own).
  const std::shared_ptr<const QVStackMaskPixels> own = fReadBlack ? nullptr : fReadForRender;
  QSize grid = own ? QSize(own->width, own->height) : QSize();
  if (grid.isEmpty() && !photo.isEmpty()) {
    // The factor is capped at 1, so a small photo is not enlarged. A 6000 by 4000 photo gets a
    // grid of 1024 by 683.
    const double k = std::min(1.0, double(kBugsGridSide) / std::max(photo.width(), photo.height()));
    grid = QSize(std::max(1, int(std::lround(photo.width() * k))), std::max(1, int(std::lround(photo.height() * k))));
  }
  // The former bugs and photo size are set aside for the comparison below before the fields take
  // the new ones. This happens ahead of the early return, so that the fields match the forms just
  // remembered.
  const std::vector<QVPreviewBugModelHolder> lastBugs = std::move(fJoinedBugs);
  const QSize lastPhoto = fJoinedPhoto;
  fJoinedBugs = placed;
  fJoinedPhoto = photo;
  if (grid.isEmpty() || photo.isEmpty() || (placed.empty() && shapes.empty())) {
    fJoinedPixels = fReadForRender;
    return fJoinedPixels;
  }
  std::shared_ptr<QVStackMaskPixels> joined;
  // The cells to compute: the whole grid unless the partial redraw below narrows them.
  QRect cells(0, 0, grid.width(), grid.height());
  // A partial redraw needs the same grid, the same photo size and as many bugs as before, since
  // the bugs are compared pairwise by their index. Adding or removing one redraws everything.
  if (before && before->width == grid.width() && before->height == grid.height() && lastPhoto == photo &&
      lastBugs.size() == placed.size() && !placed.empty()) {
    QRect reach;
    bool whole = false;
    for (size_t b = 0; b < placed.size() && !whole; ++b) {
      // An unchanged bug adds nothing to the reach, though it is still weighed in each redrawn
      // cell. If every bug is equal the reach stays empty and the copy of the last grid is the
      // result.
      if (QVPreviewBugModelEqual(lastBugs[b].get(), placed[b].get())) continue;
      // Outside its bounds a round bug holds its rim's value: one that changes changes every cell.
      if (RimOf(lastBugs[b].get()) != RimOf(placed[b].get())) whole = true;
      // Both the former and the new bounds count: the old place must be cleared and the new one
      // drawn. A bug moved from columns 100 to 200 over to 150 to 250 makes the reach span 100 to
      // 250.
      for (QVPreviewBugModelRef bug : {lastBugs[b].get(), placed[b].get()}) {
        // A linear bug holds its far side's value everywhere past its band: no reach to draw within.
        if (QVPreviewBugModelGetBugShape(bug) == kQVPreviewBugShapeLinear) whole = true;
        reach |=
            JoinCellsOf(QVPreviewBugModelGetBugBoundsInImageCoords(bug, photo.width(), photo.height()), photo, grid);
      }
    }
    if (!whole) {
      // A copy is drawn over, not the last grid itself, because earlier callers may still hold
      // that one and take it as constant.
      joined = std::make_shared<QVStackMaskPixels>(*before);
      cells = reach;
    }
  }
  if (!joined) {
    joined = std::make_shared<QVStackMaskPixels>();
    joined->width = grid.width();
    joined->height = grid.height();
    joined->grey.assign(size_t(grid.width()) * size_t(grid.height()), 0);
  }
  // Shapes that add and shapes that subtract are drawn to separate images at the grid's size. An
  // image is left null when no shape of its sort exists.
  const bool subtracting =
      std::any_of(shapes.begin(), shapes.end(), [](const QVLineMaskShape& s) { return s.subtract; });
  const bool adding = std::any_of(shapes.begin(), shapes.end(), [](const QVLineMaskShape& s) { return !s.subtract; });
  const QImage drawn = adding ? QVCoreStackMaskBundleLine::draw(shapes, grid) : QImage();
  const QImage taken = subtracting ? QVCoreStackMaskBundleLine::drawTaken(shapes, grid) : QImage();
  // A plain white colour mask is the whole photo; subtracting shapes with nothing that adds take
  // from the whole photo too.
  const int base = fReadWhite || (!fReadForRender && placed.empty() && !adding) ? 255 : 0;
  // Bands of rows on the thread pool (a bug dragged asks for this every frame): each cell's value
  // is its own, so any split, and any part drawn over the last grid, gives the same bytes.
  const int x0 = cells.left(), x1 = cells.left() + cells.width();
  // Rounded up so the last band may be short: 100 rows make four bands of 32, 32, 32 and 4.
  const int64_t bands = (int64_t(cells.height()) + kJoinBandRows - 1) / kJoinBandRows;
  // Each band writes only its own rows of the joined grid and has its own weight buffers, so the
  // bands need no lock between them. The lambda refers to this method's locals, which must outlive
  // every band. The calling thread holds fPixelsLock, so nothing in here may take it.
  stackbands::Run(cells.isEmpty() ? 0 : bands, 0, nullptr, nullptr, [&](int64_t band) {
    // Each bug's weights along the row being joined.
    std::vector<std::vector<float>> weights(placed.size(), std::vector<float>(size_t(grid.width())));
    const int y0 = cells.top() + int(band) * kJoinBandRows,
              y1 = std::min(cells.top() + cells.height(), y0 + kJoinBandRows);
    for (int y = y0; y < y1; ++y) {
      // The row's centre as a fraction of the height, which ties the grid to the photo whatever
      // their sizes.
      const double v = (y + 0.5) / grid.height();
      for (size_t b = 0; b < placed.size(); ++b)
        QVPreviewBugModelWeightsOfRowPart(placed[b].get(), v, photo.width(), photo.height(), grid.width(), x0, x1,
                                          weights[b].data());
      uint8_t* row = joined->grey.data() + size_t(y) * size_t(grid.width());
      // The painted pixels can be indexed with the grid's width because the grid took its size
      // from them.
      const uint8_t* painted = own ? own->grey.data() + size_t(y) * size_t(grid.width()) : nullptr;
      const uint8_t* lines = drawn.isNull() ? nullptr : drawn.constScanLine(y);
      const uint8_t* takes = taken.isNull() ? nullptr : taken.constScanLine(y);
      for (int x = x0; x < x1; ++x) {
        // The bugs as screens of each other, then the adding shapes and the painted pixels: the
        // largest counts; then what the subtracting shapes take from it.
        double none = 1.0;
        // Two bugs that each weigh 0.5 leave 0.25 uncovered, so together they give 0.75, stored as
        // 191. The order of the bugs does not matter.
        for (const std::vector<float>& w : weights) none *= 1.0 - double(w[size_t(x)]);
        const int bugs = placed.empty() ? 0 : int(std::lround((1.0 - none) * 255.0));
        const int other = std::max(painted ? int(painted[x]) : 0, lines ? int(lines[x]) : 0);
        int value = std::clamp(std::max({base, bugs, other}), 0, 255);
        // Scales the value by what is left, rounded to nearest: 200 with 128 taken gives 200 * 127
        // / 255, or 100. A full 255 taken always gives 0.
        if (takes) value = (value * (255 - int(takes[x])) + 127) / 255;
        row[x] = uint8_t(value);
      }
    }
    return 0;
  });
  // Stored only once all the cells are made; from here on the grid is shared as constant.
  fJoinedPixels = std::move(joined);
  return fJoinedPixels;
}

// Reads the stored shapes afresh on each call, skipping entries that are not dictionaries or do
// not parse. It takes no lock, as renderPixels() calls it with the lock held.
std::vector<QVLineMaskShape> QVCoreStackMaskGroup::lineShapes() const {
  std::vector<QVLineMaskShape> out;
  CFTypeRef form = keptValue(kMaskLinesKey);
  if (!form || CFGetTypeID(form) != CFArrayGetTypeID()) return out;
  const auto* list = static_cast<CFArrayRef>(form);
  for (CFIndex i = 0; i < CFArrayGetCount(list); ++i) {
    CFTypeRef entry = CFArrayGetValueAtIndex(list, i);
    QVLineMaskShape shape;
    if (entry && CFGetTypeID(entry) == CFDictionaryGetTypeID() &&
        QVLineMaskShape::fromDictionary(static_cast<CFDictionaryRef>(entry), shape))
      out.push_back(std::move(shape));
  }
  return out;
}

// Stores the shapes with the photo size they belong to, and returns whether the record changed. No
// shapes, none that can be written, or an empty photo removes all three keys.
bool QVCoreStackMaskGroup::setLineShapes(const std::vector<QVLineMaskShape>& shapes, QSize photo) {
  std::lock_guard<std::mutex> guard(fPixelsLock);
  QVQtCF::Ref<CFMutableArrayRef> list(CFArrayCreateMutable(nullptr, 0, &kCFTypeArrayCallBacks));
  for (const QVLineMaskShape& shape : shapes) {
    QVQtCF::Ref<CFDictionaryRef> entry(shape.createDictionary());
    if (entry.get()) CFArrayAppendValue(list.get(), entry.get());
  }
  if (CFArrayGetCount(list.get()) == 0 || photo.isEmpty()) {
    if (!keptValue(kMaskLinesKey)) return false;
    setKeptValue(kMaskLinesKey, nullptr);
    setKeptValue(kMaskLinesWidthKey, nullptr);
    setKeptValue(kMaskLinesHeightKey, nullptr);
    return true;
  }
  const int32_t width = photo.width(), height = photo.height();
  // Equal content leaves the stored object in place, so the identity test in renderPixels() keeps
  // matching.
  CFTypeRef before = keptValue(kMaskLinesKey);
  if (before && CFEqual(before, list.get()) && KeptInt(keptValue(kMaskLinesWidthKey)) == width &&
      KeptInt(keptValue(kMaskLinesHeightKey)) == height)
    return false;
  QVQtCF::Ref<CFNumberRef> w(CFNumberCreate(nullptr, kCFNumberSInt32Type, &width));
  QVQtCF::Ref<CFNumberRef> h(CFNumberCreate(nullptr, kCFNumberSInt32Type, &height));
  setKeptValue(kMaskLinesKey, list.get());
  setKeptValue(kMaskLinesWidthKey, w.get());
  setKeptValue(kMaskLinesHeightKey, h.get());
  return true;
}

// Reads the stored bugs, up to the limit. Like lineShapes(), it must stay free of the lock.
std::vector<QVPreviewBugModelHolder> QVCoreStackMaskGroup::bugs() const {
  std::vector<QVPreviewBugModelHolder> out;
  CFTypeRef form = keptValue(kMaskBugsKey);
  if (!form || CFGetTypeID(form) != CFArrayGetTypeID()) return out;
  const auto* list = static_cast<CFArrayRef>(form);
  const CFIndex count = CFArrayGetCount(list);
  // The exchange remembers the array last complained about, so repeated reads of one overfull
  // array log only once.
  if (count > kMaxBugs && fOverfullLogged.exchange(list) != list)
    QVLogUTF8("QVCoreStackMaskGroup: more than six mask bugs stored; the first six are used");
  // The limit counts the bugs that were read, not the entries. With a limit of six, two unreadable
  // entries followed by six good ones still give six bugs.
  for (CFIndex i = 0; i < count && int(out.size()) < kMaxBugs; ++i) {
    CFTypeRef entry = CFArrayGetValueAtIndex(list, i);
    if (!entry || CFGetTypeID(entry) != CFDictionaryGetTypeID()) continue;
    QVPreviewBugModelHolder bug(QVPreviewBugModelCreate());
    // An init result of 0 means success; otherwise the holder disposes of the model when it goes
    // out of scope.
    if (QVPreviewBugModelInitWithDictionary(bug.get(), static_cast<CFDictionaryRef>(entry)) == 0)
      out.push_back(std::move(bug));
  }
  return out;
}

// Parses the whole stored list on every call, so it is no plain field read.
int QVCoreStackMaskGroup::bugCount() const { return int(bugs().size()); }

// Stores at most the limit of bugs with their photo size, dropping the rest, and returns whether
// the record changed. An empty list or photo removes the three keys.
bool QVCoreStackMaskGroup::setBugs(const std::vector<QVPreviewBugModelHolder>& placed, QSize photo) {
  std::lock_guard<std::mutex> guard(fPixelsLock);
  if (placed.empty() || photo.isEmpty()) {
    if (!keptValue(kMaskBugsKey)) return false;
    setKeptValue(kMaskBugsKey, nullptr);
    setKeptValue(kMaskBugsWidthKey, nullptr);
    setKeptValue(kMaskBugsHeightKey, nullptr);
    return true;
  }
  CFMutableArrayRef list = CFArrayCreateMutable(nullptr, 0, &kCFTypeArrayCallBacks);
  for (size_t i = 0; i < placed.size() && int(i) < kMaxBugs; ++i) {
    CFDictionaryRef entry = QVPreviewBugModelCreateDictionaryFromModel(placed[i].get());
    if (!entry) continue;
    CFArrayAppendValue(list, entry);
    // The array keeps its own reference to the entry, so the one from the create call is given up
    // here.
    CFRelease(entry);
  }
  const int32_t width = photo.width(), height = photo.height();
  QVQtCF::Ref<CFNumberRef> w(CFNumberCreate(nullptr, kCFNumberSInt32Type, &width));
  QVQtCF::Ref<CFNumberRef> h(CFNumberCreate(nullptr, kCFNumberSInt32Type, &height));
  CFTypeRef before = keptValue(kMaskBugsKey);
  const bool same = before && CFEqual(before, list) && KeptInt(keptValue(kMaskBugsWidthKey)) == width &&
                    KeptInt(keptValue(kMaskBugsHeightKey)) == height;
  // As with the line shapes, equal bugs on an equal photo size are not written again.
  if (!same) {
    setKeptValue(kMaskBugsKey, list);
    setKeptValue(kMaskBugsWidthKey, w.get());
    setKeptValue(kMaskBugsHeightKey, h.get());
  }
  CFRelease(list);
  return !same;
}

// Replaces the stored mask by painted pixels and returns whether the record changed. A null image
// removes the mask; a failed encoding also returns false, but leaves the stored mask as it was.
bool QVCoreStackMaskGroup::setPixels(const QImage& pixels) {
  std::lock_guard<std::mutex> guard(fPixelsLock);
  if (pixels.isNull()) {
    if (!keptValue(kMaskPixelsKey) && !keptValue(kMaskColorKey)) return false;
    setKeptValue(kMaskPixelsKey, nullptr);
    setKeptValue(kMaskColorKey, nullptr);
    setKeptValue(kMaskAICategoriesKey, nullptr);
    setKeptValue(kMaskAIPaintOutKey, nullptr);
    return true;
  }
  QImage grey = pixels.convertToFormat(QImage::Format_Grayscale8);
  if (grey.width() > kMaxPixelsSide || grey.height() > kMaxPixelsSide)
    grey = grey.scaled(pixelsSizeFor(grey.size()), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  const QByteArray png = EncodeMaskPixels(grey);
  if (png.isEmpty()) {
    QV_LOG_EVENT(1003);
    return false;
  }
  QVQtCF::Ref<CFDataRef> form(QVQtCF::createData(png));
  CFTypeRef before = keptValue(kMaskPixelsKey);
  // The same PNG counts as unchanged only if no colour dictionary is stored, since that would hide
  // the pixels when read.
  if (before && CFEqual(before, form.get()) && !keptValue(kMaskColorKey)) return false;
  setKeptValue(kMaskPixelsKey, form.get());
  setKeptValue(kMaskColorKey, nullptr);
  // The AI keys go as well: otherwise colorBundle() would present the new pixels as made from the
  // former categories.
  setKeptValue(kMaskAICategoriesKey, nullptr);
  setKeptValue(kMaskAIPaintOutKey, nullptr);
  return true;
}

bool QVCoreStackMaskGroup::hasColorBundle() const {
  QVCoreStackMaskBundleColor unused;
  return colorBundle(unused);
}

// Fills the bundle from the colour dictionary if there is one, else from an older record's pixels
// and AI keys. It returns false with an empty bundle when neither can be used.
bool QVCoreStackMaskGroup::colorBundle(QVCoreStackMaskBundleColor& out) const {
  out = QVCoreStackMaskBundleColor();
  if (keptValue(kMaskColorKey)) {
    // Read once a stored form (with the pixels; a form that does not read is logged there).
    std::lock_guard<std::mutex> guard(fPixelsLock);
    readPixels();
    if (fReadColorOK) out = fReadColor;
    return fReadColorOK;
  }
  // An older record: the pixels made from AI categories, kept beside them.
  CFTypeRef categories = keptValue(kMaskAICategoriesKey);
  // CFNumber has no unsigned 64-bit type, so the category bits are read as signed and cast back
  // below, which keeps all 64 of them. Zero means no category.
  int64_t bits = 0;
  if (!categories || CFGetTypeID(categories) != CFNumberGetTypeID() ||
      !CFNumberGetValue(static_cast<CFNumberRef>(categories), kCFNumberSInt64Type, &bits) || bits == 0)
    return false;
  // pixels() takes the lock itself, so this branch must run without holding it.
  out.setMaskImage(pixels());
  out.setAIQuickMaskCategories(uint64_t(bits));
  CFTypeRef paintOut = keptValue(kMaskAIPaintOutKey);
  out.setInverted(paintOut && CFGetTypeID(paintOut) == CFBooleanGetTypeID() &&
                  CFBooleanGetValue(static_cast<CFBooleanRef>(paintOut)));
  return true;
}

// Stores a colour bundle in place of painted pixels and returns whether the record changed. A
// bundle with no kind, category bits or selection removes the mask.
bool QVCoreStackMaskGroup::setColorBundle(const QVCoreStackMaskBundleColor& color) {
  std::lock_guard<std::mutex> guard(fPixelsLock);
  const bool had = keptValue(kMaskPixelsKey) || keptValue(kMaskColorKey) || keptValue(kMaskAICategoriesKey) ||
                   keptValue(kMaskAIPaintOutKey);
  if (color.kind() == QVCoreStackMaskBundleColor::Kind::kEmpty && !color.aiQuickMaskCategoryBits() &&
      color.aiQuickMaskSelection().empty()) {
    setKeptValue(kMaskPixelsKey, nullptr);
    setKeptValue(kMaskColorKey, nullptr);
    setKeptValue(kMaskAICategoriesKey, nullptr);
    setKeptValue(kMaskAIPaintOutKey, nullptr);
    return had;
  }
  QVQtCF::Ref<CFDictionaryRef> form(color.createDictionary());
  // Nothing has been written yet at this point, so a bundle that cannot be turned into a
  // dictionary leaves the former mask in place.
  if (!form) {
    QV_LOG_EVENT(1003);
    return false;
  }
  CFTypeRef before = keptValue(kMaskColorKey);
  if (before && CFEqual(before, form.get()) && !keptValue(kMaskPixelsKey) && !keptValue(kMaskAICategoriesKey))
    return false;
  setKeptValue(kMaskPixelsKey, nullptr);
  setKeptValue(kMaskAICategoriesKey, nullptr);
  setKeptValue(kMaskAIPaintOutKey, nullptr);
  setKeptValue(kMaskColorKey, form.get());
  return true;
}
