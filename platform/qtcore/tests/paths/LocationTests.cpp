// Photo locations: made from paths and from keys through an installed resolver, counted
// references, lists made all or nothing; and the forced results that stand-ins consult.
#include <gtest/gtest.h>

#include "QVPhotoLocationFactory.h"
#include "QVPhotoLocationUtil.h"
#include "QVStandInResults.h"

namespace {

class PhotoLocationTest : public ::testing::Test {
 protected:
  // The resolver is held by the factory, not by the fixture, so it would outlast a test;
  // FromKeyThroughTheResolver needs to start without one.
  void TearDown() override { QVPhotoLocationFactory::setKeyResolver({}); }

  // Keys of origin 1 name files "/photos/<id>.jpg"; identifiers above 100 are versions;
  // identifier 13 names nothing.
  static void InstallResolver() {
    // The outputs are written only on success. Key 5 gives "/photos/5.jpg" and no version, key 105
    // gives "/photos/105.jpg" and a version.
    QVPhotoLocationFactory::setKeyResolver([](const QVExploreKey& key, QVQtPath* path, bool* isVersion) {
      if (key.identifier() == 13) return false;
      *path = QVQtPath(QString("/photos/%1.jpg").arg(key.identifier()));
      *isVersion = key.identifier() > 100;
      return true;
    });
  }
};

TEST_F(PhotoLocationTest, FromPath) {
  // A pointer that is not null, and is never followed, shows that a failing call itself sets the
  // output to null.
  QVPhotoLocation* location = reinterpret_cast<QVPhotoLocation*>(1);
  EXPECT_EQ(QVPhotoLocationFactory::initialize(QVQtPath(), &location), 1005);
  EXPECT_EQ(location, nullptr);
  ASSERT_EQ(QVPhotoLocationFactory::initialize(QVQtPath("/p/a.jpg"), &location), 0);
  EXPECT_EQ(location->path().path(), "/p/a.jpg");
  EXPECT_FALSE(location->exploreKey().isValid());
  EXPECT_FALSE(location->isVersion());
  EXPECT_TRUE(location->isFile());
  // The caller receives the one reference and must give it back, either with Release() or through
  // QVPhotoLocationUtil::Release as below.
  EXPECT_EQ(location->RefCount(), 1);
  location->Release();

  ASSERT_EQ(QVPhotoLocationFactory::initialize(QVQtPath("/p", true), &location), 0);
  EXPECT_FALSE(location->isFile());
  QVPhotoLocationUtil::Release(location);
  EXPECT_EQ(QVPhotoLocationFactory::initialize(QVQtPath("/p"), nullptr), 1005);
}

TEST_F(PhotoLocationTest, FromKeyThroughTheResolver) {
  QVPhotoLocation* location = nullptr;
  EXPECT_EQ(QVPhotoLocationFactory::initialize(QVExploreKey(1, 5), &location), 1016);  // no resolver yet
  EXPECT_EQ(location, nullptr);
  InstallResolver();
  struct Row {
    qint64 id;
    int result;
    const char* path;
    bool version;
  };
  // The last two rows fail differently: 13 is refused by the resolver (1016), while 0 gives 1005
  // although this resolver would have named "/photos/0.jpg" for it.
  const Row rows[] = {
      {5, 0, "/photos/5.jpg", false}, {105, 0, "/photos/105.jpg", true}, {13, 1016, "", false}, {0, 1005, "", false}};
  for (const Row& row : rows) {
    EXPECT_EQ(QVPhotoLocationFactory::initialize(QVExploreKey(1, row.id), &location), row.result) << row.id;
    if (row.result != 0) {
      // After the row for 105 the variable still holds a released location, so the failing row for
      // 13 must clear it.
      EXPECT_EQ(location, nullptr);
      continue;
    }
    EXPECT_EQ(location->exploreKey(), QVExploreKey(1, row.id));
    EXPECT_EQ(location->path().path(), row.path);
    EXPECT_EQ(location->isVersion(), row.version);
    location->Release();
  }
}

TEST_F(PhotoLocationTest, ListsAreMadeAllOrNothingAndReleasedTogether) {
  InstallResolver();
  QList<QVPhotoLocation*> list;
  ASSERT_EQ(QVPhotoLocationFactory::initialize(QList<QString>{"/a.jpg", "/b.jpg"}, list), 0);
  // The call adds to the list rather than replacing it: two paths, then two keys, make four, with
  // the keys at indexes 2 and 3.
  ASSERT_EQ(QVPhotoLocationFactory::initialize(QList<QVExploreKey>{{1, 7}, {1, 8}}, list), 0);
  ASSERT_EQ(list.size(), 4);
  EXPECT_EQ(list[1]->path().path(), "/b.jpg");
  EXPECT_EQ(list[3]->exploreKey(), QVExploreKey(1, 8));

  EXPECT_EQ(QVPhotoLocationFactory::initialize(QList<QVExploreKey>{{1, 9}, {1, 13}}, list), 1016);
  EXPECT_EQ(list.size(), 4);  // the location of key 9 was released again
  // The good path comes first, so a location for "/c.jpg" may already be made when the empty one
  // fails; the list must still keep its four.
  EXPECT_EQ(QVPhotoLocationFactory::initialize(QList<QString>{"/c.jpg", ""}, list), 1005);
  EXPECT_EQ(list.size(), 4);

  QVPhotoLocation* kept = list[0];
  // The second reference keeps this location alive when the list gives up its own: the count goes
  // from 2 to 1, and the last Release() below ends it.
  kept->AddRef();
  QVPhotoLocationUtil::Release(list);
  EXPECT_TRUE(list.isEmpty());
  EXPECT_EQ(kept->RefCount(), 1);
  kept->Release();
}

TEST(StandInResults, ForcedUntilCleared) {
  // Zero means that nothing is forced, which is why forcing 0 further down lifts the result of
  // that one name and leaves "Other" at 1003.
  EXPECT_EQ(QVStandInResults::forced("QVExploreService::initialize"), 0);
  QVStandInResults::force("QVExploreService::initialize", 1025);
  QVStandInResults::force("Other", 1003);
  EXPECT_EQ(QVStandInResults::forced("QVExploreService::initialize"), 1025);
  QVStandInResults::force("QVExploreService::initialize", 0);
  EXPECT_EQ(QVStandInResults::forced("QVExploreService::initialize"), 0);
  EXPECT_EQ(QVStandInResults::forced("Other"), 1003);
  // Forced results are shared by the whole process, so they are cleared before the test ends.
  QVStandInResults::clear();
  EXPECT_EQ(QVStandInResults::forced("Other"), 0);
}

}  // namespace
