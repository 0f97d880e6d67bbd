// Requests to the launcher helper, one connection each.
#include "QVHelperCommunicator.h"

#include <CoreFoundation/CFDictionary.h>

#include "CBaseServerAPI.h"
#include "CHTTPMessage.h"
#include "QVHttpMessage.h"
#include "QVLog.h"
#include "QVStream.h"
#include "QVSystem.h"
#include "QVUtilsDictionary.h"

namespace {

const CFStringRef kURIHelper = CFSTR("helper");

// Zero and a cancel leave no log entry. The function only logs, so each caller still has to return
// rc itself.
void LogUnlessCancelled(int rc) {
  if (rc != 0 && rc != kQVResultCancelled) QV_LOG_EVENT(rc);
}

}  // namespace

QVHelperCommunicator::~QVHelperCommunicator() {
  CloseStream();
  if (fToken) CFRelease(fToken);
  if (fProductName) CFRelease(fProductName);
}

int QVHelperCommunicator::initialize(CFStringRef productName) {
  // An unknown or null name leaves fProduct null while an earlier fProductName stays. LaunchApp
  // tests fProduct first, so that leftover name is not sent.
  fProduct = productName ? QVProductGetProductNamed(productName) : nullptr;
  if (!fProduct) {
    QV_LOG_EVENT(kQVResultMissingEntry);
    return kQVResultMissingEntry;
  }
  // Retaining the new name before releasing the old keeps the string alive when both are the same
  // object.
  CFRetain(productName);
  if (fProductName) CFRelease(fProductName);
  fProductName = productName;
  return 0;
}

uint16_t QVHelperCommunicator::GetPort() {
  if (!fProduct) return 0;
  uint16_t port = 0;
  CFStringRef token = nullptr;
  if (QVProductGetHelperIPCPort2(fProduct, kQVProductIPCPortUsual, &port, &token) != 0) port = 0;
  // The token is replaced on each lookup, even a failed one, so it belongs to the port just
  // returned. Send reads it from this field, which is why GetPort has to run before Ping or
  // LaunchApp.
  if (fToken) CFRelease(fToken);
  fToken = token;
  return port;
}

int QVHelperCommunicator::OpenStream(uint16_t port) {
  CloseStream();
  int rc = CBaseServerAPI::CreateLoopbackStream(port, &fStream);
  if (rc == 0) rc = QVStreamOpen(fStream);
  if (rc != 0) {
    LogUnlessCancelled(rc);
    // The stream may exist although opening it failed. Closing here means a non-zero return leaves
    // fStream null.
    CloseStream();
  }
  return rc;
}

void QVHelperCommunicator::CloseStream() {
  if (!fStream) return;
  QVStreamClose(fStream);
  QVStreamRelease(fStream);
  fStream = nullptr;
}

// The return value tells whether the exchange took place, outResult what the helper said. An empty
// 404 answer, for example, returns 0 with outResult kQVResultUnsupported, and an error code in the
// dictionary wins over the HTTP status.
int QVHelperCommunicator::Send(uint16_t port, CFStringRef cmd, CFStringRef productID, CFStringRef hostArgument,
                               int32_t processID, bool& answeredWithDictionary, int32_t& outResult) {
  answeredWithDictionary = false;
  outResult = 0;
  QVRef<CHTTPMessage> request(new CHTTPMessage(kHTTPMethodGet, kURIHelper, cmd));
  QVRef<CHTTPMessage> response(new CHTTPMessage(kHTTPMessageResponse));
  int rc = OpenStream(port);
  if (rc != 0) return rc;
  if (fToken) request->SetParam(kParamToken, fToken);
  if (productID) request->SetParam(CFSTR("product_id"), productID);
  if (hostArgument) request->SetParam(CFSTR("host_arg"), hostArgument);
  // A process ID of 0 counts as not given, like a null string above.
  if (processID != 0) request->SetParam(CFSTR("process_id"), static_cast<int>(processID));
  rc = request->Write(fStream);
  if (rc == 0) rc = response->Read(fStream);
  CloseStream();
  if (rc != 0) return rc;
  CFDictionaryRef answer = response->isBinaryContent() ? nullptr : response->GetResponse();
  answeredWithDictionary = answer != nullptr && CFDictionaryGetCount(answer) > 0;
  if (answer) outResult = QVUtilsCFDictionaryGetValueInt(answer, kBaseResponseResult);
  if (outResult == 0 && response->GetStatusCode() != 200) outResult = kQVResultUnsupported;
  return 0;
}

bool QVHelperCommunicator::Ping(uint16_t port) {
  bool dictionary = false;
  int32_t result = 0;
  // A bare 200 is not enough here: the dictionary must have at least one entry and its result must
  // be 0. LaunchApp and KillApp accept an empty 200 as success.
  return Send(port, CFSTR("ping"), nullptr, nullptr, 0, dictionary, result) == 0 && dictionary && result == 0;
}

int QVHelperCommunicator::LaunchApp(uint16_t port, CFStringRef hostArgument) {
  if (!fProduct) return kQVResultMissingEntry;
  bool dictionary = false;
  int32_t result = 0;
  const int rc =
      Send(port, CFSTR("launch_app"), fProductName, hostArgument, 0, dictionary, result);
  return rc != 0 ? rc : result;
}

int QVHelperCommunicator::ConnectAndLaunchApp(CFStringRef hostArgument) {
  const uint16_t port = GetPort();
  // The ping uses a connection of its own, and its failure code is dropped: the caller sees 1006
  // whether the port was missing or the helper stayed silent.
  if (port == 0 || !Ping(port)) {
    QV_LOG_EVENT(kQVResultInconsistent);
    return kQVResultInconsistent;
  }
  const int rc = LaunchApp(port, hostArgument);
  LogUnlessCancelled(rc);
  return rc;
}

int QVHelperCommunicator::KillApp(int32_t processID) {
  const uint16_t port = GetPort();
  if (port == 0) {
    QV_LOG_EVENT(kQVResultInconsistent);
    return kQVResultInconsistent;
  }
  bool dictionary = false;
  int32_t result = 0;
  const int rc = Send(port, CFSTR("kill_app"), nullptr, nullptr, processID, dictionary, result);
  return rc != 0 ? rc : result;
}

void QVHelperCommunicator::ShowHelperNotFoundDlg() {
  CFStringRef helper = fProduct ? QVProductGetHelperServiceDisplayName(fProduct) : CFSTR("Helper");
  CFStringRef product = fProduct ? QVProductGetDisplayName(fProduct) : CFSTR("");
  // Only the title is created here and released below. The four arguments after the text fill its
  // placeholders in order.
  CFStringRef title = CFStringCreateWithFormat(nullptr, nullptr, CFSTR("%@ Not Active"), helper);
  QVUtilsMessageBoxOK(title,
                      CFSTR("The \"%@\" is not active. Please manually launch \"%@\" or enable the \"%@\" in the "
                            "\"%@\" application."),
                      helper, product, helper, product);
  CFRelease(title);
}
