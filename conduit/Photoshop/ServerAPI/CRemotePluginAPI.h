// The proxy's requester of the plug-in proxy protocol: the connection pair to the application
// and the proxy's requests on the command connection (runs, state, end of a run).
#pragma once

#include <CoreFoundation/CFString.h>

#include <cstdint>

#include "CBaseServerAPI.h"

class CRunInfo;

class CRemotePluginAPI : public CBaseServerAPI {
 public:
  // The command and message connections to the application's server at host:port, tied by the
  // handshake (protocol version 0) with the server's token (null: none). "localhost" in any case
  // is 127.0.0.1; any host but the loopback address is refused with 1005. 0 or the failing code,
  // after which both connections are closed.
  int ConnectToServer(CFStringRef host, uint16_t port, CFStringRef token);

  int RunPlugin(CRunInfo& run);
  // The three flags of "server_info"; -1 when the answer has no body (in use stays false), the
  // answer's "result" when it carries another than 0.
  int GetServerInfo(bool& inUse, bool& readyToRun, bool& supportsNonRGB);
  // The application's process id ("process_id"); 0 first, -1 without a body.
  int GetServerPID(uint32_t& pid);
  int ProxyFinished();
  int ProxyCancel();
  int ProxyApplyChanges();

 private:
  // One request on the command connection; the answer's "result" when it is not 0.
  int Request(CFStringRef cmd, CFDictionaryRef body, CFDictionaryRef* outAnswer);
};
