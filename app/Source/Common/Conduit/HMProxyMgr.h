// Placeholder for the host plug-in proxy manager until host integration lands: no proxy run is
// under way unless a test describes one in the fields below; the manager's hand-back calls are
// recorded, and a run's scripting data is kept as the proxy keeps it (KTZPresetCombinedData).
#pragma once

#include <QByteArray>
#include <QString>

class KTZPreset;
class QVQtServerMsg;

class HMProxyMgr {
 public:
  // The image-editor host of a proxy run.
  enum HostKind { kHostPhotoshop = 0, kHostApplePhotos = 1, kHostAffinityPhoto = 2, kHostCorelPaint = 3 };

  // The local server's "plugin_proxy" requests: nothing is served yet, the answer is "result"
  // 1025 (not supported). New connections: nothing to do.
  static void handleRequest(const QVQtServerMsg& msg);
  static void connectionAdded(const QVQtServerMsg&) {}

  static bool isRunning() { return sRunning; }
  static QString runningPluginID() { return sPluginID; }
  static bool isSmartObject() { return sRunning && sSmartObject; }
  static bool isRunningFromApplePhotos() { return sRunning && sHost == kHostApplePhotos; }
  static bool isRunningFromAffinityPhoto() { return sRunning && sHost == kHostAffinityPhoto; }
  static bool isRunningFromCorelPaint() { return sRunning && sHost == kHostCorelPaint; }
  static bool hostSupportsResize() { return sRunning && sHostSupportsResize; }
  static bool applyToTargetLayer() { return sRunning && sApplyToTargetLayer; }
  static bool automation() { return sRunning && sAutomation; }
  static bool hasScriptingParams() { return !sScriptingData.isEmpty(); }

  // The run's scripting data becomes the preset's parts in one block when the preset has its data
  // (KTZPresetCombinedData); a preset without data changes nothing.
  static void updateScriptingParams(KTZPreset* preset);
  // The preset a run starts from: one built from the run's scripting data (a new reference for
  // the caller; the data is then dropped), null when the run has none. 0.
  static int createRunPreset(KTZPreset*& outPreset);
  // Completes the run with the preset and exit mode: recorded, the run ends.
  static void runCompleted(KTZPreset* preset, int exitMode);

  // A proxy run as a test describes it.
  static inline bool sRunning = false;
  static inline QString sPluginID;
  static inline bool sSmartObject = false;
  static inline int sHost = kHostPhotoshop;
  static inline bool sHostSupportsResize = false;
  static inline bool sApplyToTargetLayer = false;
  static inline bool sAutomation = false;
  // The run's scripting data as the proxy hands it over and takes it back.
  static inline QByteArray sScriptingData;
  // Recorded: how many runs were completed and the last exit mode.
  static inline int sCompletedRuns = 0;
  static inline int sLastExitMode = 0;
};
