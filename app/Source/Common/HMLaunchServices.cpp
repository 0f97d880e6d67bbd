// The launch's calls into the services around it. Each service that is not part of the
// program yet is skipped here, so the launch runs without it (no file log, no crash reporter,
// English only, no graphics checks).
#include "HMLaunchServices.h"

void HMLaunchServices::installCrashHandler() {}

void HMLaunchServices::configureDisplay(bool highDpi) { (void)highDpi; }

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

int HMLaunchServices::initializeGraphicsDevices(QWidget* window) {
  (void)window;
  return 0;
}

int HMLaunchServices::initializeAIAccelerators() { return 0; }

void HMLaunchServices::handOverScreenProfile(QWidget* window) { (void)window; }

QString HMLaunchServices::cloudDatastoreName() { return QString(); }
