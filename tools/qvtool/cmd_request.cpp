// qvtool request: finds a product's running server through its port file (or the registry
// with --discover), sends one request with the server's token and prints the answer.
#include <cstdio>
#include <string>

#include <CoreFoundation/CoreFoundation.h>

#include "CBaseServerAPI.h"
#include "CHTTPMessage.h"
#include "QVHttpMessage.h"
#include "QVProduct.h"
#include "QVStream.h"
#include "QVToolCommands.h"

namespace {

int Usage() {
  std::fprintf(stderr, "usage: qvtool request [--discover] [--no-token] PRODUCT URI [NAME=VALUE ...]\n");
  return 2;
}

CFStringRef NewString(const std::string& s) {
  return CFStringCreateWithBytes(nullptr, reinterpret_cast<const UInt8*>(s.data()), static_cast<CFIndex>(s.size()),
                                 kCFStringEncodingUTF8, false);
}

int RunRequest(const qvtool::Args& all) {
  qvtool::Args args;
  bool discover = false, sendToken = true;
  for (const std::string& a : all) {
    if (a == "--discover")
      discover = true;
    else if (a == "--no-token")
      sendToken = false;
    else
      args.push_back(a);
  }
  if (args.size() < 2) return Usage();
  CFStringRef name = NewString(args[0]);
  QVProductRef product = name ? QVProductGetProduct(name, nullptr) : nullptr;
  if (name) CFRelease(name);
  if (!product) {
    std::fprintf(stderr, "qvtool request: no product named '%s'\n", args[0].c_str());
    return 1;
  }
  uint32_t pid = 0;
  uint16_t port = 0;
  CFStringRef token = nullptr;
  int rc = QVProductGetIPCPort3(product, static_cast<QVProductIPCPortSrcType>(discover ? 3 : 2), &pid, &port, &token);
  if (rc != 0 || port == 0) {
    std::fprintf(stderr, "qvtool request: no running server found (%d)\n", rc);
    if (token) CFRelease(token);
    return 1;
  }

  QVRef<CBaseServerAPI> client(new CBaseServerAPI());
  QVStreamRef stream = nullptr;
  rc = CBaseServerAPI::CreateLoopbackStream(port, &stream);
  if (rc == 0) {
    client->SetCmdStream(stream);
    QVStreamRelease(stream);
    rc = QVStreamOpen(client->GetCmdStream());
  }
  if (sendToken) client->SetToken(token);
  if (token) CFRelease(token);

  CFStringRef uri = NewString(args[1]);
  QVRef<CHTTPMessage> request(new CHTTPMessage(kHTTPMethodGet, uri, nullptr));
  if (uri) CFRelease(uri);
  for (size_t i = 2; i < args.size(); ++i) {
    size_t eq = args[i].find('=');
    if (eq == std::string::npos) return Usage();
    CFStringRef key = NewString(args[i].substr(0, eq));
    CFStringRef value = NewString(args[i].substr(eq + 1));
    if (key && value) request->SetParam(key, value);
    if (key) CFRelease(key);
    if (value) CFRelease(value);
  }
  QVRef<CHTTPMessage> response(new CHTTPMessage(kHTTPMessageResponse));
  if (rc == 0) rc = client->SendRequest(*request.get(), *response.get());
  if (rc != 0) {
    std::fprintf(stderr, "qvtool request: no answer from 127.0.0.1:%u (%d)\n", static_cast<unsigned>(port), rc);
    return 1;
  }
  std::printf("status %d\n", static_cast<int>(response->GetStatusCode()));
  if (CFDataRef body = response->GetRawContent())
    std::fwrite(CFDataGetBytePtr(body), 1, static_cast<size_t>(CFDataGetLength(body)), stdout);
  return response->GetStatusCode() == 200 ? 0 : 1;
}

}  // namespace

QVTOOL_COMMAND("request", "[--discover] [--no-token] PRODUCT URI [NAME=VALUE ...]", RunRequest);
