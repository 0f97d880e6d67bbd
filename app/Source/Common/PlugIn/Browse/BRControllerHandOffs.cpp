// The browse controller's hand-offs to the editor: a new blank canvas, the selected photos opened
// as layers of one photo (asked first, every file checked), one photo edited in the edition's
// stand-alone module, and the selection's photo locations the commands hand over.
#include <QCoreApplication>
#include <QFileDialog>
#include <QFileInfo>

#include "BRController.h"
#include "BRGridController.h"
#include "BRUtils.h"
#include "HMConstants.h"
#include "HMHostConfig.h"
#include "HMNewCanvasDialog.h"
#include "HMPluginMgr.h"
#include "HMPluginSwitchInfo.h"
#include "HMQuickExport.h"
#include "HMSettings.h"
#include "HMUtils.h"
#include "KTZHost.h"
#include "QVExploreService.h"
#include "QVLog.h"
#include "QVPhotoLocation.h"
#include "QVPhotoLocationFactory.h"
#include "SupportedImageTypes.h"
#include "ZarvoMainWindow.h"
#include "ZarvoMessageBox.h"

// Turns the grid's selection, a new canvas or a chosen file into work for another module. Selected
// keys become reference-counted photo locations, which are added to an HMPluginSwitchInfo as
// documents and passed to SwitchToEditor, the point where the editor hand-offs here leave the
// controller. Whoever collects locations must release them on every way out. The single-image path
// takes a file name to editSingleImage instead, and quick export needs just a key. The two static
// hooks, when set, replace the file dialog and the module switch.
std::function<QString()> BRController::sEditSingleImageFileHook;
std::function<void(const HMPluginSwitchInfo&)> BRController::sEditorSwitchHook;

namespace {
QString HandOffText(const char* text) { return QCoreApplication::translate("BRController", text); }
constexpr const char* kDontShowOpenAsLayers = "DontShowOpenAsLayersDialogKey";

// A switch to the develop editor (its module with the develop personality).
HMPluginSwitchInfo DevelopSwitch() {
  HMPluginSwitchInfo info(HMConstants::kQVKTZPluginIDProcess);
  info.personalityID = HMConstants::kQVKTZPluginIDDevelop;
  return info;
}

// The editor takes the switch (a test sees it instead).
void SwitchToEditor(HMPluginSwitchInfo& info) {
  if (BRController::sEditorSwitchHook)
    BRController::sEditorSwitchHook(info);
  else
    HMPluginMgr::sharedInstance()->switchToPluginID(info);
}

// Gives back one reference per entry and empties the caller's list, so a second call on the same
// list does nothing.
void ReleaseLocations(QList<QVPhotoLocation*>& locations) {
  for (QVPhotoLocation* location : locations)
    if (location) location->Release();
  locations.clear();
}
}  // namespace

// Appends to the list and leaves the caller owning one reference per entry. A key whose location
// cannot be made is skipped, so there may be fewer entries than selected keys, and none are null.
// Callers decide by the number of locations, not of keys.
void BRController::selectedFileLocations(QList<QVPhotoLocation*>& locations) {
  if (!mGridController) return;
  for (const QVExploreKey& key : getSelectedKeys(true)) {
    QVPhotoLocation* location = nullptr;
    if (QVPhotoLocationFactory::initialize(key, &location) == 0 && location) locations << location;
  }
}

void BRController::onNewCanvas() {
  HMNewCanvasDialog dialog(hostWindow());
  if (dialog.exec() != 1 || !dialog.mPhotoLocation) return;
  // The pointer moves from the dialog to this holder, which keeps the location alive until the
  // switch has been made.
  QVRef<QVPhotoLocation> location(dialog.mPhotoLocation);
  dialog.mPhotoLocation = nullptr;
  HMPluginSwitchInfo info = DevelopSwitch();
  info.addDoc(location.get(), true, false);
  SwitchToEditor(info);
}

void BRController::openLayers() {
  QList<QVPhotoLocation*> locations;
  selectedFileLocations(locations);
  // Exactly one location opens directly, without the layers question. Any other count, zero
  // included, goes to onOpenAsLayers, which collects the selection again, so this list is released
  // first.
  if (locations.size() != 1) {
    ReleaseLocations(locations);
    onOpenAsLayers();
    return;
  }
  HMPluginSwitchInfo info = DevelopSwitch();
  info.addDoc(locations.first(), locations.first()->exploreKey() == mostSelectedKey(), false);
  // Released before the switch: from here on the code relies on the references held by info.
  ReleaseLocations(locations);
  SwitchToEditor(info);
}

// Returns 0 once the switch is made, 1007 when the user declines either question, and 1026 when a
// file is unsupported.
int BRController::onOpenAsLayers() {
  const QVExploreKey most = mostSelectedKey();
  QVQtPath mostPath;
  if (mExploreService && most.isValid()) mExploreService->pathFromKey(most, &mostPath);
  HMSettings* settings = HMSettings::sharedInstance();
  // No question is asked when the most selected photo is already a QVPhoto, or when the user has
  // turned the question off.
  if (!mostPath.isQVPhoto() && !settings->getBoolValueFromKey(kDontShowOpenAsLayers, false)) {
    ZarvoMessageBox box(HandOffText("Open Selected Photos as Layers?"),
                        HandOffText("This will combine the selected photos as a layer stack into a new photo."),
                        hostWindow());
    box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
    box.setDontShowMeThisAgainVisible(true);
    if (box.exec() != QMessageBox::Ok) return 1007;
    // Stored only after Ok: ticking the box and then cancelling leaves the question on for next
    // time.
    settings->setDirectValue(QString::fromLatin1(kDontShowOpenAsLayers), box.isDontShowMeThisAgainChecked());
  }
  HMPluginSwitchInfo info = DevelopSwitch();
  QList<QVPhotoLocation*> locations;
  // Collected after the question, so the Cancel return above has nothing to release.
  selectedFileLocations(locations);
  bool needsSyncData = false;
  for (QVPhotoLocation* location : std::as_const(locations)) {
    // With A, B and C selected and B the most selected, B is added with (true, false), A and C
    // with (false, true).
    const bool target = location->exploreKey() == most;
    // Photos of this origin skip the file checks below and just mark the sync question as needed.
    if (location->exploreKey().origin() == 2) {
      needsSyncData = true;
    } else {
      QVQtPath path = location->path();
      if (!HMUtils::fileSupportedForEdit(path)) {
        // One file the editor cannot open: nothing is opened.
        ZarvoMessageBox::warning(ZarvoMainWindow::activeWindow(), HandOffText("Unsupported File"),
                                 HandOffText("The files can not be opened as layers because the file \"%1\" is not "
                                             "supported.")
                                     .arg(path.filename()));
        ReleaseLocations(locations);
        return 1026;
      }
      if (HMUtils::fileIsProxy(path)) needsSyncData = true;
    }
    info.addDoc(location, target, !target);
  }
  ReleaseLocations(locations);
  // Asked once for the whole set, after every file has passed, however many photos set the flag.
  if (needsSyncData && !HMUtils::useSyncPreviewDataDlg()) return 1007;
  SwitchToEditor(info);
  return 0;
}

// The first matching flag wins, so the order of the tests matters. An empty string means that no
// stand-alone module applies.
QString BRController::editSingleImageModuleID() {
  const HMHostConfig* config = HMHostConfig::sharedInstance();
  if (!config) return QString();
  if (config->effectsStandalone()) return HMConstants::kQVKTZPluginIDDovraEffects;
  if (config->portraitStandalone()) return HMConstants::kQVKTZPluginIDDovraPortrait;
  if (config->stelvoStandalone()) return HMConstants::kQVKTZPluginIDStelvo;
  if (config->resizeStandalone()) return HMConstants::kQVKTZPluginIDResize;
  if (config->corvaneStandalone()) return HMConstants::kQVKTZPluginIDZandrel;
  return QString();
}

void BRController::onEditSingleImage() {
  const QString file = sEditSingleImageFileHook
                           ? sEditSingleImageFileHook()
                           : QFileDialog::getOpenFileName(nullptr, QString(), QString(),
                                                          SupportedImageTypes::instance()->filterString());
  // A cancelled dialog returns an empty name, and nothing happens.
  if (file.isEmpty()) return;
  editSingleImage(QVQtPath(file));
}

void BRController::onQuickExport() {
  QList<QVPhotoLocation*> locations;
  selectedFileLocations(locations);
  // One photo at a time: a quick export of several does nothing.
  const QVExploreKey key = locations.size() == 1 && locations[0] ? locations[0]->exploreKey() : QVExploreKey();
  // The key is a copy, so it outlives the locations; an invalid key stands for "not exactly one
  // photo".
  ReleaseLocations(locations);
  if (!key.isValid()) return;
  HMQuickExport quick;
  quick.save(hostWindow(), key);
}
