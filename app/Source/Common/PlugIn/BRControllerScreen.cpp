// The browse controller and the screen that shows the main window: a move to another screen
// gives the views the new screen's colour profile and logs one "ScreenChanged" line.
#include <QByteArray>
#include <QScreen>
#include <QString>
#include <QWidget>
#include <QWindow>

#include "BRController.h"
#include "BRGridController.h"
#include "HMUtils.h"
#include "KTZHost.h"
#include "KTZPresetBrowser.h"
#include "QVLog.h"
#include "ZarvoBrowserCache.h"

// The signal is connected on the native window, which a widget has only once it has been created,
// so a call before that does nothing. mScreenWindow remembers the connected window, and
// disconnectScreenChanges() uses it rather than asking the host again. Each later move to another
// screen runs onMainWindowScreenChanged(), which updates the views before it logs.
void BRController::connectScreenChanges() {
  QWidget* window = mHost ? mHost->hostWindow() : nullptr;
  QWindow* native = window ? window->windowHandle() : nullptr;
  if (!native) return;
  mScreenWindow = native;
  connect(native, &QWindow::screenChanged, this, &BRController::onMainWindowScreenChanged);
}

void BRController::disconnectScreenChanges() {
  if (mScreenWindow) disconnect(mScreenWindow, &QWindow::screenChanged, this, &BRController::onMainWindowScreenChanged);
  mScreenWindow = nullptr;
}

void BRController::updateDisplayProfiles() {
  QWidget* window = mHost ? mHost->hostWindow() : nullptr;
  QString name;
  // Without a window the name stays empty, and the views are still given it.
  if (window) HMUtils::GetWidgetColorProfileName(window, name);
  if (mHost) {
    if (KTZPresetBrowser* presets = mHost->presetBrowser()) presets->setColorProfileName(name);
    if (KTZPresetBrowser* filters = mHost->filterBrowser()) filters->setColorProfileName(name);
    if (KTZFilmstrip* filmstrip = mHost->filmstrip()) filmstrip->setDisplayProfile(name);
  }
  if (mGridController) {
    mGridController->refreshDisplayProfile();
    // Cleared after the grid's own profile refresh, so thumbnails cached before it are dropped
    // too.
    if (ZarvoBrowserCache* cache = mGridController->cache()) cache->clear();
  }
}

void BRController::onMainWindowScreenChanged(QScreen* screen) {
  // Runs before the check below: a null screen or a missing window skips the log line, not the
  // update.
  updateDisplayProfiles();
  QWidget* window = mHost ? mHost->hostWindow() : nullptr;
  if (!screen || !window) return;
  QString profile;
  HMUtils::GetWidgetColorProfileName(window, profile);
  // The log call takes bare char pointers, so these byte arrays are named locals that live until
  // it returns.
  const QByteArray className(window->metaObject()->className());
  const QByteArray screenName = screen->name().toUtf8();
  const QByteArray profileName = profile.toUtf8();
  QVLogWithParams(3, CFSTR("ScreenChanged"), 0,
                  CFSTR("[%s] %s, displayProfile: %s, size: %dx%d, devicePixelRatio: %g, logical DPI: %g, "
                        "physical DPI: %g"),
                  className.constData(), screenName.constData(), profileName.constData(), screen->size().width(),
                  screen->size().height(), screen->devicePixelRatio(), screen->logicalDotsPerInch(),
                  screen->physicalDotsPerInch());
}
