// The single-instance test of the launch: whether another instance of the same product and
// version runs, and if so, handing it this start's arguments as files to open.
#pragma once

#include <CoreFoundation/CFArray.h>
#include <CoreFoundation/CFString.h>

#include <QString>

#include "QVProduct.h"
#include "QVSocket.h"
#include "QVStream.h"

enum EInstanceTestMethod { kMutexTest = 0, kTcpTest = 1 };

// The mutex method takes an exclusive lock (flock) on "zelk.<product key>.<version>.lock" in the
// runtime folder; the holder writes its pid into the file and keeps it open for its whole run,
// so the kernel frees it when the process ends, however it ends. The file is opened close-on-exec
// (no child keeps the lock) and never through a symbolic link.
// When another process holds the lock, its arguments go to it as one "layers"/"instance" request
// over the port file of its local server (waiting up to 15 s for that file to name the holder's
// pid), carrying the server's token: as "arg" parameters, or, when they are too long for one
// request line, as an "arg" array in the body; any number of paths, in order. They count as
// delivered only when the answer holds "result" 0; a start that stops waiting closes its
// connection, and the running instance then opens nothing of it. The TCP method sends the same
// request to whatever server the port file names.
class HMSingleInstance {
 public:
  explicit HMSingleInstance(EInstanceTestMethod method);
  virtual ~HMSingleInstance();
  HMSingleInstance(const HMSingleInstance&) = delete;
  HMSingleInstance& operator=(const HMSingleInstance&) = delete;

  // True when another instance runs. arguments: the start's arguments without the program path.
  virtual bool isAppRunning(CFStringRef productKey, CFArrayRef arguments);
  // Whether the last forward reached a running instance that accepted it.
  bool delivered() const { return fDelivered; }

  int openTcpConnection();
  bool isAppRunningTcpTest(CFStringRef productKey, CFArrayRef arguments);
  bool isAppRunningMutexTest(CFStringRef productKey, CFArrayRef arguments);
  bool sendFileOpenRequestToRunningInstance(CFStringRef productKey, CFArrayRef arguments);

  // "zelk.<product key>.<version>".
  static QString instanceKey(CFStringRef productKey, CFStringRef version);
  // The lock file of the product (empty without a product or runtime folder).
  QString lockPath() const;
  // The arguments as they travel: those not starting with "-" made absolute against the
  // working folder. A new array.
  static CFArrayRef createForwardArguments(CFArrayRef arguments);
  // Whether these forward arguments travel in the request's body (one "arg" array) rather than
  // as "arg" parameters of its line: when they are too many bytes for one request line.
  static bool forwardsInBody(CFArrayRef forward);

  // How long the forward waits for the holder's port file and for the connection's sends and
  // receives (15,000 ms and 10 s unless a test changes them).
  static void setForwardLimits(int waitMs, int socketSeconds);

 private:
  bool SendRequest(CFArrayRef arguments, bool wantResult);
  bool WaitForHolderServer();
  void CloseConnection();

  QVSocketRef fSocket = nullptr;
  QVStreamRef fStream = nullptr;
  QVProductRef fProduct = nullptr;
  int fLockFd = -1;
  EInstanceTestMethod fMethod;
  bool fDelivered = false;
  uint16_t fPort = 0;
  CFStringRef fToken = nullptr;
};

// The one single-instance object of the process; null until the entry point makes the test.
extern HMSingleInstance* gSingleInstance;
