// The extractor of Olympus and OM System ORF files: the TIFF container's metadata and the maker
// note in its three header forms, which holds the thumbnail, the preview, serial numbers, the
// lens type and the focus distance.
#pragma once

#include <cstdint>
#include <string>

#include "CTiffBasedRawPreviewExtractor.h"

// What the maker note gave; positions are absolute file offsets.
struct OlympusMakerNote {
  uint32_t thumbnailPosition = 0;
  uint32_t thumbnailSize = 0;
  uint32_t previewPosition = 0;
  uint32_t previewLength = 0;
  uint16_t colorSpace = 0;
  std::string cameraSerial;
  std::string lensMake;
  std::string lensModel;
  std::string lensSerial;
  uint16_t minFocal = 0;
  uint16_t maxFocal = 0;
  uint16_t maxApertureShort = 0;
  uint16_t maxApertureLong = 0;
  uint8_t lensType[6] = {};
  float focusDistance = 0;
};

class CImagePreviewExtractorOlympusORF : public CTiffBasedRawPreviewExtractor {
 public:
  CImagePreviewExtractorOlympusORF();
  int extract(CImageDoc** outDoc) override;

  int extractMakerNote(QVStreamRef stream, TiffIFD* exifDirectory, OlympusMakerNote* note);
  int parseMakerNote(QVStreamRef stream, uint64_t position, uint64_t size, OlympusMakerNote* note);
  // Reads the note's bytes into memory and its directory at `directoryAt` of them; offsets in
  // the note count from `base` bytes into it (the older form: from the file's start, given as
  // the note's position). Nothing outside the note is read.
  int readMakerNoteStream(QVStreamRef stream, uint64_t size, uint64_t position, uint32_t headerLength, bool olderForm,
                          OlympusMakerNote* note);
  int readMakerNoteIfd(TiffIFD* directory, uint64_t notePosition, uint32_t headerLength, bool olderForm,
                       OlympusMakerNote* note);
  // Lens make and model of the note's lens type from the lens table; false when none matches.
  static bool buildLensValues(OlympusMakerNote* note);
  static uint32_t lensKey(const uint8_t lensType[6]);
  void setColorProfile(CImageDoc* doc);
  static TiffBehaviorList getOlympusTagBehaviors();
  static TiffBehaviorList getMakerNoteTagBehaviors(bool olderForm);
};
