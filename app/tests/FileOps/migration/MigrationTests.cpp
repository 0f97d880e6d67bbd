// The previous version's data on the first start: nothing asked or done without it (the flag set),
// its catalogue, photo settings and cloud settings copied in where this version has none (0600,
// the previous version's files untouched, a file of this version never replaced), and a component
// that cannot be carried named in "Data Migration Failed" with the flag left unset.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <sys/stat.h>

#include "HMHostConfig.h"
#include "HMMigrateUserData.h"
#include "HMSettings.h"
#include "QVQtPathUtils.h"
#include "SettingsTestSupport.h"
#include "UnprivilegedSupport.h"
#include "ZarvoMessageBox.h"

namespace {

bool WriteBytes(const QString& path, const QByteArray& bytes) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile file(path);
  return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QByteArray ReadBytes(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class Migration : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { apptest::ConfigureEdition(); }
  void SetUp() override {
    fOurs = QVQtPathUtils::getUserAppDataPathForProduct(HMHostConfig::sharedInstance()->mProduct).path();
    fOld = HMMigrateUserData::previousDataFolder();
    ASSERT_FALSE(fOld.isEmpty());
    ASSERT_TRUE(fOld.endsWith(" 2022")) << fOld.toStdString();
    ASSERT_NE(fOld, fOurs);
    // The data folders outlive a test's home in this process: each test starts from none.
    QDir(fOld).removeRecursively();
    for (const char* part : {"/ExploreService", "/NDService"}) QDir(fOurs + part).removeRecursively();
    QFile::remove(fOurs + "/ZelkSync.settings");
    HMSettings::sharedInstance()->setDataMigrationFromPreviousVersionFinished(0);
    ZarvoMessageBox::setResponder([this](const ZarvoMessageBoxRecord& record) {
      boxes << record.title + ": " + record.text;
      return QStringLiteral("OK");
    });
  }
  void TearDown() override { ZarvoMessageBox::setResponder({}); }
  QString fOurs, fOld;
  QStringList boxes;
};

TEST_F(Migration, WithoutAPreviousVersionNothingIsAskedAndItIsFinished) {
  HMMigrateUserData migration(nullptr);
  EXPECT_EQ(migration.migrateData(), 0);
  EXPECT_TRUE(boxes.isEmpty());
  EXPECT_EQ(HMSettings::sharedInstance()->dataMigrationFromPreviousVersionFinished(), 1);
  EXPECT_FALSE(QFileInfo::exists(fOurs + "/ExploreService/Core/catalog.sqlite"));
}

TEST_F(Migration, ThePreviousVersionsDataIsCopiedWhereThisOneHasNone) {
  ASSERT_TRUE(WriteBytes(fOld + "/ExploreService/Core/catalog.sqlite", "old catalogue"));
  ASSERT_TRUE(WriteBytes(fOld + "/ExploreService/Core/catalog.sqlite-wal", "old log"));
  ASSERT_TRUE(WriteBytes(fOld + "/NDService/Settings.db", "old settings"));
  ASSERT_TRUE(WriteBytes(fOurs + "/ZelkSync.settings", "this version's"));
  ASSERT_TRUE(WriteBytes(fOld + "/ZelkSync.settings", "old cloud"));
  HMMigrateUserData migration(nullptr);
  ASSERT_EQ(migration.migrateData(), 0) << boxes.join("\n").toStdString();
  EXPECT_EQ(migration.report(),
            (QStringList{"Photo Catalog copied", "Photo Settings copied", "Cloud Settings kept"}));
  EXPECT_EQ(ReadBytes(fOurs + "/ExploreService/Core/catalog.sqlite"), QByteArray("old catalogue"));
  EXPECT_EQ(ReadBytes(fOurs + "/ExploreService/Core/catalog.sqlite-wal"), QByteArray("old log"));
  EXPECT_EQ(ReadBytes(fOurs + "/NDService/Settings.db"), QByteArray("old settings"));
  EXPECT_EQ(ReadBytes(fOurs + "/ZelkSync.settings"), QByteArray("this version's"));
  EXPECT_EQ(ReadBytes(fOld + "/NDService/Settings.db"), QByteArray("old settings"));
  struct stat info {};
  ASSERT_EQ(::stat(QFile::encodeName(fOurs + "/NDService/Settings.db").constData(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  EXPECT_TRUE(QDir(fOurs + "/NDService").entryList(QDir::Hidden | QDir::Files).filter(".migrating").isEmpty());
  EXPECT_TRUE(boxes.isEmpty());
  EXPECT_EQ(HMSettings::sharedInstance()->dataMigrationFromPreviousVersionFinished(), 1);
}

TEST_F(Migration, AComponentThatCannotBeCarriedIsNamedAndTheFlagStaysUnset) {
  ASSERT_TRUE(WriteBytes(fOld + "/NDService/Settings.db", "old settings"));
  ASSERT_TRUE(apptest::MakeReadOnlyFolder(fOurs + "/NDService"));
  if (!apptest::ReadOnlyFolderRefuses(fOurs + "/NDService")) {
    apptest::MakeWritable(fOurs + "/NDService");
    GTEST_SKIP() << apptest::kWritesEverywhere;
  }
  HMMigrateUserData migration(nullptr);
  EXPECT_EQ(migration.migrateData(), 1003);
  apptest::MakeWritable(fOurs + "/NDService");
  ASSERT_EQ(boxes.size(), 1);
  EXPECT_TRUE(boxes.first().startsWith("Data Migration Failed: The Photo Settings of the previous version"))
      << boxes.first().toStdString();
  EXPECT_EQ(HMSettings::sharedInstance()->dataMigrationFromPreviousVersionFinished(), 0);
  EXPECT_FALSE(QFileInfo::exists(fOurs + "/NDService/Settings.db"));
}

}  // namespace
