// The helper's application object and its orderly end on a signal.
#include "ZelkHelperApp.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include "ZelkHelperServer.h"

namespace {

// Turns SIGTERM and SIGINT into a normal end of the Qt event loop: the handler writes one byte to
// a pipe, and the notifier on its read end calls quit() from within the loop.
ZelkHelperApp* gApp = nullptr;
int gSignalPipe[2] = {-1, -1};

// Runs in signal context, where quit() must not be called; write() is async-signal-safe.
void OnSignal(int) {
  const char byte = 1;
  if (write(gSignalPipe[1], &byte, 1) < 0) {
  }
}

}  // namespace

ZelkHelperApp::ZelkHelperApp() : fServer(std::make_unique<ZelkHelperServer>()) {
  gApp = this;
  // Non-blocking, so the handler cannot stall on a full pipe.
  if (pipe2(gSignalPipe, O_CLOEXEC | O_NONBLOCK) == 0) {
    fSignalNotifier = std::make_unique<QSocketNotifier>(gSignalPipe[0], QSocketNotifier::Read);
    QObject::connect(fSignalNotifier.get(), &QSocketNotifier::activated, [] { QCoreApplication::quit(); });
    struct sigaction action = {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
  }
  fStartup = fServer->initialize();
}

ZelkHelperApp::~ZelkHelperApp() {
  fServer.reset();
  fSignalNotifier.reset();
  if (gApp == this) gApp = nullptr;
}

ZelkHelperApp* ZelkHelperApp::sharedInstance() { return gApp; }
