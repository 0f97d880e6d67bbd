// The conduit client: one request per connection to the application's local server, with the
// per-launch token of its port file, and the waits of a session, each with its end.
#include "QVConduitCommunicator.h"

#include <dlfcn.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "CBaseServerAPI.h"
#include "CHTTPMessage.h"
#include "QVHttpMessage.h"
#include "QVLog.h"
#include "QVProcess.h"
#include "QVProduct.h"
#include "QVStream.h"
#include "QVUtilsPlist.h"

namespace {

constexpr CFIndex kMaxResultPaths = 10000;
constexpr CFIndex kMaxPathChars = 4096;
const CFStringRef kLayersModule = CFSTR("com.tesquali.ktz.dovralayersplugin");
const CFStringRef kHDRModule = CFSTR("com.tesquali.ktz.hdrplugin");

void LogEvent(int code, int line) {
  if (code != 0 && code != 1007) QVLogUTF8("Event (%d) on line %d of %s\n", code, line, __FILE__);
}

std::string Utf8(CFStringRef text) {
  if (!text) return {};
  const CFIndex length = CFStringGetLength(text);
  const CFIndex size = CFStringGetMaximumSizeForEncoding(length, kCFStringEncodingUTF8) + 1;
  std::string bytes(static_cast<size_t>(size), '\0');
  CFIndex used = 0;
  CFStringGetBytes(text, CFRangeMake(0, length), kCFStringEncodingUTF8, 0, false,
                   reinterpret_cast<UInt8*>(bytes.data()), size, &used);
  bytes.resize(static_cast<size_t>(used));
  return bytes;
}

CFStringRef NewString(const std::string& text) {
  return CFStringCreateWithBytes(nullptr, reinterpret_cast<const UInt8*>(text.data()), static_cast<CFIndex>(text.size()),
                                 kCFStringEncodingUTF8, false);
}

// The lower-cased text after the last "." of the path's last component; empty without one.
std::string LowerExtension(CFStringRef path) {
  const std::string text = Utf8(path);
  const size_t slash = text.rfind('/');
  const size_t dot = text.rfind('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return {};
  std::string extension = text.substr(dot + 1);
  for (char& c : extension)
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  return extension;
}

int IntValue(CFDictionaryRef dictionary, CFStringRef key, int fallback) {
  CFTypeRef value = dictionary ? CFDictionaryGetValue(dictionary, key) : nullptr;
  if (!value) return fallback;
  if (CFGetTypeID(value) == CFNumberGetTypeID()) {
    int number = 0;
    CFNumberGetValue(static_cast<CFNumberRef>(value), kCFNumberIntType, &number);
    return number;
  }
  if (CFGetTypeID(value) == CFStringGetTypeID()) {
    const std::string text = Utf8(static_cast<CFStringRef>(value));
    char* end = nullptr;
    const long number = std::strtol(text.c_str(), &end, 10);
    if (end && *end == '\0' && !text.empty()) return int(number);
  }
  return fallback;
}

void RetainInto(CFStringRef& field, CFStringRef value) {
  if (value) CFRetain(value);
  if (field) CFRelease(field);
  field = value;
}

struct WatchContext {
  std::shared_ptr<std::atomic<bool>> gone;
};

void ApplicationEnded(void* context) {
  auto* watch = static_cast<WatchContext*>(context);
  watch->gone->store(true);
  delete watch;
}

}  // namespace

QVConduitCommunicator::QVConduitCommunicator() = default;

QVConduitCommunicator::~QVConduitCommunicator() {
  for (CFTypeRef held : {CFTypeRef(fPluginID), CFTypeRef(fHost), CFTypeRef(fToken), CFTypeRef(fSavePath),
                         CFTypeRef(fResultImages)})
    if (held) CFRelease(held);
}

int QVConduitCommunicator::Initialize(CFStringRef productKey, CFStringRef pluginID, CFStringRef host) {
  fProduct = productKey ? QVProductGetProduct(productKey, nullptr) : nullptr;
  if (!fProduct) {
    LogEvent(1016, __LINE__);
    return 1016;
  }
  setPluginID(pluginID);
  RetainInto(fHost, host);
  return 0;
}

int QVConduitCommunicator::readConfigInfoCopy(CFStringRef path, CFStringRef* outProductKey, CFStringRef* outPluginID) {
  if (!path || !outProductKey || !outPluginID) return -1;
  *outProductKey = *outPluginID = nullptr;
  // A configuration is a few lines: a file of more than 64 KiB is none.
  std::FILE* file = std::fopen(Utf8(path).c_str(), "rb");
  if (!file) return -1;
  std::string bytes(64 * 1024 + 1, '\0');
  const size_t size = std::fread(bytes.data(), 1, bytes.size(), file);
  std::fclose(file);
  if (size == 0 || size > 64 * 1024) return -1;
  CFDataRef data = CFDataCreate(nullptr, reinterpret_cast<const UInt8*>(bytes.data()), CFIndex(size));
  if (!data) return -1;
  int rc = 0;
  CFDictionaryRef plist = QVUtilsCreateDictionaryFromXMLData(nullptr, data, 0, nullptr);
  CFRelease(data);
  if (!plist) return -1;
  CFTypeRef config = CFDictionaryGetValue(plist, CFSTR("zarvoConfig"));
  if (!config) config = CFDictionaryGetValue(plist, CFSTR("zelkConfig"));
  CFTypeRef product = config && CFGetTypeID(config) == CFDictionaryGetTypeID()
                          ? CFDictionaryGetValue(static_cast<CFDictionaryRef>(config), CFSTR("ProductKey"))
                          : nullptr;
  CFTypeRef plugins = config && CFGetTypeID(config) == CFDictionaryGetTypeID()
                          ? CFDictionaryGetValue(static_cast<CFDictionaryRef>(config), CFSTR("Plugins"))
                          : nullptr;
  CFTypeRef plugin = plugins && CFGetTypeID(plugins) == CFDictionaryGetTypeID()
                         ? CFDictionaryGetValue(static_cast<CFDictionaryRef>(plugins), CFSTR("KTZPluginID"))
                         : nullptr;
  rc = -1;
  if (product && plugin && CFGetTypeID(product) == CFStringGetTypeID() && CFGetTypeID(plugin) == CFStringGetTypeID()) {
    *outProductKey = static_cast<CFStringRef>(CFRetain(product));
    *outPluginID = static_cast<CFStringRef>(CFRetain(plugin));
    rc = 0;
  }
  CFRelease(plist);
  return rc;
}

int QVConduitCommunicator::InitializeFromResource(int32_t, CFStringRef name, CFStringRef host) {
  // The resource lies beside this library; a name is one file name, never a path.
  const std::string file = Utf8(name);
  if (file.empty() || file.find('/') != std::string::npos || file == "." || file == "..") return -1;
  Dl_info info{};
  if (dladdr(reinterpret_cast<void*>(&ApplicationEnded), &info) == 0 || !info.dli_fname) return -1;
  std::string folder = info.dli_fname;
  const size_t slash = folder.rfind('/');
  folder = slash == std::string::npos ? std::string(".") : folder.substr(0, slash);
  CFStringRef path = NewString(folder + "/" + file);
  CFStringRef productKey = nullptr, pluginID = nullptr;
  int rc = readConfigInfoCopy(path, &productKey, &pluginID);
  if (path) CFRelease(path);
  if (rc != 0) {
    LogEvent(rc, __LINE__);
    return rc;
  }
  rc = Initialize(productKey, pluginID, host);
  CFRelease(productKey);
  CFRelease(pluginID);
  return rc;
}

void QVConduitCommunicator::setPluginID(CFStringRef id) { RetainInto(fPluginID, id); }

void QVConduitCommunicator::sleepMs(uint32_t ms) const { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

uint16_t QVConduitCommunicator::GetPort() {
  if (!fProduct) return 0;
  uint32_t pid = 0;
  uint16_t port = 0;
  CFStringRef token = nullptr;
  // The port file alone (0600, the user's own) gives the port and the token.
  if (QVProductGetIPCPort3(fProduct, QVProductIPCPortSrcType(2), &pid, &port, &token) != 0) port = 0;
  if (fToken) CFRelease(fToken);
  fToken = token;
  return port;
}

CFDictionaryRef QVConduitCommunicator::exchange(CHTTPMessage& request, int* outError) {
  int rc = 0;
  const uint16_t port = GetPort();
  if (port == 0) rc = 1016;
  QVRef<CBaseServerAPI> client(new CBaseServerAPI());
  if (rc == 0) {
    QVStreamRef stream = nullptr;
    rc = CBaseServerAPI::CreateLoopbackStream(port, &stream);
    if (rc == 0) {
      client->SetCmdStream(stream);
      QVStreamRelease(stream);
      rc = QVStreamOpen(client->GetCmdStream());
      if (rc != 0) rc = 404;
    }
  }
  client->SetToken(fToken);
  QVRef<CHTTPMessage> response(new CHTTPMessage(kHTTPMessageResponse));
  if (rc == 0) rc = client->SendRequest(request, *response.get(), silenceLimitMs);
  if (rc == 0 && response->GetStatusCode() != 200) rc = response->GetStatusCode() == 403 ? 1003 : 1026;
  CFDictionaryRef answer = nullptr;
  if (rc == 0 && response->GetRawContent())
    answer = QVUtilsCreateDictionaryFromXMLData(nullptr, response->GetRawContent(), 0, nullptr);
  client->Disconnect();
  if (outError) *outError = rc;
  return answer;
}

CFDictionaryRef QVConduitCommunicator::send(CFStringRef cmd, CFDictionaryRef params, int* outError) {
  QVRef<CHTTPMessage> request(new CHTTPMessage(kHTTPMethodGet, CFSTR("layers"), cmd));
  if (params) {
    const CFIndex count = CFDictionaryGetCount(params);
    std::vector<const void*> keys(static_cast<size_t>(count)), values(static_cast<size_t>(count));
    CFDictionaryGetKeysAndValues(params, keys.data(), values.data());
    for (CFIndex i = 0; i < count; ++i) {
      auto key = static_cast<CFStringRef>(keys[size_t(i)]);
      CFTypeRef value = values[size_t(i)];
      if (CFGetTypeID(value) == CFArrayGetTypeID())
        request->SetParams(key, static_cast<CFArrayRef>(value));
      else
        request->SetParamObj(key, value);
    }
  }
  return exchange(*request.get(), outError);
}

bool QVConduitCommunicator::PingDovraLayers() {
  int rc = 0;
  CFDictionaryRef answer = send(CFSTR("ping"), nullptr, &rc);
  if (answer) CFRelease(answer);
  return rc == 0 && answer;
}

bool QVConduitCommunicator::LaunchDovraLayers() {
  std::string hostArgument = "--host=" + Utf8(fHost);
  CFStringRef host = NewString(hostArgument);
  const void* values[] = {host, CFSTR("--plugin=com.tesquali.emptyplugin")};
  CFArrayRef arguments = CFArrayCreate(nullptr, values, 2, &kCFTypeArrayCallBacks);
  CFRelease(host);
  int32_t pid = 0;
  const int rc = QVProductLaunch(fProduct, arguments, 0x10200, &pid);
  CFRelease(arguments);
  if (rc != 0) {
    LogEvent(rc, __LINE__);
    return false;
  }
  fLaunched = true;
  fLaunchedPID = pid;
  if (pid > 0) {
    auto* watch = new WatchContext{fGone};
    if (QVProcessWatchProcessTermination(uint32_t(pid), ApplicationEnded, watch) != 0) delete watch;
  }
  return true;
}

uint16_t QVConduitCommunicator::EstablishConnection(int tries) {
  for (int i = 0; i < tries; ++i) {
    if (i > 0) sleepMs(pollMs);
    if (fGone->load()) return 0;
    const uint16_t port = GetPort();
    if (port != 0 && PingDovraLayers()) return port;
  }
  return 0;
}

int QVConduitCommunicator::GetLayersAppReadyStatus() {
  int rc = 0;
  CFDictionaryRef answer = send(CFSTR("check_conduit_status"), nullptr, &rc);
  const int ready = rc == 0 && answer ? IntValue(answer, CFSTR("app_ready_to_run"), -1) : -1;
  if (answer) CFRelease(answer);
  return ready;
}

bool QVConduitCommunicator::WaitForLayersAppReady() {
  const auto start = std::chrono::steady_clock::now();
  for (;;) {
    sleepMs(pollMs);
    const int ready = GetLayersAppReadyStatus();
    if (ready == 1) return true;
    if (ready == -1 || fGone->load()) return false;
    if (std::chrono::steady_clock::now() - start > std::chrono::milliseconds(readyLimitMs)) return false;
  }
}

uint16_t QVConduitCommunicator::ConnectToDovraLayers(bool waitReady) {
  uint16_t port = EstablishConnection(1);
  if (port == 0) {
    if (!LaunchDovraLayers()) return 0;
    const int tries = int(readyLimitMs / (pollMs ? pollMs : 1)) + 1;
    port = EstablishConnection(tries);
  }
  if (port != 0 && waitReady && !WaitForLayersAppReady()) return 0;
  return port;
}

int QVConduitCommunicator::AskDovraLayersForMode() {
  if (ConnectToDovraLayers(true) == 0) return 404;
  QVRef<CHTTPMessage> request(new CHTTPMessage(kHTTPMethodGet, CFSTR("layers"), CFSTR("open_layers_start")));
  request->SetParamObj(CFSTR("open_layers_as_layers"), CFSTR("0"));
  if (fPluginID && CFStringGetLength(fPluginID) > 0) request->SetParamObj(CFSTR("ktz_plugin_ID"), fPluginID);
  if (fHost) request->SetParamObj(CFSTR("host"), fHost);
  int rc = 0;
  CFDictionaryRef answer = exchange(*request.get(), &rc);
  const int operation = answer ? IntValue(answer, CFSTR("layer_operation"), 0) : 404;
  if (answer) CFRelease(answer);
  if (rc != 0) LogEvent(rc, __LINE__);
  return operation;
}

int QVConduitCommunicator::GetFileSaveInfo() {
  int rc = 0;
  CFDictionaryRef answer = send(CFSTR("file_save_info"), nullptr, &rc);
  fFileType = kFileNone;
  if (!answer) return 0;
  int result = 1016;
  if (CFDictionaryContainsKey(answer, CFSTR("file_type"))) {
    fFileType = IntValue(answer, CFSTR("file_type"), kFileNone);
    result = 0;
  }
  CFRelease(answer);
  return result;
}

int QVConduitCommunicator::connect() {
  if (!fProduct) {
    LogEvent(1016, __LINE__);
    return 1016;
  }
  const int mode = AskDovraLayersForMode();
  if (mode == 404 || mode == 0) {
    LogEvent(1003, __LINE__);
    return 1003;
  }
  if (GetPort() == 0) {
    LogEvent(1003, __LINE__);
    return 1003;
  }
  return GetFileSaveInfo();
}

bool QVConduitCommunicator::isLayers() const {
  return fPluginID && CFStringCompare(fPluginID, kLayersModule, kCFCompareCaseInsensitive) == kCFCompareEqualTo;
}

bool QVConduitCommunicator::isHDR() const {
  return fPluginID && CFStringCompare(fPluginID, kHDRModule, kCFCompareCaseInsensitive) == kCFCompareEqualTo;
}

bool QVConduitCommunicator::needToModifySavePath(CFStringRef path, bool asLayers) const {
  const std::string extension = LowerExtension(path);
  if (asLayers) return extension != "psd";
  static const char* const kKept[] = {"jpg", "jpeg", "psd", "tif", "tiff", "png", "dng"};
  for (const char* kept : kKept)
    if (extension == kept) return isHDR();
  return true;
}

CFStringRef QVConduitCommunicator::extensionFor(bool asLayers) const {
  if (asLayers || fFileType == kFilePSD) return CFSTR("psd");
  if (fFileType == kFileTIFF) return CFSTR("tif");
  if (fFileType == kFileJPEG) return CFSTR("jpg");
  return CFSTR("tif");  // no format named: a TIFF keeps every pixel
}

CFStringRef QVConduitCommunicator::createSavePath(CFStringRef path, bool asLayers) const {
  std::string text = Utf8(path);
  const size_t slash = text.rfind('/');
  const size_t dot = text.rfind('.');
  if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) text.resize(dot);
  return NewString(text + "." + Utf8(extensionFor(asLayers)));
}

void QVConduitCommunicator::setSavePath(CFStringRef path) { RetainInto(fSavePath, path); }

CFMutableArrayRef QVConduitCommunicator::makeResultImages() {
  if (!fResultImages) fResultImages = CFArrayCreateMutable(nullptr, 0, &kCFTypeArrayCallBacks);
  return fResultImages;
}

int QVConduitCommunicator::GetLayersConduitStatus() {
  int rc = 0;
  CFDictionaryRef answer = send(CFSTR("check_conduit_status"), nullptr, &rc);
  const int status = rc == 0 && answer ? IntValue(answer, CFSTR("conduit_status"), -1) : -1;
  if (answer) CFRelease(answer);
  return status;
}

int QVConduitCommunicator::WaitForLayersToComplete() {
  using Clock = std::chrono::steady_clock;
  const auto start = Clock::now();
  auto lastAnswer = start;
  sleepMs(firstWaitMs);
  int status = GetLayersConduitStatus();
  while (status < 4) {
    const auto now = Clock::now();
    if (status >= 0) lastAnswer = now;
    if (fGone->load()) {
      QVLogUTF8("conduit client: the application has ended\n");
      return 1007;
    }
    if (status < 0 && now - lastAnswer > std::chrono::milliseconds(silenceLimitMs)) {
      QVLogUTF8("conduit client: the application stopped answering\n");
      return 1007;
    }
    if (now - start > std::chrono::seconds(fSessionTimeoutS)) {
      QVLogUTF8("conduit client: the session ran longer than %u s\n", fSessionTimeoutS);
      return 1007;
    }
    sleepMs(pollMs);
    status = GetLayersConduitStatus();
  }
  if (status == 5) return 1007;
  if (status == 6) return 1003;  // the application wrote nothing
  return 0;
}

int QVConduitCommunicator::getResultPathsCopy(CFArrayRef* outPaths) {
  *outPaths = nullptr;
  int rc = 0;
  CFDictionaryRef answer = send(CFSTR("get_result_paths"), nullptr, &rc);
  if (rc == 1016) return 1016;
  if (!answer) return 0;
  CFTypeRef paths = CFDictionaryGetValue(answer, CFSTR("result_paths"));
  if (!paths || CFGetTypeID(paths) != CFArrayGetTypeID()) {
    CFRelease(answer);
    LogEvent(1016, __LINE__);
    return 1016;
  }
  // Only what can be a path is taken, and not without bound.
  auto array = static_cast<CFArrayRef>(paths);
  CFMutableArrayRef copy = CFArrayCreateMutable(nullptr, 0, &kCFTypeArrayCallBacks);
  const CFIndex count = CFArrayGetCount(array);
  for (CFIndex i = 0; i < count && i < kMaxResultPaths; ++i) {
    CFTypeRef item = CFArrayGetValueAtIndex(array, i);
    if (item && CFGetTypeID(item) == CFStringGetTypeID() && CFStringGetLength(static_cast<CFStringRef>(item)) > 0 &&
        CFStringGetLength(static_cast<CFStringRef>(item)) <= kMaxPathChars)
      CFArrayAppendValue(copy, item);
  }
  CFRelease(answer);
  *outPaths = copy;
  return 0;
}

int QVConduitCommunicator::editSingleImage(CFArrayRef paths) {
  if (!paths || CFArrayGetCount(paths) == 0) {
    LogEvent(1006, __LINE__);
    return 1006;
  }
  if (GetPort() == 0) {
    LogEvent(1016, __LINE__);
    return 1016;
  }
  auto first = static_cast<CFStringRef>(CFArrayGetValueAtIndex(paths, 0));
  QVRef<CHTTPMessage> request(new CHTTPMessage(kHTTPMethodGet, CFSTR("layers"), CFSTR("edit_single_image")));
  if (fPluginID) request->SetParamObj(CFSTR("ktz_plugin_ID"), fPluginID);
  if (fHost) request->SetParamObj(CFSTR("host"), fHost);
  request->SetParams(CFSTR("path"), paths);
  if (needToModifySavePath(first, false)) {
    CFStringRef save = createSavePath(first, false);
    request->SetParamObj(CFSTR("savePath"), save);
    setSavePath(save);
    CFRelease(save);
  } else {
    setSavePath(first);
  }
  CFArrayAppendValue(makeResultImages(), fSavePath);
  int rc = 0;
  CFDictionaryRef answer = exchange(*request.get(), &rc);
  if (answer) CFRelease(answer);
  if (rc != 0) return rc;
  rc = WaitForLayersToComplete();
  if (rc != 0) return rc;
  // What the application says it wrote stands for the path this side foresaw.
  CFArrayRef written = nullptr;
  if (getResultPathsCopy(&written) == 0 && written && CFArrayGetCount(written) > 0) {
    CFArrayRemoveValueAtIndex(fResultImages, CFArrayGetCount(fResultImages) - 1);
    CFArrayAppendArray(fResultImages, written, CFRangeMake(0, CFArrayGetCount(written)));
  }
  if (written) CFRelease(written);
  return 0;
}

int QVConduitCommunicator::openAsLayers(CFArrayRef paths) {
  if (GetPort() == 0) return 1016;
  if (!paths || CFArrayGetCount(paths) == 0) return 1006;
  auto first = static_cast<CFStringRef>(CFArrayGetValueAtIndex(paths, 0));
  QVRef<CHTTPMessage> request(new CHTTPMessage(kHTTPMethodGet, CFSTR("layers"), CFSTR("open_as_layers")));
  if (fHost) request->SetParamObj(CFSTR("host"), fHost);
  request->SetParams(CFSTR("path"), paths);
  if (needToModifySavePath(first, true)) {
    CFStringRef save = createSavePath(first, true);
    request->SetParamObj(CFSTR("savePath"), save);
    setSavePath(save);
    CFRelease(save);
  } else {
    setSavePath(first);
  }
  int rc = 0;
  CFDictionaryRef answer = exchange(*request.get(), &rc);
  if (answer) CFRelease(answer);
  if (rc != 0) return rc;
  rc = WaitForLayersToComplete();
  if (rc != 0) return rc;
  CFArrayRef written = nullptr;
  if (getResultPathsCopy(&written) == 0 && written)
    CFArrayAppendArray(makeResultImages(), written, CFRangeMake(0, CFArrayGetCount(written)));
  if (written) CFRelease(written);
  return 0;
}

int QVConduitCommunicator::runBatch(CFArrayRef paths, CFStringRef command) {
  if (GetPort() == 0) return 1016;
  if (!paths || CFArrayGetCount(paths) == 0) return 1006;
  QVRef<CHTTPMessage> request(new CHTTPMessage(kHTTPMethodGet, CFSTR("layers"), command));
  if (fHost) request->SetParamObj(CFSTR("host"), fHost);
  request->SetParams(CFSTR("path"), paths);
  if (fPluginID) request->SetParamObj(CFSTR("ktz_plugin_ID"), fPluginID);
  int rc = 0;
  CFDictionaryRef answer = exchange(*request.get(), &rc);
  if (answer) CFRelease(answer);
  if (rc != 0) return rc;
  rc = WaitForLayersToComplete();
  if (rc != 0) return rc;
  CFArrayRef written = nullptr;
  rc = getResultPathsCopy(&written);
  if (rc != 0) {
    LogEvent(rc, __LINE__);
    return rc;
  }
  if (written) {
    CFArrayAppendArray(makeResultImages(), written, CFRangeMake(0, CFArrayGetCount(written)));
    CFRelease(written);
  }
  return 0;
}

int QVConduitCommunicator::setAutoQuitState(bool state) {
  if (GetPort() == 0) return 1016;
  QVRef<CHTTPMessage> request(new CHTTPMessage(kHTTPMethodGet, CFSTR("layers"), CFSTR("set_auto_quit")));
  request->SetParam(CFSTR("auto_quit_state"), state ? 1 : 0);
  int rc = 0;
  CFDictionaryRef answer = exchange(*request.get(), &rc);
  if (answer) CFRelease(answer);
  return rc;
}

int QVConduitCommunicator::quitPellora() {
  if (GetPort() == 0) return 1016;
  int rc = 0;
  CFDictionaryRef answer = send(CFSTR("quit"), nullptr, &rc);
  if (answer) CFRelease(answer);
  return rc;
}

int QVConduitCommunicator::processBatch(CFStringRef command) {
  int rc = setAutoQuitState(false);
  if (rc == 0) {
    rc = runBatch(fPaths, command);
    LogEvent(rc, __LINE__);
  }
  setAutoQuitState(true);
  // Only an application this client started is asked to leave.
  if (fLaunched) quitPellora();
  return rc;
}

int QVConduitCommunicator::processImages(CFArrayRef paths) {
  if (!paths) {
    LogEvent(1026, __LINE__);
    return 1026;
  }
  if (CFArrayGetCount(paths) == 0) {
    LogEvent(1006, __LINE__);
    return 1006;
  }
  for (CFIndex i = 0; i < CFArrayGetCount(paths); ++i) {
    CFTypeRef item = CFArrayGetValueAtIndex(paths, i);
    if (!item || CFGetTypeID(item) != CFStringGetTypeID()) return 1006;
  }
  fPaths = paths;
  int rc = 0;
  if (isLayers())
    rc = openAsLayers(paths);
  else if (isHDR() || CFArrayGetCount(paths) == 1)
    rc = editSingleImage(paths);
  else if (fBatchAction == 3)
    rc = processBatch(CFSTR("run_batch_use_aiauto_for_all_found_faces"));
  else if (fBatchAction == 2)
    rc = processBatch(CFSTR("run_batch_pause_on_every_photo"));
  else if (fBatchAction == 1)
    rc = processBatch(CFSTR("run_batch_pause_on_first_photo"));
  fPaths = nullptr;
  LogEvent(rc, __LINE__);
  return rc;
}

bool QVConduitCommunicator::IsRawExtension(CFStringRef extension) {
  static const char* const kRaw[] = {"crw", "cr2", "cr3", "erf", "raf", "3fr", "fff", "dcs", "dcr",
                                     "drf", "k25", "kdc", "raw", "rwl", "mos", "pxn", "mef", "mrw",
                                     "nef", "nrw", "orf", "rw2", "ptx", "pef", "cap", "iiq", "eip",
                                     "x3f", "cs1", "cs16", "cs4", "arw", "srw", "srf", "sr2", "dng"};
  const std::string text = Utf8(extension);
  for (const char* raw : kRaw)
    if (text == raw) return true;
  return false;
}

bool QVConduitCommunicator::IsFujiExtension(CFStringRef extension) {
  return extension && CFStringCompare(extension, CFSTR("raw"), kCFCompareCaseInsensitive) == kCFCompareEqualTo;
}

bool QVConduitCommunicator::IsRawPath(CFStringRef path) {
  const std::string extension = LowerExtension(path);
  if (extension.empty()) return false;
  CFStringRef text = NewString(extension);
  const bool raw = IsRawExtension(text);
  if (text) CFRelease(text);
  return raw;
}
