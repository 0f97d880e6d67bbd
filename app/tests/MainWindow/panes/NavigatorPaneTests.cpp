// The navigator pane's content in the window: the first run's state, the settings list that
// grows and shrinks the pane with the info tab, hiding and showing it, and the tab stored per
// working context.
#include <gtest/gtest.h>

#include "HMConstants.h"
#include "HMHostConfig.h"
#include "HMMainWindow.h"
#include "HMNavigator.h"
#include "HMNavigatorCtrlr.h"
#include "HMPluginMgr.h"
#include "HMProxyMgr.h"
#include "HMSettings.h"
#include "HostWindowHarness.h"
#include "ZarvoInfoNavigator.h"
#include "ZarvoNavigatorLoupeControlsWidget.h"
#include "ZarvoNavigatorLoupeHeader.h"
#include "ZarvoNavigatorLoupePane.h"

namespace {

using moduletest::HostWindowHarness;

// The stored navigator settings as a first run has them.
void FirstRunSettings() {
  HMSettings* settings = HMSettings::sharedInstance();
  settings->setNavigatorPaneExpanded(true);
  settings->setDisplaySettingsExpanded(false);
  for (int context : {1, 2, 3}) settings->setNavigatorModeType(context, context == 1 ? 4 : 1);
}

class NavigatorPane : public ::testing::Test {
 protected:
  void SetUp() override {
    // The edition first: the settings object takes its store from it.
    ASSERT_EQ(HMHostConfig::sharedInstance()->initialize(), 0);
    FirstRunSettings();
    harness = std::make_unique<HostWindowHarness>();
    ASSERT_TRUE(harness->started());
    controller = harness->window()->navigatorController();
    ASSERT_NE(controller, nullptr);
    pane = controller->navigator();
    info = pane->infoNavigator();
    ASSERT_NE(info, nullptr);
  }
  void TearDown() override {
    HMProxyMgr::sRunning = false;
    harness.reset();
  }

  std::unique_ptr<HostWindowHarness> harness;
  HMNavigatorCtrlr* controller = nullptr;
  HMNavigator* pane = nullptr;
  ZarvoInfoNavigator* info = nullptr;
};

// A first run: the pane expanded and in the column, disabled until a module enables it, the
// settings list collapsed, its default model given.
TEST_F(NavigatorPane, FirstRun) {
  EXPECT_TRUE(pane->isExpanded());
  EXPECT_FALSE(pane->isEnabled());
  EXPECT_FALSE(info->isExpanded());
  EXPECT_EQ(pane->displaySettingsHeight(), 0);
  EXPECT_EQ(pane->hiddenSettingsHeight(), 0);
  EXPECT_NE(info->photoSettingsModel(), nullptr);
  EXPECT_EQ(controller->pane()->contentWidget(), pane);
  EXPECT_TRUE(harness->window()->browsePanes() != nullptr);
}

// The info tab with the list stored expanded grows the pane once by the best height; another
// tab collapses it and shrinks the pane back, and the stored choice stays.
TEST_F(NavigatorPane, InfoTabGrowsThePaneOnce) {
  ASSERT_TRUE(harness->activate(HMConstants::kQVKTZPluginIDBrowse));
  HMSettings::sharedInstance()->setDisplaySettingsExpanded(true);
  const int before = pane->autoResizedHeight();
  ZarvoNavigatorLoupeHeader* header = controller->pane()->header();
  header->selectTab(HMNavigator::kModeInfo);
  header->selectTab(HMNavigator::kModeInfo);
  EXPECT_TRUE(info->isExpanded());
  EXPECT_EQ(pane->displaySettingsHeight(), info->bestHeight());
  EXPECT_EQ(pane->autoResizedHeight() - before, info->bestHeight());
  EXPECT_EQ(pane->currentControl()->currentPage(), HMNavigator::kModeInfo);
  header->selectTab(HMNavigator::kModeHistogram);
  EXPECT_FALSE(info->isExpanded());
  EXPECT_EQ(pane->autoResizedHeight(), before);
  EXPECT_EQ(pane->currentControl()->currentPage(), HMNavigator::kModeHistogram);
  EXPECT_TRUE(HMSettings::sharedInstance()->displaySettingsExpanded());
}

// The user opening or closing the list on the info tab stores the choice.
TEST_F(NavigatorPane, UserExpandingTheListIsStored) {
  info->setExpanded(true);
  EXPECT_TRUE(HMSettings::sharedInstance()->displaySettingsExpanded());
  info->setExpanded(false);
  EXPECT_FALSE(HMSettings::sharedInstance()->displaySettingsExpanded());
}

// Hiding twice shrinks once; showing grows back by the same pixels; expand requests are ignored
// while hidden, and hiding collapses an open list first.
TEST_F(NavigatorPane, HidingTheSettings) {
  info->setExpanded(true);
  const int open = pane->autoResizedHeight();
  pane->setAllDisplaySettingsHidden(true);
  pane->setAllDisplaySettingsHidden(true);
  EXPECT_FALSE(info->isExpanded());
  EXPECT_TRUE(info->displaySettingsHidden());
  EXPECT_EQ(pane->hiddenSettingsHeight(), info->displaySettingsViewHeight());
  EXPECT_EQ(pane->autoResizedHeight(), open - info->bestHeight() - info->displaySettingsViewHeight());
  pane->setAllDisplaySettingsExpanded(true, true);
  EXPECT_FALSE(info->isExpanded());
  controller->setDisplaySettingsHidden(false);
  EXPECT_FALSE(info->displaySettingsHidden());
  EXPECT_EQ(pane->hiddenSettingsHeight(), 0);
  EXPECT_EQ(pane->autoResizedHeight(), open - info->bestHeight());
}

// The tab is stored for the working context only while a module is current: "NavigatorModeType"
// in browse, "ProcessNavigatorModeType" in the editing module, "ProcessPhotoshopModeType" while
// a host plug-in run is under way.
TEST_F(NavigatorPane, TabStoredPerContext) {
  HMSettings* settings = HMSettings::sharedInstance();
  ZarvoNavigatorLoupeHeader* header = controller->pane()->header();
  ASSERT_EQ(HMPluginMgr::sharedInstance()->curPlugin(), nullptr);
  header->selectTab(HMNavigator::kModeHistogram);
  EXPECT_EQ(pane->currentControl()->currentPage(), HMNavigator::kModeHistogram);
  EXPECT_EQ(settings->navigatorModeType(1), 4);
  EXPECT_EQ(HMNavigator::calcContext(), 1);

  ASSERT_TRUE(harness->activate(HMConstants::kQVKTZPluginIDBrowse));
  header->selectTab(HMNavigator::kModeNavigator);
  EXPECT_EQ(settings->navigatorModeType(1), 1);

  ASSERT_TRUE(harness->activate(HMConstants::kQVKTZPluginIDProcess));
  EXPECT_EQ(HMNavigator::calcContext(), 2);
  header->selectTab(HMNavigator::kModeHistory);
  EXPECT_EQ(settings->navigatorModeType(2), 5);
  EXPECT_EQ(settings->navigatorModeType(1), 1);

  HMProxyMgr::sRunning = true;
  EXPECT_EQ(HMNavigator::calcContext(), 3);
  header->selectTab(HMNavigator::kModeSnapshots);
  EXPECT_EQ(settings->navigatorModeType(3), 6);
  EXPECT_EQ(settings->navigatorModeType(2), 5);
}

// The key names the contexts are stored under.
TEST(NavigatorPaneKeys, Names) {
  EXPECT_EQ(HMSettings::keyForNavigatorContext(1), "NavigatorModeType");
  EXPECT_EQ(HMSettings::keyForNavigatorContext(2), "ProcessNavigatorModeType");
  EXPECT_EQ(HMSettings::keyForNavigatorContext(3), "ProcessPhotoshopModeType");
  EXPECT_EQ(HMSettings::keyForNavigatorContext(0), "NavigatorModeType");
}

}  // namespace
