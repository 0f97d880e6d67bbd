// Finding and loading the framework's run-time libraries.
#include "CodecLibrary.h"

#include <CoreFoundation/CFURL.h>
#include <dlfcn.h>

#include <cstdlib>
#include <cstring>

#include "QVFileMgr.h"
#include "QVLog.h"
#include "QVProcess.h"

namespace {
constexpr int kNotLoaded = -1;
constexpr const char* kPrivateFolderName = "qvdocument17";
constexpr const char* kOverrideVariable = "QVDOC_CODEC_DIR";

int OpenPath(const std::string& path, void** outLibrary) {
  CFURLRef url = QVFileMgrCreateFileSystemRepresentation(path.c_str(), false);
  if (!url) {
    QV_LOG_EVENT(kNotLoaded);
    return kNotLoaded;
  }
  int result = QVProcessLoadDylib(url, outLibrary);  // applies the loader rule, logs refusals
  CFRelease(url);
  return result;
}
}  // namespace

std::string CodecLibrary::PrivateFolder() {
  Dl_info info{};
  if (!dladdr(reinterpret_cast<void*>(&CodecLibrary::PrivateFolder), &info) || !info.dli_fname ||
      info.dli_fname[0] != '/')
    return {};
  std::string file = info.dli_fname;
  return file.substr(0, file.find_last_of('/') + 1) + kPrivateFolderName;
}

std::string CodecLibrary::OverrideFolder() {
  const char* folder = std::getenv(kOverrideVariable);
  return folder ? std::string(folder) : std::string();
}

int CodecLibrary::OpenPrivate(const char* fileName, void** outLibrary) {
  *outLibrary = nullptr;
  std::string folder = OverrideFolder();
  if (folder.empty()) folder = PrivateFolder();
  // Only an absolute folder is searched, never the working folder.
  if (folder.empty() || folder[0] != '/' || !fileName || std::strchr(fileName, '/')) {
    QV_LOG_EVENT(kNotLoaded);
    return kNotLoaded;
  }
  return OpenPath(folder + "/" + fileName, outLibrary);
}

int CodecLibrary::Lookup(void* library, CFStringRef name, void** outFunction) {
  return QVProcessGetDylibFunctionPointForName(library, name, outFunction);
}
