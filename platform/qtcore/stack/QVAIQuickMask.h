// The photo's segmentation into categories that masks are made from, found by classical means (no
// learned model): the sky by the develop's sky search, everything but the sky, and green plants.
#pragma once

#include <QImage>
#include <QString>

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "render/QVStackSky.h"

// A selection of categories, one bit each (bit n for category n).
using QVAIQuickMaskSelection = uint64_t;

class QVAIQuickMask {
 public:
  // The categories this build can find. A category the photo does not show is absent: the
  // pickers leave it out.
  enum Category : uint32_t { kCategoryNone = 0, kCategorySky = 1, kCategoryForeground = 2, kCategoryVegetation = 3 };
  static constexpr uint32_t kCategoryCount = 4;
  // The long side the segmentation works on at most.
  static constexpr int32_t kOptimalSide = 1024;
  // A category's share of the picture under which it counts as absent.
  static constexpr double kMinimumShare = 0.005;

  static constexpr QVAIQuickMaskSelection bit(uint32_t category) {
    return category < 64 ? QVAIQuickMaskSelection(1) << category : 0;
  }
  // The display name of a category ("Sky", "Foreground", "Vegetation"); empty for none or unknown.
  static QString categoryName(uint32_t category);

  // Segments a picture (linear RGB, three floats a pixel, rows top down) of at most
  // kOptimalSide on its long side; null for an empty or larger picture, or when cancel is set.
  static std::shared_ptr<const QVAIQuickMask> build(const float* rgb, int32_t width, int32_t height,
                                                    const std::atomic<bool>* cancel = nullptr);

  int32_t width() const { return fWidth; }
  int32_t height() const { return fHeight; }
  // The categories the picture shows, as a selection and in ascending order.
  QVAIQuickMaskSelection available() const { return fAvailable; }
  std::vector<uint32_t> availableCategories() const;
  // The part of a selection the picture shows.
  QVAIQuickMaskSelection filterUnavailableCategories(QVAIQuickMaskSelection selection) const {
    return selection & fAvailable;
  }
  // "Sky", "Sky, Vegetation", ...: the names of the selection's shown categories in order.
  QString buildNameFromCategories(QVAIQuickMaskSelection selection) const;
  // The share of the picture a category covers (0..1).
  double share(uint32_t category) const;
  // The selection's soft mask at the segmentation's size: Grayscale8, 255 inside.
  QImage mask(QVAIQuickMaskSelection selection) const;
  // The selection refined at a larger copy of the same picture (linear RGB, at most 8192 a side):
  // along the sky's border each pixel by its own colour (the sky search's refinement), plants by
  // their own greenness near the plants found; inverted gives 255 - v. 0 and a Grayscale8 image
  // of the copy's size; 1006 for a selection the picture does not show; 1005 for a copy of
  // another shape or size; 1007 when cancel is set (checked between rows).
  int refine(QVAIQuickMaskSelection selection, const float* rgb, int32_t width, int32_t height, bool inverted,
             const std::atomic<bool>* cancel, QImage& out) const;

  // --- Segments ---
  // The picture split into parts of like colour: its colours grouped by a k-means of kSegmentColours
  // (display levels), each connected run of one group a segment (4-neighbours), runs under
  // kMinimumSegmentPixels joined to a neighbour. Labels 1..segmentCount(), 16-bit.
  static constexpr int kSegmentColours = 8;
  static constexpr int kMinimumSegmentPixels = 64;
  int segmentCount() const { return fSegmentCount; }
  // The segment under a pixel of the segmentation's size; 0 outside it.
  uint16_t segmentAt(int32_t x, int32_t y) const;
  // The segment under a point of a picture of the same view at another size (the tools' picture
  // of the photo); 0 outside it or for an empty picture.
  uint16_t segmentUnder(double x, double y, int32_t pictureWidth, int32_t pictureHeight) const;
  // The segments' mask at the segmentation's size: Grayscale8, 255 on them, 0 elsewhere.
  QImage segmentsMask(const std::vector<uint16_t>& segments) const;

 private:
  QVAIQuickMask() = default;

  int32_t fWidth = 0, fHeight = 0;
  QVAIQuickMaskSelection fAvailable = 0;
  std::shared_ptr<const stacksky::Mask> fSky;  // null or without horizon: no sky
  std::vector<float> fPlants;                  // width x height, 0..1
  double fShares[kCategoryCount] = {};
  std::vector<uint16_t> fSegments;  // width x height, 1..fSegmentCount
  int fSegmentCount = 0;
  // Fills fSegments from the picture (QVAIQuickMaskSegments.cpp); false when cancel is set.
  bool findSegments(const float* rgb, const std::atomic<bool>* cancel);
};
