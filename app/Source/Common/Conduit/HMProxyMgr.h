// The application's side of the plug-in proxy protocol: answers the proxies on "plugin_proxy",
// loads a run's host document, switches to the module the run names, and when that module
// leaves sends the result back and ends the run. Other parts ask it about the run under way.
#pragma once

#include <QByteArray>
#include <QRect>
#include <QString>

#include <functional>

#include "QVDoc.h"

class CRunInfo;
class KTZPreset;
class QVQtServerMsg;

class HMProxyMgr {
 public:
  // The image-editor host of a proxy run.
  enum HostKind { kHostPhotoshop = 0, kHostApplePhotos = 1, kHostAffinityPhoto = 2, kHostCorelPaint = 3 };

  // What the manager needs of the windows and documents above it, set by the main window.
  struct Hooks {
    std::function<bool()> readyToRun;        // the main window has finished its launch
    std::function<bool()> documentOpen;      // a layered document is open
    std::function<int(QVDocRef)> openDoc;    // opens the host document as a layered document
    std::function<QVDocRef()> currentDoc;    // the open layered document's own document (borrowed)
    std::function<bool()> startedForRun;     // the application was started for a host's run
    std::function<bool()> otherUnsavedDocs;  // another document holds unsaved changes
    std::function<bool()> pluginMinimized;   // the window was minimised for the host's run
    std::function<void()> raise;             // brings the main window to the front
    std::function<QRect()> doneButton;       // the control that finishes the run, on screen
    std::function<void(const QString&)> loadFailed;  // tells the user the document did not load
    std::function<bool(const QString&)> askSave;     // "Do you want to save changes ..." (Save: true)
  };
  static void setHooks(Hooks hooks);

  // The local server's "plugin_proxy" requests (on the main thread; long work starts after the
  // answer has gone out). New connections: nothing to do.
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
  // Whether the application leaves when a run is over: only when it was started for the run
  // and no other document holds unsaved work (always without the main window's hooks).
  static bool quitsAfterRun();
  // "--plugin=com.tesquali.emptyplugin" as the helper passes it and the table's empty module:
  // both mean that no module is named.
  static bool isEmptyModuleID(const QString& id);

  // The run's scripting data becomes the preset's parts in one block when the preset has its data
  // (KTZPresetCombinedData); a preset without data changes nothing.
  static void updateScriptingParams(KTZPreset* preset);
  // The preset a run starts from: one built from the run's scripting data (a new reference for
  // the caller; the data is then dropped), null when the run has none. 0.
  static int createRunPreset(KTZPreset*& outPreset);
  // Completes the run with the module's exit mode: applied, the result goes back to the proxy
  // ("run_completed", the document, "proxy_finished"); otherwise "proxy_finished" with -128.
  static void runCompleted(KTZPreset* preset, int exitMode);

  // What a new run starts from, by the setting to start with the last used settings: off, a run
  // that is no smart object's and shows its module (display options 1) or is of product type 5
  // drops its scripting data (the module starts from its defaults); on, a run of another product
  // type without scripting data or preset file gets its product's "Recently Used 1" preset when
  // that file exists.
  static void applyLastUsedSettingsRule(CRunInfo& info);

  // The file this application wrote for the run (deleted when a run starts or ends); the file
  // the proxy named is never deleted.
  static QString cachedFile();

  // The run under way, as the other parts ask for it (tests describe one here directly).
  static inline bool sRunning = false;
  static inline QString sPluginID;
  static inline bool sSmartObject = false;
  static inline int sHost = kHostPhotoshop;
  static inline bool sHostSupportsResize = false;
  static inline bool sApplyToTargetLayer = false;
  static inline bool sAutomation = false;
  // The run's scripting data as the proxy hands it over and takes it back.
  static inline QByteArray sScriptingData;
  // How many runs were completed and the last exit mode.
  static inline int sCompletedRuns = 0;
  static inline int sLastExitMode = 0;

 private:
  static void handleRunPlugin(const QVQtServerMsg& msg);
  static void runPluginSlot();
  static void applyChangesTimerSlot();
  static int loadDoc();
  static void endRun();
  static void traceDoneButton(int triesLeft);
};
