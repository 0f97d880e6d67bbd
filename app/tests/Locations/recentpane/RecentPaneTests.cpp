// The recent pane over a real catalogue: an empty list's placeholder, disabled Clear and two-row
// height; rows most recent first with gone files left out and versions kept; the standard folders'
// labels; the clear button's signal and clearing.
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QListWidget>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QToolButton>

#include <memory>

#include "BRRecentPane.h"
#include "HMSettings.h"
#include "QVExploreParams.h"
#include "QVExploreService.h"
#include "QVQtPathFilter.h"
#include "QVQtPathUtils.h"

namespace {

// Checks the recent pane by turning real files and folders into explore keys, feeding those to the
// pane as browsed and reading the row texts back. The service must be running before a key can be
// made, so SetUp starts it on a store inside a fresh temporary folder. The recent list lives in
// the settings singleton, which outlasts a test, so it is emptied both before and after; otherwise
// one test's rows would show up in the next.
class RecentPane : public ::testing::Test {
 protected:
  void SetUp() override {
    fDir = std::make_unique<QTemporaryDir>(qEnvironmentVariable("ZELK_HOME") + "/recent-XXXXXX");
    QVExploreParams params;
    params.set(QVExploreParams::kDatastoreLocation, QVariant::fromValue(QVQtPath(fDir->path() + "/store", true)));
    bool upgrade = false;
    ASSERT_EQ(QVExploreService::sharedInstance()->initialize(nullptr, &params, false, upgrade), 0);
    // The folders are made here because QImage::save does not create missing directories.
    ASSERT_TRUE(QDir(fDir->path()).mkpath("Shoots/Day"));
    ASSERT_TRUE(QDir(fDir->path()).mkpath("Elsewhere/Desktop"));
    HMSettings::sharedInstance()->clearRecentFiles2();
  }
  void TearDown() override {
    HMSettings::sharedInstance()->clearRecentFiles2();
    QVExploreService::shutdown();
  }
  QString at(const QString& relative) const { return fDir->path() + "/" + relative; }
  // The format is named explicitly, so the file is a real JPEG whatever its extension. The folder
  // in the relative path must exist already.
  QVExploreKey photo(const QString& relative) {
    QImage image(16, 16, QImage::Format_RGB32);
    image.fill(Qt::red);
    EXPECT_TRUE(image.save(at(relative), "JPEG"));
    return keyOf(at(relative), false);
  }
  // A folder's key comes out of exploring it; a photo's key is looked up by path after its parent
  // has been explored. The checks are EXPECT because gtest's ASSERT macros cannot be used in a
  // function that returns a value, so a failed lookup still returns a key, possibly an invalid
  // one.
  static QVExploreKey keyOf(const QString& path, bool folder) {
    QVExploreService* service = QVExploreService::sharedInstance();
    QVExploreKey key;
    if (folder) {
      EXPECT_EQ(service->explore(QVQtPath(path, true), QVQtPathFilter(), QVExploreService::ExploreParams(), nullptr, &key), 0);
    } else {
      QVExploreKey parent;
      service->explore(QVQtPath(QFileInfo(path).path(), true), QVQtPathFilter(), QVExploreService::ExploreParams(),
                       nullptr, &parent);
      EXPECT_EQ(service->keyFromPath(QVQtPath(path), &key), 0);
    }
    EXPECT_TRUE(key.isValid()) << path.toStdString();
    return key;
  }
  // The placeholder counts as a row here, so an empty recent list yields one text, not none.
  static QStringList rows(const BRRecentPane& pane) {
    QStringList out;
    for (int i = 0; i < pane.recentList()->count(); ++i) out << pane.recentList()->item(i)->text();
    return out;
  }
  // Removed with its contents when the fixture is destroyed, which is after TearDown has shut the
  // service down.
  std::unique_ptr<QTemporaryDir> fDir;
};

TEST_F(RecentPane, AnEmptyListShowsThePlaceholder) {
  BRRecentPane pane;
  pane.show();
  EXPECT_EQ(pane.recentList()->objectName(), "mBrowseRecentFilesListWidget");
  EXPECT_EQ(pane.findChild<QTimer*>("mRowCountTimer")->interval(), 150);
  EXPECT_EQ(pane.windowTitle(), "Recent");
  EXPECT_EQ(rows(pane), QStringList{"No Recent Files or Folders"});
  QListWidgetItem* placeholder = pane.recentList()->item(0);
  EXPECT_EQ(placeholder->toolTip(), "Your Recent list is empty");
  EXPECT_EQ(placeholder->flags(), Qt::ItemIsEnabled) << "enabled, not selectable";
  EXPECT_FALSE(pane.hasItems());
  EXPECT_FALSE(pane.getKeyForRecentItem(placeholder).isValid());
  EXPECT_TRUE(BRRecentPane::pathForRecentItem(placeholder).isEmpty());
  ASSERT_NE(pane.clearRecentButton(), nullptr);
  EXPECT_EQ(pane.clearRecentButton()->toolTip(), "Clear Recent List");
  EXPECT_FALSE(pane.clearRecentButton()->isEnabled());
  // Sizes the list directly instead of waiting for the 150 ms timer.
  pane.doRowCountNow();
  // One row is shown but two are allowed for: with a row hint of 20 the height is 40.
  EXPECT_EQ(pane.recentList()->height(), 2 * pane.recentList()->sizeHintForRow(0)) << "two rows high";
}

TEST_F(RecentPane, RowsMostRecentFirstWithGoneFilesLeftOut) {
  const QVExploreKey a = photo("Shoots/Day/a.jpg");
  const QVExploreKey gone = photo("Shoots/Day/gone.jpg");
  const QVExploreKey folder = keyOf(at("Shoots/Day"), true);
  const QVExploreKey desktopNamed = keyOf(at("Elsewhere/Desktop"), true);
  // Deleted only after its key was taken, so the pane is handed a valid key whose file no longer
  // exists.
  ASSERT_TRUE(QFile::remove(at("Shoots/Day/gone.jpg")));
  BRRecentPane pane;
  pane.initialize(nullptr);
  // Browsed in the order a, gone, Day, Desktop; reversed and without gone, this leaves Desktop at
  // row 0, Day at 1 and a.jpg at 2, the indexes used below.
  for (const QVExploreKey& key : {a, gone, folder, desktopNamed}) pane.onFolderBrowsed(key);
  EXPECT_EQ(rows(pane), (QStringList{"Desktop", "Day", "a.jpg"}))
      << "newest first; the gone photo left out; a folder merely named Desktop keeps its name";
  EXPECT_TRUE(pane.hasItems());
  EXPECT_TRUE(pane.clearRecentButton()->isEnabled());
  QListWidgetItem* photoRow = pane.recentList()->item(2);
  EXPECT_EQ(pane.getKeyForRecentItem(photoRow), a);
  EXPECT_EQ(photoRow->toolTip(), at("Shoots/Day/a.jpg"));
  EXPECT_EQ(BRRecentPane::pathForRecentItem(pane.recentList()->item(1)).path(), at("Shoots/Day"));
  // Browsing a listed key again keeps its place.
  pane.onFolderBrowsed(a);
  EXPECT_EQ(rows(pane), (QStringList{"Desktop", "Day", "a.jpg"}));
  // The list is read back at the next load: the store keeps it.
  BRRecentPane again;
  // This pane was told of no folder, so its rows can only come from the stored list.
  EXPECT_EQ(rows(again), (QStringList{"Desktop", "Day", "a.jpg"}));
}

TEST_F(RecentPane, TheStandardFoldersShowTheSystemsLabel) {
  const QString pictures = QVQtPathUtils::picturesPath().path();
  // With ZELK_HOME set every folder the program uses lies under it.
  ASSERT_FALSE(pictures.isEmpty());
  // Stops the test before mkpath could create a folder outside the test home.
  ASSERT_TRUE(pictures.startsWith(qEnvironmentVariable("ZELK_HOME"))) << pictures.toStdString();
  ASSERT_TRUE(QDir().mkpath(pictures));
  BRRecentPane pane;
  pane.onFolderBrowsed(keyOf(pictures, true));
  // Compared with Qt's own display name, since that label can differ by platform and language.
  EXPECT_EQ(rows(pane), QStringList{QStandardPaths::displayName(QStandardPaths::PicturesLocation)});
}

TEST_F(RecentPane, ClearingLeavesThePlaceholder) {
  BRRecentPane pane;
  pane.initialize(nullptr);
  pane.show();
  pane.onFolderBrowsed(photo("Shoots/Day/a.jpg"));
  ASSERT_TRUE(pane.hasItems());
  QSignalSpy clear(&pane, &BRRecentPane::clearRecents);
  // Emits the button's pressed signal directly, without a mouse event.
  pane.clearRecentButton()->pressed();
  EXPECT_EQ(clear.count(), 1) << "the button only asks; the browse controller clears";
  EXPECT_TRUE(pane.hasItems());
  // The test plays the controller's part here.
  pane.onClearRecentClicked();
  EXPECT_EQ(rows(pane), QStringList{"No Recent Files or Folders"});
  EXPECT_FALSE(pane.clearRecentButton()->isEnabled());
  // doRowCountNow is not called this time, so clearing itself must have set the height.
  EXPECT_EQ(pane.recentList()->height(), 2 * pane.recentList()->sizeHintForRow(0)) << "re-sized at once";
  QList<QVExploreKey> stored;
  // Reads the settings as well, since an empty widget alone would not show that the stored list
  // was cleared.
  HMSettings::sharedInstance()->recentFiles2(stored);
  EXPECT_TRUE(stored.isEmpty());
}

}  // namespace
