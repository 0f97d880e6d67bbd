// The extractor of Panasonic RW2 files: the sensor geometry of directory 0, the camera's EXIF
// and maker note inside the embedded JPEG, the lens named from Panasonic's tables, and the
// embedded JPEG with its EXIF thumbnail as previews.
#pragma once

#include <cstdint>
#include <string>

#include "CTiffBasedRawPreviewExtractor.h"

struct PanasonicMakerNote {
  std::string lensModel;  // the lens text as the camera wrote it
  uint32_t imageWidth = 0;
  uint32_t imageHeight = 0;
};

class CImagePreviewExtractorPanasonicRW2 : public CTiffBasedRawPreviewExtractor {
 public:
  CImagePreviewExtractorPanasonicRW2();
  int extract(CImageDoc** outDoc) override;

  // Width and height inside the sensor borders of directory 0 (0 where they do not fit).
  static void getPanasonicDimensions(TiffIFD* directory, _QVSize* outSize);
  // The maker note of the embedded JPEG's EXIF block.
  int extractMakerNote(QVStreamRef stream, TiffIFD* directory, PanasonicMakerNote* note);
  // The maker note at `offset` of the EXIF block on `exif` (size bytes, inside the block).
  int parseMakerNote(QVStreamRef exif, uint64_t offset, uint64_t size, PanasonicMakerNote* note);
  // Lens model (and make) of the first lens-table row equal to the text; false when none.
  static bool panasonicLensSubstitution(MetaData* metaData, const std::string& lensText);
  static void panasonicCompactLensSubstitution(MetaData* metaData, const std::string& cameraModel);
  static TiffBehaviorList getPanasonicTagBehaviors();
};
