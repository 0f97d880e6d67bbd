// The launcher helper's server: start-up (product, log, listening on 127.0.0.1 with a token,
// port file, registry entry), the applications it launched, and the orderly shut-down.
#pragma once

#include <QTimer>

#include <CoreFoundation/CFArray.h>
#include <CoreFoundation/CFString.h>

#include <cstdint>
#include <memory>
#include <mutex>
#include <set>

#include "QVProduct.h"

typedef struct __QVServer* QVServerRef;
typedef struct __QVNetService* QVNetServiceRef;

class ZelkHelperServer {
 public:
  ZelkHelperServer();
  ~ZelkHelperServer();
  ZelkHelperServer(const ZelkHelperServer&) = delete;
  ZelkHelperServer& operator=(const ZelkHelperServer&) = delete;
  // The most recently constructed server.
  static ZelkHelperServer* sharedInstance();

  // The start-up sequence: 0, or the code of the step that failed (logged).
  int initialize();
  // "ZelkProductID" of the helper's bundle information (borrowed), or null (1006 logged).
  CFStringRef productID() const;
  int publish(uint16_t port);
  uint16_t port() const { return fPort; }

  // Launches the product's application with the fixed leading arguments and the host argument
  // (null: none); the launched process is remembered. 0 or the launch's code.
  int launch(QVProductRef product, CFStringRef hostArgument);
  // Ends a process this helper launched that still runs: SIGTERM, SIGKILL after 10 s. False for
  // any other id.
  bool terminateLaunched(int32_t pid);

  void setParentPID(uint32_t pid);

 private:
  void checkForParentProcess();
  void initializeLogging();

  QVServerRef fServer = nullptr;
  QVNetServiceRef fService = nullptr;
  CFStringRef fToken = nullptr;
  QVProductRef fProduct = nullptr;
  uint32_t fParentPID = 0;
  uint16_t fPort = 0;
  QTimer fParentTimer;
  // The processes this helper launched; shared with the threads that wait for one to end.
  struct Launched {
    std::mutex lock;
    std::set<int32_t> pids;
  };
  std::shared_ptr<Launched> fLaunched = std::make_shared<Launched>();
};
