// The toolbox: the learning hub's address, the reachability test over a given interface list
// (only a made connection counts), analytics by the privacy state, update checks by the stored
// next-check time, greetings once stopped, and the About box asked for twice.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QTcpServer>

#include "HMHostConfig.h"
#include "HMLearningHub.h"
#include "HMSettings.h"
#include "HMToolbox.h"
#include "HMDevivIzuvaraControlCenter.h"
#include "QVQtCF.h"
#include "QVSplashScreen.h"

namespace {

class Toolbox : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(HMHostConfig::sharedInstance()->initialize(), 0);
    toolbox = std::make_unique<HMToolbox>(0);
  }
  void TearDown() override {
    HMToolbox::setInterfaceAddressesForTesting({});
    QVAnalyticsSetPrivacyAnswer({});
  }
  static HMSettings* settings() { return HMSettings::sharedInstance(); }
  QVAnalyticsCounts counts() const { return QVAnalyticsGetCounts(toolbox->analyticsClient()); }
  std::unique_ptr<HMToolbox> toolbox;
};

TEST_F(Toolbox, LearningHubAddress) {
  settings()->setDirectValue(QStringLiteral("TestLearningHubUrl"), QString());
  EXPECT_TRUE(toolbox->getLearningHubUrl().isEmpty());
  settings()->setDirectValue(QStringLiteral("TestLearningHubUrl"), QStringLiteral("http://127.0.0.1:9/hub?x=1"));
  EXPECT_EQ(toolbox->getLearningHubUrl(), QUrl("http://127.0.0.1:9/hub?x=1"));
  const QUrlQuery query = HMToolbox::getLearningHubQueryString();
  const QList<QPair<QString, QString>> items = query.queryItems();
  ASSERT_EQ(items.size(), 2);
  EXPECT_EQ(items[0].first, "product");
  EXPECT_EQ(items[0].second, HMHostConfig::sharedInstance()->productName());
  EXPECT_EQ(items[1].first, "version");
  EXPECT_EQ(items[1].second, HMHostConfig::sharedInstance()->productVersion());
  // The hub is asked to show the address; greetings of kind 2 show it until they are stopped.
  HMLearningHub* hub = HMLearningHub::sharedInstance();
  const int before = hub->showCount;
  toolbox->doShowStartupGreeting(kKTZStartupGreetingLearningHub, {}, nullptr, false);
  EXPECT_EQ(hub->showCount, before + 1);
  EXPECT_EQ(hub->lastUrl, QUrl("http://127.0.0.1:9/hub?x=1"));
  toolbox->doShowStartupGreeting(EKTZStartupGreeting(3), {}, nullptr, false);
  toolbox->doShowStartupGreeting(kKTZStartupGreetingFirstRun, {QStringLiteral("browse"), false, {}}, nullptr, true);
  EXPECT_EQ(hub->showCount, before + 1);
  toolbox->stopShowingGreeting();
  toolbox->doShowStartupGreeting(kKTZStartupGreetingLearningHub, {}, nullptr, false);
  EXPECT_EQ(hub->showCount, before + 1);
}

// Whoever waits for a greeting's end is told once, whether a greeting showed, none was due, or
// greetings were stopped.
TEST_F(Toolbox, AGreetingsCallbackRunsOnceItIsOverWhateverShowed) {
  int told = 0;
  const KTZStartupGreetingContext context{QStringLiteral("browse"), true, [&told] { ++told; }};
  toolbox->doShowStartupGreeting(kKTZStartupGreetingLearningHub, context, nullptr, false);
  EXPECT_EQ(told, 1);
  toolbox->doShowStartupGreeting(EKTZStartupGreeting(3), context, nullptr, false);
  EXPECT_EQ(told, 2);
  toolbox->stopShowingGreeting();
  toolbox->doShowStartupGreeting(kKTZStartupGreetingFirstRun, context, nullptr, false);
  EXPECT_EQ(told, 3);
}

// Over one usable interface address: a listening port is reached, a refused one is not (at
// once, not after the time-out); without usable interfaces nothing is tried.
TEST_F(Toolbox, Reachability) {
  HMToolbox::setInterfaceAddressesForTesting(
      [] { return QStringList{QStringLiteral("::1"), QStringLiteral("10.1.2.3")}; });
  QTcpServer listening;
  ASSERT_TRUE(listening.listen(QHostAddress::LocalHost));
  const QString open = QStringLiteral("http://127.0.0.1:%1/").arg(listening.serverPort());
  EXPECT_TRUE(toolbox->isUrlReachable(open));
  quint16 closedPort = 0;
  {
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
    closedPort = closed.serverPort();
  }
  QElapsedTimer clock;
  clock.start();
  EXPECT_FALSE(toolbox->isConnectedToNetwork(QStringLiteral("http://127.0.0.1:%1/").arg(closedPort)));
  EXPECT_LT(clock.elapsed(), HMToolbox::kReachabilityTimeoutMs);
  // A name that cannot be looked up: one no resolver is asked about, so the test sends nothing to
  // the machine's name server and leaves no lookup running when it ends.
  EXPECT_FALSE(toolbox->isConnectedToNetwork(QStringLiteral("http://name..invalid/")));
  HMToolbox::setInterfaceAddressesForTesting([] { return QStringList{}; });
  EXPECT_FALSE(toolbox->isConnectedToNetwork(open));
}

// Not asked yet (2): nothing starts and nobody is asked at start; the Help menu's question
// stores the answer and starts (0) or stops (1) the client; features count only while started.
TEST_F(Toolbox, AnalyticsLifeCycle) {
  QVQtCF::Ref<CFStringRef> feature(QVQtCF::createString(QStringLiteral("Feature %s %n")));
  const struct {
    int stored;
    bool started;
  } cases[] = {{2, false}, {1, false}, {0, true}};
  for (const auto& c : cases) {
    toolbox = std::make_unique<HMToolbox>(0);
    settings()->setAnalyticsPrivacyState(c.stored);
    toolbox->startupAnalytics();
    EXPECT_EQ(toolbox->analyticsStarted(), c.started) << c.stored;
    EXPECT_EQ(counts().questions, 0) << c.stored;
    EXPECT_EQ(counts().features.value(QStringLiteral("StandaloneLaunched")), c.started ? 1 : 0) << c.stored;
    toolbox->trackFeature(feature.get());
    EXPECT_EQ(counts().features.value(QStringLiteral("Feature %s %n")), c.started ? 1 : 0) << c.stored;
  }
  QVAnalyticsSetPrivacyAnswer([] { return kQVAnalyticsPrivacyDecline; });
  toolbox->queryUserPrivacy();
  EXPECT_EQ(settings()->analyticsPrivacyState(), 1);
  EXPECT_FALSE(toolbox->analyticsStarted());
  EXPECT_EQ(counts().shutdowns, 1);
  QVAnalyticsSetPrivacyAnswer([] { return kQVAnalyticsPrivacyShare; });
  toolbox->queryUserPrivacy();
  EXPECT_TRUE(toolbox->analyticsStarted());
  EXPECT_EQ(counts().startups, 2);
  toolbox->trackFeatureValue(feature.get(), 42);
  toolbox->trackFeatureStart(feature.get());
  toolbox->trackFeatureStop(feature.get());
  toolbox->trackFeatureOncePerRun(feature.get());
  toolbox->trackFeatureOncePerRun(feature.get());
  EXPECT_EQ(counts().values.value(QStringLiteral("Feature %s %n")), 42);
  EXPECT_EQ(counts().timedStarts.value(QStringLiteral("Feature %s %n")), 1);
  EXPECT_EQ(counts().timedStops.value(QStringLiteral("Feature %s %n")), 1);
  EXPECT_EQ(counts().features.value(QStringLiteral("Feature %s %n")), 1);
  toolbox->shutdownAnalytics();
  EXPECT_FALSE(toolbox->analyticsStarted());
  EXPECT_FALSE(counts().running);
}

// A next check in the past runs one check at start and moves the next check a day on; one in
// the future runs none. The checker keeps the three stored values.
TEST_F(Toolbox, UpdateChecks) {
  ASSERT_TRUE(HMHostConfig::sharedInstance()->supportsAutoUpdate());
  settings()->setCheckForUpdatesOnLaunch(true);
  const QDateTime now = QDateTime::currentDateTimeUtc();
  const struct {
    int offsetSeconds;
    int runs;
  } cases[] = {{-3600, 1}, {3600, 0}};
  for (const auto& c : cases) {
    toolbox = std::make_unique<HMToolbox>(0);
    settings()->setNextUpdateCheckDateTime(now.addSecs(c.offsetSeconds));
    QVQtCF::Ref<CFStringRef> v(QVQtCF::createString("1.2")), m(QVQtCF::createString("m")),
        p(QVQtCF::createString("p"));
    settings()->writeUpdateSettings(v.get(), m.get(), p.get());
    toolbox->startupAutoUpdate();
    ASSERT_NE(toolbox->updateChecker(), nullptr);
    const QVAutoUpdateCounts checker = QVAutoUpdateGetCounts(toolbox->updateChecker());
    EXPECT_EQ(checker.startups, 1);
    EXPECT_EQ(checker.runs, c.runs) << c.offsetSeconds;
    EXPECT_EQ(checker.interactiveRuns, 0);
    if (c.runs) { EXPECT_GT(settings()->nextUpdateCheckDateTime(), now.addSecs(23 * 3600)); }
    CFStringRef version = nullptr, modified = nullptr, published = nullptr;
    settings()->readUpdateSettings(version, modified, published);
    EXPECT_EQ(QVQtCF::toQString(version), "1.2");
    EXPECT_EQ(QVQtCF::toQString(published), "p");
    for (CFStringRef held : {version, modified, published})
      if (held) CFRelease(held);
  }
  toolbox->checkUpdate(true);
  EXPECT_EQ(QVAutoUpdateGetCounts(toolbox->updateChecker()).interactiveRuns, 1);
  toolbox->shutdownAutoUpdate();
  EXPECT_EQ(toolbox->updateChecker(), nullptr);
  toolbox->checkUpdate(true);  // no checker: nothing
}

// The About box is shown once; a second request while it shows changes nothing.
TEST_F(Toolbox, AboutBoxTwice) {
  toolbox->showAbout();
  QVSplashScreen* box = toolbox->aboutBox();
  ASSERT_NE(box, nullptr);
  EXPECT_TRUE(box->isVisible());
  toolbox->showAbout();
  EXPECT_EQ(toolbox->aboutBox(), box);
  box->close();
  QApplication::processEvents();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(toolbox->aboutBox(), nullptr);
}

TEST(ToolboxLaunchFeature, ByHostCode) { EXPECT_EQ(HMToolbox::getFeatureCodeForHost(), "StandaloneLaunched"); }

}  // namespace
