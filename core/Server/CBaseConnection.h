// One client's connection to a server: serves request after request from the client's
// command stream on a pool thread of its own and holds the client's message stream.
#pragma once

#include <CoreFoundation/CFString.h>

#include <mutex>

#include "CBaseCore.h"
#include "QVServer.h"

class CBaseBroadcastConn;
class CBaseMsgBroadcaster;
class CBaseServer;
class CBaseServerStream;
class CBaseStream;
class CHTTPMessage;

class CBaseConnection : public CBaseCore {
 public:
  CBaseConnection();
  ~CBaseConnection() override;

  // The serving loop (see the .cpp); runs on the connection's pool thread.
  virtual int Run();
  // 0 to go on serving, anything else ends the connection. The request lives for the call.
  virtual int HandleRequest(CHTTPMessage& request) = 0;
  virtual void ConnectionDidEnd() = 0;
  virtual void ConnectionDidStart() = 0;
  virtual void ConnectionStreamAdded(QVConnectionType type, struct __QVStream* stream) = 0;

  void SetStream(struct __QVStream* stream);
  struct __QVStream* GetStream() const;
  void SetID(CFStringRef id);
  CFStringRef GetID() const { return fID; }
  void SetInitialRequest(CHTTPMessage* request);
  void SetBroadcastConn(CBaseBroadcastConn* connection);
  // Borrowed; null until the client's message connection is attached.
  CBaseBroadcastConn* GetBroadcastConn();
  void SetServer(CBaseServer* server);
  CBaseServer* GetServer() const { return fServer; }
  // The broadcaster a message connection is registered with (held), for its removal.
  void SetBroadcaster(CBaseMsgBroadcaster* broadcaster);

  // Holds the request and runs Run on the shared pool; the push result.
  int Start(CHTTPMessage* initialRequest);
  static void ConnectionThreadCB(void* context);
  int WriteResponse(CHTTPMessage& message);
  // Ends the connection: the serving thread's pending read fails.
  int Close();

 private:
  CFStringRef fID = nullptr;
  CBaseStream* fStream = nullptr;
  CBaseServerStream* fServerStream = nullptr;  // fStream when it is a server stream
  CBaseServer* fServer = nullptr;
  CBaseBroadcastConn* fBroadcastConn = nullptr;
  CHTTPMessage* fInitialRequest = nullptr;
  CBaseMsgBroadcaster* fBroadcaster = nullptr;
  std::mutex fBroadcastLock;  // fBroadcastConn is set by the accepting side
};
