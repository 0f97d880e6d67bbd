// The restore of a backup, with the real catalogue and settings service: archives that are refused
// before anything of the library changes (a table: not a zip, cut in half, no catalogue, a damaged
// settings database) and the entries left out of a good one (a name reaching out of the folder);
// the swap of the library for a restored one, and its rollback when a part cannot be put in place,
// which leaves every current part as it was.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include "CBaseZipWriter.h"
#include "HMHostConfig.h"
#include "HMRestore.h"
#include "QVExploreParams.h"
#include "QVExploreService.h"
#include "QVNDPresetWrapper.h"
#include "QVNDService.h"
#include "QVNDServiceParams.h"
#include "QVQtCF.h"
#include "QVQtPathFilter.h"
#include "QVQtPathUtils.h"
#include "SettingsTestSupport.h"

namespace {

QByteArray ReadBytes(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool WriteBytes(const QString& path, const QByteArray& bytes) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile file(path);
  return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// An archive at path of the named entries.
void MakeArchive(const QString& path, const QList<QPair<QString, QByteArray>>& entries) {
  QVZipArchive* zip = new QVZipArchive();
  CFStringRef cfPath = QVQtCF::createString(path);
  ASSERT_TRUE(zip->openArchive(cfPath, true));
  for (const auto& [name, bytes] : entries) {
    CFStringRef cfName = QVQtCF::createString(name);
    EXPECT_EQ(zip->addToArchive(cfName, bytes.constData(), CFIndex(bytes.size())), 0);
    CFRelease(cfName);
  }
  EXPECT_EQ(zip->closeArchive(), 0);
  CFRelease(cfPath);
  zip->Release();
}

class Restore : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { apptest::ConfigureEdition(); }
  void SetUp() override {
    fHome = qEnvironmentVariable("ZELK_HOME");
    fData = QVQtPathUtils::getUserAppDataPathForProduct(HMHostConfig::sharedInstance()->mProduct).path();
    QVExploreParams params;
    params.set(QVExploreParams::kDatastoreLocation, QVariant::fromValue(QVQtPath(fData + "/ExploreService", true)));
    bool upgrade = false;
    ASSERT_EQ(QVExploreService::sharedInstance()->initialize(nullptr, &params, false, upgrade), 0);
    QVExploreService::sRunning = true;
    QVRef<QVNDServiceParams> nd(new QVNDServiceParams());
    nd->fDatastoreLocation = QVQtPath(fData + "/NDService");
    ASSERT_EQ(QVNDService::sharedInstance()->initialize(nd.get()), 0);
    QVRef<QVNDPresetWrapper> record(new QVNDPresetWrapper(QByteArray("exposure +1"), QStringLiteral("G1")));
    ASSERT_EQ(QVNDService::sharedInstance()->setSettingForPhoto(QStringLiteral("G1"), QStringLiteral("develop"),
                                                                record.get(), false, false, QString()),
              0);
    // A good backup of this library.
    fGood = fHome + "/good.qvbackup";
    QString reason;
    ASSERT_EQ(HMRestore::createBackup(fGood, nullptr, reason), 0) << reason.toStdString();
  }
  void TearDown() override {
    QVNDService::shutdown();
    QVExploreService::shutdown();
    QVExploreService::sRunning = false;
  }
  QString fHome, fData, fGood;
};

TEST_F(Restore, ArchivesThatAreNoWholeBackupAreRefusedBeforeAnythingChanges) {
  const QByteArray catalogue = ReadBytes(fData + "/ExploreService/Core/catalog.sqlite");
  ASSERT_FALSE(catalogue.isEmpty());
  const QByteArray good = ReadBytes(fGood);
  QTemporaryDir peek;
  QString reason;
  ASSERT_EQ(HMRestore::unpackBackup(fGood, peek.path(), reason), 0) << reason.toStdString();
  const QByteArray settings = ReadBytes(peek.filePath("NDService/Settings.db"));
  ASSERT_FALSE(settings.isEmpty());

  const QString notZip = fHome + "/text.qvbackup", cut = fHome + "/cut.qvbackup", noCatalogue = fHome + "/nocat.qvbackup",
                badSettings = fHome + "/badnd.qvbackup";
  ASSERT_TRUE(WriteBytes(notZip, "just some text"));
  ASSERT_TRUE(WriteBytes(cut, good.left(good.size() / 2)));
  MakeArchive(noCatalogue, {{"NDService/Settings.db", settings}});
  QByteArray damaged = settings;
  for (int i = 200; i < damaged.size() && i < 4000; ++i) damaged[i] = char(0x5a);
  MakeArchive(badSettings, {{"ExploreService/catalog.sqlite", catalogue}, {"NDService/Settings.db", damaged}});
  // The databases checked while the extras after them unpack.
  const QString badBeforeExtras = fHome + "/badextras.qvbackup";
  MakeArchive(badBeforeExtras, {{"ExploreService/catalog.sqlite", catalogue},
                                {"NDService/Settings.db", damaged},
                                {"Extras 2023/a.txt", "a"},
                                {"Extras 2023/b.txt", "b"}});
  const struct {
    QString archive;
    int code;
  } cases[] = {{notZip, 1003},      {cut, 1003},
               {noCatalogue, 1003}, {badSettings, 1003},
               {badBeforeExtras, 1003}, {fHome + "/none.qvbackup", 1003}};
  for (const auto& c : cases) {
    QTemporaryDir out;
    EXPECT_EQ(HMRestore::unpackBackup(c.archive, out.path(), reason), c.code) << c.archive.toStdString();
    EXPECT_FALSE(reason.isEmpty()) << c.archive.toStdString();
  }
  EXPECT_EQ(ReadBytes(fData + "/ExploreService/Core/catalog.sqlite"), catalogue);
}

TEST_F(Restore, EntriesReachingOutOfTheFolderAreLeftOut) {
  QTemporaryDir peek;
  QString reason;
  ASSERT_EQ(HMRestore::unpackBackup(fGood, peek.path(), reason), 0);
  const QString hostile = fHome + "/hostile.qvbackup";
  MakeArchive(hostile, {{"ExploreService/catalog.sqlite", ReadBytes(peek.filePath("ExploreService/catalog.sqlite"))},
                        {"NDService/Settings.db", ReadBytes(peek.filePath("NDService/Settings.db"))},
                        {"../../escaped.txt", "out"},
                        {"/tmp/absolute.txt", "out"},
                        {"Extras 2023/deep/a/b/c.txt", "deep"}});
  ASSERT_TRUE(QDir().mkpath(fHome + "/box"));
  QTemporaryDir out(fHome + "/box/XXXXXX");
  ASSERT_EQ(HMRestore::unpackBackup(hostile, out.path(), reason), 0) << reason.toStdString();
  EXPECT_FALSE(QFileInfo::exists(fHome + "/escaped.txt"));
  EXPECT_FALSE(QFileInfo::exists(fHome + "/box/escaped.txt"));
  EXPECT_EQ(ReadBytes(out.filePath("Extras 2023/deep/a/b/c.txt")), QByteArray("deep"));
}

TEST_F(Restore, TheSwapPutsEveryPartBackWhenOneCannotBePlaced) {
  const QString core = fData + "/ExploreService/Core";
  const QByteArray catalogue = ReadBytes(core + "/catalog.sqlite");
  const QString settingsPath = QVNDService::sharedInstance()->settingsDatabasePath();
  QVNDService::shutdown();
  QVExploreService::shutdown();
  QVExploreService::sRunning = false;
  const QByteArray settings = ReadBytes(settingsPath);
  ASSERT_FALSE(catalogue.isEmpty());
  ASSERT_FALSE(settings.isEmpty());

  // The restored catalogue is there, its settings database is not: nothing may stay swapped.
  QTemporaryDir unpacked(fData + "/.restore-XXXXXX");
  ASSERT_TRUE(WriteBytes(unpacked.filePath("ExploreService/catalog.sqlite"), "restored catalogue"));
  QString reason;
  EXPECT_EQ(HMRestore::swapLibrary(unpacked.path(), reason), 1003);
  EXPECT_FALSE(reason.isEmpty());
  EXPECT_EQ(ReadBytes(core + "/catalog.sqlite"), catalogue);
  EXPECT_EQ(ReadBytes(settingsPath), settings);
  EXPECT_TRUE(QDir(fData).entryList({"*.save-*"}, QDir::AllEntries | QDir::Hidden).isEmpty());
  EXPECT_TRUE(QDir(fData + "/ExploreService").entryList({"*.save-*"}, QDir::AllEntries | QDir::Hidden).isEmpty());

  // Both there (the rollback took the restored catalogue out of the way): swapped, and nothing of
  // the old library left aside.
  ASSERT_TRUE(WriteBytes(unpacked.filePath("ExploreService/catalog.sqlite"), "restored catalogue"));
  ASSERT_TRUE(WriteBytes(unpacked.filePath("NDService/Settings.db"), "restored settings"));
  ASSERT_EQ(HMRestore::swapLibrary(unpacked.path(), reason), 0) << reason.toStdString();
  EXPECT_EQ(ReadBytes(core + "/catalog.sqlite"), QByteArray("restored catalogue"));
  EXPECT_EQ(ReadBytes(settingsPath), QByteArray("restored settings"));
  EXPECT_TRUE(QDir(fData + "/ExploreService").entryList({"*.save-*"}, QDir::AllEntries | QDir::Hidden).isEmpty());
  EXPECT_TRUE(QDir(fData + "/NDService").entryList({"*.save-*"}, QDir::AllEntries | QDir::Hidden).isEmpty());
}

}  // namespace
