// The light browser controller: the one instance, the edition tests, the file dialog, the
// sample photo, revealing a photo and quitting.
#include "BLCtrlr.h"

#include <QFileInfo>
#include <QWidget>

#include <atomic>

#include "HMChooser.h"
#include "HMConstants.h"
#include "HMHostConfig.h"
#include "HMSettings.h"
#include "HMUtils.h"
#include "KTZHost.h"
#include "QVImageCacheParams.h"
#include "QVLog.h"
#include "QVPhotoLocation.h"
#include "QVPhotoLocationFactory.h"
#include "QVProcess.h"
#include "QVProduct.h"
#include "QVQtCF.h"
#include "SupportedImageTypes.h"
#include "ZarvoFilmstripController.h"

namespace {

// Tells which edition is running and carries out the light browser's smaller actions. The
// constructor reads the product's module id once, and the edition tests compare against that
// stored id. Files from the dialog and the sample photo both go through the path overload of open,
// which leads on to the edition's module. This flag is shared by the whole process and atomic, so
// tests may set it from another thread.
std::atomic<bool> gSandboxedForTesting{false};

}  // namespace

BLCtrlr* BLCtrlr::sharedInstance() {
  // The local static is initialised once even when several threads arrive together, and nothing
  // here deletes the instance.
  static BLCtrlr* instance = new BLCtrlr();
  return instance;
}

BLCtrlr::BLCtrlr() {
  // Without a product the id stays empty; a product set later would not change the edition tests.
  QVProductRef product = HMHostConfig::sharedInstance()->mProduct;
  if (product) fEditionModuleID = QVQtCF::toQString(QVProductGetKTZPluginID(product));
  fCacheParams = createStandaloneDiskCacheParams();
}

BLCtrlr::~BLCtrlr() { delete fCacheParams; }

bool BLCtrlr::isHDR() const { return fEditionModuleID == HMConstants::kQVKTZPluginIDHDR; }
bool BLCtrlr::isEffects() const { return fEditionModuleID == HMConstants::kQVKTZPluginIDDovraEffects; }
bool BLCtrlr::isResize() const { return fEditionModuleID == HMConstants::kQVKTZPluginIDResize; }
bool BLCtrlr::isPortrait() const { return fEditionModuleID == HMConstants::kQVKTZPluginIDDovraPortrait; }
bool BLCtrlr::isStelvo() const { return fEditionModuleID == HMConstants::kQVKTZPluginIDStelvo; }
// This edition goes by the Zandrel id, the same constant openCorvane passes on.
bool BLCtrlr::isCorvane() const { return fEditionModuleID == HMConstants::kQVKTZPluginIDZandrel; }

void BLCtrlr::setSandboxedForTesting(bool sandboxed) { gSandboxedForTesting = sandboxed; }

// The test flag can only add sandboxing: setting it to false does not hide a process that really
// is sandboxed.
bool BLCtrlr::isSandboxed() { return QVProcessGetSandboxed() || gSandboxedForTesting; }

// A cancelled dialog gives an empty list, on which the path overload returns at once.
void BLCtrlr::open() { open(getOpenFileNames()); }

QList<QString> BLCtrlr::getOpenFileNames() const {
  QWidget* parent = fHost ? fHost->hostWindow() : nullptr;
  const QString folder = HMSettings::sharedInstance()->lastOpenedDir();
  const QStringList chosen = HMChooser::getOpenFileNames(parent, tr("Open"), folder,
                                                         SupportedImageTypes::instance()->filterString());
  // Only the first chosen path is remembered, and cancelling leaves the stored one as it was.
  if (!chosen.isEmpty()) HMSettings::sharedInstance()->setLastOpenedPath(QVQtPath(chosen.first()));
  return QList<QString>(chosen.begin(), chosen.end());
}

void BLCtrlr::openSamplePhoto() {
  const QString path = HMHostConfig::sharedInstance()->samplePhotoPath();
  if (!path.isEmpty()) open(QList<QString>{path});
}

void BLCtrlr::showPhotoLocation(const QVExploreKey& key) {
  QVPhotoLocation* location = nullptr;
  const int result = QVPhotoLocationFactory::initialize(key, &location);
  QV_LOG_EVENT(result);
  if (!location) return;
  // The path is copied out before the release, because the location may not outlive it.
  const QVQtPath path = location->path();
  location->Release();
  if (!path.isEmpty()) HMUtils::showInFileBrowser({path});
}

void BLCtrlr::runHdrBatch() {
  // The HDR batch comes with the merges.
}

void BLCtrlr::runPortraitBatch() {
  // The portrait batch comes with the merges.
}

void BLCtrlr::quit() {
  // Closing goes through the window's close event, so the window can still refuse it; without a
  // main window nothing happens.
  if (QWidget* window = HMUtils::mainHostWindow()) window->close();
}

QList<QVExploreKey> BLCtrlr::getPhotoKeys(const QList<QVPhotoLocation*>& locations) {
  QList<QVExploreKey> keys;
  // A null location yields a default key instead of being skipped, so keys and locations keep the
  // same length and order.
  for (QVPhotoLocation* location : locations) keys << (location ? location->exploreKey() : QVExploreKey());
  return keys;
}

QSet<QString> BLCtrlr::allStandaloneDisplayProfiles() const {
  // The name is filled in when an HDR merge sets up its adaptor and finds the window's profile;
  // the set therefore holds one name or none.
  if (displayProfileName.isEmpty()) return {};
  return {displayProfileName};
}

