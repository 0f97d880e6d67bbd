// The export manager, until the export engine is built: a shared instance whose preset list
// tests fill, and export parameters that carry only a preset's name and identifier.
#pragma once

#include <QString>

#include "CBaseCore.h"
#include "HMExportPhoto.h"
#include "QVExploreKey.h"
#include "QVLog.h"
#include "QVPhotoLocation.h"
#include "QVStandInJournal.h"

class KTZPluginInterface;
class QVBackgroundTaskMgr;
class QVConfig;
class QWidget;

#include <atomic>
#include <functional>
#include <string>
#include <utility>
#include <vector>

// One export preset's parameters, reference counted (made with one reference).
class HMExportParams2 {
 public:
  HMExportParams2(const QString& name, const std::string& presetID) : fName(name), fPresetID(presetID) {}
  void AddRef() { fRefs.fetch_add(1, std::memory_order_relaxed); }
  void Release() {
    if (fRefs.fetch_sub(1, std::memory_order_acq_rel) == 1) delete this;
  }
  const QString& name() const { return fName; }
  // The preset's unique identifier (bytes).
  const std::string& presetID() const { return fPresetID; }

 private:
  ~HMExportParams2() = default;
  std::atomic<int> fRefs{1};
  QString fName;
  std::string fPresetID;
};

class HMExportMgr {
 public:
  struct Preset {
    QString name;
    std::string presetID;
  };

  // The debug configuration group of the export manager.
  static constexpr const char* kConfigExportMgr = "HMExportMgr";

  // Start-up: the manager runs its background exports on the task manager.
  static int initialize(QVBackgroundTaskMgr* taskMgr) {
    (void)taskMgr;
    return QVStandInJournal::started(QStringLiteral("HMExportMgr"), QStringLiteral("HMExportMgr::initialize"));
  }
  // Reads its log level from the debug configuration; nothing to read yet.
  static void loadConfig(QVConfig* config) { (void)config; }

  static HMExportMgr* sharedInstance() {
    static HMExportMgr instance;
    return &instance;
  }

  // Appends one new object per listed preset with a name, in the list's order; the caller
  // releases them. The code set with the list (0 unless a test says otherwise); with an
  // error the presets before the failing one are appended, as the real service does.
  int getPresets(std::vector<HMExportParams2*>& presets) {
    for (size_t i = 0; i < fPresets.size(); ++i) {
      if (fCode != 0 && i == fFailAt) return fCode;
      if (!fPresets[i].name.isEmpty()) presets.push_back(new HMExportParams2(fPresets[i].name, fPresets[i].presetID));
    }
    return fCode;
  }

  // Runs the export dialog and the jobs over the photos (their references stay the caller's):
  // 1005 (logged) for an empty list; otherwise, until the export engine exists, the answer a
  // test set (1025 by default). Each call is recorded.
  int exportPhotosNdeSettingsPath(const std::vector<HMExportPhoto*>& photos, KTZPluginInterface* module,
                                  QWidget* parent, bool background, bool lastPresets, bool dialog) {
    (void)module;
    (void)parent;
    (void)lastPresets;
    (void)dialog;
    ExportCall call;
    call.background = background;
    for (HMExportPhoto* photo : photos) call.photos.push_back(QVRef<HMExportPhoto>::Retain(photo));
    fCalls.push_back(std::move(call));
    if (photos.empty()) {
      QVLogEvent(1005, __FILE__, __LINE__);
      return 1005;
    }
    if (dialog && fExporter) return fExporter(photos, parent);
    return fExportResult;
  }
  // What the dialog road runs in the program until the export engine exists (the edit module's
  // export of its open photo to a named file); none answers as a test set.
  using Exporter = std::function<int(const std::vector<HMExportPhoto*>& photos, QWidget* parent)>;
  void setExporter(Exporter exporter) { fExporter = std::move(exporter); }
  // The export presets used last and whether that export ran in the background: false when no
  // export with presets ran yet.
  bool previousSettings(std::vector<std::string>& presetIDs, bool& background) const {
    presetIDs = fPreviousPresets;
    background = fPreviousBackground;
    return !fPreviousPresets.empty();
  }
  // Runs the jobs over the photos with the presets (their references stay the caller's), without
  // the dialog: recorded; the presets become the previous ones. The answer a test set.
  int runExportPhotos(const std::vector<HMExportPhoto*>& photos, const std::vector<std::string>& presetIDs,
                      bool background, bool lastPresets, QWidget* parent) {
    (void)lastPresets;
    (void)parent;
    ExportCall call;
    call.background = background;
    call.presetIDs = presetIDs;
    for (HMExportPhoto* photo : photos) call.photos.push_back(QVRef<HMExportPhoto>::Retain(photo));
    fCalls.push_back(std::move(call));
    fPreviousPresets = presetIDs;
    fPreviousBackground = background;
    return fExportResult;
  }
  // Runs the export dialog over the photos of a selection, the primary photo first (their
  // references stay the caller's): 1005 (logged) for an empty list; otherwise, until the export
  // engine exists, the answer a test set (1007: the dialog was cancelled). Each call is recorded.
  int exportPhotosWithSelection(const QVExploreKey& primary, const std::vector<QVPhotoLocation*>& photos,
                                QWidget* parent, bool dialog) {
    (void)parent;
    SelectionCall call;
    call.primary = primary;
    call.dialog = dialog;
    for (QVPhotoLocation* photo : photos) call.keys.push_back(photo ? photo->exploreKey() : QVExploreKey());
    fSelectionCalls.push_back(std::move(call));
    if (fDialogHook) fDialogHook();
    if (photos.empty()) {
      QVLogEvent(1005, __FILE__, __LINE__);
      return 1005;
    }
    return fExportResult;
  }
  struct SelectionCall {
    QVExploreKey primary;
    std::vector<QVExploreKey> keys;
    bool dialog = false;
  };
  const std::vector<SelectionCall>& selectionCalls() const { return fSelectionCalls; }
  // Tests: the calls so far (the photos held as they were handed over), and the answer.
  struct ExportCall {
    std::vector<QVRef<HMExportPhoto>> photos;
    bool background = false;
    std::vector<std::string> presetIDs;
  };
  void setPreviousSettingsForTesting(std::vector<std::string> presetIDs, bool background) {
    fPreviousPresets = std::move(presetIDs);
    fPreviousBackground = background;
  }
  const std::vector<ExportCall>& exportCalls() const { return fCalls; }
  void setExportResultForTesting(int code) { fExportResult = code; }
  // Called while the export dialog would run (tests look at the caller's state then).
  void setDialogHookForTesting(std::function<void()> hook) { fDialogHook = std::move(hook); }
  void clearExportCallsForTesting() {
    fCalls.clear();
    fSelectionCalls.clear();
  }

  // Test seam: what getPresets lists and answers; with an error code it stops after failAt
  // presets.
  void setPresetsForTesting(std::vector<Preset> presets, int code = 0, size_t failAt = size_t(-1)) {
    fPresets = std::move(presets);
    fCode = code;
    fFailAt = failAt;
  }

 private:
  std::vector<Preset> fPresets;
  std::vector<ExportCall> fCalls;
  std::vector<SelectionCall> fSelectionCalls;
  Exporter fExporter;
  std::function<void()> fDialogHook;
  std::vector<std::string> fPreviousPresets;
  bool fPreviousBackground = false;
  int fExportResult = 1025;
  int fCode = 0;
  size_t fFailAt = size_t(-1);
};
