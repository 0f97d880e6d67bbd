// The find-similar run record's JSON, the merging and naming of groups, the duplicate search's
// name modes, the GPS test and the look-alike fingerprint over generated pictures.
#include <gtest/gtest.h>

#include <QImage>
#include <QJsonDocument>

#include "BRFindSimilarAlgorithm.h"
#include "BRFindSimilarDuplicatesAlgorithm.h"
#include "BRFindSimilarFingerprint.h"
#include "BRFindSimilarParams.h"
#include "BRFindSimilarResults.h"
#include "FindSimilarScenes.h"

namespace {

using findsimilartest::Recompressed;
using findsimilartest::Scene;

// All keys share one origin and differ only in the id, so two calls with the same id name the same
// photo.
QVExploreKey Key(int64_t id) { return QVExploreKey(QVExploreKey::kOriginCatalogue, id); }

// Fields are read one by one: a missing or mistyped value gives that field's default, while data
// that cannot be parsed at all makes the read fail as a whole.
TEST(FindSimilarParams, ReadsFallBackForMissingOrMistypedValues) {
  BRFindSimilarParams empty;
  ASSERT_TRUE(empty.fromJson(QJsonObject()));
  EXPECT_EQ(empty.time_gap, 0);
  EXPECT_EQ(empty.algorithm, 0);
  EXPECT_EQ(empty.dimensions, 0);
  EXPECT_EQ(empty.source_type, 0);
  EXPECT_EQ(empty.reject_mode, BRFindSimilarParams::kDelete);
  EXPECT_EQ(empty.grid_columns, 5);
  EXPECT_TRUE(empty.search_recursive);

  BRFindSimilarParams mistyped;
  // 1.5 is no whole number, 1 is no boolean and "2" is a string, so these three fall back. The
  // well-formed gps_distance beside them is still taken: one bad field does not cost the others.
  mistyped.fromJson(QJsonObject{{"time_gap", 1.5}, {"automark", 1}, {"match_level", "2"}, {"gps_distance", 16}});
  EXPECT_EQ(mistyped.time_gap, 0);
  EXPECT_FALSE(mistyped.automark);
  EXPECT_EQ(mistyped.match_level, 0);
  EXPECT_EQ(mistyped.gps_distance, 16);

  BRFindSimilarParams notJson;
  EXPECT_FALSE(notJson.fromData("{ not json"));
  EXPECT_FALSE(notJson.fromData(QByteArray(1024 * 1024 + 1, ' ')));
}

TEST(FindSimilarParams, RoundTripsEveryStoredField) {
  // A field that toJson writes but that is lost between createData and fromData would come back as
  // its default, such as 5 grid columns instead of 3, and make the two objects differ.
  BRFindSimilarParams params;
  params.match_level = 3;
  params.time_gap = 60;
  params.gps_distance = 100;
  params.algorithm = BRFindSimilarParams::kSimilar;
  params.dimensions = -1;
  params.source_type = BRFindSimilarParams::kSourceFolder;
  params.search_recursive = false;
  params.grid_columns = 3;
  params.automark = true;
  params.reject_mode = BRFindSimilarParams::kDelete;
  // Set away from the 1 expected below, so a count carried through the data would show.
  params.threadCount = 12;
  BRFindSimilarParams read;
  ASSERT_TRUE(read.fromData(params.createData()));
  EXPECT_EQ(read.toJson(), params.toJson());
  // The thread count belongs to the machine that runs the search, never to the stored record.
  EXPECT_EQ(read.threadCount, 1);
}

TEST(FindSimilarResults, MergesOverlappingGroupsIntoTheEarlierOne) {
  const QVExploreKey a = Key(1), b = Key(2), c = Key(3), d = Key(4), e = Key(5);
  struct Case {
    const char* what;
    std::vector<QList<QVExploreKey>> groups;
    std::vector<QList<QVExploreKey>> expected;
    // Groups folded into an earlier one. In the chain the third group shares b with the first and
    // c with the second, so all three join: four groups become two, which makes 2 merges.
    int merges;
  } cases[] = {
      {"one shared photo", {{a, b}, {c}, {b, d}}, {{a, b, d}, {c}}, 1},
      {"disjoint groups stay", {{a, b}, {c, d}}, {{a, b}, {c, d}}, 0},
      {"a chain over three groups", {{a, b}, {c, d}, {b, c}, {e}}, {{a, b, c, d}, {e}}, 2},
  };
  for (const Case& c : cases) {
    QVRef<BRFindSimilarResults> results(new BRFindSimilarResults());
    for (const auto& keys : c.groups) {
      QVRef<BRFindSimilarResultsGroup> group(new BRFindSimilarResultsGroup());
      group->addPhotos(keys);
      results->addGroup(group.get());
    }
    // -1 is no possible count, so a call that left it unwritten fails even in the disjoint case,
    // which expects 0.
    int merges = -1;
    EXPECT_EQ(results->consolidateGroups({}, &merges), c.merges > 0) << c.what;
    EXPECT_EQ(merges, c.merges) << c.what;
    const auto groups = results->groups();
    ASSERT_EQ(groups.size(), c.expected.size()) << c.what;
    for (size_t i = 0; i < groups.size(); ++i) {
      // The order of photos inside a merged group is left open, hence the sort. The order of the
      // groups is checked: a merged group stands where its earliest part stood.
      QList<QVExploreKey> sorted = groups[i]->photos();
      std::sort(sorted.begin(), sorted.end());
      EXPECT_EQ(sorted, c.expected[i]) << c.what << " group " << i;
    }
  }
}

TEST(FindSimilarResults, GroupsAnswerUnmarkedAndUnscoredForPhotosNeverTouched) {
  QVRef<BRFindSimilarResultsGroup> group(new BRFindSimilarResultsGroup());
  EXPECT_FALSE(group->primaryKey().isValid());
  // Key 7 comes twice in one call and key 8 again through addPhoto; each is kept once, in the
  // order of first arrival.
  group->addPhotos({Key(7), Key(8), Key(7)});
  group->addPhoto(Key(8));
  EXPECT_EQ(group->photos(), (QList<QVExploreKey>{Key(7), Key(8)}));
  EXPECT_FALSE(group->isChecked(Key(8)));
  EXPECT_EQ(group->score(Key(8)), 0);
  QVRef<BRFindSimilarResults> results(new BRFindSimilarResults());
  results->addGroup(group.get());
  QVRef<BRFindSimilarResultsGroup> later(new BRFindSimilarResultsGroup());
  later->addPhotos({Key(8), Key(9)});
  results->addGroup(later.get());
  // Key 8 is now in both groups, and the lookup answers with the one added last.
  QVRef<BRFindSimilarResultsGroup> found(results->findGroupForPhotoCopy(Key(8)));
  EXPECT_EQ(found.get(), later.get());
  EXPECT_EQ(results->photos(), (QList<QVExploreKey>{Key(7), Key(8), Key(9)}));
  // photos() lists a shared photo once, giving three keys, but photoCount() adds up the groups: 2
  // + 2 = 4.
  EXPECT_EQ(results->photoCount(), 4);
  results->sortGroups();
  EXPECT_EQ(results->groups()[0]->name(), "Group 1");
  EXPECT_EQ(results->groups()[1]->name(), "Group 2");
}

// The cases fix what each mode compares: 1 the file name with its case and extension, 2 the name
// without the extension, 3 names that differ by a copy or version ending or by digits, 4 nothing,
// not even equal names. Folders do not count. In mode 3 the order of the arguments matters:
// "Beach" against "Beach - Copy (2)" matches, the reverse does not.
TEST(FindSimilarNames, ModesMatchAsPhotographersNameTheirCopies) {
  struct Case {
    int mode;
    const char* a;
    const char* b;
    bool match;
  } cases[] = {
      {1, "/p/IMG_0001.JPG", "/q/IMG_0001.jpg", false},
      {1, "/p/IMG_0001.JPG", "/q/IMG_0001.JPG", true},
      {2, "/p/IMG_0001.jpg", "/q/IMG_0001.tif", true},
      {3, "/p/Beach copy.jpg", "/p/Beach.jpg", true},
      {3, "/p/Beach.jpg", "/p/Beach - Copy (2).jpg", true},
      {3, "/p/Beach - Copy (2).jpg", "/p/Beach.jpg", false},
      {3, "/p/Sunset_edited.jpg", "/p/Sunset.jpg", true},
      {3, "/p/portrait version 2.jpg", "/p/portrait.jpg", true},
      {3, "/p/portrait_version2.jpg", "/p/portrait.jpg", false},
      {3, "/p/portrait.jpg", "/p/portrait_version2.jpg", false},
      {3, "/p/IMG_0001_v12.jpg", "/p/IMG_0001.jpg", true},
      {3, "/p/img_1234.jpg", "/p/img_5678.jpg", true},
      {3, "/p/mountain_final.jpg", "/p/mountain_.jpg", true},
      {3, "/p/mountain final.jpg", "/p/mountain.jpg", false},
      {3, "/p/Abc.jpg", "/p/Xbc.jpg", false},
      {4, "/p/same.jpg", "/p/same.jpg", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(BRFindSimilarDuplicatesAlgorithm::nameMatch(c.mode, QVQtPath(c.a), QVQtPath(c.b)), c.match)
        << c.mode << " " << c.a << " ~ " << c.b;
  // Names that can match share a bucket, so comparing within buckets finds every match.
  for (const Case& c : cases)
    if (c.match)
      EXPECT_EQ(BRFindSimilarDuplicatesAlgorithm::bucketOf(c.mode, QVQtPath(c.a)),
                BRFindSimilarDuplicatesAlgorithm::bucketOf(c.mode, QVQtPath(c.b)))
          << c.a;
}

TEST(FindSimilarPlaces, ParsesPositionsAndMeasuresDistances) {
  double lat = 0, lon = 0;
  // Degrees, minutes and seconds become 40 + 26/60 + 46.3/3600 = 40.44619 and 79 + 58/60 +
  // 56.1/3600 = 79.98225, the latter negative for west.
  ASSERT_TRUE(BRFindSimilarAlgorithm::gpsToDecimal(QString::fromUtf8("40°26'46.3\" N 79°58'56.1\" W"), &lat, &lon));
  EXPECT_NEAR(lat, 40.44619, 1e-4);
  EXPECT_NEAR(lon, -79.98225, 1e-4);
  ASSERT_TRUE(BRFindSimilarAlgorithm::gpsToDecimal(QString::fromUtf8("40°26'46.3\" S 79°58'56.1\" E"), &lat, &lon));
  EXPECT_LT(lat, 0);
  EXPECT_GT(lon, 0);
  // Without its E or W the longitude has no sign, so the whole position is refused.
  EXPECT_FALSE(BRFindSimilarAlgorithm::gpsToDecimal(QString::fromUtf8("40°26'46.3\" N 79°58'56.1\""), &lat, &lon));
  const QString here = QString::fromUtf8("40°26'0\" N 79°58'0\" W");
  // 30.6 seconds of latitude are 0.0085 degrees, about 945 m, which lies between the two limits
  // tried below; the limit is therefore in metres.
  const QString near = QString::fromUtf8("40°26'30.6\" N 79°58'0\" W");
  EXPECT_TRUE(BRFindSimilarAlgorithm::distanceMatch(here, here, 0));
  EXPECT_TRUE(BRFindSimilarAlgorithm::distanceMatch(here, near, 1000));
  EXPECT_FALSE(BRFindSimilarAlgorithm::distanceMatch(here, near, 900));
  EXPECT_FALSE(BRFindSimilarAlgorithm::distanceMatch(here, QString(), 100000));
}

TEST(FindSimilarFingerprint, CopiesStayNearAndOtherScenesFar) {
  // One threshold serves both directions: copies must lie at or below it, different scenes above
  // it. A change to the fingerprint or to level 2 has to keep both.
  const int level2 = BRFindSimilarFingerprint::maxDistance(2);
  for (unsigned seed = 1; seed <= 12; ++seed) {
    const QImage original = Scene(seed);
    uint64_t base = 0;
    ASSERT_TRUE(BRFindSimilarFingerprint::of(original, &base));
    const struct {
      const char* what;
      QImage picture;
    } copies[] = {
        {"re-encoded at 60", Recompressed(original, 60)},
        {"half the size", original.scaled(320, 240, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)},
        {"a thumbnail of 160", original.scaled(160, 120, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)},
        {"cropped by 3 %", findsimilartest::Cropped(original)},
    };
    for (const auto& copy : copies) {
      uint64_t print = 0;
      ASSERT_TRUE(BRFindSimilarFingerprint::of(copy.picture, &print));
      EXPECT_LE(BRFindSimilarFingerprint::distance(base, print), level2) << "scene " << seed << ", " << copy.what;
    }
    // Starting at seed + 1 compares each pair of scenes once, 66 pairs for 12 scenes.
    for (unsigned other = seed + 1; other <= 12; ++other) {
      uint64_t print = 0;
      ASSERT_TRUE(BRFindSimilarFingerprint::of(Scene(other), &print));
      EXPECT_GT(BRFindSimilarFingerprint::distance(base, print), level2) << "scenes " << seed << " and " << other;
    }
  }
  uint64_t none = 0;
  EXPECT_FALSE(BRFindSimilarFingerprint::of(QImage(), &none));
  // Levels 0 and 8 are off the scale and answer -1, whereas 7 is a real level that allows a
  // distance of 0 only. Callers must not treat the two answers alike.
  EXPECT_EQ(BRFindSimilarFingerprint::maxDistance(0), -1);
  EXPECT_EQ(BRFindSimilarFingerprint::maxDistance(8), -1);
  EXPECT_EQ(BRFindSimilarFingerprint::maxDistance(7), 0);
}

}  // namespace
