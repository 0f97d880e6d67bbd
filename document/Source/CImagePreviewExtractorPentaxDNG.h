// The extractor of Pentax cameras' DNG files: the maker note in DNGPrivateData with its preview,
// colour space and lens type, and the Pentax lens table.
#pragma once

#include <string>

#include "CTiffBasedRawPreviewExtractor.h"

// What the Pentax maker note of a DNG gives.
struct PentaxMakerNote {
  uint32_t previewPosition = 0;
  uint32_t previewLength = 0;
  uint32_t colorSpace = 0;  // 'srgb', '1998' or 0
  uint8_t lensType[2] = {0, 0};
  std::string lensName;
};

class CImagePreviewExtractorPentaxDNG : public CTiffBasedRawPreviewExtractor {
 public:
  CImagePreviewExtractorPentaxDNG();
  int extract(CImageDoc** outDoc) override;

  static TiffBehaviorList GetPentaxTagBehaviors();
  static TiffBehaviorList GetPentaxMakerNoteTagBehaviors();
  int extractPentaxMakerNote(TiffIFD* firstDirectory, QVStreamRef stream, PentaxMakerNote* record);
  int parsePentaxMakerNote(QVStreamRef stream, uint64_t position, uint64_t size, PentaxMakerNote* record);
};

// The name of the first row of the Pentax lens table with the two lens-type bytes.
bool findPentaxLens(uint8_t type0, uint8_t type1, std::string* outName);
