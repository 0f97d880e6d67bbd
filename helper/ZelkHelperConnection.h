// One accepted connection of the launcher helper: answers "ping", "launch_app" and "kill_app"
// on the URI "helper", and "result" -1 for anything else.
#pragma once

#include <CoreFoundation/CFString.h>

#include <cstdint>

typedef struct __QVHttpMessage* QVHttpMessageRef;
typedef struct __QVServerConnection* QVServerConnectionRef;

class ZelkHelperServer;

class ZelkHelperConnection {
 public:
  explicit ZelkHelperConnection(ZelkHelperServer& server) : fServer(server) {}

  // Sends exactly one response; 0, or the code the server answers with.
  int HandleRequest(QVHttpMessageRef request);

  // Whether a "host_arg" is one the application takes: absent, or "--host=" and a host name.
  static bool IsAllowedHostArgument(CFStringRef argument);

 private:
  int HandlePing(QVHttpMessageRef request);
  int HandleLaunchApp(QVHttpMessageRef request);
  int HandleKillApp(QVHttpMessageRef request);

  ZelkHelperServer& fServer;
};
