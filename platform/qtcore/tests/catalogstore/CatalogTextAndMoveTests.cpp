// The catalogue's text index as the sqlite3 shell reads it after writes (cataloguing, a title
// stored, a rename, a removal), a folder moved to another volume keeping its key, and a move onto
// a path another item holds: refused (EEXIST) when that item is catalogued, taking its place when
// it only stands for the path.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <cerrno>

#include "QVExploreFolder.h"
#include "QVExploreItemLocker.h"
#include "QVExploreParams.h"
#include "QVExplorePhoto.h"
#include "QVExploreService.h"

namespace {

// The sqlite3 shell's answer to sql on the catalogue file: its lines.
QStringList ShellLines(const QString& database, const QString& sql) {
  QProcess shell;
  shell.start(QStringLiteral("sqlite3"), {QStringLiteral("-readonly"), database, sql});
  EXPECT_TRUE(shell.waitForFinished(20000));
  EXPECT_EQ(shell.exitCode(), 0) << shell.readAllStandardError().constData();
  return QString::fromUtf8(shell.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

class CatalogTextAndMove : public ::testing::Test {
 protected:
  void SetUp() override {
    QVExploreParams params;
    params.set(QVExploreParams::kDatastoreLocation,
               QVariant::fromValue(QVQtPath(dir.path() + "/ExploreService", true)));
    bool upgrade = false;
    ASSERT_EQ(service->initialize(nullptr, &params, false, upgrade), 0);
    database = service->databasePath();
    root = dir.path() + "/photos";
    QDir().mkpath(root + "/sub");
    for (const QString& name : {QStringLiteral("sunset.jpg"), QStringLiteral("sub/market.jpg")}) {
      QFile file(root + "/" + name);
      ASSERT_TRUE(file.open(QIODevice::WriteOnly));
      file.write("x");
    }
    QVExploreBaseItem* folder = nullptr;
    ASSERT_EQ(service->discoverFolder(QVQtPath(root, true), &folder), 0);
    rootKey = folder->key();
    folder->Release();
    ASSERT_EQ(service->catalogFolderSync({rootKey}, 0, 2, nullptr), 0);
  }
  void TearDown() override { QVExploreService::shutdown(); }
  // The ids the text index gives for a query, as text.
  QStringList Match(const QString& text) {
    return ShellLines(
        database,
        QStringLiteral("SELECT rowid FROM item_text WHERE item_text MATCH '\"%1\"' ORDER BY rowid").arg(text));
  }
  QString Id(const QString& path) {
    QVExploreKey key;
    EXPECT_EQ(service->keyFromPath(QVQtPath(path), &key), 0);
    return QString::number(key.identifier());
  }
  QTemporaryDir dir;
  QString database;
  QString root;
  QVExploreKey rootKey;
  QVExploreService* service = QVExploreService::sharedInstance();
};

TEST_F(CatalogTextAndMove, TheTextIndexFollowsNamesTitlesAndRemovals) {
  const QString sunset = Id(root + "/sunset.jpg");
  EXPECT_EQ(Match("unse"), QStringList{sunset});

  // A title stored with the photo's metadata record is found; the name still is.
  QVExploreBaseItem* item = nullptr;
  QVExploreKey key;
  ASSERT_EQ(service->keyFromPath(QVQtPath(root + "/sunset.jpg"), &key), 0);
  ASSERT_EQ(service->readCopy(key, QVExploreService::kReadMetadata, &item), 0);
  ASSERT_NE(item, nullptr);
  {
    QVExploreItemLocker lock(item);
    QJsonObject record = static_cast<QVExplorePhoto*>(item)->metadata();
    record.insert("title", "Harbour lights");
    record.insert("keywords", QJsonArray{"boats", "evening"});
    static_cast<QVExplorePhoto*>(item)->setMetadata(record);
  }
  ASSERT_EQ(service->update(item, 0, "test"), 0);
  item->Release();
  EXPECT_EQ(Match("bour"), QStringList{sunset});
  EXPECT_EQ(Match("venin"), QStringList{sunset});
  EXPECT_EQ(Match("unse"), QStringList{sunset});

  // A rename: the new name is found, the old one is not.
  ASSERT_EQ(service->updatePath(key, QVQtPath(root + "/dusk.jpg"), "test"), 0);
  EXPECT_TRUE(Match("unse").isEmpty());
  EXPECT_EQ(Match("dusk"), QStringList{sunset});

  // A move into another folder under the same name: still found by its name and title, once.
  ASSERT_EQ(service->updatePath(key, QVQtPath(root + "/sub/dusk.jpg"), "test"), 0);
  EXPECT_EQ(Match("dusk"), QStringList{sunset});
  EXPECT_EQ(Match("bour"), QStringList{sunset});

  const QString market = Id(root + "/sub/market.jpg");
  EXPECT_EQ(Match("arke"), QStringList{market});

  // Removing the folder takes its whole tree out of the index.
  QVExploreKey sub;
  ASSERT_EQ(service->keyFromPath(QVQtPath(root + "/sub", true), &sub), 0);
  ASSERT_EQ(service->remove(sub, "test"), 0);
  EXPECT_TRUE(Match("arke").isEmpty());
  QVExploreService::shutdown();
  // The index is whole, as the shell checks it.
  QProcess check;
  check.start("sqlite3", {database, "INSERT INTO item_text(item_text, rank) VALUES('integrity-check', 1);"});
  ASSERT_TRUE(check.waitForFinished(20000));
  EXPECT_EQ(check.exitCode(), 0) << check.readAllStandardError().constData();
  bool upgrade = false;
  QVExploreParams params;
  params.set(QVExploreParams::kDatastoreLocation, QVariant::fromValue(QVQtPath(dir.path() + "/ExploreService", true)));
  ASSERT_EQ(service->initialize(nullptr, &params, false, upgrade), 0);
}

TEST_F(CatalogTextAndMove, AFolderMovedToAnotherVolumeKeepsItsKeyAndItsTree) {
  // A second volume in the mount table (the move needs no file there).
  const QString volume = dir.path() + "/volume";
  QVExploreService::addVolumeForTesting(volume, "test-volume-uuid");
  const QString target = volume + "/moved/photos";
  QVExploreKey photo, sub;
  ASSERT_EQ(service->keyFromPath(QVQtPath(root + "/sub/market.jpg"), &photo), 0);
  ASSERT_EQ(service->keyFromPath(QVQtPath(root + "/sub", true), &sub), 0);
  ASSERT_EQ(service->updatePath(rootKey, QVQtPath(target, true), "test"), 0);

  QVQtPath path;
  ASSERT_EQ(service->pathFromKey(photo, &path), 0);
  EXPECT_EQ(path.path(), target + "/sub/market.jpg");
  QVExploreKey found;
  ASSERT_EQ(service->keyFromPath(QVQtPath(target, true), &found), 0);
  EXPECT_EQ(found, rootKey);
  ASSERT_EQ(service->keyFromPath(QVQtPath(target + "/sub", true), &found), 0);
  EXPECT_EQ(found, sub);
  // Both folders name the new volume in the file.
  EXPECT_EQ(ShellLines(database, QStringLiteral("SELECT DISTINCT v.mount_path FROM item i JOIN volume v ON v.id = "
                                                "i.volume_id WHERE i.id IN (%1, %2)")
                                     .arg(rootKey.identifier())
                                     .arg(sub.identifier())),
            QStringList{volume});
}

TEST_F(CatalogTextAndMove, AMoveOntoAPathAnotherItemHoldsIsRefusedOrTakesItsPlace) {
  QDir().mkpath(root + "/other");
  for (const char* name : {"a.jpg", "b.jpg", "other/c.jpg"}) {
    QFile file(root + "/" + name);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("x");
  }
  ASSERT_EQ(service->catalogFolderSync({rootKey}, 0, 2, nullptr), 0);
  QVExploreKey a, b, standIn;
  ASSERT_EQ(service->keyFromPath(QVQtPath(root + "/a.jpg"), &a), 0);
  ASSERT_EQ(service->keyFromPath(QVQtPath(root + "/b.jpg"), &b), 0);
  // A path known by itself alone: a key asked for a file the catalogue does not hold.
  ASSERT_EQ(service->keyFromPath(QVQtPath(root + "/later.jpg"), &standIn), 0);
  ASSERT_TRUE(standIn.isValid());
  CBaseCore* read = nullptr;
  ASSERT_EQ(service->readPhotoCopy(a, &read), 0);
  auto* photo = dynamic_cast<QVExplorePhoto*>(read);
  {
    QVExploreItemLocker lock(photo);
    photo->setRating(3);
  }
  ASSERT_EQ(service->update(photo, QVExploreService::kUpdateMarksOnly, "test"), 0);
  photo->Release();
  const auto pathOf = [this](const QVExploreKey& key) {
    QVQtPath path;
    int32_t type = 0;
    return service->pathFromKey(key, &path, &type) == 0 ? path.path() : QString();
  };

  struct Row {
    const char* what;
    QString from, to;
    bool folder;
    int code;
  };
  const Row rows[] = {
      {"a photo onto a catalogued photo", root + "/a.jpg", root + "/b.jpg", false, EEXIST},
      {"a photo onto a catalogued photo, by key", QString(), root + "/b.jpg", false, EEXIST},
      {"a folder onto a catalogued folder", root + "/other", root + "/sub", true, EEXIST},
      {"a photo onto a path known only by itself", root + "/a.jpg", root + "/later.jpg", false, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    const int code = row.from.isEmpty() ? service->updatePath(a, QVQtPath(row.to, row.folder), "test")
                                        : service->updatePath(QVQtPath(row.from, row.folder),
                                                              QVQtPath(row.to, row.folder), "test");
    EXPECT_EQ(code, row.code);
  }
  // The refused moves changed nothing; the last took the stand-in's place with its rating.
  EXPECT_EQ(pathOf(a), root + "/later.jpg");
  EXPECT_EQ(pathOf(b), root + "/b.jpg");
  EXPECT_EQ(pathOf(standIn), QString());
  QVExploreKey at;
  ASSERT_EQ(service->keyFromPath(QVQtPath(root + "/later.jpg"), &at), 0);
  EXPECT_EQ(at, a);
  ASSERT_EQ(service->readPhotoCopy(a, &read), 0);
  EXPECT_EQ(dynamic_cast<QVExplorePhoto*>(read)->rating(), 3);
  read->Release();
  QVExploreKey other;
  ASSERT_EQ(service->keyFromPath(QVQtPath(root + "/other/c.jpg"), &other), 0);
  EXPECT_EQ(pathOf(other), root + "/other/c.jpg");
  EXPECT_EQ(ShellLines(database,
                       "SELECT count(*) FROM (SELECT 1 FROM item WHERE type IN (2, 4, 7) GROUP BY parent_id, name "
                       "HAVING count(*) > 1);"),
            QStringList{"0"});
  bool sane = false;
  int64_t duplicates = -1;
  ASSERT_EQ(service->verifyDatabase(QVQtPath(database), sane, &duplicates), 0);
  EXPECT_TRUE(sane);
  EXPECT_EQ(duplicates, 0);
}

}  // namespace
