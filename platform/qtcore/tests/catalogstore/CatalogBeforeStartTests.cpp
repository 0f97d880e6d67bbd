// Calls made before the catalogue's start: they open the file the start opens (at the location
// the application gave), so the keys they hand out name the same items after the start; a file
// of a newer version is left alone until the start decides.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "QVExploreParams.h"
#include "QVExploreService.h"

namespace {

// Stops a started service, so that the next call opens the file before a start again.
void StartAndStop(QVExploreService* service, const QString& location) {
  QVExploreParams params;
  params.set(QVExploreParams::kDatastoreLocation, QVariant::fromValue(QVQtPath(location, true)));
  bool upgrade = false;
  ASSERT_EQ(service->initialize(nullptr, &params, false, upgrade), 0);
  QVExploreService::shutdown();
}

TEST(CatalogBeforeStart, KeysHandedOutBeforeTheStartNameTheSameItemsAfterIt) {
  QTemporaryDir dir;
  QVExploreService* service = QVExploreService::sharedInstance();
  StartAndStop(service, dir.path() + "/Other");
  const QString location = dir.path() + "/ExploreService";
  QVExploreService::setDatastoreLocation(QVQtPath(location, true));
  QVExploreKey before;
  ASSERT_EQ(service->keyFromPath(QVQtPath(dir.path() + "/p/a.jpg"), &before), 0);
  EXPECT_TRUE(QFile::exists(location + "/Core/catalog.sqlite")) << "the file itself, not memory";

  QVExploreParams params;
  params.set(QVExploreParams::kDatastoreLocation, QVariant::fromValue(QVQtPath(location, true)));
  bool upgrade = false;
  ASSERT_EQ(service->initialize(nullptr, &params, false, upgrade), 0);
  QVQtPath path;
  ASSERT_EQ(service->pathFromKey(before, &path), 0);
  EXPECT_EQ(path.path(), dir.path() + "/p/a.jpg");
  QVExploreKey after;
  ASSERT_EQ(service->keyFromPath(QVQtPath(dir.path() + "/p/a.jpg"), &after), 0);
  EXPECT_EQ(after, before);
  QVExploreService::shutdown();
  QVExploreService::setDatastoreLocation(QVQtPath());
}

TEST(CatalogBeforeStart, AFileOfANewerVersionIsNotOpenedBeforeTheStart) {
  QTemporaryDir dir;
  QVExploreService* service = QVExploreService::sharedInstance();
  const QString location = dir.path() + "/ExploreService";
  StartAndStop(service, location);
  const QString database = location + "/Core/catalog.sqlite";
  QProcess shell;
  shell.start("sqlite3", {database, "UPDATE meta SET value = '99' WHERE key = 'schema_version'"});
  ASSERT_TRUE(shell.waitForFinished(20000));
  ASSERT_EQ(shell.exitCode(), 0);
  QFile file(database);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray bytes = file.readAll();
  file.close();

  QVExploreService::setDatastoreLocation(QVQtPath(location, true));
  QVExploreKey key;
  EXPECT_EQ(service->keyFromPath(QVQtPath(dir.path() + "/p/a.jpg"), &key), 1063);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_EQ(file.readAll(), bytes);
  QVExploreService::setDatastoreLocation(QVQtPath());
}

}  // namespace
