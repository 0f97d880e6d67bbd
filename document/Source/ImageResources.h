// Image-resource blocks ("8BIM", id, padded name, size, data, pad): the block writer, the loop
// that reads a run of blocks, and the handlers of the thumbnail and metadata resources.
#pragma once

#include <CoreFoundation/CoreFoundation.h>

#include <cstdint>
#include <functional>

#include "QVStream.h"

class CImageDoc;

// Resource ids the system reads and writes.
enum : uint16_t {
  kRsrcIDResolution = 1005,
  kRsrcIDTargetLayerIndex = 1024,
  kRsrcIDIptc = 1028,
  kRsrcIDThumbnail = 1036,
  kRsrcIDICCProfile = 1039,
  kRsrcIDAlphaNames = 1045,
  kRsrcIDExif = 1058,
  kRsrcIDExif3 = 1059,
  kRsrcIDXMP = 1060,
  kRsrcIDIptcDigest = 1061,
  kRsrcIDSmart = 26985,
  kRsrcIDPhotoSettings = 26996
};

// Writes one block on a big-endian stream: Begin writes the header with an empty name and a
// size placeholder, End back-patches the size (the bytes written since) and adds the pad byte
// of an odd size. End without a successful Begin does nothing.
class PSDResourceBlock {
 public:
  PSDResourceBlock() = default;
  PSDResourceBlock(const PSDResourceBlock&) = delete;
  PSDResourceBlock& operator=(const PSDResourceBlock&) = delete;
  ~PSDResourceBlock();
  int Begin(QVStreamRef stream, uint16_t id);
  int End();

 private:
  QVStreamRef fStream = nullptr;
  uint64_t fSizePos = 0;
};

// Writes one whole block holding data (may be null: an empty block).
int WritePSDResource(QVStreamRef stream, uint16_t id, CFDataRef data);

// Called for each block with the stream at the block's data; it may read any part of the
// `size` bytes (never more: the loop gives each handler a stream bounded to its block) and
// answers a code; a code other than 0 ends the run with it.
using PSDResourceHandler = std::function<int(uint16_t id, QVStreamRef blockData, uint32_t size)>;

// Reads a run of `length` bytes of blocks from the stream's position (big-endian). The run
// ends without error when the length is used up or when a block's header or data would run
// past the run or the stream; the stream is then left at the end of the last whole block.
int ReadPSDResources(QVStreamRef stream, uint64_t length, const PSDResourceHandler& handler);

// What the resource handlers read; the defaults are those of a metadata read.
struct PSDResourceReadSwitches {
  bool readThumbnail = false;
  bool readMetadata = true;
  bool addTransparency = false;  // keep the decoded thumbnail (8 bits with transparency)
  bool cmyk = false;             // a CMYK file's thumbnail, XMP, IPTC and EXIF are not read
};

// The handlers of the thumbnail (1036), IPTC (1028), EXIF (1058), XMP (1060), IPTC digest
// (1061) and legacy smart (26985) resources, filling the document and its metadata; other ids
// answer 0 and set *handled false so that a caller may handle them itself.
int ReadDocResource(CImageDoc* doc, const PSDResourceReadSwitches& switches, uint16_t id, QVStreamRef data,
                    uint32_t size, bool* handled);

// A new document without pixels filled from a run of image resources in memory.
int CreateDocFromPSDResources(const uint8_t* bytes, size_t size, bool readThumbnail, CImageDoc** outDoc);

// The thumbnail resource (1036): a thumbnail of the composite fitted into 160 x 120, as JPEG.
// Nothing is written when the document has no composite.
int WriteDocResourceThumbnail(CImageDoc* doc, QVStreamRef stream);
// The metadata resources selected by the mask (kQVPSDResource* bits): XMP, EXIF, IPTC, IPTC
// digest in that order, their results combined by bitwise OR. Without `keepOrientation` the
// metadata's orientation is first set to 1 (the pixels are written as seen).
int WriteDocResourceMetaData(CImageDoc* doc, QVStreamRef stream, uint32_t mask, bool keepOrientation);
// The resources of a selection into new data: the thumbnail with bit 0x1 or 0x2, then the
// metadata resources.
int CreateDocPSDResources(CImageDoc* doc, uint32_t selection, CFDataRef* outData);
