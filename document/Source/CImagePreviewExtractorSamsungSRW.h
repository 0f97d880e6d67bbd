// The extractor of Samsung SRW files: metadata of the first directory and EXIF, the maker note's
// lens type, lens serial number and colour space, then the JPEG previews of IFD0's sub-directories.
#pragma once

#include <string>

#include "CTiffBasedRawPreviewExtractor.h"

struct _SamsungMakerNotes {
  uint16_t lensType = 0;
  uint16_t colorSpace = 0;  // 0 sRGB, 1 Adobe RGB
  std::string lensSerialNumber;
};

class CImagePreviewExtractorSamsungSRW : public CTiffBasedRawPreviewExtractor {
 public:
  CImagePreviewExtractorSamsungSRW();
  int extract(CImageDoc** outDoc) override;

  static TiffBehaviorList GetSamsungTagBehaviors();
  static TiffBehaviorList GetSamsungMakerNoteTagBehaviors();
  // The maker note's bytes, its directory at offset 0 in the file's byte order, into the notes.
  int extractSamsungMakerNote(TiffIFDEntry* makerNote, QVStreamByteOrder byteOrder, _SamsungMakerNotes* notes);
  static void parseSamsungMakerNote(const TiffIFD* directory, _SamsungMakerNotes* notes);
  // Lens make and model of the table row of the lens type, unless the metadata names a lens already.
  static void setLensType(const _SamsungMakerNotes& notes, MetaData* metaData);
};
