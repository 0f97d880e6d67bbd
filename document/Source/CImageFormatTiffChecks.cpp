// Checks of a TIFF directory that libtiff does not make: the photometric interpretation as
// stored, and whether the strips or tiles can hold the pixels the directory claims.
#include <cstdint>
#include <cstdio>

#include "CImageFormatTiff.h"
#include "CImageFormatTiffLibrary.h"
#include "DecodeLimits.h"
#include "DocResultCodes.h"
#include "QVLog.h"

namespace {

// These checks compare what a directory claims with what the file actually stores, before pixel
// memory is spent on it. StoredEntry walks the raw entries of the current directory through
// libtiff's own read and seek procedures, because libtiff's field calls may answer with a repaired
// value. CheckStoredData works out the bytes the pixels need, requires each strip or tile to lie
// inside the file, and weighs their total against the need at the compression's largest expansion.
// Both use the open fTiff and the bound fLibrary.
constexpr uint64_t kTiffMaxEntriesScanned = 65535;

// The most one stored byte can unpack to; 0 when the coding has no bound checked here.
uint64_t TiffChecksMaxExpansion(uint16_t compression) {
  switch (compression) {
    case COMPRESSION_NONE:
      return 1;
    case COMPRESSION_PACKBITS:
      return kPackBitsMaxExpansion;
    case COMPRESSION_LZW:
      return kLzwMaxExpansion;
    case COMPRESSION_ADOBE_DEFLATE:
    case COMPRESSION_DEFLATE:
      return kDeflateMaxExpansion;
    default:
      return 0;
  }
}

// Puts the bytes together in the file's order, not the machine's: 01 02 gives 0x0102 when big is
// set and 0x0201 when it is not.
uint64_t TiffChecksUnpack(const uint8_t* p, int bytes, bool big) {
  uint64_t value = 0;
  for (int i = 0; i < bytes; ++i) value |= uint64_t{p[big ? i : bytes - 1 - i]} << (8 * (bytes - 1 - i));
  return value;
}

}  // namespace

int CImageFormatTiff::StoredEntry(uint16_t tag, uint64_t* outCount, uint64_t* outValue) {
  const TiffLibrary& lib = *fLibrary;
  *outCount = *outValue = 0;
  const bool bigTiff = lib.TIFFIsBigTIFF(fTiff) != 0;
  const bool big = lib.TIFFIsBigEndian(fTiff) != 0;
  thandle_t handle = lib.TIFFClientdata(fTiff);
  TIFFReadWriteProc read = lib.TIFFGetReadProc(fTiff);
  TIFFSeekProc seek = lib.TIFFGetSeekProc(fTiff);
  const uint64_t offset = lib.TIFFCurrentDirOffset(fTiff);
  // libtiff seeks before each read of its own, so the handle's position may be moved here.
  if (seek(handle, offset, SEEK_SET) != offset) return Logged(kQVDocErrTiffRange);
  // A classic entry is tag 2, type 2, count 4 and value 4 bytes, 12 in all; a BigTIFF entry has
  // 8-byte count and value, 20 in all, which is what sizes the buffer below.
  const int countBytes = bigTiff ? 8 : 2, entryBytes = bigTiff ? 20 : 12, valueBytes = bigTiff ? 8 : 4;
  uint8_t entry[20];
  if (read(handle, entry, countBytes) != countBytes) return Logged(kQVDocErrTiffRange);
  const uint64_t entries = TiffChecksUnpack(entry, countBytes, big);
  // A classic directory's 16-bit count cannot exceed the cap; it bounds the loop for BigTIFF,
  // whose count has 64 bits.
  for (uint64_t i = 0; i < entries && i < kTiffMaxEntriesScanned; ++i) {
    if (read(handle, entry, entryBytes) != entryBytes) return Logged(kQVDocErrTiffRange);
    if (TiffChecksUnpack(entry, 2, big) != tag) continue;
    const uint64_t type = TiffChecksUnpack(entry + 2, 2, big);
    *outCount = TiffChecksUnpack(entry + 4, valueBytes, big);
    const uint8_t* value = entry + 4 + valueBytes;
    // A short value sits at the start of its field, so just its own 2 bytes are unpacked: in a
    // big-endian file, taking all 4 would turn 2 into 131072.
    if (*outCount == 1 && type == TIFF_SHORT) *outValue = TiffChecksUnpack(value, 2, big);
    if (*outCount == 1 && type == TIFF_LONG) *outValue = TiffChecksUnpack(value, 4, big);
    if (*outCount == 1 && type == TIFF_LONG8 && bigTiff) *outValue = TiffChecksUnpack(value, 8, big);
    // Another type, or a count other than 1, also ends here with the value left at 0, so a caller
    // that looks for 0 has to test the count as well.
    return 0;
  }
  return kQVDocErrTiffRange;
}

int CImageFormatTiff::CheckStoredData(const Layout& layout) {
  const TiffLibrary& lib = *fLibrary;
  const uint64_t fileLength = lib.TIFFGetSizeProc(fTiff)(lib.TIFFClientdata(fTiff));
  uint64_t* offsets = nullptr;
  uint64_t* counts = nullptr;
  uint32_t pieces = 0;
  uint64_t needed = 0;
  if (layout.tiled) {
    pieces = lib.TIFFNumberOfTiles(fTiff);
    if (!lib.TIFFGetField(fTiff, TIFFTAG_TILEOFFSETS, &offsets) ||
        !lib.TIFFGetField(fTiff, TIFFTAG_TILEBYTECOUNTS, &counts))
      return Logged(kQVDocErrShortData);
    // Edge tiles are stored at full size, so whole tiles are counted, padding included.
    needed = uint64_t(pieces) * static_cast<uint64_t>(lib.TIFFTileSize(fTiff));
  } else {
    pieces = lib.TIFFNumberOfStrips(fTiff);
    if (!lib.TIFFGetField(fTiff, TIFFTAG_STRIPOFFSETS, &offsets) ||
        !lib.TIFFGetField(fTiff, TIFFTAG_STRIPBYTECOUNTS, &counts))
      return Logged(kQVDocErrShortData);
    const bool separate = layout.planar == PLANARCONFIG_SEPARATE;
    const uint64_t perPixel = separate ? 1 : layout.samples;
    const uint64_t rowBytes = (uint64_t{layout.width} * perPixel * layout.bitsPerSample + 7) / 8;
    // Rows are rounded up to whole bytes per plane: 10 one-bit pixels take 2 bytes. An 8-bit RGB
    // row of 100 pixels needs 300 bytes interleaved, or 100 in each of three planes.
    needed = rowBytes * layout.height * (separate ? layout.samples : 1);
  }
  if (pieces == 0 || !offsets || !counts) return Logged(kQVDocErrShortData);
  // libtiff reads a single count of 0 as "to the end of the file"; the file says it has none.
  uint64_t entryCount = 0, storedCount = 0;
  if (pieces == 1 &&
      StoredEntry(layout.tiled ? TIFFTAG_TILEBYTECOUNTS : TIFFTAG_STRIPBYTECOUNTS, &entryCount, &storedCount) == 0 &&
      entryCount == 1 && storedCount == 0) {
    QVLogUTF8("TIFF: the image's only strip or tile holds no data.\n");
    return Logged(kQVDocErrShortData);
  }
  uint64_t stored = 0;
  for (uint32_t i = 0; i < pieces; ++i) {
    // The offset is tested first so that the subtraction cannot wrap. In a file of 1000 bytes, a
    // strip at 900 with 200 bytes is refused, since only 100 remain.
    if (counts[i] == 0 || offsets[i] > fileLength || counts[i] > fileLength - offsets[i]) {
      QVLogUTF8("TIFF: strip or tile %u of %u holds no data within the file.\n", i, pieces);
      return Logged(kQVDocErrShortData);
    }
    stored += counts[i];
  }
  uint16_t compression = COMPRESSION_NONE;
  lib.TIFFGetFieldDefaulted(fTiff, TIFFTAG_COMPRESSION, &compression);
  const uint64_t expansion = TiffChecksMaxExpansion(compression);
  if (expansion == 0) return 0;
  // Rounded up, so a remainder still asks for a byte: were the factor 64, 1000 needed bytes would
  // ask for 16 stored ones.
  return CheckDataSize((needed + expansion - 1) / expansion, stored);
}
