// The extractor of DNG files from any camera: the preview of the first directory, then of the
// sub-directories, the crop size of the raw directory and the lens named from the metadata.
#pragma once

#include "CTiffBasedRawPreviewExtractor.h"

class CImagePreviewExtractorDNG : public CTiffBasedRawPreviewExtractor {
 public:
  CImagePreviewExtractorDNG();
  int extract(CImageDoc** outDoc) override;
  // The camera's output size never replaces a DNG's own crop size.
  bool isPanorama() const override { return true; }

  static TiffBehaviorList GetDNGCustomTagBehaviors();
  // DefaultCropSize x DefaultScale of a CFA (or unmarked) sub-directory as the document size.
  void getDefaultCropSize(TiffIFD* subDirectory, CImageDoc* doc);
  int correctLens(MetaData* metaData, TiffIFD* firstDirectory);
  // The lens of a Sony camera's maker note carried in DNGPrivateData.
  int parseDNGDataWithSony(MetaData* metaData, TiffIFDEntry* privateData);
};
