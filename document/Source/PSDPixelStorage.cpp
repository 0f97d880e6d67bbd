// Channel pixel coding of layered files.
#include "PSDPixelStorage.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>

#include "CImageFormatJPEG.h"
#include "CImageFormatJPEG2000.h"
#include "PSDSupport.h"
#include "QVLog.h"
#include "QVUtilsValues.h"

namespace {

// The bytes of one band of a plane on its way to the file.
constexpr size_t kPSDBandBytes = size_t{4} << 20;

// A read that ends early without a stream error becomes PSD_LAYOUT_ERROR, so callers can treat 0
// as "the buffer is full". An error from the stream itself is passed on as it is.
int ReadExactly(QVStreamRef stream, void* buffer, uint64_t count) {
  uint64_t got = 0;
  int err = QVStreamRead(stream, buffer, count, &got);
  if (err == 0 && got != count) err = PSD_LAYOUT_ERROR;
  return err;
}

// The bytes left in the stream from its position.
int CheckLeft(QVStreamRef stream, uint64_t count) {
  uint64_t pos = 0, length = 0;
  int err = QVStreamGetPos(stream, &pos);
  if (err == 0) err = QVStreamGetLength(stream, &length);
  if (err) return err;
  // Testing pos first keeps the unsigned subtraction from wrapping. At position 90 of a 100-byte
  // stream, a count of 10 passes and 11 is refused.
  return pos <= length && count <= length - pos ? 0 : PSD_LAYOUT_ERROR;
}

// The core's inflate answers no output count; a channel must inflate to exactly one plane.
int Inflate(const std::vector<uint8_t>& packed, std::vector<uint8_t>* out) {
  // The size of out is the expected length, so the caller must have sized it to one plane before
  // the call. A stream that ends early leaves total_out short and fails too.
  z_stream z{};
  if (inflateInit(&z) != Z_OK) return kQVResultNoMemory;
  z.next_in = const_cast<Bytef*>(packed.data());
  z.avail_in = uInt(packed.size());
  z.next_out = out->data();
  z.avail_out = uInt(out->size());
  int rc = inflate(&z, Z_FINISH);
  bool whole = z.total_out == out->size();
  if (rc != Z_STREAM_END && whole) {
    // Output full before the stream's end: one more byte would mean a plane too large.
    uint8_t extra = 0;
    z.next_out = &extra;
    z.avail_out = 1;
    // Only a byte landing in extra rejects the plane. The new rc is not looked at, so a full plane
    // whose stream has no proper end still passes.
    rc = inflate(&z, Z_FINISH);
    if (z.avail_out == 0) whole = false;
  }
  inflateEnd(&z);
  return whole ? 0 : PSD_LAYOUT_ERROR;
}

// Turns file byte order into memory order and back, since the same swap undoes itself: 12 34
// becomes 34 12. One-byte samples are left alone.
void SwapSamples(std::vector<uint8_t>& bytes, int32_t sampleBytes) {
  if (sampleBytes == 2) {
    for (size_t i = 0; i + 1 < bytes.size(); i += 2) std::swap(bytes[i], bytes[i + 1]);
  } else if (sampleBytes == 4) {
    for (size_t i = 0; i + 3 < bytes.size(); i += 4) {
      std::swap(bytes[i], bytes[i + 3]);
      std::swap(bytes[i + 1], bytes[i + 2]);
    }
  }
}

// Whether PackBits packets unpack to exactly rowBytes bytes, every packet whole.
bool PSDPackedRowFits(const uint8_t* packed, size_t length, size_t rowBytes) {
  // For example, 02 0A 0B 0C FD 07 is a literal packet of 3 bytes followed by 07 repeated 4 times,
  // so it fits a row of 7 bytes and no other.
  size_t in = 0, written = 0;
  while (in < length) {
    const int8_t n = int8_t(packed[in]);
    // A header of -128 is a no-op in PackBits: it takes one byte and yields nothing.
    if (n == -128) {
      ++in;
      continue;
    }
    const size_t run = n >= 0 ? size_t(n) + 1 : size_t(1 - int(n));
    const size_t used = n >= 0 ? 1 + run : 2;
    // The packet's bytes are counted against what is left before moving on, so in never passes
    // length and the subtraction cannot wrap.
    if (used > length - in) return false;
    in += used;
    written += run;
  }
  return written == rowBytes;
}

}  // namespace

// Leaves one plane in out, still in file byte order and not complemented; PutPlane does the rest.
// A null rowCounts means that the row counts lead the channel's own data, and damaged may be null.
// The raw and RLE cases stop after the bytes they need, which may be short of dataLength, while
// the zip cases consume all of it.
int PSDDecodeChannel(QVStreamRef stream, int16_t compression, uint64_t dataLength, const PSDPlaneFormat& format,
                     const uint32_t* rowCounts, std::vector<uint8_t>* out, bool* damaged) {
  // This comes before any allocation, so the packed buffers below, sized from lengths in the file,
  // cannot be larger than what the stream still holds.
  int err = CheckLeft(stream, dataLength);
  if (err) return err;
  const size_t rowBytes = format.RowBytes();
  const size_t planeBytes = format.PlaneBytes();
  switch (compression) {
    case kPSDCompressionRaw: {
      if (dataLength < planeBytes) return PSD_LAYOUT_ERROR;
      out->assign(planeBytes, 0);
      return ReadExactly(stream, out->data(), planeBytes);
    }
    case kPSDCompressionRLE: {
      std::vector<uint32_t> counts;
      uint64_t countBytes = 0;
      if (!rowCounts) {
        // When the caller passes rowCounts, countBytes stays 0 and dataLength covers the packed
        // rows alone.
        countBytes = uint64_t(format.height) * uint64_t(GetPSDRowByteCountLength(format.version));
        if (countBytes > dataLength) return PSD_LAYOUT_ERROR;
        counts.resize(size_t(format.height));
        for (uint32_t& count : counts)
          if ((err = ReadPSDRowByteCount(stream, format.version, &count))) return err;
        rowCounts = counts.data();
      }
      // The sum is 64 bits wide so that adding many 32-bit counts does not wrap. The largest count
      // sizes a single buffer that every row reuses.
      uint64_t sum = 0, largest = 0;
      for (int32_t row = 0; row < format.height; ++row) {
        sum += rowCounts[row];
        largest = std::max<uint64_t>(largest, rowCounts[row]);
      }
      // The rows' packed bytes must lie within the channel's data.
      if (sum > dataLength - countBytes) return PSD_LAYOUT_ERROR;
      out->assign(planeBytes, 0);
      std::vector<uint8_t> packed(static_cast<size_t>(largest));
      for (int32_t row = 0; row < format.height; ++row) {
        if ((err = ReadExactly(stream, packed.data(), rowCounts[row]))) return err;
        // A row that does not fit is only reported; decoding goes on with the next row, whose
        // start depends on the counts and not on how this one unpacked.
        if (damaged && !PSDPackedRowFits(packed.data(), rowCounts[row], rowBytes)) *damaged = true;
        QVUtilsRLEDecompress(packed.data(), int32_t(rowCounts[row]), out->data() + size_t(row) * rowBytes,
                             int32_t(rowBytes));
      }
      return 0;
    }
    case kPSDCompressionZip:
    case kPSDCompressionZipPrediction: {
      std::vector<uint8_t> packed(static_cast<size_t>(dataLength));
      if ((err = ReadExactly(stream, packed.data(), dataLength))) return err;
      out->assign(planeBytes, 0);
      if ((err = Inflate(packed, out))) return err;
      // Prediction is undone on file-order bytes, before PutPlane swaps them, matching the writer,
      // which adds it after GetRows has swapped.
      if (compression == kPSDCompressionZipPrediction && format.sampleBytes <= 2)
        RemovePrediction(out->data(), planeBytes, size_t(format.width), format.sampleBytes * 8);
      return 0;
    }
    default:
      return kQVResultUnsupported;
  }
}

int32_t PSDPixelStorage::FileSampleBytes(int32_t imageDepth) const {
  // The image holds 16 bits but the file holds 8, so the row sizes of the file follow the file's
  // sample and not the image's.
  if (imageDepth == 16 && fLoad8As16) return 1;
  return imageDepth == 32 ? 4 : imageDepth == 16 ? 2 : 1;
}

// The size comes from the image, so the image must already have the channel's width and height
// when its pixels are read.
PSDPlaneFormat PSDPixelStorage::FormatFor(QVImageRef image, int32_t version) const {
  PSDPlaneFormat format;
  format.width = QVImageGetWidth(image);
  format.height = QVImageGetHeight(image);
  format.sampleBytes = FileSampleBytes(QVImageGetDepth(image));
  format.version = version;
  return format;
}

// Works in place, so the caller's bytes are changed afterwards.
int PSDPixelStorage::PutPlane(QVImageRef image, int32_t plane, std::vector<uint8_t>& bytes) const {
  const int32_t depth = QVImageGetDepth(image);
  const int32_t sampleBytes = FileSampleBytes(depth);
  if (plane < fComplementPlanes)
    for (uint8_t& b : bytes) b = uint8_t(~b);
  QVImageIOFlags flags = 0;
  if (depth == 16 && fLoad8As16) {
    flags = kQVImageIOWrite8Bit;
  } else {
    // The range flag below applies to sample values, so the bytes must be in memory order by then.
    // One-byte file samples need no swap and take the other branch.
    SwapSamples(bytes, sampleBytes);
    if (depth == 16 && fLoad16As15) flags = kQVImageIOFFFFto8000;
  }
  _QVRect rect{0, 0, QVImageGetWidth(image), QVImageGetHeight(image)};
  return QVImageWrite2(image, rect, plane, plane, bytes.data(), int64_t(rect.width) * sampleBytes, flags);
}

int PSDPixelStorage::GetPlane(QVImageRef image, int32_t plane, std::vector<uint8_t>* bytes) const {
  return GetRows(image, plane, 0, QVImageGetHeight(image), bytes);
}

// The reverse of PutPlane for a band of rows: read with the opposite range flag, swap to file
// order, then complement. The vector is resized to exactly the band.
int PSDPixelStorage::GetRows(QVImageRef image, int32_t plane, int32_t y, int32_t rows,
                             std::vector<uint8_t>* bytes) const {
  const int32_t depth = QVImageGetDepth(image);
  const int32_t sampleBytes = FileSampleBytes(depth);
  const _QVRect bounds = QVImageGetBounds(image);
  _QVRect rect{0, y, bounds.width, rows};
  bytes->assign(size_t(rect.width) * size_t(rect.height) * size_t(sampleBytes), 0);
  QVImageIOFlags flags = 0;
  if (depth == 16 && fLoad8As16)
    flags = kQVImageIORead8Bit;
  else if (depth == 16 && fLoad16As15)
    flags = kQVImageIO8000toFFFF;
  int err = QVImageRead2(image, rect, plane, plane, bytes->data(), int64_t(rect.width) * sampleBytes, flags);
  if (err == 0 && !(depth == 16 && fLoad8As16)) SwapSamples(*bytes, sampleBytes);
  if (err == 0 && plane < fComplementPlanes)
    for (uint8_t& b : *bytes) b = uint8_t(~b);
  return err;
}

int PSDPixelStorage::ReadChannelPixels(QVStreamRef stream, QVImageRef image, int16_t compression, int32_t plane,
                                       uint64_t dataLength, const uint32_t* rowCounts, int32_t version) const {
  if (compression == kPSDCompressionJPEG || compression == kPSDCompressionJPEG2000) {
    uint64_t pos = 0;
    int err = CheckLeft(stream, dataLength);
    if (err == 0) err = QVStreamGetPos(stream, &pos);
    if (err == 0)
      err = compression == kPSDCompressionJPEG ? CImageFormatJPEG::ReadImage(stream, pos, image)
                                               : CImageFormatJPEG2000::ReadImage(stream, dataLength, image);
    // The position is set to the end of the channel's data however much the decoder consumed, so
    // the next channel starts in the right place. A decoding error takes precedence over a failed
    // move.
    int skip = QVStreamSetPos(stream, pos + dataLength);
    return err ? err : skip;
  }
  if (compression != kPSDCompressionRaw && compression != kPSDCompressionRLE && compression != kPSDCompressionZip &&
      compression != kPSDCompressionZipPrediction)
    return QVStreamSkip(stream, dataLength);  // not decoded here: the plane stays unfilled
  std::vector<uint8_t> bytes;
  int err = PSDDecodeChannel(stream, compression, dataLength, FormatFor(image, version), rowCounts, &bytes);
  return err ? err : PutPlane(image, plane, bytes);
}

// For RLE, rowCounts must not be null: it is cleared and then receives one packed length per row,
// in plane order. The counts are not written to the stream here. A lastPlane below plane means
// that plane alone.
int PSDPixelStorage::WriteChannelPixels(QVStreamRef stream, QVImageRef image, int16_t compression, int32_t jpegQuality,
                                        int32_t plane, int32_t version, std::vector<uint32_t>* rowCounts,
                                        int32_t lastPlane) const {
  if (compression == kPSDCompressionJPEG) return CImageFormatJPEG::SaveImage(image, jpegQuality, stream);
  if (compression == kPSDCompressionJPEG2000) {
    // The colour planes, as JPEG carries them: a transparency plane goes to its own channel.
    const int32_t colourPlanes = QVImageGetNumPlanes(image) >= 3 ? 3 : 1;
    return CImageFormatJPEG2000::SaveImage(image, stream, jpegQuality, 1, colourPlanes);
  }
  if (compression != kPSDCompressionRaw && compression != kPSDCompressionRLE && compression != kPSDCompressionZip &&
      compression != kPSDCompressionZipPrediction)
    return 0;
  // The plane goes out a band of rows at a time (every coding works row by row or streams), so
  // a large image's plane is never held whole.
  const PSDPlaneFormat format = FormatFor(image, version);
  struct Bands {
    const PSDPixelStorage* storage;
    QVImageRef image;
    int32_t plane, last, height, bandRows, next;
    bool predict;
    int32_t bits;
    size_t width;
    std::vector<uint8_t> bytes;
    // The next band's file bytes; none after the last row.
    int Next(const void** outBytes, size_t* outLength) {
      *outBytes = nullptr;
      *outLength = 0;
      // A band never spans two planes. With planes 0 to 2, 500 rows and bands of 200, each plane
      // gives 200, 200 and 100 rows before the next one starts.
      if (next >= height) {
        if (plane >= last) return 0;
        ++plane;
        next = 0;
      }
      const int32_t rows = std::min(bandRows, height - next);
      if (int err = storage->GetRows(image, plane, next, rows, &bytes)) return err;
      next += rows;
      // The piece handed out points into bytes, so it is valid only until the next call refills
      // it.
      if (predict) AddPrediction(bytes.data(), bytes.size(), width, bits);
      *outBytes = bytes.data();
      *outLength = bytes.size();
      return 0;
    }
  } bands{this,
          image,
          plane,
          std::max(plane, lastPlane),
          format.height,
          int32_t(std::clamp<size_t>(kPSDBandBytes / std::max<size_t>(1, format.RowBytes()), 1,
                                     size_t(std::max(1, format.height)))),
          0,
          compression == kPSDCompressionZipPrediction && format.sampleBytes <= 2,
          format.sampleBytes * 8,
          size_t(format.width),
          {}};
  if (compression == kPSDCompressionZip || compression == kPSDCompressionZipPrediction)
    return QVUtilsLZWCompressPieces(
        [](void* refCon, const void** outBytes, size_t* outLength) {
          return static_cast<Bands*>(refCon)->Next(outBytes, outLength);
        },
        &bands, stream);
  const size_t rowBytes = format.RowBytes();
  std::vector<uint8_t> packed;
  if (compression == kPSDCompressionRLE) {
    // A row of 300 bytes gets 300 + 3 = 303.
    packed.resize(rowBytes + (rowBytes + 127) / 128);  // one header per started 128 bytes
    rowCounts->clear();
  }
  for (;;) {
    const void* piece = nullptr;
    size_t length = 0;
    if (int err = bands.Next(&piece, &length)) return err;
    if (length == 0) return 0;
    if (compression == kPSDCompressionRaw) {
      if (int err = QVStreamWrite(stream, piece, length)) return err;
      continue;
    }
    // Bands hold whole rows, so nothing is left over at the end of a piece.
    for (size_t at = 0; at + rowBytes <= length; at += rowBytes) {
      const size_t packedLength =
          size_t(QVUtilsRLECompress(static_cast<const uint8_t*>(piece) + at, packed.data(), int32_t(rowBytes)));
      rowCounts->push_back(uint32_t(packedLength));
      if (int err = QVStreamWrite(stream, packed.data(), packedLength)) return err;
    }
  }
}
