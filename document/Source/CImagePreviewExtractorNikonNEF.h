// The extractor of Nikon NEF files: metadata of the first directory and of Nikon's maker note
// (lens, colour space, ISO, serial), then the previews of IFD0, the maker note and SubIFDs.
#pragma once

#include "CTiffBasedRawPreviewExtractor.h"
#include "NikonMakerNote.h"

class CImagePreviewExtractorNikonNEF : public CTiffBasedRawPreviewExtractor {
 public:
  CImagePreviewExtractorNikonNEF();
  int extract(CImageDoc** outDoc) override;
  // The maker note named by the EXIF directory's tag 0x927C: 0 with nothing read without one.
  int extractMakerNotePreview(const std::string& cameraModel, QVStreamRef stream, TiffIFD* exifDirectory,
                              NikonMakerNote* note);
};
