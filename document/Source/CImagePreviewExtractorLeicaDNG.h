// The extractor of Leica cameras' DNG files: the first directory's preview, else the first
// sub-directory preview (largest last) that serves the request.
#pragma once

#include "CTiffBasedRawPreviewExtractor.h"

class CImagePreviewExtractorLeicaDNG : public CTiffBasedRawPreviewExtractor {
 public:
  CImagePreviewExtractorLeicaDNG();
  int extract(CImageDoc** outDoc) override;
};
