// The helper's one application object: owns the server, runs its start-up, and ends the event
// loop on SIGTERM or SIGINT so that the server shuts down in order.
#pragma once

#include <memory>

class QSocketNotifier;
class ZelkHelperServer;

class ZelkHelperApp {
 public:
  ZelkHelperApp();
  ~ZelkHelperApp();
  static ZelkHelperApp* sharedInstance();

  // The server's start-up code.
  int startupResult() const { return fStartup; }

 private:
  std::unique_ptr<ZelkHelperServer> fServer;
  std::unique_ptr<QSocketNotifier> fSignalNotifier;
  int fStartup = 0;
};
