// The coding of one channel's pixels in every compression layered files use (raw, RLE, ZIP,
// ZIP with prediction, JPEG, JPEG 2000), between the file's big-endian rows and one plane of an image.
#pragma once

#include <cstdint>
#include <vector>

#include "QVImage.h"
#include "QVStream.h"

// The rows of one plane as the file stores them.
struct PSDPlaneFormat {
  int32_t width = 0;
  int32_t height = 0;
  int32_t sampleBytes = 1;  // in the file: 1, 2 or 4
  int32_t version = 1;
  size_t RowBytes() const { return size_t(width) * size_t(sampleBytes); }
  size_t PlaneBytes() const { return RowBytes() * size_t(height); }
};

// Decodes dataLength bytes of channel data (after the compression field) into out (the
// plane's file bytes, big-endian). RLE data begins with its row byte counts unless counts
// are given (the composite keeps all counts in front of all channels). Every length is
// checked before it is used: counts must add up to the data, inflated data must be exactly
// one plane. Compressions without a plane form (201, 202, others) answer 1025. An RLE row
// whose packets do not unpack to exactly one row keeps what fits and sets *damaged (when given).
int PSDDecodeChannel(QVStreamRef stream, int16_t compression, uint64_t dataLength, const PSDPlaneFormat& format,
                     const uint32_t* rowCounts, std::vector<uint8_t>* out, bool* damaged = nullptr);

// Moves one plane between an image and file bytes: 16-bit samples are swapped to and from
// big-endian; with load-8-as-16 the file holds 8-bit samples of a 16-bit image; with
// load-16-as-15 the image holds 15-bit samples of a 16-bit file.
class PSDPixelStorage {
 public:
  PSDPixelStorage(bool load8As16, bool load16As15) : fLoad8As16(load8As16), fLoad16As15(load16As15) {}
  // Planes below this count hold CMYK inks: documents keep the complement of the file's samples.
  void SetComplementPlanes(int32_t count) { fComplementPlanes = count; }
  // The file's sample width for an image of this depth.
  int32_t FileSampleBytes(int32_t imageDepth) const;
  PSDPlaneFormat FormatFor(QVImageRef image, int32_t version) const;
  int PutPlane(QVImageRef image, int32_t plane, std::vector<uint8_t>& bytes) const;
  int GetPlane(QVImageRef image, int32_t plane, std::vector<uint8_t>* bytes) const;
  // Rows y .. y + rows - 1 of one plane as file bytes.
  int GetRows(QVImageRef image, int32_t plane, int32_t y, int32_t rows, std::vector<uint8_t>* bytes) const;

  // One channel: decode from the stream into the image's plane, or encode the plane and
  // write it (a band of rows at a time: a large plane is never held whole). JPEG (201) and JPEG 2000 (202) carry the colour planes of the image as one
  // stream or codestream.
  int ReadChannelPixels(QVStreamRef stream, QVImageRef image, int16_t compression, int32_t plane, uint64_t dataLength,
                        const uint32_t* rowCounts, int32_t version) const;
  // With lastPlane past plane, the planes from plane to lastPlane go out one after the other as
  // one channel (a composite's planes in one compressed stream).
  int WriteChannelPixels(QVStreamRef stream, QVImageRef image, int16_t compression, int32_t jpegQuality, int32_t plane,
                         int32_t version, std::vector<uint32_t>* rowCounts, int32_t lastPlane = -1) const;

 private:
  bool fLoad8As16;
  bool fLoad16As15;
  int32_t fComplementPlanes = 0;
};
