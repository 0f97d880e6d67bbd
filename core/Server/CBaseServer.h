// The listening side of the local message protocol: accepts loopback connections, checks each
// first request (token, limits), answers the "server" handshake, starts the other connections.
#pragma once

#include <CoreFoundation/CFString.h>

#include <cstdint>
#include <string>
#include <vector>

#include "CBaseCore.h"
#include "CHTTPMessage.h"
#include "QVServer.h"

class CBaseConnection;
class CBaseMsgBroadcaster;
class CBaseServerStreams;
class CBaseSocket;

// Makes the connections of a server.
class CBaseConnectionFactory : public CBaseCore {
 public:
  virtual CBaseConnection* CreateInstance() = 0;  // one reference
};

// An empty base for service objects.
class CBaseService : public CBaseCore {};

class CBaseServer {
 public:
  CBaseServer();
  // Shuts the server down first when it still runs; subclasses should call Shutdown in
  // their own destructor, while their overrides still exist.
  virtual ~CBaseServer();
  CBaseServer(const CBaseServer&) = delete;
  CBaseServer& operator=(const CBaseServer&) = delete;

  // Reads the first request of an accepted connection and acts on it (see the .cpp).
  virtual int StartConnection(struct __QVStream* stream);
  virtual int Initialize(CBaseMsgBroadcaster* broadcaster, CBaseConnectionFactory* factory);
  virtual int Initialize(CBaseMsgBroadcaster* broadcaster, CBaseConnectionFactory* factory, int version);
  virtual void RemoveConnection(CBaseConnection* connection);

  void SetConnFactory(CBaseConnectionFactory* factory);
  void SetMsgBroacaster(CBaseMsgBroadcaster* broadcaster);
  CBaseMsgBroadcaster* GetBroadcaster() const { return fBroadcaster; }

  // Listening is on 127.0.0.1 only: the kind "any address" is refused with 1025.
  int StartListening(uint16_t port);
  int StartListening2(QVServerListenAddress address, uint16_t port);
  void Shutdown();
  uint16_t GetPort() const { return fPort; }
  int32_t GetProtocolVersion() const { return fVersion; }

  // The per-launch token every connection's first request must carry ("token"); null: none.
  void SetToken(CFStringRef token);
  bool HasToken() const { return !fToken.empty(); }
  void SetLimits(const QVServerLimits& limits);
  const QVServerLimits& GetLimits() const { return fLimits; }
  CHTTPMessageLimits GetMessageLimits() const;
  static QVServerLimits DefaultLimits();

  CBaseConnection* GetConnectionByID(CFStringRef id);            // borrowed
  CBaseConnection* CreateConnection(struct __QVStream* stream);  // borrowed: the list owns it
  int32_t GetConnectionCount();

  static void ListenCallback(void* context);

 protected:
  void Listen();

 private:
  struct StartJob;
  static void RunStartJob(void* context);
  void StartJobDone();
  void Changed();  // wakes Shutdown; under the lock
  bool TokenAccepted(CHTTPMessage& request) const;
  // Writes an answer with a status and a "result" to a peer that is then cut off.
  static void Refuse(CHTTPMessage& request, int32_t status, int result);
  int Handshake(CHTTPMessage& request, struct __QVStream* stream);
  QVRef<CBaseConnection> CopyConnectionByID(CFStringRef id);

  CBaseSocket* fListenSocket = nullptr;
  uint16_t fPort = 0;
  std::vector<QVRef<CBaseConnection>> fConnections;
  struct __QVMutex* fLock = nullptr;
  struct __QVCondition* fChanged = nullptr;
  int32_t fCounter = 0;
  CBaseMsgBroadcaster* fBroadcaster = nullptr;
  CBaseConnectionFactory* fFactory = nullptr;
  int32_t fVersion = 0;

  std::string fToken;
  QVServerLimits fLimits;
  CBaseServerStreams* fStreams = nullptr;
  int32_t fPendingStarts = 0;  // accepted connections whose first request is being read
  bool fAcceptRunning = false;
  bool fShuttingDown = false;
};
