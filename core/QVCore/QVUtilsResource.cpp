// Reading a whole file from a bundle's resources folder.
#include <CoreFoundation/CFURL.h>

#include <cerrno>

#include "QVFileMgr.h"
#include "QVGuard.h"
#include "QVLog.h"
#include "QVUtilsString.h"
#include "QVUtilsValues.h"

namespace {

// A relative name inside the resources folder: not empty, not absolute, no ".." part.
bool IsInsideName(const std::string& name) {
  if (name.empty() || name[0] == '/') return false;
  size_t start = 0;
  for (;;) {
    const size_t end = name.find('/', start);
    if (name.compare(start, end == std::string::npos ? std::string::npos : end - start, "..") == 0) return false;
    if (end == std::string::npos) return true;
    start = end + 1;
  }
}

// Reads the named file of the bundle's resources folder into a new CFData.
int ReadResource(CFStringRef bundleIdentifier, CFStringRef resourceName, CFDataRef* outData) {
  if (!IsInsideName(QVUtilsCFStringToStdString(resourceName))) {
    QV_LOG_EVENT(kQVResultBadParam);
    return kQVResultBadParam;
  }
  CFURLRef folder = nullptr;
  int rc = QVFileMgrGetFolderPathCopy(bundleIdentifier, kQVFolderResources, nullptr, &folder);
  if (rc != 0) {
    QV_LOG_EVENT(rc);
    return rc;
  }
  if (!folder) {
    QV_LOG_EVENT(ENOENT);
    return ENOENT;
  }
  CFURLRef file = CFURLCreateCopyAppendingPathComponent(kCFAllocatorDefault, folder, resourceName, false);
  CFRelease(folder);
  if (!file) {
    QV_LOG_EVENT(kQVResultNotCreated);
    return kQVResultNotCreated;
  }
  rc = QVFileMgrGetFileContentsCopy(file, outData);
  CFRelease(file);
  if (rc != 0) QV_LOG_EVENT(rc);
  return rc;
}

}  // namespace

extern "C" {

int QVUtilsGetBlobResourceCopy(CFStringRef bundleIdentifier, void*, CFStringRef resourceName, CFDataRef* outData) {
  if (!resourceName || !outData) {
    QV_LOG_EVENT(kQVResultBadParam);
    return kQVResultBadParam;
  }
  *outData = nullptr;
  return QVGuard([&] { return ReadResource(bundleIdentifier, resourceName, outData); });
}

}  // extern "C"
