// The browse controller's info navigator and the metadata pane's file name: the deferred refresh
// reaches the host's navigator only while the module is active (and again when the photo's picture
// changes), a folder is never the navigator's
// photo, the single-photo view's navigator on the user's browse tab, the file name's cases as a table, the local-drives pane's toggle, a recent entry's click.
#include <QCoreApplication>
#include <QStringList>

#include <functional>

#include <QFile>
#include <QImage>
#include <QListWidgetItem>

#include "BRController.h"
#include "BRGridView.h"
#include "BRModelAdaptor.h"
#include "BRSourcesPaneCtrlr.h"
#include "BRViewLocation.h"
#include "BrowseFixtures.h"
#include "EventWaits.h"
#include "KTZHostTestBase.h"
#include "SettingsTestSupport.h"

namespace {

class Navigator : public KTZNavigatorCtrlr {
 public:
  void loadInfoNavigator(const QVExploreKey& key) override { loaded << key; }
  void setNavigatorEnabled(bool on) override { enabled = on; }
  void toggleNavigatorPane() override { ++toggles; }
  void deactivateInfoNavigatorBrowse() override { ++teardowns; }
  void selectNavigatorView(int context) override { steps << QStringLiteral("select %1").arg(context); }
  void setupInfoNavigatorBrowse(bool infoOnly) override {
    steps << QStringLiteral("set up %1").arg(infoOnly ? "info only" : "all tabs");
  }
  QList<QVExploreKey> loaded;
  QStringList steps;
  bool enabled = false;
  int toggles = 0, teardowns = 0;
};

class NavigatorHost : public KTZHostTestBase {
 public:
  KTZNavigatorCtrlr* navigatorCtrlr() override { return &navigator; }
  Navigator navigator;
};

class InfoNavigator : public browsetest::ServicesTest {};

TEST_F(InfoNavigator, TheDeferredRefreshShowsThePhotoWhileActive) {
  apptest::ConfigureEdition();
  NavigatorHost host;
  browsetest::StartedBrowse browse(&host);
  BRController& controller = *browse.controller;
  const QVExploreKey photo = keyOf(jpeg(1));
  Navigator& navigator = host.navigator;

  emit controller.scheduleMetadataUpdate({photo});
  EXPECT_TRUE(navigator.loaded.isEmpty()) << "delivered after the current event";
  QCoreApplication::processEvents();
  ASSERT_EQ(navigator.loaded, QList<QVExploreKey>{photo});
  EXPECT_TRUE(navigator.enabled);
  EXPECT_EQ(controller.infoNavigatorKey(), photo);
  EXPECT_EQ(controller.fileName(), "p01.jpg");

  // A new picture of the photo shown reads it again; another photo's does not.
  QImage picture(8, 8, QImage::Format_RGB32);
  picture.fill(Qt::red);
  controller.browseModel()->setPhotoThumbnail(keyOf(jpeg(2)), picture);
  QCoreApplication::processEvents();
  EXPECT_EQ(navigator.loaded.size(), 1);
  controller.browseModel()->setPhotoThumbnail(photo, picture);
  QCoreApplication::processEvents();
  EXPECT_EQ(navigator.loaded, (QList<QVExploreKey>{photo, photo}));

  // A folder is handed to the navigator but is not its photo.
  emit controller.scheduleMetadataUpdate({fRootKey});
  QCoreApplication::processEvents();
  EXPECT_EQ(navigator.loaded.last(), fRootKey);
  EXPECT_FALSE(controller.infoNavigatorKey().isValid());
  // Nothing: the navigator is cleared.
  emit controller.scheduleMetadataUpdate({});
  QCoreApplication::processEvents();
  EXPECT_FALSE(navigator.loaded.last().isValid());

  controller.toggleInfoNavPane();
  EXPECT_EQ(navigator.toggles, 1);

  ASSERT_EQ(controller.deactivate(), 0);
  EXPECT_EQ(navigator.teardowns, 1);
  const qsizetype before = navigator.loaded.size();
  emit controller.scheduleMetadataUpdate({photo});
  QCoreApplication::processEvents();
  EXPECT_EQ(navigator.loaded.size(), before) << "no refresh while the module is not active";
  ASSERT_EQ(controller.activate(), 0);
  emit controller.scheduleMetadataUpdate({photo});
  QCoreApplication::processEvents();
  EXPECT_EQ(navigator.loaded.size(), before + 1) << "connected once again, not twice";
}

// The single-photo view shows the navigator pane with all its browse tabs and selects the tab the
// user keeps for browse (the stored "NavigatorModeType"): opened from the grid it sets the pane up
// and selects the tab; opened again while shown it only selects the tab.
TEST_F(InfoNavigator, TheSinglePhotoViewSelectsTheUsersBrowseTab) {
  apptest::ConfigureEdition();
  NavigatorHost host;
  browsetest::StartedBrowse browse(&host);
  BRController& controller = *browse.controller;
  ASSERT_EQ(controller.openPath(QVQtPath(fRoot, true)), 0);
  ASSERT_TRUE(apptest::WaitFor([&] { return controller.gridController()->count() > 0; }, 20000));
  Navigator& navigator = host.navigator;
  const struct {
    const char* what;
    std::function<int()> open;
    QStringList steps;
  } rows[] = {
      {"from the grid", [&] { return controller.openDetailView(); }, {"set up all tabs", "select 1"}},
      {"again while shown", [&] { return controller.openDetailView(); }, {"select 1"}},
  };
  for (const auto& r : rows) {
    navigator.steps.clear();
    ASSERT_EQ(r.open(), 0) << r.what;
    EXPECT_EQ(navigator.steps, r.steps) << r.what;
  }
}

TEST_F(InfoNavigator, TheFileNameOfTheMetadataPane) {
  apptest::ConfigureEdition();
  browsetest::StartedBrowse browse;
  BRController& controller = *browse.controller;
  const QVExploreKey one = keyOf(jpeg(1)), two = keyOf(jpeg(2));
  const struct {
    const char* what;
    QList<QVExploreKey> keys;
    QString name;
  } rows[] = {
      {"none", {}, ""},
      {"one photo", {one}, "p01.jpg"},
      {"one folder", {fRootKey}, ""},
      {"two photos", {one, two}, "<Mixed>"},
      {"one invalid key", {QVExploreKey()}, "<Mixed>"},
  };
  for (const auto& row : rows) {
    controller.updateFileName(row.keys);
    EXPECT_EQ(controller.fileName(), row.name) << row.what;
  }
}

TEST_F(InfoNavigator, TheFoldersPaneToggles) {
  apptest::ConfigureEdition();
  browsetest::StartedBrowse browse;
  BRController& controller = *browse.controller;
  BRSourcesPaneCtrlr* folders = controller.foldersPane();
  ASSERT_NE(folders, nullptr);
  const bool was = folders->isExpanded();
  controller.toggleFoldersPane();
  EXPECT_EQ(folders->isExpanded(), !was);
  controller.toggleFoldersPane();
  EXPECT_EQ(folders->isExpanded(), was);
}

TEST_F(InfoNavigator, ARecentEntryOpensItsFolderOrIsDisabledWhenGone) {
  apptest::ConfigureEdition();
  browsetest::StartedBrowse browse;
  BRController& controller = *browse.controller;
  const QVExploreKey before = controller.location()->key();

  QListWidgetItem placeholder("No Recent Files or Folders");
  controller.onRecentItemClicked(&placeholder);
  EXPECT_EQ(controller.locationSource(), kLocSourceRecents);
  EXPECT_EQ(controller.location()->key(), before) << "the placeholder opens nothing";
  EXPECT_TRUE(placeholder.flags() & Qt::ItemIsEnabled);

  const QString sub = fRoot + "/sub";
  QListWidgetItem folder("sub");
  folder.setData(Qt::UserRole, sub);
  controller.onRecentItemClicked(&folder);
  EXPECT_TRUE(apptest::WaitFor([&] { return controller.location()->path() == sub; }, 20000))
      << controller.location()->path().toStdString();
  EXPECT_TRUE(folder.flags() & Qt::ItemIsEnabled);

  ASSERT_TRUE(QFile::remove(jpeg(3)));
  QListWidgetItem gone("p03.jpg");
  gone.setData(Qt::UserRole, jpeg(3));
  controller.onRecentItemClicked(&gone);
  EXPECT_EQ(gone.flags(), Qt::NoItemFlags);
  QCoreApplication::processEvents();
  EXPECT_EQ(controller.location()->path(), sub) << "nothing opened";
}

}  // namespace
