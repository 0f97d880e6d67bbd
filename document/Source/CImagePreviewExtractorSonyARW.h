// The extractor of Sony ARW files: metadata of the first directory and of Sony's enciphered
// maker note (lens, focus distance, ISO), then the JPEG previews of IFD1 and IFD0.
#pragma once

#include "CTiffBasedRawPreviewExtractor.h"

class CImagePreviewExtractorSonyARW : public CTiffBasedRawPreviewExtractor {
 public:
  CImagePreviewExtractorSonyARW();
  int extract(CImageDoc** outDoc) override;
};
