// The user's preset categories and styles in the settings database: kept across a close and a
// reopening of the service, a database of the earlier schema upgraded with every style a member of
// its category, the change messages told after the write, and the inputs the store refuses.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <vector>

#include "QVNDPresetCategory.h"
#include "QVNDPresetWrapper.h"
#include "QVNDService.h"
#include "QVNDServiceParams.h"
#include "QVNDSettingsStore.h"

namespace {

// Drives the preset store through the shared service, over a database in a temporary folder. A
// test saves categories and styles, or writes an older or newer database with plain SQL before the
// service starts; it then stops, starts again and reads back what was kept. The service is one
// object for the whole process, so the fixture's stop() has to clear it between runs and between
// tests. Objects returned by the copy calls belong to the caller, who releases them.
QVRef<QVNDPresetCategory> NDCategory(const QString& uuid, const QString& name, const QString& parent = QString()) {
  QVRef<QVNDPresetCategory> category(new QVNDPresetCategory());
  category->setUsage(QVNDPresetWrapper::kUsageFilterPreset);
  category->setUuid(uuid);
  category->setName(name);
  category->setParentUuid(parent);
  category->setPluginIDs({QStringLiteral("com.tesquali.vignette")});
  category->setDefaultStyleUuid(QStringLiteral("style-default"));
  return category;
}

// The style belongs to exactly one category. Its name also goes into the data, so styles with
// different names carry different bytes.
QVRef<QVNDPresetWrapper> NDStyle(const QString& uuid, const QString& name, const QString& category) {
  QVRef<QVNDPresetWrapper> style(new QVNDPresetWrapper(QByteArray("{\"amount\":") + name.toUtf8() + "}", QString()));
  style->setUsage(QVNDPresetWrapper::kUsageFilterPreset);
  style->setUuid(uuid);
  style->setName(name);
  style->setCategories({category});
  return style;
}

// Looks the styles up through a throwaway category that has the right uuid but an empty name, so
// the stored name plays no part. The result keeps the service's order, and each returned style is
// released once its name is taken.
QStringList NDStyleNames(const QString& categoryUuid) {
  QStringList names;
  QList<QVNDPresetWrapper*> styles;
  // EXPECT and not ASSERT, because a fatal assertion can only be used in a function that returns
  // void.
  EXPECT_EQ(QVNDService::sharedInstance()->presetsByCategoryCopy(NDCategory(categoryUuid, QString()).get(), false,
                                                                 styles),
            0);
  for (QVNDPresetWrapper* style : styles) {
    names << style->name();
    style->Release();
  }
  return names;
}

QByteArray NDFileHash(const QString& path) {
  QFile file(path);
  // An empty result means the file could not be opened. The caller checks for it first, or two
  // failed reads would compare as equal files.
  if (!file.open(QIODevice::ReadOnly)) return QByteArray();
  return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

// Collects the bus's messages.
class NDPresetsListener : public QVNDService::Bus::IQVMessageBusListener {
 public:
  // Messages may come in one batch or several, so each batch is appended under the lock before the
  // waiter is woken.
  void message(const std::vector<QVNDServiceMsg>& messages) override {
    std::lock_guard<std::mutex> hold(lock);
    got.insert(got.end(), messages.begin(), messages.end());
    arrived.notify_all();
  }
  // Returns as soon as count messages are there, or after 30 seconds with whatever has come, so
  // the caller must check the size. The predicate also covers messages that arrived before the
  // wait began. The copy is made while the lock is held.
  std::vector<QVNDServiceMsg> waitFor(size_t count) {
    std::unique_lock<std::mutex> hold(lock);
    arrived.wait_for(hold, std::chrono::seconds(30), [&] { return got.size() >= count; });
    return got;
  }
  // Guards got, which the bus fills and the test reads, possibly on different threads.
  std::mutex lock;
  std::condition_variable arrived;
  std::vector<QVNDServiceMsg> got;
};

class NDPresetsTest : public ::testing::Test {
 protected:
  // Only chooses the folder. It neither creates it nor starts the service, so a test can put a
  // database of its own there first.
  void SetUp() override {
    ASSERT_TRUE(home.isValid());
    folder = home.path() + QStringLiteral("/NDService");
  }
  // Some tests have already stopped the service, so stop() must bear being called twice. It runs
  // before home is destroyed, so the database is closed before its folder is removed.
  void TearDown() override { stop(); }
  // Returns the service's own code, and can be called again after stop() to reopen the same
  // folder.
  int start() {
    QVRef<QVNDServiceParams> params(new QVNDServiceParams());
    params->fDatastoreLocation = QVQtPath(folder);
    return QVNDService::sharedInstance()->initialize(params.get());
  }
  // Closes the service and forgets what it held in memory, as a new process would start.
  void stop() {
    // Tests keep their service pointer across stop() and start(), so the shared instance must
    // outlive a shutdown.
    QVNDService::shutdown();
    QVNDService::sharedInstance()->resetForTesting();
  }
  QString databasePath() const { return folder + QLatin1Char('/') + QLatin1String(QVNDSettingsStore::kDatabaseName); }
  // Runs sql on the database file as another program would.
  void exec(const char* sql) {
    sqlite3* db = nullptr;
    // SQLite creates a missing file but not a missing folder, so callers make the folder first.
    ASSERT_EQ(sqlite3_open(QFile::encodeName(databasePath()).constData(), &db), SQLITE_OK);
    char* message = nullptr;
    // On success message stays null, hence the fallback text; sqlite3_free accepts null.
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &message), SQLITE_OK) << (message ? message : "");
    sqlite3_free(message);
    sqlite3_close(db);
  }

  QTemporaryDir home;
  QString folder;
};

TEST_F(NDPresetsTest, CategoriesAndStylesSurviveAReopeningAndGoTogether) {
  ASSERT_EQ(start(), 0);
  QVNDService* service = QVNDService::sharedInstance();
  QVRef<QVNDPresetCategory> mine = NDCategory(QStringLiteral("cat-mine"), QStringLiteral("Mine"));
  // These three are set apart from what NDCategory fills in, so that a field lost in the database
  // shows after the reopening.
  mine->setHidden(true);
  mine->setType(4);
  mine->setPosition(7);
  ASSERT_EQ(service->saveCategory(mine.get(), QString()), 0);
  ASSERT_EQ(service->saveCategory(NDCategory(QStringLiteral("cat-warm"), QStringLiteral("Warm"),
                                             QStringLiteral("cat-mine"))
                                      .get(),
                                  QString()),
            0);
  // One style goes into the lower category and one into the top one, so the deletion below has to
  // reach both levels.
  ASSERT_EQ(service->savePreset(NDStyle(QStringLiteral("s1"), QStringLiteral("Warm 1"), QStringLiteral("cat-warm")).get(),
                                false, QString()),
            0);
  ASSERT_EQ(service->savePreset(NDStyle(QStringLiteral("s2"), QStringLiteral("Top"), QStringLiteral("cat-mine")).get(),
                                false, QString()),
            0);
  stop();

  ASSERT_EQ(start(), 0);
  QVNDPresetCategory* back = nullptr;
  ASSERT_EQ(service->getCategoryCopy(QVNDPresetWrapper::kUsageFilterPreset, QStringLiteral("cat-mine"), QString(), back),
            0);
  ASSERT_NE(back, nullptr);
  // Takes over the reference that getCategoryCopy handed out, so back can be set to null later
  // without a Release.
  QVRef<QVNDPresetCategory> held(back);
  EXPECT_EQ(back->name(), QStringLiteral("Mine"));
  EXPECT_TRUE(back->hidden());
  EXPECT_EQ(back->type(), 4);
  EXPECT_EQ(back->position(), 7);
  EXPECT_EQ(back->pluginIDs(), QStringList{QStringLiteral("com.tesquali.vignette")});
  EXPECT_EQ(back->defaultStyleUuid(), QStringLiteral("style-default"));
  QList<QVNDPresetCategory*> tree;
  ASSERT_EQ(service->categoryTreeCopy(QStringLiteral("cat-mine"), tree), 0);
  // The tree starts with the category asked for, followed by the one below it.
  ASSERT_EQ(tree.size(), 2);
  EXPECT_EQ(tree[1]->parentUuid(), QStringLiteral("cat-mine"));
  for (QVNDPresetCategory* category : tree) category->Release();
  EXPECT_EQ(NDStyleNames(QStringLiteral("cat-warm")), QStringList{QStringLiteral("Warm 1")});

  // Deleting the top category takes the one below it and both styles in the same step, then
  // says so on the bus; the next start finds none of them.
  QVRef<NDPresetsListener> listener(new NDPresetsListener());
  // Added only now, after the saves, since the deletion's messages are the ones under test.
  service->addListener(listener.get());
  ASSERT_EQ(service->deleteCategory(QStringLiteral("cat-mine"), QStringLiteral("test")), 0);
  // Two categories go, so two messages are expected; the deleted styles add none to the count.
  const std::vector<QVNDServiceMsg> got = listener->waitFor(2);
  ASSERT_EQ(got.size(), 2u);
  for (const QVNDServiceMsg& msg : got) EXPECT_EQ(msg.kind, QVNDService::kMsgCategoryDeleted);
  // Taken off the bus while the listener is still alive and before the service closes.
  service->removeListener(listener.get());
  stop();
  ASSERT_EQ(start(), 0);
  // Cleared first, so that the null check below cannot be misled by the pointer from the earlier
  // lookup.
  back = nullptr;
  service->getCategoryCopy(QVNDPresetWrapper::kUsageFilterPreset, QStringLiteral("cat-warm"), QString(), back);
  EXPECT_EQ(back, nullptr);
  QVNDPresetWrapper* style = nullptr;
  // A style that is not there is no error: the call returns 0 and gives null.
  ASSERT_EQ(service->getPresetCopy(QStringLiteral("s1"), style), 0);
  EXPECT_EQ(style, nullptr);
  ASSERT_EQ(service->getPresetCopy(QStringLiteral("s2"), style), 0);
  EXPECT_EQ(style, nullptr);
}

TEST_F(NDPresetsTest, ADatabaseOfTheEarlierSchemaKeepsEveryStyleInItsCategory) {
  // The settings table alone, as the earlier version wrote it: two styles of one category, one of
  // another, and a photo's settings.
  ASSERT_TRUE(QDir().mkpath(folder));
  // In a style's row the key column holds the category's uuid, while in the photo's row it holds a
  // plugin's name. There is no membership table, and user_version is not set, so SQLite reports it
  // as 0.
  exec("CREATE TABLE photo_settings(photo_guid TEXT NOT NULL, key TEXT NOT NULL, data BLOB NOT NULL, "
       "usage INTEGER NOT NULL DEFAULT 1, uuid TEXT NOT NULL DEFAULT '', name TEXT NOT NULL DEFAULT '', "
       "plugin_ids TEXT NOT NULL DEFAULT '', modified INTEGER NOT NULL DEFAULT 0, PRIMARY KEY(photo_guid, key));"
       "CREATE INDEX photo_settings_uuid ON photo_settings(uuid);"
       "INSERT INTO photo_settings VALUES('a1', 'cat-a', x'7b7d', 3, 'a1', 'Alpha', '', 0);"
       "INSERT INTO photo_settings VALUES('a2', 'cat-a', x'7b7d', 3, 'a2', 'Beta', '', 0);"
       "INSERT INTO photo_settings VALUES('b1', 'cat-b', x'7b7d', 3, 'b1', 'Gamma', '', 0);"
       "INSERT INTO photo_settings VALUES('photo-1', 'com.tesquali.develop', x'01', 1, 'r1', '', '', 0);");
  ASSERT_EQ(start(), 0);
  EXPECT_EQ(NDStyleNames(QStringLiteral("cat-a")), (QStringList{QStringLiteral("Alpha"), QStringLiteral("Beta")}));
  EXPECT_EQ(NDStyleNames(QStringLiteral("cat-b")), QStringList{QStringLiteral("Gamma")});
  // The photo's row shares the table with the styles but must stay a photo's setting; it is also
  // absent from the memberships compared below.
  EXPECT_TRUE(QVNDService::sharedInstance()->hasPhotoSettings(QStringLiteral("photo-1"),
                                                              QStringLiteral("com.tesquali.develop")));
  stop();
  // Each style became a membership of its category, and the file says it is of the new schema.
  sqlite3* db = nullptr;
  // A separate connection, opened after the service has closed, shows what is in the file and not
  // what the service held in memory.
  ASSERT_EQ(sqlite3_open(QFile::encodeName(databasePath()).constData(), &db), SQLITE_OK);
  sqlite3_stmt* stmt = nullptr;
  // The inner query sorts by category and position, and group_concat joins the rows into one text,
  // so a single step checks every membership and its order: a1 comes before a2 within cat-a, then
  // b1.
  ASSERT_EQ(sqlite3_prepare_v2(db,
                               "SELECT group_concat(preset_uuid || '@' || category_uuid, ' ') FROM (SELECT * FROM "
                               "preset_member ORDER BY category_uuid, position)",
                               -1, &stmt, nullptr),
            SQLITE_OK);
  ASSERT_EQ(sqlite3_step(stmt), SQLITE_ROW);
  // The text belongs to the statement, so it is compared before the statement is finalized.
  EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)), "a1@cat-a a2@cat-a b1@cat-b");
  sqlite3_finalize(stmt);
  ASSERT_EQ(sqlite3_prepare_v2(db, "PRAGMA user_version", -1, &stmt, nullptr), SQLITE_OK);
  ASSERT_EQ(sqlite3_step(stmt), SQLITE_ROW);
  EXPECT_EQ(sqlite3_column_int(stmt, 0), QVNDSettingsStore::kSchemaVersion);
  sqlite3_finalize(stmt);
  sqlite3_close(db);
}

TEST_F(NDPresetsTest, ADatabaseOfANewerSchemaIsLeftAsItIs) {
  ASSERT_TRUE(QDir().mkpath(folder));
  // The 9 must stay above QVNDSettingsStore::kSchemaVersion. If the schema ever gets that far,
  // this number has to be raised or the test no longer describes a newer database.
  exec("CREATE TABLE photo_settings(photo_guid TEXT, key TEXT, data BLOB);"
       "CREATE TABLE preset_category(uuid TEXT PRIMARY KEY, name TEXT);"
       "INSERT INTO preset_category VALUES('cat-new', 'From the future');"
       "PRAGMA user_version = 9;");
  // Hashed before the start and again after the stop, so the comparison covers opening, reading,
  // saving and closing.
  const QByteArray before = NDFileHash(databasePath());
  ASSERT_FALSE(before.isEmpty());
  // A newer file does not fail the start: the service runs on a store in memory and reports why in
  // storeRecovery().
  ASSERT_EQ(start(), 0);
  const QVNDSettingsStore::Recovery found = QVNDService::sharedInstance()->storeRecovery();
  EXPECT_TRUE(found.newerSchema);
  EXPECT_TRUE(found.inMemory);
  QVNDPresetCategory* back = nullptr;
  QVNDService::sharedInstance()->getCategoryCopy(QVNDPresetWrapper::kUsageFilterPreset, QStringLiteral("cat-new"),
                                                 QString(), back);
  // The category is in the file, but the store in memory does not take over the file's contents.
  EXPECT_EQ(back, nullptr);
  // This session's writes go to memory; the file stays byte for byte.
  EXPECT_EQ(QVNDService::sharedInstance()->saveCategory(NDCategory(QStringLiteral("cat-x"), QStringLiteral("X")).get(),
                                                        QString()),
            0);
  stop();
  EXPECT_EQ(NDFileHash(databasePath()), before);
}

TEST_F(NDPresetsTest, CategoriesTheStoreRefuses) {
  ASSERT_EQ(start(), 0);
  QVNDService* service = QVNDService::sharedInstance();
  // A chain of 64 levels is the deepest kept.
  QString parent;
  // The first parent is empty, which makes level-1 a top category; each one saved becomes the
  // parent of the next. The cases below name level-62 and level-64 outright, so they must change
  // along with kMaxCategoryDepth.
  for (int level = 1; level <= QVNDService::kMaxCategoryDepth; ++level) {
    const QString uuid = QStringLiteral("level-%1").arg(level);
    ASSERT_EQ(service->saveCategory(NDCategory(uuid, uuid, parent).get(), QString()), 0) << level;
    parent = uuid;
  }
  // A second tree, two levels high, to be moved about in the cases below.
  ASSERT_EQ(service->saveCategory(NDCategory(QStringLiteral("side"), QStringLiteral("Side")).get(), QString()), 0);
  ASSERT_EQ(service->saveCategory(NDCategory(QStringLiteral("side-child"), QStringLiteral("Child"),
                                             QStringLiteral("side"))
                                      .get(),
                                  QString()),
            0);
  // The rows run in order on one store, and those with code 0 change it. U+00E9 takes two bytes in
  // UTF-8, so 512 of them make 1,024 bytes, and one more letter makes 1,025. A move counts the
  // whole tree: under level-64, side would be level 65 and its child 66; under level-62 they
  // become 63 and 64, which just fits.
  const struct {
    const char* what;
    QString uuid, name, parent;
    int code;
  } cases[] = {
      {"no uuid", QString(), QStringLiteral("A"), QString(), 1005},
      {"name of 1,024 bytes", QStringLiteral("n1"), QString(512, QChar(0x00e9)), QString(), 0},
      {"name of 1,025 bytes", QStringLiteral("n2"), QString(512, QChar(0x00e9)) + QLatin1Char('x'), QString(), 1005},
      {"65th level", QStringLiteral("level-65"), QStringLiteral("Deep"), QStringLiteral("level-64"), 1005},
      {"a tree moved to make 66 levels", QStringLiteral("side"), QStringLiteral("Side"), QStringLiteral("level-64"),
       1005},
      {"its own parent", QStringLiteral("side"), QStringLiteral("Side"), QStringLiteral("side"), 1005},
      {"below its own child", QStringLiteral("side"), QStringLiteral("Side"), QStringLiteral("side-child"), 1005},
      {"moved under the 63rd level", QStringLiteral("side"), QStringLiteral("Side"), QStringLiteral("level-62"), 0},
  };
  // Saving a uuid that is already stored moves that category, which is how the rows for side try
  // new parents.
  for (const auto& c : cases)
    EXPECT_EQ(service->saveCategory(NDCategory(c.uuid, c.name, c.parent).get(), QString()), c.code) << c.what;
  // A category that does not exist gets a code of its own, apart from the 1005 for refused input.
  EXPECT_EQ(service->deleteCategory(QStringLiteral("no-such"), QString()), 1016);
  // What was refused is not kept: the next start finds the side tree where the last accepted move
  // put it, and no 65th level.
  stop();
  ASSERT_EQ(start(), 0);
  QVNDPresetCategory* back = nullptr;
  service->getCategoryCopy(QVNDPresetWrapper::kUsageFilterPreset, QStringLiteral("side"), QString(), back);
  ASSERT_NE(back, nullptr);
  // The two refused moves that would make a loop, and the one that went too deep, have left no
  // trace.
  EXPECT_EQ(back->parentUuid(), QStringLiteral("level-62"));
  // Released by hand, as no QVRef holds it and the pointer is used again for the next lookup.
  back->Release();
  back = nullptr;
  service->getCategoryCopy(QVNDPresetWrapper::kUsageFilterPreset, QStringLiteral("level-65"), QString(), back);
  EXPECT_EQ(back, nullptr);
}

}  // namespace
