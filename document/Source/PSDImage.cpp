// Whole-image pixel form of layered files.
#include "PSDImage.h"

#include <vector>

#include "CImageFormat.h"
#include "PSDPixelStorage.h"
#include "PSDSupport.h"

// Writes an image to a stream and reads it back in a form where a compression code comes first,
// then a table of sizes, then the planes one after the other. Init has to come first, since Write
// and Read both work on the stream and settings it stores. Write reserves the table, writes the
// planes and goes back to fill in the sizes; Read loads the table first and uses it to find how
// many bytes each plane takes. Read takes the compression from the stream, not from Init.
void PSDImage::Init(QVStreamRef stream, int16_t compression, int32_t jpegQuality, int32_t version, bool load8As16,
                    QVProgressRef progress) {
  fStream = stream;
  fCompression = compression;
  fJpegQuality = jpegQuality;
  fVersion = version;
  fLoad8As16 = load8As16;
  fProgress = progress;
}

int PSDImage::Write(QVImageRef image) {
  if (!fStream || !image) return kQVResultBadParam;
  if (fCompression < kPSDCompressionRaw || fCompression > kPSDCompressionZipPrediction) return kQVResultUnsupported;
  const int32_t planes = QVImageGetNumPlanes(image);
  const int32_t height = QVImageGetHeight(image);
  const bool zip = fCompression == kPSDCompressionZip || fCompression == kPSDCompressionZipPrediction;
  int err = QVStreamWriteInt16(fStream, fCompression);
  uint64_t tablePos = 0;
  // Marks where the size table starts; RLE and ZIP both return here after the planes. Raw has no
  // table, so its planes start at this point.
  if (err == 0) err = QVStreamGetPos(fStream, &tablePos);
  if (err == 0 && fCompression == kPSDCompressionRLE)
    err = QVStreamWritePad(fStream, uint64_t(planes) * uint64_t(height) * GetPSDRowByteCountLength(fVersion));
  // Each plane is a separate ZIP stream here, unlike the composite in PSDDoc, which packs all
  // planes into one. The placeholders must take as many bytes as the final entries: three planes
  // with four-byte lengths need 3 * (2 + 4) = 18.
  for (int32_t plane = 0; zip && err == 0 && plane < planes; ++plane) {
    err = QVStreamWriteInt16(fStream, 0);
    if (err == 0) err = WritePSDValue(fStream, fVersion, 0);
  }
  if (fProgress) QVProgressDoProgressBeginStage(fProgress, 4, CFSTR("Composite"), planes);
  PSDPixelStorage storage(fLoad8As16, false);
  std::vector<uint32_t> allCounts;
  std::vector<uint64_t> lengths;
  for (int32_t plane = 0; plane < planes && err == 0; ++plane) {
    uint64_t begin = 0, end = 0;
    std::vector<uint32_t> counts;
    QVStreamGetPos(fStream, &begin);
    err = storage.WriteChannelPixels(fStream, image, fCompression, fJpegQuality, plane, fVersion, &counts);
    QVStreamGetPos(fStream, &end);
    // Measured from stream positions around the plane, so it is the packed size.
    lengths.push_back(end - begin);
    allCounts.insert(allCounts.end(), counts.begin(), counts.end());
    if (err == 0 && fProgress) err = QVProgressDoProgressUpdateStage(fProgress, plane + 1);
  }
  uint64_t end = 0;
  if (err == 0) err = QVStreamGetPos(fStream, &end);
  if (err == 0 && (fCompression == kPSDCompressionRLE || zip)) err = QVStreamSetPos(fStream, tablePos);
  if (err == 0 && fCompression == kPSDCompressionRLE)
    for (uint32_t count : allCounts)
      if (err == 0) err = WritePSDRowByteCount(fStream, fVersion, count);
  for (size_t plane = 0; zip && err == 0 && plane < lengths.size(); ++plane) {
    err = QVStreamWriteInt16(fStream, 0);
    if (err == 0) err = WritePSDValue(fStream, fVersion, lengths[plane]);
  }
  // Leaves the stream behind the last plane, whichever table was filled in, so that the caller can
  // go on writing there.
  if (err == 0) err = QVStreamSetPos(fStream, end);
  if (fProgress) QVProgressDoProgressEndStage(fProgress);
  return err;
}

int PSDImage::Read(_QVRect rect, int32_t depth, int32_t planes, int32_t colorSpace, uint64_t end,
                   QVImageRef* outImage) {
  if (!outImage) return kQVResultBadParam;
  *outImage = nullptr;
  if (!fStream) return kQVResultBadParam;
  if (planes < 1 || planes > kPSDMaxChannels || (depth != 8 && depth != 16)) return PSD_LAYOUT_ERROR;
  // The size is checked before anything is allocated from it.
  int err = CImageFormat::CheckPixelCount(rect.width, rect.height);
  int16_t compression = 0;
  if (err == 0) err = ReadCompression(fStream, &compression);
  if (err) return err;
  if (compression < kPSDCompressionRaw || compression > kPSDCompressionZipPrediction) return kQVResultUnsupported;
  PSDPixelStorage storage(fLoad8As16, false);
  PSDPlaneFormat format{rect.width, rect.height, storage.FileSampleBytes(depth), fVersion};
  const bool zip = compression == kPSDCompressionZip || compression == kPSDCompressionZipPrediction;
  std::vector<uint32_t> counts;
  std::vector<uint64_t> lengths;
  if (compression == kPSDCompressionRLE) {
    const uint64_t rows = uint64_t(planes) * uint64_t(rect.height);
    // The table must fit in the bytes left before the vector is sized: 4 planes of 10 rows with
    // two-byte counts need 80 bytes. A wrong height thus ends in a layout error and not in a huge
    // allocation.
    if (rows * uint64_t(GetPSDRowByteCountLength(fVersion)) > PSDBytesLeft(fStream, end)) return PSD_LAYOUT_ERROR;
    counts.resize(size_t(rows));
    for (uint32_t& count : counts)
      if ((err = ReadPSDRowByteCount(fStream, fVersion, &count))) return err;
  } else if (zip) {
    if (uint64_t(planes) * uint64_t(2 + GetPSDValueLength(fVersion)) > PSDBytesLeft(fStream, end))
      return PSD_LAYOUT_ERROR;
    for (int32_t plane = 0; plane < planes; ++plane) {
      int16_t id = 0;
      uint64_t length = 0;
      // The entry's id is read only to get past it; planes are taken in the order in which they
      // are stored.
      if ((err = QVStreamReadInt16(fStream, &id)) || (err = ReadPSDValue(fStream, fVersion, &length))) return err;
      lengths.push_back(length);
    }
  }
  QVImageRef image = nullptr;
  if ((err = QVImageCreateWithParams2({0, 0, rect.width, rect.height}, depth, planes, colorSpace, planes > 3 ? 1 : 0,
                                      kQVImageDataSourceTiled, &image)))
    return err;
  if (fProgress) QVProgressDoProgressBeginStage(fProgress, 4, CFSTR("Composite"), planes);
  for (int32_t plane = 0; plane < planes && err == 0; ++plane) {
    std::vector<uint8_t> bytes;
    uint64_t length = PSDBytesLeft(fStream, end);
    const uint32_t* rowCounts = nullptr;
    if (compression == kPSDCompressionRLE) {
      // The counts lie plane after plane, so plane 2 of an image 100 rows high starts at entry
      // 200. The plane's packed length is the sum of its own rows.
      rowCounts = counts.data() + size_t(plane) * size_t(rect.height);
      length = 0;
      for (int32_t row = 0; row < rect.height; ++row) length += rowCounts[row];
    } else if (zip) {
      length = lengths[size_t(plane)];
    } else {
      // Raw planes have no size entry, so their length follows from the width, height and sample
      // size.
      length = format.PlaneBytes();
    }
    // The limit is tested again for each plane, because the bytes left shrink as planes are
    // consumed.
    if (length > PSDBytesLeft(fStream, end)) err = PSD_LAYOUT_ERROR;
    if (err == 0) err = PSDDecodeChannel(fStream, compression, length, format, rowCounts, &bytes);
    if (err == 0) err = storage.PutPlane(image, plane, bytes);
    if (err == 0 && fProgress) err = QVProgressDoProgressUpdateStage(fProgress, plane + 1);
  }
  if (fProgress) QVProgressDoProgressEndStage(fProgress);
  if (err) {
    // A partly filled image is not handed out; *outImage stays null on failure.
    QVImageRelease(image);
    return err;
  }
  *outImage = image;
  return 0;
}
