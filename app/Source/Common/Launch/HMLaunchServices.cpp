// The launch's calls into the services around it. Each service that is not part of the
// program yet is skipped here, so the launch runs without it.
#include "HMLaunchServices.h"

#include "HMBadFileTracker.h"
#include "HMCrashReport.h"
#include "HMHostConfig.h"
#include "HMLocale.h"
#include "HMLog.h"
#include "QVAppEvents.h"
#include "QVCrashReport.h"

#include "QVCoreImageUtils.h"
#include "QVCoreView.h"
#include "QVDevivIzuvara.h"
#include "QVDpiUtils.h"

// Each launch step is forwarded to the service that carries it out, and no state is kept here. The
// crash handler and the bad-file tracker belong together: the handler installed here has the
// tracker write its files when a fault occurs, and createBadFileTracker() sets up the shared
// tracker beforehand, outside any signal handler. Logging, crash reporting and locale are likewise
// started through one call each.
void HMLaunchServices::installCrashHandler() { installMacCrashHandler(osxCrashHandler); }

void HMLaunchServices::configureDisplay(bool highDpi) {
  QVDpiUtils::setHighDpiEnabled(highDpi);
  QVDpiUtils::configureDpiForMonitors(false);
  QVCoreImageUtils::configureVRAM();
  QVCoreView::setup();
}

void HMLaunchServices::initializeLogging() {
  CFStringRef key = HMHostConfig::sharedInstance()->productKey();
  // A null product key skips the product lookup and is passed on as a null product, so the log is
  // initialised either way.
  HMLogInitialize(key ? QVProductGetProduct(key, nullptr) : nullptr);
}

void HMLaunchServices::initializeCrashReporting() { HMCrashInitializeReporting(); }

void HMLaunchServices::shutdownCrashReporting() { QVCrashReportShutdown(); }

bool HMLaunchServices::saveCrashReportUserInfo(QEvent* event) {
  // The cast gives null for an event of another class and for a null pointer; both return false
  // and nothing is stored.
  auto* info = dynamic_cast<QVCrashUserInfoEvent*>(event);
  if (!info) return false;
  HMCrashSaveUserInfo(info->userName(), info->userEmail());
  return true;
}

void HMLaunchServices::logScreenInfo() { HMLogScreenInfo(); }

// The bound of ten is not enforced, since an array parameter is a plain pointer in C++; the caller
// must supply all ten flags.
void HMLaunchServices::initializeLocale(const bool languageFlags[10], QObject* owner) {
  HMLocaleInitialize(languageFlags, owner);
}

// The previous handler that Qt returns is dropped, so it cannot be put back later from here.
void HMLaunchServices::installMessageHandler() { qInstallMessageHandler(QDebugMessageOutput); }

void HMLaunchServices::createBadFileTracker() { HMBadFileTracker::sharedInstance(); }

QString HMLaunchServices::cloudDatastoreName() { return QVDevivIzuvara::getDatastoreName(); }
