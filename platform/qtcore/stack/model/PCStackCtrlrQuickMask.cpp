// The edit stack's AI quick mask: its picture, its build under the edit controller's lock, and the
// overlay of chosen categories over on-screen previews.
#include <QMutexLocker>
#include <QRecursiveMutex>

#include <algorithm>
#include <cmath>
#include <vector>

#include "PCStackCtrlr.h"
#include "QVAIQuickMask.h"
#include "QVCoreImage.h"
#include "QVCoreStackBundleQuickMaskOverlay.h"
#include "QVCoreStackCreateImageParams.h"
#include "QVCoreStackCropInfo.h"
#include "QVCoreStackGroup.h"
#include "QVCoreStackLayerMasks.h"
#include "QVCoreStatics.h"
#include "QVLog.h"
#include "QVOpenCVModule.h"
#include "render/QVStackPlan.h"

// Finds the picture's categories, keeps the result as the current quick mask and shows chosen
// categories, or the user's strokes, as tints over the preview. createAIQuickMaskOptimalImage
// renders the input, makeAIQuickMaskThreadSafe segments and publishes it, and aiQuickMask hands
// out a shared pointer copied under fAIQuickMaskLock, so a reader's mask outlives its replacement.
// An overlay has to be made before marks can be set on it. Both kinds of marks pass through
// setOverlayMarksOfRender, which carries them from the cropped render to the sensor frame.
std::shared_ptr<const QVAIQuickMask> PCStackCtrlr::aiQuickMask() const {
  std::lock_guard<std::mutex> hold(fAIQuickMaskLock);
  return fAIQuickMask;
}

int PCStackCtrlr::createAIQuickMaskOptimalImage(std::vector<float>& rgb, int32_t& width, int32_t& height) {
  if (!hasPixels()) return 1026;
  const _QVRectF shown = filteredImageRectAt100();
  const double longer = std::max(shown.width, shown.height);
  // Written as a negated comparison so that a NaN size is refused along with zero.
  if (!(longer > 0)) return 1026;
  // Only ever scales down: a picture whose longer side is twice kOptimalSide is rendered at 0.5, a
  // smaller one at 1.
  const float scale = longer > QVAIQuickMask::kOptimalSide ? float(QVAIQuickMask::kOptimalSide / longer) : 1.0f;
  QVCoreStackCreateImageParams params(QStringLiteral("ai_quick_mask"), scale);
  params.outputDepth = 8;
  QVCoreImage* render = nullptr;
  if (int err = createImage(params, render)) return err;
  const bool read = QVCoreStackLayerMasks::linearRGB(render, rgb, width, height);
  // The pixels have been read into rgb by now, so the render is released before the outcome is
  // decided.
  render->Release();
  return read ? 0 : 1003;
}

// The slow build runs without a lock; only the exchange of the finished mask is guarded. The
// caller's mutex is optional and is taken before fAIQuickMaskLock, so code holding
// fAIQuickMaskLock must not go on to wait for that mutex.
int PCStackCtrlr::makeAIQuickMaskThreadSafe(const std::atomic<bool>* cancel, const std::vector<float>& rgb,
                                            int32_t width, int32_t height, QRecursiveMutex* mutex,
                                            std::shared_ptr<const QVAIQuickMask>& out) {
  out = nullptr;
  // Three floats per pixel: 100 by 50 needs at least 15000 values. The factors are widened first
  // so that the product does not overflow 32 bits.
  if (width <= 0 || height <= 0 || rgb.size() < size_t(width) * size_t(height) * 3) return 1005;
  std::shared_ptr<const QVAIQuickMask> made = QVAIQuickMask::build(rgb.data(), width, height, cancel);
  // Asked before the null check, so a build that stopped because of the cancel reports 1007 and
  // not 1005; a mask finished after the cancel is dropped too.
  if (cancel && cancel->load()) return 1007;
  if (!made) return 1005;
  std::unique_ptr<QMutexLocker<QRecursiveMutex>> held;
  if (mutex) held = std::make_unique<QMutexLocker<QRecursiveMutex>>(mutex);
  {
    std::lock_guard<std::mutex> hold(fAIQuickMaskLock);
    // The old mask is moved aside, not destroyed, so it stays alive after the exchange.
    if (fAIQuickMask) fAIQuickMaskReplaced.push_back(std::move(fAIQuickMask));
    fAIQuickMask = made;
  }
  out = std::move(made);
  return 0;
}

// Unlike the makers of ordinary bundles, this creates a new bundle at each call and passes the
// creation's reference to the caller. Callers therefore check for an overlay of their own first,
// and release it when they are done.
int PCStackCtrlr::makeOverlayBundle(QVCoreStackBundleQuickMaskOverlay*& out) {
  out = nullptr;
  QVCoreStackGroup* group = nullptr;
  if (int err = makeGroup(PCModel::groupClassID(PCModel::kGroupOverallSettings), group)) return err;
  QVCoreStackBundle* made = nullptr;
  if (int err = createBundleInstance(PCModel::kBundleQuickMaskOverlay, made)) return err;
  auto* overlay = dynamic_cast<QVCoreStackBundleQuickMaskOverlay*>(made);
  if (!overlay) {
    made->Release();
    return 1025;
  }
  if (int err = insertBundleAtIndex(group, made, -1)) {
    made->Release();
    return err;
  }
  out = overlay;
  return 0;
}

// Needs a finished quick mask. With an overlay already there it succeeds and leaves the selection
// alone; a new one starts with nothing selected, so the first category chosen counts as a change.
int PCStackCtrlr::makeAIQuickMaskOverlay() {
  if (!aiQuickMask()) return 1026;
  if (fAIOverlay) return 0;
  QVCoreStackBundleQuickMaskOverlay* overlay = nullptr;
  if (int err = makeOverlayBundle(overlay)) return err;
  // Selected categories red, the one under the pointer blue, half strength.
  overlay->setColors({1.0f, 0.15f, 0.15f}, {0.2f, 0.5f, 1.0f}, 0.5f);
  fAIOverlay = overlay;  // the creation's reference
  fAISelected = fAIHighlighted = 0;
  return 0;
}

int PCStackCtrlr::removeAIQuickMaskOverlay() {
  if (!fAIOverlay) return 1026;
  QVCoreStackBundleQuickMaskOverlay* overlay = fAIOverlay;
  // Cleared before the removal, so code that runs during it no longer finds the overlay. The local
  // pointer keeps the reference until the end.
  fAIOverlay = nullptr;
  fAISelected = fAIHighlighted = 0;
  // The bundle may have left the stack by another way; then only the reference remains to be given
  // back.
  const int err = containsBundle(overlay) ? removeBundle(overlay) : 0;
  overlay->Release();
  return err;
}

// Returns whether the selection changed, not whether marks were drawn. Both arguments are sets of
// categories, one bit each.
bool PCStackCtrlr::setAIQuickMaskOverlaySelection(uint64_t selected, uint64_t highlighted) {
  if (!fAIOverlay || (selected == fAISelected && highlighted == fAIHighlighted)) return false;
  fAISelected = selected;
  fAIHighlighted = highlighted;
  updateAIQuickMaskOverlayMarks();
  return true;
}

// The radius is kept even without an overlay and applies when marks are next made. Negative, NaN
// and infinite values become 0.
void PCStackCtrlr::setAIQuickMaskOverlayBlurRadius(float radius) {
  radius = std::isfinite(radius) ? std::max(0.0f, radius) : 0.0f;
  if (radius == fAIOverlayBlur) return;
  fAIOverlayBlur = radius;
  if (fAIOverlay && (fAISelected || fAIHighlighted)) updateAIQuickMaskOverlayMarks();
}

void PCStackCtrlr::updateAIQuickMaskOverlayMarks() {
  const std::shared_ptr<const QVAIQuickMask> segments = aiQuickMask();
  if (!fAIOverlay || !containsBundle(fAIOverlay)) return;
  // With nothing to show, the marks are taken away and the overlay itself stays for the next
  // selection.
  if (!segments || (!fAISelected && !fAIHighlighted)) {
    fAIOverlay->setQuickMaskPixels(nullptr, 0, 0);
    stackChanged(false);
    return;
  }
  // The masks lie in the frame of the render they were found in (the crop's); the marks over the
  // sensor frame, at about the segmentation's resolution.
  const int32_t sw = segments->width(), sh = segments->height();
  std::vector<uint8_t> selected(size_t(sw) * size_t(sh)), highlighted(size_t(sw) * size_t(sh));
  // A category in both sets is drawn as selected only: selected 0110 and highlighted 0011 leave
  // 0001 for the highlight.
  const QImage s = segments->mask(fAISelected), h = segments->mask(fAIHighlighted & ~fAISelected);
  for (int y = 0; y < sh; ++y) {
    // Copied row by row because QImage pads its scan lines to four bytes, while the planes are
    // packed: a row of 10 pixels takes 12 bytes in the image.
    std::copy_n(s.constScanLine(y), sw, selected.data() + size_t(y) * size_t(sw));
    std::copy_n(h.constScanLine(y), sw, highlighted.data() + size_t(y) * size_t(sw));
  }
  const _QVRectF shown = filteredImageRectAt100();
  const double longer = std::max(1.0, double(std::max(shown.width, shown.height)));
  // Turns the radius from pixels at 100 % into segmentation pixels and halves it. A radius of 20
  // on a 5000 pixel side with a 1000 pixel mask gives 20 * 1000 / 5000 * 0.5 = 2. Values up to 0.3
  // are left unblurred, as are all when OpenCV is not available.
  const double sigma = double(fAIOverlayBlur) * std::max(segments->width(), segments->height()) / longer * 0.5;
  if (sigma > 0.3) {
    const QVOpenCVCalls* opencv = QVOpenCVModule::calls();
    if (opencv) {
      opencv->blurPlane8(selected.data(), size_t(sw), sw, sh, sigma);
      opencv->blurPlane8(highlighted.data(), size_t(sw), sw, sh, sigma);
    }
  }
  if (setOverlayMarksOfRender(fAIOverlay, selected, highlighted, sw, sh)) stackChanged(false);
}

// Walks over the marks' pixels and looks up the render pixel behind each, rather than the reverse,
// so that turning and scaling leave no holes. Returns false, with the overlay untouched, when a
// plane is too small or a size is not positive.
bool PCStackCtrlr::setOverlayMarksOfRender(QVCoreStackBundleQuickMaskOverlay* overlay,
                                           const std::vector<uint8_t>& selected,
                                           const std::vector<uint8_t>& highlighted, int32_t sw, int32_t sh) {
  const size_t count = size_t(std::max(0, sw)) * size_t(std::max(0, sh));
  if (!overlay || sw <= 0 || sh <= 0 || selected.size() < count || highlighted.size() < count) return false;
  const _QVRectF shown = filteredImageRectAt100();
  const _QVSizeF sensor = baseSizeAt100();
  const _QVRectF photo = origImageRectAt100();
  if (!(sensor.width > 0) || !(sensor.height > 0) || !(shown.width > 0) || !(shown.height > 0)) return false;
  // A 6000 by 4000 sensor with a 1500 by 1000 render gives k = 0.25 and marks of 1500 by 1000. The
  // limit of 1 keeps the marks from exceeding the sensor's size.
  const double k = std::min(1.0, double(std::max(sw, sh)) / std::max(sensor.width, sensor.height));
  const int32_t mw = std::max(1, int32_t(std::lround(sensor.width * k)));
  const int32_t mh = std::max(1, int32_t(std::lround(sensor.height * k)));
  const int32_t turn = std::clamp(int32_t(orientation()), 1, 8);
  double m[4], t[2];
  QVStackOrientationMap(turn, sensor.width, sensor.height, m, t);
  QVCoreStackCropInfo crop;
  cropInfo(crop);
  // Without an applied crop the render is centred on the whole photo and not turned.
  double cx = photo.width * 0.5, cy = photo.height * 0.5, angle = 0;
  if (crop.applied && !crop.isEmpty()) {
    cx = crop.rect.x + crop.rect.width * 0.5;
    cy = crop.rect.y + crop.rect.height * 0.5;
    angle = double(crop.angle) * M_PI / 180.0;
  }
  const double c = std::cos(angle), sn = std::sin(angle);
  const double fx = sw / shown.width, fy = sh / shown.height;
  // Pixels outside the crop are skipped in the loop and keep this value.
  std::vector<uint8_t> marks(size_t(mw) * size_t(mh), QVCoreStackBundleQuickMaskOverlay::kUnmarked);
  for (int32_t y = 0; y < mh; ++y)
    for (int32_t x = 0; x < mw; ++x) {
      // Sensor to oriented (the inverse of the orientation's map: its transpose), then into the
      // render through the crop's turn about its centre.
      const double sx = (x + 0.5) / k - t[0], sy = (y + 0.5) / k - t[1];
      const double ox = m[0] * sx + m[2] * sy, oy = m[1] * sx + m[3] * sy;
      const double dx = ox - cx, dy = oy - cy;
      // Turns the point back by the crop's angle, then moves the origin from the centre to the
      // render's corner. At 90 degrees a point 10 below the centre lands 10 to its right.
      const double rx = (c * dx + sn * dy + shown.width * 0.5) * fx, ry = (-sn * dx + c * dy + shown.height * 0.5) * fy;
      // Tested before the conversion to integers, which cuts towards zero and would take -0.4 for
      // column 0.
      if (rx < 0 || ry < 0 || rx >= sw || ry >= sh) continue;
      const int32_t px = int32_t(rx), py = int32_t(ry);
      const size_t at = size_t(py) * size_t(sw) + size_t(px);
      const int sel = selected[at], high = highlighted[at];
      // Selected runs from 128 up, highlighted from 128 down, rounded: 255 selected gives 255, 128
      // gives 192, 255 highlighted gives 0, and both at 0 give 128. A tie goes to selected.
      uint8_t& mark = marks[size_t(y) * size_t(mw) + size_t(x)];
      // The stronger of the two tints, by its share between unmarked and its mark.
      if (sel >= high)
        mark = uint8_t(128 + (sel * 127 + 127) / 255);
      else
        mark = uint8_t(128 - (high * 128 + 127) / 255);
    }
  return overlay->setQuickMaskPixels(marks.data(), mw, mh);
}

int PCStackCtrlr::makeQuickMaskStrokeOverlay(float opacity) {
  // Keep green, drop red.
  constexpr _QVVec3F kKeepTint{0.1f, 0.85f, 0.2f}, kDropTint{1.0f, 0.15f, 0.1f};
  opacity = std::clamp(opacity, 0.0f, 1.0f);
  if (fStrokeOverlay) {
    // The opacity changed while the strokes show: recoloured where they are.
    if (fStrokeOverlay->opacity() == opacity) return 0;
    fStrokeOverlay->setColors(kKeepTint, kDropTint, opacity);
    // An overlay outside the stack is not rendered, so no change is announced.
    if (containsBundle(fStrokeOverlay)) stackChanged(false);
    return 0;
  }
  QVCoreStackBundleQuickMaskOverlay* overlay = nullptr;
  if (int err = makeOverlayBundle(overlay)) return err;
  overlay->setColors(kKeepTint, kDropTint, opacity);
  fStrokeOverlay = overlay;  // the creation's reference
  return 0;
}

int PCStackCtrlr::removeQuickMaskStrokeOverlay() {
  if (!fStrokeOverlay) return 1026;
  QVCoreStackBundleQuickMaskOverlay* overlay = fStrokeOverlay;
  fStrokeOverlay = nullptr;
  const int err = containsBundle(overlay) ? removeBundle(overlay) : 0;
  overlay->Release();
  return err;
}

// Keep takes the place of selected and drop that of highlighted, so where both are equally strong
// keep wins: 200 against 200 gives 228. On false no change is announced.
bool PCStackCtrlr::setQuickMaskStrokeMarks(const std::vector<uint8_t>& keep, const std::vector<uint8_t>& drop,
                                           int32_t width, int32_t height) {
  if (!fStrokeOverlay || !containsBundle(fStrokeOverlay)) return false;
  if (!setOverlayMarksOfRender(fStrokeOverlay, keep, drop, width, height)) return false;
  stackChanged(false);
  return true;
}
