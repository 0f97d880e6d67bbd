// A module for tests: a description set by the test, answers it may change, hooks it may hang
// on the calls, and every call written to the shared journal. Never linked into the program.
#pragma once

#include <QList>
#include <QString>

#include <functional>

#include "KTZBatchInfo.h"
#include "KTZPluginInfo.h"
#include "KTZPluginInterface.h"
#include "QVExploreKey.h"
#include "QVQtPath.h"

class KTZDocContextMap;
class QVPhotoLocation;

namespace moduletest {

class PlaceholderModule : public KTZPluginInterface {
 public:
  explicit PlaceholderModule(const KTZPluginInfo& description) : description(description) {}
  ~PlaceholderModule() override;
  PlaceholderModule(const PlaceholderModule&) = delete;
  PlaceholderModule& operator=(const PlaceholderModule&) = delete;

  int info(KTZPluginInfo& info) override;
  int startup(KTZHost* host, KTZSettings* settings) override;
  int shutdown() override;
  int activate(KTZRunInfo& runInfo) override;
  int deactivate(KTZRunInfo& runInfo, KTZExitMode mode) override;
  bool shouldDeactivate(KTZRunInfo& runInfo, KTZExitMode mode) override;
  int canSwitchPersonality(bool& allowed) override;
  int switchPersonality(KTZRunInfo& runInfo) override;
  int save() override;
  int filesToOpenOnSwitch(QList<QVExploreKey>& keys, KTZDocContextMap*& contexts) override;
  int handleFiles(const QList<QVQtPath>& paths) override;
  void docDidSave(const KTZDocSaveMsg& msg) override;
  int importPresets(const QList<QVQtPath>& paths) override;
  void docWillSave() override;
  int apply(KTZBatchInfo& batchInfo) override;
  int createResizeImage(KTZBatchInfo& batchInfo) override;
  int openDoc2(QVPhotoLocation* location, KTZRunInfo& runInfo) override;
  int closeDoc(KTZRunInfo& runInfo, KTZExitMode exitMode) override;
  int closeDoc2(KTZRunInfo& runInfo, KTZExitMode exitMode) override;

  QString id() const { return description.pluginID; }

  // What info() hands out.
  KTZPluginInfo description;
  // Answers of the calls.
  int startupResult = 0;
  int activateResult = 0;
  int deactivateResult = 0;
  bool deactivateAllowed = true;
  int canSwitchResult = 0;
  bool personalitySwitchAllowed = true;
  int switchPersonalityResult = 0;
  int saveResult = 0;
  int selectionResult = 0;
  // The selection filesToOpenOnSwitch hands out, and whether it adds document contexts.
  QList<QVExploreKey> selection;
  bool selectionWithContexts = false;
  // Run during deactivate, before it answers (a test spins an event loop there).
  std::function<void()> onDeactivate;
  std::function<void(KTZRunInfo&)> onActivate;

  // ---- batch runs and documents ----
  int applyResult = 0;
  int resizeImageResult = 0;
  int openDocResult = 0;
  int closeDocResult = 0;
  // The batch records apply and createResizeImage were handed (copied), and the locations
  // openDoc2 was handed (paths; empty for none).
  QList<KTZBatchInfo> batchInfos;
  QList<QString> openedLocations;
  // On leaving with exit mode 2 (done), hand the run a controller over the current document
  // (made by the stack builder), as an edit module hands its work back.
  bool handControllerOnDone = false;
  // openDoc2 opens the handed photo through the document manager, as an edit module opens its
  // document (the edit placeholder does).
  bool opensHandedDocs = false;

  // What the module was given.
  KTZHost* host = nullptr;
  KTZSettings* settings = nullptr;  // not owned: the module keeps what startup gave it
  QList<QVQtPath> handledFiles;
  QList<QVQtPath> importedPresets;
  int activations = 0;
  KTZRunInfo* lastRunInfo = nullptr;
};

}  // namespace moduletest
