// The module base: the host kept from start-up, the product name from the module's description,
// and each help slot reaching the host operation of the same purpose (and nothing without a host).
#include <gtest/gtest.h>

#include <QStringList>

#include "KTZHostTestBase.h"
#include "KTZPluginBase.h"
#include "KTZPluginInfo.h"
#include "KTZRunInfo.h"

namespace {

// Notes each operation as a word in one list, so a test can check both which were reached and in
// what order.
class CallHost : public KTZHostTestBase {
 public:
  void doAbout() override { calls << "about"; }
  // The two forms differ in the record, so a slot that asked for a quiet check would show.
  void doCheckUpdate(bool quiet) override { calls << (quiet ? "update quiet" : "update"); }
  void doPreferences(KTZPrefsTab tab) override { calls << QString("preferences %1").arg(int(tab)); }
  void doHelp() override { calls << "help"; }
  void doVideoTutorials() override { calls << "videos"; }
  void doProvideFeedback() override { calls << "feedback"; }
  void doShowLog() override { calls << "log"; }
  void doHelpImproveZarvoProducts() override { calls << "improve"; }
  QStringList calls;
};

class TestModule : public KTZPluginBase {
 public:
  int info(KTZPluginInfo& info) override {
    info.productKey = "Zelk Test";
    return 0;
  }
};

// The order here is the order of the expected list in the test below; change both together.
void CallEverySlot(KTZPluginBase& base) {
  base.onPreferences();
  base.onShowLog();
  base.onBrowseOnlineHelp();
  base.onVideoTutorials();
  base.onCheckForUpdates();
  base.onProvideFeedback();
  base.onHelpImproveZarvoProducts();
  base.onAbout();
}

TEST(KTZPluginBase, KeepsTheHostFromStartup) {
  // Declared before the module, so it outlives the pointer the module keeps.
  CallHost host;
  TestModule base;
  EXPECT_EQ(base.host(), nullptr);
  // The name is there before start-up, so it comes from info() and needs no host.
  EXPECT_EQ(base.productName(), "Zelk Test");
  EXPECT_EQ(base.startup(&host, nullptr), 0);
  EXPECT_EQ(base.host(), &host);
  EXPECT_EQ(base.productName(), "Zelk Test");
  KTZRunInfo run;
  // The base's own answers are checked through a whole life in order: start-up, activation,
  // deactivation, shutdown. Zero is success, and leaving is allowed.
  EXPECT_EQ(base.activate(run), 0);
  EXPECT_TRUE(base.shouldDeactivate(run, kKTZExitModeApply));
  EXPECT_EQ(base.deactivate(run, kKTZExitModeApply), 0);
  EXPECT_EQ(base.shutdown(), 0);
}

TEST(KTZPluginBase, HelpSlotsCallTheHostInTurn) {
  CallHost host;
  TestModule base;
  CallEverySlot(base);  // no host yet: nothing happens
  EXPECT_TRUE(host.calls.isEmpty());
  base.startup(&host, nullptr);
  CallEverySlot(base);
  // Eight entries, not sixteen: the round before start-up left none. The -1 is the tab number the
  // preferences slot passes on.
  EXPECT_EQ(host.calls, QStringList({"preferences -1", "log", "help", "videos", "update", "feedback", "improve", "about"}));
}

}  // namespace
