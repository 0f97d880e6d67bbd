// The extractor of Canon CRW files: a parser of the CIFF heaps (nested blocks closed by a
// directory of records) that fills the metadata and keeps the embedded JPEG as the preview.
#pragma once

#include <cstdint>
#include <set>
#include <utility>
#include <vector>

#include "CImagePreviewExtractor.h"

// Heap nesting followed at most, and the largest metadata record read into memory.
inline constexpr int kCIFFMaxDepth = 8;
inline constexpr uint32_t kCIFFRecordMaxBytes = 1u << 20;

// One directory record: its tag word, and either its data's size and offset in the heap or
// (kept in the record) the 8 data bytes.
struct CIFFRecord {
  uint16_t tag = 0;
  uint32_t size = 0;
  uint32_t offset = 0;
  uint8_t data[8] = {};
  bool InRecord() const { return (tag & 0xC000) == 0x4000; }
  bool SubHeap() const { return (tag & 0x3800) == 0x2800 || (tag & 0x3800) == 0x3000; }
  uint16_t Identity() const { return tag & 0x3FFF; }
};

class CImagePreviewExtractor;
class MetaData;

class CIFFParser {
 public:
  CIFFParser(CImagePreviewExtractor* extractor, bool wantsJpeg);
  ~CIFFParser();
  void setMetaData(MetaData* metaData) { fMetaData = metaData; }
  // Header, then the root heap: 0, 1054 (not a CIFF file), 1027 (a directory outside its heap)
  // or a stream code.
  int parse(QVStreamRef stream);
  // The embedded JPEG's image (borrowed), or null.
  QVImageRef image() const { return fImage; }
  // The picture size of the image-information record ({0, 0} when none was read).
  _QVSize size() const { return fSize; }

  int parseHeader(QVStreamRef stream);
  int parseRootBlocks(QVStreamRef stream);
  // The heap [start, start + length) at a depth, under the parent's tag word.
  int parseBlocks(QVStreamRef stream, uint16_t parentTag, uint64_t start, uint64_t length, int depth);
  int parseValueData(QVStreamRef stream, uint64_t heapStart, const CIFFRecord& record);
  void parseValueDataInDirEntry(uint16_t parentTag, const CIFFRecord& record);
  void parseExifValues(uint16_t identity, const uint8_t* data);
  void parseMakeModel(const std::vector<uint8_t>& block);
  void parseCanonShotInfo(const std::vector<uint8_t>& block);
  int parseDateCaptured(const std::vector<uint8_t>& block);
  void parseImageInfo(const std::vector<uint8_t>& block);
  void parseCanonCameraSettings() {}
  int extractEmbeddedJpeg(QVStreamRef stream, uint64_t position, uint64_t size);

 private:
  // The directory of the heap: its records, each inside the heap; 1027 when it is not.
  int readDirectory(QVStreamRef stream, uint64_t start, uint64_t length, std::vector<CIFFRecord>* outRecords);

  CImagePreviewExtractor* fExtractor;
  uint64_t fFileLength = 0;
  bool fWantsJpeg;
  MetaData* fMetaData = nullptr;
  QVImageRef fImage = nullptr;
  _QVSize fSize{0, 0};
  std::set<std::pair<uint64_t, uint64_t>> fVisited;
};

class CImagePreviewExtractorCanonCRW : public CImagePreviewExtractor {
 public:
  CImagePreviewExtractorCanonCRW();
  int extract(CImageDoc** outDoc) override;
};
