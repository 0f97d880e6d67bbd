// The first-run policy: which product and start module greet (with the browse flag and the last
// browsed location), which controller runs each greeting, the HDR controller that does nothing,
// and the toolbox's greeting entry running the controller the policy gives.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "HMConstants.h"
#include "HMFirstRunControllerBrowse.h"
#include "HMFirstRunControllerEdit.h"
#include "HMFirstRunControllerHDR.h"
#include "HMFirstRunControllerResize.h"
#include "HMFirstRunPolicy.h"
#include "HMFirstRunSpringboard.h"
#include "HMHostConfig.h"
#include "HMSettings.h"
#include "HMToolbox.h"
#include "QVBookmark.h"
#include "QVProduct.h"
#include "SettingsTestSupport.h"
#include "ZelkTestSupport.h"

namespace {

using namespace HMConstants;

class FirstRunPolicy : public ::testing::Test {
 protected:
  void SetUp() override {
    static const int configured = HMHostConfig::sharedInstance()->initialize();
    ASSERT_EQ(configured, 0);
    ASSERT_TRUE(folder.isValid());
  }
  void TearDown() override { HMFirstRunControllerBrowse::setRunHookForTesting({}); }
  // Sets the browse flag and stores a last browsed location or none.
  void Store(bool flag, bool location) {
    HMSettings* settings = HMSettings::sharedInstance();
    settings->setShowFirstRunBrowse(flag);
    QVBookmarkHolder bookmark(location ? QVBookmark::create(folder.path(), true) : nullptr);
    settings->setLastBrowsedPath(bookmark.get());
  }
  zelktest::TempHome home{"zelk-firstrunpolicy"};
  apptest::SettingsWritesDrained drained;
  QTemporaryDir folder;
};

TEST_F(FirstRunPolicy, GreetingTable) {
  const QString browse = kQVKTZPluginIDBrowse;
  const struct {
    QVProductIDType product;
    QString module;
    bool force, flag, location, due;
  } cases[] = {
      {1, browse, false, false, true, false},  // stored location, flag cleared
      {1, browse, false, false, false, true},  // no location
      {1, browse, false, true, true, true},
      {1, browse, true, false, true, true},
      {1, kQVKTZPluginIDProcess, true, true, false, false},
      {1, kQVKTZPluginIDBrowseLight, true, true, false, false},
      {20, browse, false, false, false, false},  // the flag alone
      {20, browse, false, true, true, true},
      {20, browse, true, false, true, true},
      {20, kQVKTZPluginIDResize, true, true, false, false},
      {16, browse, true, true, false, false},  // HDR never, even forced
      {16, kQVKTZPluginIDHDR, true, true, false, false},
      {3, kQVKTZPluginIDProcess, true, true, false, false},
      {3, browse, true, true, false, false},
      {4, kQVKTZPluginIDBrowseLight, true, true, false, false},
      {1, browse.toUpper(), true, true, false, false},  // exact comparison
  };
  HMFirstRunPolicy policy;
  for (const auto& c : cases) {
    Store(c.flag, c.location);
    EXPECT_EQ(policy.shouldShowFirstRunGreeting(c.product, c.module, c.force), c.due)
        << c.product << " " << c.module.toStdString() << " force " << c.force << " flag " << c.flag << " location "
        << c.location;
  }
}

TEST_F(FirstRunPolicy, ControllerTable) {
  const struct {
    QVProductIDType product;
    QString module;
    const char* controller;  // class name, or null for none
  } cases[] = {
      {1, kQVKTZPluginIDBrowse, "HMFirstRunControllerBrowse"},
      {1, kQVKTZPluginIDProcess, "HMFirstRunControllerEdit"},
      {1, kQVKTZPluginIDResize, "HMFirstRunControllerResize"},
      {1, kQVKTZPluginIDHDR, nullptr},
      {3, kQVKTZPluginIDProcess, "HMFirstRunControllerEdit"},
      {3, kQVKTZPluginIDBrowse, nullptr},
      {16, kQVKTZPluginIDHDR, "HMFirstRunControllerHDR"},
      {16, kQVKTZPluginIDProcess, "HMFirstRunControllerEdit"},
      {16, kQVKTZPluginIDResize, "HMFirstRunControllerResize"},
      {16, kQVKTZPluginIDBrowse, nullptr},
      {20, kQVKTZPluginIDBrowse, "HMFirstRunControllerBrowse"},
      {20, kQVKTZPluginIDResize, "HMFirstRunControllerResize"},
      {20, kQVKTZPluginIDProcess, nullptr},
      {4, kQVKTZPluginIDBrowseLight, nullptr},
      {16, kQVKTZPluginIDBrowseLight, nullptr},
      {19, kQVKTZPluginIDProcess, nullptr},
  };
  HMFirstRunPolicy policy;
  for (const auto& c : cases) {
    IQVFirstRunController* controller = policy.getFirstRunController(c.product, c.module, nullptr);
    const std::string where = std::to_string(c.product) + " " + c.module.toStdString();
    if (!c.controller) {
      EXPECT_EQ(controller, nullptr) << where;
      continue;
    }
    ASSERT_NE(controller, nullptr) << where;
    EXPECT_STREQ(controller->metaObject()->className(), c.controller) << where;
    EXPECT_EQ(controller->product(), c.product);
    EXPECT_EQ(controller->moduleID(), c.module);
    EXPECT_EQ(controller->tools(), nullptr);
    controller->Release();
  }
}

// The HDR controller shows nothing and clears no flag; the edit controller it derives from does.
TEST_F(FirstRunPolicy, HDRControllerDoesNothing) {
  HMSettings* settings = HMSettings::sharedInstance();
  settings->setShowFirstRunEdit(true);
  settings->setShowFirstRunBrowse(true);
  settings->setShowFirstRunResize(true);
  bool shown = false;
  HMFirstRunControllerBrowse::setRunHookForTesting([&](HMFirstRunSpringboard&) { shown = true; });
  IQVFirstRunController* hdr = HMFirstRunPolicy().getFirstRunController(16, kQVKTZPluginIDHDR, nullptr);
  ASSERT_NE(hdr, nullptr);
  hdr->runFirstRunGreeting(true);
  hdr->setFirstRunDone();
  hdr->Release();
  EXPECT_FALSE(shown);
  EXPECT_TRUE(settings->showFirstRunEdit());
  EXPECT_TRUE(settings->showFirstRunBrowse());
  EXPECT_TRUE(settings->showFirstRunResize());
}

// The toolbox's greeting entry under the running edition's descriptor (the full edition in
// firstrunpolicy_edition_1): it greets exactly when the policy says so and runs the policy's
// controller; in the full edition a stored location and a cleared flag mean no greeting.
TEST_F(FirstRunPolicy, EditionToolboxGreeting) {
  CFStringRef key = HMHostConfig::sharedInstance()->productKey();
  QVProductRef product = key ? QVProductGetProduct(key, nullptr) : nullptr;
  ASSERT_NE(product, nullptr);
  const QVProductIDType id = QVProductGetID(product);
  int shown = 0;
  HMFirstRunControllerBrowse::setRunHookForTesting([&](HMFirstRunSpringboard&) { ++shown; });
  HMToolbox toolbox(0);
  HMFirstRunPolicy policy;
  int expectedShown = 0;
  for (const QString& module : {kQVKTZPluginIDBrowse, kQVKTZPluginIDBrowseLight, kQVKTZPluginIDProcess}) {
    for (bool force : {false, true}) {
      Store(false, true);
      const bool due = policy.shouldShowFirstRunGreeting(id, module, force);
      IQVFirstRunController* controller = policy.getFirstRunController(id, module, nullptr);
      if (due && controller && qobject_cast<HMFirstRunControllerBrowse*>(controller)) ++expectedShown;
      if (controller) controller->Release();
      EXPECT_EQ(toolbox.doShowFirstRunGreeting(module, nullptr, force), due) << module.toStdString() << force;
      EXPECT_EQ(shown, expectedShown) << module.toStdString() << force;
    }
  }
  if (id == 1) {
    EXPECT_EQ(shown, 1) << "the full edition greets in the browse module only when forced here";
    Store(false, false);
    EXPECT_TRUE(toolbox.doShowFirstRunGreeting(kQVKTZPluginIDBrowse, nullptr, false)) << "no stored location";
    EXPECT_EQ(shown, 2);
  }
}

}  // namespace
