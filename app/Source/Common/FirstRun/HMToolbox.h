// The application's links to the outside world beside photo work: help pages, the About box, the
// learning hub's address, greetings, a reachability test, update checks and usage analytics.
#pragma once

#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QUrlQuery>

#include <functional>

#include "IHMFeatureTracker.h"
#include "IQVLearningHubToolbox.h"
#include "KTZHostTypes.h"
#include "QVAnalyticsClient.h"
#include "QVAutoUpdate.h"

class QVSplashScreen;
class QVToolsForGreetings;
struct __CFString;

class HMToolbox : public IQVLearningHubToolbox, public IHMFeatureTracker {
 public:
  // The reachability test's wait per address.
  static constexpr int kReachabilityTimeoutMs = 2500;

  // Over the main window's native id; makes the analytics client.
  explicit HMToolbox(unsigned long long mainWindowID);
  ~HMToolbox() override;
  HMToolbox(const HMToolbox&) = delete;
  HMToolbox& operator=(const HMToolbox&) = delete;

  // The web pages: this build has no addresses of its own, so each writes one log line and
  // opens nothing.
  void showHelp();
  void showVideoTutorials();
  void showProvideFeedback();
  int showGreetingUrlInBrowser(const QUrl& url);
  void showLearningHub();
  // The About box, centred on the active main window (else the screen under the pointer); a
  // second request while one is shown beeps.
  void showAbout();
  QVSplashScreen* aboutBox() const;

  // The learning hub's address: "TestLearningHubUrl" when set, else none (no site of our own).
  QUrl getLearningHubUrl() override;
  // "product" and "version" (no "res" on this system).
  static QUrlQuery getLearningHubQueryString();
  bool isUrlReachable(const QString& address) override;
  // Whether the address's host takes a TCP connection on port 80 (the address's own port when
  // it names one), tried once per IPv4 address of each interface that is up and not loopback,
  // 2500 ms each. Only a made connection counts; a refusal or the time-out does not.
  bool isConnectedToNetwork(const QString& address);
  // The addresses the test goes over (as text): those of the interfaces, or a test's list.
  using InterfaceAddresses = std::function<QStringList()>;
  static void setInterfaceAddressesForTesting(InterfaceAddresses addresses);

  // Greetings: nothing once stopped or while a modal window is up; kinds 1 and 5 the first-run
  // greeting of the context's start module, 2 the learning hub.
  void doShowStartupGreeting(EKTZStartupGreeting kind, const KTZStartupGreetingContext& context,
                             QVToolsForGreetings* tools, bool force);
  bool doShowFirstRunGreeting(const QString& startModule, QVToolsForGreetings* tools, bool force);
  void stopShowingGreeting() { fGreetingsStopped = true; }
  bool greetingsStopped() const { return fGreetingsStopped; }

  // Update checks (not in the store build): the checker made at the launch's end, checks run
  // and their state kept under "UpdateV2", released at quit.
  void startupAutoUpdate();
  void checkUpdate(bool interactive);
  void shutdownAutoUpdate();
  void setFeedServer(const QString& server);
  QVAutoUpdateRef updateChecker() const { return fUpdateChecker; }

  // Usage analytics by the user's choice ("AnalyticsPrivacyState": 0 share, 1 decline, 2 not
  // asked); nothing is sent.
  bool analyticsEnabled() const;
  bool analyticsStarted() const { return fAnalyticsStarted; }
  void startupAnalytics();
  void shutdownAnalytics();
  void queryUserPrivacy();
  void updateUserPrivacy(QVAnalyticsPrivacyState state);
  void queryUserPrivacyAndUpdateSetting();
  // The launch feature of the host code (0-6), or of the store build.
  static QString getFeatureCodeForHost();
  QVAnalyticsRef analyticsClient() const { return fAnalytics; }
  // Each passes the feature's name to the client while analytics is enabled and started.
  void trackFeature(const __CFString* feature) override;
  void trackFeatureOncePerRun(const __CFString* feature);
  void trackFeatureStart(const __CFString* feature);
  void trackFeatureStop(const __CFString* feature);
  void trackFeatureValue(const __CFString* feature, long value) override;

 private:
  void StartAnalyticsClient();
  bool Tracking() const;

  unsigned long long fMainWindowID = 0;
  QString fWebSiteBase;  // none in this build
  QVAnalyticsRef fAnalytics = nullptr;
  bool fAnalyticsStarted = false;
  bool fGreetingsStopped = false;
  QPointer<QVSplashScreen> fAboutBox;
  QVAutoUpdateRef fUpdateChecker = nullptr;
};
