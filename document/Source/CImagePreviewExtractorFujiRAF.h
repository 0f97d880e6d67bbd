// The extractor of Fuji RAF files: the fixed header and its directory, the embedded JPEG that
// carries the EXIF metadata and the preview, and the picture size of a few cameras.
#pragma once

#include <cstdint>

#include "CImagePreviewExtractor.h"

// The offsets and lengths of the directory that follows the 60-byte header.
struct FujiDirectory {
  uint32_t version = 0;
  uint32_t jpegOffset = 0;
  uint32_t jpegLength = 0;
  uint32_t cfaHeaderOffset = 0;
  uint32_t cfaHeaderLength = 0;
  uint32_t cfaOffset = 0;
  uint32_t cfaLength = 0;
};

// The largest CFA header block read.
inline constexpr uint32_t kFujiCfaHeaderMaxBytes = 1u << 20;

class CImagePreviewExtractorFujiRAF : public CImagePreviewExtractor {
 public:
  CImagePreviewExtractorFujiRAF();
  int extract(CImageDoc** outDoc) override;

  // 0 with *outValid telling whether the magic matched; -1 when fewer than 60 bytes were read.
  int readFujiHeader(QVStreamRef stream, bool* outValid);
  // The 56 bytes after the header; -1 when fewer were read.
  int readFujiDirectory(QVStreamRef stream, FujiDirectory* outDirectory);
  // Walks the CFA header block within its bounds; the picture size it holds is only logged, so
  // the dimensions found so far stay (*outRawSize gets the raw value of its tag 0x100, 0 when
  // absent). A block outside the file is passed over.
  int parseCfa(QVStreamRef stream, const FujiDirectory& directory, uint32_t* outRawSize);
  // Lists the EXIF thumbnail inside the embedded JPEG among the located blocks.
  void noteExifThumbnail(uint64_t jpegOffset, uint64_t jpegLength);
  // The size of the camera (blanks trimmed, compared without regard to case); false for none.
  static bool lookupFujiSize(const char* cameraModel, int32_t* outWidth, int32_t* outHeight);
};
