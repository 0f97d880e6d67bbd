// The browse controller's preview quality (fast or accurate previews), the display profiles of
// its views when the window moves to another screen, and preview parameters of one photo.
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include "BRController.h"
#include "BRGridController.h"
#include "HMPhotoBuilder.h"
#include "HMSettings.h"
#include "HMUtils.h"
#include "KTZHost.h"
#include "KTZPresetBrowser.h"
#include "QVExploreBaseItem.h"
#include "QVExploreService.h"
#include "QVImageCacheCollection.h"
#include "QVLog.h"
#include "QVPreviewSvc.h"
#include "QVPreviewSvcParams.h"
#include "QVQtCF.h"

namespace {
// Ties the controller's pictures to the current quality setting and display. Preview parameters
// are built for one photo from the catalogue and handed over with a reference. A quality change is
// saved, applied to the preview service and then passed on to the grid and the secondary windows.
// A screen change arrives through the signal hooked up by connectScreenChanges and pushes the
// window's colour profile to each view. Errors go through one helper that leaves out 0 and 1007.
void BRDisplayLog(int rc, const char* file, int line) {
  if (rc != 0 && rc != 1007) QVLogEvent(rc, file, line);
}
}  // namespace

// On success the caller owns the reference in outParams and must release it; on every failure
// outParams is null and the code is returned. 1063 means there is no catalogue service, 1016 that
// the key is not a photo's.
int BRController::createPreviewParams(const QVExploreKey& key, QVPreviewSvcParams*& outParams) {
  outParams = nullptr;
  if (!mExploreService) return 1063;
  QVExploreBaseItem* photo = nullptr;
  int rc = mExploreService->readCopy(key, 0, &photo);
  if (rc != 0) {
    BRDisplayLog(rc, __FILE__, __LINE__);
    return rc;
  }
  if (!photo || !QVExploreService::isKeyPhotoType(photo->type())) {
    // readCopy's reference has to be given back on each way out, this one included.
    if (photo) photo->Release();
    QVLogEvent(1016, __FILE__, __LINE__);
    return 1016;
  }
  HMPhotoBuilder builder;
  QVPreviewSvcParams* params = nullptr;
  rc = builder.makeParamsInternal(photo->path(), params);
  if (rc != 0) {
    BRDisplayLog(rc, __FILE__, __LINE__);
    if (params) params->Release();
    photo->Release();
    return rc;
  }
  // The builder makes none until photos carry settings: the plain request for the photo's file.
  if (!params) params = new QVPreviewSvcParams(photo->path());
  params->fKey = key;
  // A guid the builder has already set is kept; the catalogue's fills only an empty one.
  if (params->fGuid.isEmpty()) params->fGuid = photo->guid();
  if (QVImageCacheCollection* caches = createCacheCollectionForPhoto(key, photo)) {
    params->setCacheCollection(caches);
    // Drops the reference that createCacheCollectionForPhoto handed over. With no collection, the
    // request simply goes without one.
    caches->Release();
  }
  photo->Release();
  outParams = params;
  return 0;
}

void BRController::setPreviewQuality(int mode) {
  // Saved whatever the value. Modes other than 1 and 2 change no redirection below but are still
  // announced to the views.
  HMSettings::sharedInstance()->setBrowsePreviewMode(mode);
  if (QVPreviewSvc* previews = QVPreviewSvc::sharedInstance()) {
    // Accurate previews (2): fast requests run the accurate machine; fast previews (1): the
    // other way round. Each undoes the other's redirection.
    if (mode == 2) {
      // For mode 2 both names end up on "accurate". Resetting this one matters after mode 1, which
      // had pointed "accurate" at "fast"; without it fast requests would be accurate and accurate
      // ones fast.
      previews->changeFSM(QStringLiteral("accurate"), QStringLiteral("accurate"));
      previews->changeFSM(QStringLiteral("fast"), QStringLiteral("accurate"));
    } else if (mode == 1) {
      previews->changeFSM(QStringLiteral("fast"), QStringLiteral("fast"));
      previews->changeFSM(QStringLiteral("accurate"), QStringLiteral("fast"));
    }
  }
  if (mGridController) mGridController->onPreviewModeChanged(mode);
  notifySecondaryWindowsOfPreviewQuality(mode);
}

// Without a window the profile stays empty, and the views are still given that empty name.
void BRController::updateDisplayProfiles() {
  QWidget* window = mHost ? mHost->hostWindow() : nullptr;
  QString profile;
  if (window) BRDisplayLog(HMUtils::GetWidgetColorProfileName(window, profile), __FILE__, __LINE__);
  if (mHost) {
    if (KTZPresetBrowser* browser = mHost->presetBrowser()) browser->setColorProfileName(profile);
    if (KTZPresetBrowser* browser = mHost->filterBrowser()) browser->setColorProfileName(profile);
    if (KTZFilmstrip* filmstrip = mHost->filmstrip()) filmstrip->setDisplayProfile(profile);
  }
  if (mGridController) {
    mGridController->refreshDisplayProfile();
    // Emptied after the profile is refreshed, so thumbnails made for the former display are not
    // shown again.
    mGridController->clearCache();
  }
}

void BRController::onMainWindowScreenChanged(QScreen* screen) {
  // Runs even when the screen is null; only the log line below needs both a screen and a window.
  updateDisplayProfiles();
  QWidget* window = mHost ? mHost->hostWindow() : nullptr;
  if (!screen || !window) return;
  QString profile;
  HMUtils::GetWidgetColorProfileName(window, profile);
  const QString text =
      QString::asprintf("[%s] %s, displayProfile: %s, size: %dx%d, devicePixelRatio: %g, logical DPI: %g, physical DPI: %g",
                        window->metaObject()->className(), screen->name().toUtf8().constData(),
                        profile.toUtf8().constData(), screen->size().width(), screen->size().height(),
                        screen->devicePixelRatio(), screen->logicalDotsPerInch(), screen->physicalDotsPerInch());
  // The line is passed as an argument to "%@", so a percent sign in a screen or profile name is
  // not read as a format. Ref releases the string when the method ends.
  const QVQtCF::Ref<CFStringRef> line(QVQtCF::createString(text));
  QVLogWithParams(3, CFSTR("ScreenChanged"), 0, CFSTR("%@"), line.get());
}

void BRController::connectScreenChanges() {
  QWidget* window = mHost ? mHost->hostWindow() : nullptr;
  // A widget has no window handle until its native window exists. Called earlier than that, this
  // connects nothing.
  QWindow* native = window ? window->windowHandle() : nullptr;
  if (!native) return;
  // Remembered so that disconnectScreenChanges works on the very window that was connected,
  // without asking the host again.
  mScreenWindow = native;
  connect(native, &QWindow::screenChanged, this, &BRController::onMainWindowScreenChanged);
}

void BRController::disconnectScreenChanges() {
  if (mScreenWindow) disconnect(mScreenWindow, &QWindow::screenChanged, this, &BRController::onMainWindowScreenChanged);
  // Cleared so that a second call does nothing.
  mScreenWindow = nullptr;
}
