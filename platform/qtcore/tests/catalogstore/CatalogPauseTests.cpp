// The catalogue's store seen from outside: while the service is paused, catalog.sqlite alone
// holds everything (the sqlite3 shell reads it whole from a copy) and the log is empty; the
// writer goes on after resume; the file stays private and sane across a restart.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QFile>
#include <QTemporaryDir>

#include "QVExploreParams.h"
#include "QVExplorePhoto.h"
#include "QVExploreService.h"

#include "CatalogShell.h"

namespace {

TEST(CatalogStore, PauseLeavesTheFileWholeOnItsOwn) {
  QTemporaryDir dir;
  QVExploreParams params;
  params.set(QVExploreParams::kDatastoreLocation, QVariant::fromValue(QVQtPath(dir.path() + "/ExploreService", true)));
  QVExploreService* service = QVExploreService::sharedInstance();
  bool upgrade = false;
  ASSERT_EQ(service->initialize(nullptr, &params, false, upgrade), 0);
  const auto add = [&](const QString& name) {
    auto* photo = new QVExplorePhoto();
    photo->setPath(QVQtPath(dir.path() + "/p/" + name));
    photo->setRating(3);
    EXPECT_EQ(service->update(photo, 0, "test"), 0);
    photo->Release();
  };
  for (int i = 0; i < 50; ++i) add(QStringLiteral("%1.jpg").arg(i));

  ASSERT_EQ(service->pause(), 0);
  const QString db = service->databasePath();
  EXPECT_EQ(QFile(db + "-wal").size(), 0);
  const QString copy = dir.path() + "/copy.sqlite";
  ASSERT_TRUE(QFile::copy(db, copy));
  EXPECT_EQ(Shell(copy, "PRAGMA integrity_check; SELECT count(*), sum(rating) FROM photo;"),
            QByteArray("ok\n50|150\n"));
  service->resume();
  add("after.jpg");
  ASSERT_EQ(QVExploreService::shutdown(), 0);

  struct stat info {};
  ASSERT_EQ(stat(QFile::encodeName(db).constData(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  EXPECT_EQ(Shell(db, "SELECT value FROM meta WHERE key = 'last_clean_close'; SELECT count(*) FROM photo;"),
            QByteArray("1\n51\n"));
}

}  // namespace
