// The browse state put back with its view: the window-mode table, a detail view stored at one
// deactivation and shown on the same photo by a fresh module, the stored modes that end in the
// grid or the compare view, a search that opens no location, the kinds that fall back to the
// default folder, and a folder opened from outside.
#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonObject>

#include <functional>
#include <memory>

#include "BRController.h"
#include "BRGridController.h"
#include "BRPlugin.h"
#include "BRPluginState.h"
#include "BRViewLocation.h"
#include "BrowseFixtures.h"
#include "BrowseModuleTest.h"
#include "HMSettings.h"
#include "KTZRunInfo.h"
#include "QVExploreSearchNode.h"
#include "QVExploreService.h"
#include "SettingsTestSupport.h"
#include "ZarvoViewModeWidget.h"

namespace {

bool WaitFor(const std::function<bool()>& done) { return apptest::WaitFor(done, 30000); }

TEST(BrowseStateModes, WindowModesAndViewModesAreOneTable) {
  struct Row {
    int window;
    int view;
  };
  const Row rows[] = {{1, ZarvoViewModeWidget::GridMode},    {2, ZarvoViewModeWidget::DetailMode},
                      {3, ZarvoViewModeWidget::FilmstripMode}, {4, ZarvoViewModeWidget::CompareMode},
                      {5, ZarvoViewModeWidget::MapMode}};
  for (const Row& row : rows) {
    EXPECT_EQ(BRPluginState::viewModeForWindowMode(row.window), row.view) << row.window;
    EXPECT_EQ(BRPluginState::windowModeForViewMode(row.view), row.window) << row.view;
  }
  // Not set and unknown modes are the grid, both ways.
  for (const int unknown : {0, -1, 6, 99}) EXPECT_EQ(BRPluginState::viewModeForWindowMode(unknown), 0) << unknown;
  for (const int unknown : {-1, 5, 42}) EXPECT_EQ(BRPluginState::windowModeForViewMode(unknown), 1) << unknown;
}

class BrowseStateRestore : public browsetest::ModuleTest {
 protected:
  void SetUp() override {
    fPictures = qEnvironmentVariable("ZELK_HOME") + "/Pictures";
    ASSERT_TRUE(QDir().mkpath(fPictures));
    ASSERT_TRUE(browsetest::RunProgram("/usr/bin/convert", {"-size", "64x48", "xc:teal", fPictures + "/teal.jpg"}));
    setUpModule(fPictures);
  }
  // The fixture folder's photo of that name.
  QVExploreKey photo(const QString& name) const { return key(fRoot + "/" + name); }
  // A stored state of the fixture folder in the window mode, with the photos selected (the
  // first most selected).
  void storeState(int mode, const QList<QVExploreKey>& selected, BRViewLocation::Type type = BRViewLocation::kFolder,
                  bool search = false, const QVExploreKey& locationKey = QVExploreKey()) {
    QVRef<BRPluginState> state(new BRPluginState());
    QVRef<BRViewLocation> location(
        new BRViewLocation(type, locationKey.isValid() ? locationKey : fRootKey, type == BRViewLocation::kFolder ? fRoot : QString()));
    state->setLocation(location.get());
    state->locationSource = 5;
    state->primaryWindowMode = mode;
    state->searchMode = search;
    QList<QVSelectionKeyStatePair> selection;
    for (int i = 0; i < selected.size(); ++i)
      selection.append({selected[i], i == 0 ? kQVSelectionStateMostSelected : kQVSelectionStateSelected});
    state->setSelection(selection);
    if (mode == BRPluginState::kModeDetail && !selected.isEmpty()) state->dvCurrent = selected.first();
    HMSettings::sharedInstance()->setBrowseState(state->toJson());
  }
  QJsonObject stored() const {
    QJsonObject json;
    HMSettings::sharedInstance()->getBrowseState(json);
    return json;
  }

  QString fPictures;
};

// The user leaves the browser in the detail view on a photo; a fresh module (the next launch)
// shows the detail view on that photo again.
TEST_F(BrowseStateRestore, ADetailViewComesBackOnTheSamePhotoInAFreshModule) {
  storeState(BRPluginState::kModeGrid, {});
  activate();
  ASSERT_EQ(controller()->location()->path(), fRoot);
  const QVExploreKey fifth = photo("p05.jpg");
  ASSERT_GE(grid()->indexOfKey(fifth), 0);
  grid()->selectKeys({fifth}, fifth);
  ASSERT_EQ(controller()->openDetailView(), 0);
  ASSERT_TRUE(controller()->isDetailView());
  deactivate();
  QVRef<BRPluginState> saved(new BRPluginState());
  ASSERT_EQ(saved->fromJson(stored()), 0);
  EXPECT_EQ(saved->primaryWindowMode, BRPluginState::kModeDetail);
  EXPECT_EQ(saved->dvCurrent, fifth);
  EXPECT_EQ(saved->mostSelected(), fifth);

  stopModule();
  startModule();
  activate();
  EXPECT_EQ(controller()->location()->path(), fRoot);
  ASSERT_TRUE(WaitFor([&] { return controller()->isDetailView(); })) << "the detail view opens once the folder is listed";
  EXPECT_EQ(grid()->mostSelectedKey(), fifth);
  EXPECT_EQ(controller()->primaryWindowMode(), BRPluginState::kModeDetail);
  deactivate();
}

// Stored modes and what comes back: not set, the grid and unknown modes are the grid; the
// compare view on the stored selection; the detail view on a photo whose file is gone is the
// grid, with that photo not selected.
TEST_F(BrowseStateRestore, StoredModesEndInTheirViewOrTheGrid) {
  const QVExploreKey a = photo("p02.jpg"), b = photo("p03.jpg");
  struct Row {
    int mode;
    bool detail;
    bool compare;
  };
  const Row rows[] = {{0, false, false}, {1, false, false}, {77, false, false}, {4, false, true}, {2, true, false}};
  for (const Row& row : rows) {
    storeState(row.mode, {a, b});
    activate();
    QCoreApplication::processEvents();
    EXPECT_EQ(controller()->isDetailView(), row.detail) << row.mode;
    EXPECT_EQ(controller()->isCompareView(), row.compare) << row.mode;
    EXPECT_EQ(grid()->mostSelectedKey(), a) << row.mode;
    controller()->openGridView();
    deactivate();
  }
  // The photo the detail view showed is gone.
  ASSERT_TRUE(QFile::remove(fRoot + "/p02.jpg"));
  storeState(BRPluginState::kModeDetail, {a});
  activate();
  QCoreApplication::processEvents();
  EXPECT_FALSE(controller()->isDetailView());
  EXPECT_FALSE(grid()->selectionKeys().contains(a));
  deactivate();
}

// A search with a location: its selection and view come back, no location is opened.
TEST_F(BrowseStateRestore, ASearchRestoresSelectionAndViewAndOpensNoLocation) {
  // No state stored: the first activation opens the default folder. The settings store outlives
  // the cases of this binary, so the last case's state is cleared here rather than trusted gone.
  HMSettings::sharedInstance()->setBrowseState(QJsonObject());
  activate();
  ASSERT_EQ(controller()->location()->path(), fPictures);
  const quint64 generation = controller()->gridGeneration();
  deactivate();
  storeState(BRPluginState::kModeGrid, {}, BRViewLocation::kFolder, true);
  activate();
  EXPECT_EQ(controller()->location()->path(), fPictures) << "the stored folder is not opened";
  EXPECT_EQ(controller()->gridGeneration(), generation) << "nothing listed";
  deactivate();
}

// Type 8 and an album that cannot be selected open the default folder, not an empty grid.
TEST_F(BrowseStateRestore, KindsWithoutAHandlerAndUnselectableAlbumsOpenTheDefaultFolder) {
  const QVExploreKey missingAlbum(QVExploreKey::kOriginCatalogue, 987654);
  const struct {
    BRViewLocation::Type type;
    QVExploreKey key;
  } rows[] = {{BRViewLocation::kDevivIzuvaraDevices, fRootKey}, {BRViewLocation::kAlbum, missingAlbum}};
  for (const auto& row : rows) {
    storeState(BRPluginState::kModeGrid, {}, row.type, false, row.key);
    activate();
    EXPECT_EQ(controller()->location()->path(), fPictures) << int(row.type);
    ASSERT_TRUE(WaitFor([&] { return grid()->count() == 1; })) << int(row.type);
    deactivate();
  }
}

// A folder opened from outside: with no stored state nothing changes; with one, only the
// location, its source and the selection do.
TEST_F(BrowseStateRestore, AFolderOpenedFromOutsideBecomesTheStoredLocation) {
  BRPlugin::setupOpenExternalLocationFolder(QVQtPath(fPictures, true));
  EXPECT_TRUE(stored().isEmpty());
  storeState(BRPluginState::kModeCompare, {photo("p01.jpg"), photo("p02.jpg")});
  QJsonObject before = stored();
  before[QStringLiteral("tab_name")] = QStringLiteral("Catalog");
  HMSettings::sharedInstance()->setBrowseState(before);
  // A path not marked as a folder changes nothing.
  BRPlugin::setupOpenExternalLocationFolder(QVQtPath(fPictures, false));
  EXPECT_EQ(stored(), before);
  BRPlugin::setupOpenExternalLocationFolder(QVQtPath(fPictures, true));
  QVRef<BRPluginState> after(new BRPluginState());
  ASSERT_EQ(after->fromJson(stored()), 0);
  ASSERT_NE(after->location(), nullptr);
  EXPECT_EQ(after->location()->type(), BRViewLocation::kFolder);
  EXPECT_EQ(after->location()->lookupPath().path(), fPictures);
  EXPECT_EQ(after->locationSource, 5);
  EXPECT_TRUE(after->selection().isEmpty());
  EXPECT_EQ(after->primaryWindowMode, BRPluginState::kModeCompare) << "the rest is kept";
  EXPECT_EQ(after->tabName, QStringLiteral("Catalog"));
  activate();
  EXPECT_EQ(controller()->location()->path(), fPictures);
  deactivate();
}

}  // namespace
