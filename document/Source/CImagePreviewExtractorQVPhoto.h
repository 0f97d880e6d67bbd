// The extractor of layered photo documents (".qvphoto"): the stored thumbnail resource, or the
// composite decoded at the requested size or whole, through the layered-document reader.
#pragma once

#include "CImagePreviewExtractor.h"

class CImagePreviewExtractorQVPhoto : public CImagePreviewExtractor {
 public:
  CImagePreviewExtractorQVPhoto();
  int extract(CImageDoc** outDoc) override;
};
