// The recent photos' list over the fixture catalogue: the ten-item rule of loading (a key past
// ten takes the last place, a key whose file is gone still pushes the last item out), adding an
// eleventh photo, removal by a key not listed, and a listed photo renamed on disk and followed by
// the catalogue keeping its place under its new path.
#include <gtest/gtest.h>

#include <QFile>
#include <QFileSystemWatcher>

#include "BrowseFixtures.h"
#include "QVExploreResultView.h"
#include "QVExploreService.h"
#include "QVRecentItemControler.h"
#include "SettingsTestSupport.h"

namespace {

using browsetest::ServicesTest;

class RecentStrip : public ServicesTest {
 protected:
  void SetUp() override {
    apptest::ConfigureEdition();
    ServicesTest::SetUp();
  }
  QList<QVExploreKey> photos(std::initializer_list<int> numbers) const {
    QList<QVExploreKey> keys;
    for (int i : numbers) keys << keyOf(jpeg(i));
    return keys;
  }
};

TEST_F(RecentStrip, LoadingKeepsTenAndAGoneFilePushesTheLastOut) {
  // p05's file goes (the catalogue still names it).
  ASSERT_TRUE(QFile::rename(jpeg(5), fRoot + "/elsewhere.jpg"));
  struct Case {
    const char* what;
    QList<QVExploreKey> stored;
    QList<QVExploreKey> listed;
  };
  const QList<Case> cases = {
      {"ten", photos({1, 2, 3, 4, 6, 7, 8, 9, 10, 11}), photos({1, 2, 3, 4, 6, 7, 8, 9, 10, 11})},
      {"twelve: each further key takes the last place", photos({1, 2, 3, 4, 6, 7, 8, 9, 10, 11, 12}),
       photos({1, 2, 3, 4, 6, 7, 8, 9, 10, 12})},
      {"a gone file among the first ten is left out", photos({1, 5, 2}), photos({1, 2})},
      {"a gone file past ten still pushes the last out", photos({1, 2, 3, 4, 6, 7, 8, 9, 10, 11, 5}),
       photos({1, 2, 3, 4, 6, 7, 8, 9, 10})},
      {"a key twice counts once", photos({3, 3, 1}), photos({3, 1})},
  };
  QFileSystemWatcher watcher;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QVRecentItemControler list(&watcher);
    EXPECT_EQ(list.load(c.stored), 0);
    EXPECT_EQ(list.keys(), c.listed);
    EXPECT_EQ(list.resultView()->keys(), c.listed);
  }
}

TEST_F(RecentStrip, AnEleventhPhotoDropsTheOldestAndAListedOneChangesNothing) {
  QFileSystemWatcher watcher;
  QVRecentItemControler list(&watcher);
  ASSERT_EQ(list.load(photos({1, 2, 3, 4, 5, 6, 7, 8, 9, 10})), 0);
  bool changed = false;
  EXPECT_EQ(list.update(keyOf(jpeg(11)), changed), 0);
  EXPECT_TRUE(changed);
  EXPECT_EQ(list.keys(), photos({11, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
  EXPECT_EQ(list.update(keyOf(jpeg(4)), changed), 0);
  EXPECT_FALSE(changed);
  QVExploreResultView* before = list.resultView();
  before->AddRef();
  list.removeItem(keyOf(jpeg(12)));  // not listed: the view is made again all the same
  EXPECT_NE(list.resultView(), before);
  EXPECT_EQ(list.resultView()->keys(), list.keys());
  before->Release();
}

TEST_F(RecentStrip, ARenamedPhotoKeepsItsPlaceUnderItsNewPath) {
  QFileSystemWatcher watcher;
  QVRecentItemControler list(&watcher);
  const QList<QVExploreKey> listed = photos({1, 2, 3});
  ASSERT_EQ(list.load(listed), 0);
  const QVExploreKey key = listed.at(1);
  EXPECT_FALSE(list.followPath(key)) << "nothing moved yet";
  const QString renamed = fRoot + "/renamed.jpg";
  ASSERT_TRUE(QFile::rename(jpeg(2), renamed));
  ASSERT_EQ(QVExploreService::sharedInstance()->updatePath(key, QVQtPath(renamed), QStringLiteral("test")), 0);
  EXPECT_TRUE(list.followPath(key));
  EXPECT_EQ(list.itemPath(key), renamed);
  EXPECT_EQ(list.keys(), listed) << "in its place";
  EXPECT_TRUE(watcher.files().contains(renamed));
  EXPECT_FALSE(watcher.files().contains(jpeg(2)));
  // A key that changed: the item takes the new one in its place.
  const QVExploreKey other(QVExploreKey::kOriginCatalogue, 987654);
  EXPECT_TRUE(list.rekey(listed.at(2), other));
  EXPECT_EQ(list.keys().at(2), other);
  EXPECT_FALSE(list.rekey(QVExploreKey(QVExploreKey::kOriginCatalogue, 55555), other));
}

}  // namespace
