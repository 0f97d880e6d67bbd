// The edit controller's exports: the open photo from its open document and the filmstrip's
// selection through the host's export dialog, with the presets used last or with one preset
// through the export manager, and quick export through the module object.
#include <CoreFoundation/CoreFoundation.h>

#include <vector>

#include "HMConstants.h"
#include "HMExportMgr.h"
#include "HMExportPhoto.h"
#include "HMHostConfig.h"
#include "HMSettings.h"
#include "HMUtils.h"
#include "IQVPlugin.h"
#include "KTZHost.h"
#include "PCController.h"
#include "PCEditDocsLog.h"
#include "PCStackDocCtrlr.h"
#include "QVDoc.h"
#include "QVQtCF.h"

namespace {
// Which presets and where a preset-based export runs.
struct PresetRun {
  std::vector<std::string> presetIDs;
  bool background = false;
};
}  // namespace

void PCController::onExport() {
  endToolSessions();
  if (HMUtils::startupTraceEnabled())
    HMUtils::extraLoggingForStartupCrash(
        QStringLiteral("edit: export asked%1").arg(fDocCtrlr ? "" : " without a document"));
  if (!fHost || !fDocCtrlr) return;
  const QVExploreKey current = fDocCtrlr->key();
  std::vector<KTZHost::ExportEntry> entries;
  entries.emplace_back(current, fDocCtrlr);
  KTZFilmstrip* filmstrip = fHost->filmstrip();
  if (filmstrip && filmstrip->isExpanded()) {
    for (const QVExploreKey& key : filmstrip->sortedSelectionKeys()) {
      if (key == current) continue;
      KTZHost::ExportEntry entry(key, nullptr);
      QString writer;
      const __CFData* settings = nullptr;
      // A photo whose settings do not read is still exported, with the catalogue's.
      PC_LOG_FAILURE(HMUtils::getPhotoSettings(key, writer, settings));
      entry.settingsData = settings;
      entry.settingsKey = HMConstants::kQVKTZPluginIDProcess;
      entries.push_back(entry);
    }
  }
  const int err = fHost->exportDocs(entries, true, true);
  PC_LOG_FAILURE(err);
  if (HMUtils::startupTraceEnabled())
    HMUtils::extraLoggingForStartupCrash(QStringLiteral("edit: export of %1 photos: %2").arg(entries.size()).arg(err));
  for (const KTZHost::ExportEntry& entry : entries)
    if (entry.settingsData) CFRelease(entry.settingsData);
}

namespace {
// The open photo as an export takes it: its key, its native document, its current settings
// and a copy of its open document. 0 or the failing step's code (logged by the caller).
int OpenPhotoForExport(PCStackDocCtrlr* docCtrlr, QVRef<HMExportPhoto>& out) {
  QVRef<HMExportPhoto> open(new HMExportPhoto());
  open->setExploreKey(docCtrlr->key());
  QVDocRef native = nullptr;
  int err = docCtrlr->createNativeDoc(native);
  if (err != 0 && err != 1025) return err;
  if (native) {
    open->setNativeDoc(native);
    QVDocRelease(native);
  }
  CFDataRef settings = nullptr;
  if ((err = docCtrlr->createArchive(settings)) != 0) return err;
  QVQtCF::Ref<CFDataRef> heldSettings(settings);
  if (settings) open->setNDESettings(HMConstants::kQVKTZPluginIDProcess, settings);
  QVCoreStackDocCtrlr* copy = nullptr;
  if ((err = docCtrlr->createCopy(true, &copy)) != 0 || !copy) return err ? err : 1026;
  open->setStackDocCtrlr(copy);
  copy->Release();
  out = open;
  return 0;
}

// The preset-based exports' shared steps: the selected photos by key, then the open photo with
// its native document, its current settings and a copy of its open document.
void ExportWithPresets(KTZHost* host, PCStackDocCtrlr* docCtrlr, const PresetRun& run) {
  std::vector<QVRef<HMExportPhoto>> photos;
  QVExploreKey primary;
  QList<QVExploreKey> selected;
  if (KTZFilmstrip* filmstrip = host->filmstrip()) filmstrip->selectionKeys(primary, selected);
  for (const QVExploreKey& key : selected) {
    if (key == docCtrlr->key()) continue;
    QVRef<HMExportPhoto> photo(new HMExportPhoto());
    photo->setExploreKey(key);
    photos.push_back(photo);
  }
  QVRef<HMExportPhoto> open;
  if (int err = OpenPhotoForExport(docCtrlr, open)) {
    PC_LOG_FAILURE(err);
    return;
  }
  photos.push_back(open);
  std::vector<HMExportPhoto*> handed;
  for (const QVRef<HMExportPhoto>& photo : photos) handed.push_back(photo.get());
  PC_LOG_FAILURE(
      HMExportMgr::sharedInstance()->runExportPhotos(handed, run.presetIDs, run.background, true, host->hostWindow()));
}
}  // namespace

void PCController::onExportWithPreviousSlot() {
  endToolSessions();
  if (!fHost || !fDocCtrlr) return;
  PresetRun run;
  if (!HMExportMgr::sharedInstance()->previousSettings(run.presetIDs, run.background)) return;
  ExportWithPresets(fHost, fDocCtrlr, run);
}

void PCController::onExportWithPreset(const std::string& presetId) {
  endToolSessions();
  if (!fHost || !fDocCtrlr) return;
  PresetRun run;
  run.presetIDs = {presetId};
  run.background =
      HMHostConfig::sharedInstance()->supportsBackgroundExport() && HMSettings::sharedInstance()->exportInBackground();
  ExportWithPresets(fHost, fDocCtrlr, run);
}

void PCController::onQuickExport() {
  endToolSessions();
  if (fPlugin) fPlugin->quickExport();
}

int PCController::createSharePhoto(HMExportPhoto*& outPhoto) {
  outPhoto = nullptr;
  endToolSessions();
  if (!fDocCtrlr) return 1026;
  QVRef<HMExportPhoto> open;
  if (int err = OpenPhotoForExport(fDocCtrlr, open)) return err;
  outPhoto = open.Detach();
  return 0;
}
