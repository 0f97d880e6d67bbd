// Catalogue keywords: the normal form of a keyword, photos given and relieved of keywords with
// their counts and messages, the hierarchical search with descendants, the limits, completion,
// keywords the cataloguer reads from a file's flat and hierarchical subjects, and keywords renamed,
// moved and deleted across the library with each photo's list given back exactly.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <mutex>
#include <thread>

#include "CatalogServiceTest.h"
#include "QVExploreHierarchicalKeywordsModel.h"
#include "QVExploreMetadataModel.h"
#include "QVExploreParams.h"
#include "QVExplorePhoto.h"
#include "QVExploreResultView.h"
#include "QVExploreSearchNode.h"
#include "QVExploreService.h"

namespace {

using Model = QVExploreHierarchicalKeywordsModel;

// Collects the changes the service reports. Messages may come on another thread while a test
// reads, so the lock guards the list, and a test that reads received directly must take the lock
// itself.
class Recorder : public QVExploreService::IListener {
 public:
  void message(const QList<_QVExploreServiceChange>& changes) override {
    std::lock_guard<std::mutex> hold(lock);
    received += changes;
  }
  // Counts single changes, not calls of message, which may bring several at once. It takes the
  // lock, so a test already holding it must read received.size() instead: the mutex is not
  // recursive.
  int count() {
    std::lock_guard<std::mutex> hold(lock);
    return int(received.size());
  }
  std::mutex lock;
  QList<_QVExploreServiceChange> received;
};

// True only if the program started, ended by itself within 30 seconds and returned 0. The wait
// comes first because the exit status and code mean nothing until the process has finished.
bool RunTool(const QString& program, const QStringList& args) {
  QProcess p;
  p.start(program, args);
  return p.waitForFinished(30000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// Adds three photos, a.jpg, b.jpg and c.jpg, to the catalogue the base class opens. Tests name
// them by position as keys[0] to keys[2], and they start with no keywords.
class CatalogKeywords : public CatalogServiceTest {
 protected:
  void SetUp() override {
    // A failed ASSERT in the base SetUp only leaves that function. Without this check the loop
    // below would go on with a service that may not have opened.
    ASSERT_NO_FATAL_FAILURE(CatalogServiceTest::SetUp());
    for (const char* name : {"a.jpg", "b.jpg", "c.jpg"}) {
      auto* photo = new QVExplorePhoto();
      photo->setPath(QVQtPath(dir.path() + "/p/" + name));
      ASSERT_EQ(service->update(photo, 0, "test"), 0);
      keys.append(photo->key());
      photo->Release();
    }
  }
  // Photos linked to exactly this keyword, not to those below it: with two photos on
  // "Places|Europe|Köln", "Places|Europe" counts 0. Gives -1 if there is no model. The model is a
  // copy with a reference of its own, released here.
  int Count(const QString& keyword) {
    Model* model = service->metadataModel()->getHierarchicalKeywordsModelCopy();
    EXPECT_NE(model, nullptr);
    const int n = model ? model->count(keyword) : -1;
    if (model) model->Release();
    return n;
  }
  // Photos found by a search on one hierarchical keyword. With the default operator it includes
  // photos that carry only a keyword below the one asked for, so it can be higher than Count for
  // the same name.
  int Hits(const QString& keyword, int op = kSearchOpIs) {
    auto* node = new QVExploreSearchNode();
    node->leftParams().addHierarchicalKeyword(keyword, op);
    QVExploreResultView* view = nullptr;
    EXPECT_EQ(service->searchAdvancedSync(node, nullptr, &view), 0);
    const int n = view->count();
    view->Release();
    node->Release();
    return n;
  }
  QList<QVExploreKey> keys;
};

TEST(KeywordForms, NormalisationTable) {
  // Spaces around a bar and empty levels go, while spaces inside a level stay: "a | b c | d" gives
  // "a|b c|d". Text with nothing but spaces gives an empty keyword, which is not valid.
  const QList<QPair<QString, QString>> condensed{
      {"A|B|C", "A|B|C"},   {" A | B |C ", "A|B|C"}, {"A||B", "A|B"},       {"|A|", "A"},
      {"   ", ""},          {"Köln", "Köln"},        {"a | b c | d", "a|b c|d"},
  };
  for (const auto& [in, out] : condensed) EXPECT_EQ(Model::condenseHierarchicalKeyword(in), out) << in.toStdString();
  EXPECT_EQ(Model::formatHierarchicalKeyword("A| B|C"), "A > B > C");
  EXPECT_TRUE(Model::isValidKeyword(QStringList(64, "x").join('|')));
  // 65 one-letter levels joined by bars are only 129 characters long, so it is the number of
  // levels that refuses this one. The next line tests length alone, with a single level of 4097
  // characters.
  EXPECT_FALSE(Model::isValidKeyword(QStringList(65, "x").join('|')));
  EXPECT_FALSE(Model::isValidKeyword(QString(4097, 'x')));
  EXPECT_FALSE(Model::isValidKeyword(""));
  // The word may stand at any level of a path, here the middle one, but its case must match.
  EXPECT_TRUE(Model::keywordInHierarchicalList("B", {"A|B|C"}));
  EXPECT_FALSE(Model::keywordInHierarchicalList("b", {"A|B|C"}));
  QVRef<Model> model(new Model());
  // Adding a path also makes the levels above it, so "Places" and "Places|Europe" exist from here
  // on with no photos of their own.
  model->add("Places|Europe|Köln", 2);
  EXPECT_TRUE(model->contains("Places"));
  EXPECT_EQ(model->children("Places"), QStringList{"Places|Europe"});
  // 0 for "Places", 0 for "Places|Europe" and 2 for "Places|Europe|Köln" add up to 2.
  EXPECT_EQ(model->totalCount("Places"), 2);
  QString normal;
  // Returns true only when it changed the text into the spelling the model holds. It returns false
  // for a keyword already spelled that way and for one the model does not know, so false alone
  // does not tell the two apart.
  EXPECT_TRUE(model->normalizeKeywordToMKL("places | europe", &normal));
  EXPECT_EQ(normal, "Places|Europe");
  EXPECT_FALSE(model->normalizeKeywordToMKL("Places|Europe", &normal));
  EXPECT_FALSE(model->normalizeKeywordToMKL("Elsewhere", &normal));
  EXPECT_TRUE(model->isHierarchicalKeyword("A|B"));
  // Removing a level takes everything below it, so "Places|Europe|Köln" goes too, while the parent
  // stays.
  model->remove("Places|Europe");
  EXPECT_EQ(model->keywords(), QStringList{"Places"});
}

// Follows one set of keywords through counts, searches and messages. The recorder is added before
// the first change, so the total of 7 at the end covers every call made here.
TEST_F(CatalogKeywords, AddAndRemoveKeepCountsSearchesAndMessages) {
  auto* recorder = new Recorder();
  service->addListener(recorder, 0);
  ASSERT_EQ(service->addKeyword({keys[0], keys[1]}, " Places | Europe | Köln ", "test"), 0);
  ASSERT_EQ(service->addKeyword({keys[0]}, "Places|Europe|Köln", "test"), 0);  // kept once
  ASSERT_EQ(service->addKeyword({keys[2]}, "Places|Asia", "test"), 0);
  EXPECT_EQ(Count("Places|Europe|Köln"), 2);
  EXPECT_EQ(Count("Places|Europe"), 0);
  QStringList carried;
  ASSERT_EQ(service->keywordsOf(keys[0], &carried), 0);
  EXPECT_EQ(carried, QStringList{"Places|Europe|Köln"});
  // "is" matches the keyword and everything below it, never a sibling that shares its prefix.
  EXPECT_EQ(Hits("Places"), 3);
  EXPECT_EQ(Hits("Places|Europe"), 2);
  // Search ignores case, also for letters outside ASCII: "KÖLN" finds "Köln".
  EXPECT_EQ(Hits("places|europe|KÖLN"), 2);
  // Levels are compared whole, so the beginning of a level's name matches nothing.
  EXPECT_EQ(Hits("Places|Eur"), 0);
  EXPECT_EQ(Hits("Asia", kSearchOpContains), 1);
  ASSERT_EQ(service->removeKeyword({keys[1]}, "Places|Europe|Köln", "test"), 0);
  EXPECT_EQ(Count("Places|Europe|Köln"), 1);
  EXPECT_EQ(Hits("Places|Europe"), 1);
  // This form takes no photos: it removes the keyword from the catalogue with all below it.
  // keys[0], which still carried "Places|Europe|Köln", loses it and is reported as changed.
  ASSERT_EQ(service->removeKeyword("Places|Europe", "test"), 0);
  EXPECT_EQ(Hits("Places|Europe"), 0);
  Model* model = service->metadataModel()->getHierarchicalKeywordsModelCopy();
  EXPECT_EQ(model->keywords(), (QStringList{"Places", "Places|Asia"}));
  model->Release();
  // Three photos given a keyword (the repeat changes nothing), one relieved of it, one losing it
  // with the keyword itself; and the two keywords made, each once, with the levels above them
  // made silently.
  for (int i = 0; i < 200 && recorder->count() < 7; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  // The loop above stops as soon as 7 changes have come. This further wait gives a surplus one
  // time to arrive, so that the exact count below can catch it.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  // Five photo changes and two new keywords. The levels "Places" and "Places|Europe" are not among
  // them.
  EXPECT_EQ(recorder->count(), 7);
  QStringList made;
  int photos = 0;
  {
    // Held only within this block, so the recorder is unlocked again before it is removed and
    // released.
    std::lock_guard<std::mutex> hold(recorder->lock);
    for (const _QVExploreServiceChange& change : recorder->received) {
      if (change.kind == _QVExploreServiceChange::kChanged) ++photos;
      if (change.kind != _QVExploreServiceChange::kKeyword) continue;
      EXPECT_EQ(change.hints, uint32_t(_QVExploreServiceChange::kHintNewKeyword));
      EXPECT_EQ(change.source, "test");
      made << change.name;
    }
  }
  EXPECT_EQ(photos, 5);
  EXPECT_EQ(made, (QStringList{"Places|Europe|Köln", "Places|Asia"}));
  service->removeListener(recorder);
  recorder->Release();
}

// A keyword made alone is announced with its condensed path; one that exists, or a level that
// exists below which nothing new is made, is not; a refused keyword announces nothing.
TEST_F(CatalogKeywords, AKeywordIsAnnouncedOnceWhenItIsMade) {
  auto* recorder = new Recorder();
  service->addListener(recorder, 0);
  // Each row gives a keyword, the expected return value and the path that must be announced, or
  // null for none. "Events" is silent because the first row already made it as a level above
  // "Events|Wedding".
  const struct {
    const char* keyword;
    int expected;
    const char* announced;
  } rows[] = {{" Events | Wedding ", 0, "Events|Wedding"},
              {"Events|Wedding", 0, nullptr},
              {"Events", 0, nullptr},
              {"Events|Wedding|Church", 0, "Events|Wedding|Church"},
              {"   ", 1005, nullptr}};
  QStringList expected;
  for (const auto& row : rows) {
    EXPECT_EQ(service->addKeyword(QString::fromUtf8(row.keyword), false), row.expected) << row.keyword;
    if (row.announced) expected << QString::fromUtf8(row.announced);
  }
  // A photo's keyword after them: once it is heard every earlier announcement has come.
  ASSERT_EQ(service->addKeyword({keys[0]}, "Events", "test"), 0);
  // Takes the lock anew at each call, so the recorder is free to receive while the loop below
  // sleeps. That loop gives up after 500 rounds of 10 ms, about 5 seconds.
  const auto heard = [&] {
    std::lock_guard<std::mutex> hold(recorder->lock);
    return std::any_of(recorder->received.cbegin(), recorder->received.cend(),
                       [](const _QVExploreServiceChange& c) { return c.kind == _QVExploreServiceChange::kChanged; });
  };
  for (int i = 0; i < 500 && !heard(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  ASSERT_TRUE(heard());
  QStringList announced;
  {
    std::lock_guard<std::mutex> hold(recorder->lock);
    for (const _QVExploreServiceChange& change : recorder->received)
      if (change.kind == _QVExploreServiceChange::kKeyword) announced << change.name;
  }
  EXPECT_EQ(announced, expected);
  service->removeListener(recorder);
  recorder->Release();
}

// Every refusal must leave the catalogue as it was: no keyword made, and no link for those photos
// in the call that could have taken it.
TEST_F(CatalogKeywords, BadInputStoresNothing) {
  EXPECT_EQ(service->addKeyword({keys[0]}, QStringList(65, "x").join('|'), "test"), 1005);
  EXPECT_EQ(service->addKeyword({keys[0]}, QString(4097, 'k'), "test"), 1005);
  EXPECT_EQ(service->addKeyword({keys[0]}, " | ", "test"), 1005);
  // keys[0] exists and "Good" is valid, but one unknown key refuses the whole call. The empty
  // keyword list below shows that "Good" was not made on the way.
  EXPECT_EQ(service->addKeyword({keys[0], QVExploreKey(1, 987654)}, "Good", "test"), 1005);
  Model* model = service->metadataModel()->getHierarchicalKeywordsModelCopy();
  EXPECT_TRUE(model->keywords().isEmpty());
  model->Release();
  // A photo already carrying 10,000 keywords takes no more.
  service->pause();
  // Fills the photo up to its limit directly in the database, with 10,000 keywords k1 to k10000
  // linked to keys[1]. The service is paused meanwhile because another process writes to its file.
  QProcess shell;
  shell.start("sqlite3",
              {service->databasePath(),
               QString("WITH RECURSIVE n(k) AS (SELECT 1 UNION ALL SELECT k + 1 FROM n WHERE k < 10000) "
                       "INSERT INTO keyword (name, path) SELECT 'k' || k, 'k' || k FROM n; "
                       "INSERT INTO photo_keyword (item_id, keyword_id) SELECT %1, id FROM keyword;")
                   .arg(keys[1].identifier())});
  ASSERT_TRUE(shell.waitForFinished(30000));
  ASSERT_EQ(shell.exitCode(), 0) << shell.readAllStandardError().toStdString();
  service->resume();
  // keys[1] is full, so the call is refused for both photos. keys[0] has room, but must carry
  // nothing afterwards.
  EXPECT_EQ(service->addKeyword({keys[0], keys[1]}, "One more", "test"), 1005);
  QStringList carried;
  ASSERT_EQ(service->keywordsOf(keys[0], &carried), 0);
  EXPECT_TRUE(carried.isEmpty());
  // The limit applies to keywords that would be added. A full photo given one it already carries
  // is no error.
  EXPECT_EQ(service->addKeyword({keys[1]}, "k17", "test"), 0);  // carried already: nothing added
}

// Completion offers full paths, found by the beginning of a level's name and not of the whole
// path: "kö" finds "Places|Europe|Köln" by its third level.
TEST_F(CatalogKeywords, CompletionFindsAnyLevelByPrefix) {
  ASSERT_EQ(service->addKeyword("Places|Europe|Köln", false), 0);
  ASSERT_EQ(service->addKeyword("People|Kölsch drinkers", false), 0);
  ASSERT_EQ(service->addKeyword("Kayak", false), 0);
  QVExploreMetadataModel* metadata = service->metadataModel();
  EXPECT_EQ(metadata->makeAutocompleteModel(QVExploreMetadataModel::kCompleteKeywords, "kö"),
            (QStringList{"People|Kölsch drinkers", "Places|Europe|Köln"}));
  // Three keywords begin with K at some level, and the limit of 1 keeps the first in order,
  // "Kayak".
  EXPECT_EQ(metadata->makeAutocompleteModel(QVExploreMetadataModel::kCompleteKeywords, "K", 1), QStringList{"Kayak"});
  // No prefix: every keyword, every level.
  EXPECT_EQ(metadata->makeAutocompleteModel(QVExploreMetadataModel::kCompleteKeywords, QString()).size(), 6);
  EXPECT_EQ(metadata->makeAutocompleteModel(QVExploreMetadataModel::kCompleteLabels, "p"), QStringList{"Purple"});
  // The first two texts come to the same held keyword and are returned once. "New | One" is not in
  // the catalogue, so it is only condensed.
  EXPECT_EQ(service->normalizeKeywordsToMKL({"places|EUROPE|köln ", "Places|Europe|Köln", "New | One"}),
            (QStringList{"Places|Europe|Köln", "New|One"}));
}

// Uses real files, since here the keywords come from metadata the cataloguer reads. It needs the
// programs convert and exiftool, and fails at the ASSERT if either is missing.
TEST_F(CatalogKeywords, TheCataloguerReadsAFilesSubjects) {
  const QString folder = dir.path() + "/shots";
  ASSERT_TRUE(QDir().mkpath(folder));
  ASSERT_TRUE(RunTool("convert", {"-size", "8x8", "xc:gray", folder + "/k.jpg"}));
  ASSERT_TRUE(RunTool("exiftool", {"-q", "-overwrite_original", "-XMP-dc:Subject=Köln", "-XMP-dc:Subject=Loose",
                               "-XMP-lr:HierarchicalSubject=Places|Europe|Köln", folder + "/k.jpg"}));
  // A second photo brings one keyword the catalogue holds and one it does not.
  ASSERT_TRUE(QFile::copy(folder + "/k.jpg", folder + "/l.jpg"));
  // Replaces the copied subjects with "Loose", which the first file brings already, and "Harbour",
  // which is new. The empty value removes the hierarchical subject, so this photo has flat
  // keywords only.
  ASSERT_TRUE(RunTool("exiftool", {"-q", "-overwrite_original", "-XMP-dc:Subject=Loose", "-XMP-dc:Subject=Harbour",
                                   "-XMP-lr:HierarchicalSubject=", folder + "/l.jpg"}));
  auto* recorder = new Recorder();
  service->addListener(recorder, 0);
  QVExploreKey key;
  ASSERT_EQ(service->catalogFileSync(QVQtPath(folder + "/k.jpg"), &key), 0);
  QStringList carried;
  ASSERT_EQ(service->keywordsOf(key, &carried), 0);
  // The file names "Köln" twice, flat and as the last level of a path. The flat word is dropped
  // because the path already says it, while "Loose" appears in no path and stays.
  EXPECT_EQ(carried, (QStringList{"Loose", "Places|Europe|Köln"}));
  EXPECT_EQ(Hits("Places|Europe"), 1);
  QVExploreKey second;
  ASSERT_EQ(service->catalogFileSync(QVQtPath(folder + "/l.jpg"), &second), 0);
  // The keywords the files brought are announced as they are made, each once, after the photo.
  for (int i = 0; i < 200 && recorder->count() < 5; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  std::lock_guard<std::mutex> hold(recorder->lock);
  QStringList made;
  for (const _QVExploreServiceChange& change : recorder->received)
    if (change.kind == _QVExploreServiceChange::kKeyword) {
      EXPECT_EQ(change.hints, uint32_t(_QVExploreServiceChange::kHintNewKeyword));
      made << change.name;
    }
  // Sorted so that the check does not depend on the order in which one file's keywords are
  // announced.
  made.sort();
  EXPECT_EQ(made, (QStringList{"Harbour", "Loose", "Places|Europe|Köln"}));
  // Two photos added and three keywords made. "Loose" counts once although both files carry it.
  ASSERT_EQ(recorder->received.size(), 5);
  EXPECT_EQ(recorder->received.first().kind, _QVExploreServiceChange::kAdded);
  service->removeListener(recorder);
  recorder->Release();
}

TEST_F(CatalogKeywords, SelectionsLinksReadInOneCallAgreeWithEachPhotos) {
  ASSERT_EQ(service->addKeyword({keys[0], keys[2]}, "Zoo", "test"), 0);
  ASSERT_EQ(service->addKeyword({keys[0]}, "Animals|Cat", "test"), 0);
  // keys[1] carries nothing; a key of another origin and a photo named twice are kept apart.
  const QList<QVExploreKey> selection{keys[2], keys[0], QVExploreKey(7, keys[1].identifier()), keys[1], keys[0]};
  QHash<int64_t, QStringList> links;
  ASSERT_EQ(service->keywordsOf(selection, &links), 0);
  // Only photos with keywords get an entry: keys[0] and keys[2]. For keys[1], value() below gives
  // an empty list, which equals what the call for a single photo returns.
  EXPECT_EQ(links.size(), 2);
  for (const QVExploreKey& key : {keys[0], keys[1], keys[2]}) {
    QStringList one;
    ASSERT_EQ(service->keywordsOf(key, &one), 0);
    EXPECT_EQ(links.value(key.identifier()), one) << key.identifier();
  }
  EXPECT_EQ(links.value(keys[0].identifier()), (QStringList{"Animals|Cat", "Zoo"}));
  // An empty selection (or one of other origins only) reads nothing and clears what was given.
  ASSERT_EQ(service->keywordsOf(QList<QVExploreKey>{QVExploreKey(7, qint64(1))}, &links), 0);
  EXPECT_TRUE(links.isEmpty());
  EXPECT_EQ(service->keywordsOf(selection, nullptr), 1005);
}

// ---- the keyword tree across the library ----

class CatalogKeywordTree : public CatalogKeywords {
 protected:
  // Gives a photo its keywords one by one. An ASSERT in here ends only this helper, so callers
  // wrap it in ASSERT_NO_FATAL_FAILURE to stop the test as well.
  void Give(int photo, const QStringList& keywords) {
    for (const QString& keyword : keywords) ASSERT_EQ(service->addKeyword({keys[photo]}, keyword, "test"), 0);
  }
  QStringList Of(int photo) {
    QStringList carried;
    EXPECT_EQ(service->keywordsOf(keys[photo], &carried), 0);
    return carried;
  }
  QStringList List() {
    Model* model = service->metadataModel()->getHierarchicalKeywordsModelCopy();
    const QStringList out = model ? model->keywords() : QStringList();
    if (model) model->Release();
    return out;
  }
  // The undo of a tree change: each photo's list back, the list's keywords back, the new ones gone.
  void Restore(const QVExploreService::KeywordLists& before, const QStringList& listBefore) {
    // Collects what the change added: keywords listed now but not before. Keywords that vanished
    // need no such search, since listBefore names them all and restoreKeywords makes them again,
    // including those no photo carries.
    QStringList drop;
    for (const QString& keyword : List())
      if (!listBefore.contains(keyword)) drop.append(keyword);
    ASSERT_EQ(service->restoreKeywords(before, listBefore, drop, "test"), 0);
  }
};

// Renames a keyword that has one keyword below it and a sibling whose name merely begins alike,
// checks photos, list, returned lists and messages, then undoes it all.
TEST_F(CatalogKeywordTree, RenameCarriesTheTreeAndLeavesASiblingWithTheSamePrefix) {
  ASSERT_NO_FATAL_FAILURE(Give(0, {"Topic0|Subject0", "Loose"}));
  ASSERT_NO_FATAL_FAILURE(Give(1, {"Topic0|Subject0|Keyword1"}));
  ASSERT_NO_FATAL_FAILURE(Give(2, {"Topic0|Subject0x"}));
  // Must be taken before the rename: it is the only record of which keywords the list held, and
  // Restore works from it.
  const QStringList listBefore = List();
  auto* recorder = new Recorder();
  service->addListener(recorder, 0);
  QVExploreService::KeywordLists before;
  ASSERT_EQ(service->renameKeyword("Topic0|Subject0", "Places|Europe", "rename", &before), 0);
  EXPECT_EQ(Of(0), (QStringList{"Loose", "Places|Europe"}));
  EXPECT_EQ(Of(1), QStringList{"Places|Europe|Keyword1"});
  EXPECT_EQ(Of(2), QStringList{"Topic0|Subject0x"});
  EXPECT_EQ(List(),
            (QStringList{"Loose", "Places", "Places|Europe", "Places|Europe|Keyword1", "Topic0", "Topic0|Subject0x"}));
  // Holds the full earlier list of each photo the rename changed, including untouched keywords
  // such as "Loose". keys[2] was not changed and has no entry.
  ASSERT_EQ(before.size(), 2);
  EXPECT_EQ(before.value(keys[0]), (QStringList{"Loose", "Topic0|Subject0"}));
  EXPECT_EQ(before.value(keys[1]), QStringList{"Topic0|Subject0|Keyword1"});
  // One message names both photos; the new keyword is announced.
  const auto heard = [&] {
    std::lock_guard<std::mutex> hold(recorder->lock);
    return std::any_of(recorder->received.cbegin(), recorder->received.cend(),
                       [](const _QVExploreServiceChange& c) { return c.kind == _QVExploreServiceChange::kChanged; });
  };
  for (int i = 0; i < 500 && !heard(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  {
    std::lock_guard<std::mutex> hold(recorder->lock);
    QList<QVExploreKey> changed;
    QStringList made;
    for (const _QVExploreServiceChange& change : recorder->received) {
      if (change.kind == _QVExploreServiceChange::kChanged) changed += change.keys;
      if (change.kind == _QVExploreServiceChange::kKeyword) made << change.name;
      EXPECT_EQ(change.source, "rename");
    }
    // The order of keys in a message is not part of the check, so they are sorted first. The
    // expected list relies on keys[0] being lower than keys[1].
    std::sort(changed.begin(), changed.end());
    EXPECT_EQ(changed, (QList<QVExploreKey>{keys[0], keys[1]}));
    // Only the new name itself is announced, not "Places" above it, nor "Places|Europe|Keyword1",
    // which came along with the tree.
    EXPECT_EQ(made, QStringList{"Places|Europe"});
  }
  service->removeListener(recorder);
  recorder->Release();
  ASSERT_NO_FATAL_FAILURE(Restore(before, listBefore));
  EXPECT_EQ(Of(0), (QStringList{"Loose", "Topic0|Subject0"}));
  EXPECT_EQ(Of(1), QStringList{"Topic0|Subject0|Keyword1"});
  EXPECT_EQ(Of(2), QStringList{"Topic0|Subject0x"});
  EXPECT_EQ(List(), listBefore);
  // keys[0] by the keyword itself and keys[1] by the one below it. "Topic0|Subject0x" on keys[2]
  // is no match.
  EXPECT_EQ(Hits("Topic0|Subject0"), 2);
  EXPECT_EQ(Hits("Places"), 0);
}

// After the merge both photos carry the same two keywords, so the catalogue alone no longer tells
// which of them came from A. Only the lists saved in before can separate them again.
TEST_F(CatalogKeywordTree, ARenameOntoAKeywordMergesAndTheRestoreSeparates) {
  ASSERT_NO_FATAL_FAILURE(Give(0, {"A|X", "A"}));
  ASSERT_NO_FATAL_FAILURE(Give(1, {"B|X", "B"}));
  const QStringList listBefore = List();
  QVExploreService::KeywordLists before;
  ASSERT_EQ(service->renameKeyword("A", "B", "test", &before), 0);
  EXPECT_EQ(Of(0), (QStringList{"B", "B|X"}));
  EXPECT_EQ(Of(1), (QStringList{"B", "B|X"}));
  EXPECT_EQ(List(), (QStringList{"B", "B|X"}));
  // "A|X" was carried onto the existing "B|X", whose count is now both photos.
  EXPECT_EQ(Count("B|X"), 2);
  ASSERT_NO_FATAL_FAILURE(Restore(before, listBefore));
  EXPECT_EQ(Of(0), (QStringList{"A", "A|X"}));
  EXPECT_EQ(Of(1), (QStringList{"B", "B|X"}));
  EXPECT_EQ(List(), listBefore);
}

TEST_F(CatalogKeywordTree, MoveTakesTheLastLevelUnderAnotherParentOrToTheTop) {
  ASSERT_NO_FATAL_FAILURE(Give(0, {"Animals|Dogs|Poodle"}));
  ASSERT_NO_FATAL_FAILURE(Give(1, {"Media|Data|Social Media|Posts"}));
  // The second argument is the new parent, not the new name: "Animals|Dogs" under "Pets" becomes
  // "Pets|Dogs", and "Poodle" below it follows.
  ASSERT_EQ(service->moveKeyword("Animals|Dogs", "Pets", "test"), 0);
  EXPECT_EQ(Of(0), QStringList{"Pets|Dogs|Poodle"});
  ASSERT_EQ(service->moveKeyword("Media|Data", "Archive", "test"), 0);
  EXPECT_EQ(Of(1), QStringList{"Archive|Data|Social Media|Posts"});
  // An empty parent means the top level, so "Pets|Dogs" becomes "Dogs".
  ASSERT_EQ(service->moveKeyword("Pets|Dogs", "", "test"), 0);
  EXPECT_EQ(Of(0), QStringList{"Dogs|Poodle"});
  // Into itself or with a path that is none: refused; onto itself: nothing to do.
  const struct {
    const char* from;
    const char* to;
    int expected;
  } rows[] = {{"Dogs", "Dogs|Poodle|Toy", 1005}, {" | ", "Pets", 1005}, {"Dogs", "| |", 1005}, {"Dogs", " Dogs ", 0}};
  for (const auto& row : rows)
    EXPECT_EQ(service->renameKeyword(row.from, row.to, "test"), row.expected) << row.from << " " << row.to;
  EXPECT_EQ(Of(0), QStringList{"Dogs|Poodle"});
  // Renaming a keyword that does not exist is no error, but it must not make the new name either.
  EXPECT_EQ(service->renameKeyword("Nowhere", "Else", "test"), 0);
  EXPECT_FALSE(List().contains("Else"));
}

// A photo may carry a path and also its levels as single words. Deleting the path takes those
// words from the photo, except where another path it keeps still names them.
TEST_F(CatalogKeywordTree, DeleteKeepsTheSingleWordsAKeptKeywordStillNames) {
  ASSERT_NO_FATAL_FAILURE(Give(0, {"Animals", "Dogs", "Animals|Dogs", "Animals|Cats"}));
  ASSERT_NO_FATAL_FAILURE(Give(1, {"Dogs", "Animals"}));
  ASSERT_NO_FATAL_FAILURE(Give(2, {"Animals|Dogs|Poodle", "Dogs"}));
  const QStringList listBefore = List();
  QVExploreService::KeywordLists before;
  // The bar at the end is condensed away, so this deletes "Animals|Dogs" and all below it.
  ASSERT_EQ(service->deleteKeywords({"Animals|Dogs|"}, "test", &before), 0);
  // "Dogs" goes with the keyword; "Animals" stays while "Animals|Cats" does.
  EXPECT_EQ(Of(0), (QStringList{"Animals", "Animals|Cats"}));
  // A photo without the keyword keeps its words.
  EXPECT_EQ(Of(1), (QStringList{"Animals", "Dogs"}));
  // "Animals|Dogs|Poodle" lies below the deleted keyword, and no kept path names "Dogs", so both
  // go and the photo is left with none.
  EXPECT_EQ(Of(2), QStringList{});
  // "Dogs" stays in the list because keys[1] still carries it. The deleted keyword and
  // "Animals|Dogs|Poodle" are gone.
  EXPECT_EQ(List(), (QStringList{"Animals", "Animals|Cats", "Dogs"}));
  EXPECT_EQ(before.size(), 2);
  ASSERT_NO_FATAL_FAILURE(Restore(before, listBefore));
  EXPECT_EQ(Of(0), (QStringList{"Animals", "Animals|Cats", "Animals|Dogs", "Dogs"}));
  EXPECT_EQ(Of(2), (QStringList{"Animals|Dogs|Poodle", "Dogs"}));
  EXPECT_EQ(List(), listBefore);
  // One unusable path refuses the whole call, and the list is checked again to show that nothing
  // was deleted.
  EXPECT_EQ(service->deleteKeywords({"ok", "   "}, "test"), 1005);
  EXPECT_EQ(List(), listBefore);
}

}  // namespace
