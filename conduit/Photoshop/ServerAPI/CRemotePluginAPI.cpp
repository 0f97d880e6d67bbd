// The proxy's requests to the application and the connection pair they travel on.
#include "CRemotePluginAPI.h"

#include <CoreFoundation/CFDictionary.h>

#include "CHTTPMessage.h"
#include "CRunInfo.h"
#include "QVHttpMessage.h"
#include "QVProxyProtocol.h"
#include "QVStream.h"
#include "QVUtilsDictionary.h"

using namespace QVProxyProtocol;

int CRemotePluginAPI::ConnectToServer(CFStringRef host, uint16_t port, CFStringRef token) {
  if (!host || (CFStringCompare(host, CFSTR("localhost"), kCFCompareCaseInsensitive) != kCFCompareEqualTo &&
                !CFEqual(host, CFSTR("127.0.0.1"))))
    return 1005;
  Disconnect();
  QVStreamRef command = nullptr, message = nullptr;
  int rc = CreateLoopbackStream(port, &command);
  if (rc == 0) rc = CreateLoopbackStream(port, &message);
  if (rc == 0) {
    SetCmdStream(command);
    SetMsgStream(message);
    SetToken(token);
    rc = Connect(0);  // disconnects on failure
  }
  if (command) QVStreamRelease(command);
  if (message) QVStreamRelease(message);
  return rc;
}

int CRemotePluginAPI::Request(CFStringRef cmd, CFDictionaryRef body, CFDictionaryRef* outAnswer) {
  if (outAnswer) *outAnswer = nullptr;
  QVRef<CHTTPMessage> request(new CHTTPMessage(kHTTPMethodGet, kURI, cmd));
  if (body) request->SetContent(body);
  QVRef<CHTTPMessage> response(new CHTTPMessage(kHTTPMessageResponse));
  int rc = SendRequest(*request.get(), *response.get());
  if (rc != 0) return rc;
  CFDictionaryRef answer = response->GetResponse();
  if (answer) {
    const int result = QVUtilsCFDictionaryGetValueInt(answer, kBaseResponseResult);
    if (result != 0) return result;
    if (outAnswer) *outAnswer = static_cast<CFDictionaryRef>(CFRetain(answer));
  }
  return 0;
}

int CRemotePluginAPI::RunPlugin(CRunInfo& run) {
  CFDictionaryRef info = run.GetInfoCopy();
  const int rc = Request(kCmdRunPlugin, info, nullptr);
  CFRelease(info);
  return rc;
}

int CRemotePluginAPI::GetServerInfo(bool& inUse, bool& readyToRun, bool& supportsNonRGB) {
  inUse = readyToRun = supportsNonRGB = false;
  CFDictionaryRef answer = nullptr;
  int rc = Request(kCmdServerInfo, nullptr, &answer);
  if (rc != 0) return rc;
  if (!answer) return -1;
  inUse = QVUtilsCFDictionaryGetValueInt(answer, kInUse) != 0;
  readyToRun = QVUtilsCFDictionaryGetValueInt(answer, kReadyToRun) != 0;
  supportsNonRGB = QVUtilsCFDictionaryGetValueInt(answer, kSupportsNonRGB) != 0;
  CFRelease(answer);
  return 0;
}

int CRemotePluginAPI::GetServerPID(uint32_t& pid) {
  pid = 0;
  CFDictionaryRef answer = nullptr;
  int rc = Request(kCmdGetProcessPID, nullptr, &answer);
  if (rc != 0) return rc;
  if (!answer) return -1;
  pid = static_cast<uint32_t>(QVUtilsCFDictionaryGetValueInt(answer, kProcessID));
  CFRelease(answer);
  return 0;
}

int CRemotePluginAPI::ProxyFinished() { return Request(kCmdProxyFinished, nullptr, nullptr); }
int CRemotePluginAPI::ProxyCancel() { return Request(kCmdProxyCancel, nullptr, nullptr); }
int CRemotePluginAPI::ProxyApplyChanges() { return Request(kCmdApplyChanges, nullptr, nullptr); }
