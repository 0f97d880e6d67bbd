// The in-place update of a freshly written TIFF file: the EXIF and GPS directories of the
// metadata are appended and directory 0's placeholder pointers are set to them.
#include <CoreFoundation/CoreFoundation.h>

#include "ExifDoc.h"
#include "QVLog.h"
#include "TiffDoc.h"
#include "TiffMetaDataUtils.h"
#include "TiffStreamIO.h"

namespace {

// Appends the directory at the end of the file (at an even offset) and points the entry
// of the tag in the file's first directory at it; a file without that entry is left alone.
int AppendDirectory(QVStreamRef stream, uint32_t tag, TiffIFD* directory) {
  uint64_t entryPosition = 0;
  int rc = TiffDoc::GetTagOffset(stream, tag, &entryPosition);
  if (rc != 0 || entryPosition == 0) return rc;
  uint64_t length = 0;
  rc = QVStreamGetLength(stream, &length);
  if (rc != 0) return rc;
  const uint64_t start = length + (length & 1);
  if (start > 0xFFFFFFFFull - 1) return kQVDocErrTiffRange;  // beyond 32-bit offsets
  rc = QVStreamSetPos(stream, length);
  if (rc == 0 && start != length) rc = QVStreamWritePad(stream, 1);
  if (rc == 0) rc = directory->Write(stream);
  if (rc == 0) rc = tiffio::Patch32(stream, entryPosition + 8, uint32_t(start));
  return rc;
}

}  // namespace

int TiffMetaDataUtils::AppendToTiffFile(MetaDataModel* model, QVImageRef thumbnail, CFURLRef file) {
  // The thumbnail directory is never written into the file, so no thumbnail is made for it.
  (void)thumbnail;
  if (!model || !file) return kQVResultBadParam;
  QVStreamRef stream = QVStreamCreateForFile(file, CFSTR("r+"));
  if (!stream) return kQVResultNoMemory;
  int rc = QVStreamOpen(stream);
  TiffDoc* built = nullptr;
  if (rc == 0) rc = ExifDoc::CreateExifDoc(model, nullptr, kQVStreamByteOrderLittleEndian, &built);
  QVRef<TiffDoc> doc(built);
  const TiffIFD* ifd0 = doc ? doc->GetIFD(0) : nullptr;
  for (uint32_t tag : {uint32_t(kTiffTagExifIFD), uint32_t(kTiffTagGPSIFD)}) {
    if (rc != 0 || !ifd0) break;
    const TiffIFDEntry* pointer = ifd0->GetEntry(tag);
    if (pointer && pointer->GetIFD()) rc = AppendDirectory(stream, tag, pointer->GetIFD());
  }
  const int closed = QVStreamClose(stream);
  QVStreamRelease(stream);
  if (rc == 0) rc = closed;
  if (rc != 0 && rc != kQVResultCancelled) QVLogUTF8("TIFF: metadata not written into the file (%d)\n", rc);
  return rc;
}
