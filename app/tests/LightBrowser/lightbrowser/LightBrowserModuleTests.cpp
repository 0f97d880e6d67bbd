// The light browser module: its description, start-up with the page registered as the
// light-browser environment, the File and Help menus of the running edition (built once, added
// and removed at each activation, File first), the usage event, the help items reaching the
// host, and the first-run decision.
#include <gtest/gtest.h>

#include <CoreFoundation/CFString.h>

#include <QAction>
#include <QMenu>

#include "BLCtrlr.h"
#include "BLPlugin.h"
#include "BLView.h"
#include "HMBuiltInModules.h"
#include "HMConstants.h"
#include "HMFirstRunPolicy.h"
#include "HMHostConfig.h"
#include "KTZPluginInfo.h"
#include "KTZRunInfo.h"
#include "QVAnalytics.h"
#include "QVProduct.h"
#include "QVQtCF.h"
#include "RecordingHost.h"

namespace {

// Stands in for the application's host and writes each call it overrides, apart from the analytics
// query, into one shared list. A single list lets a test compare the order of unlike calls, such
// as a menu being added before usage is tracked.
class MenuHost : public moduletest::RecordingHost {
 public:
  // Entries carry the object name, not the visible title, so expectations read "add BLFileMenu"
  // whatever the menu is called on screen.
  void addMenu(QMenu* menu) override { calls << "add " + menu->objectName(); }
  void removeMenu(QMenu* menu) override { calls << "remove " + menu->objectName(); }
  void trackFeature(const __CFString* feature) override { calls << "track " + QVQtCF::toQString(feature); }
  // Keeps only a plain pointer to the page; the tests delete the view themselves.
  int registerEnvironment(const QString& name, QWidget* widget) override {
    calls << "environment " + name;
    page = widget;
    return 0;
  }
  bool analyticsEnabled() const override { return analytics; }
  void doHelp() override { calls << "help"; }
  void doShowLog() override { calls << "log"; }
  void doAbout() override { calls << "about"; }
  QStringList calls;
  QWidget* page = nullptr;
  bool analytics = true;
};

// Separators become "-", so one list comparison covers the item texts, their order and their
// grouping.
QStringList Texts(QMenu* menu) {
  QStringList texts;
  for (QAction* action : menu->actions()) texts << (action->isSeparator() ? QStringLiteral("-") : action->text());
  return texts;
}

class LightBrowserModule : public ::testing::Test {
 protected:
  void SetUp() override {
    // The static local makes the configuration initialize once per process. Later tests check the
    // stored result again, and a non-zero result stops the test body from running.
    static const int configured = HMHostConfig::sharedInstance()->initialize();
    ASSERT_EQ(configured, 0);
  }
};

TEST_F(LightBrowserModule, DescriptionAndStartup) {
  BLPlugin module;
  KTZPluginInfo info;
  EXPECT_EQ(module.info(info), 0);
  EXPECT_EQ(info.productKey, "Browse Light");
  EXPECT_EQ(info.pluginID, HMConstants::kQVKTZPluginIDBrowseLight);
  EXPECT_EQ(info.environment, kKTZPluginEnvironmentBrowseLight);
  EXPECT_FALSE(info.editsPhotos);
  EXPECT_TRUE(info.isBrowser);

  MenuHost host;
  EXPECT_EQ(module.startup(&host, nullptr), 0);
  ASSERT_NE(module.view(), nullptr);
  EXPECT_EQ(host.page, module.view());
  EXPECT_EQ(host.calls, QStringList{"environment " + kKTZPluginEnvironmentBrowseLight});
  EXPECT_EQ(BLCtrlr::sharedInstance()->host(), &host);
  EXPECT_EQ(module.shutdown(), 0);
  // The view still exists after shutdown and is deleted here. The controller is shared by the
  // whole process while the host lives on this test's stack, so the host pointer must be cleared
  // before the test returns or the next test would find it dangling.
  delete module.view();
  BLCtrlr::sharedInstance()->setHost(nullptr);
}

TEST_F(LightBrowserModule, MenusOfTheEdition) {
  BLPlugin module;
  MenuHost host;
  module.startup(&host, nullptr);
  // Drops the environment entry that start-up recorded, leaving only what activation adds.
  host.calls.clear();
  KTZRunInfo run;
  EXPECT_EQ(module.activate(run), 0);
  QMenu* file = module.fileMenu();
  QMenu* help = module.helpMenu();
  ASSERT_NE(file, nullptr);
  ASSERT_NE(help, nullptr);
  HMHostConfig* config = HMHostConfig::sharedInstance();
  // With batch processing in the portrait edition this gives "&Open...", "-", "Batch Portrait...",
  // "E&xit"; without batch processing only the first and last remain, with no separator.
  QStringList fileItems{"&Open..."};
  if (config->supportsBatchProcess()) fileItems << "-" << (config->portraitStandalone() ? "Batch Portrait..." : "Batch HDR...");
  fileItems << "E&xit";
  EXPECT_EQ(Texts(file), fileItems);
  EXPECT_EQ(file->actions().first()->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_O));
  const QString product = config->productName();
  QStringList helpItems{"Learning Hub...", product + " Online Help...", "Video Tutorials", "-"};
  if (config->supportsAutoUpdate()) helpItems << "Check for Updates";
  // "Help Improve" is expected unconditionally because this host leaves analytics at its default
  // of true.
  helpItems << "Provide Feedback..." << "Help Improve Zelk Products..." << "Show Zelk Log" << "About " + product;
  EXPECT_EQ(Texts(help), helpItems);
  for (QAction* action : help->actions()) EXPECT_TRUE(action->shortcut().isEmpty()) << action->text().toStdString();

  const QString track = "track " + QString::fromLatin1(kQVAnalyticsBrowseModule);
  EXPECT_EQ(host.calls, QStringList({"add BLFileMenu", "add BLHelpMenu", track}));
  host.calls.clear();
  EXPECT_EQ(module.deactivate(run, kKTZExitModeApply), 0);
  // The exact comparison also shows that leaving the module sends no usage event.
  EXPECT_EQ(host.calls, QStringList({"remove BLFileMenu", "remove BLHelpMenu"}));
  host.calls.clear();
  module.activate(run);
  // Comparing pointers shows that deactivation takes the menu off the host without discarding it,
  // while the usage event repeats at each activation.
  EXPECT_EQ(module.fileMenu(), file) << "built once";
  EXPECT_EQ(module.helpMenu(), help);
  EXPECT_EQ(host.calls, QStringList({"add BLFileMenu", "add BLHelpMenu", track}));

  // The help items reach the host.
  host.calls.clear();
  // Product names vary by edition, so two items are matched by their fixed ending or beginning.
  // Triggering follows menu order, which gives help, log, about.
  for (QAction* action : help->actions())
    if (action->text().endsWith("Online Help...") || action->text() == "Show Zelk Log" || action->text().startsWith("About"))
      action->trigger();
  EXPECT_EQ(host.calls, QStringList({"help", "log", "about"}));
  delete module.view();
  BLCtrlr::sharedInstance()->setHost(nullptr);
}

TEST_F(LightBrowserModule, NoAnalyticsNoHelpImproveItem) {
  BLPlugin module;
  MenuHost host;
  // Set before start-up and activation, because a menu that is built once would not pick up a
  // later change.
  host.analytics = false;
  module.startup(&host, nullptr);
  KTZRunInfo run;
  module.activate(run);
  EXPECT_FALSE(Texts(module.helpMenu()).contains("Help Improve Zelk Products..."));
  delete module.view();
  BLCtrlr::sharedInstance()->setHost(nullptr);
}

// The light browser as start module never greets.
TEST_F(LightBrowserModule, FirstRunDecision) {
  // The decision is asked of a module that was never started, so it has to work without a host or
  // view.
  BLPlugin module;
  EXPECT_FALSE(module.needToShowFirstRunDialog());
}

// The product registers the module as the light browser kind; it is one object for the run.
TEST_F(LightBrowserModule, RegisteredKind) {
  BLPlugin::registerBuiltInModule();
  EXPECT_TRUE(HMBuiltInModules::hasFactory(HMBuiltInModules::Kind::LightBrowser));
  EXPECT_EQ(HMBuiltInModules::create(HMBuiltInModules::Kind::LightBrowser), BLPlugin::sharedInstance());
  // The registry outlives the test, so the entry is replaced with an empty factory to keep this
  // registration from reaching later tests.
  HMBuiltInModules::setFactory(HMBuiltInModules::Kind::LightBrowser, {});
}

}  // namespace
