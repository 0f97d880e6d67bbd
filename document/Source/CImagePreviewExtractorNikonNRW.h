// The extractor of Nikon NRW files (compact cameras): metadata of the first directory, EXIF and
// the maker note (colour space, lens, serial), then the previews of IFD0, the maker note and SubIFDs.
#pragma once

#include <string>

#include "CTiffBasedRawPreviewExtractor.h"

struct NikonNRWMakerNote {
  uint32_t previewPosition = 0;  // absolute file offset
  uint32_t previewLength = 0;
  std::string lensDescription;
  uint32_t colorSpace = 0;  // 'srgb', '1998' or 0
  std::string serialNumber;
};

class CImagePreviewExtractorNikonNRW : public CTiffBasedRawPreviewExtractor {
 public:
  CImagePreviewExtractorNikonNRW();
  int extract(CImageDoc** outDoc) override;

  static TiffBehaviorList GetNikonTagBehaviors();
  static TiffBehaviorList GetNikonMakerNoteTagBehaviors();
  int extractMakerNotePreview(QVStreamRef stream, TiffIFD* exifDirectory, NikonNRWMakerNote* record);
  // The maker note of `size` bytes at `position`: without the "Nikon" mark, or when it cannot be
  // read, the record stays empty and the answer is 0.
  int parseNikonMakerNote(QVStreamRef stream, uint64_t position, uint64_t size, NikonNRWMakerNote* record);
  // "10.0-30.0mm f/1.8-f/4.9" from the four rationals of the Lens entry; false without them.
  static bool parseNikonsMakerNoteLens(const TiffIFDEntry* lens, std::string* outText);
};
