// Finding a product's running local server and its launcher helper: the port-file format
// they share (written whole, 0600), the product's and the helper's port files, and the
// service-discovery routes.
#include <CoreFoundation/CFDictionary.h>
#include <CoreFoundation/CFPropertyList.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <map>
#include <mutex>
#include <string>

#include "BaseFileMgrUtil.h"
#include "BaseFolders.h"
#include "BaseProduct.h"
#include "CBaseCoreFile.h"
#include "QVFileMgr.h"
#include "QVLog.h"
#include "QVProcess.h"
#include "QVProductNames.h"
#include "QVUtilsDictionary.h"
#include "QVUtilsPlist.h"

namespace {

const CFStringRef kListenPortKey = CFSTR("listen_port");
const CFStringRef kPIDKey = CFSTR("pid");
const CFStringRef kVersionKey = CFSTR("version");
const CFStringRef kTokenKey = CFSTR("token");

// The system's own files are private: 0600 whatever the umask.
constexpr mode_t kPrivateFileMode = 0600;

// Holds the lock of the port files of a folder: an exclusive lock on ".portfiles.lock"
// there, so that one process's removal never meets another's write half way.
class PortFileLock {
 public:
  explicit PortFileLock(const std::string& path) {
    const size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash);
    fFd = open((folder + "/.portfiles.lock").c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    while (fFd >= 0 && flock(fFd, LOCK_EX) != 0 && errno == EINTR) {
    }
  }
  ~PortFileLock() {
    if (fFd >= 0) close(fFd);  // closing lets the lock go
  }
  PortFileLock(const PortFileLock&) = delete;
  PortFileLock& operator=(const PortFileLock&) = delete;

 private:
  int fFd = -1;
};

// The port this process last wrote into each port file, by path.
std::mutex gWrittenLock;
std::map<std::string, uint16_t>& WrittenPorts() {
  static auto* ports = new std::map<std::string, uint16_t>();
  return *ports;
}

// A new reference to the string under key, or null for a missing key or another type.
CFStringRef CopyString(CFDictionaryRef dict, CFStringRef key) {
  CFStringRef value = QVUtilsCFDictionaryGetValueCFStringRef(dict, key);
  return value ? static_cast<CFStringRef>(CFRetain(value)) : nullptr;
}

}  // namespace

int BaseProduct::WriteServerDataFile(CFURLRef url, uint16_t port, CFStringRef version, CFStringRef token) {
  std::string path;
  if (!url || !BaseURLToPath(url, &path)) return kQVResultBadParam;
  CFHolder<CFMutableDictionaryRef> dict(QVUtilsCFDictionaryCreateMutable2());
  if (!dict) return kQVResultNotCreated;
  QVUtilsCFDictionarySetValueInt(dict.get(), kListenPortKey, port);
  QVUtilsCFDictionarySetValueInt(dict.get(), kPIDKey, QVProcessGetPID());
  if (version) QVUtilsCFDictionarySetValueCFStringRef(dict.get(), kVersionKey, version);
  if (token) QVUtilsCFDictionarySetValueCFStringRef(dict.get(), kTokenKey, token);
  CFHolder<CFDataRef> xml(QVUtilsCreateXMLData(nullptr, dict.get()));
  if (!xml) return kQVResultPlistWrite;
  PortFileLock lock(path);
  const int result = CBaseCoreFile::WriteFileContentsPath(xml.get(), path, kPrivateFileMode);
  if (result == 0) {
    std::lock_guard<std::mutex> written(gWrittenLock);
    WrittenPorts()[path] = port;
  }
  return result;
}

int BaseProduct::DeleteOwnServerData(CFURLRef url) {
  std::string path;
  if (!url || !BaseURLToPath(url, &path)) return kQVResultBadParam;
  PortFileLock lock(path);
  BaseServerData data;
  if (ReadServerDataCopy(url, &data) != 0) return 0;  // gone already, or not a port file to touch
  bool remove = data.pid == static_cast<int32_t>(QVProcessGetPID());
  {
    std::lock_guard<std::mutex> written(gWrittenLock);
    auto it = WrittenPorts().find(path);
    remove = remove && it != WrittenPorts().end() && it->second == data.port;
    if (remove) WrittenPorts().erase(it);
  }
  // A file whose writer no longer runs belongs to nobody; that of another running server
  // stays for its clients.
  if (!remove && data.pid > 0 && data.pid != static_cast<int32_t>(QVProcessGetPID()))
    remove = kill(static_cast<pid_t>(data.pid), 0) != 0 && errno == ESRCH;
  if (remove) QVFileMgrDeleteFile(url);
  return 0;
}

int BaseProduct::WriteServerData(CFURLRef url, uint16_t port, CFStringRef version, CFStringRef token) {
  const int result = WriteServerDataFile(url, port, version, token);
  if (result != 0) QVLogWithParams(1, nullptr, result, CFSTR("BaseProduct::WriteServerData failed"));
  return result;
}

int BaseProduct::ReadServerDataCopy(CFURLRef url, BaseServerData* out) {
  out->Clear();
  CFDataRef data = nullptr;
  int result = CBaseCoreFile::GetSmallFileContentsCopy(url, kExchangeFileMaxBytes, &data);
  if (result != 0) {
    QV_LOG_EVENT(result);
    return result;
  }
  CFPropertyListRef list = nullptr;
  QVUtilsCreatePropertyListFromData(data, kCFPropertyListImmutable, &list);  // logs what does not parse
  CFRelease(data);
  if (list && CFGetTypeID(list) == CFDictionaryGetTypeID()) {
    auto dict = static_cast<CFDictionaryRef>(list);
    out->port = static_cast<uint16_t>(QVUtilsCFDictionaryGetValueInt(dict, kListenPortKey));  // low 16 bits
    out->pid = QVUtilsCFDictionaryGetValueInt(dict, kPIDKey);
    out->version = CopyString(dict, kVersionKey);
    out->token = CopyString(dict, kTokenKey);
  }
  if (list) CFRelease(list);
  return 0;
}

namespace {
// name in the user-scope data folder (created when missing). New reference.
int DataFileURL(BaseProduct& product, CFStringRef name, CFURLRef* outURL) {
  *outURL = nullptr;
  CFURLRef folder = nullptr;
  int result = product.GetSupportUrlCopy(true, kQVProductSupportData, nullptr, true, &folder);
  if (result != 0) {
    QV_LOG_EVENT(result);
    return result;
  }
  *outURL = CFURLCreateCopyAppendingPathComponent(nullptr, folder, name, false);
  CFRelease(folder);
  if (!*outURL) {
    QV_LOG_EVENT(kQVResultNotCreated);
    return kQVResultNotCreated;
  }
  return 0;
}
}  // namespace

int BaseProduct::CreateServerDataPath(CFURLRef* outURL) {
  return DataFileURL(*this, CFSTR("ServerData.plist"), outURL);
}

std::string BaseProduct::MoveOutOfContainer(std::string path) {
  // This platform keeps the container below the data home: its application-support folder
  // becomes the plain one first.
  const std::string container = BaseFoldersGetContainerSupport(BaseUTF8(kQVProductGroupContainer));
  const std::string plain = BaseFoldersGetPath(BaseFolderKind::kDataHome);
  if (!container.empty() && path.compare(0, container.size() + 1, container + "/") == 0)
    path = plain + path.substr(container.size());
  auto removeAll = [&path](const std::string& text, const std::string& by) {
    for (size_t at = path.find(text); at != std::string::npos; at = path.find(text, at + by.size()))
      path.replace(at, text.size(), by);
  };
  removeAll("/Library/Group Containers/", "");
  removeAll(BaseUTF8(kQVProductGroupContainer), "");
  removeAll("Zelk/user", "Zelk");
  return path;
}

int BaseProduct::CreateCmdLineArgsPath(CFURLRef* outURL) {
  CFURLRef inFolder = nullptr;
  int result = DataFileURL(*this, CFSTR("CmdLineArgs.plist"), &inFolder);
  if (result != 0) {
    QV_LOG_EVENT(result);
    return result;
  }
  std::string path;
  const bool converted = BaseURLToPath(inFolder, &path);
  CFRelease(inFolder);
  *outURL = converted ? BaseCreateURLFromPath(MoveOutOfContainer(path), false) : nullptr;
  if (!*outURL) {
    QV_LOG_EVENT(kQVResultNotCreated);
    return kQVResultNotCreated;
  }
  return 0;
}

int BaseProduct::CreateHelperServerDataPath(CFURLRef* outURL) {
  return DataFileURL(*this, CFSTR("HelperServerData.plist"), outURL);
}

int BaseProduct::GetIPCPort(QVProductIPCPortSrcType source, uint32_t* outPID, uint16_t* outPort,
                            CFStringRef* outToken) {
  *outPID = 0;
  if (outToken) *outToken = nullptr;
  switch (source) {
    case kQVProductIPCPortFile:
      return GetIPCPortFile(outPID, outPort, outToken);
    case kQVProductIPCPortNetService:
      return GetIPCPortNetService(outPort, outToken);
    case kQVProductIPCPortUsual:
      return QVProcessGetSandboxed() ? GetIPCPortNetService(outPort, outToken)
                                     : GetIPCPortFile(outPID, outPort, outToken);
    default:
      return -1;  // the port is left as it was
  }
}

int BaseProduct::GetIPCPortFile(uint32_t* outPID, uint16_t* outPort, CFStringRef* outToken) {
  *outPID = 0;
  *outPort = 0;
  if (outToken) *outToken = nullptr;
  CFURLRef url = nullptr;
  int result = CreateServerDataPath(&url);
  if (result != 0) {
    QV_LOG_EVENT(result);
    return result;
  }
  BaseServerData data;
  result = ReadServerDataCopy(url, &data);
  CFRelease(url);
  if (result != 0) {
    QV_LOG_EVENT(result);
    return result;
  }
  *outPort = data.port;
  *outPID = static_cast<uint32_t>(data.pid);
  if (outToken) std::swap(*outToken, data.token);
  return 0;
}

int BaseProduct::GetHelperIPCPort(QVProductIPCPortSrcType source, uint16_t* outPort, CFStringRef* outToken) {
  *outPort = 0;
  if (outToken) *outToken = nullptr;
  if (source == kQVProductIPCPortUsual && QVProcessGetSandboxed()) return GetHelperIPCPortNetService(outPort, outToken);
  // Outside the sandbox the helper is found through its port file.
  QV_LOG_EVENT(kQVResultUnsupported);
  return kQVResultUnsupported;
}

int BaseProduct::WriteHelperServerData(uint16_t port, CFStringRef version, CFStringRef token) {
  CFURLRef url = nullptr;
  int result = CreateHelperServerDataPath(&url);
  if (result != 0) {
    QVLogWithParams(1, nullptr, result, CFSTR("BaseProduct::WriteServerData failed"));
    return result;
  }
  result = WriteServerData(url, port, version, token);
  CFRelease(url);
  return result;
}

int BaseProduct::ReadHelperServerDataCopy(BaseServerData* out) {
  out->Clear();
  CFURLRef url = nullptr;
  int result = CreateHelperServerDataPath(&url);
  if (result != 0) {
    QV_LOG_EVENT(result);
    return result;
  }
  result = ReadServerDataCopy(url, out);
  CFRelease(url);
  QV_LOG_EVENT(result);
  return result;
}

int BaseProduct::DeleteHelperServerData() {
  CFURLRef url = nullptr;
  int result = CreateHelperServerDataPath(&url);
  if (result != 0) {
    QV_LOG_EVENT(result);
    return result;
  }
  DeleteOwnServerData(url);
  CFRelease(url);
  return 0;
}
