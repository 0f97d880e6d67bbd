// The EXIF thumbnail directory: built from an image as a JPEG, and read back from directory 1.
#include <CoreFoundation/CoreFoundation.h>

#include <vector>

#include "QVImageFormat.h"
#include "QVLog.h"
#include "TiffDoc.h"
#include "TiffMetaDataUtils.h"

namespace {

// Moves a thumbnail between an image object and the TIFF directory that describes it. Storing
// encodes the image to JPEG in memory first, then adds a directory with its size, resolution and
// bytes. Loading checks the compression, offset and count entries of directory 1, reads that range
// from the document's stream and decodes it. A document without a usable thumbnail entry gives
// success and a null image, so callers must test the image as well as the code.
constexpr uint32_t kThumbTagXResolution = 282, kThumbTagYResolution = 283, kThumbTagResolutionUnit = 296;

int EncodeJpeg(QVImageRef image, std::vector<uint8_t>* out) {
  CFDataRef data = nullptr;
  int rc = QVImageFormatSaveImageToData(image, kQVImageFormatJPEG, &data);
  // Success without data becomes an error here, because the next line reads through the pointer.
  if (rc == 0 && !data) rc = kQVDocErrNoReaderOrDocument;
  if (rc == 0) out->assign(CFDataGetBytePtr(data), CFDataGetBytePtr(data) + CFDataGetLength(data));
  if (data) CFRelease(data);
  return rc;
}

int DecodeJpeg(const std::vector<uint8_t>& bytes, QVImageRef* outImage) {
  CFDataRef data = CFDataCreate(kCFAllocatorDefault, bytes.data(), CFIndex(bytes.size()));
  if (!data) return kQVResultNoMemory;
  int rc = QVImageFormatCreateImageFromData(data, kQVImageFormatJPEG, outImage);
  CFRelease(data);
  return rc;
}

}  // namespace

int TiffMetaDataUtils::CreateThumbnail(TiffDoc* doc, QVImageRef image) {
  // Tested before the document: no image means nothing to store, which is success even with a null
  // document.
  if (!image) return 0;
  if (!doc) return kQVResultBadParam;
  std::vector<uint8_t> jpeg;
  int rc = EncodeJpeg(image, &jpeg);
  if (rc != 0) return rc;
  // Added only once the encoding has succeeded, so a failed encode leaves no half-filled directory
  // behind.
  TiffIFD* dir = doc->AddIFD();
  dir->SetInt32(kTiffTagImageWidth, int32_t(QVImageGetWidth(image)));
  dir->SetInt32(kTiffTagImageLength, int32_t(QVImageGetHeight(image)));
  dir->SetInt32(kTiffTagJpegIFByteCount, int32_t(jpeg.size()));
  dir->SetInt32(kTiffTagJpegIFOffset, 0);  // set when written
  dir->SetInt32(kTiffTagCompression, 6);   // JPEG, as EXIF readers expect of thumbnails
  dir->SetRational(kThumbTagXResolution, QVRational{72, 1});
  dir->SetRational(kThumbTagYResolution, QVRational{72, 1});
  dir->SetInt32(kThumbTagResolutionUnit, 2);
  dir->SetJpegData(jpeg);
  return 0;
}

int TiffMetaDataUtils::LoadThumbnail(TiffDoc* doc, QVImageRef* outImage) {
  if (!outImage) return kQVResultBadParam;
  *outImage = nullptr;
  if (!doc || doc->GetIFDCount() < 2 || !doc->GetStream()) return 0;
  const TiffIFD* dir = doc->GetIFD(1);
  const TiffIFDEntry* compression = dir->GetEntry(kTiffTagCompression);
  const TiffIFDEntry* offset = dir->GetEntry(kTiffTagJpegIFOffset);
  const TiffIFDEntry* count = dir->GetEntry(kTiffTagJpegIFByteCount);
  if (!compression || !offset || !count || compression->GetInts().empty() || offset->GetInts().empty() ||
      count->GetInts().empty())
    return 0;
  const uint32_t size = count->GetInts()[0];
  // Clearing the lowest bit lets 6 and 7 both pass (7 & ~1 is 6), while 1 becomes 0 and is
  // refused.
  if (size == 0 || (compression->GetInts()[0] & ~1u) != 6) return 0;
  const uint64_t start = offset->GetInts()[0];
  const uint64_t length = doc->GetStreamLength();
  // The first test keeps the subtraction from wrapping. With length 1000 and start 900, a size of
  // 200 exceeds the 100 bytes left. This also bounds the allocation below by the stream's length.
  if (start > length || size > length - start) return 0;  // beyond the block: nothing to read

  std::vector<uint8_t> bytes(size);
  QVStreamRef stream = doc->GetStream();
  int rc = QVStreamSetPos(stream, start);
  uint64_t got = 0;
  if (rc == 0) rc = QVStreamRead(stream, bytes.data(), size, &got);
  if (rc == 0 && got != size) rc = kQVDocErrTiffRange;
  if (rc == 0) rc = DecodeJpeg(bytes, outImage);
  // A cancelled decode is returned to the caller but not logged.
  if (rc != 0 && rc != kQVResultCancelled) QVLogUTF8("EXIF: thumbnail not decoded (%d)\n", rc);
  return rc;
}
