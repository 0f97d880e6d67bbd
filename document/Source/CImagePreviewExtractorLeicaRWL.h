// The extractor of Leica RWL files (compact cameras): metadata of the first directory, EXIF and
// the ISO tag, then the JpgFromRaw preview of the first directory.
#pragma once

#include "CTiffBasedRawPreviewExtractor.h"

class CImagePreviewExtractorLeicaRWL : public CTiffBasedRawPreviewExtractor {
 public:
  CImagePreviewExtractorLeicaRWL();
  int extract(CImageDoc** outDoc) override;

  static TiffBehaviorList GetLeicaTagBehaviors();
};
