// The extension's session with the application: launch, connection, the run, and the answers to
// the application's requests on the listening link.
#include "ExtCtrlr.h"

#include <CoreFoundation/CFDictionary.h>

#include <chrono>
#include <memory>

#include "CHTTPMessage.h"
#include "CRemotePluginAPI.h"
#include "CRunInfo.h"
#include "QVFileMgr.h"
#include "QVHelperCommunicator.h"
#include "QVHttpMessage.h"
#include "QVLog.h"
#include "QVProcess.h"
#include "QVProxyProtocol.h"
#include "QVStream.h"
#include "QVSystem.h"
#include "QVUtilsDictionary.h"

using namespace QVProxyProtocol;

namespace {

// Runs one editing session against a separate application process. Run stores the document and
// builds the run info, then LaunchAndConnect reaches a server that is already up or starts one,
// waits until it reports ready and starts the listener thread. That thread answers the
// application's requests one at a time, and its finished message stores the result and calls the
// completion. Meanwhile the caller polls in WaitDoneRunning and ends the session with Done. fLock
// guards the run info shared by the two threads.
const CFStringRef kExtLogSource = CFSTR("Apple Photos Proxy");

void Log(int code, CFStringRef text) { QVLogWithParams(2, kExtLogSource, code, text); }

// Makes the slot hold its own reference to the value and drops the one it held; a null value just
// empties the slot. The retain comes first because value may be the object already in the slot,
// whose last reference the release could drop.
template <class T>
void Swap(T& slot, T value) {
  if (value) CFRetain(value);
  if (slot) CFRelease(slot);
  slot = value;
}

bool Elapsed(std::chrono::steady_clock::time_point start, int seconds) {
  return std::chrono::steady_clock::now() - start > std::chrono::seconds(seconds);
}

}  // namespace

ExtCtrlr::ExtCtrlr() : fRemote(new CRemotePluginAPI()) {}

ExtCtrlr::~ExtCtrlr() {
  Clear();
  fRemote->Release();
}

// Ends the connection and empties the session's state; both Done and the destructor come through
// here, so it copes with a listener already joined and with fields already null.
void ExtCtrlr::Clear() {
  fRemote->Disconnect();
  // The join must come before the lock: the listener takes fLock in HandleRequest, so joining
  // while holding it could wait forever. Disconnecting first ends the read the listener may be
  // blocked in.
  if (fListener.joinable()) fListener.join();
  std::lock_guard<std::recursive_mutex> guard(fLock);
  if (fRunInfo) fRunInfo->Release();
  fRunInfo = nullptr;
  Swap(fDocumentPath, static_cast<CFStringRef>(nullptr));
  Swap(fProductID, static_cast<CFStringRef>(nullptr));
  Swap(fLaunchUrl, static_cast<CFStringRef>(nullptr));
  Swap(fStoreLaunchUrl, static_cast<CFStringRef>(nullptr));
  Swap(fJpeg, static_cast<CFDataRef>(nullptr));
  fCompletion = nullptr;
}

CFDataRef ExtCtrlr::GetPresetData() const {
  std::lock_guard<std::recursive_mutex> guard(fLock);
  return fRunInfo ? fRunInfo->GetScriptingParams() : nullptr;
}

// The result is the one Finished copied from the application's message; 0 is also the answer when
// there is no run info.
int ExtCtrlr::GetRunResult() const {
  std::lock_guard<std::recursive_mutex> guard(fLock);
  return fRunInfo ? fRunInfo->fResult : 0;
}

void ExtCtrlr::SetLaunchUrl(CFStringRef path) { Swap(fLaunchUrl, path); }
void ExtCtrlr::SetLaunchAppStoreUrl(CFStringRef path) { Swap(fStoreLaunchUrl, path); }

// Shares ownership of the run and takes the product from it. The new run is referenced before the
// old one is released, so passing the current run again keeps it alive. Null clears both.
void ExtCtrlr::SetRunInfo(CRunInfo* run) {
  std::lock_guard<std::recursive_mutex> guard(fLock);
  if (run) run->AddRef();
  if (fRunInfo) fRunInfo->Release();
  fRunInfo = run;
  fProduct = run ? run->GetProduct() : nullptr;
}

// Returns once the application has accepted the run, not when the run is over; WaitDoneRunning
// waits for that. A failure is reported by the return code alone, since only Finished calls the
// completion.
int ExtCtrlr::Run(CFStringRef productID, CFStringRef pluginID, CFStringRef documentPath, CFDataRef presetData,
                  bool storeBuild, Completion completion) {
  if (!documentPath) return -1;
  fStoreBuild = storeBuild;
  fCompletion = std::move(completion);
  Swap(fDocumentPath, documentPath);
  QVLogAddFileLogger(nullptr);
  Log(0, CFSTR("ExtCtrlr::Startup"));
  fProduct = productID ? QVProductGetProductNamed(productID) : nullptr;
  if (!fProduct) return -1;
  Swap(fProductID, productID);
  {
    // The lock covers only the building of the run info. It is released before LaunchAndConnect,
    // which starts the listener that needs the same lock to answer requests.
    std::lock_guard<std::recursive_mutex> guard(fLock);
    if (fRunInfo) fRunInfo->Release();
    fRunInfo = new CRunInfo();
    fRunInfo->SetKTZPluginID(pluginID);
    fRunInfo->SetScriptingParams(presetData);
    fRunInfo->fHostSupportsResize = 0;
    fRunInfo->fHostID = kHostApplePhotos;
    // A plugin ID of "abc" gives "abc - PhotosSmartFilterID"; without an ID the text starts at " -
    // ".
    CFStringRef smartFilter =
        CFStringCreateWithFormat(nullptr, nullptr, CFSTR("%@ - PhotosSmartFilterID"), pluginID ? pluginID : CFSTR(""));
    fRunInfo->SetSmartFilterID(smartFilter);
    CFRelease(smartFilter);
  }
  int rc = LaunchAndConnect();
  if (rc != 0) {
    Log(rc, CFSTR("Launch and connect failed"));
    return rc;
  }
  Log(0, CFSTR("mRemotePluginAPI->RunPlugin"));
  rc = fRemote->RunPlugin(*fRunInfo);
  if (rc == 0) fRunning = true;
  return rc;
}

// Looks the port up afresh on every try, because an application that is still starting may publish
// it between two tries. The pause comes only between tries: 1 try never sleeps, 3 tries sleep
// twice, 1 second each. The code of the last try is returned.
int ExtCtrlr::Connect(int tries) {
  if (tries <= 0 || !fProduct) return kQVResultMissingEntry;
  const QVProductIPCPortSrcType source = fStoreBuild ? kQVProductIPCPortFile : kQVProductIPCPortUsual;
  int rc = kQVResultMissingEntry;
  for (int i = 0; i < tries; ++i) {
    if (i > 0) std::this_thread::sleep_for(std::chrono::seconds(1));
    uint32_t pid = 0;
    uint16_t port = 0;
    CFStringRef token = nullptr;
    QVProductGetIPCPort3(fProduct, source, &pid, &port, &token);
    // Port 0 means that no server has been published yet, so this try counts as a missing entry
    // without connecting.
    if (port == 0) {
      rc = kQVResultMissingEntry;
    } else {
      rc = fRemote->ConnectToServer(CFSTR("localhost"), port, token);
      if (rc == 0 && pid != 0) fAppPID = pid;
    }
    // Each lookup can hand back a new token, so it is released within the same round, whether or
    // not the connection succeeded.
    if (token) CFRelease(token);
    if (rc == 0) break;
  }
  return rc;
}

// Used for builds other than the store build. Success means only that the helper took the launch
// request; LaunchAndConnect still has to connect to the application.
int ExtCtrlr::LaunchRemotePluginViaHelper() {
  Log(0, CFSTR("ExtCtrlr::LaunchRemotePluginViaHelper"));
  QVHelperCommunicator helper;
  int rc = helper.initialize(fProductID);
  if (rc != 0) {
    Log(rc, CFSTR("Launch Error"));
    return rc;
  }
  if (!helper.HelperExists()) {
    helper.ShowHelperNotFoundDlg();
    Log(kQVResultMissingEntry, CFSTR("Launch Error"));
    return kQVResultMissingEntry;
  }
  rc = helper.ConnectAndLaunchApp(CFSTR("--host=photos"));
  if (rc != 0) Log(rc, CFSTR("Launch Error"));
  return rc;
}

// Starts the store build directly from the path given to SetLaunchAppStoreUrl, which must have
// been set before Run. The launch is asynchronous, so the caller waits for the port.
int ExtCtrlr::LaunchRemotePluginNoHelper() {
  if (!fStoreLaunchUrl) {
    Log(kQVResultMissingEntry, CFSTR("no app store launch url"));
    return kQVResultMissingEntry;
  }
  CFURLRef url = CFURLCreateWithFileSystemPath(nullptr, fStoreLaunchUrl, kCFURLPOSIXPathStyle, false);
  const void* argument = CFSTR("--host=photos");
  CFArrayRef arguments = CFArrayCreate(nullptr, &argument, 1, &kCFTypeArrayCallBacks);
  const int rc = QVProcessLaunchApplication2(url, arguments, kQVProcessLaunchAsyncPassThrough, nullptr);
  CFRelease(arguments);
  CFRelease(url);
  return rc;
}

int ExtCtrlr::LaunchAndConnect() {
  Log(0, CFSTR("Attempting Connection"));
  // A single try without a pause finds an application that is already running, and then nothing is
  // launched.
  int rc = Connect(1);
  if (rc != 0) {
    if (fStoreBuild) {
      Log(0, CFSTR("Launching as app store"));
      rc = LaunchRemotePluginNoHelper();
      if (rc != 0) return rc;
      // The started application writes its port file once it serves: wait for that, not longer.
      const auto start = std::chrono::steady_clock::now();
      for (;;) {
        uint32_t pid = 0;
        uint16_t port = 0;
        if (QVProductGetIPCPort2(fProduct, kQVProductIPCPortFile, &pid, &port) == 0 && port != 0) break;
        // Running out of time is not an error here: the loop just ends, and the Connect below
        // decides the outcome with its own tries.
        if (std::chrono::steady_clock::now() - start > std::chrono::milliseconds(fLimits.storeLaunchWaitMs)) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(fLimits.pollMs));
      }
    } else {
      rc = LaunchRemotePluginViaHelper();
      if (rc != 0) return rc;
    }
    rc = Connect(fLimits.connectTries);
    if (rc != 0) return rc;
  }
  // Being connected is not enough: the server is polled until it is ready. A server in use by
  // another run ends this one as cancelled after a message, and one that stays unready ends in a
  // timeout.
  const auto start = std::chrono::steady_clock::now();
  for (;;) {
    bool inUse = false, ready = false, nonRGB = false;
    rc = fRemote->GetServerInfo(inUse, ready, nonRGB);
    if (rc != 0) {
      Log(rc, CFSTR("GetServerInfo error finished GetServerInfo"));
      return rc;
    }
    if (inUse) {
      QVUtilsMessageBoxOK(fRunInfo->GetProductName(), CFSTR("plugin in use"));
      return kRunCancelled;
    }
    if (ready) break;
    if (Elapsed(start, fLimits.serverInfoSeconds)) return kQVResultConnectTimedOut;
    std::this_thread::sleep_for(std::chrono::milliseconds(fLimits.pollMs));
  }
  // The listener starts only once the server is ready, and before Run sends the plugin request, so
  // requests made during the run find a reader.
  fListener = std::thread([this] { ListenForRequests(); });
  // The port lookup may have given no process ID. Without one WaitForEnd cannot notice that the
  // application has ended, so the server is asked; a failure here is tolerated.
  if (fAppPID == 0) {
    uint32_t pid = 0;
    if (fRemote->GetServerPID(pid) == 0) fAppPID = pid;
  }
  return 0;
}

// Body of the listener thread. Requests are read and answered strictly in turn, until a read or a
// send fails, as happens when Disconnect closes the link; that code is kept in fEndCode.
void ExtCtrlr::ListenForRequests() {
  QVStreamRef stream = fRemote->GetMsgStream();
  if (!stream) return;
  QVStreamRetain(stream);  // Done releases the remote's streams while this thread reads
  int rc = 0;
  for (;;) {
    QVRef<CHTTPMessage> request(new CHTTPMessage(kHTTPMessageRequest));
    rc = request->Read(stream);
    if (rc != 0) break;
    QVRef<CHTTPMessage> response(new CHTTPMessage(kHTTPMessageResponse));
    HandleRequest(*request.get(), *response.get());
    rc = request->SendResponse(*response.get());
    if (rc != 0) break;
  }
  fEndCode = rc;
  QVStreamRelease(stream);
}

// Runs on the listener thread and holds fLock throughout, so Finished and the completion run under
// it too. The result starts at -1, which is what a wrong URI or an unknown command is answered
// with.
int ExtCtrlr::HandleRequest(CHTTPMessage& request, CHTTPMessage& response) {
  std::lock_guard<std::recursive_mutex> guard(fLock);
  CFStringRef uri = request.GetUri();
  CFStringRef cmd = request.GetParamCmd();
  int result = -1;
  if (uri && cmd && CFEqual(uri, kURI)) {
    CFDictionaryRef body = request.isBinaryContent() ? nullptr : request.GetResponse();
    if (CFEqual(cmd, kCmdProxyFinished)) {
      Finished(body);
      result = 0;
    } else if (CFEqual(cmd, kCmdRunCompleted)) {
      QVRef<CRunInfo> run(new CRunInfo());
      run->Load(body);
      const int32_t type = run->fProductType;
      // Only these four product types hand their scripting parameters to the session at this
      // point; Finished takes them over for any type. The reply carries the run's own info back in
      // either case.
      if (fRunInfo && (type == 4 || type == 5 || type == 10 || type == 13))
        fRunInfo->SetScriptingParams(run->GetScriptingParams());
      CFDictionaryRef back = run->GetInfoCopy();
      response.SetContent(back);
      CFRelease(back);
      result = 0;
    } else if (CFEqual(cmd, kCmdProgress)) {
      result = 0;
    } else if (CFEqual(cmd, kCmdGetDocFilePath)) {
      response.SetContentString(kDocFilePath, fDocumentPath);
      result = 0;
    } else if (CFEqual(cmd, kCmdGetDocFileContents)) {
      CFURLRef url = CFURLCreateWithFileSystemPath(nullptr, fDocumentPath, kCFURLPOSIXPathStyle, false);
      CFDataRef data = nullptr;
      result = url ? QVFileMgrGetFileContentsCopy(url, &data) : kQVResultBadParam;
      if (url) CFRelease(url);
      if (result == 0 && data) response.SetContentBinary(data);
      else if (result != kQVResultCancelled) QV_LOG_EVENT(result);
      if (data) CFRelease(data);
    } else if (CFEqual(cmd, kCmdSaveJpegData)) {
      // The image is kept until Finished passes it to the completion. An empty or non-binary
      // request leaves the image already held unchanged.
      if (request.isBinaryContent() && request.GetRawContent() && CFDataGetLength(request.GetRawContent()) > 0)
        Swap(fJpeg, request.GetRawContent());
      result = fJpeg ? 0 : -1;
    }
  }
  // Only a failure writes a result code; a successful reply carries just its content, if it has
  // some.
  if (result != 0) response.SetContentInt(kBaseResponseResult, result);
  return result;
}

void ExtCtrlr::Finished(CFDictionaryRef body) {
  QVRef<CRunInfo> run(new CRunInfo());
  run->Load(body);
  if (fRunInfo) {
    fRunInfo->SetScriptingParams(run->GetScriptingParams());
    fRunInfo->fResult = run->fResult;
  }
  fFinishedReceived = true;
  if (fCompletion) {
    // The completion is moved out and the member emptied before the call, so a second finished
    // message finds nothing to call.
    Completion completion = std::move(fCompletion);
    fCompletion = nullptr;
    if (run->fResult == 0)
      completion(false, fJpeg, fRunInfo ? fRunInfo->GetScriptingParams() : nullptr);
    else
      completion(true, nullptr, nullptr);
  }
  // Cleared last, so that WaitForEnd sees the end of the run only after the completion has
  // returned.
  fRunning = false;
}

// Asks the application to apply its changes, then blocks until the run ends; returns 0 at once
// when nothing is running.
int ExtCtrlr::WaitDoneRunning() {
  if (!fRunning) return 0;
  fRemote->ProxyApplyChanges();
  return WaitForEnd();
}

int ExtCtrlr::WaitForEnd() {
  const auto start = std::chrono::steady_clock::now();
  while (fRunning) {
    // The application's process gone: nobody will end the run.
    if (fAppPID != 0 && QVProcessHasEnded(static_cast<int32_t>(fAppPID.load()))) return kQVResultPeerClosed;
    if (Elapsed(start, fLimits.runSeconds)) return kQVResultConnectTimedOut;
    std::this_thread::sleep_for(std::chrono::milliseconds(fLimits.pollMs));
  }
  return 0;
}

// Tells the application how the session ended, while the link is still open. A cancel is not sent
// once the finished message has arrived, and the finish notice needs a known process ID.
void ExtCtrlr::Done(bool cancelled) {
  if (cancelled) {
    if (!fFinishedReceived) fRemote->ProxyCancel();
  } else if (fAppPID != 0) {
    fRemote->ProxyFinished();
  }
  fRemote->Disconnect();  // ends the listener's read
  if (fListener.joinable()) fListener.join();
  Clear();
}
