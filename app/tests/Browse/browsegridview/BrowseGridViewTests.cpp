// The browse controller's grid view over the real catalogue and grid: the active-view stack,
// the previous and next buttons, the return to the single-photo view, folders in view with and
// without subfolder contents, the breadcrumbs of a folder three levels below its catalogued
// root and the step back to its parent, and the location queries.
#include <gtest/gtest.h>

#include <QDir>
#include <QSignalSpy>
#include <QStackedWidget>

#include <memory>

#include "BRBreadcrumbMgr.h"
#include "BRBrowseOptionsBar.h"
#include "BRController.h"
#include "BRGridController.h"
#include "BRGridView.h"
#include "BRModelAdaptor.h"
#include "BRViewLocation.h"
#include "BrowseFixtures.h"
#include "HMSettings.h"
#include "KTZHostTestBase.h"
#include "QVExploreAlbum.h"
#include "QVExploreSearchNode.h"
#include "QVExploreService.h"
#include "QVExploreSmartAlbum2.h"
#include "SettingsTestSupport.h"

namespace {

using browsetest::FooterHost;
using browsetest::ServicesTest;

using Browse = browsetest::FooterBrowse;

class BrowseGridView : public ServicesTest {
 protected:
  void SetUp() override {
    apptest::ConfigureEdition();
    ServicesTest::SetUp();
    HMSettings::sharedInstance()->setBrowseSortType(4);
    HMSettings::sharedInstance()->setBrowseSortAscending(true);
    HMSettings::sharedInstance()->setBrowseSortSubfolderAtTheTop(false);
  }
  QVExploreKey folderKey(const QString& path) {
    QVExploreKey key;
    EXPECT_EQ(QVExploreService::sharedInstance()->keyFromPath(QVQtPath(path, true), &key), 0);
    return key;
  }
  // Folders a, a/b, a/b/c below the root, catalogued.
  void makeLevels() {
    ASSERT_TRUE(QDir().mkpath(fRoot + "/l1/l2/l3"));
    ASSERT_TRUE(QFile::copy(jpeg(1), fRoot + "/l1/l2/l3/deep.jpg"));
    QVExploreService::ExploreParams explore;
    explore.catalogTree = true;
    QVExploreKey root;
    ASSERT_EQ(
        QVExploreService::sharedInstance()->explore(QVQtPath(fRoot, true), QVQtPathFilter(), explore, nullptr, &root),
        0);
  }
};

// The active-view stack: only a detail view opened over the compare view is remembered, and
// popping it returns there while the detail view is still shown.
TEST(BrowseActiveView, PopRows) {
  apptest::ConfigureEdition();
  BRController controller(nullptr);
  QSignalSpy modes(&controller, &BRController::viewModeChanged);
  struct Row {
    const char* what;
    bool compareShown;
    int push;
    bool leaveDetailFirst;
    bool popped;
    int lastMode;
  } rows[] = {
      {"detail over compare, popped while shown", true, 1, false, true, 3},
      {"detail over compare, left before the pop", true, 1, true, false, 0},
      {"detail pushed from the grid", false, 1, false, false, -1},
      {"compare pushed", true, 3, false, false, -1},
  };
  for (const Row& row : rows) {
    controller.openGridView();
    modes.clear();
    controller.setViewFlagsForTesting(false, row.compareShown, false);
    controller.pushActiveView(IBRController::ViewMode(row.push));
    if (row.leaveDetailFirst) controller.openGridView();
    EXPECT_EQ(controller.popActiveView(), row.popped) << row.what;
    EXPECT_EQ(controller.pushedViewModeForTesting(), -1) << row.what << ": forgotten in every case";
    EXPECT_EQ(modes.isEmpty() ? -1 : modes.last().at(0).toInt(), row.lastMode) << row.what;
  }
  controller.clearPushedActiveView();
  EXPECT_FALSE(controller.popActiveView()) << "nothing remembered";
  controller.shutdown();
}

// Previous and next: both off with every item or none selected (an empty grid too), both on in
// the map view, else by the most selected item's neighbours.
TEST_F(BrowseGridView, NavigationButtons) {
  Browse browse;
  BRController& controller = *browse.controller;
  BRBrowseOptionsBar* bar = controller.browseOptionsBar();
  ASSERT_NE(bar, nullptr);
  controller.updateNavigationButtonStates();
  EXPECT_FALSE(bar->leftButtonEnabled() || bar->rightButtonEnabled()) << "an empty grid";
  ASSERT_EQ(controller.openPath(QVQtPath(fRoot, true)), 0);
  BRGridController* grid = controller.gridController();
  const QList<QVExploreKey> keys = grid->keys();
  ASSERT_GE(keys.size(), 3);
  struct Row {
    const char* what;
    QList<QVExploreKey> selection;
    bool map;
    bool previous;
    bool next;
  } rows[] = {
      {"none selected", {}, false, false, false},
      {"all selected", keys, false, false, false},
      {"all selected in the map view", keys, true, false, false},
      {"the first", {keys.first()}, false, false, true},
      {"one in the middle", {keys[1]}, false, true, true},
      {"the last", {keys.last()}, false, true, false},
      {"the first in the map view", {keys.first()}, true, true, true},
  };
  for (const Row& row : rows) {
    grid->clearSelection();
    if (!row.selection.isEmpty()) grid->selectKeys(row.selection, row.selection.last());
    controller.setViewFlagsForTesting(false, false, row.map);
    controller.updateNavigationButtonStates();
    EXPECT_EQ(bar->leftButtonEnabled(), row.previous) << row.what;
    EXPECT_EQ(bar->rightButtonEnabled(), row.next) << row.what;
  }
  controller.setViewFlagsForTesting(false, false, false);
  grid->clearSelection();
  grid->selectKeys({keys[1]}, keys[1]);
  emit bar->rightButtonClicked();
  EXPECT_EQ(grid->mostSelectedKey(), keys[2]);
  emit bar->leftButtonClicked();
  emit bar->leftButtonClicked();
  EXPECT_EQ(grid->mostSelectedKey(), keys[0]);
}

// Back to the single-photo view with nothing selected: a folder as the first item stops it; a
// photo first is selected and shown.
TEST_F(BrowseGridView, ReturnToViewWithNothingSelected) {
  Browse browse;
  BRController& controller = *browse.controller;
  QSignalSpy modes(&controller, &BRController::viewModeChanged);
  controller.setSortSubfoldersAtTheTop(true);
  struct Row {
    const char* what;
    QString folder;
    bool opens;
  } rows[] = {{"a folder first", fRoot, false}, {"a photo first (a folder without subfolders)", fRoot + "/sub", true}};
  for (const Row& row : rows) {
    ASSERT_EQ(controller.openPath(QVQtPath(row.folder, true), kLocSourceUnknown), 0);
    BRGridController* grid = controller.gridController();
    ASSERT_GT(grid->count(), 0);
    EXPECT_EQ(controller.browseModel()->isContainer(grid->keyAt(0)), !row.opens) << row.what;
    grid->clearSelection();
    modes.clear();
    controller.returnToView();
    EXPECT_EQ(modes.count(), row.opens ? 1 : 0) << row.what;
    EXPECT_EQ(grid->selectionKeys().size(), row.opens ? 1 : 0) << row.what;
    if (row.opens) { EXPECT_EQ(grid->mostSelectedKey(), grid->keyAt(0)); }
    controller.openGridView();
  }
}

// A folder several levels below the location is in view only while subfolder contents are shown.
TEST_F(BrowseGridView, FoldersInView) {
  makeLevels();
  Browse browse;
  BRController& controller = *browse.controller;
  ASSERT_EQ(controller.openPath(QVQtPath(fRoot, true)), 0);
  const QVExploreKey deep = folderKey(fRoot + "/l1/l2/l3");
  const QVExploreKey beside = folderKey(fRoot + "/sub");
  QTemporaryDir elsewhere;
  const QVExploreKey outside = folderKey(elsewhere.path());
  EXPECT_TRUE(controller.isFolderInView(fRootKey)) << "the location itself";
  EXPECT_FALSE(controller.isFolderInView(deep));
  controller.setShowSubFolders(true, false);
  EXPECT_TRUE(controller.isFolderInView(deep));
  EXPECT_TRUE(controller.isFolderInView(beside));
  EXPECT_FALSE(controller.isFolderInView(outside));
  controller.setShowSubFolders(false, false);
  EXPECT_FALSE(controller.isFolderInView(deep));
  EXPECT_EQ(controller.currentViewKey(), fRootKey);
  EXPECT_EQ(controller.currentFolder().path(), fRoot);
  QString text = "stale";
  controller.getCurrentFolder(text);
  EXPECT_EQ(text, fRoot);
  EXPECT_TRUE(controller.isTopLevelAlbum(QVExploreKey())) << "no albums pane";
  EXPECT_FALSE(controller.isDateAlbum());
}

// The breadcrumbs of a folder three levels below its catalogued root: one item per level, each
// leading to its folder; a step back opens the parent; a search is one item leading nowhere.
TEST_F(BrowseGridView, BreadcrumbsOfADeepFolder) {
  makeLevels();
  Browse browse;
  BRController& controller = *browse.controller;
  BRBreadcrumbMgr* crumbs = controller.breadcrumbMgr();
  ASSERT_NE(crumbs, nullptr);
  BRBrowseOptionsBar* bar = controller.browseOptionsBar();
  const QString deepPath = fRoot + "/l1/l2/l3";
  ASSERT_EQ(controller.openPath(QVQtPath(deepPath, true)), 0);
  const QVExploreKey deep = controller.location()->key();
  crumbs->buildBreadcrumbs(2, deep);
  const QList<QPair<QString, QVExploreKey>> row = bar->breadcrumbs();
  ASSERT_GE(row.size(), 5);
  // The folder lies in the home folder: the row starts there.
  EXPECT_EQ(row.first().first, QStringLiteral("Home"));
  const QStringList names{QFileInfo(fRoot).fileName(), "l1", "l2", "l3"};
  const QStringList paths{fRoot, fRoot + "/l1", fRoot + "/l1/l2", deepPath};
  for (int i = 0; i < 4; ++i) {
    const auto& item = row.at(row.size() - 4 + i);
    EXPECT_EQ(item.first, names[i]);
    EXPECT_EQ(item.second, folderKey(paths[i])) << paths[i].toStdString();
  }
  QSignalSpy clicked(bar, &BRBrowseOptionsBar::breadcrumbClicked);
  controller.jumpToParentDir();
  ASSERT_EQ(clicked.count(), 1);
  EXPECT_EQ(clicked.first().at(0).value<QVExploreKey>(), folderKey(fRoot + "/l1/l2"));
  EXPECT_EQ(controller.location()->key(), folderKey(fRoot + "/l1/l2")) << "the parent is open";
  crumbs->buildBreadcrumbs(3, deep);
  ASSERT_EQ(bar->breadcrumbs().size(), 1);
  EXPECT_EQ(bar->breadcrumbs().first().first, QStringLiteral("Search Results"));
  EXPECT_FALSE(bar->breadcrumbs().first().second.isValid());
  ASSERT_EQ(crumbs->items().size(), 1) << "the manager keeps the row it built";
  EXPECT_EQ(crumbs->items().first().text, QStringLiteral("Search Results"));
  crumbs->buildBreadcrumbs(7, deep);
  EXPECT_EQ(bar->breadcrumbs().size(), 1) << "a type without breadcrumbs changes nothing";
  crumbs->addJumpItemSlot(true, deep, QString());
  EXPECT_TRUE(bar->breadcrumbs().isEmpty()) << "reset first; an empty text adds nothing";
}

// The breadcrumbs of an album and of a smart album inside another: one item per level from the
// outermost down, each leading to its album; a step back opens the outer smart album.
TEST_F(BrowseGridView, BreadcrumbsOfAlbumsAndNestedSmartAlbums) {
  QVExploreService* catalogue = QVExploreService::sharedInstance();
  auto* album = new QVExploreAlbum();
  album->setName(QStringLiteral("Trip"));
  album->addItem(keyOf(jpeg(1)));
  ASSERT_EQ(catalogue->update(album, 0, QStringLiteral("test")), 0);
  const QVExploreKey trip = album->key();
  album->Release();
  const auto smartAlbum = [catalogue](const QString& name, const QList<QVExploreKey>& inside) {
    auto* node = new QVExploreSearchNode();
    node->leftParams().setRating({0}, kSearchOpGreaterThanOrEqual);
    node->setKind(QVExploreSearchNode::kKindDialogSmartAlbum);
    auto* smart = new QVExploreSmartAlbum2();
    smart->setName(name);
    smart->setAlbumType(QVExploreSmartAlbum2::kSavedSearch);
    smart->setSearchNode(node);
    smart->setSubAlbums(inside);
    EXPECT_EQ(catalogue->update(smart, 0, QStringLiteral("test")), 0);
    const QVExploreKey key = smart->key();
    smart->Release();
    node->Release();
    return key;
  };
  const QVExploreKey inner = smartAlbum(QStringLiteral("Best of 2025"), {});
  const QVExploreKey outer = smartAlbum(QStringLiteral("Best"), {inner});
  ASSERT_TRUE(trip.isValid() && inner.isValid() && outer.isValid());

  Browse browse;
  BRController& controller = *browse.controller;
  BRBrowseOptionsBar* bar = controller.browseOptionsBar();
  ASSERT_EQ(controller.openKey(trip), 0);
  ASSERT_EQ(controller.location()->type(), BRViewLocation::kAlbum);
  QList<QPair<QString, QVExploreKey>> row = bar->breadcrumbs();
  ASSERT_EQ(row.size(), 1);
  EXPECT_EQ(row.first().first, QStringLiteral("Trip"));
  EXPECT_EQ(row.first().second, trip);

  ASSERT_EQ(controller.openKey(inner), 0);
  ASSERT_EQ(controller.location()->type(), BRViewLocation::kSmartAlbum);
  row = bar->breadcrumbs();
  ASSERT_EQ(row.size(), 2);
  EXPECT_EQ(row.at(0).first, QStringLiteral("Best"));
  EXPECT_EQ(row.at(0).second, outer);
  EXPECT_EQ(row.at(1).first, QStringLiteral("Best of 2025"));
  EXPECT_EQ(row.at(1).second, inner);
  controller.jumpToParentDir();
  EXPECT_EQ(controller.location()->key(), outer) << "the outer smart album is open";
  row = bar->breadcrumbs();
  ASSERT_EQ(row.size(), 1);
  EXPECT_EQ(row.first().second, outer);
}

// A host whose tool-options place is a stack that takes the bar handed to it, as the window's.
class OptionsPlaceHost : public KTZHostTestBase {
 public:
  void setToolOptionsBar(ZarvoToolOptionsBar* bar) override {
    place->addWidget(bar);
    place->setCurrentWidget(bar);
  }
  std::unique_ptr<QStackedWidget> place = std::make_unique<QStackedWidget>();
};

// The options bar goes to the host's place at start-up; shut-down takes it back (the controller
// then deletes it alone); a place destroyed before the controller takes the bar with it, and the
// controller does not delete it a second time.
TEST(BrowseOptionsBar, LivesInTheHostsPlaceUntilShutDown) {
  apptest::ConfigureEdition();
  {
    OptionsPlaceHost host;
    browsetest::StartedBrowse browse(&host);
    BRBrowseOptionsBar* bar = browse.controller->browseOptionsBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(host.place->currentWidget(), bar);
    ASSERT_EQ(browse.controller->shutdown(), 0);
    EXPECT_EQ(bar->parent(), nullptr);
    EXPECT_EQ(host.place->count(), 0);
    EXPECT_EQ(browse.controller->browseOptionsBar(), bar) << "kept until the controller goes";
  }
  {
    OptionsPlaceHost host;
    browsetest::StartedBrowse browse(&host);
    host.place.reset();
    EXPECT_EQ(browse.controller->browseOptionsBar(), nullptr) << "gone with the place";
    browse.controller->updateNumberOfItems();
  }
}

}  // namespace
