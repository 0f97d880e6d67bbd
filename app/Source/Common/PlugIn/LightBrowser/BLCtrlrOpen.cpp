// The light browser controller's opening: paths and folders through the catalogue, locations
// into the edition's module (a single-photo edit or a switch request).
#include <QDir>
#include <QFileInfo>

#include "BLCtrlr.h"
#include "HMConduitMgr.h"
#include "HMConstants.h"
#include "HMHostConfig.h"
#include "HMModuleHost.h"
#include "HMPluginMgr.h"
#include "HMPluginSwitchInfo.h"
#include "IHMMainWindow.h"
#include "KTZHost.h"
#include "QVStandaloneEditFilmstripLeader.h"
#include "QVStandaloneEditItemController.h"
#include "QVExploreBaseItem.h"
#include "QVExploreService.h"
#include "QVLog.h"
#include "QVPhotoLocation.h"
#include "QVPhotoLocationFactory.h"
#include "SupportedImageTypes.h"

namespace {

// A folder's own supported files in the directory's order: files only, links and "." and ".."
// left out, nothing below it.
QList<QString> SupportedFilesOf(const QString& folder) {
  // Only the last suffix counts: "trip.old.jpg" is tested as "jpg". A folder that cannot be read
  // adds nothing.
  QList<QString> files;
  const QFileInfoList entries =
      QDir(folder).entryInfoList(QDir::Files | QDir::NoSymLinks | QDir::NoDotAndDotDot, QDir::NoSort);
  for (const QFileInfo& entry : entries)
    if (SupportedImageTypes::instance()->isSupported(entry.suffix())) files << entry.filePath();
  return files;
}

// Decides whether the develop, effects and Corvane edits save intermediate files: they do unless
// the host is Lightroom.
bool HostIsLightroom() { return HMConduitMgr::sharedInstance()->hostIsLightroom(); }

void EditSingle(QVPhotoLocation* location, const QString& personality, bool saveIntermediateFiles) {
  HMPluginMgr::sharedInstance()->startEditSingleImage(location, personality, saveIntermediateFiles);
}

// Several photos go to the module through a switch request, the filmstrip expanded.
void SwitchWithPhotos(const QString& moduleID, const QList<QVPhotoLocation*>& locations) {
  // The request names the target module and gathers the photos in list order before the switch is
  // asked for.
  HMPluginSwitchInfo request(moduleID);
  for (QVPhotoLocation* location : locations) request.addDoc(location, false, false);
  // Without a main window only the expanding is skipped; the switch is still requested.
  if (IHMMainWindow* window = IHMMainWindow::shared()) window->moduleHost()->setFilmstripExpanded(true);
  HMPluginMgr::sharedInstance()->switchToPluginID(request);
}

}  // namespace

// Turns paths into catalogue items, those into locations, and hands the locations to the edition's
// dispatch. A folder with two supported files plus one single file gives three entries in taken.
void BLCtrlr::open(const QList<QString>& paths) {
  if (paths.isEmpty()) return;
  QList<QString> taken;
  for (const QString& path : paths) {
    // The suffix filter applies to folder contents only; a path named directly goes on to the
    // catalogue whatever its suffix.
    if (QFileInfo(path).isDir())
      taken << SupportedFilesOf(path);
    else
      taken << path;
  }
  QVExploreService* service = QVExploreService::sharedInstanceAddRef();
  QList<QVPhotoLocation*> locations;
  for (const QString& path : taken) {
    QVExploreBaseItem* item = nullptr;
    bool added = false;
    // A path the catalogue refuses is left out and the remaining ones still open.
    if (service->discoverPhoto(QVQtPath(path), &item, &added) != 0 || !item) continue;
    QVPhotoLocation* location = nullptr;
    // Each location kept here holds a reference that the last loop gives back; the item is
    // released whether or not its location could be made.
    if (QVPhotoLocationFactory::initialize(item->key(), &location) == 0 && location) locations << location;
    item->Release();
  }
  service->Release();
  // The stand-alone filmstrip shows every photo, the first one the primary selection.
  if (HMHostConfig::sharedInstance()->supportsStandaloneFilmstrip() && fItemController && fLeader &&
      !locations.isEmpty()) {
    const QList<QVExploreKey> keys = getPhotoKeys(locations);
    // Cleared first, so the strip shows just this opening's photos and not those of an earlier
    // one.
    fItemController->clearItems();
    fItemController->load(keys);
    fLeader->setDatasetView(fItemController->resultView());
    // For keys A, B and C, A becomes the primary selection and B and C the rest; a single photo
    // leaves the rest empty.
    if (KTZFilmstrip* strip = fHost ? fHost->filmstrip() : nullptr)
      strip->clearAndSetBrowserSelection(keys.first(), keys.mid(1));
  }
  // The references are still held during this call and released only after it, so the modules are
  // handed live locations.
  if (!locations.isEmpty()) open(locations);
  for (QVPhotoLocation* location : locations) location->Release();
}

void BLCtrlr::open(const QList<QVPhotoLocation*>& locations) {
  // Stays null for no photos as well as for several. The editions that edit one photo test for
  // null, so a multiple selection opens nothing there.
  QVPhotoLocation* single = locations.size() == 1 ? locations.first() : nullptr;
  if (isHDR()) {
    if (single) {
      openDevleop(single);
      // The opened photo itself is recorded here, whereas a merge records its result from
      // hdrMergeSucceeded.
      addRecentFile(single->exploreKey());
    } else {
      openHDR(locations);
    }
    return;
  }
  if (isResize())
    openResize(locations);
  else if (isEffects())
    openEffects(single);
  else if (isPortrait())
    openPortrait(single);
  else if (isStelvo())
    openStelvo(locations);
  else if (isCorvane())
    openCorvane(single);
  // Several photos are not recorded as recent, nor is a photo opened in the Stelvo edition.
  if (single && !isStelvo()) addRecentFile(single->exploreKey());
}

// Wraps the one location in a list, so a key gets the same dispatch and recent-photo handling as a
// path. Unlike the path overload it does not reload the stand-alone filmstrip.
void BLCtrlr::open(const QVExploreKey& key) {
  QVPhotoLocation* location = nullptr;
  const int result = QVPhotoLocationFactory::initialize(key, &location);
  if (result != 0 || !location) {
    QV_LOG_EVENT(result);
    return;
  }
  open(QList<QVPhotoLocation*>{location});
  location->Release();
}

void BLCtrlr::openDevleop(QVPhotoLocation* location) {
  // The empty personality sets this edit apart from the others, which pass their module's id.
  if (location) EditSingle(location, QString(), !HostIsLightroom());
}

void BLCtrlr::openEffects(QVPhotoLocation* location) {
  if (location) EditSingle(location, HMConstants::kQVKTZPluginIDDovraEffects, !HostIsLightroom());
}

void BLCtrlr::openPortrait(QVPhotoLocation* location) {
  // Intermediate files are off whatever the host, unlike in the effects and Corvane edits.
  if (location) EditSingle(location, HMConstants::kQVKTZPluginIDDovraPortrait, false);
}

void BLCtrlr::openCorvane(QVPhotoLocation* location) {
  if (location) EditSingle(location, HMConstants::kQVKTZPluginIDZandrel, !HostIsLightroom());
}

void BLCtrlr::openResize(const QList<QVPhotoLocation*>& locations) {
  if (locations.isEmpty()) return;
  // One photo is a direct edit; two or more go through a switch request.
  if (locations.size() == 1) {
    EditSingle(locations.first(), HMConstants::kQVKTZPluginIDResize, false);
    return;
  }
  // Uses the running edition's id, which equals the resize constant when the call comes from the
  // dispatch in open.
  SwitchWithPhotos(fEditionModuleID, locations);
}

void BLCtrlr::openStelvo(const QList<QVPhotoLocation*>& locations) {
  // Noise reduction opens only once its stand-alone filmstrip is set up.
  if (locations.isEmpty() || !fItemController || !fLeader) return;
  if (locations.size() == 1) {
    EditSingle(locations.first(), HMConstants::kQVKTZPluginIDStelvo, false);
    return;
  }
  // As with resize, the target is the running edition's id, while the single edit above names its
  // constant.
  SwitchWithPhotos(fEditionModuleID, locations);
}

