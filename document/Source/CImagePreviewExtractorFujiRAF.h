// The extractor of Fuji RAF files: the fixed header and its directory, the embedded JPEG that
// carries the EXIF metadata and the preview, the sensor's picture size and that of a few cameras.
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
  // Walks the CFA header block within its bounds for the sensor's picture size as stored: the
  // cropped size of tag 0x111, else the whole raw size of tag 0x100 (each the height, then the
  // width, 16 bits each); {0, 0} when neither holds a size. A block outside the file is passed over.
  int parseCfa(QVStreamRef stream, const FujiDirectory& directory, _QVSize* outSensor);
  // Lists the EXIF thumbnail inside the embedded JPEG among the located blocks.
  void noteExifThumbnail(uint64_t jpegOffset, uint64_t jpegLength);
  // The size of the camera (blanks trimmed, compared without regard to case); false for none.
  static bool lookupFujiSize(const char* cameraModel, int32_t* outWidth, int32_t* outHeight);
};
