// Albums and smart albums: membership changes with their hints, memberships that follow a
// removed photo, refused members; smart albums whose search reads back equal, found by name,
// listed as their search; a stored search that no longer loads kept unchanged and listing nothing.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <chrono>
#include <mutex>
#include <thread>

#include "CatalogServiceTest.h"
#include "CatalogShell.h"
#include "QVExploreAlbum.h"
#include "QVExploreFolder.h"
#include "QVExploreMLClassification.h"
#include "QVExploreParams.h"
#include "QVExplorePhoto.h"
#include "QVExploreResultView.h"
#include "QVExploreSearchNode.h"
#include "QVExploreService.h"
#include "QVExploreSmartAlbum2.h"
#include "QVExploreUtils.h"
#include "QVExploreVersion.h"

namespace {

// Drives the catalogue service through its public calls on a fixture of five stored photos: a test
// builds an item, hands it to update, then reads a fresh copy by key and compares. Listeners
// collect the announced changes under a lock, and the tests poll them, because changes can arrive
// after the call that caused them has returned. Items, views and listeners are reference counted,
// so a test releases whatever it creates or is handed as a copy. A refusal is checked twice, by
// the code update returns and by a new read that shows the stored item unchanged.
class Recorder : public QVExploreService::IListener {
 public:
  // Keeps album changes only, so changes of photos and folders neither count towards wait nor
  // appear in its result.
  void message(const QList<_QVExploreServiceChange>& changes) override {
    std::lock_guard<std::mutex> hold(lock);
    for (const _QVExploreServiceChange& c : changes)
      if (c.itemType == kExploreItemAlbum) received.append(c);
  }
  // Polls for at most 200 * 10 ms = 2 s and returns what has come, even if that is less than
  // count, so callers must check the content. The list is emptied on return: the next call sees
  // only later changes, and wait(0) serves to discard what is there.
  QList<_QVExploreServiceChange> wait(int count) {
    for (int i = 0; i < 200; ++i) {
      {
        // Held for the size check alone. Keeping the lock during the sleep would block message()
        // and nothing could arrive.
        std::lock_guard<std::mutex> hold(lock);
        if (received.size() >= count) break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    std::lock_guard<std::mutex> hold(lock);
    QList<_QVExploreServiceChange> out = received;
    received.clear();
    return out;
  }
  std::mutex lock;
  QList<_QVExploreServiceChange> received;
};

class CatalogAlbums : public CatalogServiceTest {
 protected:
  void SetUp() override {
    // A fatal failure in the base SetUp only leaves that function. Without this wrapper the loop
    // below would go on with a service that may not be set up.
    ASSERT_NO_FATAL_FAILURE(CatalogServiceTest::SetUp());
    int rating = 1;
    for (const char* name : {"a.jpg", "b.jpg", "c.jpg", "d.jpg", "e.jpg"}) {
      auto* photo = new QVExplorePhoto();
      photo->setPath(QVQtPath(dir.path() + "/p/" + name));
      // Ratings follow the names, a.jpg having 1 and e.jpg 5, and the search tests count on this.
      // No image is written at these paths; the photos are catalogue entries only.
      photo->setRating(rating++);
      ASSERT_EQ(service->update(photo, 0, "test"), 0);
      keys.append(photo->key());
      photo->Release();
    }
  }
  // The caller owns the returned copy and must release it. For an album that is not there the
  // service answers 0 with a null item, so the result can be null without a failure being reported
  // here.
  QVExploreAlbum* ReadAlbum(const QVExploreKey& key) {
    QVExploreBaseItem* item = nullptr;
    EXPECT_EQ(service->readAlbumCopy(key, &item), 0);
    return dynamic_cast<QVExploreAlbum*>(item);
  }
  QVExploreSmartAlbum2* ReadSmart(const QVExploreKey& key) {
    QVExploreBaseItem* item = nullptr;
    EXPECT_EQ(service->readSmartAlbumCopy(key, &item), 0);
    return dynamic_cast<QVExploreSmartAlbum2*>(item);
  }
  int Listed(const QVExploreKey& smart) {
    QVExploreResultView* view = nullptr;
    EXPECT_EQ(service->listSmartAlbum(smart, nullptr, &view), 0);
    // -1 tells a missing view from a listing that is empty.
    const int n = view ? view->count() : -1;
    if (view) view->Release();
    return n;
  }
  QList<QVExploreKey> keys;
};

TEST_F(CatalogAlbums, MembershipChangesCarryTheirHints) {
  auto* recorder = new Recorder();
  service->addListener(recorder, 0);
  auto* album = new QVExploreAlbum();
  album->setName("Trip");
  album->addItem(keys[0]);
  album->addItem(keys[1]);
  // Added a second time on purpose: the hint keys and the stored members below hold it once.
  album->addItem(keys[1]);
  ASSERT_EQ(service->update(album, 0, "test"), 0);
  const QVExploreKey albumKey = album->key();
  QList<_QVExploreServiceChange> changes = recorder->wait(2);
  ASSERT_FALSE(changes.isEmpty());
  EXPECT_EQ(changes[0].hints, uint32_t(_QVExploreServiceChange::kHintAddedToParent));
  EXPECT_EQ(changes[0].hintKeys, (QList<QVExploreKey>{keys[0], keys[1]}));
  album->Release();

  QVExploreAlbum* read = ReadAlbum(albumKey);
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->childKeys(), (QList<QVExploreKey>{keys[0], keys[1]}));
  read->addItem(keys[0]);  // held already: one membership
  read->removeItem(keys[1]);
  ASSERT_EQ(service->update(read, 0, "test"), 0);
  changes = recorder->wait(2);
  bool removedHint = false;
  for (const auto& c : changes)
    if (c.hints == _QVExploreServiceChange::kHintRemovedFromParent && c.hintKeys == QList<QVExploreKey>{keys[1]})
      removedHint = true;
  EXPECT_TRUE(removedHint);
  read->Release();
  read = ReadAlbum(albumKey);
  EXPECT_EQ(read->childKeys(), QList<QVExploreKey>{keys[0]});

  // A member of another catalogue, or a key of nothing, is refused and nothing is stored.
  for (const QVExploreKey& foreign : {QVExploreKey(2, QString("remote-7")), QVExploreKey(1, 987654)}) {
    read->addItem(keys[2]);
    read->addItem(foreign);
    // keys[2] alone would be accepted. It is added next to the refused key to show that update
    // stores all of the change or none of it.
    EXPECT_EQ(service->update(read, 0, "test"), 1005);
    read->removeItem(foreign);
    read->removeItem(keys[2]);
    // The copy is used again in the next round, so what the refused update left pending must not
    // carry over.
    read->clearPending();
  }
  read->Release();
  // The old copy was edited by hand, so only a new read tells what the catalogue holds.
  read = ReadAlbum(albumKey);
  EXPECT_EQ(read->childKeys(), QList<QVExploreKey>{keys[0]});
  read->Release();

  // Removing a member announces the album's loss.
  recorder->wait(0);
  ASSERT_EQ(service->remove(keys[0], "test"), 0);
  changes = recorder->wait(1);
  ASSERT_EQ(changes.size(), 1);
  // The change is filed under the album that lost the member, and the photo appears only among the
  // hint keys.
  EXPECT_EQ(changes[0].keys, QList<QVExploreKey>{albumKey});
  EXPECT_EQ(changes[0].hints, uint32_t(_QVExploreServiceChange::kHintRemovedFromParent));
  EXPECT_EQ(changes[0].hintKeys, QList<QVExploreKey>{keys[0]});
  read = ReadAlbum(albumKey);
  EXPECT_TRUE(read->childKeys().isEmpty());
  read->Release();
  QList<QVExploreKey> albums;
  ASSERT_EQ(service->getAllAlbums(&albums), 0);
  EXPECT_TRUE(albums.contains(albumKey));
  service->removeListener(recorder);
  recorder->Release();
}

TEST_F(CatalogAlbums, SmartAlbumsKeepTheirSearch) {
  // The top node carries the kind and the operation, while the conditions sit in the parameters of
  // its left child.
  auto* node = new QVExploreSearchNode();
  node->setKind(QVExploreSearchNode::kKindDialogSmartAlbum);
  node->setOperation(QVExploreSearchNode::kOpAll);
  auto* left = new QVExploreSearchNode();
  left->leftParams().setRating(QVExploreSearchParams::_Value("4"), kSearchOpGreaterThanOrEqual);
  left->leftParams().setCity("Zürich", kSearchOpIsNot);
  node->setLeftNode(left);
  // The parent node keeps its own reference, so the local one can go. The top node itself is
  // released only at the end, as its text is compared with the stored search.
  left->Release();
  auto* smart = new QVExploreSmartAlbum2();
  smart->setName("Best");
  smart->setSearchNode(node);
  ASSERT_EQ(service->update(smart, 0, "test"), 0);
  const QVExploreKey key = smart->key();
  smart->Release();

  QVExploreBaseItem* found = nullptr;
  ASSERT_EQ(service->getSmartAlbumByNameCopy("Best", &found), 0);
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(found->key(), key);
  auto* read = dynamic_cast<QVExploreSmartAlbum2*>(found);
  ASSERT_NE(read->searchNode(), nullptr);
  EXPECT_EQ(read->searchNode()->toString(), node->toString());
  EXPECT_EQ(read->albumType(), QVExploreSmartAlbum2::kSavedSearch);
  found->Release();
  // Of the ratings 1 to 5, two are at least 4. The photos were stored without a city, so the count
  // also shows that an unset city passes the "is not" condition.
  EXPECT_EQ(Listed(key), 2);  // ratings 4 and 5
  ASSERT_EQ(service->getSmartAlbumByNameCopy("Nothing", &found), 0);
  // The variable still held the address of the album released above, so this shows that a name
  // without a match sets it to null while the call returns 0.
  EXPECT_EQ(found, nullptr);

  // A date album with a sub-album.
  auto* year = new QVExploreSmartAlbum2();
  year->setName("2020");
  year->setAlbumType(QVExploreSmartAlbum2::kDateAlbum);
  ASSERT_EQ(service->update(year, 0, "test"), 0);
  auto* month = new QVExploreSmartAlbum2();
  month->setName("January");
  ASSERT_EQ(service->update(month, 0, "test"), 0);
  // Sub-albums are linked by key, so the month is stored first and the year then updated a second
  // time to store the link.
  year->addSubAlbum(month->key());
  ASSERT_EQ(service->update(year, 0, "test"), 0);
  QVExploreSmartAlbum2* again = ReadSmart(year->key());
  EXPECT_EQ(again->albumType(), QVExploreSmartAlbum2::kDateAlbum);
  EXPECT_EQ(again->subAlbumCount(), 1);
  again->Release();
  year->Release();
  month->Release();
  node->Release();
}

TEST_F(CatalogAlbums, AStoredSearchThatNoLongerLoadsIsKeptAndListsNothing) {
  auto* smart = new QVExploreSmartAlbum2();
  smart->setName("Broken");
  auto* node = new QVExploreSearchNode();
  smart->setSearchNode(node);
  node->Release();
  ASSERT_EQ(service->update(smart, 0, "test"), 0);
  const QVExploreKey key = smart->key();
  smart->Release();
  // A node without conditions matches all five photos. This is the number to compare with the 0
  // expected further down.
  EXPECT_EQ(Listed(key), 5);
  // A text from a newer program, and one a level deeper than a search takes ("all" holding
  // "any" holding "all" ...).
  QString deep = "{\"operation\":0}";
  // Wraps the text from the inside out kMaxDepth + 1 times. Even rounds give operation 1 and odd
  // rounds 2, so neighbouring levels differ.
  for (int k = 0; k <= QVExploreSearchNode::kMaxDepth; ++k)
    deep = QStringLiteral("{\"operation\":%1,\"left\":").arg(k % 2 ? 2 : 1) + deep + "}";
  for (const QString& stored : {QString("{\"operation\":1,\"future\":true}"), deep}) {
    QString quoted = stored;
    // A single quote inside an SQL text literal is written twice.
    quoted.replace("'", "''");
    // Written straight into the database, because the texts must get there without passing through
    // a search node.
    Shell(service->databasePath(),
          QString("UPDATE smart_album SET query = '%1' WHERE item_id = %2;").arg(quoted).arg(key.identifier()));
    QVExploreSmartAlbum2* read = ReadSmart(key);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->name(), "Broken");
    // The search is null, but the raw text stays available through query(), which is what lets a
    // later update keep it.
    EXPECT_EQ(read->searchNode(), nullptr);
    EXPECT_EQ(read->query(), stored);
    // A search that cannot be read must not count as one without conditions, or the album would
    // suddenly show all five photos.
    EXPECT_EQ(Listed(key), 0);
    // Stored again as read: the text is not rewritten.
    ASSERT_EQ(service->update(read, 0, "test"), 0);
    read->Release();
    // Read past the service, so the check sees the column itself. Trimming drops the line end of
    // the shell's output.
    EXPECT_EQ(Shell(service->databasePath(),
                    QString("SELECT query FROM smart_album WHERE item_id = %1;").arg(key.identifier()))
                  .trimmed(),
              stored.toUtf8());
  }
}

}  // namespace

namespace {

TEST_F(CatalogAlbums, VersionsFollowTheirOriginal) {
  CBaseCore* read = nullptr;
  ASSERT_EQ(service->readPhotoCopy(keys[0], &read), 0);
  // The photo is handed out under a more general type, so a cast is needed to reach its GUID. A
  // version refers to its original by this GUID, not by key.
  const QString originalGuid = dynamic_cast<QVExploreBaseItem*>(read)->guid();
  read->Release();
  auto* version = new QVExploreVersion();
  version->setOriginal(originalGuid);
  version->setRating(5);
  ASSERT_EQ(service->update(version, 0, "test"), 0);
  const QVExploreKey versionKey = version->key();
  version->Release();
  QVExploreBaseItem* item = nullptr;
  ASSERT_EQ(service->readVersionCopy(versionKey, &item), 0);
  ASSERT_NE(item, nullptr);
  auto* readVersion = dynamic_cast<QVExploreVersion*>(item);
  EXPECT_EQ(readVersion->original(), originalGuid);
  // Name and path were never set on the version; they come from the original.
  EXPECT_EQ(readVersion->name(), "a.jpg");
  EXPECT_EQ(readVersion->path().path(), dir.path() + "/p/a.jpg");
  item->Release();
  QList<QVExploreKey> children;
  ASSERT_EQ(service->getChildren(keys[0], &children), 0);
  // A photo lists its versions as children, in the same way as a folder lists its photos.
  EXPECT_EQ(children, QList<QVExploreKey>{versionKey});
  // The version joins its original's folder (the version command's container step): accepted,
  // nothing else changes; an item of another folder is refused.
  QVExploreBaseItem* folderItem = nullptr;
  // The fixture did not create this folder on disk, so it is made before the service is asked to
  // discover it.
  QDir().mkpath(dir.path() + "/p");
  ASSERT_EQ(service->discoverFolder(QVQtPath(dir.path() + "/p", true), &folderItem), 0);
  auto* folder = dynamic_cast<QVExploreFolder*>(folderItem);
  ASSERT_NE(folder, nullptr);
  const QVExploreKey folderKey = folder->key();
  QVExploreKey parentKey;
  ASSERT_EQ(service->getParentKey(keys[0], &parentKey), 0);
  // The photo already had this folder as its parent, so discovering it must find the stored folder
  // and not make a second one.
  EXPECT_EQ(parentKey, folderKey);
  QList<QVExploreKey> before;
  ASSERT_EQ(service->getChildren(folderKey, &before), 0);
  folder->addChild(versionKey);
  folder->addChild(keys[1]);
  ASSERT_EQ(service->update(folder, 0, "test"), 0);
  // A successful update uses up the pending children, so the refused one below is tried on its
  // own.
  EXPECT_TRUE(folder->pendingChildren().isEmpty());
  QList<QVExploreKey> after;
  ASSERT_EQ(service->getChildren(folderKey, &after), 0);
  EXPECT_EQ(after, before);
  QVExploreBaseItem* other = nullptr;
  QDir().mkpath(dir.path() + "/elsewhere");
  ASSERT_EQ(service->discoverFolder(QVQtPath(dir.path() + "/elsewhere", true), &other), 0);
  folder->addChild(other->key());
  EXPECT_EQ(service->update(folder, 0, "test"), 1005);
  other->Release();
  folder->Release();
  // An original of no photo is refused.
  auto* orphan = new QVExploreVersion();
  // Well formed as a GUID but belonging to no photo, so the refusal is about the missing original
  // and not the form of the text.
  orphan->setOriginal("6f1c1f0e-3b9a-4d55-9a57-1c1e5b0a7d21");
  EXPECT_EQ(service->update(orphan, 0, "test"), 1005);
  orphan->Release();

  ASSERT_EQ(service->remove(keys[0], "test"), 0);
  bool exists = true;
  ASSERT_EQ(service->exists(versionKey, &exists), 0);
  // Removing the original took the version with it. The query itself still succeeds and gives its
  // answer through the flag.
  EXPECT_FALSE(exists);
}

class VersionRecorder : public QVExploreService::IListener {
 public:
  // Collects the removed keys of all item types and does not empty the list, so several batches
  // add up.
  void message(const QList<_QVExploreServiceChange>& changes) override {
    std::lock_guard<std::mutex> hold(lock);
    for (const auto& c : changes)
      if (c.kind == _QVExploreServiceChange::kRemoved) removed += c.keys;
  }
  std::mutex lock;
  QList<QVExploreKey> removed;
};

TEST_F(CatalogAlbums, RemovingAnOriginalAnnouncesEachVersion) {
  CBaseCore* read = nullptr;
  ASSERT_EQ(service->readPhotoCopy(keys[1], &read), 0);
  const QString guid = dynamic_cast<QVExploreBaseItem*>(read)->guid();
  read->Release();
  QList<QVExploreKey> versions;
  for (int k = 0; k < 2; ++k) {
    auto* version = new QVExploreVersion();
    version->setOriginal(guid);
    ASSERT_EQ(service->update(version, 0, "test"), 0);
    versions.append(version->key());
    version->Release();
  }
  auto* recorder = new VersionRecorder();
  // Registered after the versions are stored, so the announcements of their creation are not what
  // it is there for.
  service->addListener(recorder, 0);
  ASSERT_EQ(service->remove(keys[1], "test"), 0);
  QList<QVExploreKey> removed;
  // Waits up to 2 s for three keys, the original and its two versions, which may come in more than
  // one batch. Each round copies the whole list, so nothing is counted twice.
  for (int i = 0; i < 200 && removed.size() < 3; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // Taken after the sleep and freed at the end of the round, so the listener can add keys in
    // between.
    std::lock_guard<std::mutex> hold(recorder->lock);
    removed = recorder->removed;
  }
  EXPECT_TRUE(removed.contains(keys[1]));
  EXPECT_TRUE(removed.contains(versions[0]));
  EXPECT_TRUE(removed.contains(versions[1]));
  service->removeListener(recorder);
  recorder->Release();
}

TEST_F(CatalogAlbums, RawAndJpegOfOneNameArePaired) {
  const QString folder = dir.path() + "/pairs";
  ASSERT_TRUE(QDir().mkpath(folder));
  QProcess convert;
  // Makes a real 8x8 JPEG with ImageMagick's convert, which must be installed; the second JPEG is
  // a copy of it.
  convert.start("convert", {"-size", "8x8", "xc:gray", folder + "/one.jpg"});
  ASSERT_TRUE(convert.waitForFinished(30000));
  ASSERT_EQ(convert.exitCode(), 0);
  QFile::copy(folder + "/one.jpg", folder + "/two.jpg");
  // The raw files hold plain text, so pairing cannot rest on their content. The extensions differ
  // in letter case to show that it does not matter.
  for (const char* raw : {"one.NEF", "two.cr2", "three.nef"}) {
    QFile f(folder + "/" + raw);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("not really a raw file");
  }
  // The raw before its JPEG, and after it.
  QVExploreKey oneRaw, oneJpg, twoRaw, twoJpg, threeRaw;
  ASSERT_EQ(service->catalogFileSync(QVQtPath(folder + "/one.NEF"), &oneRaw), 0);
  ASSERT_EQ(service->catalogFileSync(QVQtPath(folder + "/one.jpg"), &oneJpg), 0);
  ASSERT_EQ(service->catalogFileSync(QVQtPath(folder + "/two.jpg"), &twoJpg), 0);
  ASSERT_EQ(service->catalogFileSync(QVQtPath(folder + "/two.cr2"), &twoRaw), 0);
  ASSERT_EQ(service->catalogFileSync(QVQtPath(folder + "/three.nef"), &threeRaw), 0);
  QVExploreKey folderKey;
  ASSERT_EQ(service->getParentKey(oneRaw, &folderKey), 0);
  auto* node = new QVExploreSearchNode();
  node->setParent(folderKey);
  node->setGroupRawPlusJpg(true);
  QVExploreResultView* view = nullptr;
  ASSERT_EQ(service->searchAdvancedSync(node, nullptr, &view), 0);
  // Five files less the two JPEGs hidden behind their raws leave one, two and three.
  EXPECT_EQ(view->count(), 3);
  EXPECT_TRUE(view->contains(oneRaw));
  EXPECT_FALSE(view->contains(oneJpg));
  EXPECT_EQ(view->groupedJpgKeyForRawKey(oneRaw), oneJpg);
  EXPECT_EQ(view->groupedJpgKeyForRawKey(twoRaw), twoJpg);
  EXPECT_TRUE(view->photoHasGroupedJpg(twoRaw));
  EXPECT_FALSE(view->photoHasGroupedJpg(threeRaw));
  view->Release();
  // Without grouping every file shows; a removed JPEG leaves its raw alone.
  node->setGroupRawPlusJpg(false);
  ASSERT_EQ(service->searchAdvancedSync(node, nullptr, &view), 0);
  EXPECT_EQ(view->count(), 5);
  view->Release();
  ASSERT_EQ(service->remove(oneJpg, "test"), 0);
  node->setGroupRawPlusJpg(true);
  ASSERT_EQ(service->searchAdvancedSync(node, nullptr, &view), 0);
  EXPECT_FALSE(view->photoHasGroupedJpg(oneRaw));
  // Four files are left and two.jpg is still hidden, so the count is again 3. one.NEF stays listed
  // without its partner.
  EXPECT_EQ(view->count(), 3);
  view->Release();
  node->Release();
}

}  // namespace

namespace {

TEST_F(CatalogAlbums, AFolderKeepsItsFavouriteMark) {
  QDir().mkpath(dir.path() + "/fav");
  QVExploreBaseItem* item = nullptr;
  ASSERT_EQ(service->discoverFolder(QVQtPath(dir.path() + "/fav", true), &item), 0);
  const QVExploreKey folderKey = item->key();
  // Both pointers name the same object, so the single Release below covers them. The key is copied
  // first because it is needed after that.
  auto* folder = dynamic_cast<QVExploreFolder*>(item);
  ASSERT_NE(folder, nullptr);
  EXPECT_FALSE(folder->isFavorite());
  folder->setFavorite(true);
  ASSERT_EQ(service->update(folder, 0, "test"), 0);
  folder->Release();
  ASSERT_EQ(service->readFolderCopy(folderKey, &item), 0);
  EXPECT_TRUE(dynamic_cast<QVExploreFolder*>(item)->isFavorite());
  item->Release();
}

TEST(CatalogRecognition, NoRecognitionRunsInThisBuild) {
  // Works without the fixture. Null and empty inputs are enough, since the same 1025 is expected
  // from each of these calls.
  QVExploreService* service = QVExploreService::sharedInstance();
  EXPECT_EQ(QVExploreUtils::computeHistogram(service, nullptr, nullptr, 1), 1025);
  EXPECT_EQ(QVExploreUtils::histogramAnalysis(service, nullptr, {}, false), 1025);
  EXPECT_EQ(QVExploreUtils::detectPeople(service, nullptr, nullptr, {}, false), 1025);
  EXPECT_EQ(QVExploreUtils::detectThings(service, nullptr, nullptr, {}, false), 1025);
  EXPECT_EQ(QVExploreUtils::identifyLocations(service, nullptr, {}, false), 1025);
  QVRef<QVExploreMLClassification> classification(new QVExploreMLClassification());
  EXPECT_TRUE(classification->getClassification(QVExploreUtils::kAIKeywords_MapBoxClasses).isEmpty());
}

}  // namespace

// An album's own name, parent and colour label are stored by update and announced with their
// hints; a parent that would make a loop, or is no album, is refused with nothing stored.
TEST_F(CatalogAlbums, AnAlbumKeepsItsNameParentAndLabel) {
  auto* recorder = new Recorder();
  service->addListener(recorder, 0);
  QList<QVExploreKey> made;
  for (const char* name : {"Outer", "Inner", "Deep"}) {
    auto* album = new QVExploreAlbum();
    album->setName(name);
    // Each album goes into the one made before it, giving Outer > Inner > Deep. An album must be
    // stored before its key can serve as a parent.
    if (!made.isEmpty()) album->setParentKey(made.last());
    ASSERT_EQ(service->update(album, 0, "test"), 0);
    made.append(album->key());
    album->Release();
  }
  recorder->wait(5);  // three made, two of them placed in their parent
  QVExploreAlbum* deep = ReadAlbum(made[2]);
  ASSERT_NE(deep, nullptr);
  EXPECT_EQ(deep->parentKey(), made[1]);
  deep->setName("Deeper");
  deep->setLabel(3);
  // Name, label and parent change in a single update, so one call has to produce all three hints.
  deep->setParentKey(made[0]);
  ASSERT_EQ(service->update(deep, 0, "test"), 0);
  deep->Release();
  bool parentHint = false, labelHint = false, nameHint = false;
  // The hints may come in one change or in several. Testing single bits and collecting flags
  // accepts both.
  for (const auto& c : recorder->wait(2)) {
    if (c.keys != QList<QVExploreKey>{made[2]}) continue;
    // The other key names the parent the album has left, here Inner, not the one it moves to.
    if (c.hints & _QVExploreServiceChange::kHintParentChanged) parentHint = c.otherKey == made[1];
    if (c.hints & _QVExploreServiceChange::kHintUserMetadata) labelHint = true;
    if (c.hints & _QVExploreServiceChange::kHintPath) nameHint = true;
  }
  EXPECT_TRUE(parentHint);
  EXPECT_TRUE(labelHint);
  EXPECT_TRUE(nameHint);
  deep = ReadAlbum(made[2]);
  EXPECT_EQ(deep->name(), "Deeper");
  EXPECT_EQ(deep->label(), 3);
  EXPECT_EQ(deep->parentKey(), made[0]);
  deep->Release();

  // Refused: the album inside itself, inside its own child, under a photo, a label beyond purple.
  struct Case {
    const char* what;
    QVExploreKey parent;
    int32_t label;
  };
  // All rows are applied to Outer. Taking Inner as its parent would close the loop Outer > Inner >
  // Outer. In the last row an invalid key stands for the top level, which is allowed, so the label
  // alone is at fault.
  const Case refused[] = {
      {"itself", made[0], 0}, {"its child", made[1], 0}, {"a photo", keys[0], 0}, {"label 6", QVExploreKey(), 6}};
  for (const Case& c : refused) {
    QVExploreAlbum* outer = ReadAlbum(made[0]);
    outer->setParentKey(c.parent);
    outer->setLabel(c.label);
    EXPECT_EQ(service->update(outer, 0, "test"), 1005) << c.what;
    outer->Release();
    // The refused copy still carries the wrong parent and label, so a new one is read to see what
    // is stored.
    outer = ReadAlbum(made[0]);
    EXPECT_FALSE(outer->parentKey().isValid()) << c.what;
    EXPECT_EQ(outer->label(), 0) << c.what;
    outer->Release();
  }
  // Back to the top level, label cleared.
  QVExploreAlbum* inner = ReadAlbum(made[1]);
  inner->setParentKey(QVExploreKey());
  ASSERT_EQ(service->update(inner, 0, "test"), 0);
  inner->Release();
  inner = ReadAlbum(made[1]);
  EXPECT_FALSE(inner->parentKey().isValid());
  inner->Release();
  service->removeListener(recorder);
  recorder->Release();
}

// Removing an album sets it and the albums inside it aside: each is announced removed and no
// longer listed; writing them back with the removed mark cleared brings back their members,
// labels and places.
TEST_F(CatalogAlbums, ARemovedAlbumComesBackWithItsMembersAndSubAlbums) {
  auto* outer = new QVExploreAlbum();
  outer->setName("Outer");
  outer->setLabel(2);
  outer->addItem(keys[0]);
  outer->addItem(keys[1]);
  ASSERT_EQ(service->update(outer, 0, "test"), 0);
  auto* inner = new QVExploreAlbum();
  inner->setName("Inner");
  inner->setParentKey(outer->key());
  inner->addItem(keys[2]);
  ASSERT_EQ(service->update(inner, 0, "test"), 0);
  QVExploreBaseItem* outerRead = nullptr;
  QVExploreBaseItem* innerRead = nullptr;
  // Both copies are taken before the removal, because a removed album can no longer be read by
  // key. They carry the members, label and parent that are written back later.
  ASSERT_EQ(service->readAlbumCopy(outer->key(), &outerRead), 0);
  ASSERT_EQ(service->readAlbumCopy(inner->key(), &innerRead), 0);
  auto* recorder = new Recorder();
  service->addListener(recorder, 0);
  ASSERT_EQ(service->remove(outer->key(), "test"), 0);
  int removedAnnounced = 0;
  for (const auto& c : recorder->wait(2))
    if (c.kind == _QVExploreServiceChange::kRemoved) ++removedAnnounced;
  // Only Outer was removed by the call; the second announcement is for Inner, which lay inside it.
  EXPECT_EQ(removedAnnounced, 2);
  QList<QVExploreKey> albums;
  ASSERT_EQ(service->getAllAlbums(&albums), 0);
  EXPECT_FALSE(albums.contains(outer->key()));
  EXPECT_FALSE(albums.contains(inner->key()));
  QVExploreBaseItem* gone = nullptr;
  EXPECT_EQ(service->readAlbumCopy(inner->key(), &gone), 0);
  EXPECT_EQ(gone, nullptr);

  // Outer goes first, so the parent is back in place when Inner is written.
  for (QVExploreBaseItem* item : {outerRead, innerRead}) {
    item->setRemoved(false);
    ASSERT_EQ(service->update(item, 0, "test"), 0);
  }
  int addedAnnounced = 0;
  for (const auto& c : recorder->wait(2))
    if (c.kind == _QVExploreServiceChange::kAdded) ++addedAnnounced;
  // Coming back is announced as an addition, so a listener needs no separate case for a restored
  // album.
  EXPECT_EQ(addedAnnounced, 2);
  QVExploreAlbum* back = ReadAlbum(outer->key());
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->childKeys(), (QList<QVExploreKey>{keys[0], keys[1]}));
  EXPECT_EQ(back->label(), 2);
  back->Release();
  back = ReadAlbum(inner->key());
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->childKeys(), QList<QVExploreKey>{keys[2]});
  // The place inside Outer returns under the same key, so keys noted before the removal remain
  // usable.
  EXPECT_EQ(back->parentKey(), outer->key());
  back->Release();
  // Four references are open, the two albums made here and the copy read of each. The casts give
  // the list one element type.
  for (QVExploreBaseItem* item :
       {outerRead, innerRead, static_cast<QVExploreBaseItem*>(outer), static_cast<QVExploreBaseItem*>(inner)})
    item->Release();
  service->removeListener(recorder);
  recorder->Release();
}

// A photo's missing mark is stored, read back and announced; the photo stays listed in its album.
TEST_F(CatalogAlbums, AMissingMarkIsKeptAndTheMemberStaysListed) {
  auto* album = new QVExploreAlbum();
  album->setName("Kept");
  album->addItem(keys[3]);
  ASSERT_EQ(service->update(album, 0, "test"), 0);
  // Sets the mark to missing and then back, so both directions are stored and read.
  for (bool exists : {false, true}) {
    QVExploreBaseItem* photo = nullptr;
    ASSERT_EQ(service->readCopy(keys[3], 0, &photo), 0);
    ASSERT_NE(photo, nullptr);
    // Makes sure that the stored mark differs from the one about to be set; otherwise the check
    // after the update would prove nothing. In the first round it also shows that a new photo
    // starts out as existing.
    EXPECT_NE(photo->exists(), exists);
    photo->setExists(exists);
    ASSERT_EQ(service->update(photo, 0, "test"), 0);
    photo->Release();
    ASSERT_EQ(service->readCopy(keys[3], 0, &photo), 0);
    ASSERT_NE(photo, nullptr);
    EXPECT_EQ(photo->exists(), exists);
    photo->Release();
    QVExploreAlbum* read = ReadAlbum(album->key());
    EXPECT_EQ(read->childKeys(), QList<QVExploreKey>{keys[3]});
    read->Release();
  }
  album->Release();
}
