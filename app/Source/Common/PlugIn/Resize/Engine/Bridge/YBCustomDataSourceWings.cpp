// The gallery-wrap wings of the bridge: eight strips of the photo's edges mirrored or stretched
// around it, softened and tinted, kept per magnification level, and written into the target.
#include <QMutexLocker>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "QVLog.h"
#include "YBBlitter.h"
#include "YBCustomDataSource.h"

namespace {
// The index counts samples, not bytes. Two-byte samples go through memcpy, so the buffer needs no
// alignment. Any size other than 1 is read as two bytes, so callers must rule out the rest first.
inline int64_t SampleAt(const uint8_t* buffer, size_t index, int planeBytes) {
  if (planeBytes == 1) return buffer[index];
  uint16_t v;
  std::memcpy(&v, buffer + index * 2, 2);
  return v;
}

// The value is cut to 8 or 16 bits without clamping, so callers must pass one already in range.
inline void StoreAt(uint8_t* buffer, size_t index, int planeBytes, int64_t value) {
  if (planeBytes == 1) {
    buffer[index] = uint8_t(value);
    return;
  }
  const uint16_t v = uint16_t(value);
  std::memcpy(buffer + index * 2, &v, 2);
}

// The running-sum average of n samples at stride apart, the ends repeated, rounded half up.
void BoxLine(const std::vector<int64_t>& in, std::vector<int64_t>& out, int radius) {
  // The line must hold at least one sample, else the clamp has no valid range. BoxBlur returns
  // early for empty tiles.
  const int n = int(in.size());
  const double scale = 1.0 / double(2 * radius + 1);
  auto at = [&](int i) { return in[size_t(std::clamp(i, 0, n - 1))]; };
  // The sum is slid along rather than added anew, so the cost per sample does not grow with the
  // radius, and integers keep it from drifting. With radius 1 and samples 10, 20, 60 the sums are
  // 40, 90 and 140, giving 13, 30 and 47. The output must be a separate vector, since samples
  // leaving the window are read again from the input.
  int64_t sum = 0;
  for (int i = -radius; i <= radius; ++i) sum += at(i);
  for (int i = 0; i < n; ++i) {
    out[size_t(i)] = int64_t(double(sum) * scale + 0.5);
    sum += at(i + radius + 1) - at(i - radius);
  }
}
}  // namespace

int YBCustomDataSource::BoxBlur(YBImageTile& tile, int radius) {
  const int planeBytes = tile.planeBytes();
  if (planeBytes != 1 && planeBytes != 2) return 1005;
  uint8_t* bits = tile.bits();
  const _QVRect rect = tile.pixelRect();
  // Nothing to blur counts as success: a missing buffer, an empty tile or a radius of 0 or less
  // leaves the tile as it is.
  if (!bits || radius <= 0 || rect.width <= 0 || rect.height <= 0) return 0;
  const int planes = tile.planes();
  // Alpha is taken to be the last plane and is left unblurred.
  const int colours = planes - (tile.alpha() ? 1 : 0);
  const size_t w = size_t(rect.width), h = size_t(rect.height);
  std::vector<int64_t> line, filtered;
  for (int c = 0; c < colours; ++c) {
    // Rows first (each rounded), then columns over the filtered rows.
    line.resize(w);
    // BoxLine writes by index and does not size its output, so this must match the line's length
    // before each direction.
    filtered.resize(w);
    for (size_t y = 0; y < h; ++y) {
      for (size_t x = 0; x < w; ++x) line[x] = SampleAt(bits, (y * w + x) * size_t(planes) + size_t(c), planeBytes);
      BoxLine(line, filtered, radius);
      for (size_t x = 0; x < w; ++x) StoreAt(bits, (y * w + x) * size_t(planes) + size_t(c), planeBytes, filtered[x]);
    }
    line.resize(h);
    filtered.resize(h);
    for (size_t x = 0; x < w; ++x) {
      for (size_t y = 0; y < h; ++y) line[y] = SampleAt(bits, (y * w + x) * size_t(planes) + size_t(c), planeBytes);
      BoxLine(line, filtered, radius);
      for (size_t y = 0; y < h; ++y) StoreAt(bits, (y * w + x) * size_t(planes) + size_t(c), planeBytes, filtered[y]);
    }
  }
  return 0;
}

void YBCustomDataSource::CompositeWithColor(YBImageTile& tile, const float color[4], double maximum) {
  uint8_t* bits = tile.bits();
  const _QVRect rect = tile.pixelRect();
  if (!bits || rect.width <= 0 || rect.height <= 0) return;
  const int planes = tile.planes(), planeBytes = tile.planeBytes();
  const int colours = planes - (tile.alpha() ? 1 : 0);
  // Only alpha is clamped here; the colour components are expected between 0 and 1, as
  // setOverlayColor keeps them.
  const double a = std::clamp(double(color[3]), 0.0, 1.0);
  const size_t pixels = size_t(rect.width) * size_t(rect.height);
  for (size_t p = 0; p < pixels; ++p)
    for (int c = 0; c < colours; ++c) {
      // A fourth colour plane (CMYK) mixes with 0.
      const double tint = c < 3 ? double(color[c]) * maximum : 0.0;
      const size_t index = p * size_t(planes) + size_t(c);
      // For an 8-bit sample of 100, colour 0.5 and alpha 0.25 this is 75 + 31.875 + 0.5 = 107.375,
      // stored as 107.
      const double v = double(SampleAt(bits, index, planeBytes)) * (1.0 - a) + tint * a + 0.5;
      StoreAt(bits, index, planeBytes, int64_t(std::min(v, maximum)));
    }
}

int YBCustomDataSource::getOneGalleryWrapWing(const _QVRect& strip, const _QVRect& place, double scaleX, double scaleY,
                                              bool soft, int mirror, std::unique_ptr<YBImageTile>& outWing) {
  // Emptied first, so a failure leaves no old wing in the slot.
  outWing.reset();
  const int planes = fAccess.mergedChannelCount();
  QVImageRef target = fAccess.target();
  const int planeBytes = target ? QVImageGetPlaneBytes(target) : 0;
  // Strips and places are given in pixels at the wing's scale, while a scene's rectangle is in
  // source pixels: at scale 2, a strip at x 100 and 20 wide becomes x 50 and width 10.
  auto sceneOf = [&](const _QVRect& r) {
    return YBScene{scaleX, scaleY, r.x / scaleX, r.y / scaleY, r.width / scaleX, r.height / scaleY};
  };
  auto wing = std::make_unique<YBImageTile>();
  int err = wing->init(sceneOf(place), planes, planeBytes, false);
  // The strip tile is a member reused by every wing, so its content lasts only until the next wing
  // is made.
  if (err == 0) err = fWingTile.init(sceneOf(strip), planes, planeBytes, false);
  if (err == 0) err = wing->realloc();
  if (err == 0) err = fWingTile.realloc();
  if (err == 0) err = extract(fWingTile);
  if (err == 0) {
    const _QVRect from{0, 0, fWingTile.pixelRect().width, fWingTile.pixelRect().height};
    const _QVRect to{0, 0, wing->pixelRect().width, wing->pixelRect().height};
    // Equal sizes need only a mirrored copy, as when reflecting. Stretching resamples: for a
    // thickness of 40, a strip of 10 is spread over 40.
    const BlitMode mode = from.width == to.width && from.height == to.height ? kBlitModeCopy : kBlitModeResample;
    err = YBBlitter::blit(wing->bits(), to, wing->rowBytes(), fWingTile.bits(), from, fWingTile.rowBytes(), planeBytes,
                          planes, mode, mirror);
  }
  if (err) {
    // Code 1007 is passed up without being logged, here and in both functions above this one in
    // the call chain.
    if (err != 1007) QV_LOG_EVENT(err);
    return err;
  }
  // The blur's result does not stop the wing.
  if (soft) (void)BoxBlur(*wing, 5);
  // The tint goes on after the blur, and only for the sample sizes SampleAt can read.
  if (fOverlay[3] > 0.0f && (planeBytes == 1 || planeBytes == 2))
    CompositeWithColor(*wing, fOverlay, planeBytes == 1 ? 255.0 : 65535.0);
  outWing = std::move(wing);
  return 0;
}

int YBCustomDataSource::updateGalleryWingCache(float level, bool sourceScale) {
  auto found = fWingCache.find(level);
  // A level that is present but invalid is rebuilt in its own entry, so only a new level can push
  // others out.
  if (found != fWingCache.end() && found->second.valid) return 0;
  if (found == fWingCache.end()) {
    // The cache is bounded: the levels furthest from this one go first.
    while (int(fWingCache.size()) >= kMaxCachedLevels) {
      auto furthest = std::max_element(fWingCache.begin(), fWingCache.end(), [level](const auto& a, const auto& b) {
        return std::fabs(a.first - level) < std::fabs(b.first - level);
      });
      fWingCache.erase(furthest);
    }
    found = fWingCache.emplace(level, WingCache{}).first;
  }
  WingCache& entry = found->second;
  const double sx = double(level) * fMagnificationH, sy = double(level) * fMagnificationV;
  int32_t W, H, EX, EY;
  if (sourceScale) {
    const _QVRect full = fFullSource.pixelRect();
    W = full.width;
    H = full.height;
    EX = full.x + full.width;
    EY = full.y + full.height;
  } else {
    // Going through float before truncating absorbs tiny errors of the double product: 299.9999999
    // becomes 300, not 299.
    W = int32_t(float(fFullSource.width * sx));
    H = int32_t(float(fFullSource.height * sy));
    EX = int32_t(float((fFullSource.x + fFullSource.width) * sx));
    EY = int32_t(float((fFullSource.y + fFullSource.height) * sy));
  }
  // t is the thickness of the wings built, in pixels at this level; u below is the thickness of
  // the photo strip they are made from.
  const int32_t t = int32_t(level * fWrapSize);
  int32_t u = 0;
  bool soft = false;
  switch (fWrapMethod) {
    case kGalleryWrapReflect:
      u = t;
      break;
    case kGalleryWrapReflectSoft:
      u = t;
      soft = true;
      break;
    case kGalleryWrapStretch:
      // A quarter of the thickness, rounded half up: 40 gives 10, 10 gives 3. A thickness of 1
      // gives 0 and so ends in no wings.
      u = int32_t(t * 0.25 + 0.5);
      break;
    case kGalleryWrapStretchSoft:
      u = int32_t(t * 0.25 + 0.5);
      soft = true;
      break;
    default:
      break;
  }
  // No thickness or no method: no wings to build.
  if (t <= 0 || u <= 0) {
    // An entry without wings is still marked valid, so later calls return at once, wing() gives
    // null and writeGalleryWings skips each slot.
    for (auto& w : entry.wings) w.reset();
    entry.valid = true;
    return 0;
  }
  // A strip cannot be thicker than the photo.
  const int32_t uw = std::min(u, W), uh = std::min(u, H);
  // The rows must follow the order of WingPosition, as their index picks the slot. Strips lie in
  // the photo, places in a target where the photo starts at (t, t). Reflecting a 300 x 200 photo
  // with t 40, the right wing takes x 260 to 300 and lands at x 340 to 380, y 40 to 240.
  const struct {
    _QVRect strip, place;
    int mirror;
  } table[kWingCount] = {
      {{0, 0, uw, uh}, {0, 0, t, t}, YBBlitter::kMirrorBoth},
      {{0, 0, W, uh}, {t, 0, W, t}, YBBlitter::kMirrorTopBottom},
      {{EX - uw, 0, uw, uh}, {EX + t, 0, t, t}, YBBlitter::kMirrorBoth},
      {{EX - uw, 0, uw, H}, {EX + t, t, t, H}, YBBlitter::kMirrorLeftRight},
      {{EX - uw, EY - uh, uw, uh}, {EX + t, EY + t, t, t}, YBBlitter::kMirrorBoth},
      {{0, EY - uh, W, uh}, {t, EY + t, W, t}, YBBlitter::kMirrorTopBottom},
      {{0, EY - uh, uw, uh}, {0, EY + t, t, t}, YBBlitter::kMirrorBoth},
      {{0, 0, uw, H}, {0, t, t, H}, YBBlitter::kMirrorLeftRight},
  };
  // Set true only after all eight succeed; a failure part way leaves the level invalid, and the
  // next call makes every wing again.
  entry.valid = false;
  for (int i = 0; i < kWingCount; ++i)
    if (int err =
            getOneGalleryWrapWing(table[i].strip, table[i].place, sx, sy, soft, table[i].mirror, entry.wings[i])) {
      if (err != 1007) QV_LOG_EVENT(err);
      return err;
    }
  entry.valid = true;
  return 0;
}

// The level must equal the cached key exactly. The pointer is good only until that level is
// rebuilt or pushed out, or the cache is cleared by Reset or Init.
const YBImageTile* YBCustomDataSource::wing(float level, int position) const {
  const auto found = fWingCache.find(level);
  if (found == fWingCache.end() || !found->second.valid || position < 0 || position >= kWingCount) return nullptr;
  return found->second.wings[position].get();
}

int YBCustomDataSource::writeGalleryWings() {
  // updateGalleryWingCache takes no lock itself, so it can be called with this one held; a QMutex
  // locked twice by one thread would hang.
  QMutexLocker hold(&fMutex);
  if (int err = updateGalleryWingCache(1.0f, true)) {
    if (err != 1007) QV_LOG_EVENT(err);
    return err;
  }
  const int n = fAccess.mergedChannelCount() - (fAccess.alphaFlag() ? 1 : 0);
  if (n <= 0) return 0;
  QVImageRef target = fAccess.target();
  const bool opaque = target && QVImageGetTransparency(target) != 0 && QVImageGetNumPlanes(target) == 4;
  // The successful update above made this entry, so the lookup adds none.
  const WingCache& entry = fWingCache[1.0f];
  for (int c = 0; c < n; ++c)
    for (int i = 0; i < kWingCount; ++i) {
      YBImageTile* wing = entry.wings[i].get();
      if (!wing) continue;
      std::unique_ptr<YBImageTile> view(wing->subTileFromPlane(c));
      // A plane that yields no view is reported as 1002. Writing stops at the first failure, with
      // the planes and wings before it already in the target.
      int err = view ? fAccess.writeTargetChannel(c, *view) : 1002;
      // Alpha is written once per wing, along with the first colour. The fill must follow the
      // colour's write because it overwrites the view; 0xFF in every byte is full opacity at 8 and
      // at 16 bits.
      if (err == 0 && c == 0 && opaque) {
        view->fill(0xFF);
        err = fAccess.writeTargetTransparency(*view);
      }
      if (err) {
        if (err != 1007) QV_LOG_EVENT(err);
        return err;
      }
    }
  return 0;
}
