// Placeholder for the host conduit manager until host integration lands: no host request is
// served unless a test sets the host code; the browse flag and save path are a request's.
#pragma once

#include <QString>

#include <QStringList>
#include <cstdint>

#include "QVQtServerMsg.h"

// The host application of a conduit request (the host codes below).
typedef int32_t QVProductConduitHost;

class HMConduitMgr {
 public:
  // Host codes of the product (0 none, 1 photoshop, 2 lightroom, 3 photos, 4 affinity_photo,
  // 5 corel_paint, 6 capture_one).
  enum { kHostNone = 0, kHostLightroom = 2, kHostCaptureOne = 6 };

  // A "layers" request of a host application that the window does not answer itself: its
  // command is recorded and the answer is "result" 1025 (not supported).
  static void handleServerRequest(const QVQtServerMsg& msg);
  static inline QStringList sRequests;

  static HMConduitMgr* sharedInstance() {
    static HMConduitMgr sManager;
    return &sManager;
  }
  // The host application of the request served (kHostNone when none).
  int hostCode() const { return host; }
  bool isBusy() const { return host != kHostNone; }
  bool hostIsLightroom() const { return host == kHostLightroom; }
  bool hostIsCaptureOne() const { return host == kHostCaptureOne; }
  // Whether the request opened the browse module.
  bool openedBrowse() const { return browse; }
  // The "savePath" parameter of the request.
  QString savePath() const { return save; }

  // Set by tests.
  int host = kHostNone;
  bool browse = false;
  QString save;
};
