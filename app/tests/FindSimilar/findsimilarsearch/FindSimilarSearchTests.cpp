// The find-similar searches over a real catalogue and preview service: duplicates by name, time
// and content, look-alikes by their previews' fingerprints over generated photos, the same-time
// and same-place tests, cancelling, and the proposed keeper of each group.
#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>

#include <future>
#include <map>
#include <numeric>
#include <random>
#include <set>

#include "BRFindSimilarApproximateAlgorithm.h"
#include "BRFindSimilarAutoMarkRulesEngine.h"
#include "BRFindSimilarDuplicatesAlgorithm.h"
#include "EditDocsSupport.h"
#include "FindSimilarScenes.h"
#include "QVExplorePhoto.h"

namespace findsimilartest {
namespace {

// What a photo carries besides its file: stars, modification time, edit settings, position.
struct Marks {
  int rating = 0;
  int64_t modified = 0;
  int settings = 0;
  QString gps;
};
// These four helpers each set one mark and leave the rest at their defaults, so the photos of a
// case differ in that property alone.
Marks Stars(int rating) { return Marks{rating, 0, 0, QString()}; }
Marks ModifiedAt(int64_t when) { return Marks{0, when, 0, QString()}; }
Marks Edited(bool edited) { return Marks{0, 0, edited ? 1 : 0, QString()}; }
Marks At(const QString& gps) { return Marks{0, 0, 0, gps}; }

// The two cataloguing helpers append to keys and names; Run searches exactly those keys and turns
// the answer back into names. Photos pile up over a test, so a second Run sees everything
// catalogued before it. The three aliases below give the same fixture different suite names.
class FindSimilarSearch : public editdocstest::ServicesTest {
 protected:
  // A file at photos/name (made from bytes when given), catalogued with the capture time (none
  // for 0) and pixel size given.
  QVExploreKey Catalogue(const QString& name, int64_t captureMs, int width = 4000, int height = 3000,
                         const QByteArray& bytes = QByteArray(), const Marks& marks = Marks()) {
    // The name may carry a folder, as in "a/IMG_0001.JPG" and "b/IMG_0001.JPG", which lets two
    // photos share a file name; mkpath makes that folder first.
    const QString path = photos + "/" + name;
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    // Without given bytes the file holds its own relative name, so two photos catalogued under
    // different names never have equal content by accident, and a group must then come from name
    // and time.
    file.write(bytes.isEmpty() ? name.toUtf8() : bytes);
    // Closed here so that the buffered bytes are on disk before the file size is read for the
    // photo below.
    file.close();
    auto* photo = new QVExplorePhoto();
    photo->setPath(QVQtPath(path));
    photo->setName(QFileInfo(path).fileName());
    // Zero leaves the capture date unset rather than storing 1970, which would make all clockless
    // photos look taken at the same moment.
    if (captureMs != 0) photo->setCaptureDate(QDateTime::fromMSecsSinceEpoch(captureMs, Qt::UTC));
    photo->setSize(width, height);
    photo->setFileSize(QFileInfo(path).size());
    photo->setRating(marks.rating);
    photo->setModifiedTime(marks.modified);
    photo->setSettingsState(marks.settings);
    if (!marks.gps.isEmpty()) photo->setMetadata(QJsonObject{{"gps", marks.gps}});
    EXPECT_EQ(QVExploreService::sharedInstance()->update(photo, 0, "test"), 0);
    // The key is taken after the update and before Release, since the photo object may be gone
    // once its reference is given up.
    const QVExploreKey key = photo->key();
    photo->Release();
    keys.append(key);
    names.insert(key, name);
    return key;
  }
  // A generated JPEG written and catalogued from its file, as a user's folder is.
  QVExploreKey CatalogueFile(const QString& name, const QImage& picture, int quality = 95) {
    // Unlike Catalogue, no folder is made here, so the name must be a plain file name directly
    // under photos.
    const QString path = photos + "/" + name;
    EXPECT_TRUE(picture.save(path, "JPEG", quality));
    QVExploreKey key;
    EXPECT_EQ(QVExploreService::sharedInstance()->catalogFileSync(QVQtPath(path), &key), 0);
    keys.append(key);
    names.insert(key, name);
    return key;
  }
  // The search run on a worker (the main thread keeps serving the preview service): its code and
  // groups, each as the photos' names in group order.
  std::pair<int, std::vector<QStringList>> Run(BRFindSimilarAlgorithm& algorithm, BRFindSimilarParams params,
                                               QVProgressRef progress = nullptr) {
    // Only a source left at none is filled in with the catalogued keys. A test that sets the
    // folder, the catalogue or an unknown source has it passed on untouched. As params is a copy,
    // the caller's record stays as it was.
    if (params.source_type == BRFindSimilarParams::kSourceNone) {
      params.source_type = BRFindSimilarParams::kSourcePhotos;
      params.photos = keys;
    }
    // The lambda refers to this function's locals. That holds because run.get() below waits for
    // the worker to end before any of them goes out of scope.
    auto run = std::async(std::launch::async, [&] {
      QVRef<BRFindSimilarResults> results;
      const int rc = algorithm.compute(params, progress, &results);
      return std::make_pair(rc, results);
    });
    while (run.wait_for(std::chrono::milliseconds(5)) != std::future_status::ready) QCoreApplication::processEvents();
    auto [rc, results] = run.get();
    // Kept so that a test can look at group names or counts after Run returns; the next Run
    // replaces it.
    lastResults = results;
    std::vector<QStringList> groups;
    if (results)
      for (const auto& group : results->groups()) {
        // A search that hands back no results gives an empty list, so callers can read the groups
        // without testing the code first.
        QStringList members;
        // A key that was not catalogued through the helpers comes out as an empty name, which
        // makes it stand out in a comparison.
        for (const QVExploreKey& key : group->photos()) members << names.value(key);
        groups.push_back(members);
      }
    return {rc, groups};
  }
  // Removes the order of groups and of members from a comparison. Only the found groups are sorted
  // here, so an expected list has to be written in QString order already: "scene1 copy.jpg" comes
  // before "scene1.jpg", because a space sorts before a dot.
  static std::set<QStringList> Sorted(const std::vector<QStringList>& groups) {
    std::set<QStringList> all;
    for (QStringList group : groups) {
      group.sort();
      all.insert(group);
    }
    return all;
  }

  QList<QVExploreKey> keys;
  QHash<QVExploreKey, QString> names;
  QVRef<BRFindSimilarResults> lastResults;
  // Milliseconds since the epoch, and a whole number of seconds, so kNoon + 1000 is exactly one
  // second later even in a catalogue that keeps seconds.
  static constexpr int64_t kNoon = 1700000000000;
};

using FindSimilarDuplicates = FindSimilarSearch;
using FindSimilarAppearance = FindSimilarSearch;
using FindSimilarAutoMark = FindSimilarSearch;

// The mode travels in match_level, where 1 is the strictest name rule used here and 3 accepts
// similar names. The source is left unset for Run to fill in.
BRFindSimilarParams Duplicates(int mode, int dimensions = -1) {
  BRFindSimilarParams params;
  params.algorithm = BRFindSimilarParams::kDuplicates;
  params.match_level = mode;
  params.dimensions = dimensions;
  params.threadCount = 4;
  return params;
}

TEST_F(FindSimilarDuplicates, CopiesGroupByNameWithinASecondOrByEqualBytes) {
  // These two are exactly 1000 ms apart, the largest distance that still counts as the same
  // moment.
  Catalogue("a/IMG_0001.JPG", kNoon);
  Catalogue("b/IMG_0001.JPG", kNoon + 1000);
  Catalogue("a/IMG_0002.JPG", kNoon);
  // The catalogue keeps capture times to the second: two seconds apart is no copy.
  Catalogue("b/IMG_0002.JPG", kNoon + 2000);
  // Cameras without a clock: the same name alone is not enough, the bytes must agree.
  Catalogue("a/DSC_0007.JPG", 0, 4000, 3000, "one camera's picture");
  Catalogue("b/DSC_0007.JPG", 0, 4000, 3000, "another camera's picture");
  Catalogue("a/DSC_0008.JPG", 0, 4000, 3000, "the same bytes");
  // One of the pair has a capture time and the other has none, so the times cannot join them; the
  // equal bytes must.
  Catalogue("b/DSC_0008.JPG", kNoon, 4000, 3000, "the same bytes");
  // The three Sunset photos share one time, so only the name rule decides: mode 1 must keep them
  // apart and mode 3 must join them.
  Catalogue("a/Sunset.jpg", kNoon);
  Catalogue("a/Sunset_edited.jpg", kNoon);
  Catalogue("a/Sunset_edited copy.jpg", kNoon);
  BRFindSimilarDuplicatesAlgorithm algorithm;
  const auto [rc, groups] = Run(algorithm, Duplicates(1));
  EXPECT_EQ(rc, 0);
  // The whole set is compared, which also proves that the IMG_0002 pair, the DSC_0007 pair and the
  // Sunset photos stay out in mode 1.
  EXPECT_EQ(Sorted(groups), (std::set<QStringList>{{"a/IMG_0001.JPG", "b/IMG_0001.JPG"}, {"a/DSC_0008.JPG", "b/DSC_0008.JPG"}}));
  // Has to come before the second Run, which puts other results into lastResults.
  for (const auto& group : lastResults->groups()) EXPECT_TRUE(group->name().startsWith("Group ")) << group->name().toStdString();
  // Similar names chain: Sunset ~ Sunset_edited ~ Sunset_edited copy, though the ends do not match.
  const auto [rc3, similar] = Run(algorithm, Duplicates(3));
  EXPECT_EQ(rc3, 0);
  // Only this one group is looked for, as the looser mode is free to form others among the photos
  // above.
  EXPECT_TRUE(Sorted(similar).count({"a/Sunset.jpg", "a/Sunset_edited copy.jpg", "a/Sunset_edited.jpg"})) << similar.size();
}

TEST_F(FindSimilarDuplicates, TheSizeTestFollowsTheDimensionsSetting) {
  // Name, time and the 3:2 shape agree, and only the pixel size differs. A setting of 1 therefore
  // parts the pair, while -1 and 2 leave it together.
  Catalogue("a/Pier.jpg", kNoon, 6000, 4000);
  Catalogue("b/Pier.jpg", kNoon, 3000, 2000);
  const struct {
    int dimensions;
    size_t groups;
  } cases[] = {{-1, 1}, {1, 0}, {2, 1}};
  BRFindSimilarDuplicatesAlgorithm algorithm;
  for (const auto& c : cases) {
    const auto [rc, groups] = Run(algorithm, Duplicates(1, c.dimensions));
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(groups.size(), c.groups) << "dimensions " << c.dimensions;
  }
}

// The bucketed search finds the groups that comparing every ordered pair finds.
TEST_F(FindSimilarDuplicates, GroupsEqualThoseOfComparingEveryPair) {
  // A fixed seed gives the same photos on each run, so a failure can be repeated.
  std::mt19937 random(180);
  const QStringList stems{"IMG_0001", "IMG_0002", "img_0003", "Beach", "Beach copy", "Beach - Copy (2)", "Sunset_edited", "Sunset",
                          "portrait version 2", "portrait", "mountain final", "mountain_final", "mountain_"};
  const QStringList suffixes{".jpg", ".JPG", ".tif"};
  std::vector<BRFindSimilarAlgorithm::Photo> photos;
  for (int index = 0; index < 60; ++index) {
    const QString name = QStringLiteral("f%1/").arg(index % 4) + stems[int(random() % stems.size())] +
                         suffixes[int(random() % suffixes.size())];
    // A repeated name would overwrite the earlier file and make two entries indistinguishable by
    // name, so it is skipped. The catalogue therefore ends up with at most 60 photos.
    if (names.values().contains(name)) continue;
    const int64_t when = kNoon + int64_t(random() % 3) * 800;
    Catalogue(name, when);
  }
  BRFindSimilarDuplicatesAlgorithm algorithm;
  for (int mode = 1; mode <= 3; ++mode) {
    const auto [rc, groups] = Run(algorithm, Duplicates(mode));
    ASSERT_EQ(rc, 0);
    // The reference: every ordered pair with the name and time rules, joined into connected sets.
    std::vector<int> parent(size_t(keys.size()));
    // Each photo starts as the root of its own set.
    std::iota(parent.begin(), parent.end(), 0);
    // Finds the top of a photo's set and shortens the path on the way. With parents {1, 2, 2},
    // root(0) goes through 1 to 2 and leaves parent[0] = 2. The std::function type is what lets
    // the lambda call itself.
    std::function<int(int)> root = [&](int i) { return parent[size_t(i)] == i ? i : parent[size_t(i)] = root(parent[size_t(i)]); };
    // Both (a, b) and (b, a) are tried, so a name rule that matches in one direction only still
    // joins the pair.
    for (int a = 0; a < keys.size(); ++a)
      for (int b = 0; b < keys.size(); ++b) {
        if (a == b) continue;
        QVExploreBaseItem* ia = nullptr;
        QVExploreBaseItem* ib = nullptr;
        ASSERT_EQ(QVExploreService::sharedInstance()->readCopy(keys[a], 80, &ia), 0);
        ASSERT_EQ(QVExploreService::sharedInstance()->readCopy(keys[b], 80, &ib), 0);
        const auto* ma = dynamic_cast<QVExploreMediaItem*>(ia);
        const auto* mb = dynamic_cast<QVExploreMediaItem*>(ib);
        // The times are read back from the catalogue instead of reusing the drawn ones, as offsets
        // of 800 and 1600 ms are not whole seconds and the search sees the stored values. Bytes
        // need no comparison here, because each file holds its own distinct name.
        const bool match = BRFindSimilarDuplicatesAlgorithm::nameMatch(mode, ia->path(), ib->path()) &&
                           std::llabs(ma->captureDate().toMSecsSinceEpoch() - mb->captureDate().toMSecsSinceEpoch()) <= 1000;
        // Both copies are released once match is worked out, since the paths and dates are read
        // from them. The cast pointers are the same objects and need no release of their own.
        ia->Release();
        ib->Release();
        // Hangs one root under the other. If both are already in one set, the root is assigned to
        // itself and nothing changes.
        if (match) parent[size_t(root(a))] = root(b);
      }
    std::map<int, QStringList> sets;
    // Photos with the same root form one set; sets of a single photo are dropped below, as the
    // search reports no group for them.
    for (int i = 0; i < keys.size(); ++i) sets[root(i)] << names.value(keys[i]);
    std::vector<QStringList> expected;
    for (auto& [top, members] : sets)
      if (members.size() > 1) expected.push_back(members);
    EXPECT_EQ(Sorted(groups), Sorted(expected)) << "mode " << mode;
  }
}

TEST_F(FindSimilarDuplicates, NoPhotoOrOnePhotoMakesNoGroupAndCancelStops) {
  BRFindSimilarDuplicatesAlgorithm algorithm;
  EXPECT_EQ(Run(algorithm, Duplicates(1)).second.size(), 0u);
  Catalogue("a/Only.jpg", kNoon);
  EXPECT_EQ(Run(algorithm, Duplicates(1)).second.size(), 0u);
  // A second matching photo, so the cancelled search below is one that would otherwise have found
  // a group.
  Catalogue("b/Only.jpg", kNoon);
  QVProgressRef progress = QVProgressCreate();
  // Cancelled before the search starts, so the outcome does not depend on how fast the worker is.
  QVProgressSetCancel(progress, true);
  EXPECT_EQ(Run(algorithm, Duplicates(1), progress).first, 1007);
  // Released only after Run has returned, when the worker no longer uses it.
  QVProgressRelease(progress);
  BRFindSimilarParams folder = Duplicates(1);
  // The source is a folder but no folder is named, which compute answers with 1016; a source value
  // it does not know gives 1025.
  folder.source_type = BRFindSimilarParams::kSourceFolder;
  EXPECT_EQ(Run(algorithm, folder).first, 1016);
  BRFindSimilarParams unknown = Duplicates(1);
  unknown.source_type = 7;
  EXPECT_EQ(Run(algorithm, unknown).first, 1025);
}

// A gap in seconds or a distance in metres of 0 leaves that test off, and level 0 does the same
// for the comparison by look.
BRFindSimilarParams Appearance(int level, int gap = 0, int metres = 0) {
  BRFindSimilarParams params;
  params.algorithm = BRFindSimilarParams::kSimilar;
  params.match_level = level;
  params.time_gap = gap;
  params.gps_distance = metres;
  params.dimensions = -1;
  params.threadCount = 4;
  return params;
}

TEST_F(FindSimilarAppearance, PlantedCopiesGroupWholeAndUnrelatedPhotosStayOut) {
  std::set<QStringList> planted;
  for (unsigned seed = 1; seed <= 4; ++seed) {
    const QImage original = Scene(seed, 1200, 900);
    const QString stem = QStringLiteral("scene%1").arg(seed);
    CatalogueFile(stem + ".jpg", original);
    // Copied on disk rather than saved again, so the bytes are identical. CatalogueFile would
    // encode the picture anew, which is why the copy is catalogued by hand.
    QFile::copy(photos + "/" + stem + ".jpg", photos + "/" + stem + " copy.jpg");
    QVExploreKey copy;
    ASSERT_EQ(QVExploreService::sharedInstance()->catalogFileSync(QVQtPath(photos + "/" + stem + " copy.jpg"), &copy), 0);
    keys.append(copy);
    names.insert(copy, stem + " copy.jpg");
    CatalogueFile(stem + " q60.jpg", original, 60);
    // 600 by 450 is exactly half of 1200 by 900, so ignoring the aspect ratio distorts nothing.
    CatalogueFile(stem + " small.jpg", original.scaled(600, 450, Qt::IgnoreAspectRatio, Qt::SmoothTransformation), 85);
    CatalogueFile(stem + " crop.jpg", Cropped(original), 85);
    // Written in sorted order, as Sorted will not reorder the expected side.
    planted.insert(QStringList{stem + " copy.jpg", stem + " crop.jpg", stem + " q60.jpg", stem + " small.jpg", stem + ".jpg"});
  }
  for (unsigned seed = 101; seed <= 104; ++seed) CatalogueFile(QStringLiteral("other%1.jpg").arg(seed), Scene(seed, 1200, 900));
  QFile broken(photos + "/broken.jpg");
  ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
  // Begins with the two bytes that open a JPEG, but nothing decodable follows.
  broken.write("\xff\xd8 not a picture");
  broken.close();
  QVExploreKey brokenKey;
  // The catalogue may refuse the file or take it. If taken, it joins the search, which must still
  // succeed; it has no entry in names, so a group holding it would show an empty name.
  if (QVExploreService::sharedInstance()->catalogFileSync(QVQtPath(photos + "/broken.jpg"), &brokenKey) == 0 && brokenKey.isValid())
    keys.append(brokenKey);

  BRFindSimilarApproximateAlgorithm algorithm;
  const auto [rc, groups] = Run(algorithm, Appearance(2));
  ASSERT_EQ(rc, 0);
  EXPECT_EQ(Sorted(groups), planted);
  // Four scenes of five files each. The unrelated photos were searched too but are not counted, as
  // they are in no group.
  EXPECT_EQ(lastResults->photoCount(), 20);
  // The whole catalogue finds the same groups.
  BRFindSimilarParams all = Appearance(2);
  all.source_type = BRFindSimilarParams::kSourceCatalog;
  EXPECT_EQ(Sorted(Run(algorithm, all).second), planted);
  // A level that no fingerprint pair can reach groups nothing.
  EXPECT_TRUE(Run(algorithm, Appearance(8)).second.empty());
}

TEST_F(FindSimilarAppearance, SameTimeAndSamePlaceUseTheirGates) {
  // One second of latitude is about 31 m, so near lies within 100 m of here, while far is a whole
  // degree, about 111 km, away.
  const QString here = QString::fromUtf8("40°26'0\" N 79°58'0\" W");
  const QString near = QString::fromUtf8("40°26'1\" N 79°58'0\" W");
  const QString far = QString::fromUtf8("41°26'0\" N 79°58'0\" W");
  Catalogue("t0.jpg", kNoon, 4000, 3000, {}, At(here));
  Catalogue("t10.jpg", kNoon + 10000, 4000, 3000, {}, At(near));
  Catalogue("t21.jpg", kNoon + 21000, 4000, 3000, {}, At(far));
  // Has neither time nor position, so it must stay out of each case rather than match on missing
  // values.
  Catalogue("untimed.jpg", 0, 4000, 3000, {}, At(QString()));
  BRFindSimilarApproximateAlgorithm algorithm;
  // The neighbours are 10 s and 11 s apart. A gap of 10 joins t0 and t10 only; a gap of 11 also
  // joins t10 and t21, which brings in t0 although it is 21 s from t21.
  const struct {
    const char* what;
    BRFindSimilarParams params;
    std::set<QStringList> groups;
  } cases[] = {
      {"10 s apart within a gap of 10", Appearance(0, 10), {{"t0.jpg", "t10.jpg"}}},
      {"11 s apart outside it", Appearance(0, 10, 0), {{"t0.jpg", "t10.jpg"}}},
      {"a gap of 11 chains all timed photos", Appearance(0, 11), {{"t0.jpg", "t10.jpg", "t21.jpg"}}},
      {"31 m apart within 100 m", Appearance(0, 0, 100), {{"t0.jpg", "t10.jpg"}}},
      {"no test switched on", Appearance(0, 0, 0), {}},
  };
  for (const auto& c : cases) {
    const auto [rc, groups] = Run(algorithm, c.params);
    EXPECT_EQ(rc, 0) << c.what;
    EXPECT_EQ(Sorted(groups), c.groups) << c.what;
  }
}

TEST_F(FindSimilarAutoMark, TheKeeperIsTheBestScoredPhotoAndTiesAreKept) {
  using Rule = HMAutoMarkRule;
  // The third value of a rule switches it on or off. The kept list names the photos left unmarked,
  // in the order they were added.
  const struct {
    const char* what;
    std::vector<Rule> rules;
    std::vector<std::pair<QString, Marks>> photos;
    QStringList kept;
  } cases[] = {
      {"raw over its JPEG", Rule::defaultRules(), {{"g1/shot.cr2", Marks()}, {"g1/shot.jpg", Marks()}}, {"g1/shot.cr2"}},
      {"the five-star photos", {{1, Rule::Rating, true, Rule::PreferMoreStars}},
       {{"g2/a.jpg", Stars(3)}, {"g2/b.jpg", Stars(5)}, {"g2/c.jpg", Stars(5)}}, {"g2/b.jpg", "g2/c.jpg"}},
      {"no stars anywhere: nobody marked", {{1, Rule::Rating, true, Rule::PreferMoreStars}},
       {{"g3/a.jpg", Marks()}, {"g3/b.jpg", Marks()}}, {"g3/a.jpg", "g3/b.jpg"}},
      {"a disabled rule adds nothing", {{1, Rule::Rating, false, Rule::PreferMoreStars}},
       {{"g4/a.jpg", Stars(1)}, {"g4/b.jpg", Stars(4)}}, {"g4/a.jpg", "g4/b.jpg"}},
      {"the edited one", {{1, Rule::Edited, true, Rule::PreferEdited}},
       {{"g5/a.jpg", Edited(false)}, {"g5/b.jpg", Edited(true)}}, {"g5/b.jpg"}},
      {"the latest modified", {{1, Rule::ModificationDate, true, Rule::PreferLatest}},
       {{"g6/a.jpg", ModifiedAt(100)}, {"g6/b.jpg", ModifiedAt(300)}, {"g6/c.jpg", ModifiedAt(200)}}, {"g6/b.jpg"}},
      {"the one with a position", {{1, Rule::Location, true, Rule::PreferLocationMetadata}},
       {{"g7/a.jpg", Marks()}, {"g7/b.jpg", At(QString::fromUtf8("1°0'0\" N 1°0'0\" E"))}}, {"g7/b.jpg"}},
  };
  BRFindSimilarParams params;
  for (const auto& c : cases) {
    QVRef<BRFindSimilarResultsGroup> group(new BRFindSimilarResultsGroup());
    // Each case has its own folder, g1 to g7, so no case overwrites the files of another.
    for (const auto& [name, marks] : c.photos) group->addPhoto(Catalogue(name, kNoon, 4000, 3000, {}, marks));
    EXPECT_EQ(BRFindSimilarAutoMarkRulesEngine::computeAutomarkRulesForGroup(params, c.rules, group.get()), 0) << c.what;
    QStringList kept;
    // The engine marks the photos to give up, so the keepers are those left unchecked. With stars
    // 3, 5 and 5 only a.jpg is marked; when all scores are equal, nobody is.
    for (const QVExploreKey& key : group->photos())
      if (!group->isChecked(key)) kept << names.value(key);
    EXPECT_EQ(kept, c.kept) << c.what;
    // The order of the rules changes no score.
    std::vector<Rule> reversed(c.rules.rbegin(), c.rules.rend());
    // A fresh group, so that marks and scores of the first pass cannot carry over. The reversal
    // matters for the default rules; the other cases have a single rule, which reads the same
    // backwards.
    QVRef<BRFindSimilarResultsGroup> again(new BRFindSimilarResultsGroup());
    again->addPhotos(group->photos());
    BRFindSimilarAutoMarkRulesEngine::computeAutomarkRulesForGroup(params, reversed, again.get());
    for (const QVExploreKey& key : group->photos()) EXPECT_EQ(again->score(key), group->score(key)) << c.what;
  }
}

TEST_F(FindSimilarAutoMark, AMarkMadeBeforeIsNeverCleared) {
  QVRef<BRFindSimilarResultsGroup> group(new BRFindSimilarResultsGroup());
  const QVExploreKey best = Catalogue("h/best.jpg", kNoon, 4000, 3000, {}, Stars(5));
  group->addPhoto(best);
  group->addPhoto(Catalogue("h/other.jpg", kNoon, 4000, 3000, {}, Stars(1)));
  // Marks the very photo that the rule would keep. The engine then marks the other one as well, so
  // the whole group ends up marked.
  group->setChecked(best, true);
  BRFindSimilarParams params;
  BRFindSimilarAutoMarkRulesEngine::computeAutomarkRulesForGroup(params, {{1, HMAutoMarkRule::Rating, true, HMAutoMarkRule::PreferMoreStars}},
                                                                 group.get());
  EXPECT_TRUE(group->isChecked(best));
  EXPECT_TRUE(group->isChecked(group->photos()[1]));
}

}  // namespace
}  // namespace findsimilartest
