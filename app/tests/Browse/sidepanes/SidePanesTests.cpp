// The browse controller's left panes: the three layouts of the left tab as a table (the legacy
// tab on or off, by tab name), the panes placed at activation and taken out at deactivation, and
// a sources pane's expanded key written as soon as the pane is opened or closed.
#include <QJsonObject>

#include "BRController.h"
#include "BRGridView.h"
#include "BRSourcesPaneCtrlr.h"
#include "BrowseFixtures.h"
#include "HMConstants.h"
#include "HMSettings.h"
#include "KTZHostTestBase.h"
#include "SettingsTestSupport.h"
#include "ZarvoPaneControlsWidget.h"
#include "ZarvoPanes.h"

namespace {

class PanesHost : public KTZHostTestBase {
 public:
  ZarvoPanes* browsePanes() override { return &panes; }
  QString getLeftTabSelection() const override { return selected; }
  ZarvoPanes panes;
  QString selected;
};

class SidePanes : public browsetest::ServicesTest {};

QStringList Placed(PanesHost& host) {
  QStringList names;
  for (QWidget* pane : host.panes.panes()) names << pane->objectName();
  return names;
}

TEST_F(SidePanes, TheLayoutsOfTheLeftTab) {
  apptest::ConfigureEdition();
  PanesHost host;
  browsetest::StartedBrowse browse(&host);
  BRController& controller = *browse.controller;
  struct Row {
    bool legacy;
    const char* tab;
    QStringList panes;  // the panes that have a widget, in the layout's order (the recent pane last)
  } rows[] = {
      {false, "Browse", {"Favorites", "Folders", "BRRecentPane"}},
      {false, "Catalog", {"Catalog", "Cloud Sync", "BRAlbumsPane", "BRSmartAlbumsPane", "BRDateAlbumsPane", "BRRecentPane"}},
      {true, "Browse", {"Favorites", "Folders", "Catalog", "Cloud Sync", "BRAlbumsPane", "BRSmartAlbumsPane", "BRDateAlbumsPane", "BRRecentPane"}},
      {true, "Catalog", {"Favorites", "Folders", "Catalog", "Cloud Sync", "BRAlbumsPane", "BRSmartAlbumsPane", "BRDateAlbumsPane", "BRRecentPane"}},
  };
  for (const Row& row : rows) {
    HMSettings::sharedInstance()->setShowLegacyBrowseTab(row.legacy);
    controller.leftBrowseTabSelected(QString::fromLatin1(row.tab));
    EXPECT_EQ(Placed(host), row.panes) << row.tab << " legacy " << row.legacy;
  }
  // Another tab's name changes nothing.
  HMSettings::sharedInstance()->setShowLegacyBrowseTab(false);
  controller.leftBrowseTabSelected("Catalog");
  controller.leftBrowseTabSelected("Something else");
  EXPECT_EQ(Placed(host), (QStringList{"Catalog", "Cloud Sync", "BRAlbumsPane", "BRSmartAlbumsPane", "BRDateAlbumsPane", "BRRecentPane"}));
  EXPECT_EQ(controller.getBrowseTabType("Browse"), BRController::kBrowsePaneFast);
  EXPECT_EQ(controller.getBrowseTabType("Something else"), BRController::kBrowsePaneNone);
  ASSERT_EQ(controller.deactivate(), 0);
  EXPECT_TRUE(Placed(host).isEmpty()) << "the panes leave the container with the module";
  host.selected = HMConstants::kBrowseTabName;
  ASSERT_EQ(controller.activate(), 0);
  EXPECT_EQ(Placed(host), (QStringList{"Favorites", "Folders", "BRRecentPane"})) << "activation lays out the selected tab";
  // Every layout ends with the recent pane, shown.
  EXPECT_TRUE(host.panes.panes().last()->isVisibleTo(&host.panes));
}

TEST_F(SidePanes, OpeningOrClosingASourcesPaneWritesItsKeyAtOnce) {
  apptest::ConfigureEdition();
  PanesHost host;
  browsetest::StartedBrowse browse(&host);
  BRController& controller = *browse.controller;
  HMSettings* settings = HMSettings::sharedInstance();
  struct Row {
    BRSourcesPaneCtrlr* pane;
    bool (HMSettings::*key)() const;
  } rows[] = {{controller.catalogPane(), &HMSettings::browseCatalogPaneExpanded},
              {controller.foldersPane(), &HMSettings::browseFoldersPaneExpanded},
              {controller.favoritesPane(), &HMSettings::browseFavoritesPaneExpanded}};
  for (const Row& row : rows) {
    ASSERT_NE(row.pane->widget(), nullptr) << row.pane->paneName().toStdString();
    for (bool open : {false, true}) {
      row.pane->widget()->setExpanded(open);
      EXPECT_EQ((settings->*row.key)(), open) << row.pane->paneName().toStdString();
      EXPECT_EQ(row.pane->isExpanded(), open);
    }
  }
}

}  // namespace
