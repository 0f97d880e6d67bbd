// The helper protocol's three commands. Only the products' own applications are started, with
// the fixed leading arguments and at most one host argument the application takes; only
// processes this helper started are ended.
#include "ZelkHelperConnection.h"

#include <CoreFoundation/CFURL.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "QVHttpMessage.h"
#include "QVLog.h"
#include "QVProduct.h"
#include "ZelkHelperServer.h"

namespace {

// Answers one request at a time by URI and command. HandleRequest picks the handler; a launch or
// kill handler that succeeds sends its own response and returns 0, while a non-zero code means
// nothing was sent yet and HandleRequest must send it. Launch requests are checked here before
// ZelkHelperServer starts anything, and kill requests are decided by the server, which holds the
// set of launched processes.
const CFStringRef kConnectionLogSource = CFSTR("Zelk Helper");

// Gives an empty string for null or a failed conversion. The buffer is sized for the longest
// possible encoding plus the terminator, then cut to the real length.
std::string UTF8(CFStringRef s) {
  if (!s) return {};
  const CFIndex max = CFStringGetMaximumSizeForEncoding(CFStringGetLength(s), kCFStringEncodingUTF8) + 1;
  std::string out(static_cast<size_t>(max), '\0');
  if (!CFStringGetCString(s, out.data(), max, kCFStringEncodingUTF8)) return {};
  out.resize(std::char_traits<char>::length(out.c_str()));
  return out;
}

// Printable ASCII as it is, every other byte as \xNN, at most 200 bytes: one safe log line.
std::string Escaped(CFStringRef s) {
  std::string out;
  for (unsigned char c : UTF8(s)) {
    if (out.size() > 200) return out + "...";
    // The backslash is escaped too (as \x5C), so a literal "\x0A" in the input cannot be mistaken
    // for an escaped line feed.
    if (c >= 0x20 && c < 0x7F && c != '\\') {
      out += static_cast<char>(c);
    } else {
      char hex[5];
      std::snprintf(hex, sizeof hex, "\\x%02X", c);
      out += hex;
    }
  }
  return out;
}

// A zero result is left out of the response, so clients of launch_app and kill_app must read a
// missing "result" as success. A cancelled send is returned but not logged.
int SendResult(QVHttpMessageRef request, int32_t result) {
  QVHttpMessageRef response = QVHttpMessageCreateResponse();
  if (result != 0) QVHttpMessageSetContentInt(response, kBaseResponseResult, result);
  const int rc = QVHttpMessageSendResponse(request, response);
  QVHttpMessageRelease(response);
  if (rc != 0 && rc != kQVResultCancelled) QV_LOG_EVENT(rc);
  return rc;
}

// The product's application, when it is an executable file here.
bool HasApplication(QVProductRef product) {
  CFURLRef url = nullptr;
  if (QVProductGetLaunchURL(product, &url) != 0 || !url) return false;
  CFStringRef path = CFURLCopyFileSystemPath(url, kCFURLPOSIXPathStyle);
  const std::string file = UTF8(path);
  if (path) CFRelease(path);
  return !file.empty() && access(file.c_str(), X_OK) == 0;
}

}  // namespace

bool ZelkHelperConnection::IsAllowedHostArgument(CFStringRef argument) {
  if (!argument) return true;
  static const char* const kHosts[] = {"photoshop", "lightroom", "photos", "affinity_photo", "corel_paint",
                                       "capture_one"};
  // The whole text must match: "--host=photos" passes, "--host=photos --rawtest=/x" does not.
  const std::string text = UTF8(argument);
  for (const char* host : kHosts)
    if (text == std::string("--host=") + host) return true;
  return false;
}

int ZelkHelperConnection::HandleRequest(QVHttpMessageRef request) {
  CFStringRef uri = QVHttpMessageGetUri(request);
  CFStringRef cmd = QVHttpMessageGetParamCmd(request);
  // Stays -1 when the URI or command is missing or unknown. Ping returns directly because it has
  // already tried to send its response, and a failed send must not be followed by a second one.
  int rc = -1;
  if (uri && cmd && CFEqual(uri, CFSTR("helper"))) {
    if (CFEqual(cmd, CFSTR("ping")))
      return HandlePing(request);
    else if (CFEqual(cmd, CFSTR("launch_app")))
      rc = HandleLaunchApp(request);
    else if (CFEqual(cmd, CFSTR("kill_app")))
      rc = HandleKillApp(request);
  }
  if (rc != 0) SendResult(request, rc);
  return 0;
}

int ZelkHelperConnection::HandlePing(QVHttpMessageRef request) {
  QVHttpMessageRef response = QVHttpMessageCreateResponse();
  QVHttpMessageSetContentInt(response, kBaseResponseResult, 0);
  QVHttpMessageSetContentString(response, CFSTR("Output: "), CFSTR("Pong"));
  const int rc = QVHttpMessageSendResponse(request, response);
  QVHttpMessageRelease(response);
  return rc == 0 ? 0 : rc;
}

int ZelkHelperConnection::HandleLaunchApp(QVHttpMessageRef request) {
  CFStringRef productID = QVHttpMessageGetParamString(request, CFSTR("product_id"));
  CFTypeRef rawHost = QVHttpMessageGetParamRaw(request, CFSTR("host_arg"));
  QVLogWithParams(2, kConnectionLogSource, 0, CFSTR("HandleLaunchApp"));
  QVProductRef product = productID ? QVProductGetProductNamed(productID) : nullptr;
  // One host argument as a string (a repeated parameter is two arguments in one).
  const bool hostIsString = !rawHost || CFGetTypeID(rawHost) == CFStringGetTypeID();
  // An array leaves host null, which IsAllowedHostArgument accepts as absent, so the condition
  // below has to test hostIsString as well.
  CFStringRef host = hostIsString ? static_cast<CFStringRef>(rawHost) : nullptr;
  if (!product || !HasApplication(product) || !hostIsString || !IsAllowedHostArgument(host)) {
    QVLogUTF8("Zelk Helper: launch refused (product '%s', host argument '%s')", Escaped(productID).c_str(),
              hostIsString ? Escaped(host).c_str() : "(several)");
    return kQVResultInconsistent;
  }
  const int rc = fServer.launch(product, host);
  if (rc != 0) {
    if (rc != kQVResultCancelled) QVLogWithParams(1, kConnectionLogSource, rc, CFSTR("HandleLaunchApp: the launch failed"));
    return rc;
  }
  SendResult(request, 0);
  return 0;
}

int ZelkHelperConnection::HandleKillApp(QVHttpMessageRef request) {
  const int32_t pid = QVHttpMessageGetParamInt(request, CFSTR("process_id"));
  QVLogWithParams(2, kConnectionLogSource, 0, CFSTR("HandleKillApp"));
  // True means only that SIGTERM was sent; the client gets its answer while the process may still
  // be running.
  if (!fServer.terminateLaunched(pid)) return kQVResultInconsistent;
  SendResult(request, 0);
  return 0;
}
