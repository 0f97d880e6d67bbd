// A module as the module manager reaches it: the operations the manager calls, in the
// framework's slot order. Later operations are appended at the end, never inserted.
#pragma once

#include <QList>

#include "KTZTypes.h"
#include "QVExploreKey.h"
#include "QVQtPath.h"

class KTZDocContextMap;
class KTZDocSaveMsg;
class KTZHost;
class KTZRunInfo;
class KTZSettings;
struct KTZPluginInfo;

// Integer results: 0 success, 1007 cancelled by the user, other codes failures.
class KTZPluginInterface {
 public:
  virtual ~KTZPluginInterface() = default;

  // Fills the module's description.
  virtual int info(KTZPluginInfo& info) = 0;
  // Starts the module with its host and its product settings (null for a browser).
  virtual int startup(KTZHost* host, KTZSettings* settings) = 0;
  virtual int shutdown() = 0;
  virtual int activate(KTZRunInfo& runInfo) = 0;
  // Leaves the module; 1007 when the user cancelled.
  virtual int deactivate(KTZRunInfo& runInfo, KTZExitMode mode) = 0;
  // False keeps the module active.
  virtual bool shouldDeactivate(KTZRunInfo& runInfo, KTZExitMode mode) = 0;
  // 0 with allowed true lets the personality change.
  virtual int canSwitchPersonality(bool& allowed) = 0;
  virtual int switchPersonality(KTZRunInfo& runInfo) = 0;
  // Saves the module's work; 1007 when cancelled.
  virtual int save() = 0;
  // The module's selection and, optionally, document contexts (one reference, the caller's).
  virtual int filesToOpenOnSwitch(QList<QVExploreKey>& keys, KTZDocContextMap*& contexts) = 0;
  virtual int handleFiles(const QList<QVQtPath>& paths) = 0;
  virtual void docDidSave(const KTZDocSaveMsg& msg) = 0;
  virtual int importPresets(const QList<QVQtPath>& paths) = 0;
  // The current document is about to be saved.
  virtual void docWillSave() {}
};
