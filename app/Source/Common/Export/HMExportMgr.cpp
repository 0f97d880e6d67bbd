// The export manager's set-up, unit conversions, entry points and the start of a run.
#include "HMExportMgr.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStorageInfo>

#include <cmath>
#include <set>

#include "HMConstants.h"
#include "HMHostConfig.h"
#include "HMPlugin.h"
#include "HMPluginMgr.h"
#include "HMSettings.h"
#include "HMUtils.h"
#include "QVBackgroundTaskMgr.h"
#include "QVConfig.h"
#include "QVExploreService.h"
#include "QVLog.h"
#include "QVProcess.h"
#include "QVStandInJournal.h"
#include "SupportedImageTypes.h"

// Turns a request to export into one HMExportJobData and starts it. The entry points gather photos
// into an HMExportPhotoList and pair it with presets, either those the dialog runner hands back or
// stored ones loaded by uuid, and both routes end in runJobs. There the job passes the folder
// prompt, the script question and the preflight, in that order, before it runs in the foreground
// or background. The dialog routes need a runner installed first and answer 1025 without one. The
// metadata callbacks are shared between threads under fTemplateMutex.
std::atomic<int> HMExportMgr::sLoggingLevel{0};

HMExportMgr* HMExportMgr::sharedInstance() {
  // Created on first use, once even when several threads ask together, and never deleted, so
  // pointers to it stay good until the process ends.
  static HMExportMgr* instance = new HMExportMgr();
  return instance;
}

int HMExportMgr::initialize(QVBackgroundTaskMgr* taskMgr) {
  // A non-zero answer ends the set-up here, before the task manager is stored or the signal
  // connected.
  if (int forced = QVStandInJournal::started(QStringLiteral("HMExportMgr"), QStringLiteral("HMExportMgr::initialize")))
    return forced;
  HMExportMgr* manager = sharedInstance();
  manager->fTaskMgr = taskMgr;
  if (taskMgr) manager->fClientId = taskMgr->makeClientID();
  // Keeps a second call from connecting again, which would run pluginChanged twice for one switch.
  // It stays false while there is no module manager, so a later call can still connect.
  static bool connected = false;
  if (HMPluginMgr* modules = connected ? nullptr : HMPluginMgr::sharedInstance()) {
    // The module manager is also the context object, so the connection ends with it. The captured
    // manager is never deleted, so the bare pointer holds.
    QObject::connect(modules, &HMPluginMgr::pluginSwitched, modules,
                     [manager](HMPlugin* module) { manager->pluginChanged(module); });
    connected = true;
  }
  return 0;
}

void HMExportMgr::setMetadataTemplateLoader(MetadataTemplateLoader loader) {
  std::lock_guard<std::mutex> hold(fTemplateMutex);
  fTemplateLoader = std::move(loader);
}

int HMExportMgr::loadMetadataTemplate(const std::string& guid, QVExploreMetadataProperties*& out) const {
  // Cleared first, so an empty GUID or a missing loader leaves the caller with null and status 0.
  out = nullptr;
  MetadataTemplateLoader loader;
  {
    // The loader is copied under the lock and called after it is released: a slow load holds up no
    // other thread, and a loader that calls back into these setters cannot deadlock.
    std::lock_guard<std::mutex> hold(fTemplateMutex);
    loader = fTemplateLoader;
  }
  return loader && !guid.empty() ? loader(guid, out) : 0;
}

void HMExportMgr::setMetadataEmbedder(MetadataEmbedder embedder) {
  std::lock_guard<std::mutex> hold(fTemplateMutex);
  fEmbedder = std::move(embedder);
}

int HMExportMgr::embedMetadata(const QString& path, const QVExploreMetadataProperties* record,
                               const QVExploreMetadataBlocks& keep) const {
  MetadataEmbedder embedder;
  {
    std::lock_guard<std::mutex> hold(fTemplateMutex);
    embedder = fEmbedder;
  }
  // A null record means there is nothing to write and counts as success, as a missing embedder
  // does.
  return embedder && record ? embedder(path, record, keep) : 0;
}

void HMExportMgr::loadConfig(QVConfig* config) {
  if (!config) return;
  const int level = config->valueInt(QString::fromLatin1(kConfigExportMgr), QString::fromLatin1(kConfigExportMgr_LogLevel),
                                     loggingLevel());
  setLoggingLevel(level);
}

// Goes through pixels per inch; any unit other than 2 is taken as that already. 300 per centimetre
// becomes 762 per inch, and 300 per inch becomes about 118.11 per centimetre. The long factor is
// 2.54 in single precision, widened to double.
double HMExportMgr::convertResizeFromToResolutionUnits(int from, double value, int to) {
  double result = value;
  if (from == 2) result = value * 2.5399999618530273;
  float narrowed = static_cast<float>(result);
  if (to == 2) narrowed = narrowed / 2.54f;
  return narrowed;
}

float HMExportMgr::convertFromToDimensionUnit(int from, float value, int to, double resolution, float /*extra*/) {
  const auto perPixel = [resolution](int unit) {
    switch (unit) {
      case 2: return resolution;
      case 3: return resolution * 0.3937007784843445;
      case 4: return resolution * 0.03937007859349251;
      default: return 1.0;
    }
  };
  // To pixels first, then to the unit asked for.
  const float pixels = static_cast<float>(double(value) * perPixel(from));
  return static_cast<float>(double(pixels) / perPixel(to));
}

void HMExportMgr::clearExportCallsForTesting() {
  fRecording = true;
  fCalls.clear();
  fSelectionCalls.clear();
}

int HMExportMgr::exportPhotosWithSelection(const QVExploreKey& mostSelected,
                                           const std::vector<QVPhotoLocation*>& locations, QWidget* parent,
                                           bool dialog) {
  // Recorded before the checks, so refused calls are kept too. A null location is stored as a
  // default key, which keeps the keys in step with the locations.
  if (fRecording) {
    SelectionCall call;
    call.primary = mostSelected;
    call.dialog = dialog;
    for (QVPhotoLocation* location : locations) call.keys.push_back(location ? location->exploreKey() : QVExploreKey());
    fSelectionCalls.push_back(std::move(call));
  }
  if (fDialogHook) fDialogHook();
  // Tested before the forced result: an empty selection answers 1005 even when a test has set
  // another code.
  if (locations.empty()) {
    QV_LOG_EVENT(1005);
    return 1005;
  }
  if (fForcedResult) return *fForcedResult;
  if (!fDialogRunner) return 1025;
  QVRef<HMExportPhotoList> list(new HMExportPhotoList());
  for (QVPhotoLocation* location : locations) {
    // Null locations are dropped. If nothing is left in the list, runExportDialog answers 1005.
    if (!location) continue;
    QVRef<HMExportPhoto> photo(new HMExportPhoto());
    photo->setExploreKey(location->exploreKey());
    addPhotoOrFolder(photo.get(), list.get());
  }
  list->setMostSelected(mostSelected);
  return runExportDialog(list.get(), parent);
}

int HMExportMgr::runExportDialog(HMExportPhotoList* photos, QWidget* parent) {
  if (!fDialogRunner) return 1025;
  if (!photos || photos->count() == 0) {
    QV_LOG_EVENT(1005);
    return 1005;
  }
  _HMExportContextInfo context;
  context.photoList = photos;
  context.photoCount = int(photos->count());
  // Sets, so each folder and volume counts once: photos in /a/x, /a/x and /a/y on one volume give
  // two folders and one volume. A photo without a known source still counts in photoCount.
  std::set<QString> folders, volumes;
  for (size_t i = 0; i < photos->count(); ++i) {
    const QString source = sourcePath(photos->photoAt(i)).path();
    if (source.isEmpty()) continue;
    const QString folder = QFileInfo(source).absolutePath();
    folders.insert(folder);
    volumes.insert(QStorageInfo(folder).rootPath());
  }
  context.folderCount = int(folders.size());
  context.volumeCount = int(volumes.size());
  if (HMSettings* settings = HMSettings::sharedInstance()) {
    context.enabledPresetIds = settings->exportDialogEnabledPresets();
    context.lastPresetId = settings->exportDialogLastPreset();
  }
  std::vector<QVRef<HMExportParams2>> presets;
  // False is the user's cancel. True with no presets is a valid answer that runs nothing and
  // changes no previous presets.
  if (!fDialogRunner(context, parent, presets)) return 1007;
  if (presets.empty()) return 0;
  QVRef<HMExportJobData> job(new HMExportJobData());
  job->setPhotoList(photos);
  // These are borrowed pointers; the references in presets keep the records alive until this
  // method returns.
  std::vector<HMExportParams2*> handed;
  std::vector<std::string> stored;
  for (const QVRef<HMExportParams2>& preset : presets) {
    handed.push_back(preset.get());
    // The previous presets are loaded again by uuid, so one without a uuid, or the default one,
    // cannot be remembered. When none qualifies, the earlier list stays.
    if (!preset->presetUuid().empty() && !preset->isDefault()) stored.push_back(preset->presetUuid());
  }
  job->setExportParams(handed);
  // The stored presets are what "Export with Previous" runs next.
  if (!stored.empty()) {
    fPreviousPresets = stored;
    fPreviousBackground = job->exportInBackground();
  }
  const int err = runJobs(job.get());
  if (err != 0 && err != 1007) QV_LOG_EVENT(err);
  return err;
}

int HMExportMgr::exportPhotosNdeSettingsPath(const std::vector<HMExportPhoto*>& photos, KTZPluginInterface* module,
                                             QWidget* parent, bool background, bool lastPresets, bool dialog) {
  (void)module;
  (void)lastPresets;
  if (fRecording) {
    ExportCall call;
    call.background = background;
    // The record holds its own reference, so a photo outlives the caller's release of it.
    for (HMExportPhoto* photo : photos) call.photos.push_back(QVRef<HMExportPhoto>::Retain(photo));
    fCalls.push_back(std::move(call));
  }
  if (photos.empty()) {
    QV_LOG_EVENT(1005);
    return 1005;
  }
  (void)dialog;
  if (fForcedResult) return *fForcedResult;
  // The photos go in as prepared, without the folder expansion of addPhotoOrFolder.
  QVRef<HMExportPhotoList> list(HMExportPhotoList::create(photos));
  return runExportDialog(list.get(), parent);
}

int HMExportMgr::loadPresets(const std::vector<std::string>& presetIDs, bool background,
                             std::vector<QVRef<HMExportParams2>>& out) {
  // Stops at the first preset that fails. out may then hold the earlier ones, so a caller must not
  // run it after an error.
  for (const std::string& uuid : presetIDs) {
    HMExportParams2* loaded = nullptr;
    if (int err = getPresetCopy(uuid, loaded)) {
      QV_LOG_EVENT(err);
      return err;
    }
    // An unknown uuid comes back as status 0 with null, so the status alone does not prove that a
    // preset was loaded.
    if (!loaded) {
      QV_LOG_EVENT(1016);
      return 1016;
    }
    // Takes over the one reference getPresetCopy handed out, so it is released on every path from
    // here.
    QVRef<HMExportParams2> held(loaded);
    // A set whose flag changes is marked changed by the setter.
    held->setAsync(background);
    out.push_back(held);
  }
  return 0;
}

int HMExportMgr::runExportPhotos(const std::vector<HMExportPhoto*>& photos, const std::vector<std::string>& presetIDs,
                                 bool background, bool dialog, QWidget* parent) {
  (void)dialog;
  (void)parent;
  if (fRecording) {
    ExportCall call;
    call.background = background;
    call.presetIDs = presetIDs;
    for (HMExportPhoto* photo : photos) call.photos.push_back(QVRef<HMExportPhoto>::Retain(photo));
    fCalls.push_back(std::move(call));
  }
  // A forced result still replaces the previous presets, and it comes before the empty check, so
  // it also answers for empty input.
  if (fForcedResult) {
    fPreviousPresets = presetIDs;
    fPreviousBackground = background;
    return *fForcedResult;
  }
  if (photos.empty() || presetIDs.empty()) {
    QV_LOG_EVENT(1005);
    return 1005;
  }
  std::vector<QVRef<HMExportParams2>> sets;
  // Every preset is loaded before anything is remembered or run: one bad uuid leaves the previous
  // presets and the dialog settings as they were.
  if (int err = loadPresets(presetIDs, background, sets)) return err;
  QVRef<HMExportPhotoList> list(new HMExportPhotoList());
  for (HMExportPhoto* photo : photos) addPhotoOrFolder(photo, list.get());
  QVRef<HMExportJobData> job(new HMExportJobData());
  job->setPhotoList(list.get());
  std::vector<HMExportParams2*> handed;
  for (const QVRef<HMExportParams2>& set : sets) handed.push_back(set.get());
  job->setExportParams(handed);
  // These presets are what "Export with Previous" runs next.
  fPreviousPresets = presetIDs;
  fPreviousBackground = background;
  if (HMSettings* settings = HMSettings::sharedInstance()) {
    settings->setExportDialogEnabledPresets(presetIDs);
    // Several presets have no single last one, so an empty uuid is stored. This happens before the
    // run, so a cancelled or refused run is remembered too.
    settings->setExportDialogLastPreset(presetIDs.size() == 1 ? presetIDs.front() : std::string());
  }
  const int err = runJobs(job.get());
  if (err != 0 && err != 1007) QV_LOG_EVENT(err);
  // Until the export dialog exists a failed preflight ends here: its warning has told why.
  return err;
}

void HMExportMgr::addPhotoOrFolder(HMExportPhoto* photo, HMExportPhotoList* list) {
  QVExploreService* catalogue = QVExploreService::sRunning.load() ? QVExploreService::sharedInstance() : nullptr;
  QVQtPath path;
  int32_t type = 0;
  // Whatever cannot be shown to be a folder is added as it is: no running catalogue, a key without
  // a path, or a plain photo.
  if (!photo || !catalogue || catalogue->pathFromKey(photo->exploreKey(), &path, &type) != 0 ||
      !QVExploreService::isKeyFolderType(type)) {
    list->addPhoto(photo);
    return;
  }
  // A folder of the selection: its photos and those of its subfolders, depth first, the last
  // folder found first; files without a supported extension and hidden ones are passed over.
  QStringList folders{path.path()};
  int scanned = 0;
  while (!folders.isEmpty()) {
    const QDir folder(folders.takeLast());
    ++scanned;
    // The filter has no QDir::Hidden, which is what leaves hidden files and folders out. Files are
    // added while the listing is read, so a folder's own photos come before those of its
    // subfolders.
    for (const QFileInfo& entry : folder.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
      if (entry.isDir()) {
        folders << entry.absoluteFilePath();
        continue;
      }
      if (!SupportedImageTypes::instance()->isSupported(entry.suffix())) continue;
      QVExploreKey key;
      // Export photos are identified by catalogue key, so a file that gets no valid key is passed
      // over.
      if (catalogue->keyFromPath(QVQtPath(entry.absoluteFilePath()), &key) != 0 || !key.isValid()) continue;
      QVRef<HMExportPhoto> found(new HMExportPhoto());
      found->setExploreKey(key);
      list->addPhoto(found.get());
    }
  }
  if (loggingLevel() >= 1) QVLogUTF8("Export: %d folders scanned for photos.\n", scanned);
}

int HMExportMgr::runJobs(HMExportJobData* job) {
  int err = 0;
  // The order matters: the job must be known to exist before its list is read, and the list before
  // its count.
  if (!job) err = 1005;
  else if (!job->photoList()) err = 1026;
  else if (job->photoList()->count() == 0 || job->exportParamsCount() == 0) err = 1005;
  if (err != 0) {
    QV_LOG_EVENT(err);
    return err;
  }
  // Asked before the preflight, so that a preset without a fixed folder has one by the time its
  // destination is checked.
  if ((err = promptForExportLocation(job)) != 0) {
    QV_LOG_EVENT(err);
    return err;
  }
  // A refused script ends the run before the preflight, and its code is returned without a log
  // event here.
  if ((err = confirmScripts(job)) != 0) return err;
  if ((err = preflight(job)) != 0) {
    // A check that stopped the preflight has already traced its own reason; other codes are traced
    // here.
    if (err != kPreflightFailed && HMUtils::startupTraceEnabled())
      HMUtils::extraLoggingForStartupCrash(QStringLiteral("export: preflight %1").arg(err));
    QV_LOG_EVENT(err);
    return err;
  }
  if (HMUtils::startupTraceEnabled()) HMUtils::extraLoggingForStartupCrash(QStringLiteral("export: preflight 0"));
  err = job->exportInBackground() ? runBackground(job) : runForeground(job);
  if (err != 0) QV_LOG_EVENT(err);
  return err;
}

void HMExportMgr::pluginChanged(HMPlugin* module) {
  if (!module) return;
  const int processors = QVProcessGetNumProcessors();
  const bool browse = module->info().pluginID == HMConstants::kQVKTZPluginIDBrowse;
  // Example: with 8 processors the budget is 4 in the browse module and 2 elsewhere. Below 4
  // processors the fixed values 2 and 1 apply, so the division never yields zero.
  const int budget = browse ? (processors < 4 ? 2 : processors / 2) : (processors < 4 ? 1 : processors / 4);
  fJobThreadUsage = budget;
  setJobThreadUsage(budget);
}
