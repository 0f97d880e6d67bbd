// The toolbox: pages, About box, learning-hub address, reachability, greetings, update checks and
// usage analytics in their life cycle.
#include "HMToolbox.h"

#include <QApplication>
#include <QCursor>
#include <QDateTime>
#include <QEventLoop>
#include <QGuiApplication>
#include <QHostAddress>
#include <QMutex>
#include <QMutexLocker>
#include <QNetworkInterface>
#include <QScreen>
#include <QStyle>
#include <QTcpSocket>
#include <QTimer>

#include "HMFirstRunPolicy.h"
#include "HMHostConfig.h"
#include "HMLearningHub.h"
#include "HMSettings.h"
#include "IQVFirstRunController.h"
#include "QVAnalytics.h"
#include "QVCrashReport.h"
#include "QVLog.h"
#include "QVProcess.h"
#include "QVProduct.h"
#include "QVQtCF.h"
#include "QVSplashScreen.h"
#include "ZarvoMainWindow.h"

namespace {

// Serves the application's start-up and shut-down: it shows greetings and the About box, builds
// and tests the learning hub address, and drives the update checker and the analytics client. The
// last two are handles used between startup and shutdown calls, with settings and host
// configuration deciding whether they run. Events reported by callers pass through one gate,
// Tracking(). The learning hub calls back into this object for its address and its reachability
// test. The two variables here let a test replace the machine's interface addresses, with the
// mutex guarding the swap.
QMutex gToolboxInterfacesLock;
HMToolbox::InterfaceAddresses gToolboxInterfaces;

// One log line of a composed text: nothing given is ever used as a format.
void ToolboxLog(const QString& text) {
  QVQtCF::Ref<CFStringRef> line(QVQtCF::createString(text));
  QVLogNoArgs(line.get());
}

QList<QHostAddress> ToolboxInterfaceAddresses() {
  QList<QHostAddress> addresses;
  {
    // The lock is held while the replacement function runs, so that function must not call
    // setInterfaceAddressesForTesting(). An empty list from it means no network at all.
    QMutexLocker lock(&gToolboxInterfacesLock);
    if (gToolboxInterfaces) {
      for (const QString& text : gToolboxInterfaces()) addresses.append(QHostAddress(text));
      return addresses;
    }
  }
  for (const QNetworkInterface& interface : QNetworkInterface::allInterfaces()) {
    const QNetworkInterface::InterfaceFlags flags = interface.flags();
    if (!(flags & QNetworkInterface::IsUp) || (flags & QNetworkInterface::IsLoopBack)) continue;
    for (const QNetworkAddressEntry& entry : interface.addressEntries()) addresses.append(entry.ip());
  }
  return addresses;
}

bool ToolboxIsStoreBuild() { return HMHostConfig::sharedInstance()->mode() == 1; }

}  // namespace

HMToolbox::HMToolbox(unsigned long long mainWindowID) : fMainWindowID(mainWindowID) {
  fAnalytics = QVAnalyticsCreate(this, fMainWindowID);
}

HMToolbox::~HMToolbox() {
  shutdownAutoUpdate();
  if (fAboutBox) delete fAboutBox.data();
  QVAnalyticsRelease(fAnalytics);
}

QVSplashScreen* HMToolbox::aboutBox() const { return fAboutBox.data(); }

void HMToolbox::showHelp() { ToolboxLog(QStringLiteral("HMToolbox: no user guide page in this build")); }

void HMToolbox::showVideoTutorials() { ToolboxLog(QStringLiteral("HMToolbox: no training page in this build")); }

void HMToolbox::showProvideFeedback() { ToolboxLog(QStringLiteral("HMToolbox: no support page in this build")); }

int HMToolbox::showGreetingUrlInBrowser(const QUrl& url) {
  ToolboxLog(QStringLiteral("HMToolbox: greeting page not opened: ") + url.toDisplayString());
  return 0;
}

void HMToolbox::showLearningHub() { HMLearningHub::sharedInstance()->showLearningHub(this); }

void HMToolbox::showAbout() {
  if (fAboutBox) {
    QApplication::beep();
    return;
  }
  ZarvoMainWindow* window = ZarvoMainWindow::activeWindow();
  QScreen* screen = window ? window->screen() : QGuiApplication::screenAt(QCursor::pos());
  if (!screen) screen = QGuiApplication::primaryScreen();
  const QRect area = window ? window->geometry() : (screen ? screen->geometry() : QRect());
  auto* box = new QVSplashScreen(HMHostConfig::sharedInstance()->productKey(), window ? window->screen() : nullptr);
  box->setAttribute(Qt::WA_DeleteOnClose);
  fAboutBox = box;
  box->show();
  // Centres the box in the area: a 400 by 300 box in a 1000 by 800 area at 0,0 lands at 300,250.
  box->setGeometry(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, box->size(), area));
  if (box->windowOpacity() == 0.0) box->setWindowOpacity(1.0);
}

QUrl HMToolbox::getLearningHubUrl() {
  const QString test = HMSettings::sharedInstance()->testLearningHubUrl();
  // The test address is returned as it stands, without the product and version query.
  // HMLearningHub runs the same acceptance test on it as on the normal address.
  if (!test.isEmpty()) return QUrl(test);
  // No site of our own: without a base address there is no learning hub to show.
  if (fWebSiteBase.isEmpty()) return QUrl();
  QUrl url(fWebSiteBase + QStringLiteral("/learning-hub/"));
  url.setQuery(getLearningHubQueryString());
  if (url.isValid()) ToolboxLog(QStringLiteral("Learning Hub URL: ") + url.toString());
  return url;
}

QUrlQuery HMToolbox::getLearningHubQueryString() {
  HMHostConfig* config = HMHostConfig::sharedInstance();
  QUrlQuery query;
  query.addQueryItem(QStringLiteral("product"), config->productName());
  query.addQueryItem(QStringLiteral("version"), config->productVersion());
  return query;
}

bool HMToolbox::isUrlReachable(const QString& address) { return isConnectedToNetwork(address); }

void HMToolbox::setInterfaceAddressesForTesting(InterfaceAddresses addresses) {
  QMutexLocker lock(&gToolboxInterfacesLock);
  gToolboxInterfaces = std::move(addresses);
}

// Tries a TCP connection to the address's host and port, once per IPv4 interface address until one
// succeeds. The socket is not bound to the interface; the addresses only decide whether and how
// often to try. No IPv4 address gives false without an attempt, and two with a silent host cost up
// to two timeouts.
bool HMToolbox::isConnectedToNetwork(const QString& address) {
  const QUrl url(address);
  const QString host = url.host(QUrl::FullyDecoded);
  // A port in the address wins, so one ending in :8443 is tried at 8443; without one, 80 is used.
  const quint16 port = quint16(url.port(80));
  bool connected = false;
  for (const QHostAddress& entry : ToolboxInterfaceAddresses()) {
    if (connected) break;
    bool isIPv4 = false;
    if (entry.toIPv4Address(&isIPv4) == 0 || !isIPv4) continue;
    QTimer timer;
    timer.setObjectName(QStringLiteral("timer"));
    timer.setSingleShot(true);
    QTcpSocket socket;
    QEventLoop loop;
    bool made = false;
    QObject::connect(&socket, &QTcpSocket::connected, &loop, [&] {
      made = true;
      loop.quit();
    });
    QObject::connect(&socket, &QTcpSocket::errorOccurred, &loop, &QEventLoop::quit);
    QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    socket.connectToHost(host, port, QIODevice::ReadWrite, QAbstractSocket::AnyIPProtocol);
    // Started before the loop so that a host that never answers still ends the wait. If the
    // connect has already failed, the loop is not entered, since its quit would have been missed.
    timer.start(kReachabilityTimeoutMs);
    // A refusal or an unknown name is no network that can be reached: only the connection counts.
    if (socket.state() != QAbstractSocket::UnconnectedState) loop.exec();
    connected = made;
    socket.disconnectFromHost();
    socket.close();
  }
  return connected;
}

// Shows nothing while greetings are stopped or a modal dialog is open, but the callback still
// runs. The context text is the start module for a first-run greeting.
void HMToolbox::doShowStartupGreeting(EKTZStartupGreeting kind, const KTZStartupGreetingContext& context,
                                      QVToolsForGreetings* tools, bool force) {
  if (!fGreetingsStopped && !QApplication::activeModalWidget()) {
    if (kind == kKTZStartupGreetingFirstRun || kind == kKTZStartupGreetingFirstRunAfterUpgrade)
      doShowFirstRunGreeting(context.text, tools, force);
    else if (kind == kKTZStartupGreetingLearningHub)
      showLearningHub();
  }
  // The greeting is over (the first-run greeting runs to its end here), or none was due: whoever
  // waits for its end is told either way.
  if (context.callback) context.callback();
}

bool HMToolbox::doShowFirstRunGreeting(const QString& startModule, QVToolsForGreetings* tools, bool force) {
  CFStringRef key = HMHostConfig::sharedInstance()->productKey();
  QVProductRef product = key ? QVProductGetProduct(key, nullptr) : nullptr;
  if (!product) return false;
  const QVProductIDType id = QVProductGetID(product);
  HMFirstRunPolicy policy;
  if (!policy.shouldShowFirstRunGreeting(id, startModule, force)) return false;
  if (IQVFirstRunController* controller = policy.getFirstRunController(id, startModule, tools)) {
    // force only influences the decision above; the controller is run with false in either case.
    // Release() then gives back the controller the policy handed out.
    controller->runFirstRunGreeting(false);
    controller->Release();
  }
  return true;
}

void HMToolbox::startupAutoUpdate() {
  HMHostConfig* config = HMHostConfig::sharedInstance();
  if (!config->supportsAutoUpdate()) return;
  if (!fUpdateChecker) fUpdateChecker = QVAutoUpdateCreate(fMainWindowID, config->launchedFromHost() == 0);
  HMSettings* settings = HMSettings::sharedInstance();
  setFeedServer(settings->updateFeedServer());
  QVAutoUpdateStartup(fUpdateChecker, QVQtCF::toQString(config->productKey()), config->productName(),
                      QVQtCF::toQString(QVProcessGetBuildString()));
  // The stored time is compared in UTC. After a check at noon, launches in the next 24 hours skip
  // it.
  if (settings->checkForUpdatesOnLaunch() &&
      settings->nextUpdateCheckDateTime().toUTC() < QDateTime::currentDateTimeUtc())
    checkUpdate(false);
}

void HMToolbox::setFeedServer(const QString& server) { QVAutoUpdateSetFeedServer(fUpdateChecker, server); }

void HMToolbox::checkUpdate(bool interactive) {
  if (!HMHostConfig::sharedInstance()->supportsAutoUpdate() || !fUpdateChecker) return;
  HMSettings* settings = HMSettings::sharedInstance();
  // Moved on before the run, so a check that fails also waits a day before a launch repeats it.
  settings->setNextUpdateCheckDateTime(QDateTime::currentDateTimeUtc().addDays(1));
  CFStringRef version = nullptr, modified = nullptr, published = nullptr;
  // The three strings come back owned by this method and may be null. They are released once
  // converted, and null is skipped because CFRelease() must not receive it.
  settings->readUpdateSettings(version, modified, published);
  QVAutoUpdateSetState(fUpdateChecker, QVQtCF::toQString(version), QVQtCF::toQString(modified),
                       QVQtCF::toQString(published));
  for (CFStringRef held : {version, modified, published})
    if (held) CFRelease(held);
  QVAutoUpdateRun(fUpdateChecker, interactive);
  QString newVersion, newModified, newPublished;
  // The state the run left is read back and stored, to be handed to the checker at the next check.
  QVAutoUpdateGetState(fUpdateChecker, newVersion, newModified, newPublished);
  QVQtCF::Ref<CFStringRef> v(QVQtCF::createString(newVersion)), m(QVQtCF::createString(newModified)),
      p(QVQtCF::createString(newPublished));
  settings->writeUpdateSettings(v.get(), m.get(), p.get());
}

// Clearing the handle makes a repeated call harmless, such as the destructor's after an earlier
// shutdown.
void HMToolbox::shutdownAutoUpdate() {
  if (!fUpdateChecker) return;
  QVAutoUpdateShutdown(fUpdateChecker);
  QVAutoUpdateRelease(fUpdateChecker);
  fUpdateChecker = nullptr;
}

bool HMToolbox::analyticsEnabled() const { return HMSettings::sharedInstance()->analyticsEnabled(); }

// Does not test consent or the running flag; callers do both first, or the client could be started
// twice or against the user's answer.
void HMToolbox::StartAnalyticsClient() {
  HMHostConfig* config = HMHostConfig::sharedInstance();
  QVAnalyticsStartup(fAnalytics, QVQtCF::toQString(config->productKey()), config->mode(), config->editionType());
  fAnalyticsStarted = true;
  QVAnalyticsTrackFeature(fAnalytics, getFeatureCodeForHost());
  if (QVCrashReportDidSendCrashReport())
    QVAnalyticsTrackFeature(fAnalytics, QString::fromLatin1(kQVAnalyticsCrashReportDidSendCrashReport));
}

void HMToolbox::startupAnalytics() {
  if (!analyticsEnabled()) return;
  HMSettings* settings = HMSettings::sharedInstance();
  if (settings->analyticsPrivacyState() == kQVAnalyticsPrivacyNotAsked) {
    // Only the store build asks at start; elsewhere the question waits for the Help menu.
    if (!ToolboxIsStoreBuild()) return;
    queryUserPrivacyAndUpdateSetting();
  }
  // Read again, because the question above may just have changed it. Anything but the share answer
  // starts nothing.
  if (settings->analyticsPrivacyState() == kQVAnalyticsPrivacyShare && !fAnalyticsStarted) StartAnalyticsClient();
}

void HMToolbox::shutdownAnalytics() {
  if (!analyticsEnabled() || !fAnalyticsStarted) return;
  QVAnalyticsShutdown(fAnalytics);
  fAnalyticsStarted = false;
}

void HMToolbox::queryUserPrivacyAndUpdateSetting() {
  HMSettings::sharedInstance()->setAnalyticsPrivacyState(QVAnalyticsQueryUserPrivacy(fAnalytics));
}

void HMToolbox::queryUserPrivacy() {
  if (!analyticsEnabled()) return;
  queryUserPrivacyAndUpdateSetting();
  // Applies the stored answer at once, so a changed mind starts or stops the client without a
  // restart.
  updateUserPrivacy(QVAnalyticsPrivacyState(HMSettings::sharedInstance()->analyticsPrivacyState()));
}

// Share starts a stopped client and decline stops a running one; any other combination only stores
// the state.
void HMToolbox::updateUserPrivacy(QVAnalyticsPrivacyState state) {
  HMSettings::sharedInstance()->setAnalyticsPrivacyState(state);
  if (state == kQVAnalyticsPrivacyShare && !fAnalyticsStarted) {
    StartAnalyticsClient();
  } else if (state == kQVAnalyticsPrivacyDecline && fAnalyticsStarted) {
    QVAnalyticsShutdown(fAnalytics);
    fAnalyticsStarted = false;
  }
}

QString HMToolbox::getFeatureCodeForHost() {
  if (ToolboxIsStoreBuild()) return QString::fromLatin1(kQVAnalyticsAppStoreLaunched);
  // The table is indexed by the host number, so its order must match: 0 gives the standalone code,
  // 2 the Lightroom one, and -1 or 7 the invalid one. The store build has already returned its own
  // code.
  static const char* const kLaunched[] = {kQVAnalyticsStandaloneLaunched,    kQVAnalyticsPhotoshopLaunched,
                                          kQVAnalyticsLightroomLaunched,     kQVAnalyticsPhotosLaunched,
                                          kQVAnalyticsAffinityPhotoLaunched, kQVAnalyticsCorelPaintLaunched,
                                          kQVAnalyticsCaptureOneLaunched};
  const int host = HMHostConfig::sharedInstance()->launchedFromHost();
  return QString::fromLatin1(host >= 0 && host <= 6 ? kLaunched[host] : kQVAnalyticsInvalidLaunched);
}

// Tested on every reported event, so switching the setting off silences tracking even while the
// client is still running.
bool HMToolbox::Tracking() const { return fAnalyticsStarted && analyticsEnabled(); }

// An event that arrives while tracking is off is dropped, not kept for later.
void HMToolbox::trackFeature(const __CFString* feature) {
  if (Tracking()) QVAnalyticsTrackFeature(fAnalytics, QVQtCF::toQString(feature));
}

void HMToolbox::trackFeatureOncePerRun(const __CFString* feature) {
  if (Tracking()) QVAnalyticsTrackFeatureOncePerRun(fAnalytics, QVQtCF::toQString(feature));
}

void HMToolbox::trackFeatureStart(const __CFString* feature) {
  if (Tracking()) QVAnalyticsTrackFeatureStart(fAnalytics, QVQtCF::toQString(feature));
}

// Start and stop are gated separately: if tracking is switched off in between, the stop is
// dropped.
void HMToolbox::trackFeatureStop(const __CFString* feature) {
  if (Tracking()) QVAnalyticsTrackFeatureStop(fAnalytics, QVQtCF::toQString(feature));
}

void HMToolbox::trackFeatureValue(const __CFString* feature, long value) {
  if (Tracking()) QVAnalyticsTrackFeatureValue(fAnalytics, QVQtCF::toQString(feature), value);
}
