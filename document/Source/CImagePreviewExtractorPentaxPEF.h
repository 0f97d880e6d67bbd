// The extractor of Pentax PEF files: metadata of the first directory, EXIF and Pentax's maker note
// (lens, serial number, colour space), then the JPEG previews of the second and third directories.
#pragma once

#include <string>

#include "CTiffBasedRawPreviewExtractor.h"

struct PentaxPEFMakerNote {
  uint32_t version = 0;
  int32_t colorSpace = -1;  // 0 sRGB, 1 Adobe RGB, -1 not given
  uint32_t previewPosition = 0;
  uint16_t lensType = 0;  // first lens-type byte high
  uint32_t lensInfo = 0;
  std::string serialNumber;
  std::string lensMake;
  std::string lensModel;
};

class CImagePreviewExtractorPentaxPEF : public CTiffBasedRawPreviewExtractor {
 public:
  CImagePreviewExtractorPentaxPEF();
  int extract(CImageDoc** outDoc) override;

  static TiffBehaviorList GetPentaxTagBehaviors();
  static TiffBehaviorList GetPentaxMakerNoteTagBehaviors();
  // Reads the maker note of the entry (bytes in the file) into the record.
  int extractPentaxMakerNote(TiffIFDEntry* makerNote, PentaxPEFMakerNote* record);
  // The fields of the note's directory; blocks are read from `stream` (where the note's offsets point).
  int parseMakerNote(QVStreamRef stream, TiffIFD* directory, bool bigEndian, PentaxPEFMakerNote* record);
  int parsePentaxCameraInfo(QVStreamRef stream, TiffIFDEntry* entry, bool bigEndian, PentaxPEFMakerNote* record);
  int parsePentaxLensInfo(QVStreamRef stream, TiffIFDEntry* entry, bool bigEndian, PentaxPEFMakerNote* record);
};
