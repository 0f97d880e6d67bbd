// Start-up, launches and shut-down of the launcher helper's server.
#include "ZelkHelperServer.h"

#include <QCoreApplication>

#include <CoreFoundation/CFBundle.h>
#include <CoreFoundation/CFURL.h>
#include <signal.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "QVLog.h"
#include "QVNetService.h"
#include "QVProcess.h"
#include "QVServer.h"
#include "QVUtilsServerData.h"
#include "ZelkHelperConnectionFactory.h"

namespace {

// Brings the helper's server up step by step and takes it down again in the destructor, which
// copes with a start-up that stopped halfway by testing each member first. Launched process ids go
// into a locked set, and only ids in that set can be terminated. A two-second timer ends the event
// loop once a known parent process is gone, which leads to the same orderly shut-down.
ZelkHelperServer* gShared = nullptr;
const CFStringRef kServerLogSource = CFSTR("Zelk Helper");

// How long an application asked to end may take before it is killed.
constexpr auto kTerminateGrace = std::chrono::seconds(10);

void Fail(int code, CFStringRef message) { QVLogWithParams(1, kServerLogSource, code, message); }

}  // namespace

ZelkHelperServer::ZelkHelperServer() {
  gShared = this;
  fParentTimer.setInterval(2000);
  // Capturing this is sound because the timer is a member: its connection goes when the server
  // does. Timeouts arrive only while the event loop runs.
  QObject::connect(&fParentTimer, &QTimer::timeout, [this] { checkForParentProcess(); });
  fParentTimer.start();
}

ZelkHelperServer::~ZelkHelperServer() {
  // fPort is set only after this helper wrote the port file, so a start-up that failed earlier
  // deletes nothing.
  if (fProduct && fPort != 0) QVProductDeleteHelperServerData(fProduct);
  if (fServer) {
    QVServerShutdown(fServer);
    QVServerRelease(fServer);
    QVServerSetConnectionCreateCB(nullptr, nullptr, nullptr);
  }
  if (fService) QVNetServiceRelease(fService);  // withdraws the registry entry
  if (fToken) CFRelease(fToken);
  if (gShared == this) gShared = nullptr;
}

ZelkHelperServer* ZelkHelperServer::sharedInstance() { return gShared; }

CFStringRef ZelkHelperServer::productID() const {
  CFTypeRef value = CFBundleGetValueForInfoDictionaryKey(CFBundleGetMainBundle(), CFSTR("ZelkProductID"));
  // Bundle values can be of any Core Foundation type, so the type is checked before the cast.
  if (!value || CFGetTypeID(value) != CFStringGetTypeID()) {
    QV_LOG_EVENT(kQVResultInconsistent);
    return nullptr;
  }
  return static_cast<CFStringRef>(value);
}

void ZelkHelperServer::initializeLogging() {
  CFURLRef folder = nullptr;
  const int rc = QVProductGetSupportURLCopy(fProduct, true, kQVProductSupportData, nullptr, true, &folder);
  if (rc != 0 || !folder) {
    std::fprintf(stderr, "Could not initialize logging, QVProductGetLogFilePathCopy returned: %d\n", rc);
    // Ends the whole process, so initialize() does not return in this case and the server's
    // destructor does not run. Nothing is listening or published yet at this point, which is why
    // logging comes before those steps.
    std::exit(1);
  }
  CFURLRef log = CFURLCreateCopyAppendingPathComponent(nullptr, folder, CFSTR("ZelkHelper.log"), false);
  CFRelease(folder);
  QVLogAddFileLogger(log);
  CFRelease(log);
}

int ZelkHelperServer::initialize() {
  CFStringRef id = productID();
  if (!id) return kQVResultInconsistent;
  fProduct = QVProductGetProductNamed(id);
  if (!fProduct) {
    QV_LOG_EVENT(kQVResultInconsistent);
    return kQVResultInconsistent;
  }
  initializeLogging();
  QVLogWithParams(3, kServerLogSource, 0, CFSTR("Server starting up"));
  int rc = QVUtilsCreateServerToken(&fToken);
  fServer = QVServerCreate();
  if (rc == 0) rc = QVServerInitialize(fServer);
  if (rc != 0) {
    Fail(rc, CFSTR("Server Initialization Failed"));
    return rc;
  }
  // Token and callback are set before listening starts, so the first connection already meets
  // both.
  QVServerSetToken(fServer, fToken);
  QVServerSetConnectionCreateCB(fServer, ZelkHelperConnectionFactory::CreateInstance, this);
  rc = QVServerStartListening(fServer, kQVServerListenLoopback, 0);
  if (rc != 0) {
    Fail(rc, CFSTR("Server Start listening Failed"));
    return rc;
  }
  // The port is known only once the server listens; this value goes into the port file and the
  // registry entry alike.
  const uint16_t port = QVServerGetListeningPort(fServer);
  rc = QVProductWriteHelperServerData3(fProduct, port, QVProcessGetAppVersion(), fToken);
  if (rc == 0) fPort = port;  // from here the port file is this helper's to delete
  if (rc == 0) rc = publish(port);
  if (rc != 0) {
    Fail(rc, CFSTR("Server Start failed to write out listening port"));
    return rc;
  }
  QVLogWithParams(3, kServerLogSource, 0, CFSTR("Server started on port %u pid %u"), static_cast<unsigned>(port),
                  static_cast<unsigned>(QVProcessGetPID()));
  return 0;
}

// Each step runs only if the one before succeeded, and the token is attached before the entry is
// published. After a failure fService stays set for the destructor to release.
int ZelkHelperServer::publish(uint16_t port) {
  fService = QVNetServiceCreate();
  int rc = fService ? 0 : kQVResultNoMemory;
  if (rc == 0)
    rc = QVNetServiceInitialize(fService, CFSTR("local"), QVProductGetHelperServiceName(fProduct),
                                CFSTR("_zarvo._tcp."), port, true);
  if (rc == 0) rc = QVNetServiceSetToken(fService, fToken);
  if (rc == 0) rc = QVNetServicePublish(fService);
  return rc;
}

int ZelkHelperServer::launch(QVProductRef product, CFStringRef hostArgument) {
  CFMutableArrayRef arguments = CFArrayCreateMutable(nullptr, 0, &kCFTypeArrayCallBacks);
  CFArrayAppendValue(arguments, CFSTR("--plugin=com.tesquali.emptyplugin"));
  CFArrayAppendValue(arguments, CFSTR("--one-plugin"));
  if (hostArgument) CFArrayAppendValue(arguments, hostArgument);
  int32_t pid = 0;
  const int rc = QVProductLaunch(product, arguments, kQVProcessLaunchAsyncPassThrough, &pid);
  CFRelease(arguments);
  if (rc == 0 && pid > 0) {
    // Locked because the threads started by terminateLaunched erase from the same set.
    std::lock_guard<std::mutex> guard(fLaunched->lock);
    fLaunched->pids.insert(pid);
  }
  return rc;
}

bool ZelkHelperServer::terminateLaunched(int32_t pid) {
  {
    std::lock_guard<std::mutex> guard(fLaunched->lock);
    // The sign test matters because kill() treats 0 and negative ids as process groups or, for -1,
    // as every process it may signal.
    if (pid <= 0 || !fLaunched->pids.count(pid)) return false;
    // An ended process is forgotten at once, since the system may give its id to an unrelated
    // process.
    if (QVProcessHasEnded(pid)) {
      fLaunched->pids.erase(pid);
      return false;
    }
  }
  ::kill(pid, SIGTERM);
  // The application gets its grace on a thread of its own, so the answer goes out at once.
  std::thread([launched = fLaunched, pid] {
    const auto deadline = std::chrono::steady_clock::now() + kTerminateGrace;
    // Polls every 100 ms: a process that ends after 250 ms is noticed at about 300 ms, and one
    // that ignores SIGTERM is killed after 10 s.
    while (!QVProcessHasEnded(pid) && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    std::lock_guard<std::mutex> guard(launched->lock);
    if (!QVProcessHasEnded(pid)) QVProcessKill(pid);
    launched->pids.erase(pid);
  }).detach();
  return true;
}

void ZelkHelperServer::setParentPID(uint32_t pid) {
  fParentPID = pid;
  QVLogUTF8("Now talking to client pid %u.\r\n", static_cast<unsigned>(pid));
}

void ZelkHelperServer::checkForParentProcess() {
  // A parent id of 0 means no client has been set, and the helper then keeps running.
  if (fParentPID != 0 && QVProcessHasEnded(static_cast<int32_t>(fParentPID))) QCoreApplication::quit();
}
