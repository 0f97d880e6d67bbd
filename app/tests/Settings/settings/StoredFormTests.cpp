// Stored forms of the settings: catalogue-key lists, bookmark lists with their limit and
// letter-case rule, bookmarks from the store, the edit options record and the recent list.
#include <QDataStream>
#include <QIODevice>
#include <QUuid>

#include "SettingsTestSupport.h"

namespace {

using apptest::SettingsTest;

// Builds settings values in their stored byte form, reads them back and compares, first on the
// list, bookmark and options classes alone, then through an HMSettings object over a store. Keys
// encodes a list of keys, and the tests join, cut or store those bytes to shape good and damaged
// input. The store tests depend on order: values are written and synced before HMSettings loads
// them. The catalogue GUID is static state shared by all keys, so the test that changes it puts it
// back.
QByteArray Keys(std::initializer_list<QVExploreKey> keys) {
  return HMSettings::keyListToBytes(QList<QVExploreKey>(keys));
}

TEST(KeyLists, DecodingDropsInvalidKeysAndStopsAtDamage) {
  // A default-made QVExploreKey is the invalid one. It sits between two valid keys, so the result
  // shows that the list goes on after it.
  QByteArray good = Keys({QVExploreKey(1, 5), QVExploreKey(), QVExploreKey(2, 6)});
  EXPECT_EQ(HMSettings::bytesToKeyList(good), QList<QVExploreKey>({QVExploreKey(1, 5), QVExploreKey(2, 6)}));
  struct Case {
    const char* what;
    QByteArray bytes;
    int kept;
  };
  // The valid key after the odd byte must not come back: decoding does not search for the next
  // good key, so one of the two is kept.
  QByteArray wrongVersion = Keys({QVExploreKey(1, 5)}) + QByteArray("\x07", 1) + Keys({QVExploreKey(1, 6)});
  QByteArray truncated = Keys({QVExploreKey(1, 5), QVExploreKey(1, 6)});
  // Three bytes off the end leave the second key incomplete, while the first is still whole and is
  // kept.
  truncated.chop(3);
  // Keys of one run as earlier versions kept them (form version 1): dropped, the list goes on.
  const QByteArray runKey("\x01\x01\x00\x00\x00\x00\x00\x00\x00\x07", 10);
  // One such key stands before the valid key and two after it. A decoder that stopped at the first
  // would return 0 keys, not 1.
  QByteArray withRunKeys = runKey + Keys({QVExploreKey(1, 5)}) + runKey + runKey;
  QByteArray many;
  // Each key is encoded on its own and appended, which works because a stored list is its keys'
  // bytes end to end. The loop makes 50 keys more than the limit.
  for (int i = 0; i < HMSettings::kMaxKeyListKeys + 50; ++i) many += Keys({QVExploreKey(1, i + 1)});
  const Case cases[] = {
      {"empty", QByteArray(), 0},
      {"another version stops the list", wrongVersion, 1},
      {"a short key stops the list", truncated, 1},
      {"keys of one run are dropped", withRunKeys, 1},
      {"a list of keys of one run is empty", runKey + runKey, 0},
      {"at most 10000 keys", many, HMSettings::kMaxKeyListKeys},
      {"not a list at all", QByteArray(100, '\xff'), 0},
  };
  for (const Case& c : cases) EXPECT_EQ(HMSettings::bytesToKeyList(c.bytes).size(), c.kept) << c.what;
}

TEST(FileLists, LimitLetterCaseAndRemovedEntries) {
  zelktest::TempHome home("zelk-lists");
  HMFileListPersister list;
  for (int i = 0; i < 15; ++i) list.addFile(QString::fromStdString(home.File("f" + std::to_string(i))));
  QByteArray fifteen;
  list.save(fifteen);
  HMFileListPersister limited;
  // The limit is set before the load, so the load itself must cut fifteen entries to ten. The
  // newest entry stands first, so f14 survives.
  limited.setFileLimit(10);
  ASSERT_EQ(limited.load(fifteen), 0);
  QList<QString> files;
  limited.files(files);
  ASSERT_EQ(files.size(), 10);
  EXPECT_EQ(files.first().toStdString(), home.File("f14"));
  // A failed load returns -1 and leaves the ten entries already held as they were.
  EXPECT_EQ(limited.load("not a property list"), -1);
  EXPECT_EQ(limited.count(), 10);

  HMFileListPersister names;
  QString upper = QString::fromStdString(home.File("A.jpg")), lower = QString::fromStdString(home.File("a.jpg"));
  names.addFile(upper);
  names.addFile(lower);
  EXPECT_EQ(names.count(), 2) << "two files on this platform";
  EXPECT_EQ(names.fileBookmark(upper)->path(), upper);
  QString composed = QString::fromStdString(home.File("\u00e9.jpg"));
  QString decomposed = QString::fromStdString(home.File("e\u0301.jpg"));
  names.addFile(composed);
  names.addFile(decomposed);
  EXPECT_EQ(names.count(), 3) << "one file however it is composed";
  names.removeFile(composed);
  // The list still holds the ten names read from the limited persister, so it is emptied before it
  // is used again.
  files.clear();
  names.files(files);
  // The later addition comes first, so lower precedes upper. Removing the composed name took out
  // the single entry that both spellings shared.
  EXPECT_EQ(files, QList<QString>({lower, upper}));
  EXPECT_EQ(names.addFile("relative.jpg"), nullptr);
  EXPECT_EQ(names.addFile(""), nullptr);
}

TEST(Bookmarks, StoredFormAndRefusals) {
  QVBookmarkHolder made(QVBookmark::create("/photos/a b.jpg", false));
  ASSERT_NE(made.get(), nullptr);
  QByteArray bytes = made.get()->save();
  EXPECT_TRUE(bytes.startsWith("bplist00"));
  // Held by a plain pointer, not a holder, so the test must give it back itself with release().
  QVBookmark* loaded = new QVBookmark();
  EXPECT_EQ(loaded->load(bytes), 0);
  EXPECT_EQ(loaded->path(), "/photos/a b.jpg");
  EXPECT_FALSE(loaded->isFolder());
  EXPECT_EQ(loaded->load(QByteArray(QVBookmark::kMaxBytes + 1, 'x')), 1005);
  EXPECT_EQ(loaded->load(QByteArray("bplist00 damaged")), 1005);
  // Unlike the file list, a bookmark that fails to load does not keep its earlier path.
  EXPECT_TRUE(loaded->isEmpty());
  loaded->release();
  EXPECT_EQ(QVBookmark::create("relative", true), nullptr);
  // The zero character is added as a QChar because a string literal would end there. A path with
  // one inside is refused.
  EXPECT_EQ(QVBookmark::create(QString("/a") + QChar(0) + "b", true), nullptr);
}

TEST(DocEditOptions, RoundTripAndDamage) {
  HMDocEditOptions options;
  options.action = 2;
  options.bitDepth = 8;
  options.smart = true;
  options.colorProfile = "Adobe RGB (1998)";
  QByteArray bytes;
  options.save(bytes);
  EXPECT_TRUE(bytes.startsWith("<?xml"));
  HMDocEditOptions read;
  ASSERT_EQ(read.load(bytes), 0);
  EXPECT_EQ(read, options);
  HMDocEditOptions untouched;
  // This is readable XML, but its top element is an array. The load fails and the options stay at
  // their defaults.
  EXPECT_EQ(untouched.load("<plist><array/></plist>"), -1);
  EXPECT_EQ(untouched, HMDocEditOptions());
}

TEST_F(SettingsTest, RecentListsAndBookmarksFromTheStore) {
  QByteArray fifteen;
  {
    HMFileListPersister list;
    for (int i = 0; i < 15; ++i) list.addFile(QString::fromStdString(fHome.File("p" + std::to_string(i))));
    list.save(fifteen);
    auto store = Store();
    store->setValue("RecentFilesBM", fifteen);
    store->setValue("RecentList2", Keys({QVExploreKey(1, 1), QVExploreKey(), QVExploreKey(1, 2)}));
    store->setValue("LastBrowsedPathBM", QByteArray(70000, 'x'));
    store->sync();
  }
  HMSettings settings;
  settings.load();
  EXPECT_EQ(settings.recentFiles().count(), 10);
  QList<QVExploreKey> keys;
  settings.recentFiles2(keys);
  EXPECT_EQ(keys, QList<QVExploreKey>({QVExploreKey(1, 1), QVExploreKey(1, 2)}));
  QVBookmarkHolder browsed(settings.lastBrowsedPath());
  ASSERT_NE(browsed.get(), nullptr);
  EXPECT_EQ(browsed.get()->path().toStdString(), fHome.Path() + "/Pictures")
      << "an unreadable bookmark takes the default";
  // A non-null start value proves that readBookmark itself sets the pointer to null on failure.
  // The address is made up and must never be followed.
  QVBookmark* unread = reinterpret_cast<QVBookmark*>(1);
  EXPECT_EQ(settings.readBookmark("LastBrowsedPathBM", unread), 1005);
  EXPECT_EQ(unread, nullptr);

  // Traced from the end: key 3 goes in, key 4 goes before it, and the other 3 is already present
  // and is not moved, which gives 4, 3.
  settings.setRecentFiles2({QVExploreKey(1, 3), QVExploreKey(1, 4), QVExploreKey(1, 3)});
  settings.recentFiles2(keys);
  // Added from the last to the first: a repeated key keeps its later place.
  EXPECT_EQ(keys, QList<QVExploreKey>({QVExploreKey(1, 4), QVExploreKey(1, 3)}));
  // Ten more keys on top of two make twelve, and the list keeps the newest nine.
  for (int i = 10; i < 20; ++i) settings.addRecentFile2(QVExploreKey(2, i));
  settings.recentFiles2(keys);
  ASSERT_EQ(keys.size(), 9);
  EXPECT_EQ(keys.first(), QVExploreKey(2, 19));
}

// The settings are read at launch before the catalogue opens, and written while it is open or
// after it has closed; the recent photos of one run still name their photos in the next.
TEST_F(SettingsTest, RecentPhotosOutliveTheCatalogueOpeningAfterTheSettings) {
  struct GuidRestore {
    QUuid saved = QVExploreKey::catalogueGuid();
    // A destructor does this so that the GUID is also put back when an ASSERT leaves the test
    // early.
    ~GuidRestore() { QVExploreKey::setCatalogueGuid(saved); }
  } restore;
  for (const bool closedBeforeSave : {false, true}) {
    SCOPED_TRACE(closedBeforeSave ? "saved after the catalogue closed" : "saved while it is open");
    const QUuid catalogue = QUuid::createUuid();
    {
      QVExploreKey::setCatalogueGuid(QUuid());
      HMSettings settings;
      settings.load();
      // The second pass loads what the first one saved, so the list is emptied to start both
      // passes alike.
      settings.setRecentFiles2({});
      QVExploreKey::setCatalogueGuid(catalogue);  // the catalogue opens
      settings.addRecentFile2(QVExploreKey(1, 7));
      settings.addRecentFile2(QVExploreKey(1, 8));
      // With the GUID cleared before the save, the keys can only be stored rightly if they still
      // know the catalogue they were added under.
      if (closedBeforeSave) QVExploreKey::setCatalogueGuid(QUuid());
      ASSERT_EQ(settings.saveToDisk(), 0);
    }
    QVExploreKey::setCatalogueGuid(QUuid());
    HMSettings next;
    next.load();  // no catalogue open yet
    QVExploreKey::setCatalogueGuid(catalogue);
    QList<QVExploreKey> keys;
    next.recentFiles2(keys);
    EXPECT_EQ(keys, QList<QVExploreKey>({QVExploreKey(1, 8), QVExploreKey(1, 7)}));
    // Another catalogue's keys name nothing there.
    QVExploreKey::setCatalogueGuid(QUuid::createUuid());
    next.recentFiles2(keys);
    EXPECT_TRUE(keys.isEmpty());
  }
}

TEST_F(SettingsTest, APathWithoutBookmarkKeepsTheStoredOne) {
  HMSettings settings;
  settings.load();
  QByteArray before = settings.store()->value("LastOpenPath").toByteArray();
  // If the stored value were empty, the comparison at the end would pass without proving anything.
  ASSERT_FALSE(before.isEmpty());
  settings.writeBookmark("LastOpenPath", QVQtPath("not/absolute", false));
  EXPECT_EQ(settings.store()->value("LastOpenPath").toByteArray(), before);
}

}  // namespace
