// Catalogue searches: one table of cases run through the SQL search and the in-memory filter,
// which must both give the expected photos; user text that never changes the statement; the
// limits of saved nodes; the sort types over ties; the custom order kept across a restart.
#include <gtest/gtest.h>

#include <QCollator>
#include <QDir>
#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>

#include <functional>
#include <optional>
#include <tuple>
#include <utility>
#include <vector>

#include "QVExploreFilter.h"
#include "QVExploreFolder.h"
#include "QVExploreParams.h"
#include "QVExplorePhoto.h"
#include "QVExploreResultView.h"
#include "QVExploreSearchNode.h"
#include "QVExploreService.h"
#include "QVExploreSession.h"
#include "QVExploreSmartAlbum2.h"
#include "QVExploreSortParams.h"

#include "CatalogShell.h"

namespace {

using P = QVExploreSearchParams;

// One fixture photo, turned into a catalogue record by SetUp. The name may hold a subfolder, as in
// "sub/e.jpg", but the tests know the photo by its last part, so last parts must stay unique.
struct Photo {
  const char* name;
  int rating;
  int label;
  const char* capture;  // ISO date-time, UTC wall clock; empty for none
  int width;
  int height;
  // The metadata record as it is stored. A key left out means the photo has no such text or
  // number: d.png has an empty record and is the photo that the "is empty" cases rely on.
  QJsonObject props;
};

const QList<Photo>& Photos() {
  // Expected lists across the tests are worked out from these values, so changing one means going
  // through them again. The five ratings differ, while c.nef and d.png share label 0, so a rating
  // sort has no ties and a label sort has one. d.png has no capture date, and c.nef holds letters
  // beyond ASCII, a ligature and the Kelvin sign for the case-folding tests.
  static const QList<Photo> kPhotos{
      {"a.jpg", 5, 1, "2019-06-15T10:00:00", 4000, 3000,
       {{"city", "Zürich"}, {"title", "Lake"}, {"description", "50% off"}, {"artists", QJsonArray{"Ann", "Bo"}},
        {"make", "Canon"}, {"aperture", 2.8}}},
      {"b.jpg", 3, 3, "2020-01-02T20:30:00", 3000, 4000,
       {{"city", "Berlin"}, {"title", "x_y"}, {"description", "it's 50 off"}, {"make", "Nikon"}, {"aperture", 8}}},
      {"c.nef", 0, 0, "2020-12-31T03:00:00", 6000, 4000,
       {{"city", "ÅNGSTRÖM"}, {"description", QString::fromUtf8("Straße \uFB01nal \u212Aelvin")}}},
      {"d.png", 4, 0, "", 100, 100, {}},
      {"sub/e.jpg", 2, 5, "2021-03-01T12:00:00", 2000, 1000, {{"title", "Über"}}},
  };
  return kPhotos;
}

// One node joining two others (either may be null) by a node operation.
QVExploreSearchNode* Join(int op, QVExploreSearchNode* left, QVExploreSearchNode* right);

// Gives each test a fresh catalogue in its own temporary folder, holding the photos above, four
// keywords and one album. Tests build a node with Leaf and Join, then ask Search for the SQL
// answer and Filter for the in-memory one. Both lean on keys, which a test must keep up to date
// when it adds or deletes photos.
class CatalogSearch : public ::testing::Test {
 protected:
  void SetUp() override {
    Start();
    // Just the folders are made on disk. The photos are records without a file behind them, so
    // nothing in these tests may depend on reading an image.
    QDir().mkpath(dir.path() + "/photos/sub");
    QVExploreBaseItem* root = nullptr;
    ASSERT_EQ(service->discoverFolder(QVQtPath(dir.path() + "/photos", true), &root), 0);
    // discoverFolder hands out a reference that has to be released, so the key is taken first.
    // Searches by parent folder use it later.
    rootKey = root->key();
    root->Release();
    for (const Photo& p : Photos()) {
      auto* photo = new QVExplorePhoto();
      photo->setPath(QVQtPath(dir.path() + "/photos/" + p.name));
      photo->setRating(p.rating);
      photo->setLabel(p.label);
      if (*p.capture) photo->setCaptureDate(QDateTime::fromString(p.capture, Qt::ISODate).toUTC());
      // The date and time parts are taken as written and marked UTC, so "2019-06-15T10:00:00"
      // stays ten o'clock on that day in whatever time zone the test runs. The expected answers by
      // day, season and time of day depend on that.
      if (*p.capture) photo->setCaptureDate(QDateTime(QDateTime::fromString(p.capture, Qt::ISODate).date(),
                                                      QDateTime::fromString(p.capture, Qt::ISODate).time(), Qt::UTC));
      photo->setSize(p.width, p.height);
      photo->setMetadata(p.props);
      ASSERT_EQ(service->update(photo, 0, "test"), 0);
      // Comes after update, which gives the new photo its key. section('/', -1) keeps what follows
      // the last slash, so "sub/e.jpg" is filed as "e.jpg".
      keys.insert(QString(p.name).section('/', -1), photo->key());
      photo->Release();
    }
    // Keywords and an album, as the organisation writes them.
    const QString db = service->databasePath();
    // The shell writes to the same database file from outside the service, so the service is
    // paused until the rows are in.
    service->pause();
    // Keyword 3 lies below 2, which lies below 1. a.jpg is linked to 3 and b.jpg to 2, so "Places"
    // finds both through its descendants although no photo is linked to 1 itself; c.nef has
    // "People". The album holds a.jpg and e.jpg. The percent sign in 'Trip 50%' is followed by a
    // quote and not by a digit, so arg() leaves it alone.
    Shell(db, QString("INSERT INTO keyword (id, parent_id, name, path) VALUES (1, NULL, 'Places', 'Places'), "
                      "(2, 1, 'Europe', 'Places|Europe'), (3, 2, 'Köln', 'Places|Europe|Köln'), "
                      "(4, NULL, 'People', 'People');"
                      "INSERT INTO photo_keyword (item_id, keyword_id) VALUES (%1, 3), (%2, 2), (%3, 4);"
                      "INSERT INTO item (id, type, name) VALUES (900000, 3, 'Trip 50%');"
                      "INSERT INTO album_member (album_id, item_id) VALUES (900000, %1), (900000, %4);")
                  .arg(keys["a.jpg"].identifier())
                  .arg(keys["b.jpg"].identifier())
                  .arg(keys["c.nef"].identifier())
                  .arg(keys["e.jpg"].identifier()));
    service->resume();
  }
  // Kept apart from SetUp so that a test can shut the service down and open the same datastore
  // again. It uses the same service pointer, so the shared instance must outlive shutdown().
  void Start() {
    QVExploreParams params;
    params.set(QVExploreParams::kDatastoreLocation,
               QVariant::fromValue(QVQtPath(dir.path() + "/ExploreService", true)));
    bool upgrade = false;
    ASSERT_EQ(service->initialize(nullptr, &params, false, upgrade), 0);
  }
  // The service is shut down while dir still exists: the temporary folder goes with the fixture's
  // members, after this has run, so no open database loses its files.
  void TearDown() override {
    service->flushMessagesAndShutdownBus();
    QVExploreService::shutdown();
  }
  // The names in the order of the view, ties and sort included. Each itemAtCopy hands out a
  // reference that is released here. An item that cannot be read is reported as a failure and left
  // out, so the list gets shorter instead of the test crashing.
  QStringList Names(const QVExploreResultView* view) {
    QStringList names;
    for (int k = 0; k < view->count(); ++k) {
      QVExploreBaseItem* item = nullptr;
      EXPECT_EQ(view->itemAtCopy(k, 0, &item), 0);
      if (!item) continue;
      names.append(item->name());
      item->Release();
    }
    return names;
  }
  // Runs the SQL engine and keeps the order of the result, so callers that care only about which
  // photos are found sort the list first. Both arguments may be null: a null node finds every
  // photo, and a null sort leaves the service's default order.
  QStringList Search(const QVExploreSearchNode* node, const QVExploreSortParams* sort = nullptr) {
    QVExploreResultView* view = nullptr;
    EXPECT_EQ(service->searchAdvancedSync(node, sort, &view), 0);
    const QStringList names = Names(view);
    view->Release();
    return names;
  }
  // Runs the in-memory engine over the photos in keys, one readCopy and one match each. Folders,
  // albums and rows a test adds through the shell are not in keys and so never appear here. One
  // set of filter tools serves the whole pass.
  QStringList Filter(const QVExploreSearchNode* node) {
    QVExploreFilterTools* tools = service->createToolsForFilter();
    QStringList names;
    for (auto it = keys.constBegin(); it != keys.constEnd(); ++it) {
      QVExploreBaseItem* item = nullptr;
      EXPECT_EQ(service->readCopy(it.value(), 0, &item), 0);
      // readCopy can succeed and still give no item, as for a photo marked removed, so the pointer
      // is tested before the match. Such a photo counts as not found.
      if (item && QVExploreFilter::matchAdvanced(node, item, true, true, tools)) names.append(item->name());
      if (item) item->Release();
    }
    tools->Release();
    return names;
  }
  // The SQL search and the in-memory filter both find exactly `expected`, in any order.
  void ExpectBothEngines(const QVExploreSearchNode* node, QStringList expected, const std::string& what) {
    // The statement has its own order and Filter goes by the file names in the map, so the three
    // lists are sorted before they are compared.
    QStringList sql = Search(node), memory = Filter(node);
    sql.sort();
    memory.sort();
    expected.sort();
    EXPECT_EQ(sql, expected) << what;
    EXPECT_EQ(memory, expected) << what << " (in memory)";
  }
  // A "none" node over `node` finds every photo but `hits`.
  void ExpectNoneFindsTheRest(QVExploreSearchNode* node, const QStringList& hits, const std::string& what) {
    // Join gives up the caller's reference to node, and releasing none at the end lets the tree
    // go. A caller must not use or release node after this call, which is why the tests make it
    // their last step with a node.
    QVExploreSearchNode* none = Join(QVExploreSearchNode::kOpNone, node, nullptr);
    // The rest is worked out from keys, not from another search: with eleven photos and one hit,
    // the "none" node must find the other ten, including those that have no value in the tested
    // field.
    QStringList others = keys.keys();
    for (const QString& hit : hits) others.removeAll(hit);
    QStringList rest = Search(none);
    rest.sort();
    others.sort();
    EXPECT_EQ(rest, others) << what << " (none)";
    none->Release();
  }
  QTemporaryDir dir;
  QVExploreService* service = QVExploreService::sharedInstance();
  QVExploreKey rootKey;
  // From the last part of the file name to the photo's key. It decides which photos Filter reads
  // and which ones a "none" node must find.
  QMap<QString, QVExploreKey> keys;
};

// A node with criteria and no children. The caller owns the reference and must release it or pass
// it to Join.
QVExploreSearchNode* Leaf(const std::function<void(P&)>& fill) {
  auto* node = new QVExploreSearchNode();
  fill(node->leftParams());
  return node;
}

// Takes over the references of its children, so a leaf can be built right in the argument list and
// the whole tree goes with one Release of the result. The cases below pass 1 for all, 2 for any
// and 3 for none.
QVExploreSearchNode* Join(int op, QVExploreSearchNode* left, QVExploreSearchNode* right) {
  auto* node = new QVExploreSearchNode();
  node->setOperation(op);
  node->setLeftNode(left);
  node->setRightNode(right);
  if (left) left->Release();
  if (right) right->Release();
  return node;
}

// The second value is the other end of a range and stays an invalid QVariant for operators that
// take one value. Numbers may come as text, as in V("4"), or as numbers, as in V(1).
P::_Value V(const QVariant& a, const QVariant& b = QVariant()) { return P::_Value(a, b); }

struct Case {
  const char* what;
  // Builds the node when the case runs and hands its reference to the loop, which releases it.
  std::function<QVExploreSearchNode*(const CatalogSearch&)> node;
  QStringList expected;  // sorted
};

// Every case is answered three times: by the statement, by the filter, and by the statement again
// for the node written to JSON and read back. A case thus checks the meaning of a criterion and
// its saved form together, and a new kind of criterion needs just one more row.
TEST_F(CatalogSearch, BothEnginesAnswerEveryCaseAlike) {
  const QVExploreKey root = rootKey;
  QVExploreKey sub;
  // The subfolder was never discovered by itself; it is in the catalogue through e.jpg's path, so
  // its key is asked for as that photo's parent.
  ASSERT_EQ(service->getParentKey(keys["e.jpg"], &sub), 0);
  const QList<Case> cases{
      {"empty node", [](auto&) { return new QVExploreSearchNode(); }, {"a.jpg", "b.jpg", "c.nef", "d.png", "e.jpg"}},
      {"rating >= 4", [](auto&) { return Leaf([](P& p) { p.setRating(V("4"), kSearchOpGreaterThanOrEqual); }); },
       {"a.jpg", "d.png"}},
      {"rating is not 3", [](auto&) { return Leaf([](P& p) { p.setRating(V("3"), kSearchOpIsNot); }); },
       {"a.jpg", "c.nef", "d.png", "e.jpg"}},
      {"rating in range 2..3", [](auto&) { return Leaf([](P& p) { p.setRating(V("3", "2"), kSearchOpInRange); }); },
       {"b.jpg", "e.jpg"}},
      {"rating < 1", [](auto&) { return Leaf([](P& p) { p.setRating(V(1), kSearchOpLessThan); }); }, {"c.nef"}},
      {"labels red or purple",
       [](auto&) { return Leaf([](P& p) { p.setLabels({"Red", "Purple"}, kSearchOpIs); }); }, {"a.jpg", "e.jpg"}},
      {"labels none", [](auto&) { return Leaf([](P& p) { p.setLabels({"None"}, kSearchOpIs); }); },
       {"c.nef", "d.png"}},
      {"labels is empty", [](auto&) { return Leaf([](P& p) { p.setLabels({}, kSearchOpIsEmpty); }); },
       {"c.nef", "d.png"}},
      {"city contains non-ASCII fold",
       [](auto&) { return Leaf([](P& p) { p.setCity("ångst", kSearchOpContains); }); }, {"c.nef"}},
      {"city is zürich any case", [](auto&) { return Leaf([](P& p) { p.setCity("ZÜRICH", kSearchOpIs); }); },
       {"a.jpg"}},
      {"city is empty", [](auto&) { return Leaf([](P& p) { p.setCity("", kSearchOpIsEmpty); }); },
       {"d.png", "e.jpg"}},
      {"city does not contain r",
       [](auto&) { return Leaf([](P& p) { p.setCity("r", kSearchOpDoesNotContain); }); }, {"d.png", "e.jpg"}},
      {"description contains 50%",
       [](auto&) { return Leaf([](P& p) { p.setDescription("50%", kSearchOpContains); }); }, {"a.jpg"}},
      {"title contains _", [](auto&) { return Leaf([](P& p) { p.setDescription("_", kSearchOpContains); }); }, {}},
      {"everything contains _", [](auto&) { return Leaf([](P& p) { p.setEverything("x_", kSearchOpContains); }); },
       {"b.jpg"}},
      {"description contains quote",
       [](auto&) { return Leaf([](P& p) { p.setDescription("it's", kSearchOpStartsWith); }); }, {"b.jpg"}},
      {"description starts with '' (every photo, described or not)",
       [](auto&) { return Leaf([](P& p) { p.setDescription("", kSearchOpStartsWith); }); },
       {"a.jpg", "b.jpg", "c.nef", "d.png", "e.jpg"}},
      {"description ends with '' (every photo, described or not)",
       [](auto&) { return Leaf([](P& p) { p.setDescription("", kSearchOpEndsWith); }); },
       {"a.jpg", "b.jpg", "c.nef", "d.png", "e.jpg"}},
      {"description contains STRAßE (a term beyond ASCII)",
       [](auto&) { return Leaf([](P& p) { p.setDescription("STRAßE", kSearchOpContains); }); }, {"c.nef"}},
      {"description contains strasse (ß folds to itself alone)",
       [](auto&) { return Leaf([](P& p) { p.setDescription("STRASSE", kSearchOpContains); }); }, {}},
      {"everything contains nal kel (a ligature and the Kelvin sign around it)",
       [](auto&) { return Leaf([](P& p) { p.setEverything("NAL Kel", kSearchOpContains); }); }, {"c.nef"}},
      {"description contains kelvin (the Kelvin sign folds to k)",
       [](auto&) { return Leaf([](P& p) { p.setDescription("KELVIN", kSearchOpEndsWith); }); }, {"c.nef"}},
      {"description does not contain strasse",
       [](auto&) { return Leaf([](P& p) { p.setDescription("strasse", kSearchOpDoesNotContain); }); },
       {"a.jpg", "b.jpg", "c.nef", "d.png", "e.jpg"}},
      {"name contains two characters", [](auto&) { return Leaf([](P& p) { p.setName("B.", kSearchOpContains); }); },
       {"b.jpg"}},
      {"name injection", [](auto&) { return Leaf([](P& p) { p.setName("x' OR 1=1 --", kSearchOpContains); }); },
       {}},
      {"name ends with .jpg", [](auto&) { return Leaf([](P& p) { p.setName(".JPG", kSearchOpEndsWith); }); },
       {"a.jpg", "b.jpg", "e.jpg"}},
      {"author contains bo", [](auto&) { return Leaf([](P& p) { p.setAuthor("bo", kSearchOpContains); }); },
       {"a.jpg"}},
      {"camera make is nikon", [](auto&) { return Leaf([](P& p) { p.setCameraMake("nikon", kSearchOpIs); }); },
       {"b.jpg"}},
      {"aperture fraction <= 11/2",
       [](auto&) { return Leaf([](P& p) { p.setAperture(V("11/2"), kSearchOpLessThanOrEqual); }); }, {"a.jpg"}},
      {"aperture is empty", [](auto&) { return Leaf([](P& p) { p.setAperture(V(QVariant()), kSearchOpIsEmpty); }); },
       {"c.nef", "d.png", "e.jpg"}},
      {"width > 3000", [](auto&) { return Leaf([](P& p) { p.setWidth(V("3000"), kSearchOpGreaterThan); }); },
       {"a.jpg", "c.nef"}},
      {"long edge is 4000", [](auto&) { return Leaf([](P& p) { p.setLongEdge(V("4000"), kSearchOpIs); }); },
       {"a.jpg", "b.jpg"}},
      {"megapixels >= 12", [](auto&) { return Leaf([](P& p) { p.setMegapixels(V("12"), kSearchOpGreaterThanOrEqual); }); },
       {"a.jpg", "b.jpg", "c.nef"}},
      {"orientation portrait", [](auto&) { return Leaf([](P& p) { p.setOrientation(2, kSearchOpIs); }); },
       {"b.jpg"}},
      {"orientation square", [](auto&) { return Leaf([](P& p) { p.setOrientation(3, kSearchOpIs); }); },
       {"d.png"}},
      {"file type raw", [](auto&) { return Leaf([](P& p) { p.setFileType(1, kSearchOpIs); }); }, {"c.nef"}},
      {"file type not jpeg", [](auto&) { return Leaf([](P& p) { p.setFileType(4, kSearchOpIsNot); }); },
       {"c.nef", "d.png"}},
      {"capture in range, both days included",
       [](auto&) {
         // c.nef was taken at 03:00 on 31 December, later than the midnight that begins the last
         // day. It is found only if the range runs to the end of that day.
         return Leaf([](P& p) { p.setCaptureDate(V(QDate(2020, 1, 2), QDate(2020, 12, 31)), kSearchOpInRange); });
       },
       {"b.jpg", "c.nef"}},
      {"capture is a day", [](auto&) { return Leaf([](P& p) { p.setCaptureDate(V(QDate(2019, 6, 15)), kSearchOpIs); }); },
       {"a.jpg"}},
      {"capture before a day",
       [](auto&) { return Leaf([](P& p) { p.setCaptureDate(V("2020-01-02"), kSearchOpLessThan); }); }, {"a.jpg"}},
      {"capture is empty", [](auto&) { return Leaf([](P& p) { p.setCaptureDate(V(QVariant()), kSearchOpIsEmpty); }); },
       {"d.png"}},
      {"capture repeated annually",
       [](auto&) { return Leaf([](P& p) { p.setCaptureDate(V(QDate(1999, 12, 31)), kSearchOpRepeatedAnnually); }); },
       {"c.nef"}},
      {"capture in the last 3 days", [](auto&) { return Leaf([](P& p) { p.setCaptureDate(V("3"), kSearchOpInTheLast); }); },
       {}},
      {"capture not in the last 3 days",
       [](auto&) { return Leaf([](P& p) { p.setCaptureDate(V("3"), kSearchOpNotInTheLast); }); },
       {"a.jpg", "b.jpg", "c.nef", "d.png", "e.jpg"}},
      {"time of day evening", [](auto&) { return Leaf([](P& p) { p.setTimeOfDay(3, kSearchOpIs); }); }, {"b.jpg"}},
      {"season winter (first set)", [](auto&) { return Leaf([](P& p) { p.setSeason(1, kSearchOpIs); }); },
       {"b.jpg", "c.nef"}},
      {"season winter (second set)", [](auto&) { return Leaf([](P& p) { p.setSeason(5, kSearchOpIs); }); },
       {"a.jpg"}},
      {"keyword Places|Europe with descendants",
       [](auto&) { return Leaf([](P& p) { p.addHierarchicalKeyword(" Places | Europe ", kSearchOpIs); }); },
       {"a.jpg", "b.jpg"}},
      {"keyword is not People",
       [](auto&) { return Leaf([](P& p) { p.addHierarchicalKeyword("People", kSearchOpIsNot); }); },
       {"a.jpg", "b.jpg", "d.png", "e.jpg"}},
      {"keyword contains köln",
       [](auto&) { return Leaf([](P& p) { p.addHierarchicalKeyword("KÖLN", kSearchOpContains); }); }, {"a.jpg"}},
      {"no keywords", [](auto&) { return Leaf([](P& p) { p.setHierarchicalKeywordOperator(kSearchOpIsEmpty); }); },
       {"d.png", "e.jpg"}},
      // A keyword with a one-day range: the range's photos are fewer, so the keyword's photos are
      // found among them (the narrowed list the search drives from).
      {"keyword with children, one day, rating >= 3 (range drives)",
       [](auto&) {
         return Leaf([](P& p) {
           // a.jpg is linked to "Places|Europe|Köln", two levels below the keyword asked for. It
           // is also the one photo taken on that day, and its rating 5 passes the last test.
           p.addHierarchicalKeyword("Places", kSearchOpIs);
           p.setCaptureDate(V(QDate(2019, 6, 15), QDate(2019, 6, 15)), kSearchOpInRange);
           p.setRating(V("3"), kSearchOpGreaterThanOrEqual);
         });
       },
       {"a.jpg"}},
      {"keyword, one day, a rating its only photo lacks (range drives)",
       [](auto&) {
         return Leaf([](P& p) {
           p.addHierarchicalKeyword("Places", kSearchOpIs);
           // The day holds b.jpg alone, which has the keyword but a rating of 3. Narrowing the
           // keyword by the day must not lose the rating test, or b.jpg would be found.
           p.setCaptureDate(V(QDate(2020, 1, 2), QDate(2020, 1, 2)), kSearchOpInRange);
           p.setRating(V("4"), kSearchOpGreaterThanOrEqual);
         });
       },
       {}},
      {"two keywords that must both match, a year (range drives)",
       [](auto&) {
         return Leaf([](P& p) {
           p.addHierarchicalKeyword("Places", kSearchOpIs);
           // a.jpg has one link, to Köln, and still satisfies both keywords because each includes
           // what lies below it. b.jpg satisfies both too and is kept out by its date in 2020.
           p.addHierarchicalKeyword("Places|Europe", kSearchOpIs);
           p.setCaptureDate(V(QDate(2019, 1, 1), QDate(2019, 12, 31)), kSearchOpInRange);
         });
       },
       {"a.jpg"}},
      {"keyword and range in two leaves of all (range drives)",
       [](auto&) {
         // The keyword and the range stand in different leaves, so the search has to look across
         // the children of the "all" node to narrow one by the other. "Places" gives a.jpg and
         // b.jpg, and the day with rating 3 or more leaves b.jpg.
         return Join(1, Leaf([](P& p) { p.addHierarchicalKeyword("Places", kSearchOpIs); }),
                     Leaf([](P& p) {
                       p.setCaptureDate(V(QDate(2020, 1, 2), QDate(2020, 1, 2)), kSearchOpInRange);
                       p.setRating(V("3"), kSearchOpGreaterThanOrEqual);
                     }));
       },
       {"b.jpg"}},
      {"keyword and range under any: neither narrows the other",
       [](auto&) {
         // Within the first leaf both criteria must hold, which gives a.jpg. c.nef comes from the
         // second leaf by its rating 0; it was taken in December 2020, so it would be lost if the
         // one-day range were applied to the whole "any" node.
         return Join(2, Leaf([](P& p) {
                       p.addHierarchicalKeyword("Places", kSearchOpIs);
                       p.setCaptureDate(V(QDate(2019, 6, 15), QDate(2019, 6, 15)), kSearchOpInRange);
                     }),
                     Leaf([](P& p) { p.setRating(V("0"), kSearchOpIs); }));
       },
       {"a.jpg", "c.nef"}},
      {"keyword with no photos (an empty list), one day",
       [](auto&) {
         return Leaf([](P& p) {
           // No such keyword exists. It has to match nothing, not drop out of the search: a.jpg
           // was taken on that day and would be found by the range alone.
           p.addHierarchicalKeyword("Nowhere", kSearchOpIs);
           p.setCaptureDate(V(QDate(2019, 6, 15), QDate(2019, 6, 15)), kSearchOpInRange);
         });
       },
       {}},
      {"keyword is not, with a one-day range",
       [](auto&) {
         return Leaf([](P& p) {
           // The range holds b.jpg and c.nef. b.jpg is below "Places" and goes, and c.nef stays
           // because its only keyword is "People".
           p.addHierarchicalKeyword("Places", kSearchOpIsNot);
           p.setCaptureDate(V(QDate(2020, 1, 2), QDate(2020, 12, 31)), kSearchOpInRange);
         });
       },
       {"c.nef"}},
      {"album name contains 50%", [](auto&) { return Leaf([](P& p) { p.setAlbum("50%", kSearchOpContains); }); },
       {"a.jpg", "e.jpg"}},
      {"album name contains 5_", [](auto&) { return Leaf([](P& p) { p.setAlbum("5_", kSearchOpContains); }); }, {}},
      {"types video", [](auto&) { return Leaf([](P& p) { p.setTypes({7}); }); }, {}},
      {"types photo", [](auto&) { return Leaf([](P& p) { p.setTypes({2}); }); },
       {"a.jpg", "b.jpg", "c.nef", "d.png", "e.jpg"}},
      {"like flag not set", [](auto&) { return Leaf([](P& p) { p.setUserFlags({0}, kSearchOpIs); }); },
       {"a.jpg", "b.jpg", "c.nef", "d.png", "e.jpg"}},
      {"edit bit set", [](auto&) { return Leaf([](P& p) { p.setNdeSettings(8, kSearchOpIsTrue); }); }, {}},
      {"face count is empty (nothing stored)",
       [](auto&) { return Leaf([](P& p) { p.setFaceCount(V(QVariant()), kSearchOpIsEmpty); }); },
       {"a.jpg", "b.jpg", "c.nef", "d.png", "e.jpg"}},
      {"AI class is anything (nothing stored)",
       [](auto&) { return Leaf([](P& p) { p.setAIClass("cat", kSearchOpIs); }); }, {}},
      {"unknown field only: matches as empty",
       [](auto&) {
         return Leaf([](P& p) {
           // setCriterion takes a field number and an operator that the typed setters do not
           // offer. Neither criterion constrains the search, in either engine, so the node finds
           // all five photos like the empty node in the first case. Both must also survive the
           // trip through JSON.
           P::Criterion c;
           c.field = 99;
           c.op = 1;
           p.setCriterion(c);
           P::Criterion d;
           d.field = QVExploreSearch::kFieldRating;
           d.op = 2;  // no such operator for a number
           d.value.first = "3";
           p.setCriterion(d);
         });
       },
       {"a.jpg", "b.jpg", "c.nef", "d.png", "e.jpg"}},
      {"all: rating >= 3 and city contains r (Ö folds, R too)",
       [](auto&) {
         // The rating gives a.jpg, b.jpg and d.png. The letter gives a.jpg (Zürich), b.jpg
         // (Berlin) and c.nef (ÅNGSTRÖM, whose capital R has to fold). Both hold for a.jpg and
         // b.jpg.
         return Join(1, Leaf([](P& p) { p.setRating(V("3"), kSearchOpGreaterThanOrEqual); }),
                     Leaf([](P& p) { p.setCity("r", kSearchOpContains); }));
       },
       {"a.jpg", "b.jpg"}},
      {"any: rating 5 or label purple",
       [](auto&) {
         return Join(2, Leaf([](P& p) { p.setRating(V("5"), kSearchOpIs); }),
                     Leaf([](P& p) { p.setLabels({"Purple"}, kSearchOpIs); }));
       },
       {"a.jpg", "e.jpg"}},
      {"none of: rating 5, keyword People",
       [](auto&) {
         // The "none" node has a single child, an "any" that finds a.jpg by its rating and c.nef
         // by its keyword. What neither alternative finds is left: b.jpg, d.png and e.jpg.
         return Join(3, Join(2, Leaf([](P& p) { p.setRating(V("5"), kSearchOpIs); }),
                             Leaf([](P& p) { p.addHierarchicalKeyword("People", kSearchOpIs); })),
                     nullptr);
       },
       {"b.jpg", "d.png", "e.jpg"}},
      {"disabled node constrains nothing",
       [](auto&) {
         QVExploreSearchNode* n = Leaf([](P& p) { p.setRating(V("5"), kSearchOpIs); });
         // With the node enabled the rating would leave a.jpg alone. Disabled, it must let every
         // photo through, not reject them all.
         n->setEnabled(false);
         return n;
       },
       {"a.jpg", "b.jpg", "c.nef", "d.png", "e.jpg"}},
      {"parent without recursion",
       [root](auto&) { return Leaf([root](P& p) { p.setParent(root); }); }, {"a.jpg", "b.jpg", "c.nef", "d.png"}},
      {"parent with recursion",
       [root](auto&) {
         return Leaf([root](P& p) {
           p.setParent(root);
           // The case before, with the same parent and without this flag, leaves e.jpg out because
           // it lies in the subfolder.
           p.setRecursive(true);
         });
       },
       {"a.jpg", "b.jpg", "c.nef", "d.png", "e.jpg"}},
      {"subfolder", [sub](auto&) { return Leaf([sub](P& p) { p.setParent(sub); }); }, {"e.jpg"}},
      {"album", [](auto&) { return Leaf([](P& p) { p.setAlbumKey(QVExploreKey(1, 900000)); }); },
       {"a.jpg", "e.jpg"}},
      {"catalogue flag", [](auto&) { return Leaf([](P& p) { p.setCatalog(true); }); },
       {"a.jpg", "b.jpg", "c.nef", "d.png", "e.jpg"}},
      {"catalogue of another root", [](auto&) { return Leaf([](P& p) { p.setCatalogKey(QVExploreKey(1, 899999)); }); },
       {}},
  };
  for (const Case& c : cases) {
    QVExploreSearchNode* node = c.node(*this);
    QStringList sql = Search(node);
    QStringList memory = Filter(node);
    sql.sort();
    memory.sort();
    QStringList expected = c.expected;
    expected.sort();
    // The sorted names are joined into one text so that a mismatch prints as two short lines to
    // compare.
    EXPECT_EQ(sql.join(","), expected.join(",")) << c.what;
    EXPECT_EQ(memory.join(","), expected.join(",")) << c.what << " (in memory)";
    // The node read back from its JSON form gives the same answer.
    auto* again = new QVExploreSearchNode();
    // The two nodes must agree in their text form as well as in their answer, so a member lost on
    // the way shows up even where it would not change which photos are found.
    EXPECT_EQ(again->loadJson(node->createData()), 0) << c.what;
    EXPECT_EQ(again->toString(), node->toString()) << c.what;
    QStringList reloaded = Search(again);
    reloaded.sort();
    EXPECT_EQ(reloaded.join(","), expected.join(",")) << c.what << " (reloaded)";
    again->Release();
    node->Release();
  }
}

// A city counts only when the record holds it as a text that is not empty. The empty text, the
// number 5 and the list holding "Berlin" are no city, while two blanks are one. The later records
// check that a photo's place follows its record, both to a new city and to none.
TEST_F(CatalogSearch, TheCityIsSearchedThroughEachPhotosPlace) {
  // Records whose city is not a plain text (empty, blank, a number, a list), a city that folds
  // like another, and one with LIKE's characters, beside the fixture's five photos.
  const QList<std::pair<const char*, QJsonObject>> more{
      {"f.jpg", {{"city", ""}}},
      {"g.jpg", {{"city", 5}}},
      {"h.jpg", {{"city", QJsonArray{"Berlin"}}}},
      {"i.jpg", {{"city", "  "}}},
      {"j.jpg", {{"city", "berlin"}, {"title", "Berlin"}}},
      {"k.jpg", {{"city", "50%_Town"}}},
  };
  for (const auto& [name, props] : more) {
    auto* photo = new QVExplorePhoto();
    photo->setPath(QVQtPath(dir.path() + "/photos/" + name));
    photo->setMetadata(props);
    ASSERT_EQ(service->update(photo, 0, "test"), 0);
    // Filter and the "none" check go by keys, so each added photo must be entered here or the two
    // engines would be compared over different photos.
    keys.insert(name, photo->key());
    photo->Release();
  }
  // Moved from Berlin to Köln by a later record; e.jpg gets no city by its new record.
  for (const auto& [name, props] : QList<std::pair<QString, QJsonObject>>{
           {"b.jpg", {{"city", "Köln"}, {"title", "x_y"}}}, {"e.jpg", {{"title", "Über"}}}}) {
    QVExploreBaseItem* item = nullptr;
    ASSERT_EQ(service->readCopy(keys[name], 0, &item), 0);
    // setMetadata replaces the record as a whole. b.jpg therefore keeps its title only because it
    // is named again, and e.jpg ends up without a city because its new record has none.
    static_cast<QVExplorePhoto*>(item)->setMetadata(props);
    ASSERT_EQ(service->update(item, 0, "test"), 0);
    item->Release();
  }
  struct CityCase {
    const char* what;
    const char* text;
    int op;
    QStringList expected;  // sorted
  };
  // After the changes six photos have a city: a.jpg (Zürich), b.jpg (Köln), c.nef (ÅNGSTRÖM),
  // i.jpg (two blanks), j.jpg (berlin) and k.jpg (50%_Town). The other five have none. "Is empty"
  // and "is not empty" must therefore split the eleven photos 5 to 6, and photos without a city
  // pass "is not" and "does not contain".
  const QList<CityCase> cases{
      {"is, any case", "BERLIN", kSearchOpIs, {"j.jpg"}},
      {"is, moved away", "Köln", kSearchOpIs, {"b.jpg"}},
      {"is not", "berlin", kSearchOpIsNot,
       {"a.jpg", "b.jpg", "c.nef", "d.png", "e.jpg", "f.jpg", "g.jpg", "h.jpg", "i.jpg", "k.jpg"}},
      {"is the empty text", "", kSearchOpIs, {"d.png", "e.jpg", "f.jpg", "g.jpg", "h.jpg"}},
      {"is not the empty text", "", kSearchOpIsNot, {"a.jpg", "b.jpg", "c.nef", "i.jpg", "j.jpg", "k.jpg"}},
      {"is empty", "", kSearchOpIsEmpty, {"d.png", "e.jpg", "f.jpg", "g.jpg", "h.jpg"}},
      {"is not empty", "", kSearchOpIsNotEmpty, {"a.jpg", "b.jpg", "c.nef", "i.jpg", "j.jpg", "k.jpg"}},
      {"contains", "r", kSearchOpContains, {"a.jpg", "c.nef", "j.jpg"}},
      {"contains nothing", "", kSearchOpContains,
       {"a.jpg", "b.jpg", "c.nef", "d.png", "e.jpg", "f.jpg", "g.jpg", "h.jpg", "i.jpg", "j.jpg", "k.jpg"}},
      {"does not contain", "l", kSearchOpDoesNotContain,
       {"a.jpg", "c.nef", "d.png", "e.jpg", "f.jpg", "g.jpg", "h.jpg", "i.jpg", "k.jpg"}},
      {"contains LIKE's characters", "%_t", kSearchOpContains, {"k.jpg"}},
      {"contains %", "%", kSearchOpContains, {"k.jpg"}},
      {"starts with, folded", "ångs", kSearchOpStartsWith, {"c.nef"}},
      {"ends with", "LN", kSearchOpEndsWith, {"b.jpg"}},
      {"a number is no city", "5", kSearchOpIs, {}},
  };
  for (const CityCase& c : cases) {
    QVExploreSearchNode* node = Leaf([&](P& p) { p.setCity(c.text, c.op); });
    ExpectBothEngines(node, c.expected, c.what);
    // Inside another criterion's "none" node, and the order of another sort.
    ExpectNoneFindsTheRest(node, c.expected, c.what);
  }
  // Each photo's place is its record's city, as the sqlite3 shell reads it there.
  EXPECT_EQ(Shell(service->databasePath(),
                  "SELECT count(*) FROM photo p WHERE place_id IS NOT (SELECT d.id FROM dict d WHERE d.kind = 4 AND "
                  "d.value = CASE WHEN json_valid(p.props) AND json_type(p.props, '$.city') = 'text' THEN "
                  "json_extract(p.props, '$.city') END); SELECT count(*) FROM photo WHERE place_id IS NOT NULL;"),
            QByteArray("0\n6\n"));
}

// The same rules as for the city, checked for five more texts, each kept in a column of its own.
// One table serves all of them, since a case names the setter it calls. The expected lists hold
// after the later records of g.jpg and a.jpg, not for the records as first written.
TEST_F(CatalogSearch, TheOtherRecordTextsAreSearchedThroughTheirColumns) {
  // Records with a country, state, sublocation and camera make and model, some not plain texts
  // (empty, blank, a number, a list), texts that fold alike, LIKE's characters; the fixture's a.jpg
  // and b.jpg name their makes.
  const QList<std::pair<const char*, QJsonObject>> more{
      {"f.jpg",
       {{"country", ""}, {"state", 5}, {"sublocation", QJsonArray{"Mitte"}}, {"make", "  "}, {"model", "EOS R5"}}},
      {"g.jpg",
       {{"country", "Deutschland"},
        {"state", "Bayern"},
        {"sublocation", "Altstadt"},
        {"make", "canon"},
        {"model", "Z 6_II"}}},
      {"h.jpg", {{"country", "Österreich"}, {"state", "Tirol"}, {"model", "50%"}}},
      {"i.jpg", {{"country", "deutschland"}, {"state", ""}, {"make", "Nikon"}, {"model", 7}}},
  };
  for (const auto& [name, props] : more) {
    auto* photo = new QVExplorePhoto();
    photo->setPath(QVQtPath(dir.path() + "/photos/" + name));
    photo->setMetadata(props);
    ASSERT_EQ(service->update(photo, 0, "test"), 0);
    keys.insert(name, photo->key());
    photo->Release();
  }
  // Later records: g.jpg moves to France and keeps only its make (in another case); a.jpg's new
  // record names a country and no make.
  for (const auto& [name, props] :
       QList<std::pair<QString, QJsonObject>>{{"g.jpg", {{"country", "France"}, {"make", "Canon"}}},
                                              {"a.jpg", {{"city", "Zürich"}, {"country", "Schweiz"}}}}) {
    QVExploreBaseItem* item = nullptr;
    ASSERT_EQ(service->readCopy(keys[name], 0, &item), 0);
    // The new record stands in place of the old one. g.jpg loses its state, sublocation and model
    // this way, and a.jpg loses its make, which several cases below count on.
    static_cast<QVExplorePhoto*>(item)->setMetadata(props);
    ASSERT_EQ(service->update(item, 0, "test"), 0);
    item->Release();
  }
  const QStringList all{"a.jpg", "b.jpg", "c.nef", "d.png", "e.jpg", "f.jpg", "g.jpg", "h.jpg", "i.jpg"};
  // Writes an expected list by the photos it lacks, for the operators that most photos pass. It
  // keeps the order of all.
  const auto allBut = [&](const QStringList& out) {
    QStringList rest = all;
    for (const QString& name : out) rest.removeAll(name);
    return rest;
  };
  using Set = void (P::*)(const QString&, int32_t);
  struct TextCase {
    const char* what;
    // A pointer to the setter of the tested field. The five setters share one signature, so the
    // loop can call any of them in the same way.
    Set set;
    const char* text;
    int op;
    QStringList expected;  // sorted
  };
  // What the columns hold by now: the countries Schweiz (a.jpg), France (g.jpg), Österreich
  // (h.jpg) and deutschland (i.jpg); one state, Tirol (h.jpg); no sublocation at all; the makes
  // Nikon (b.jpg, i.jpg), blank (f.jpg) and Canon (g.jpg); the models EOS R5 (f.jpg) and 50%
  // (h.jpg).
  const QList<TextCase> cases{
      {"country is, any case", &P::setCountry, "DEUTSCHLAND", kSearchOpIs, {"i.jpg"}},
      {"country is, moved there", &P::setCountry, "france", kSearchOpIs, {"g.jpg"}},
      {"country is, given by a later record", &P::setCountry, "Schweiz", kSearchOpIs, {"a.jpg"}},
      {"country is not", &P::setCountry, "deutschland", kSearchOpIsNot, allBut({"i.jpg"})},
      {"country is empty", &P::setCountry, "", kSearchOpIsEmpty, {"b.jpg", "c.nef", "d.png", "e.jpg", "f.jpg"}},
      {"country is the empty text", &P::setCountry, "", kSearchOpIs, {"b.jpg", "c.nef", "d.png", "e.jpg", "f.jpg"}},
      {"country starts with, folded", &P::setCountry, "öst", kSearchOpStartsWith, {"h.jpg"}},
      {"country contains", &P::setCountry, "ei", kSearchOpContains, {"a.jpg", "h.jpg"}},
      {"state is", &P::setState, "tirol", kSearchOpIs, {"h.jpg"}},
      {"state is, removed by a later record", &P::setState, "Bayern", kSearchOpIs, {}},
      {"state is not empty", &P::setState, "", kSearchOpIsNotEmpty, {"h.jpg"}},
      {"state is empty (none, empty, a number)", &P::setState, "", kSearchOpIsEmpty, allBut({"h.jpg"})},
      {"state is a number", &P::setState, "5", kSearchOpIs, {}},
      {"state contains nothing", &P::setState, "", kSearchOpContains, all},
      {"sublocation is in a list", &P::setSublocation, "Mitte", kSearchOpIs, {}},
      {"sublocation is empty", &P::setSublocation, "", kSearchOpIsEmpty, all},
      {"sublocation does not contain", &P::setSublocation, "stadt", kSearchOpDoesNotContain, all},
      {"make is, any case", &P::setCameraMake, "CANON", kSearchOpIs, {"g.jpg"}},
      {"make is, two photos", &P::setCameraMake, "nikon", kSearchOpIs, {"b.jpg", "i.jpg"}},
      {"make is empty (a blank make is not)",
       &P::setCameraMake,
       "",
       kSearchOpIsEmpty,
       {"a.jpg", "c.nef", "d.png", "e.jpg", "h.jpg"}},
      {"make is not empty (a blank make)",
       &P::setCameraMake,
       "",
       kSearchOpIsNotEmpty,
       {"b.jpg", "f.jpg", "g.jpg", "i.jpg"}},
      {"make ends with", &P::setCameraMake, "ON", kSearchOpEndsWith, {"b.jpg", "g.jpg", "i.jpg"}},
      {"model is, any case", &P::setCameraModel, "eos r5", kSearchOpIs, {"f.jpg"}},
      {"model contains %", &P::setCameraModel, "%", kSearchOpContains, {"h.jpg"}},
      {"model contains _, removed by a later record", &P::setCameraModel, "_", kSearchOpContains, {}},
      {"model is a number", &P::setCameraModel, "7", kSearchOpIs, {}},
      {"model does not contain", &P::setCameraModel, "r", kSearchOpDoesNotContain, allBut({"f.jpg"})},
      {"model is not empty", &P::setCameraModel, "", kSearchOpIsNotEmpty, {"f.jpg", "h.jpg"}},
  };
  for (const TextCase& c : cases) {
    QVExploreSearchNode* node = Leaf([&](P& p) { (p.*c.set)(c.text, c.op); });
    ExpectBothEngines(node, c.expected, c.what);
    // Stays the last use of the node, since the helper gives up its reference.
    ExpectNoneFindsTheRest(node, c.expected, c.what);
  }
  // Each photo's column holds its record's text, as the sqlite3 shell reads it there: an entry of
  // its kind, none for no text or the empty text.
  QString differ = "SELECT 0";
  // Adds one count per column to the sum: the photos whose column is not the dictionary entry of
  // its kind for the text in the record. IS NOT also compares NULL, so a photo with no text and an
  // empty column agrees and is not counted, where <> would give NULL. json_valid comes first
  // because json_type fails on a record that is not JSON.
  for (const auto& [key, column, kind] : {std::tuple{"country", "country_id", 5}, std::tuple{"state", "state_id", 6},
                                          std::tuple{"sublocation", "sublocation_id", 7},
                                          std::tuple{"make", "make_id", 8}, std::tuple{"model", "model_id", 9}})
    differ += QString(
                  " + (SELECT count(*) FROM photo p WHERE %2 IS NOT (SELECT d.id FROM dict d WHERE d.kind = %3 "
                  "AND d.value = CASE WHEN json_valid(p.props) AND json_type(p.props, '$.%1') = 'text' THEN "
                  "json_extract(p.props, '$.%1') END))")
                  .arg(QLatin1String(key), QLatin1String(column))
                  .arg(kind);
  // The first row is the sum of the differences and must be 0. The second keeps that 0 from being
  // empty praise: count(column) skips NULL, so 4|1|0|4|2 shows that four countries, one state, no
  // sublocation, four makes and two models were really stored.
  EXPECT_EQ(Shell(service->databasePath(),
                  differ + "; SELECT count(country_id), count(state_id), count(sublocation_id), count(make_id), "
                           "count(model_id) FROM photo;"),
            QByteArray("0\n4|1|0|4|2\n"));
}

TEST_F(CatalogSearch, UserTextNeverChangesTheCatalogue) {
  // A fingerprint of the photo table: the number of rows and the sum of the ratings, here 5 + 3 +
  // 0 + 4 + 2 = 14. A deleted row or a changed rating would alter it.
  const QByteArray before = Shell(service->databasePath(), "SELECT count(*), total(rating) FROM photo;");
  // Were the text pasted into the statement, it would close the quote and the bracket, run a
  // DELETE and turn the remainder into a comment. As a bound value it is merely a name that no
  // photo has.
  QVExploreSearchNode* node = Leaf([](P& p) { p.setName("x'); DELETE FROM photo; --", kSearchOpIs); });
  EXPECT_TRUE(Search(node).isEmpty());
  node->Release();
  EXPECT_EQ(Shell(service->databasePath(), "SELECT count(*), total(rating) FROM photo;"), before);
}

TEST_F(CatalogSearch, AnItemNotYetInTheTextIndexIsTestedOnItsRow) {
  // b.jpg's entry leaves the index and its row says so, as before the index holds a new item.
  service->pause();
  // In SQLite's FTS5 a row inserted with 'delete' in the column named like the table takes an
  // entry out of the index. The other values must be the ones that were indexed, so they repeat
  // b.jpg's name, title and description from Photos(), with the quote doubled for SQL. Clearing
  // bit 64 of the flags is how the item's row says that the index does not hold it.
  Shell(service->databasePath(),
        QString("INSERT INTO item_text (item_text, rowid, name, title, description, keywords) VALUES ('delete', %1, "
                "'b.jpg', 'x_y', 'it''s 50 off', ''); UPDATE item SET flags = flags & ~64 WHERE id = %1;")
            .arg(keys["b.jpg"].identifier()));
  service->resume();
  // b.jpg can now be found through its row alone, while the other photos still come from the
  // index. The search for "50" needs both: a.jpg by its description in the index and b.jpg by its
  // own.
  const QList<std::pair<QVExploreSearchNode*, QStringList>> cases{
      {Leaf([](P& p) { p.setName("B.JPG", kSearchOpIs); }), {"b.jpg"}},
      {Leaf([](P& p) { p.setDescription("50 off", kSearchOpContains); }), {"b.jpg"}},
      {Leaf([](P& p) { p.setEverything("50", kSearchOpContains); }), {"a.jpg", "b.jpg"}},
      {Leaf([](P& p) { p.setEverything(".jpg", kSearchOpEndsWith); }), {}},
      {Leaf([](P& p) { p.setName(".jpg", kSearchOpEndsWith); }), {"a.jpg", "b.jpg", "e.jpg"}},
  };
  for (const auto& [node, expected] : cases) {
    ExpectBothEngines(node, expected, node->toString().toStdString());
    node->Release();
  }
}

// Both ways of running the search give the same photos, so the answer cannot show which one was
// taken. The test therefore reads the statement's text as well, and then checks that both engines
// agree on the answer.
TEST_F(CatalogSearch, TheSmallerOfAKeywordAndADateRangeDrivesTheSearch) {
  // "Places" and below: a.jpg and b.jpg. One day of 2019 holds a.jpg alone; 2019-2021 four photos.
  struct Row {
    QDate from, to;
    bool rangeDrives;
    QStringList expected;
  };
  // On the single day the range holds one photo against the keyword's two, so the range drives.
  // Over the three years it holds four, so the keyword does.
  const Row rows[] = {
      {QDate(2019, 6, 15), QDate(2019, 6, 15), true, {"a.jpg"}},
      {QDate(2019, 1, 1), QDate(2021, 12, 31), false, {"a.jpg", "b.jpg"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.to.toString(Qt::ISODate).toStdString());
    QVExploreSearchNode* node = Leaf([&](P& p) {
      p.addHierarchicalKeyword("Places", kSearchOpIs);
      p.setHierarchicalKeywordOperator(kSearchOpIs);
      p.setCaptureDate(V(row.from, row.to), kSearchOpInRange);
    });
    QByteArray statement;
    QVariantList binds;
    ASSERT_EQ(service->searchStatement(node, nullptr, &statement, &binds), 0);
    // The keyword's photos found among the range's candidates (read from the capture index alone,
    // each tested against the keyword's list kept in memory), or read first as the list that drives.
    EXPECT_EQ(statement.contains("i.id IN (SELECT p.item_id FROM photo p WHERE ((p.capture_date) BETWEEN"),
              row.rangeDrives)
        << statement.toStdString();
    // The two shapes exclude each other: the keyword's list is a function over a bound value when
    // the range drives, and a subquery on the links when the keyword drives.
    EXPECT_EQ(statement.contains("qv_keyword_list(?"), row.rangeDrives);
    EXPECT_EQ(statement.contains("i.id IN (SELECT pk.item_id FROM photo_keyword"), !row.rangeDrives);
    ExpectBothEngines(node, row.expected, row.to.toString(Qt::ISODate).toStdString());
    node->Release();
  }
}

TEST_F(CatalogSearch, WholeBoundsOnIntegerColumnsAreBoundAsIntegers) {
  // A range's bound on a column of integers binds as an integer when it is a whole number a
  // double holds exactly (SQLite compares integers then, with the same answer); an open end, a
  // bound between whole numbers and a bound on a computed value stay doubles.
  struct Row {
    const char* what;
    std::function<void(P&)> fill;
    // The types of all bound values in the order of their placeholders. The lists are compared
    // whole, so a further value bound by the statement would fail the test too.
    QList<QMetaType::Type> types;
    QStringList expected;
  };
  // "At least 4" has a whole lower bound and an open upper end, hence an integer and a double.
  // "Above 3" starts between whole numbers, so it has no integer at all. Megapixels are worked out
  // from width and height: 2000 x 1000 is 2 for e.jpg, which passes, and 100 x 100 is 0.01 for
  // d.png, which does not.
  const Row rows[] = {
      {"rating at least 4", [](P& p) { p.setRating(V("4"), kSearchOpGreaterThanOrEqual); },
       {QMetaType::LongLong, QMetaType::Double}, {"a.jpg", "d.png"}},
      {"rating above 3", [](P& p) { p.setRating(V("3"), kSearchOpGreaterThan); },
       {QMetaType::Double, QMetaType::Double}, {"a.jpg", "d.png"}},
      {"capture in 2019", [](P& p) { p.setCaptureDate(V(QDate(2019, 1, 1), QDate(2019, 12, 31)), kSearchOpInRange); },
       {QMetaType::LongLong, QMetaType::LongLong}, {"a.jpg"}},
      {"width 100 to 3000 (both ends held)", [](P& p) { p.setWidth(V(100, 3000), kSearchOpInRange); },
       {QMetaType::LongLong, QMetaType::LongLong}, {"b.jpg", "d.png", "e.jpg"}},
      {"megapixels at least 1", [](P& p) { p.setMegapixels(V("1"), kSearchOpGreaterThanOrEqual); },
       {QMetaType::Double, QMetaType::Double}, {"a.jpg", "b.jpg", "c.nef", "e.jpg"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    QVExploreSearchNode* node = Leaf(row.fill);
    QByteArray statement;
    QVariantList binds;
    ASSERT_EQ(service->searchStatement(node, nullptr, &statement, &binds), 0);
    QList<QMetaType::Type> types;
    // The type is read from the variant itself, because a QVariant holding 4 and one holding 4.0
    // can compare as equal and would hide the difference.
    for (const QVariant& v : binds) types.append(QMetaType::Type(v.typeId()));
    EXPECT_EQ(types, row.types) << statement.toStdString();
    ExpectBothEngines(node, row.expected, row.what);
    node->Release();
  }
}

TEST_F(CatalogSearch, AKeptKeywordListFollowsEveryLinkChange) {
  // "Places" and below, on b.jpg's day: the range drives and the keyword's list kept in memory
  // tests the candidate. Each change of the links (through the writer) must reach the next
  // search; a read session keeps its own snapshot's list.
  QVExploreSearchNode* node = Leaf([](P& p) {
    p.addHierarchicalKeyword("Places", kSearchOpIs);
    p.setHierarchicalKeywordOperator(kSearchOpIs);
    p.setCaptureDate(V(QDate(2020, 1, 2), QDate(2020, 1, 2)), kSearchOpInRange);
  });
  QByteArray statement;
  QVariantList binds;
  QStringList lists;
  // The last argument receives the keywords whose lists the statement needs kept. The name comes
  // back in lower case, "places" for "Places", so one list serves every spelling.
  ASSERT_EQ(service->searchStatement(node, nullptr, &statement, &binds, nullptr, nullptr, &lists), 0);
  ASSERT_TRUE(statement.contains("qv_keyword_list(?")) << statement.toStdString();
  EXPECT_EQ(lists, QStringList{"places"});
  const QList<QVExploreKey> b{keys["b.jpg"]};
  EXPECT_EQ(Search(node), QStringList{"b.jpg"});
  // Opened after the first search and before any change. Its snapshot has b.jpg linked to
  // "Places|Europe", and it must go on answering from that.
  QVExploreSession* session = service->makeSession();
  ASSERT_NE(session, nullptr);
  auto inSession = [&] {
    QVExploreResultView* view = nullptr;
    EXPECT_EQ(service->searchAdvancedSync(node, nullptr, &view, {}, session), 0);
    const QStringList names = Names(view);
    view->Release();
    return names;
  };
  EXPECT_EQ(inSession(), QStringList{"b.jpg"});
  struct Step {
    const char* what;
    std::function<int()> change;
    QStringList expected;
  };
  // The steps build on each other and must stay in this order. The first leaves b.jpg without a
  // keyword; the second links it to a keyword that did not exist when the list was made, so the
  // list must pick up new descendants as well as new links. The third removes that keyword itself
  // instead of a link, and the fourth restores the first state.
  const Step steps[] = {
      {"the link taken away", [&] { return service->removeKeyword(b, "Places|Europe", "test"); }, {}},
      {"a new keyword below", [&] { return service->addKeyword(b, "Places|Asia", "test"); }, {"b.jpg"}},
      {"the whole keyword removed", [&] { return service->removeKeyword("Places|Asia", "test"); }, {}},
      {"the old one back", [&] { return service->addKeyword(b, "Places|Europe", "test"); }, {"b.jpg"}},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    ASSERT_EQ(step.change(), 0);
    // Searched right after the change, with nothing in between that could refresh the list. A list
    // kept too long would still find b.jpg in the first step, and one never made again would miss
    // it in the second.
    EXPECT_EQ(Search(node), step.expected);
    EXPECT_EQ(Filter(node), step.expected);
    EXPECT_EQ(inSession(), QStringList{"b.jpg"});  // the session's snapshot: before every change
  }
  session->Release();
  node->Release();
}

TEST_F(CatalogSearch, APhotoTableSearchAnswersAsTheWholeStatement) {
  // Searches whose tests all lie on the photo row (capture and rating ranges, record-text
  // columns, the types) and whose sort is a date or size read the photo table alone and order
  // the hits there; "any" of the same single node takes the whole statement. Both must give the
  // same keys in the same order, with ties by name then id, NULL values where SQLite puts them,
  // and the in-memory filter the same photos. Three more photos tie with b.jpg on capture date and
  // rating, named so that neither id order nor case decides; two more tie with each other on an
  // earlier date, after them in id order.
  const std::pair<const char*, QDate> tying[] = {{"Z0.jpg", QDate(2020, 1, 2)},
                                                 {"a0.jpg", QDate(2020, 1, 2)},
                                                 {"\u00C9a.jpg", QDate(2020, 1, 2)},
                                                 {"y1.jpg", QDate(2019, 3, 1)},
                                                 {"B1.jpg", QDate(2019, 3, 1)}};
  for (const auto& [name, day] : tying) {
    auto* photo = new QVExplorePhoto();
    photo->setPath(QVQtPath(dir.path() + "/photos/" + name));
    photo->setRating(3);
    photo->setLabel(3);
    // The time is b.jpg's own, 20:30, so the photos dated 2 January 2020 tie with it to the
    // second.
    photo->setCaptureDate(QDateTime(day, QTime(20, 30), Qt::UTC));
    photo->setMetadata({{"city", "Berlin"}});
    ASSERT_EQ(service->update(photo, 0, "test"), 0);
    keys.insert(QString::fromUtf8(name), photo->key());
    photo->Release();
  }
  struct Row {
    const char* what;
    std::function<void(P&)> fill;
  };
  // The rows are written as functions because each one is used for two separate trees, the plain
  // leaf and the one under "any".
  const Row rows[] = {
      {"rating at least 0", [](P& p) { p.setRating(V("0"), kSearchOpGreaterThanOrEqual); }},
      {"rating 2 to 4", [](P& p) { p.setRating(V(2, 4), kSearchOpInRange); }},
      {"two years", [](P& p) { p.setCaptureDate(V(QDate(2019, 1, 1), QDate(2020, 12, 31)), kSearchOpInRange); }},
      {"a year and rating at least 3, photos",
       [](P& p) {
         p.setCaptureDate(V(QDate(2020, 1, 1), QDate(2020, 12, 31)), kSearchOpInRange);
         p.setRating(V("3"), kSearchOpGreaterThanOrEqual);
         p.setTypes(QSet<int32_t>{2});
       }},
      {"city is", [](P& p) { p.setCity("berlin", kSearchOpIs); }},
      {"city contains", [](P& p) { p.setCity("R", kSearchOpContains); }},
      {"versions only", [](P& p) {
         p.setRating(V("0"), kSearchOpGreaterThanOrEqual);
         // The catalogue of this test holds no version, so the right answer is empty. The rating
         // test alone would find every photo, which shows whether the photo table search respects
         // the types.
         p.setTypes(QSet<int32_t>{6});
       }},
  };
  // Capture dates tie and one is NULL; the fixture's sizes and edit dates are all NULL, so every
  // hit ties there.
  const std::pair<int, bool> sorts[] = {
      {QVExploreSortParams::kSortCapture, true},  {QVExploreSortParams::kSortCapture, false},
      {QVExploreSortParams::kSortFileSize, true}, {QVExploreSortParams::kSortEditDate, false},
      {QVExploreSortParams::kSortModified, true},
  };
  for (const Row& row : rows) {
    QVExploreSearchNode* node = Leaf(row.fill);
    // An "any" node with one child means the same as the child but has another shape, so it goes
    // the long way round. The leaf is built anew because Join takes over the reference it is
    // given.
    QVExploreSearchNode* whole = Join(QVExploreSearchNode::kOpAny, Leaf(row.fill), nullptr);
    QStringList memory = Filter(node);
    memory.sort();
    for (const auto& [type, ascending] : sorts) {
      SCOPED_TRACE(std::string(row.what) + ", sort " + std::to_string(type) + (ascending ? " up" : " down"));
      auto* sort = new QVExploreSortParams();
      sort->setSortType(type);
      sort->setAscending(ascending);
      sort->setFoldersFirst(false);
      const QStringList fast = Search(node, sort);
      // Compared in order and unsorted, so a tie decided differently by the two statements fails
      // here. The comparison with the filter further down is made on sorted names, since the
      // filter has no order of its own.
      EXPECT_EQ(fast, Search(whole, sort));
      QStringList found = fast;
      found.sort();
      EXPECT_EQ(found, memory);
      sort->Release();
    }
    whole->Release();
    node->Release();
  }
  // The ties themselves: capture date up, then names with ASCII letters alike in either case
  // (bytes otherwise: "É" after "z").
  auto* sort = new QVExploreSortParams();
  sort->setSortType(QVExploreSortParams::kSortCapture);
  QVExploreSearchNode* node = Leaf([](P& p) { p.setRating(V("0"), kSearchOpGreaterThanOrEqual); });
  // d.png leads because SQLite puts NULL first going up. B1.jpg precedes y1.jpg although it was
  // added after it, so the name decides and not the id. Of the four photos of 2 January 2020,
  // a0.jpg, b.jpg and Z0.jpg follow the alphabet without regard to case, and "É" comes last.
  EXPECT_EQ(Search(node, sort).join(","), QString::fromUtf8("d.png,B1.jpg,y1.jpg,a.jpg,a0.jpg,b.jpg,Z0.jpg,\u00C9a.jpg,c.nef,e.jpg"));
  node->Release();
  sort->Release();
}

TEST_F(CatalogSearch, AKeywordLinkSearchAnswersAsTheWholeStatement) {
  // One keyword (with those below it) and rating or capture ranges, sorted by capture date, are
  // read from the keyword's links alone, which hold their photo's rating and capture date; "any"
  // of the same single node takes the whole statement. Both must give the same keys in the same
  // order, and the in-memory filter the same photos, before and after each change of the photos,
  // their links and their items. a.jpg carries two keywords below "Places"; d.png (no capture
  // date) and e.jpg get one; a version of a.jpg, a removed photo and one known by its path only
  // carry one too.
  ASSERT_EQ(service->addKeyword({keys["a.jpg"]}, "Places|Europe", "test"), 0);
  // d.png passes the rating tests but has no capture date. It thus checks where the links put a
  // photo whose copied date is NULL, and that the date ranges leave it out.
  ASSERT_EQ(service->addKeyword({keys["d.png"], keys["e.jpg"]}, "Places", "test"), 0);
  const QString db = service->databasePath();
  service->pause();
  // Three items that tests on the links alone cannot judge: a version below a.jpg (type 6), a
  // removed photo (flag 1) and a photo known by its path only (flag 4). Their ratings are 4 and 5
  // and their capture dates fall in June 2019, so they pass the rating and date tests, and the
  // item's type and flags have to decide.
  Shell(db, QString("INSERT INTO item (id, type, parent_id, name, flags) VALUES (900101, 6, %1, 'a.jpg', 0), "
                    "(900102, 2, %2, 'gone.jpg', 1), (900103, 2, %2, 'asked.jpg', 4);"
                    "INSERT INTO photo (item_id, rating, capture_date) VALUES (900101, 4, 1561000000), "
                    "(900102, 5, 1561000000), (900103, 5, 1561000000);"
                    "INSERT INTO photo_keyword (item_id, keyword_id) VALUES (900101, 2), (900102, 2), (900103, 1);")
                .arg(keys["a.jpg"].identifier())
                .arg(rootKey.identifier()));
  service->resume();
  struct Row {
    const char* what;
    std::function<void(P&)> fill;
    // Null for the rows that need a single leaf; the tree is then the leaf itself, without a join.
    std::function<void(P&)> second = nullptr;  // a second leaf's, joined by "all"
  };
  const Row rows[] = {
      {"rating at least 3", [](P& p) { p.setRating(V("3"), kSearchOpGreaterThanOrEqual); }},
      {"two years", [](P& p) { p.setCaptureDate(V(QDate(2019, 1, 1), QDate(2020, 12, 31)), kSearchOpInRange); }},
      {"three years and rating at least 3",
       [](P& p) {
         p.setCaptureDate(V(QDate(2019, 1, 1), QDate(2021, 12, 31)), kSearchOpInRange);
         p.setRating(V("3"), kSearchOpGreaterThanOrEqual);
       }},
      {"two rating tests in two leaves", [](P& p) { p.setRating(V(2, 4), kSearchOpInRange); },
       [](P& p) { p.setRating(V("3"), kSearchOpGreaterThanOrEqual); }},
      {"ratings from -5, photos only", [](P& p) {
         // From -5 up, the range admits every rating stored here, so the types do the narrowing:
         // the version of a.jpg has to go although its rating of 4 passes.
         p.setRating(V("-5"), kSearchOpGreaterThanOrEqual);
         p.setTypes(QSet<int32_t>{2});
       }},
  };
  // "places" is spelt in lower case to show that the keyword is found in any case. "People" has
  // one photo, and "Nowhere" does not exist, so both statements must answer it with an empty list.
  const char* const keywords[] = {"places", "Places|Europe", "People", "Nowhere"};
  // Runs four keywords with five rows in two directions, 40 pairs of searches, over the catalogue
  // as it stands at the call. It is called after each change below, and the text given says which
  // state a failure belongs to.
  auto compare = [&](const std::string& when) {
    for (const char* keyword : keywords) {
      for (const Row& row : rows) {
        const auto fill = [&](P& p) {
          p.addHierarchicalKeyword(keyword, kSearchOpIs);
          p.setHierarchicalKeywordOperator(kSearchOpIs);
          row.fill(p);
        };
        // Makes a new tree at each call. The plain search and the one under "any" need one each,
        // since Join takes over what it is given.
        const auto make = [&] {
          return row.second ? Join(QVExploreSearchNode::kOpAll, Leaf(fill), Leaf(row.second)) : Leaf(fill);
        };
        QVExploreSearchNode* node = make();
        QVExploreSearchNode* whole = Join(QVExploreSearchNode::kOpAny, make(), nullptr);
        QStringList memory = Filter(node);
        memory.sort();
        for (const bool ascending : {true, false}) {
          SCOPED_TRACE(when + ", " + keyword + ", " + row.what + (ascending ? ", up" : ", down"));
          auto* sort = new QVExploreSortParams();
          sort->setSortType(QVExploreSortParams::kSortCapture);
          sort->setAscending(ascending);
          sort->setFoldersFirst(false);
          QVExploreResultView* fast = nullptr;
          QVExploreResultView* slow = nullptr;
          ASSERT_EQ(service->searchAdvancedSync(node, sort, &fast), 0);
          ASSERT_EQ(service->searchAdvancedSync(whole, sort, &slow), 0);
          // Keys are compared and not names, because the version and its photo are both called
          // a.jpg. Two results with those swapped would look the same by name.
          QList<QVExploreKey> fastKeys, slowKeys;
          for (int k = 0; k < fast->count(); ++k) fastKeys.append(fast->keyAt(k));
          for (int k = 0; k < slow->count(); ++k) slowKeys.append(slow->keyAt(k));
          EXPECT_EQ(fastKeys, slowKeys);
          // The filter reads the fixture's photos (the rows added in the shell are the statement's to judge).
          QStringList found;
          for (const QVExploreKey& key : fastKeys)
            if (keys.values().contains(key)) found.append(keys.key(key));
          found.sort();
          EXPECT_EQ(found, memory);
          fast->Release();
          slow->Release();
          sort->Release();
        }
        whole->Release();
        node->Release();
      }
    }
  };
  // An ASSERT inside the lambda ends just the lambda. This wrapper ends the test as well, so later
  // changes are not made on a catalogue that has already failed.
  ASSERT_NO_FATAL_FAILURE(compare("as made"));
  // The photos' marks and dates, their keywords and their items change through the writer.
  CBaseCore* read = nullptr;
  ASSERT_EQ(service->readPhotoCopy(keys["a.jpg"], &read), 0);
  // One object is kept for the changes that follow and written again each time, so every update
  // carries the earlier changes with it: the new date goes in on top of the rating that was just
  // set.
  auto* a = static_cast<QVExplorePhoto*>(read);
  a->setRating(1);
  // Writes the marks without the rest of the record. The rating copied into a.jpg's links has to
  // follow this path too: with a rating of 1 it must leave the searches for 3 and more.
  ASSERT_EQ(service->update(a, QVExploreService::kUpdateMarksOnly, "test"), 0);
  ASSERT_NO_FATAL_FAILURE(compare("a.jpg rated 1"));
  // Moves a.jpg from before b.jpg to after it while it stays within the two years. The order of
  // the result changes, so a link still holding the old date would show.
  a->setCaptureDate(QDateTime(QDate(2020, 7, 1), QTime(9, 0), Qt::UTC));
  a->setRating(4);
  ASSERT_EQ(service->update(a, 0, "test"), 0);
  ASSERT_NO_FATAL_FAILURE(compare("a.jpg dated again"));
  ASSERT_EQ(service->removeKeyword({keys["e.jpg"]}, "Places", "test"), 0);
  ASSERT_NO_FATAL_FAILURE(compare("e.jpg's keyword removed"));
  // a.jpg keeps its entry in keys: Filter gets no item for a photo marked removed and passes over
  // it, so the expected answer loses it without further help.
  a->setRemoved(true);
  ASSERT_EQ(service->update(a, 0, "test"), 0);
  ASSERT_NO_FATAL_FAILURE(compare("a.jpg removed"));
  a->Release();
  ASSERT_EQ(service->remove(keys["b.jpg"], "test"), 0);
  // The photo's row is gone for good, so its name leaves keys along with it.
  keys.remove("b.jpg");
  ASSERT_NO_FATAL_FAILURE(compare("b.jpg deleted"));
}

TEST_F(CatalogSearch, APhotoTableSearchSeesEveryRemovalTheWriterMade) {
  // The items' types and flags come from a set kept in memory: a photo marked removed, then
  // deleted, through the writer, leaves the next search; a read session opened before keeps
  // its snapshot's answer throughout.
  QVExploreSearchNode* node = Leaf([](P& p) { p.setRating(V("2"), kSearchOpGreaterThanOrEqual); });
  auto* sort = new QVExploreSortParams();
  sort->setSortType(QVExploreSortParams::kSortCapture);
  // By capture date going up: d.png has none and comes first, followed by 2019, 2020 and 2021.
  const QStringList all{"d.png", "a.jpg", "b.jpg", "e.jpg"};
  // The view's keys by name (a removed item is not read back as an item).
  auto found = [&](void* session) {
    QVExploreResultView* view = nullptr;
    EXPECT_EQ(service->searchAdvancedSync(node, sort, &view, {}, session), 0);
    QStringList names;
    for (int k = 0; view && k < view->count(); ++k) names.append(keys.key(view->keyAt(k), "?"));
    if (view) view->Release();
    return names;
  };
  ASSERT_EQ(found(nullptr), all);
  // Opened while all four photos are still found. It must go on giving that answer, even after
  // b.jpg's row has been deleted.
  QVExploreSession* session = service->makeSession();
  ASSERT_NE(session, nullptr);
  EXPECT_EQ(found(session), all);
  CBaseCore* read = nullptr;
  ASSERT_EQ(service->readPhotoCopy(keys["d.png"], &read), 0);
  auto* d = static_cast<QVExplorePhoto*>(read);
  struct Step {
    const char* what;
    std::function<int()> change;
    QStringList expected;
  };
  // Each step starts from the state the last one left: d.png goes and comes back before b.jpg is
  // deleted, so the third answer holds d.png again.
  const Step steps[] = {
      {"d.png marked removed",
       [&] {
         d->setRemoved(true);
         return service->update(d, 0, "test");
       },
       {"a.jpg", "b.jpg", "e.jpg"}},
      {"d.png back", [&] {
         d->setRemoved(false);
         return service->update(d, 0, "test");
       },
       all},
      {"b.jpg deleted", [&] { return service->remove(keys["b.jpg"], "test"); }, {"d.png", "a.jpg", "e.jpg"}},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    ASSERT_EQ(step.change(), 0);
    EXPECT_EQ(found(nullptr), step.expected);
    // The filter over every photo still stored (a removed one read as removed).
    QStringList memory, expected = step.expected;
    QVExploreFilterTools* tools = service->createToolsForFilter();
    for (const QVExploreKey& key : keys) {
      QVExploreBaseItem* item = nullptr;
      // A deleted photo gives an error or no item and is passed over. A removed one is still read
      // here, unlike in Filter, so it is the match itself that has to reject it.
      if (service->readCopy(key, 0x80, &item) != 0 || !item) continue;
      if (QVExploreFilter::matchAdvanced(node, item, true, true, tools)) memory.append(item->name());
      item->Release();
    }
    tools->Release();
    memory.sort();
    expected.sort();
    EXPECT_EQ(memory, expected);
    EXPECT_EQ(found(session), all);  // the session's snapshot: before every change
  }
  d->Release();
  session->Release();
  sort->Release();
  node->Release();
}

TEST_F(CatalogSearch, ANarrowedKeywordListFindsEveryStoredRatingItsTestAdmits) {
  // "Places" on a.jpg's day, with one rating test: the candidates come by rating value (-1 to
  // 5 in a fixed list) and two ranges outside it. a.jpg takes ratings inside and outside that
  // list (those outside written by another program: the service refuses them); both engines
  // must agree with the expected answer.
  struct Row {
    int stored;
    int op;
    P::_Value value;
    bool hit;
  };
  // A stored 9 against "at least 3" is reached through the range above the list, and -4 against
  // "at most 2" through the range below it. 9 against "at most 5" and -4 against "at least -1"
  // show that those two ranges apply the test as well and do not let in everything outside the
  // list.
  const Row rows[] = {
      {3, kSearchOpGreaterThanOrEqual, V(3), true},
      {2, kSearchOpGreaterThanOrEqual, V(3), false},
      {9, kSearchOpGreaterThanOrEqual, V(3), true},
      {9, kSearchOpLessThanOrEqual, V(5), false},
      {-4, kSearchOpLessThanOrEqual, V(2), true},
      {-4, kSearchOpGreaterThanOrEqual, V(-1), false},
      {-1, kSearchOpIs, V(-1), true},
      {5, kSearchOpInRange, V(4, 5), true},
      {6, kSearchOpInRange, V(4, 5), false},
      {0, kSearchOpLessThan, V(1), true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(QString("stored %1, operator %2").arg(row.stored).arg(row.op).toStdString());
    // marksFit tells whether the service would accept the rating. If so it goes through the
    // writer; otherwise it is put straight into the table. Each row overwrites the rating the row
    // before it left.
    if (QVExploreService::marksFit(row.stored, 0)) {
      CBaseCore* read = nullptr;
      ASSERT_EQ(service->readPhotoCopy(keys["a.jpg"], &read), 0);
      auto* photo = dynamic_cast<QVExplorePhoto*>(read);
      ASSERT_NE(photo, nullptr);
      photo->setRating(row.stored);
      ASSERT_EQ(service->update(photo, QVExploreService::kUpdateMarksOnly, "test"), 0);
      photo->Release();
    } else {
      // Outside the range the service stores: as another writer of the file may leave it.
      Shell(service->databasePath(), QString("UPDATE photo SET rating = %1 WHERE item_id = %2;")
                                         .arg(row.stored)
                                         .arg(keys["a.jpg"].identifier()));
    }
    QVExploreSearchNode* node = Leaf([&](P& p) {
      p.addHierarchicalKeyword("Places", kSearchOpIs);
      p.setHierarchicalKeywordOperator(kSearchOpIs);
      p.setCaptureDate(V(QDate(2019, 6, 15), QDate(2019, 6, 15)), kSearchOpInRange);
      p.setRating(row.value, row.op);
    });
    QByteArray statement;
    QVariantList binds;
    ASSERT_EQ(service->searchStatement(node, nullptr, &statement, &binds), 0);
    // Checked for every row, so the hits and misses below are known to come from the search by
    // rating values and not from some other form of the statement.
    EXPECT_TRUE(statement.contains("INDEXED BY photo_rating_capture WHERE p.rating IN (")) << statement.toStdString();
    const QStringList expected = row.hit ? QStringList{"a.jpg"} : QStringList{};
    EXPECT_EQ(Search(node), expected);
    EXPECT_EQ(Filter(node), expected);
    node->Release();
  }
}

TEST_F(CatalogSearch, APhotosOnlySearchLeavesOutTheFoldersFirstTerm) {
  // Without folders among the rows the term is the same for every row; left out, the capture
  // index can give the order. A folder's own listing keeps it.
  auto* sort = new QVExploreSortParams();
  sort->setSortType(QVExploreSortParams::kSortCapture);
  // The range finds files alone, since folders have no capture date. d.png has none either, so it
  // is absent from both results below.
  QVExploreSearchNode* photos =
      Leaf([](P& p) { p.setCaptureDate(V(QDate(2019, 1, 1), QDate(2021, 12, 31)), kSearchOpInRange); });
  QVExploreSearchNode* folder = Leaf([this](P& p) { p.setParent(rootKey); });
  QByteArray statement;
  QVariantList binds;
  ASSERT_EQ(service->searchStatement(photos, sort, &statement, &binds), 0);
  EXPECT_FALSE(statement.contains("(i.type <> 1)")) << statement.toStdString();
  EXPECT_TRUE(statement.contains("ORDER BY p.capture_date ASC, i.name COLLATE NOCASE, i.id"));
  ASSERT_EQ(service->searchStatement(folder, sort, &statement, &binds), 0);
  // (i.type <> 1) is 0 for a folder and 1 for everything else, so sorting by it first puts folders
  // ahead. A listing by parent can hold both kinds and needs it.
  EXPECT_TRUE(statement.contains("ORDER BY (i.type <> 1), p.capture_date ASC")) << statement.toStdString();
  EXPECT_EQ(Search(photos, sort).join(","), "a.jpg,b.jpg,c.nef,e.jpg");
  sort->setAscending(false);
  EXPECT_EQ(Search(photos, sort).join(","), "e.jpg,c.nef,b.jpg,a.jpg");
  photos->Release();
  folder->Release();
  sort->Release();
}

TEST_F(CatalogSearch, SavedNodesAreCheckedAsOutsideInput) {
  // The most levels load (each "all" holding an "any" holding an "all" ...); one more is refused,
  // and the node keeps what it held.
  QJsonObject deep{{"operation", 0}};
  // "All" and "any" take turns because nodes of the same kind directly below each other count as
  // one level. The innermost node adds no level, so kMaxDepth wraps give exactly the permitted
  // depth.
  for (int k = 0; k < QVExploreSearchNode::kMaxDepth; ++k)
    deep = QJsonObject{{"operation", k % 2 ? 2 : 1}, {"left", deep}};
  auto* node = new QVExploreSearchNode();
  EXPECT_EQ(node->loadJson(deep), 0);
  EXPECT_EQ(node->depth(), QVExploreSearchNode::kMaxDepth);
  const QString held = node->toString();
  // 1005 is the answer to input that is refused. The node's text is compared afterwards to show
  // that a refused load changes nothing, so a caller can go on using the node it had.
  EXPECT_EQ(node->loadJson(QJsonObject{{"operation", 1}, {"left", deep}}), 1005);
  EXPECT_EQ(node->toString(), held);
  // A chain of alternatives is one list, one level, as long as its nodes stand within the bound
  // of nodes one below the other.
  QJsonObject chain{{"operation", 0}};
  // k starts at 1 because the innermost node already counts here: kMaxNodeDepth - 1 wraps make a
  // chain of kMaxNodeDepth nodes, the longest that loads. There are two separate bounds, one on
  // levels and one on nodes, and this chain reaches the second with a depth of 1.
  for (int k = 1; k < QVExploreSearchNode::kMaxNodeDepth; ++k) chain = QJsonObject{{"operation", 2}, {"left", chain}};
  EXPECT_EQ(node->loadJson(chain), 0);
  EXPECT_EQ(node->depth(), 1);
  EXPECT_EQ(node->nodeDepth(), QVExploreSearchNode::kMaxNodeDepth);
  EXPECT_EQ(node->loadJson(QJsonObject{{"operation", 2}, {"left", chain}}), 1005);
  // Wrong types, unknown members, too many criteria.
  const QList<QByteArray> bad{
      R"({"operation":"1"})",
      R"({"operation":7})",
      R"({"operation":0,"params":{"criteria":[{"field":14,"op":"x"}]}})",
      R"({"operation":0,"params":{"criteria":[{"field":14,"op":1,"first":[1]}]}})",
      R"({"operation":0,"params":{"parents":[{"bogus":1}]}})",
      R"({"operation":0,"extra":1})",
      "not json",
  };
  // The same node is used for each text. None of them may load, whether the fault lies in a type,
  // a number out of range, an unknown member or the JSON itself.
  for (const QByteArray& data : bad) EXPECT_EQ(node->loadJson(data), 1005) << data.constData();
  QJsonArray many;
  for (int k = 0; k < 1001; ++k) many.append(QJsonObject{{"field", 5}, {"op", 9}, {"first", "x"}});
  EXPECT_EQ(node->loadJson(QJsonObject{{"params", QJsonObject{{"criteria", many}}}}), 1005);
  node->Release();
  // A node too deep for the search answers 1005 and an empty view.
  QVExploreSearchNode* tall = new QVExploreSearchNode();
  // Built with Join, so loadJson has had no chance to refuse it and the search must check the
  // depth itself. The loop runs to kMaxDepth inclusive, one level more than allowed.
  for (int k = 0; k <= QVExploreSearchNode::kMaxDepth; ++k) tall = Join(k % 2 ? 2 : 1, tall, nullptr);
  QVExploreResultView* view = nullptr;
  EXPECT_EQ(service->searchAdvancedSync(tall, nullptr, &view), 1005);
  // A view is handed out even when the search is refused. It is empty, and the caller has to
  // release it as usual.
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->count(), 0);
  view->Release();
  tall->Release();
}

// A flat list of alternatives is one level, however long (within the criteria's bound), and a
// tree of the most levels is searched: both engines agree; a tree beyond the bounds, made in code,
// is refused without a walk of its nodes by recursion; every smart album that is stored lists.
TEST_F(CatalogSearch, ListsOfAlternativesAreOneLevelAndEveryStoredSmartAlbumLists) {
  // Ratings: a 5, b 3, c 0, d 4, e 2. "Rating is r" for r cycling 1, 2, 3 finds b and e.
  const auto alternatives = [](int count) {
    // The list is built from its last leaf backwards, each step putting one leaf in front of the
    // chain so far. The result is a chain leaning to the right, one node deeper for each
    // alternative.
    QVExploreSearchNode* chain = nullptr;
    for (int k = count - 1; k >= 0; --k) {
      QVExploreSearchNode* leaf = Leaf([k](P& p) { p.setRating(V(QString::number(1 + k % 3)), kSearchOpIs); });
      chain = chain ? Join(QVExploreSearchNode::kOpAny, leaf, chain) : leaf;
    }
    return Join(QVExploreSearchNode::kOpAll, chain, nullptr);
  };
  // With one criterion per leaf, the last count is the largest number of criteria a node may hold,
  // so that round stands exactly on the bound.
  for (const int count : {25, 30, QVExploreSearchNode::kMaxCriteria}) {
    SCOPED_TRACE(count);
    QVExploreSearchNode* node = alternatives(count);
    // The "all" on top is one level and the whole chain below it the second, whatever the count.
    // If each join were a level, 25 alternatives would already be 25 levels deep.
    EXPECT_EQ(node->depth(), 2);
    ExpectBothEngines(node, {"b.jpg", "e.jpg"}, std::to_string(count) + " alternatives");
    // Stored as a smart album, listed back.
    auto* smart = new QVExploreSmartAlbum2();
    smart->setName(QStringLiteral("Any of %1").arg(count));
    smart->setSearchNode(node);
    ASSERT_EQ(service->update(smart, 0, "test"), 0);
    QVExploreResultView* view = nullptr;
    // Lists the album by its key, so the tree comes from what the service keeps under that album.
    // That covers storing a tree whose chain is as long as the bound on criteria allows.
    ASSERT_EQ(service->listSmartAlbum(smart->key(), nullptr, &view), 0);
    ASSERT_NE(view, nullptr);
    QStringList listed = Names(view);
    listed.sort();
    EXPECT_EQ(listed, QStringList({"b.jpg", "e.jpg"}));
    view->Release();
    smart->Release();
    node->Release();
  }
  // The most levels, "all" and "any" in turn, "none" under the top: each with a criterion every
  // photo passes; then each with the criteria whose statements nest deepest (a keyword, a text, a
  // date range, a folder with its subfolders, the catalogue), where both engines agree.
  for (const bool heavy : {false, true}) {
    SCOPED_TRACE(heavy ? "nesting criteria" : "one criterion a level");
    QVExploreSearchNode* levels = Leaf([](P& p) { p.setRating(V("0"), kSearchOpGreaterThanOrEqual); });
    // Stops two levels short of the limit, which leaves room for the "none" and the "all" put on
    // top afterwards.
    for (int k = 0; k < QVExploreSearchNode::kMaxDepth - 2; ++k) {
      levels = Join(k % 2 ? QVExploreSearchNode::kOpAll : QVExploreSearchNode::kOpAny, levels, nullptr);
      // A joined node has criteria of its own beside its children, so every level adds a test to
      // the statement and not just a pair of brackets.
      P& p = levels->leftParams();
      p.setRating(V("0"), kSearchOpGreaterThanOrEqual);
      if (!heavy) continue;
      p.addHierarchicalKeyword("Places", kSearchOpIs);
      p.setHierarchicalKeywordOperator(kSearchOpIs);
      p.setCity("Z", kSearchOpContains);
      p.setCaptureDate(V(QDate(2019, 1, 1), QDate(2021, 12, 31)), kSearchOpInRange);
      p.setParent(rootKey);
      p.setRecursive(true);
      p.setCatalog(true);
    }
    ASSERT_EQ(levels->depth(), QVExploreSearchNode::kMaxDepth - 2);
    // Every photo has a rating of 0 or more, so the light tree must find them all. In the heavy
    // tree the answer is less plain, and there the two engines are held against each other.
    if (!heavy) ExpectBothEngines(levels, keys.keys(), "all levels but two");
    QVExploreSearchNode* top =
        Join(QVExploreSearchNode::kOpAll, Join(QVExploreSearchNode::kOpNone, levels, nullptr), nullptr);
    ASSERT_EQ(top->depth(), QVExploreSearchNode::kMaxDepth);
    QStringList sql = Search(top), memory = Filter(top);
    sql.sort();
    memory.sort();
    EXPECT_EQ(sql, memory);
    // "None" over a tree that finds every photo leaves nothing.
    if (!heavy) { EXPECT_EQ(sql, QStringList()); }
    top->Release();
  }
  // 40,000 alternatives made in code: refused by the search and by the store, in one walk each;
  // the chain goes without a destructor's call per node.
  QVExploreSearchNode* huge = nullptr;
  for (int k = 0; k < 40000; ++k) {
    QVExploreSearchNode* leaf = Leaf([](P& p) { p.setRating(V("1"), kSearchOpIs); });
    // Each new node becomes the parent of the chain so far, so building it takes no recursion,
    // although the tree ends up about 40,000 nodes deep.
    huge = huge ? Join(QVExploreSearchNode::kOpAny, leaf, huge) : leaf;
  }
  EXPECT_EQ(huge->checkBounds(), 1005);
  QVExploreResultView* view = nullptr;
  EXPECT_EQ(service->searchAdvancedSync(huge, nullptr, &view), 1005);
  if (view) view->Release();
  auto* smart = new QVExploreSmartAlbum2();
  smart->setName(QStringLiteral("Too many"));
  smart->setSearchNode(huge);
  EXPECT_EQ(service->update(smart, 0, "test"), 1005);
  QVExploreBaseItem* stored = nullptr;
  // Looking up a name that is not there succeeds and gives no item. The null pointer is therefore
  // the proof that the refused album was not stored.
  EXPECT_EQ(service->getSmartAlbumByNameCopy(QStringLiteral("Too many"), &stored), 0);
  EXPECT_EQ(stored, nullptr);
  smart->Release();
  huge->Release();
}

TEST_F(CatalogSearch, ANodeKeepsTheContextItWasDefinedIn) {
  auto* node = new QVExploreSearchNode();
  QVRef<QVExploreSearchContext> context(new QVExploreSearchContext(rootKey, "photos", "6f1c1f0e", true));
  node->setContext(context.get());
  node->leftParams().setRating(P::_Value("2"), kSearchOpGreaterThan);
  auto* again = new QVExploreSearchNode();
  // again starts without a context, so whatever it holds afterwards came from the saved data. The
  // search context thus has to be part of the JSON form.
  ASSERT_EQ(again->loadJson(node->createData()), 0);
  ASSERT_NE(again->context(), nullptr);
  EXPECT_EQ(again->context()->key(), rootKey);
  EXPECT_EQ(again->context()->name(), "photos");
  EXPECT_TRUE(again->context()->showSubfolders());
  EXPECT_EQ(again->toString(), node->toString());
  // The copy has its own reference and is released apart from the original. Its text must match,
  // context included.
  QVExploreSearchNode* copy = node->deepCopy();
  EXPECT_EQ(copy->toString(), node->toString());
  copy->Release();
  // A context of another version, or of the wrong types, is refused.
  for (const char* bad : {R"({"context":{"version":2,"name":"x","guid":"g"}})",
                          R"({"context":{"version":1,"name":7,"guid":"g"}})", R"({"context":[]})"})
    EXPECT_EQ(again->loadJson(QByteArray(bad)), 1005) << bad;
  again->Release();
  node->Release();
}

TEST_F(CatalogSearch, CancelAnswers1007WithAnEmptyView) {
  QVExploreResultView* view = nullptr;
  // The callback asks to stop the first time it is called. The search has no node and would
  // otherwise find every photo, so the empty view shows that no partial result gets out.
  EXPECT_EQ(service->searchAdvancedSync(nullptr, nullptr, &view, [] { return true; }), 1007);
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->count(), 0);
  view->Release();
}

TEST_F(CatalogSearch, EverySortIsTotalWithTiesByName) {
  struct SortCase {
    int type;
    bool ascending;
    QStringList expected;
  };
  // The labels are 0 for c.nef and d.png, then 1, 3 and 5, so the first two fall back on their
  // names. d.png has no capture date and comes first by date. No photo carries a like flag, so
  // that sort is one big tie and the names alone decide it.
  const QList<SortCase> cases{
      {QVExploreSortParams::kSortRating, true, {"c.nef", "e.jpg", "b.jpg", "d.png", "a.jpg"}},
      {QVExploreSortParams::kSortRating, false, {"a.jpg", "d.png", "b.jpg", "e.jpg", "c.nef"}},
      {QVExploreSortParams::kSortLabel, true, {"c.nef", "d.png", "a.jpg", "b.jpg", "e.jpg"}},
      {QVExploreSortParams::kSortCapture, true, {"d.png", "a.jpg", "b.jpg", "c.nef", "e.jpg"}},
      {QVExploreSortParams::kSortName, false, {"e.jpg", "d.png", "c.nef", "b.jpg", "a.jpg"}},
      {QVExploreSortParams::kSortFileType, true, {"c.nef", "d.png", "a.jpg", "b.jpg", "e.jpg"}},
      {QVExploreSortParams::kSortLikeFlag, true, {"a.jpg", "b.jpg", "c.nef", "d.png", "e.jpg"}},
  };
  for (const SortCase& c : cases) {
    auto* sort = new QVExploreSortParams();
    sort->setSortType(c.type);
    sort->setAscending(c.ascending);
    EXPECT_EQ(Search(nullptr, sort).join(","), c.expected.join(",")) << c.type << " " << c.ascending;
    sort->Release();
  }
}

TEST_F(CatalogSearch, NamesSortNaturallyAndFoldersComeFirst) {
  // Compared character by character, "img10" would come before "img9". Taken by value the order is
  // 9, 10, 100, and the capitals of the last name must not move it to the front.
  for (const char* name : {"img10.jpg", "img9.jpg", "IMG100.jpg"}) {
    auto* photo = new QVExplorePhoto();
    photo->setPath(QVQtPath(dir.path() + "/photos/sub/" + name));
    ASSERT_EQ(service->update(photo, 0, "test"), 0);
    photo->Release();
  }
  QVExploreSearchNode* node = Leaf([this](P& p) { p.setParent(rootKey); });
  auto* sort = new QVExploreSortParams();
  // "sub" is not listed although it holds photos: it is known through their paths and was never
  // discovered as a folder. Its photos are not listed either, because the search does not go into
  // subfolders.
  EXPECT_EQ(Search(node, sort).join(","), "a.jpg,b.jpg,c.nef,d.png");
  node->Release();
  sort->setFoldersFirst(false);
  QVExploreKey sub;
  ASSERT_EQ(service->getParentKey(keys["e.jpg"], &sub), 0);
  node = Leaf([sub](P& p) { p.setParent(sub); });
  EXPECT_EQ(Search(node, sort).join(","), "e.jpg,img9.jpg,img10.jpg,IMG100.jpg");
  node->Release();
  sort->Release();
}

// The name order through keys (one per name) is the order of comparing the names two at a time:
// numbers by value, case-only differences tied and then by id, folders first or among the names,
// both directions, an empty name first; and a key function that gives none leaves the comparisons.
TEST_F(CatalogSearch, NameKeysGiveTheOrderOfComparingTheNames) {
  const QString folder = dir.path() + "/photos/names";
  QDir().mkpath(folder + "/img5");
  for (const char* name : {"img10.jpg", "img9.jpg", "IMG9.jpg", "Img9.jpg", "img009.jpg", "B.jpg", "b.jpg", "a 10.jpg",
                           "a 2.jpg", "\u00e9t\u00e9.jpg", "ete.jpg", "z.jpg", "_x.jpg"}) {
    // The photos are added in the order of the list, so their ids rise in that order. The expected
    // orders below rely on it wherever names tie.
    auto* photo = new QVExplorePhoto();
    photo->setPath(QVQtPath(folder + "/" + QString::fromUtf8(name)));
    ASSERT_EQ(service->update(photo, 0, "test"), 0);
    photo->Release();
  }
  QVExploreBaseItem* sub = nullptr;
  // Discovering the folder makes it an item of its own, so that the listing has a folder to place
  // first or among the names.
  ASSERT_EQ(service->discoverFolder(QVQtPath(folder + "/img5", true), &sub), 0);
  sub->Release();
  QVExploreBaseItem* names = nullptr;
  ASSERT_EQ(service->discoverFolder(QVQtPath(folder, true), &names), 0);
  const QVExploreKey namesKey = names->key();
  names->Release();
  const auto collator = [] {
    // One collator per thread, made at the first call there, so the functions can be called from
    // any thread without sharing one. The comparison and the keys come from the same settings;
    // with different ones the two orders could not be expected to agree.
    thread_local QCollator c = [] {
      QCollator made(QLocale(QLocale::English, QLocale::UnitedStates));
      made.setNumericMode(true);
      made.setCaseSensitivity(Qt::CaseInsensitive);
      return made;
    }();
    return &c;
  };
  // Brings the collator's result to -1, 0 or 1. The case argument is not used: the collator
  // already ignores case, so names differing in case alone give 0 and are left to the id.
  const auto compare = [collator](const QString& a, const QString& b, Qt::CaseSensitivity) {
    const int c = collator()->compare(a, b);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
  };
  const auto key = [collator](const QString& text) -> std::optional<QCollatorSortKey> {
    return collator()->sortKey(text);
  };
  // Stands for a key function that cannot make a key. The service must then fall back on comparing
  // the names and still give the same order.
  const auto none = [](const QString&) -> std::optional<QCollatorSortKey> { return std::nullopt; };
  QVExploreSearchNode* node = Leaf([namesKey](P& p) { p.setParent(namesKey); });
  struct Order {
    bool ascending;
    bool foldersFirst;
    QString expected;  // by comparing the names
  };
  // img9.jpg, IMG9.jpg, Img9.jpg and img009.jpg are equal to the collator and stand in the order
  // they were added. In the descending order they still do, as do B.jpg and b.jpg: the direction
  // turns the names round and not the ids. The folder img5 stays in front when going down if
  // folders come first.
  const Order orders[] = {
      {true, true, "img5,_x.jpg,a 2.jpg,a 10.jpg,B.jpg,b.jpg,ete.jpg,\u00e9t\u00e9.jpg,img9.jpg,IMG9.jpg,Img9.jpg,img009.jpg,"
                   "img10.jpg,z.jpg"},
      {false, true, "img5,z.jpg,img10.jpg,img9.jpg,IMG9.jpg,Img9.jpg,img009.jpg,\u00e9t\u00e9.jpg,ete.jpg,B.jpg,b.jpg,"
                    "a 10.jpg,a 2.jpg,_x.jpg"},
      {true, false, "_x.jpg,a 2.jpg,a 10.jpg,B.jpg,b.jpg,ete.jpg,\u00e9t\u00e9.jpg,img5,img9.jpg,IMG9.jpg,Img9.jpg,img009.jpg,"
                    "img10.jpg,z.jpg"},
  };
  for (const Order& order : orders) {
    auto* sort = new QVExploreSortParams();
    sort->setAscending(order.ascending);
    sort->setFoldersFirst(order.foldersFirst);
    service->fStringCompare = compare;
    // Without a key function the names are compared in pairs. That result is checked against the
    // written list first and then serves as the measure for the two runs with a key function.
    service->fStringSortKey = nullptr;
    const QString compared = Search(node, sort).join(",");
    EXPECT_EQ(compared, order.expected) << order.ascending << order.foldersFirst;
    service->fStringSortKey = key;
    EXPECT_EQ(Search(node, sort).join(","), compared) << "keys " << order.ascending << order.foldersFirst;
    service->fStringSortKey = none;
    EXPECT_EQ(Search(node, sort).join(","), compared) << "no keys " << order.ascending << order.foldersFirst;
    // A sort of the view's ids takes the same road.
    QVExploreResultView* view = nullptr;
    ASSERT_EQ(service->searchAdvancedSync(node, sort, &view), 0);
    const std::vector<int64_t> listed = view->ids();
    // The ids are handed in backwards, the furthest from the wanted order. Ties end with the id,
    // so the starting order must leave no trace in the result.
    std::vector<int64_t> ids(listed.rbegin(), listed.rend());
    service->fStringSortKey = key;
    ASSERT_EQ(service->sortIds(sort, &ids), 0);
    EXPECT_EQ(ids, listed) << order.ascending << order.foldersFirst;
    view->Release();
    sort->Release();
  }
  // The service is one shared instance that the next test uses as well, so both functions are
  // taken away again.
  service->fStringCompare = nullptr;
  service->fStringSortKey = nullptr;
  node->Release();
}

// What a listing reads of the items it does not keep is what readCopy's items give, in one batch:
// photos, a folder, an album, a version, and none for a removed row, rows known by their paths
// only, a row of another kind and an id with no row.
TEST_F(CatalogSearch, ListedItemsAreWhatReadCopyGives) {
  const QString db = service->databasePath();
  service->pause();
  // 900101 is a version whose parent is a.jpg itself. The flags mark 900102 as removed and 900103
  // as known by its path only, and 900104 is of a type that is not listed.
  Shell(db, QString("INSERT INTO item (id, type, parent_id, name, flags) VALUES "
                    "(900101, 6, %1, 'a.jpg', 0), (900102, 2, %2, 'gone.jpg', 1), (900103, 2, %2, 'asked.jpg', 4), "
                    "(900104, 4, %2, 'file.txt', 0);")
                .arg(keys["a.jpg"].identifier())
                .arg(rootKey.identifier()));
  service->resume();
  QVExploreKey sub;
  ASSERT_EQ(service->getParentKey(keys["e.jpg"], &sub), 0);
  // The eight special ids come first, in the order the expected types below follow, with an id
  // that has no row as the last of them. The fixture's photos come after. Inserting an id in front
  // would shift the fixed positions used further down.
  std::vector<int64_t> ids{rootKey.identifier(), sub.identifier(), 900000, 900101, 900102, 900103, 900104, 123456789};
  for (const QVExploreKey& key : keys) ids.push_back(key.identifier());
  std::vector<QVExploreService::ListedItem> listed;
  ASSERT_EQ(service->readListedItems(ids, &listed), 0);
  std::vector<QVExploreBaseItem*> copies;
  ASSERT_EQ(service->readCopies(ids, 0, &copies), 0);
  // Both batch reads give one entry per id, in the order asked. An id without an item keeps its
  // place, with type 0 in one list and a null pointer in the other.
  ASSERT_EQ(listed.size(), ids.size());
  ASSERT_EQ(copies.size(), ids.size());
  // The first eight ids' types: the catalogued folder, none for the folder known by its photo's
  // path only, the album, the version, then none.
  const int32_t types[] = {kExploreItemFolder, 0, kExploreItemAlbum, kExploreItemVersion, 0, 0, 0, 0};
  for (size_t k = 0; k < std::size(types); ++k) EXPECT_EQ(listed[k].type, types[k]) << ids[k];
  for (size_t k = 0; k < ids.size(); ++k) {
    QVExploreBaseItem* item = nullptr;
    // Reading one item at a time is the measure, and both batch reads are held against it for the
    // same id. An id with no item is no error here; it gives success and a null pointer.
    ASSERT_EQ(service->readCopy(QVExploreKey(QVExploreService::kKeyOrigin, ids[k]), 0, &item), 0);
    EXPECT_EQ(copies[k] != nullptr, item != nullptr) << ids[k];
    if (item) {
      EXPECT_EQ(listed[k].type, item->type()) << ids[k];
      EXPECT_EQ(listed[k].path, item->path().path()) << ids[k];
      ASSERT_NE(copies[k], nullptr);
      EXPECT_EQ(copies[k]->key(), item->key());
      EXPECT_EQ(copies[k]->path(), item->path()) << ids[k];
      EXPECT_EQ(copies[k]->name(), item->name()) << ids[k];
      item->Release();
    } else {
      EXPECT_EQ(listed[k].type, 0) << ids[k];
    }
    if (copies[k]) copies[k]->Release();
  }
  EXPECT_EQ(listed[3].type, int(kExploreItemVersion));
  // A version has no file of its own, so the path listed for it is its photo's.
  EXPECT_EQ(listed[3].path, dir.path() + "/photos/a.jpg");
  EXPECT_EQ(service->readListedItems(ids, nullptr), 1005);
}

TEST_F(CatalogSearch, CustomOrderIsKeptAcrossARestart) {
  // Names two of the folder's four photos. The others follow them by name, which gives d.png,
  // b.jpg, then a.jpg, c.nef.
  ASSERT_EQ(service->setCustomOrder(rootKey, {keys["d.png"], keys["b.jpg"]}), 0);
  auto* sort = new QVExploreSortParams();
  sort->setSortType(QVExploreSortParams::kSortCustom);
  // A custom order belongs to a container, so the sort has to say which one it means.
  sort->setContainerKey(rootKey);
  sort->setFoldersFirst(false);
  QVExploreSearchNode* node = Leaf([this](P& p) { p.setParent(rootKey); });
  const QString expected = "d.png,b.jpg,a.jpg,c.nef";
  EXPECT_EQ(Search(node, sort).join(","), expected);
  // The same steps as in TearDown, followed by a start on the same datastore folder. The second
  // search can then be answered only from what was written to disk. The node, the sort and the key
  // of the folder are used again unchanged, so keys must keep their meaning across a restart.
  service->flushMessagesAndShutdownBus();
  QVExploreService::shutdown();
  Start();
  EXPECT_EQ(Search(node, sort).join(","), expected);
  node->Release();
  sort->Release();
}

// The view can look up a key's position, and every edit has to keep that in step with its list.
// The checks follow one view through a removal, two additions and a sort, each starting from what
// the last one left.
TEST_F(CatalogSearch, ResultViewEditsKeepItsIndex) {
  QVExploreResultView* view = nullptr;
  ASSERT_EQ(service->searchAdvancedSync(nullptr, nullptr, &view), 0);
  ASSERT_EQ(view->count(), 5);
  EXPECT_TRUE(view->contains(keys["c.nef"]));
  EXPECT_EQ(view->indexOf(keys["c.nef"]), 2);
  view->remove(keys["a.jpg"]);
  // Everything behind the removed photo moves up by one, from 2 to 1 for c.nef. A stale index
  // would still say 2.
  EXPECT_EQ(view->indexOf(keys["c.nef"]), 1);
  EXPECT_FALSE(view->contains(keys["a.jpg"]));
  view->add(keys["a.jpg"]);
  // Adding a key the view already holds does nothing, so the count goes back to 5 and not to 6.
  view->add(keys["a.jpg"]);
  EXPECT_EQ(view->count(), 5);
  EXPECT_EQ(view->keyAt(4), keys["a.jpg"]);
  auto* sort = new QVExploreSortParams();
  ASSERT_EQ(view->sort(sort), 0);
  // The new sort goes by name, so a.jpg moves from the end, where the addition put it, to the
  // front.
  EXPECT_EQ(view->keyAt(0), keys["a.jpg"]);
  EXPECT_EQ(view->offlineMatches(), 0);
  QVExploreBaseItem* item = nullptr;
  // Positions run from 0 to 4, so 5 is the first one outside and is refused.
  EXPECT_EQ(view->itemAtCopy(5, 0, &item), 1005);
  sort->Release();
  view->Release();
}

}  // namespace

// The capture times read alone are the ones the items carry: each photo's, none for a photo
// without one, and an id the catalogue does not hold left out.
TEST_F(CatalogSearch, CaptureDatesReadAloneAreTheItemsOwn) {
  std::vector<int64_t> ids;
  for (const QVExploreKey& key : keys) ids.push_back(key.identifier());
  ids.push_back(987654321);
  std::vector<std::pair<int64_t, std::optional<int64_t>>> read;
  ASSERT_EQ(service->readCaptureDates(ids, &read), 0);
  // One entry fewer than the ids given: the unknown id is left out, while the photo without a date
  // keeps an entry with no value. A caller can thus tell the two apart.
  ASSERT_EQ(read.size(), size_t(keys.size()));
  // Entries are looked up by id because the order in which they come back is not part of the
  // promise.
  QMap<int64_t, std::optional<int64_t>> byId;
  for (const auto& [id, seconds] : read) byId.insert(id, seconds);
  int dated = 0, undated = 0;
  for (auto it = keys.cbegin(); it != keys.cend(); ++it) {
    ASSERT_TRUE(byId.contains(it.value().identifier())) << it.key().toStdString();
    const std::optional<int64_t> seconds = byId.value(it.value().identifier());
    QVExploreBaseItem* item = nullptr;
    ASSERT_EQ(service->readCopy(it.value(), 0, &item), 0) << it.key().toStdString();
    const QDateTime carried = static_cast<QVExploreMediaItem*>(item)->captureDate();
    item->Release();
    EXPECT_EQ(seconds.has_value(), carried.isValid()) << it.key().toStdString();
    if (seconds) EXPECT_EQ(*seconds, carried.toSecsSinceEpoch()) << it.key().toStdString();
    // Counts both kinds, so the two checks after the loop can show that photos with and without a
    // date were really met. Otherwise a fixture without one kind would pass unnoticed.
    ++(seconds ? dated : undated);
  }
  EXPECT_GT(dated, 0);
  EXPECT_GT(undated, 0) << "the fixture holds a photo without a capture date";
  // read still holds the entries of the first call. Asking for no ids succeeds and must clear
  // them, not leave them standing.
  EXPECT_EQ(service->readCaptureDates({}, &read), 0);
  EXPECT_TRUE(read.empty());
  EXPECT_EQ(service->readCaptureDates(ids, nullptr), 1005);
}
