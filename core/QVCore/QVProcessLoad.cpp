// Exported code loading: bundles and shared libraries by path, and their symbols. Only
// absolute paths and plain library names are loaded, never code that others may change.
#include <CoreFoundation/CFBundle.h>
#include <CoreFoundation/CFString.h>
#include <CoreFoundation/CFURL.h>
#include <dlfcn.h>

#include <cerrno>
#include <string>

#include "BaseProcessLoadCheck.h"
#include "QVGuard.h"
#include "QVLog.h"
#include "QVProcess.h"

namespace {
constexpr int kProcessLoadNotLoaded = -1;
constexpr CFIndex kProcessLoadMaxSymbolLength = 255;

// The file-system path of a URL as given, never resolved against the working folder: a
// relative URL stays relative (a plain library name, or refused when it has a slash).
std::string ProcessLoadPathOf(CFURLRef url) {
  CFStringRef path = CFURLCopyFileSystemPath(url, kCFURLPOSIXPathStyle);
  if (!path) return {};
  std::string result;
  CFIndex size = CFStringGetMaximumSizeOfFileSystemRepresentation(path);
  if (size > 0) {
    result.resize(static_cast<size_t>(size));
    if (CFStringGetFileSystemRepresentation(path, result.data(), size))
      result.resize(std::char_traits<char>::length(result.c_str()));
    else
      result.clear();
  }
  CFRelease(path);
  return result;
}

bool ProcessLoadCodeTrusted(CFBundleRef bundle) {
  CFURLRef executable = CFBundleCopyExecutableURL(bundle);
  if (!executable) return false;
  std::string path = ProcessLoadPathOf(executable);
  CFRelease(executable);
  return BaseProcessMayLoadPath(path, nullptr) && path.find('/') != std::string::npos;
}

bool ProcessLoadSymbolName(CFStringRef name, char (&buffer)[kProcessLoadMaxSymbolLength + 1]) {
  return name && CFStringGetCString(name, buffer, sizeof buffer, kCFStringEncodingASCII);
}
}  // namespace

extern "C" {

int QVProcessLoadFramework(CFURLRef bundleURL, CFBundleRef* outBundle) {
  if (!bundleURL || !outBundle) {
    QV_LOG_EVENT(kQVResultBadParam);
    return kQVResultBadParam;
  }
  *outBundle = nullptr;
  return QVGuard([&] {
    if (!BaseProcessFolderTrusted(ProcessLoadPathOf(bundleURL))) {
      QV_LOG_EVENT(kProcessLoadNotLoaded);
      return kProcessLoadNotLoaded;
    }
    CFBundleRef bundle = CFBundleCreate(kCFAllocatorDefault, bundleURL);
    if (!bundle) {
      QV_LOG_EVENT(kProcessLoadNotLoaded);
      return kProcessLoadNotLoaded;
    }
    *outBundle = bundle;
    return 0;
  });
}

int QVProcessGetFunctionPointForName(CFBundleRef bundle, CFStringRef name, void** outFunction) {
  if (!bundle || !name || !outFunction) {
    QV_LOG_EVENT(kQVResultBadParam);
    return kQVResultBadParam;
  }
  *outFunction = nullptr;
  return QVGuard([&] {
    // The bundle's code is checked before its first load.
    if (!CFBundleIsExecutableLoaded(bundle) && !ProcessLoadCodeTrusted(bundle)) {
      QV_LOG_EVENT(kProcessLoadNotLoaded);
      return kProcessLoadNotLoaded;
    }
    void* function = CFBundleGetFunctionPointerForName(bundle, name);
    if (!function) return kProcessLoadNotLoaded;  // an absent symbol is an answer, not a failure
    *outFunction = function;
    return 0;
  });
}

int QVProcessLoadDylib(CFURLRef fileURL, void** outLibrary) {
  if (!fileURL || !outLibrary) {
    QV_LOG_EVENT(kQVResultBadParam);
    return kQVResultBadParam;
  }
  *outLibrary = nullptr;
  return QVGuard([&] {
    std::string resolved;
    if (!BaseProcessMayLoadPath(ProcessLoadPathOf(fileURL), &resolved)) {
      QV_LOG_EVENT(kProcessLoadNotLoaded);
      return kProcessLoadNotLoaded;
    }
    void* library = dlopen(resolved.c_str(), RTLD_LOCAL | RTLD_LAZY);
    if (!library) {
      QV_LOG_EVENT(kProcessLoadNotLoaded);
      return kProcessLoadNotLoaded;
    }
    *outLibrary = library;
    return 0;
  });
}

int QVProcessGetDylibFunctionPointForName(void* library, CFStringRef name, void** outFunction) {
  if (!library || !name || !outFunction) {
    QV_LOG_EVENT(kQVResultBadParam);
    return kQVResultBadParam;
  }
  *outFunction = nullptr;
  char symbol[kProcessLoadMaxSymbolLength + 1];
  if (!ProcessLoadSymbolName(name, symbol)) return kProcessLoadNotLoaded;
  void* function = dlsym(library, symbol);
  if (!function) return kProcessLoadNotLoaded;
  *outFunction = function;
  return 0;
}

int QVProcessUnloadDylib(void* library) {
  if (library) dlclose(library);
  return 0;
}

int QVProcessOpenFrameworkAgain(CFStringRef bundleID, void** outLibrary) {
  if (!bundleID || !outLibrary) {
    QV_LOG_EVENT(kQVResultBadParam);
    return kQVResultBadParam;
  }
  *outLibrary = nullptr;
  return QVGuard([&] {
    CFBundleRef bundle = CFBundleGetBundleWithIdentifier(bundleID);
    if (!bundle) return 0;
    CFURLRef executable = CFBundleCopyExecutableURL(bundle);
    if (!executable) return 0;
    std::string path = ProcessLoadPathOf(executable);
    CFRelease(executable);
    std::string resolved;
    if (path.find('/') == std::string::npos || !BaseProcessMayLoadPath(path, &resolved)) {
      QV_LOG_EVENT(EACCES);
      return EACCES;
    }
    errno = 0;
    void* library = dlopen(resolved.c_str(), RTLD_LAZY);
    if (!library) {
      int err = errno != 0 ? errno : ENOENT;
      QV_LOG_EVENT(err);
      return err;
    }
    *outLibrary = library;
    return 0;
  });
}

}  // extern "C"
