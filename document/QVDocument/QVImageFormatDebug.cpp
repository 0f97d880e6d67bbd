// Debugging services of the image-format C interface: an image dumped as a TIFF file, and
// the process-wide lock of the video reader's library.
#include <cstring>
#include <mutex>

#include "CImageLayer.h"
#include "QVFileMgr.h"
#include "QVGuard.h"
#include "QVImageFormatCalls.h"
#include "QVLog.h"

namespace {
// Writes an image to a TIFF file for inspection, and separately keeps one recursive lock for the
// whole process. A dump passes from the public functions into DumpImage, which wraps the caller's
// image in a temporary one-layer document and saves that. The UTF-8 form only converts its strings
// first. A thread may take the lock again while holding it, but must unlock once for each lock, on
// the same thread.
std::recursive_mutex& VideoLibraryMutex() {
  static std::recursive_mutex m;
  return m;
}

int DumpImage(QVImageRef image, CFStringRef name, CFURLRef folder) {
  // The caller's folder is retained so that both branches leave a reference this function owns,
  // and the single release below fits either.
  CFURLRef dir = folder ? static_cast<CFURLRef>(CFRetain(folder)) : nullptr;
  if (!dir) QVFileMgrGetFolderPathCopy(nullptr, kQVFolderHome, CFSTR("+raw"), &dir);
  if (!dir) {
    QV_LOG_EVENT(kQVResultNotCreated);
    return kQVResultNotCreated;
  }
  QVFileMgrCreateDirectory(dir);
  CFStringRef fileName = CFStringCreateWithFormat(nullptr, nullptr, CFSTR("%@.TIFF"), name ? name : CFSTR(""));
  CFURLRef file = CFURLCreateCopyAppendingPathComponent(nullptr, dir, fileName, false);
  CFRelease(fileName);
  CFRelease(dir);
  if (!file) {
    QV_LOG_EVENT(kQVResultNotCreated);
    return kQVResultNotCreated;
  }
  QVFileMgrDeleteFile(file);

  // Saved with its origin at (0, 0), and moved back afterwards.
  const _QVRect bounds = QVImageGetBounds(image);
  // For example, bounds of 300 by 200 at (10, 20) are saved at (0, 0) and then moved back to (10,
  // 20). The caller's own image is changed meanwhile, so no other code should use it during the
  // dump.
  const bool moved = bounds.x != 0 || bounds.y != 0;
  const _QVRect atOrigin{0, 0, bounds.width, bounds.height};
  if (moved) QVImageAdjustOrigin(image, _QVPoint{0, 0});
  QVRef<CImageDoc> doc(new CImageDoc);
  doc->SetImageBounds(atOrigin);
  doc->SetImageMode(QVImageGetColorSpaceType(image), QVImageGetDepth(image));
  doc->fPlanes = QVImageGetNumPlanes(image);
  doc->fDensityUnit = 1;
  doc->fDensityX = doc->fDensityY = 72.0;
  CImageLayer* layer =
      doc->AddLayer(CFSTR("Dump Image"), atOrigin, false, QVImageGetTransparency(image) ? 1 : 0, 0, -1);
  if (layer) layer->SetImage(image);
  int err = QVImageFormatSaveDoc(file, kQVImageFormatTIFF, nullptr, DocRef(doc.get()), nullptr);
  // The layer gives up the image before the origin is restored and before the temporary document
  // is destroyed at the end of the function.
  if (layer) layer->SetImage(nullptr);
  if (moved) QVImageAdjustOrigin(image, _QVPoint{bounds.x, bounds.y});
  CFRelease(file);
  return err;
}
}  // namespace

int QVImageFormatDumpImage(QVImageRef image, CFStringRef name, CFURLRef folder) {
  if (!image) {
    QV_LOG_EVENT(kQVResultInvalidRequest);
    return kQVResultInvalidRequest;
  }
  return QVGuard([&] { return DumpImage(image, name, folder); });
}

int QVImageFormatDumpImageUTF8(QVImageRef image, const char* name, const char* folder) {
  CFStringRef nameText = name ? CFStringCreateWithCString(nullptr, name, kCFStringEncodingUTF8) : nullptr;
  // The last argument marks the path as a directory. A null folder stays null, which makes
  // DumpImage look up its default folder.
  CFURLRef folderURL = folder ? CFURLCreateFromFileSystemRepresentation(nullptr, reinterpret_cast<const UInt8*>(folder),
                                                                        static_cast<CFIndex>(strlen(folder)), true)
                              : nullptr;
  int err = QVImageFormatDumpImage(image, nameText, folderURL);
  if (err && err != kQVResultCancelled) QV_LOG_EVENT(err);
  if (nameText) CFRelease(nameText);
  if (folderURL) CFRelease(folderURL);
  return err;
}

void QVImageFormatLockFFMPEG(bool lock) {
  if (lock)
    VideoLibraryMutex().lock();
  else
    VideoLibraryMutex().unlock();
}
