// A bundle's mask record as the panes store it: density, feather, levels, window, the colour
// range's tolerance and colour (alpha 255 in force, above 255 none), invert; integers as the
// options widget passes them; and the pixels painted into it. Kept, archived and copied with the
// bundle's settings.
#pragma once

#include <QImage>
#include <QSize>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "QVCoreFilter.h"
#include "QVCoreStackMaskBundleColor.h"
#include "QVEffects.h"
#include "QVLineMaskShape.h"
#include "QVPreviewBugModel.h"
#include "render/QVStackMaskPixels.h"

class QVCoreStackMaskGroup : public QVCoreFilter {
 public:
  static constexpr const char* kFilterID = "QVCoreStackMaskGroup";
  // The alpha that means "no colour range".
  static constexpr int kNoColorAlpha = 2147483647;

  explicit QVCoreStackMaskGroup(const QVCoreFilterDesc* desc);
  QVCoreStackItem* createCopy() const override;

  int density() const;
  int feather() const;
  int levelsLow() const;
  int levelsMid() const;
  int levelsHigh() const;
  int windowLow() const;
  int windowHigh() const;
  int colorRangeTolerance() const;
  bool invert() const;
  // The edge of a sky's blend: its shift (-100..100, 0 as found) and its fade (-100..200, 100 as found).
  int shiftEdge() const;
  int fadeEdge() const;
  // The colour range's colour (red, green, blue 0-255 and alpha); in force while alpha < 256.
  void colorRangeColor(int& red, int& green, int& blue, int& alpha) const;
  bool hasColorRange() const;
  // The record as the effects' mask settings: density and levels as fractions (the middle
  // handle kept inside 1 to 99), the feather's radius at 100 % times the view's scale, the
  // window only where it applies (a mask colour in force or a luminosity mask: windowApplies).
  // At the record's defaults the settings leave a mask as it is.
  QVEffectsMaskSettings effectsSettings(float viewScale, bool windowApplies) const;
  // Each setter answers whether the value changed (kept inside its range).
  bool setDensity(int value);
  bool setFeather(int value);
  bool setLevels(int low, int mid, int high);
  bool setWindow(int low, int high);
  bool setColorRangeTolerance(int value);
  bool setColorRangeColor(int red, int green, int blue, int alpha);
  bool setInvert(bool invert);
  bool setShiftEdge(int value);
  bool setFadeEdge(int value);

  // --- Painted pixels ---
  // 8-bit grey over the photo as oriented (0 leaves the photo alone, 255 takes all of the
  // bundle), kept in the settings as a PNG under "MaskPixels". A record without them covers the
  // whole photo.
  static constexpr int kMaxPixelsSide = 2048;
  // The stored form's limit: a larger PNG is kept at half the size, as often as needed.
  static constexpr qsizetype kMaxPixelsBytes = 1024 * 1024;
  // The size of the pixels painted over a photo of this size: the photo's, no side over
  // kMaxPixelsSide (never enlarged); empty for an empty photo.
  static QSize pixelsSizeFor(QSize photo);
  bool hasPixels() const;
  // The pixels (Grayscale8), painted or the colour mask's; null without any, or when the stored
  // form does not read (logged).
  QImage pixels() const;
  // The same for the renderer; null without pixels.
  std::shared_ptr<const QVStackMaskPixels> renderPixels() const;
  // New painted pixels (any image, taken as grey; null removes them); true when the stored form
  // changed. They take the colour mask's place: painted pixels are no longer what the quick masks
  // made.
  bool setPixels(const QImage& pixels);

  // --- Colour mask ---
  // The mask the quick masks make (the AI categories, picked segments, strokes refined), kept
  // under "MaskColor" in place of the painted pixels: its pixels are the record's pixels above
  // (plain white: none, the whole photo; plain black: one black pixel). An older record's pixels
  // made from AI categories ("AIQuickMaskCategories", "AIQuickMaskPaintOut" beside "MaskPixels")
  // read as a colour mask of those pixels.
  bool hasColorBundle() const;
  // The colour mask; false without one, or when its stored form does not read (logged).
  bool colorBundle(QVCoreStackMaskBundleColor& out) const;
  // A new colour mask in place of the painted pixels and any earlier colour mask (the bugs, the
  // shapes and the other settings stay); an empty one removes both. True when the stored form
  // changed; false also when it cannot be written (1003, logged).
  bool setColorBundle(const QVCoreStackMaskBundleColor& color);

  // --- Mask bugs ---
  // Radial and linear gradients placed on the photo, kept under "MaskBugs" with the photo's size
  // they were placed over ("MaskBugsWidth", "MaskBugsHeight"). With bugs the mask is where they
  // are (joined as screens of each other) and where it is painted; a record without pixels
  // covers nothing but the bugs then.
  static constexpr int kMaxBugs = 6;
  // The bugs (copies), the first kMaxBugs of a longer stored list (logged once for that list).
  std::vector<QVPreviewBugModelHolder> bugs() const;
  int bugCount() const;
  // New bugs over a photo of this size (none removes them; more than kMaxBugs: the first ones);
  // true when the stored form changed.
  bool setBugs(const std::vector<QVPreviewBugModelHolder>& bugs, QSize photo);

  // --- Line shapes ---
  // Closed shapes of points drawn on the photo, kept under "MaskLines" with the photo's size they
  // were drawn over ("MaskLinesWidth", "MaskLinesHeight"); an adding shape is joined with the bugs
  // and the painted pixels like a bug (the larger value counts), a subtracting one then takes its
  // value from all of those (from the whole photo when nothing adds). Stored shapes that do not
  // read are left out.
  std::vector<QVLineMaskShape> lineShapes() const;
  // New shapes over a photo of this size (none removes them; unusable ones are left out); true
  // when the stored form changed.
  bool setLineShapes(const std::vector<QVLineMaskShape>& shapes, QSize photo);

 protected:
  QVCoreStackMaskGroup(const QVCoreStackMaskGroup& other);
  ~QVCoreStackMaskGroup() override;

 private:
  // The pixels read from the stored form (the colour mask's, else the painted ones), kept until the
  // form changes.
  void readPixels() const;
  mutable std::mutex fPixelsLock;
  mutable CFTypeRef fReadForm = nullptr;  // the form read (retained), null before any read
  mutable QImage fRead;
  mutable std::shared_ptr<const QVStackMaskPixels> fReadForRender;
  mutable QVCoreStackMaskBundleColor fReadColor;  // the colour mask read (with fReadColorOK)
  mutable bool fReadColorOK = false;
  mutable bool fReadWhite = false;  // the colour mask read is plain white
  mutable bool fReadBlack = false;  // plain black (one black pixel, no grid of its own)
  // The painted pixels joined with the bugs, kept until either stored form changes.
  mutable CFTypeRef fJoinedBugsForm = nullptr;   // retained
  mutable CFTypeRef fJoinedLinesForm = nullptr;  // retained
  mutable std::shared_ptr<const QVStackMaskPixels> fJoinedPixels, fJoinedFrom;
  // The bugs and photo size the joined pixels were drawn from: a change of the bugs alone (a drag's
  // step) draws again only the cells their old and new reaches cover.
  mutable std::vector<QVPreviewBugModelHolder> fJoinedBugs;
  mutable QSize fJoinedPhoto;
  // The stored list of more than kMaxBugs last logged (compared, not held): logged once, not on each read.
  mutable std::atomic<const void*> fOverfullLogged{nullptr};
};
