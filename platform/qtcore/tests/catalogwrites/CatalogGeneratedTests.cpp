// Generated records (addGenerated) in folders the load made: a path met again, in the same list,
// in a later call, or after another job stored it, names the one photo already stored.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "QVExploreParams.h"
#include "QVExplorePhoto.h"
#include "QVExploreService.h"

#include "CatalogServiceTest.h"

namespace {

class CatalogGenerated : public CatalogServiceTest {
 protected:
  QVExploreService::GeneratedPhoto Generated(const QString& path, int32_t rating) {
    QVExploreService::GeneratedPhoto photo;
    photo.path = dir.path() + path;
    photo.size = 1000;
    photo.mtime = 1600000000;
    photo.capture = 1600000000;
    photo.rating = rating;
    photo.camera = "Maker Model";
    photo.keywords = {"a|b"};
    return photo;
  }
  QList<QVExploreKey> Add(const QList<QVExploreService::GeneratedPhoto>& photos) {
    QList<QVExploreKey> keys;
    EXPECT_EQ(service->addGenerated(photos, nullptr, &keys), 0);
    EXPECT_EQ(keys.size(), photos.size());
    return keys;
  }
  int32_t Rating(const QVExploreKey& key) {
    CBaseCore* read = nullptr;
    EXPECT_EQ(service->readPhotoCopy(key, &read), 0);
    auto* photo = dynamic_cast<QVExplorePhoto*>(read);
    const int32_t rating = photo ? photo->rating() : -1;
    if (read) read->Release();
    return rating;
  }
  int Photos() {
    QVExploreAnalytics counts;
    EXPECT_EQ(service->makeAnalytics(counts), 0);
    return counts.catalogedPhotos;
  }
};

TEST_F(CatalogGenerated, APathMetAgainInTheSameListNamesOnePhoto) {
  const QList<QVExploreKey> keys =
      Add({Generated("/new/a.jpg", 1), Generated("/new/b.jpg", 2), Generated("/new/a.jpg", 3)});
  EXPECT_EQ(keys[0], keys[2]);
  EXPECT_NE(keys[0], keys[1]);
  EXPECT_EQ(Photos(), 2);
  EXPECT_EQ(Rating(keys[0]), 1);  // the rating comes from the first record only
}

TEST_F(CatalogGenerated, APathOfAnEarlierCallNamesOnePhoto) {
  const QList<QVExploreKey> first = Add({Generated("/new/a.jpg", 1), Generated("/new/b.jpg", 2)});
  const QList<QVExploreKey> second = Add({Generated("/new/c.jpg", 3), Generated("/new/a.jpg", 4)});
  EXPECT_EQ(second[1], first[0]);
  EXPECT_EQ(Photos(), 3);
}

TEST_F(CatalogGenerated, APathAnotherJobStoredInTheLoadsFolderNamesOnePhoto) {
  const QList<QVExploreKey> first = Add({Generated("/new/a.jpg", 1)});
  // An ordinary write into the folder the load made, then the load again with that path.
  auto* photo = new QVExplorePhoto();
  photo->setPath(QVQtPath(dir.path() + "/new/b.jpg"));
  ASSERT_EQ(service->update(photo, 0, "test"), 0);
  const QVExploreKey stored = photo->key();
  photo->Release();
  const QList<QVExploreKey> second = Add({Generated("/new/b.jpg", 5), Generated("/new/a.jpg", 5)});
  EXPECT_EQ(second[0], stored);
  EXPECT_EQ(second[1], first[0]);
  EXPECT_EQ(Photos(), 2);
}

}  // namespace
