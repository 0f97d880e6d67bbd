// qvtool portfile: writes, reads and deletes a product's port file ("ServerData.plist")
// through the core's port-file functions.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <CoreFoundation/CoreFoundation.h>

#include "QVToolCommands.h"
#include "QVUtilsServerData.h"

namespace {

std::string Text(CFStringRef s) {
  char buffer[256] = {0};
  if (s) CFStringGetCString(s, buffer, sizeof buffer, kCFStringEncodingUTF8);
  return buffer;
}

int Usage() {
  std::fprintf(stderr,
               "usage: qvtool portfile write NAME PORT [--token]\n"
               "       qvtool portfile read NAME\n"
               "       qvtool portfile delete NAME\n");
  return 2;
}

int RunPortFile(const qvtool::Args& args) {
  if (args.size() < 2) return Usage();
  CFStringRef name = CFStringCreateWithCString(nullptr, args[1].c_str(), kCFStringEncodingUTF8);
  if (!name) return Usage();
  int status = 0;
  if (args[0] == "write" && (args.size() == 3 || (args.size() == 4 && args[3] == "--token"))) {
    char* end = nullptr;
    errno = 0;
    const long port = std::strtol(args[2].c_str(), &end, 10);
    if (errno || !end || *end || end == args[2].c_str() || port < 0 || port > 65535) {
      CFRelease(name);
      return Usage();
    }
    CFStringRef token = nullptr;
    int rc = args.size() == 4 ? QVUtilsCreateServerToken(&token) : 0;
    if (rc == 0) rc = QVUtilsWriteServerData2(name, static_cast<uint16_t>(port), token);
    if (rc != 0) {
      std::fprintf(stderr, "qvtool portfile: writing failed (%d)\n", rc);
      status = 1;
    } else if (token) {
      std::printf("token=%s\n", Text(token).c_str());
    }
    if (token) CFRelease(token);
  } else if (args[0] == "read" && args.size() == 2) {
    uint16_t port = 0;
    int32_t pid = 0;
    CFStringRef token = nullptr;
    const int rc = QVUtilsReadServerData2(name, &port, &pid, &token);
    if (rc != 0) {
      std::fprintf(stderr, "qvtool portfile: reading failed (%d)\n", rc);
      status = 1;
    } else {
      std::printf("listen_port=%u\npid=%d\n", static_cast<unsigned>(port), static_cast<int>(pid));
      if (token) std::printf("token=%s\n", Text(token).c_str());
    }
    if (token) CFRelease(token);
  } else if (args[0] == "delete" && args.size() == 2) {
    const int rc = QVUtilsDeleteServerData(name);
    if (rc != 0) {
      std::fprintf(stderr, "qvtool portfile: deleting failed (%d)\n", rc);
      status = 1;
    }
  } else {
    status = Usage();
  }
  CFRelease(name);
  return status;
}

}  // namespace

QVTOOL_COMMAND("portfile", "write NAME PORT [--token] | read NAME | delete NAME", RunPortFile);
