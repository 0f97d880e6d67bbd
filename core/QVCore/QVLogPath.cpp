// Where log files live: the product family's folder in the per-user
// application-support folder, or a subfolder of it.
#include <CoreFoundation/CFURL.h>

#include "BaseCF.h"
#include "QVDir.h"
#include "QVFileMgr.h"
#include "QVGuard.h"
#include "QVLog.h"

extern "C" int QVLogGetLogFilePathCopy(CFStringRef subfolder, CFStringRef fileName, CFURLRef* outURL) {
  if (!fileName || !outURL) {
    QV_LOG_EVENT(kQVResultBadParam);
    return kQVResultBadParam;
  }
  return QVGuard([&]() -> int {
    CFHolder<CFMutableStringRef> software(QVDir::createSoftwareDirectoryName());
    if (!software) return kQVResultNotCreated;
    CFURLRef folder = nullptr;
    int result = QVFileMgrGetFolderPathCopy(nullptr, kQVFolderApplicationSupport, software.get(), &folder);
    if (result != 0 || !folder) return result != 0 ? result : kQVResultFailed;
    if (subfolder && CFStringGetLength(subfolder) > 0) {
      CFURLRef inner = CFURLCreateCopyAppendingPathComponent(kCFAllocatorDefault, folder, subfolder, true);
      CFRelease(folder);
      folder = inner;
      if (!folder) return kQVResultNotCreated;
    }
    result = QVFileMgrCreateDirectory(folder);
    if (result == 0) *outURL = CFURLCreateCopyAppendingPathComponent(kCFAllocatorDefault, folder, fileName, false);
    CFRelease(folder);
    return result;
  });
}
