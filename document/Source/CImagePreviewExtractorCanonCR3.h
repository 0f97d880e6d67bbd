// The extractor of Canon CR3 files: a walk over the file's media boxes that hands Canon's four
// metadata boxes to the TIFF, EXIF, maker-note and GPS readers and decodes the preview and
// thumbnail JPEGs.
#pragma once

#include <cstdint>
#include <set>

#include "CTiffBasedRawPreviewExtractor.h"

// Box nesting the walk follows at most, and the largest metadata box read into memory.
inline constexpr int kCR3MaxBoxDepth = 8;
inline constexpr uint64_t kCR3MetadataBoxMaxBytes = uint64_t(16) << 20;

class CImagePreviewExtractorCanonCR3 : public CTiffBasedRawPreviewExtractor {
 public:
  CImagePreviewExtractorCanonCR3();
  int extract(CImageDoc** outDoc) override;

  // Walks the boxes from `start` to `end` (the enclosing box's end) at a nesting depth; answers
  // the code of the last box handled. A box whose size cannot be right stops the walk there.
  int parseAtom(uint64_t start, uint64_t end, int depth);
  // The four metadata boxes, given the content's position and length.
  int parseCompositeMetadata(uint64_t position, uint64_t size);
  int parseExif(uint64_t position, uint64_t size);
  int parseMakerNote(uint64_t position, uint64_t size);
  int parseGPS(uint64_t position, uint64_t size);
  // A PRVW or THMB box's JPEG, decoded and stored.
  int parsePreview(uint64_t position, uint64_t size, bool isThumbnail);
  // Lens make and model of a camera with a built-in lens; false when none.
  static bool canonFixedLensSubstitution(const std::string& cameraModel, std::string* outMake, std::string* outModel);

 private:
  QVRef<CImageDoc> fDoc;
  bool fSkipThumbnail = false;
  std::string fCameraModel;
  std::set<uint64_t> fVisited;
};
