// A bundle mask's colour mask, the one the quick masks make from the photo's colours: grey pixels
// with what they were made from (AI categories or picked segments, keep and drop marks, painted in
// or out, the edge refined), or plain white or black; kept in the mask record's settings.
#pragma once

#include <CoreFoundation/CFDictionary.h>

#include <QByteArray>
#include <QImage>
#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

#include "render/QVStackMaskPixels.h"

class QVCoreStackMaskBundleColor {
 public:
  // The most segments a stored selection keeps (labels are 16-bit).
  static constexpr int kMaxSegments = 65535;
  // What the mask is: nothing set yet (the whole photo, as a record without pixels), its pixels,
  // or plain white (the whole photo) or black (none of it).
  enum class Kind { kEmpty, kPixels, kWhite, kBlack };

  Kind kind() const { return fKind; }
  bool isColorWhite() const { return fKind == Kind::kWhite; }
  bool isColorBlack() const { return fKind == Kind::kBlack; }
  // Plain white or black: the pixels are dropped.
  void setColorWhite();
  void setColorBlack();

  // The AI categories the pixels were made from, ascending (a copy), and as one bit each (a
  // QVAIQuickMaskSelection).
  std::vector<uint32_t> aiQuickMaskCategories() const;
  uint64_t aiQuickMaskCategoryBits() const { return fCategories; }
  void setAIQuickMaskCategories(uint64_t categories) { fCategories = categories; }
  // The picked segments the pixels were made from: ascending, each once, never 0; at most
  // kMaxSegments.
  const std::vector<uint16_t>& aiQuickMaskSelection() const { return fSegments; }
  void setAIQuickMaskSelection(std::vector<uint16_t> segments);
  // Painted out: the pixels are the outside of the categories or segments.
  bool inverted() const { return fInverted; }
  void setInverted(bool inverted) { fInverted = inverted; }
  // The quick mask's keep and drop strokes the pixels were refined from (Grayscale8, 255 where
  // marked; null for none) and whether its edge was refined.
  QImage keepBrushMask() const { return fKeep; }
  QImage dropBrushMask() const { return fDrop; }
  void setKeepBrushMask(const QImage& marks);
  void setDropBrushMask(const QImage& marks);
  bool refineEdge() const { return fRefineEdge; }
  void setRefineEdge(bool refine) { fRefineEdge = refine; }

  // The mask image: grey over the photo as oriented (255 takes all of the bundle). Setting one
  // (any format, taken as grey; at most the mask record's side, larger ones made smaller) makes the
  // mask its pixels; null makes it empty.
  void setMaskImage(const QImage& pixels);
  QImage maskImage() const { return fPixels; }
  // Writes the pixels into their stored form (a PNG within the mask record's byte budget) for the
  // stack of this model: 0; 1026 without pixels; 1003 when they cannot be written (logged).
  int savePixels(const QString& modelID);

  // The mask as the renderer reads it: the pixels; one black pixel for black; null for white and
  // empty (the whole photo).
  std::shared_ptr<const QVStackMaskPixels> renderPixels() const;

  // The stored form (the caller releases it); pixels not saved yet are saved first. Null when
  // they cannot be.
  CFDictionaryRef createDictionary() const;
  // A colour mask from its stored form: false for a form that is not one (a field of the wrong
  // type, pixels or marks that are no grey PNG within the record's limits, a selection of an odd
  // length or past kMaxSegments).
  static bool fromDictionary(CFDictionaryRef form, QVCoreStackMaskBundleColor& out);

  bool operator==(const QVCoreStackMaskBundleColor& other) const;

 private:
  Kind fKind = Kind::kEmpty;
  uint64_t fCategories = 0;  // bit n for category n
  std::vector<uint16_t> fSegments;
  bool fInverted = false;
  bool fRefineEdge = false;
  QImage fPixels, fKeep, fDrop;
  QByteArray fPixelsForm;  // the pixels' stored PNG; empty until saved
  mutable std::shared_ptr<const QVStackMaskPixels> fForRender;
};
