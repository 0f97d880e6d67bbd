// The extractor of Minolta MRW files: the metadata of the TIFF block ("TTW") and the image size of
// the picture block ("PRD") out of the tagged blocks before the sensor data; no preview.
#pragma once

#include "CTiffBasedRawPreviewExtractor.h"

class CImagePreviewExtractorMinoltaMRW : public CTiffBasedRawPreviewExtractor {
 public:
  // Blocks read into memory are bounded; a block beyond these is not read (1029).
  static constexpr uint32_t kMaxPRDBytes = 1024;
  static constexpr uint32_t kMaxTTWBytes = 16u << 20;
  static constexpr int kMaxBlocks = 64;

  CImagePreviewExtractorMinoltaMRW();
  int extract(CImageDoc** outDoc) override;

  // The magic and the sensor-data offset; *outHasMagic false for a file without "\0MRM".
  int parseHeader(QVStreamRef stream, bool* outHasMagic);
  // One block at the stream's position; *outEndReached true for a tag that ends the walk.
  int parseBlock(QVStreamRef stream, CImageDoc* doc, bool* outEndReached);
  int parsePRD(QVStreamRef stream, uint32_t length);
  int parseTTW(QVStreamRef stream, uint32_t length, CImageDoc* doc);

  int32_t imageHeight() const { return fImageHeight; }
  int32_t imageWidth() const { return fImageWidth; }

 private:
  int32_t fImageHeight = 0;
  int32_t fImageWidth = 0;
  uint32_t fSensorDataOffset = 0;
};
