// qvtool request: finds a product's running server by the usual route (its port file, or the
// registry in a sandboxed process; always the registry with --discover), sends one request
// with the server's token (and, with --body, a file's bytes as its XML body) and prints the answer.
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include <CoreFoundation/CoreFoundation.h>

#include "CBaseServerAPI.h"
#include "CHTTPMessage.h"
#include "Products.h"
#include "QVHttpMessage.h"
#include "QVProcess.h"
#include "QVProduct.h"
#include "QVStream.h"
#include "QVToolCommands.h"

namespace {

// The caller owns the result and must release it. The length is passed explicitly, so a zero byte
// doesn't end the text early. Bytes that aren't valid UTF-8 give null, which is why the callers
// test before CFRelease, a call that must not be given null.
CFStringRef NewString(const std::string& s) {
  return CFStringCreateWithBytes(nullptr, reinterpret_cast<const UInt8*>(s.data()), static_cast<CFIndex>(s.size()),
                                 kCFStringEncodingUTF8, false);
}

// Works in stages: check the arguments, find the server, connect, build the request, send it,
// print the answer. The exit status is 0 only for an HTTP status of 200; another status still has
// its answer printed but returns 1.
int RunRequest(const qvtool::Invocation& call) {
  const qvtool::Args& args = call.args();
  const bool discover = call.flag("--discover"), sendToken = !call.flag("--no-token");
  // Checked before the server is looked up, so a mistyped argument costs no connection. The loop
  // that fills in the parameters relies on it, since it splits at the '=' without testing that one
  // was found.
  for (size_t i = 2; i < args.size(); ++i)
    if (args[i].find('=') == std::string::npos) throw qvtool::UsageError("'" + args[i] + "' is not NAME=VALUE");
  std::string error;
  QVProductRef product = qvtool::FindProduct(args[0], error);
  if (!product) {
    std::fprintf(stderr, "qvtool request: %s\n", error.c_str());
    return 1;
  }
  uint32_t pid = 0;
  uint16_t port = 0;
  CFStringRef token = nullptr;
  // Source 3 is the lookup for --discover and 1 the usual route. The call fills in port and token
  // together; the token is released here on both the failure and the success path.
  int rc = QVProductGetIPCPort3(product, static_cast<QVProductIPCPortSrcType>(discover ? 3 : 1), &pid, &port, &token);
  // A port of 0 counts as not found even when the call reports success, because there would be
  // nothing to connect to.
  if (rc != 0 || port == 0) {
    std::fprintf(stderr, "qvtool request: no running server of '%s' found %s (%d)\n", args[0].c_str(),
                 discover || QVProcessGetSandboxed() ? "in the service registry"
                                                     : ("through " + qvtool::PortFilePath(product)).c_str(),
                 rc);
    if (token) CFRelease(token);
    return 1;
  }

  QVRef<CBaseServerAPI> client(new CBaseServerAPI());
  QVStreamRef stream = nullptr;
  // From here rc carries the first connection error forward. The request is still built after a
  // failure, but it isn't sent, and the error is reported once, after the send step.
  rc = CBaseServerAPI::CreateLoopbackStream(port, &stream);
  if (rc == 0) {
    // The local reference is dropped as soon as the client has the stream, so the stream is opened
    // through the client's own getter and not through the local variable.
    client->SetCmdStream(stream);
    QVStreamRelease(stream);
    rc = QVStreamOpen(client->GetCmdStream());
  }
  // With --no-token the client is never given the token, but the one returned by the lookup still
  // has to be released.
  if (sendToken) client->SetToken(token);
  if (token) CFRelease(token);

  CFStringRef uri = NewString(args[1]);
  QVRef<CHTTPMessage> request(new CHTTPMessage(kHTTPMethodGet, uri, nullptr));
  if (uri) CFRelease(uri);
  for (size_t i = 2; i < args.size(); ++i) {
    // The first '=' splits the argument, so a value may contain more of them: "a=b=c" gives key
    // "a" and value "b=c", and "a=" gives an empty value.
    const size_t eq = args[i].find('=');
    CFStringRef key = NewString(args[i].substr(0, eq));
    CFStringRef value = NewString(args[i].substr(eq + 1));
    if (key && value) request->SetParam(key, value);
    if (key) CFRelease(key);
    if (value) CFRelease(value);
  }
  if (call.given("--body")) {
    std::ifstream file(call.text("--body"), std::ios::binary);
    if (!file) {
      std::fprintf(stderr, "qvtool request: cannot read %s\n", call.text("--body").c_str());
      return 1;
    }
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration. The file was opened in binary mode, so its bytes reach the body unchanged.
    const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    CFDataRef body = CFDataCreate(nullptr, reinterpret_cast<const UInt8*>(bytes.data()), CFIndex(bytes.size()));
    request->SetContentBinary(body);
    CFRelease(body);
  }
  QVRef<CHTTPMessage> response(new CHTTPMessage(kHTTPMessageResponse));
  // The send is skipped if creating or opening the stream failed, so the message below covers all
  // three steps, and its number tells which error came first.
  if (rc == 0) rc = client->SendRequest(*request.get(), *response.get());
  if (rc != 0) {
    std::fprintf(stderr, "qvtool request: no answer from 127.0.0.1:%u (%d)\n", static_cast<unsigned>(port), rc);
    return 1;
  }
  std::printf("status %d\n", static_cast<int>(response->GetStatusCode()));
  // The body is written by length because it may hold zero bytes, and no newline is added after
  // it. An answer without a body prints just the status line.
  if (CFDataRef body = response->GetRawContent())
    std::fwrite(CFDataGetBytePtr(body), 1, static_cast<size_t>(CFDataGetLength(body)), stdout);
  return response->GetStatusCode() == 200 ? 0 : 1;
}

}  // namespace

// At least two arguments are required, so args[0] and args[1] exist; there is no practical upper
// limit on the NAME=VALUE pairs that follow.
QVTOOL_COMMAND("request", "PRODUCT URI [NAME=VALUE ...]",
               "Sends one request to the running server of PRODUCT and prints the status and the answer.\n"
               "The server is found through the product's port file, or the service registry with --discover.",
               {{"--discover", qvtool::OptionKind::kFlag, nullptr, "find the server in the service registry", nullptr},
                {"--no-token", qvtool::OptionKind::kFlag, nullptr, "send no token (the server should refuse)",
                 nullptr},
                {"--body", qvtool::OptionKind::kText, "FILE", "the request's body: the file's bytes (a property list)",
                 nullptr}},
               2, SIZE_MAX, RunRequest);
