// The launch's calls into the services around it. Each service that is not part of the
// program yet is skipped here, so the launch runs without it (no file log, no crash reporter,
// English only).
#include "HMLaunchServices.h"

#include "QVCoreImageUtils.h"
#include "QVCoreView.h"
#include "QVDevivIzuvara.h"
#include "QVDpiUtils.h"

void HMLaunchServices::installCrashHandler() {}

void HMLaunchServices::configureDisplay(bool highDpi) {
  QVDpiUtils::setHighDpiEnabled(highDpi);
  QVDpiUtils::configureDpiForMonitors(false);
  QVCoreImageUtils::configureVRAM();
  QVCoreView::setup();
}

void HMLaunchServices::initializeLogging() {}

void HMLaunchServices::initializeCrashReporting() {}

void HMLaunchServices::shutdownCrashReporting() {}

bool HMLaunchServices::saveCrashReportUserInfo(QEvent* event) {
  (void)event;
  return false;
}

void HMLaunchServices::logScreenInfo() {}

void HMLaunchServices::initializeLocale(const bool languageFlags[10], QObject* owner) {
  (void)languageFlags;
  (void)owner;
}

void HMLaunchServices::installMessageHandler() {}

void HMLaunchServices::createBadFileTracker() {}

QString HMLaunchServices::cloudDatastoreName() { return QVDevivIzuvara::getDatastoreName(); }
