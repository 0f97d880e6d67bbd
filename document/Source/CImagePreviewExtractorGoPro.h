// The extractor of GoPro raw files (".gpr"): the metadata of the first directory, its EXIF, XMP
// and GPS blocks; no preview.
#pragma once

#include "CTiffBasedRawPreviewExtractor.h"

class CImagePreviewExtractorGoPro : public CTiffBasedRawPreviewExtractor {
 public:
  CImagePreviewExtractorGoPro();
  int extract(CImageDoc** outDoc) override;
  static TiffBehaviorList GetGoProCustomTagBehaviors() { return {}; }
};
