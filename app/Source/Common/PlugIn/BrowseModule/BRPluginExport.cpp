// The browse module's exports of the selection: through the export dialog, with one preset or with
// the presets used last, after the sync check that leaves out photos of the sync service this
// machine cannot export yet.
#include <QCoreApplication>

#include <string>
#include <vector>

#include "BRController.h"
#include "BRGridController.h"
#include "BRPlugin.h"
#include "BRPreviewWatcher.h"
#include "BRUtils.h"
#include "HMExportMgr.h"
#include "HMExportPhoto.h"
#include "HMHostConfig.h"
#include "HMSettings.h"
#include "QVDevivIzuvara.h"
#include "QVExploreService.h"
#include "QVLog.h"
#include "QVMenuText.h"
#include "QVPhotoLocation.h"
#include "QVPhotoLocationFactory.h"
#include "QVQtNetwork.h"
#include "ZarvoMessageBox.h"

namespace {

// The photos of one export: the primary one (the first when the most selected went) and a
// location per key.
struct ExportSelection {
  QVExploreKey primary;
  QList<QVExploreKey> keys;
  std::vector<QVPhotoLocation*> locations;
  ~ExportSelection() {
    for (QVPhotoLocation* location : locations) location->Release();
  }
};

void BrowseExportLog(int rc, const char* file, int line) {
  if (rc != 0 && rc != 1007) QVLogEvent(rc, file, line);
}

}  // namespace

bool BRPlugin::checkExportForSync(QList<QVExploreKey>& keys, QWidget* parent) {
  QVDevivIzuvara* engine = QVDevivIzuvara::sharedInstance();
  if (!engine || !engine->isSyncActive()) return true;
  QVExploreService* catalogue = QVExploreService::sharedInstance();
  int removed = 0;
  for (qsizetype i = keys.size() - 1; i >= 0; --i) {
    const QVExploreKey& key = keys.at(i);
    // The catalogue holds no row of a sync-service key: the engine answers for it.
    if (key.origin() != QVExploreKey::kOriginSync) continue;
    QString guid;
    if (catalogue) BrowseExportLog(catalogue->guidForKey(key, &guid), __FILE__, __LINE__);
    if (guid.isEmpty()) guid = key.remoteIdentifier();
    if (engine->editableProxyAvailable(guid) || engine->originalAvailable(guid)) continue;
    keys.removeAt(i);
    ++removed;
  }
  if (removed > 0) {
    ++syncExportWarnings;
    const QString text =
        QVQtNetwork::isReachable()
            ? QCoreApplication::translate("HMUtils",
                                          "The editable preview for one or more photos is not yet available.")
            : QCoreApplication::translate("HMUtils",
                                          "The editable preview for one or more photos is not on this machine. "
                                          "Please connect to the internet to get it.");
    const HMHostConfig* config = HMHostConfig::sharedInstance();
    ZarvoMessageBox::warning(parent, config ? config->productName() : QString(), text);
  }
  return !keys.isEmpty();
}

namespace {

// The common start of the three exports: the selection, the sync check, a location per key.
bool PrepareExport(BRPlugin* module, BRController* controller, ExportSelection& out) {
  BRGridController* grid = controller ? controller->gridController() : nullptr;
  // One operation at a time under the progress window: an export waits until it has ended.
  if (!grid || controller->isProgressActive()) return false;
  out.primary = grid->mostSelectedKey();
  out.keys = grid->sortedSelectionKeys();
  if (!module->checkExportForSync(out.keys, controller->hostWindow())) return false;
  for (const QVExploreKey& key : std::as_const(out.keys)) {
    QVPhotoLocation* location = nullptr;
    BrowseExportLog(QVPhotoLocationFactory::initialize(key, &location), __FILE__, __LINE__);
    if (location) out.locations.push_back(location);
  }
  if (!out.keys.contains(out.primary) && !out.keys.isEmpty()) out.primary = out.keys.first();
  return true;
}

// The export manager's photos by key (references held by the list).
std::vector<QVRef<HMExportPhoto>> ExportPhotos(const ExportSelection& selection) {
  std::vector<QVRef<HMExportPhoto>> photos;
  for (QVPhotoLocation* location : selection.locations) {
    QVRef<HMExportPhoto> photo(new HMExportPhoto());
    photo->setExploreKey(location->exploreKey());
    photos.push_back(photo);
  }
  return photos;
}

// 1025: the export engine is not part of this version; the window says so.
void ReportExport(BRController* controller, int rc, const QString& what) {
  const QString title = what.endsWith(QLatin1String("...")) ? what.chopped(3) : what;
  if (rc == 1025) BRUtils::notAvailable(controller->hostWindow(), title);
  BrowseExportLog(rc == 1025 ? 0 : rc, __FILE__, __LINE__);
}

int RunWithPresets(BRController* controller, const ExportSelection& selection, const std::vector<std::string>& presets,
                   bool background, const QString& what) {
  const std::vector<QVRef<HMExportPhoto>> photos = ExportPhotos(selection);
  std::vector<HMExportPhoto*> handed;
  for (const QVRef<HMExportPhoto>& photo : photos) handed.push_back(photo.get());
  const int rc =
      HMExportMgr::sharedInstance()->runExportPhotos(handed, presets, background, true, controller->hostWindow());
  ReportExport(controller, rc, what);
  return rc;
}

}  // namespace

int BRPlugin::onExportSlot(BRController* controller) {
  if (!controller) controller = browseController();
  ExportSelection selection;
  if (!PrepareExport(this, controller, selection)) return 1007;
  // The files an export writes into a folder shown are not taken for its changes while it runs;
  // a watcher paused before stays paused.
  const BRPreviewWatcher* watcher = controller->previewWatcher();
  const bool paused = watcher && watcher->isPaused();
  controller->pauseFileWatchers(true);
  const int rc = HMExportMgr::sharedInstance()->exportPhotosWithSelection(selection.primary, selection.locations,
                                                                          controller->hostWindow(), true);
  if (!paused) controller->pauseFileWatchers(false);
  ReportExport(controller, rc, QVMenuText::kFileMenuExport);
  return rc;
}

int BRPlugin::onExportWithPresetSlot(const std::string& presetID, BRController* controller) {
  if (!controller) controller = browseController();
  ExportSelection selection;
  if (!PrepareExport(this, controller, selection)) return 1007;
  const HMHostConfig* config = HMHostConfig::sharedInstance();
  const bool background =
      config && config->supportsBackgroundExport() && HMSettings::sharedInstance()->exportInBackground();
  return RunWithPresets(controller, selection, {presetID}, background, QVMenuText::kFileMenuExportWithPreset);
}

int BRPlugin::onExportWithPreviousSlot(BRController* controller) {
  if (!controller) controller = browseController();
  ExportSelection selection;
  if (!PrepareExport(this, controller, selection)) return 1007;
  std::vector<std::string> presets;
  bool background = false;
  if (!HMExportMgr::sharedInstance()->previousSettings(presets, background)) return 1007;
  return RunWithPresets(controller, selection, presets, background, QVMenuText::kFileMenuExportWithPrevious);
}
