// The main window's preview service, tile store and disk-cache folder (their decisions live in
// HMPreviewCaches); the tile store is the first part of the modules' start.
#include "HMCacheVolumes.h"
#include "HMHostConfig.h"
#include "HMMainWindow.h"
#include "HMPreviewCaches.h"
#include "HMSettings.h"
#include "HMUtils.h"
#include "QVQtCF.h"
#include "QVQtPathUtils.h"

// Both sizes start at zero and are filled by reference in calculateMaxPreviewSize, then passed on
// as Qt sizes; the service's start code is returned unchanged.
int HMMainWindow::initializePreviewService(HMSettings* settings) {
  _QVSize magic{0, 0};
  _QVSize fit{0, 0};
  HMUtils::calculateMaxPreviewSize(magic, fit);
  return HMPreviewCaches::startPreviewService(settings, QVQtCF::toQString(HMHostConfig::sharedInstance()->productKey()),
                                              QSize(magic.width, magic.height), QSize(fit.width, fit.height));
}

// The result is written into the caller's path. The callback lets HMPreviewCaches ask through a
// dialog that belongs to this window, given the missing folder.
void HMMainWindow::makeDiskCacheLocation(QVQtPath& path) {
  path = HMPreviewCaches::diskCacheLocation(
      HMSettings::sharedInstance(), mDiskCacheWarningPending,
      [this](const QString& missing) { return HMPreviewCaches::showDiskCacheLocationWarning(this, missing); });
}

void HMMainWindow::showMemoryCacheLocWarningDialog(const QString& path) {
  HMPreviewCaches::showMemoryCacheLocationWarning(this, HMSettings::sharedInstance(), path);
}

// Converts the Core Foundation URL to a path first, since the cleanup works on paths.
int HMMainWindow::cleanupTileStore(const __CFURL* folder) {
  return HMPreviewCaches::cleanupTileStore(QVQtPathUtils::pathFromURL(folder));
}

int HMMainWindow::initializeTileStore() {
  HMPreviewCaches::TileStoreHooks hooks = HMPreviewCaches::defaultTileStoreHooks();
  // Only the warning is replaced; the other hooks keep their defaults. The lambda holds this
  // window, so it must not be called after the window is gone.
  hooks.warn = [this](const QString& path) { showMemoryCacheLocWarningDialog(path); };
  HMHostConfig* edition = HMHostConfig::sharedInstance();
  return HMPreviewCaches::prepareTileStore(HMSettings::sharedInstance(), edition->productName(),
                                           edition->supportsNonDestructiveEditing(), edition->mode() == 1, hooks);
}
