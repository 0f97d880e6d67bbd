// Opening TIFF files and streams through libtiff, and reading a file's document with the
// thumbnail of its second directory.
#include "CImageFormatTiff.h"

#include <string>

#include "CImageFormatTiffLibrary.h"
#include "CImageLayer.h"
#include "DocResultCodes.h"
#include "ImageFormatFactory.h"
#include "MetaData.h"
#include "QVFileMgr.h"
#include "QVLog.h"
#include "QVRegularFile.h"

namespace {

// The stream under a client handle: reads, seeks and the length; writes are refused.
QVStreamRef StreamOf(thandle_t handle) { return static_cast<QVStreamRef>(handle); }

tmsize_t StreamRead(thandle_t handle, void* buffer, tmsize_t size) {
  if (size <= 0) return 0;
  uint64_t count = 0;
  if (QVStreamRead(StreamOf(handle), buffer, static_cast<uint64_t>(size), &count) != 0) return 0;
  return static_cast<tmsize_t>(count);
}

tmsize_t StreamWrite(thandle_t, void*, tmsize_t) { return 0; }

toff_t StreamSeek(thandle_t handle, toff_t offset, int origin) {
  QVStreamRef stream = StreamOf(handle);
  uint64_t base = 0;
  if (origin == SEEK_CUR) {
    if (QVStreamGetPos2(stream, &base) != 0) return static_cast<toff_t>(-1);
  } else if (origin == SEEK_END) {
    if (QVStreamGetLength2(stream, &base) != 0) return static_cast<toff_t>(-1);
  } else if (origin != SEEK_SET) {
    uint64_t position = 0;
    return QVStreamGetPos2(stream, &position) == 0 ? position : static_cast<toff_t>(-1);
  }
  // Offsets are unsigned; a move before the start or past 2^63 is refused.
  const uint64_t target = base + offset;
  if (target < base && origin == SEEK_SET) return static_cast<toff_t>(-1);
  if (target > (uint64_t{1} << 62)) return static_cast<toff_t>(-1);
  if (QVStreamSetPos2(stream, target) != 0) return static_cast<toff_t>(-1);
  uint64_t position = 0;
  if (QVStreamGetPos2(stream, &position) != 0) return static_cast<toff_t>(-1);
  return position;
}

int StreamClose(thandle_t) { return 0; }

toff_t StreamSize(thandle_t handle) {
  uint64_t length = 0;
  return QVStreamGetLength2(StreamOf(handle), &length) == 0 ? length : 0;
}

std::string FileSystemPath(CFURLRef url) {
  char path[4096];
  if (!CFURLGetFileSystemRepresentation(url, true, reinterpret_cast<UInt8*>(path), sizeof path)) return {};
  return path;
}
}  // namespace

QV_REGISTER_IMAGE_FORMAT(TIFF, CImageFormatTiff);

CImageFormatTiff::CImageFormatTiff() = default;

CImageFormatTiff::~CImageFormatTiff() {
  Close();
  if (fLayerName) CFRelease(fLayerName);
}

int CImageFormatTiff::Open(CFURLRef url, CFStringRef mode) {
  if (!url || !mode) return Logged(kBadParam);
  SetFilePath(url);
  if (int result = TiffBindLibrary(&fLibrary)) return result;
  Close();
  const std::string path = FileSystemPath(url);
  if (path.empty()) return Logged(kBadParam);
  fWriting = !CFStringHasPrefix(mode, CFSTR("r"));
  // "m": no memory mapping, so a file that shrinks under the reader gives a read error. A
  // file to read is opened by the name of the regular file checked here, so a FIFO or a device
  // at the path never reaches the library.
  if (fWriting) {
    fTiff = fLibrary->TIFFOpen(path.c_str(), "w");
  } else {
    QVRegularFile file;
    if (int err = file.Open(path)) return Logged(err);
    fTiff = fLibrary->TIFFOpen(file.Name(), "rm");
  }
  if (!fTiff) return Logged(kFailed);
  if (fLayerName) CFRelease(fLayerName);
  fLayerName = QVFileMgrGetFileNameNoExtCopy(url);
  return 0;
}

int CImageFormatTiff::Open(QVStreamRef stream) {
  if (!stream) return Logged(kBadParam);
  if (int result = TiffBindLibrary(&fLibrary)) return result;
  Close();
  if (int result = HoldStream(stream)) return result;
  fWriting = false;
  fTiff = fLibrary->TIFFClientOpen("dummy", "rm", static_cast<thandle_t>(fStream), StreamRead, StreamWrite, StreamSeek,
                                   StreamClose, StreamSize, nullptr, nullptr);
  if (!fTiff) return Logged(kFailed);
  return 0;
}

int CImageFormatTiff::OpenData(CFDataRef data, CFStringRef mode) {
  if (!data || !mode) return Logged(kBadParam);
  if (!CFStringHasPrefix(mode, CFSTR("r"))) return Logged(kFailed);
  QVStreamRef stream = QVStreamCreateForData(data);
  if (!stream) return Logged(1002);
  int result = Open(stream);
  QVStreamRelease(stream);
  return result;
}

int CImageFormatTiff::Close() {
  if (fTiff && fLibrary) fLibrary->TIFFClose(fTiff);
  fTiff = nullptr;
  return 0;
}

int CImageFormatTiff::CreateDoc(CImageDoc** outDoc) {
  if (!outDoc) return Logged(kBadParam);
  *outDoc = nullptr;
  if (!fTiff || fWriting) return Logged(kFailed);
  CImageDoc* doc = new CImageDoc();
  *outDoc = doc;
  if (int result = ReadDirectoryDoc(fOptions, fProgress, doc)) return result;
  if ((fOptions && fOptions->fSkipThumbnail > 0) || doc->GetThumbnail()) return 0;
  return ReadThumbnail(doc);
}

int CImageFormatTiff::ReadThumbnail(CImageDoc* doc) {
  // A file of exactly two directories whose first names an EXIF directory keeps its
  // thumbnail in the second.
  toff_t exifOffset = 0;
  if (!fLibrary->TIFFSetDirectory(fTiff, 0) || !fLibrary->TIFFGetField(fTiff, TIFFTAG_EXIFIFD, &exifOffset)) return 0;
  if (fLibrary->TIFFNumberOfDirectories(fTiff) != 2 || !fLibrary->TIFFSetDirectory(fTiff, 1)) return 0;
  QVRef<CImageDoc> second(new CImageDoc());
  second->SetMetaData(nullptr);
  if (ReadDirectoryDoc(nullptr, nullptr, second.get()) != 0) return 0;
  CImageLayer* layer = second->GetLayerAtIndex(0);
  if (!layer || !layer->GetImage()) return 0;
  doc->SetThumbnail(layer->GetImage());
  QVMetaDataOrientation orientation = 0;
  MetaData* metaData = doc->GetMetaData();
  if (metaData && metaData->GetOrientation(&orientation) && orientation > 1) return OrientThumbnail(doc, orientation);
  return 0;
}
