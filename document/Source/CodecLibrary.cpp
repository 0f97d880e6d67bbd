// Finding, loading and binding the framework's run-time libraries.
#include "CodecLibrary.h"

#include <CoreFoundation/CFURL.h>
#include <dlfcn.h>

#include <algorithm>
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

// Opens fileName inside an absolute folder; anything else is refused.
int OpenIn(const std::string& folder, const char* fileName, void** outLibrary) {
  if (folder.empty() || folder[0] != '/' || !fileName || !*fileName || std::strchr(fileName, '/')) {
    QV_LOG_EVENT(kNotLoaded);
    return kNotLoaded;
  }
  return OpenPath(folder + "/" + fileName, outLibrary);
}
}  // namespace

CodecLibrary::CodecLibrary(const char* fileName, bool privateFolder, Retry retry, std::vector<const char*> functions)
    : fFileName(fileName),
      fPrivateFolder(privateFolder),
      fRetry(retry),
      fNames(std::move(functions)),
      fFunctions(fNames.size(), nullptr) {}

int CodecLibrary::Bind() {
  std::lock_guard<std::mutex> guard(fMutex);
  if (fBound) return 0;
  if (fAttempted && fRetry == Retry::kFirstAttemptStands) return fOutcome;
  if (fLibrary && fRetry == Retry::kLoadedStands) return fOutcome;
  fAttempted = true;
  if (!fLibrary) {
    int result = fPrivateFolder ? OpenPrivate(fFileName, &fLibrary) : OpenSystem(fFileName, &fLibrary);
    if (result != 0) return fOutcome = result;
  }
  for (size_t i = 0; i < fNames.size(); ++i) {
    CFStringRef name = CFStringCreateWithCString(nullptr, fNames[i], kCFStringEncodingASCII);
    int result = name ? Lookup(fLibrary, name, &fFunctions[i]) : kNotLoaded;
    if (name) CFRelease(name);
    if (result != 0) {
      QV_LOG_EVENT(result);
      std::fill(fFunctions.begin(), fFunctions.end(), nullptr);
      return fOutcome = result;
    }
  }
  fBound = true;
  return fOutcome = 0;
}

int CodecLibrary::BindTable(void* table, size_t count) {
  if (int result = Bind()) return result;
  std::lock_guard<std::mutex> guard(fMutex);
  if (count != fFunctions.size()) return kNotLoaded;
  if (!fTableFilled) std::memcpy(table, fFunctions.data(), count * sizeof(void*));
  fTableFilled = true;
  return 0;
}

void* CodecLibrary::Function(size_t index) const { return index < fFunctions.size() ? fFunctions[index] : nullptr; }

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
  return OpenIn(folder.empty() ? PrivateFolder() : folder, fileName, outLibrary);
}

int CodecLibrary::OpenSystem(const char* soname, void** outLibrary) {
  *outLibrary = nullptr;
  std::string folder = OverrideFolder();
  if (!folder.empty()) return OpenIn(folder, soname, outLibrary);
  if (!soname || !*soname || std::strchr(soname, '/')) {
    QV_LOG_EVENT(kNotLoaded);
    return kNotLoaded;
  }
  // A URL of the plain name stays relative: the loader hands it to the system's search.
  CFURLRef url = CFURLCreateFromFileSystemRepresentation(nullptr, reinterpret_cast<const UInt8*>(soname),
                                                         static_cast<CFIndex>(std::strlen(soname)), false);
  if (!url) {
    QV_LOG_EVENT(kNotLoaded);
    return kNotLoaded;
  }
  int result = QVProcessLoadDylib(url, outLibrary);
  CFRelease(url);
  return result;
}

int CodecLibrary::Lookup(void* library, CFStringRef name, void** outFunction) {
  return QVProcessGetDylibFunctionPointForName(library, name, outFunction);
}
