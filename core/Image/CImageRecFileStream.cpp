// The paged image's stream form: a header of seven 32-bit integers, then one entry per
// 256-pixel tile in row-major order, each uniform (one pixel), zlib-compressed or raw.
#include <CoreFoundation/CFData.h>

#include <cstring>
#include <new>

#include "CBaseStream.h"
#include "CImageRecFile.h"
#include "CImageTile.h"
#include "ImageBuffer.h"
#include "ImageRects.h"
#include "QVLog.h"
#include "QVStream.h"
#include "QVUtilsValues.h"

namespace {

constexpr int32_t kStreamVersion = 0;
// Also the size of the stack buffer a uniform pixel is read into. The largest pixel Initialize
// accepts, five planes of 4 bytes, takes 20.
constexpr int32_t kMaxUniformBytes = 64;
constexpr int64_t kEntryHeaderBytes = 16;  // row, column, kind, length

int RecStreamFail(int code) {
  QV_LOG_EVENT(code);
  return code;
}

// Reads exactly count bytes; a stream that ends early does not hold together.
int ReadExactly(QVStreamRef stream, void* buffer, uint64_t count) {
  uint64_t got = 0;
  if (int err = QVStreamRead(stream, buffer, count, &got)) return err;
  // A short read need not come with an error code, so the count is compared as well.
  return got == count ? 0 : kQVResultInconsistent;
}

// The bytes left in the stream, or its read limit where the stream cannot tell.
uint64_t BytesLeft(QVStreamRef stream) {
  CBaseStream* s = StreamOf(stream);
  uint64_t left = 0;
  if (s->GetRemaining(&left) == 0) return left;
  return s->GetReadLimit();
}

}  // namespace

// SaveImpl writes one entry per tile of the record it runs on, so the tile grid has to be the
// stream's. Save copies the image into a temporary record with tiles of kStreamTileSize and has
// that one write itself, whatever this record's own tile size is.
int CImageRecFile::Save(struct __QVStream* stream) {
  if (!stream) return RecStreamFail(kQVResultBadParam);
  StMutexLocker lock(fMutex);
  QVRef<CImageRecFile> temp(new (std::nothrow) CImageRecFile(kStreamTileSize));
  if (!temp) return RecStreamFail(kQVResultNoMemory);
  if (int err =
          temp->Initialize(fBounds, fDepth, GetNumPlanes(), fColorSpace, fTransparency, kQVImageDataSourceTiled, false))
    return err;
  // Blit is called on the source and given the destination, the other way round from Blit2.
  if (int err = Blit(fBounds, temp.get(), fBounds, 0, kQVBlitModeBilinear, nullptr)) return RecStreamFail(err);
  return temp->SaveImpl(stream);
}

// Writes this record with the tile grid it has, so it is meant to run on a record whose tiles are
// kStreamTileSize, as Save arranges. An error returns at once and leaves what was already written
// in the stream.
int CImageRecFile::SaveImpl(struct __QVStream* stream) {
  if (!stream) return RecStreamFail(kQVResultBadParam);
  StMutexLocker lock(fMutex);
  // The order must match the one Initialize reads. The origin of the bounds is not stored, so an
  // image read back starts at 0, 0.
  const int32_t header[7] = {kStreamVersion, fBounds.width, fBounds.height,         fDepth,
                             fColorSpace,    fTransparency, fHiPlane - fLoPlane + 1};
  for (int32_t value : header)
    if (int err = QVStreamWriteInt32(stream, value)) return err;
  uint8_t reference[kMaxUniformBytes * 4] = {};
  if (fColBytes > int32_t(sizeof reference)) return RecStreamFail(kQVResultUnsupported);
  // The image's first pixel is the pattern for the whole file. A tile counts as uniform when it
  // repeats this pixel; a tile filled evenly with another colour is compressed like the rest.
  if (int err = Read({fBounds.x, fBounds.y, 1, 1}, fLoPlane, -1, reference, 0, 0)) return err;

  // Compressed tiles go through a reused memory buffer first, so that a tile that does not
  // shrink can be stored raw: a compressed entry is never longer than the tile's storage.
  CFMutableDataRef packedData = CFDataCreateMutable(kCFAllocatorDefault, 0);
  QVStreamRef packed = packedData ? QVStreamCreateForData(packedData) : nullptr;
  // Gives up this function's own reference; the bytes are reached later through QVStreamGetData.
  if (packedData) CFRelease(packedData);
  if (!packed) return RecStreamFail(kQVResultNoMemory);
  // Holds the stream, so the many early returns below need no release of their own.
  QVRef<CBaseStream> packedHeld(StreamOf(packed));
  if (int err = QVStreamOpen(packed)) return RecStreamFail(err);
  ImageBuffer inside;
  for (int32_t r = 0; r < fTileRows; ++r) {
    for (int32_t c = 0; c < fTileColumns; ++c) {
      TileUse use;
      if (int err = GetNativeTile(r, c, 0, use.out())) return err;
      CImageTile* tile = use.get();
      const uint8_t* pixels = tile->GetDataPtr();
      const int64_t storage = tile->GetAllocatedSize();
      const _QVRect square = tile->GetBounds();
      const _QVRect part = ClipRect(square, fBounds);
      bool uniform;
      // A tile wholly inside the image can be compared in place. One that sticks out has padding
      // that would spoil the comparison: in an image 300 pixels wide, the second tile covers 256
      // to 512, but just 44 columns count, 176 bytes a row at 4 bytes a pixel.
      if (RectEquals(part, square)) {
        uniform = QVUtilsMemComparePattern(reference, size_t(fColBytes), pixels, size_t(storage));
      } else {
        // Only the pixels inside the bounds count: copy them out packed.
        const size_t rowLength = size_t(part.width) * fColBytes;
        if (!inside.Reserve(uint64_t(rowLength) * part.height)) return RecStreamFail(kQVResultNoMemory);
        for (int32_t y = 0; y < part.height; ++y)
          std::memcpy(
              inside.data() + y * rowLength,
              pixels + int64_t{part.y - square.y + y} * tile->GetRowBytes() + int64_t{part.x - square.x} * fColBytes,
              rowLength);
        uniform = QVUtilsMemComparePattern(reference, size_t(fColBytes), inside.data(), rowLength * part.height);
      }
      int32_t kind = kQVImageCompressionUniform;
      const uint8_t* payload = reference;
      uint64_t length = uint64_t(fColBytes);
      if (!uniform) {
        // The same buffer serves each tile, so writing starts again at 0. Bytes of a longer
        // earlier tile may remain behind the new ones, which is why the length is taken from the
        // stream position and not from the size of the data.
        if (int err = QVStreamSetPos(packed, 0)) return RecStreamFail(err);
        // The whole storage is compressed, padding included, because the reader unpacks into a
        // whole tile.
        if (int err = QVUtilsLZWCompress(pixels, size_t(storage), packed)) return RecStreamFail(err);
        uint64_t compressed = 0;
        if (int err = QVStreamGetPos(packed, &compressed)) return RecStreamFail(err);
        // The reader refuses a compressed length above the tile's storage, so the limit here has
        // to stay the same as there.
        if (compressed <= uint64_t(storage)) {
          kind = kQVImageCompressionZlib;
          // The pointer is fetched anew after each compression, since mutable data may move its
          // bytes when it grows.
          payload = CFDataGetBytePtr(QVStreamGetData(packed));
          length = compressed;
        } else {
          kind = kQVImageCompressionRaw;
          payload = pixels;
          length = uint64_t(storage);
        }
      }
      const int32_t entry[4] = {r, c, kind, int32_t(length)};
      for (int32_t value : entry)
        if (int err = QVStreamWriteInt32(stream, value)) return err;
      if (int err = QVStreamWrite(stream, payload, length)) return err;
    }
  }
  return 0;
}

// Checks the header, fills a temporary record with the stream's tile size, then blits it into this
// record, whose tiles may be of another size. This record is not set up until the tiles have been
// read, so a damaged entry is reported before that step.
int CImageRecFile::Initialize(struct __QVStream* stream) {
  if (!stream) return RecStreamFail(kQVResultBadParam);
  int32_t header[7];
  for (int32_t& value : header)
    if (int err = QVStreamReadInt32(stream, &value)) return err;
  const int32_t version = header[0], width = header[1], height = header[2], depth = header[3];
  const int32_t colorSpace = header[4], transparency = header[5], planes = header[6];
  // These limits also keep the arithmetic below in range: a pixel is between 1 and 20 bytes.
  if (version != kStreamVersion || width <= 0 || height <= 0 || (depth != 8 && depth != 16 && depth != 32) ||
      planes < 1 || planes > 5)
    return RecStreamFail(kQVResultInconsistent);
  // Every entry takes at least its header and one pixel: a stream too short for the grid
  // it announces is refused before anything is allocated for it.
  const int64_t columns = (int64_t{width} + kStreamTileSize - 1) / kStreamTileSize;
  // The sum is done in 64 bits, because a width or height near the 32-bit limit would overflow
  // when the tile size is added.
  const int64_t rows = (int64_t{height} + kStreamTileSize - 1) / kStreamTileSize;
  const int64_t entryMinimum = kEntryHeaderBytes + int64_t{planes} * (depth / 8);
  // An image of 300 x 600 with four 8-bit planes has 2 columns and 3 rows, so 6 entries of at
  // least 16 + 4 = 20 bytes. With 119 bytes left, 119 / 20 = 5 and the stream is refused; 120 is
  // just enough.
  if (uint64_t(rows * columns) > BytesLeft(stream) / uint64_t(entryMinimum)) return RecStreamFail(kQVResultInconsistent);

  StMutexLocker lock(fMutex);
  const _QVRect bounds = {0, 0, width, height};
  QVRef<CImageRecFile> temp(new (std::nothrow) CImageRecFile(kStreamTileSize));
  if (!temp) return RecStreamFail(kQVResultNoMemory);
  if (int err = temp->Initialize(bounds, depth, planes, colorSpace, transparency, kQVImageDataSourceUnset, false))
    return err;
  if (int err = ReadStreamTiles(stream, temp.get())) return err;
  // The qualified name picks this class's Initialize even where a derived class overrides it.
  if (int err =
          CImageRecFile::Initialize(bounds, depth, planes, colorSpace, transparency, kQVImageDataSourceUnset, false))
    return err;
  int err = temp->Blit(bounds, this, bounds, 0, kQVBlitModeBilinear, nullptr);
  QV_LOG_EVENT(err);
  return err;
}

// Reads the entries in the order SaveImpl writes them and unpacks each straight into its tile of
// temp. The position comes from the running index, and the first bad entry ends the reading.
int CImageRecFile::ReadStreamTiles(struct __QVStream* stream, CImageRecFile* temp) {
  const int32_t colBytes = temp->GetColBytes();
  for (int32_t index = 0; index < temp->GetTileCount(); ++index) {
    int32_t entry[4];  // row, column (not compared with the position), kind, length
    for (int32_t& value : entry)
      if (int err = QVStreamReadInt32(stream, &value)) return err;
    const int32_t kind = entry[2], length = entry[3];
    TileUse use;
    // With 3 columns, index 7 is row 7 / 3 = 2, column 7 % 3 = 1.
    if (int err = temp->GetNativeTile(index / temp->GetTileColumns(), index % temp->GetTileColumns(), 0, use.out()))
      return err;
    uint8_t* pixels = use.get()->GetDataPtr();
    const int64_t storage = use.get()->GetAllocatedSize();
    switch (kind) {
      case kQVImageCompressionZlib: {
        // length is signed and comes from the stream. The negative case must be refused before the
        // cast to uint64_t, which would turn it into a huge count.
        if (length < 0 || length > storage) return RecStreamFail(kQVResultInconsistent);
        const int err = QVUtilsLZWDecompress(stream, uint64_t(length), pixels, size_t(storage));
        // A result of -1 is turned into the code for an inconsistent stream; other errors are
        // passed on as they are.
        if (err == -1) return RecStreamFail(kQVResultInconsistent);
        if (err) return err;
        break;
      }
      case kQVImageCompressionUniform: {
        // The first test keeps the read within the pixel buffer on the stack; the second makes the
        // pattern exactly one pixel long, so the fill stays aligned to pixels.
        if (length > kMaxUniformBytes || length != colBytes) return RecStreamFail(kQVResultInconsistent);
        uint8_t pixel[kMaxUniformBytes];
        if (int err = ReadExactly(stream, pixel, uint64_t(length))) return RecStreamFail(err);
        // Fills the whole storage, including the part of an edge tile that lies outside the image.
        QVUtilsMemFillPattern(pixel, size_t(length), pixels, size_t(storage));
        break;
      }
      case kQVImageCompressionRaw: {
        // A raw entry may be shorter than the tile; it then fills just the beginning of the
        // storage.
        if (length < 0 || length > storage) return RecStreamFail(kQVResultInconsistent);
        if (int err = ReadExactly(stream, pixels, uint64_t(length))) return RecStreamFail(err);
        break;
      }
      default:
        return RecStreamFail(kQVResultInconsistent);
    }
    // The pixels were written through the tile's pointer, so the change has to be recorded here.
    use.get()->SetDirty(true);
  }
  return 0;
}
