// One editing session of the photo-library extension: makes sure the application runs (through
// the launcher helper, or directly in the store build), hands it the photo with "run_plugin",
// serves its requests for the file and the rendered JPEG, and reports the end of the run.
#pragma once

#include <CoreFoundation/CFData.h>
#include <CoreFoundation/CFString.h>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include "CBaseCore.h"
#include "QVProduct.h"

class CHTTPMessage;
class CRemotePluginAPI;
class CRunInfo;

class ExtCtrlr : public CBaseCore {
 public:
  // Called once at the end of the run, on the listener thread: (cancelled or failed, the JPEG
  // or null, the settings to keep or null).
  using Completion = std::function<void(bool failed, CFDataRef jpeg, CFDataRef presetData)>;

  // How long the waits of a session may last; the defaults are those of a real session, tests
  // shorten them.
  struct Limits {
    int connectTries = 120;             // one a second after a launch
    int serverInfoSeconds = 120;        // asking "server_info" every 250 ms
    int runSeconds = 3600;              // the listener and WaitDoneRunning
    int storeLaunchWaitMs = 5000;       // for the port file after a direct launch
    int pollMs = 250;
  };

  ExtCtrlr();
  ~ExtCtrlr() override;

  // The session: -1 without a document or for an unknown product; else the launch's, the
  // connection's or "run_plugin"'s code, or -128 when the application is busy with another.
  int Run(CFStringRef productID, CFStringRef pluginID, CFStringRef documentPath, CFDataRef presetData,
          bool storeBuild, Completion completion);
  // Asks the application to apply its changes, then waits for "proxy_finished", for the
  // application's process to end (57), or for the run's time limit (60).
  int WaitDoneRunning();
  // Waits, without asking, for the application to end the run; the same limits and codes.
  int WaitForEnd();
  // Ends the session: "proxy_cancel" (cancelled, unless the application had finished) or
  // "proxy_finished", then the connections close and the listener ends.
  void Done(bool cancelled);
  void Clear();

  bool Running() const { return fRunning.load(); }
  // The run description's scripting data (borrowed); null without a run.
  CFDataRef GetPresetData() const;
  // The run's "plugin_result" as "proxy_finished" brought it (0 before).
  int GetRunResult() const;
  uint32_t GetAppPID() const { return fAppPID.load(); }
  void SetLaunchUrl(CFStringRef path);
  void SetLaunchAppStoreUrl(CFStringRef path);
  // Takes a reference on the run description and looks its product up (not used on the
  // extension's own road).
  void SetRunInfo(CRunInfo* run);

  Limits fLimits;

  // The parts of a session, public for the tests.
  int LaunchAndConnect();
  int Connect(int tries);
  int LaunchRemotePluginViaHelper();
  int LaunchRemotePluginNoHelper();
  // One request of the application: the response is filled (exactly as sent).
  int HandleRequest(CHTTPMessage& request, CHTTPMessage& response);

 private:
  void ListenForRequests();
  void Finished(CFDictionaryRef body);

  CRemotePluginAPI* fRemote;
  CRunInfo* fRunInfo = nullptr;
  QVProductRef fProduct = nullptr;
  CFStringRef fProductID = nullptr;  // the product's table name, as the helper is asked for it
  CFStringRef fDocumentPath = nullptr;
  CFStringRef fLaunchUrl = nullptr;
  CFStringRef fStoreLaunchUrl = nullptr;
  CFDataRef fJpeg = nullptr;
  Completion fCompletion;
  bool fStoreBuild = false;
  std::atomic<uint32_t> fAppPID{0};
  std::atomic<bool> fRunning{false};
  std::atomic<bool> fFinishedReceived{false};
  int fEndCode = 0;
  std::thread fListener;
  mutable std::recursive_mutex fLock;
  std::condition_variable_any fChanged;
};
