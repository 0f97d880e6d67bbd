// The extractor of Canon CR2 files: metadata of the first directory with the Canon maker
// note's lens and focus distance, then the small preview of IFD1 and the strip preview of IFD0.
#pragma once

#include "CTiffBasedRawPreviewExtractor.h"

class CImagePreviewExtractorCanonCR2 : public CTiffBasedRawPreviewExtractor {
 public:
  CImagePreviewExtractorCanonCR2();
  int extract(CImageDoc** outDoc) override;
  // The metadata dimensions turned for an orientation of 6 or 8 when they are not yet.
  void adjustDimensions(MetaData* metaData, _QVSize* outSize) const;
};
