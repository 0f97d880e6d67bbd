// The client end of the local message protocol: the command and message connections to
// one server, the "connect" handshake that ties them together, and sending requests.
#pragma once

#include <CoreFoundation/CFString.h>

#include <cstdint>

#include "CBaseCore.h"
#include "QVCoreTypes.h"

class CBaseStream;
class CHTTPMessage;

class QV_EXPORT CBaseServerAPI : public CBaseCore {
 public:
  CBaseServerAPI();
  ~CBaseServerAPI() override;

  // The handshake: opens the command stream, "connect" with the version, then
  // "connect_listener" on the message stream when there is one. 0, or the failure after
  // which the client is disconnected (-6969 for a server of another version, -1 for an
  // answer that is not a response record).
  virtual int Connect(int version);
  // Forgets the id, closes and releases both streams; 0. Harmless twice.
  virtual int Disconnect();
  int ConnectListener();

  void SetCmdStream(struct __QVStream* stream);
  void SetMsgStream(struct __QVStream* stream);
  void SetConnectionID(CFStringRef id);
  struct __QVStream* GetCmdStream() const;
  struct __QVStream* GetMsgStream() const;
  CFStringRef GetConnectionID() const { return fConnectionID; }

  // The server's per-launch token, as its port file or registry entry gives it (null when
  // they hold none). It goes with "connect", "connect_listener" and the first request that
  // SendRequest writes on a command stream without a handshake.
  void SetToken(CFStringRef token);
  CFStringRef GetToken() const { return fToken; }

  // How long an answer may take by default, the handshake's included.
  static constexpr uint32_t kDefaultAnswerTimeLimitMs = 30000;

  // Writes request on the command stream and reads the answer into response. An answer
  // that has not arrived whole within timeLimitMs (0: no limit) gives 60, and the client
  // is disconnected: what the server may still send would not belong to a later request.
  int SendRequest(CHTTPMessage& request, CHTTPMessage& response, uint32_t timeLimitMs = kDefaultAnswerTimeLimitMs);

  // A socket stream to 127.0.0.1:port, not yet opened (one reference).
  static int CreateLoopbackStream(uint16_t port, struct __QVStream** outStream);

 private:
  void AddToken(CHTTPMessage& request) const;
  // Reads an answer from stream within timeLimitMs (0: no limit).
  static int ReadAnswer(CBaseStream* stream, CHTTPMessage& response, uint32_t timeLimitMs);

  CFStringRef fConnectionID = nullptr;
  CBaseStream* fCmdStream = nullptr;
  CBaseStream* fMsgStream = nullptr;
  CFStringRef fToken = nullptr;
  bool fCmdTokenSent = false;
};
