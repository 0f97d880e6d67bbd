// The export manager: every export of the application goes through it. It keeps the export
// presets in the preset service, turns photos into the data of a run, checks the run before
// it starts, runs it in the foreground or the background and carries out its finish actions.
#pragma once

#include <QString>

#include <atomic>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "CBaseCore.h"
#include "HMExportContextInfo.h"
#include "HMExportJobData.h"
#include "HMExportParams2.h"
#include "HMExportPhoto.h"
#include "HMExportPhotoList.h"
#include "HMExportResult.h"
#include "HMExportSizeSample.h"
#include "HMTaskMgrExportJob.h"
#include "QVExploreKey.h"
#include "QVExploreMetadataBlocks.h"
#include "QVPhotoLocation.h"
#include "QVProgress.h"
#include "QVQtPath.h"

class HMPlugin;
class KTZPluginInterface;
class QFile;
class QVBackgroundTaskMgr;
class QVConfig;
class QVExploreMetadataProperties;
class QVNDPresetCategory;
class QWidget;

class HMExportMgr {
 public:
  // The configuration section and key of the export logging level.
  static constexpr const char* kConfigExportMgr = "export_mgr";
  static constexpr const char* kConfigExportMgr_LogLevel = "log_level";
  // The export presets' category in the preset service.
  static constexpr int kExportPresetUsage = 3;
  static const QString kBrowseExportPresetType;      // "export_style"
  static const QString kBrowseExportPresetPluginID;  // "export.styles"
  static const QString kExportPresetName;            // "Export"
  static const QString kExportPresetCategoryUuid;
  static const QString kExportFolder;                // "Batch"
  // The status of a run the preflight stopped after warning the user.
  static constexpr int kPreflightFailed = 1115;

  static HMExportMgr* sharedInstance();

  // ---- set-up ----
  // Start-up: the task manager runs background exports. 0.
  static int initialize(QVBackgroundTaskMgr* taskMgr);
  // Reads the logging level from "export_mgr"/"log_level" (kept when the key is missing).
  static void loadConfig(QVConfig* config);
  static void LoadConfigCB(QVConfig* config) { loadConfig(config); }
  static int loggingLevel() { return sLoggingLevel.load(std::memory_order_relaxed); }
  static void setLoggingLevel(int level) { sLoggingLevel.store(level, std::memory_order_relaxed); }

  // ---- unit conversions ----
  // A resolution between pixels per inch (1) and per centimetre (2), in single precision.
  static double convertResizeFromToResolutionUnits(int from, double value, int to);
  // A length between pixels (1), inches (2), centimetres (3) and millimetres (4) at a
  // resolution in pixels per inch, in single precision.
  static float convertFromToDimensionUnit(int from, float value, int to, double resolution, float extra);

  // ---- entry points (main thread; 0 done, 1007 cancelled, other codes failures) ----
  // The browse selection: the export dialog over its photos. Until the dialog exists, 1025.
  int exportPhotosWithSelection(const QVExploreKey& mostSelected, const std::vector<QVPhotoLocation*>& locations,
                                QWidget* parent, bool dialog);
  // Prepared photos (the open photo of a module with its document, others by key) through the
  // export dialog, then a run of the presets it hands back: 1005 for none, 1007 after Cancel, 0
  // when no preset was enabled, else the run's status; 1025 without a dialog.
  int exportPhotosNdeSettingsPath(const std::vector<HMExportPhoto*>& photos, KTZPluginInterface* module,
                                  QWidget* parent, bool background, bool lastPresets, bool dialog);
  // Prepared photos with stored presets, without the dialog: 1005 for no photos or presets,
  // 1016 for a preset the service does not know, 1001 for one whose text does not parse, the
  // preflight's 1115 after its warning, else the run's status. The presets become the
  // previous ones.
  int runExportPhotos(const std::vector<HMExportPhoto*>& photos, const std::vector<std::string>& presetIDs,
                      bool background, bool dialog, QWidget* parent);
  // The export dialog (set by the application at its start): true after Export, with the
  // presets to export with.
  using DialogRunner =
      std::function<bool(const _HMExportContextInfo& context, QWidget* parent, std::vector<QVRef<HMExportParams2>>& out)>;
  void setDialogRunner(DialogRunner runner) { fDialogRunner = std::move(runner); }
  // The metadata templates a preset's metadata section names by GUID (set by the application at
  // its start; asked from the export's threads): 0 with the template (one reference for the
  // caller), or null for a GUID no template answers or a template that cannot be read; the
  // preset service's code. Without a loader no template is found.
  using MetadataTemplateLoader = std::function<int(const std::string& guid, QVExploreMetadataProperties*& out)>;
  void setMetadataTemplateLoader(MetadataTemplateLoader loader);
  int loadMetadataTemplate(const std::string& guid, QVExploreMetadataProperties*& out) const;
  // Writes the blocks keep names of record into a copied original at path (a raw's into its
  // sidecar), set by the application at its start as the metadata template loader is: 0 or the
  // writer's code. Without one nothing is written (0).
  using MetadataEmbedder = std::function<int(const QString& path, const QVExploreMetadataProperties* record,
                                             const QVExploreMetadataBlocks& keep)>;
  void setMetadataEmbedder(MetadataEmbedder embedder);
  int embedMetadata(const QString& path, const QVExploreMetadataProperties* record,
                    const QVExploreMetadataBlocks& keep) const;
  // The export dialog over the photos, then a run of every preset it hands back: 1007 after
  // Cancel, 0 when no preset was enabled, else the run's status; 1025 without a dialog.
  int runExportDialog(HMExportPhotoList* photos, QWidget* parent);

  // ---- a run ----
  // Checks the job, asks for a folder where a preset says so, runs the preflight, then the run.
  int runJobs(HMExportJobData* job);
  // Every preset that says "Ask When Exporting..." gets one chosen folder: 0, 1007 cancelled,
  // 1001 for a folder that cannot be written (after a warning).
  int promptForExportLocation(HMExportJobData* job);
  // A script action of a preset this user did not save on this machine asks once whether it
  // may run (the answer kept): 0, or 1007 when it may not.
  int confirmScripts(HMExportJobData* job);
  // 0, 1115 after a warning, 1026 without photos.
  int preflight(HMExportJobData* job);
  bool preflightDestParams(HMExportParams2* params, HMExportJobData* job, QWidget* parent);
  bool preflightDestinationPath(HMExportParams2* params, const QVQtPath& folder, QWidget* parent);
  bool preflightWatermarks(HMExportParams2* params, HMExportJobData* job, QWidget* parent);
  // Whether the destination volumes have room for the estimate; the message when not.
  static bool enoughSpace(HMExportParams2* params, HMExportPhotoList* photos, int loggingLevel, QString& message);
  // The estimated output of one photo in megabytes of 1,000,000 bytes: its output pixels at the
  // bytes per pixel the sample photo's output takes in the preset's format, plus a file's fixed
  // bytes (HMExportSizeSample; the photo is its own sample when none is given), else a fixed
  // ratio of the format.
  static double estimateFileSize(HMExportParams2* params, HMExportPhoto* photo, HMExportPhoto* sample = nullptr);
  // The sample's measure for the preset (without measure: only one made before), and the
  // estimate with it (the fixed ratio for an invalid measure).
  static HMExportSizeSample::Measure sampleMeasure(HMExportParams2* params, HMExportPhoto* sample, bool measure = true);
  static double estimateFileSizeAt(HMExportParams2* params, HMExportPhoto* photo, const HMExportSizeSample::Measure& measured);
  // The photo's source file, by its catalogue key (empty when unknown).
  static QVQtPath sourcePath(const HMExportPhoto* photo);
  // The photo's size after its crop and resize settings (HMExportPhoto::filteredRect; empty when
  // nothing tells it).
  static _QVRect filteredRect(const HMExportPhoto* photo);

  int runForeground(HMExportJobData* job);
  int runBackground(HMExportJobData* job);
  void exportJobDone(HMTaskMgrExportJob* task);
  void pluginChanged(HMPlugin* module);
  void setJobThreadUsage(int threads);
  int jobThreadUsage() const { return fJobThreadUsage; }
  // The report of a run with failures or stopped, foreground or background, with the stop's
  // message ("Show Log" opens the log).
  void showErrorDialog(int exported, int failed, const QString& logPath, const QString& stopMessage = QString());
  // Background runs that have not finished.
  size_t runningJobCount() const;

  // ---- finish actions ----
  // Each finish action of the run's presets: 0, or the first failing action's code with its
  // message in *message (the others still run).
  int runFinishActions(HMExportJobData* job, std::map<HMExportParams2*, std::vector<HMExportResult>>& results,
                       QVProgressRef progress, QString* message = nullptr);
  int runFinishAction(HMExportParams2* params, HMExportAction* action, const std::vector<HMExportResult>& results,
                      QString* message = nullptr);
  int createZipOutputPath(const std::vector<HMExportResult>& results, QVQtPath& out);
  // The ZIP action's name without ".zip" (the preset's own, else the default), or empty with the
  // reason in *problem when it is no single file name a folder takes (a "/", "..", NUL, or over
  // 255 bytes with ".zip").
  static QString zipArchiveName(HMExportAction* action, QString* problem = nullptr);
  // The archive of the written files beside the most-selected photo's output, through the save
  // writer: 0, or the failure's code (1005 for a name zipArchiveName refuses) with its message.
  int createZipArchive(HMExportParams2* params, HMExportAction* action, const std::vector<HMExportResult>& results,
                       QString* message = nullptr);
  // Replaces the variables ("%filename%", "%preset%" ...) in text; always 0.
  static int computeTemplatedString(HMExportPhoto* photo, HMExportParams2* params, const HMExportResult& result,
                                    QString& text);
  // The text of a script action as a program and its arguments: blanks separate, double quotes
  // group, a backslash before a double quote gives a literal quote. Each variable's value is one
  // argument, whatever it holds.
  static QStringList splitCommandLine(const QString& line, HMExportPhoto* photo, HMExportParams2* params,
                                      const HMExportResult& result);

  // ---- presets ----
  int getExportPresetCategoryCopy(QVNDPresetCategory*& out);
  // The stored preset (a new record for the caller), or null when there is none: 0; 1005 for
  // an empty uuid; 1001 for text that does not parse.
  int getPresetCopy(const std::string& uuid, HMExportParams2*& out);
  int saveExportPreset(HMExportParams2* params, std::string& outUuid);
  int deletePreset(const std::string& uuid);
  // One new record per stored preset with a name, each owned by the caller; a preset whose
  // text does not parse is listed by its name alone (running it answers 1001).
  int getPresets(std::vector<HMExportParams2*>& presets);
  // The open catalogue's default preset (a new record), or null without a catalogue.
  HMExportParams2* createDefault();
  // The presets of the last export and whether it ran in the background.
  bool previousSettings(std::vector<std::string>& presetIDs, bool& background) const;
  static QString extensionFromFileType(int fileType);
  void createExportPresetStoragePath(QVQtPath& out);

  // ---- tests ----
  struct ExportCall {
    std::vector<QVRef<HMExportPhoto>> photos;
    bool background = false;
    std::vector<std::string> presetIDs;
  };
  struct SelectionCall {
    QVExploreKey primary;
    std::vector<QVExploreKey> keys;
    bool dialog = false;
  };
  struct Preset {
    QString name;
    std::string presetID;
  };
  // Records the entry points' calls from now on (the photos held as they were handed over).
  void clearExportCallsForTesting();
  const std::vector<ExportCall>& exportCalls() const { return fCalls; }
  const std::vector<SelectionCall>& selectionCalls() const { return fSelectionCalls; }
  // The entry points answer this without running anything.
  void setExportResultForTesting(int code) { fForcedResult = code; }
  // From now on the entry points run again.
  void clearExportResultForTesting() { fForcedResult.reset(); }
  void setPreviousSettingsForTesting(std::vector<std::string> presetIDs, bool background) {
    fForcedPrevious = std::make_pair(std::move(presetIDs), background);
  }
  void setDialogHookForTesting(std::function<void()> hook) { fDialogHook = std::move(hook); }
  // What getPresets lists and answers (an error after failAt presets).
  void setPresetsForTesting(std::vector<Preset> presets, int code = 0, size_t failAt = size_t(-1)) {
    fForcedPresets = std::move(presets);
    fForcedPresetsCode = code;
    fForcedPresetsFailAt = failAt;
  }
  // The folder a preset that says "Ask When Exporting..." gets (empty: cancelled).
  void setFolderPromptForTesting(std::function<QString()> prompt) { fFolderPrompt = std::move(prompt); }
  // Why the last preflight stopped: 1113 a missing folder, 1122 a missing watermark file,
  // 1115 no write permission or too little space; 0 when it passed.
  int lastPreflightReason() const { return fPreflightReason; }
  // The bytes this user may write where path lies, -1 when the query fails.
  int64_t freeBytes(const QString& path) const;
  // The free bytes of a volume (empty: the file system's).
  void setFreeBytesForTesting(std::function<int64_t(const QString& path)> free) { fFreeBytes = std::move(free); }
  // Waits until the background runs have ended.
  void waitForBackgroundJobsForTesting();

 private:
  HMExportMgr() = default;
  void warn(const QString& title, const QString& text);
  // A check that failed: its reason kept and traced, then the warning.
  void refusePreflight(int reason, const QString& title, const QString& text);
  // The photo, or for a folder of the catalogue the photos in it and below it.
  void addPhotoOrFolder(HMExportPhoto* photo, HMExportPhotoList* list);
  // Loads each preset (1016 for an unknown one), marks async as asked.
  int loadPresets(const std::vector<std::string>& presetIDs, bool background, std::vector<QVRef<HMExportParams2>>& out);

  static std::atomic<int> sLoggingLevel;
  QVBackgroundTaskMgr* fTaskMgr = nullptr;
  int fClientId = 0;
  int fJobCounter = 0;
  int fJobThreadUsage = 1;
  std::mutex fPresetMutex;
  mutable std::mutex fJobsMutex;
  std::vector<QVRef<HMTaskMgrExportJob>> fRunningJobs;
  DialogRunner fDialogRunner;
  mutable std::mutex fTemplateMutex;
  MetadataTemplateLoader fTemplateLoader;
  MetadataEmbedder fEmbedder;
  // The presets of the last run with presets, for "Export with Previous".
  std::vector<std::string> fPreviousPresets;
  bool fPreviousBackground = false;

  bool fRecording = false;
  std::vector<ExportCall> fCalls;
  std::vector<SelectionCall> fSelectionCalls;
  std::optional<int> fForcedResult;
  std::optional<std::pair<std::vector<std::string>, bool>> fForcedPrevious;
  std::optional<std::vector<Preset>> fForcedPresets;
  int fForcedPresetsCode = 0;
  size_t fForcedPresetsFailAt = size_t(-1);
  std::function<void()> fDialogHook;
  std::function<QString()> fFolderPrompt;
  int fPreflightReason = 0;
  std::function<int64_t(const QString&)> fFreeBytes;
};
