// What stands at the catalogue's name never stops the start: a FIFO (no writer at its other end),
// a folder, a link to a device or one that leads nowhere is set aside unread (a link renamed, its
// target untouched), said so, and a new catalogue opens; checking a FIFO answers at once. A link
// to a file is a catalogue kept on another disk: followed, and opened as it is.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <chrono>
#include <functional>

#include "QVExploreParams.h"
#include "QVExploreService.h"

namespace {

mode_t CatalogKindMode(const QString& path) {
  struct stat info {};
  return ::lstat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_mode & S_IFMT : 0;
}

int CatalogKindStart(const QString& location) {
  QVExploreParams params;
  params.set(QVExploreParams::kDatastoreLocation, QVariant::fromValue(QVQtPath(location, true)));
  bool flag = false;
  return QVExploreService::sharedInstance()->initialize(nullptr, &params, false, flag);
}

TEST(CatalogFifo, AFifoInTheCataloguesPlaceIsSetAsideUnreadAndTheStartOpens) {
  QTemporaryDir dir;
  const QString location = dir.path() + "/ExploreService";
  const QString database = location + "/Core/catalog.sqlite";
  ASSERT_TRUE(QDir().mkpath(location + "/Core"));
  ASSERT_EQ(::mkfifo(QFile::encodeName(database).constData(), 0600), 0);
  QVExploreService* service = QVExploreService::sharedInstance();

  bool sane = true;
  EXPECT_EQ(service->verifyDatabase(QVQtPath(database), sane), 1016) << "a FIFO is no catalogue to check";
  EXPECT_FALSE(sane);

  const auto started = std::chrono::steady_clock::now();
  EXPECT_EQ(CatalogKindStart(location), 0);
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(30));
  EXPECT_EQ(CatalogKindMode(database), mode_t(S_IFREG)) << "a new catalogue in its place";
  const QStringList aside = QDir(location + "/Core").entryList({"catalog.sqlite.damaged-*"}, QDir::System);
  ASSERT_EQ(aside.size(), 1);
  EXPECT_EQ(CatalogKindMode(location + "/Core/" + aside.first()), mode_t(S_IFIFO)) << "kept aside as it was";
  EXPECT_TRUE(service->recoveryReport().notAFile);
  QVExploreService::shutdown();
}

struct CatalogKindCase {
  const char* name;
  // Puts something in the catalogue's place (database), given a folder outside the datastore.
  std::function<void(const QString& database, const QString& elsewhere)> make;
  mode_t asideType;  // S_IFLNK, S_IFDIR
};

class CatalogKind : public ::testing::TestWithParam<CatalogKindCase> {};

TEST_P(CatalogKind, WhatIsNoCatalogueIsSetAsideUnreadAndANewOneOpens) {
  QTemporaryDir dir;
  const QString location = dir.path() + "/ExploreService", elsewhere = dir.path() + "/elsewhere";
  const QString database = location + "/Core/catalog.sqlite";
  ASSERT_TRUE(QDir().mkpath(location + "/Core"));
  ASSERT_TRUE(QDir().mkpath(elsewhere));
  GetParam().make(database, elsewhere);
  const QString linkTarget = QFile::symLinkTarget(database);

  ASSERT_EQ(CatalogKindStart(location), 0);
  const QVExploreService::RecoveryReport report = QVExploreService::sharedInstance()->recoveryReport();
  EXPECT_TRUE(report.recovered);
  EXPECT_TRUE(report.notAFile);
  EXPECT_FALSE(report.why.isEmpty());
  EXPECT_EQ(report.photos, 0);
  EXPECT_TRUE(report.keptAt.startsWith(database + ".damaged-")) << report.keptAt.toStdString();
  EXPECT_EQ(CatalogKindMode(report.keptAt), GetParam().asideType);
  if (!linkTarget.isEmpty()) EXPECT_EQ(QFile::symLinkTarget(report.keptAt), linkTarget) << "the link only renamed";
  EXPECT_EQ(CatalogKindMode(database), mode_t(S_IFREG));
  EXPECT_TRUE(QVExploreService::sharedInstance()->newDatabase());
  QVExploreService::shutdown();
  // The next start opens the new catalogue as it is.
  ASSERT_EQ(CatalogKindStart(location), 0);
  EXPECT_FALSE(QVExploreService::sharedInstance()->recoveryReport().recovered);
  QVExploreService::shutdown();
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, CatalogKind,
    ::testing::Values(
        CatalogKindCase{"Folder",
                        [](const QString& database, const QString&) { ASSERT_TRUE(QDir().mkpath(database + "/x")); },
                        S_IFDIR},
        CatalogKindCase{"LinkToDevice",
                        [](const QString& database, const QString&) { ASSERT_TRUE(QFile::link("/dev/zero", database)); },
                        S_IFLNK},
        CatalogKindCase{"LinkToFolder",
                        [](const QString& database, const QString& elsewhere) {
                          ASSERT_TRUE(QFile::link(elsewhere, database));
                        },
                        S_IFLNK},
        CatalogKindCase{"DanglingLink",
                        [](const QString& database, const QString& elsewhere) {
                          ASSERT_TRUE(QFile::link(elsewhere + "/gone.sqlite", database));
                        },
                        S_IFLNK}),
    [](const ::testing::TestParamInfo<CatalogKindCase>& info) { return info.param.name; });

// A link to a catalogue on another disk: the start opens that file (and checks and keeps it there),
// the link stays.
TEST(CatalogKindLink, ALinkToACatalogueIsFollowed) {
  QTemporaryDir dir;
  const QString location = dir.path() + "/ExploreService", disk = dir.path() + "/disk/ExploreService";
  ASSERT_EQ(CatalogKindStart(disk), 0);
  const QString guid = QVExploreService::sharedInstance()->getDatabaseGuid();
  QVExploreService::shutdown();
  ASSERT_TRUE(QDir().mkpath(location + "/Core"));
  ASSERT_TRUE(QFile::link(disk + "/Core/catalog.sqlite", location + "/Core/catalog.sqlite"));

  ASSERT_EQ(CatalogKindStart(location), 0);
  QVExploreService* service = QVExploreService::sharedInstance();
  EXPECT_FALSE(service->recoveryReport().recovered);
  EXPECT_FALSE(service->newDatabase());
  EXPECT_EQ(service->getDatabaseGuid(), guid);
  EXPECT_EQ(service->databasePath(), QFileInfo(disk + "/Core/catalog.sqlite").canonicalFilePath());
  QVExploreService::shutdown();
  EXPECT_TRUE(QFileInfo(location + "/Core/catalog.sqlite").isSymLink());
}

}  // namespace
