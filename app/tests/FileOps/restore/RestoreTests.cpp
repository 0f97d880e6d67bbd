// The restore of a backup, with the real catalogue and settings service: archives that are refused
// before anything of the library changes (a table: not a zip, cut in half, no catalogue, a damaged
// settings database) and the entries left out of a good one (a name reaching out of the folder);
// the swap of the library for a restored one, and its rollback when a part cannot be put in place,
// which leaves every current part as it was; the cloud sync after the swap (a table: no sync
// settings in the backup, one of this computer, of another computer, none here before, a job
// database that cannot be opened) and the jobs queued for the catalogue objects a remap changed.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSysInfo>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <unistd.h>

#include "CBaseZipWriter.h"
#include "HMHostConfig.h"
#include "HMRestore.h"
#include "QVDevivIzuvaraJobs.h"
#include "QVExploreParams.h"
#include "QVExploreService.h"
#include "QVNDPresetWrapper.h"
#include "QVNDService.h"
#include "QVNDServiceParams.h"
#include "QVQtCF.h"
#include "QVQtPathFilter.h"
#include "QVQtPathUtils.h"
#include "QVStandInResults.h"
#include "SettingsTestSupport.h"

namespace {

// The imageSize field is the same in every file made here. The swap test later looks for "2X" to
// show that a new identity replaces the name and GUID and leaves the rest alone.
QByteArray SyncSettings(const QString& name, const QString& guid) {
  return QJsonDocument(QJsonObject{{"clientName", name}, {"clientGUID", guid}, {"imageSize", "2X"}}).toJson();
}

// A file that is absent, unreadable or not a JSON object gives an empty object, so a caller can't
// tell these cases apart from the result.
QJsonObject ReadJson(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? QJsonDocument::fromJson(file.readAll()).object() : QJsonObject();
}

// An absent file and an empty one both give an empty array. Tests that compare contents before and
// after therefore first assert that the bytes they start from are not empty, or two failed reads
// would count as equal.
QByteArray ReadBytes(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Creates the parent folders first, since QFile::open makes no folders, and replaces what the file
// held before. A short write counts as failure.
bool WriteBytes(const QString& path, const QByteArray& bytes) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile file(path);
  return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// An archive at path of the named entries.
void MakeArchive(const QString& path, const QList<QPair<QString, QByteArray>>& entries) {
  // The ASSERT below returns from the function on failure, which gtest permits only in a function
  // returning void; that is why the helper gives no result.
  QVZipArchive* zip = new QVZipArchive();
  CFStringRef cfPath = QVQtCF::createString(path);
  ASSERT_TRUE(zip->openArchive(cfPath, true));
  for (const auto& [name, bytes] : entries) {
    // Both strings from createString are owned here: the name is released in each pass, the path
    // once the archive is closed.
    CFStringRef cfName = QVQtCF::createString(name);
    EXPECT_EQ(zip->addToArchive(cfName, bytes.constData(), CFIndex(bytes.size())), 0);
    CFRelease(cfName);
  }
  EXPECT_EQ(zip->closeArchive(), 0);
  CFRelease(cfPath);
  zip->Release();
}

// Each test starts with a live catalogue, a settings service holding one record, and a backup
// taken of the two. A test that replaces library files shuts both services down itself first.
class Restore : public ::testing::Test {
 protected:
  // Runs once, before the first SetUp, which takes the product from HMHostConfig to find the data
  // folder.
  static void SetUpTestSuite() { apptest::ConfigureEdition(); }
  void SetUp() override {
    fHome = qEnvironmentVariable("ZELK_HOME");
    fData = QVQtPathUtils::getUserAppDataPathForProduct(HMHostConfig::sharedInstance()->mProduct).path();
    QVExploreParams params;
    params.set(QVExploreParams::kDatastoreLocation, QVariant::fromValue(QVQtPath(fData + "/ExploreService", true)));
    bool upgrade = false;
    ASSERT_EQ(QVExploreService::sharedInstance()->initialize(nullptr, &params, false, upgrade), 0);
    // The running flag is set by hand after initialize and cleared by hand after shutdown, here
    // and in the tests that stop the catalogue early.
    QVExploreService::sRunning = true;
    QVRef<QVNDServiceParams> nd(new QVNDServiceParams());
    nd->fDatastoreLocation = QVQtPath(fData + "/NDService");
    ASSERT_EQ(QVNDService::sharedInstance()->initialize(nd.get()), 0);
    // The record has to be stored before createBackup below, so that the settings database in the
    // archive holds a setting, the one for photo G1.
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
    // Tests that swap the library have already shut both services down, so these calls must also
    // work on a service that is stopped.
    QVNDService::shutdown();
    QVExploreService::shutdown();
    QVExploreService::sRunning = false;
  }
  QString fHome, fData, fGood;
};

TEST_F(Restore, ArchivesThatAreNoWholeBackupAreRefusedBeforeAnythingChanges) {
  // The live catalogue lies in ExploreService/Core, while a backup holds it directly under
  // ExploreService. The two paths in these tests differ for that reason.
  const QByteArray catalogue = ReadBytes(fData + "/ExploreService/Core/catalog.sqlite");
  ASSERT_FALSE(catalogue.isEmpty());
  const QByteArray good = ReadBytes(fGood);
  QTemporaryDir peek;
  QString reason;
  // Unpacking the good backup yields a sound settings database to build the bad archives from. It
  // also shows that an intact archive passes, so the refusals below come from what was changed.
  ASSERT_EQ(HMRestore::unpackBackup(fGood, peek.path(), reason), 0) << reason.toStdString();
  const QByteArray settings = ReadBytes(peek.filePath("NDService/Settings.db"));
  ASSERT_FALSE(settings.isEmpty());

  const QString notZip = fHome + "/text.qvbackup", cut = fHome + "/cut.qvbackup", noCatalogue = fHome + "/nocat.qvbackup",
                badSettings = fHome + "/badnd.qvbackup";
  ASSERT_TRUE(WriteBytes(notZip, "just some text"));
  // A zip keeps its central directory at the end, so the first half begins like a real archive but
  // has lost its list of entries.
  ASSERT_TRUE(WriteBytes(cut, good.left(good.size() / 2)));
  MakeArchive(noCatalogue, {{"NDService/Settings.db", settings}});
  QByteArray damaged = settings;
  // Only bytes 200 to 3999 are overwritten, or up to the end of a shorter file. The start of the
  // file and its size stay as they were, so the damage shows only when the content is examined.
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
    // A new folder for each archive, so that nothing unpacked by one case can complete the next.
    QTemporaryDir out;
    EXPECT_EQ(HMRestore::unpackBackup(c.archive, out.path(), reason), c.code) << c.archive.toStdString();
    EXPECT_FALSE(reason.isEmpty()) << c.archive.toStdString();
  }
  // Unpacking may write to the folder it is given and nowhere in the library, so the live
  // catalogue must still match byte for byte.
  EXPECT_EQ(ReadBytes(fData + "/ExploreService/Core/catalog.sqlite"), catalogue);
}

TEST_F(Restore, EntriesReachingOutOfTheFolderAreLeftOut) {
  QTemporaryDir peek;
  QString reason;
  ASSERT_EQ(HMRestore::unpackBackup(fGood, peek.path(), reason), 0);
  const QString hostile = fHome + "/hostile.qvbackup";
  // Both databases are real ones, so the archive is a whole backup apart from its names. Unpacking
  // must then succeed and skip the bad entries, not refuse the archive.
  MakeArchive(hostile, {{"ExploreService/catalog.sqlite", ReadBytes(peek.filePath("ExploreService/catalog.sqlite"))},
                        {"NDService/Settings.db", ReadBytes(peek.filePath("NDService/Settings.db"))},
                        {"../../escaped.txt", "out"},
                        {"/tmp/absolute.txt", "out"},
                        {"Extras 2023/deep/a/b/c.txt", "deep"}});
  ASSERT_TRUE(QDir().mkpath(fHome + "/box"));
  QTemporaryDir out(fHome + "/box/XXXXXX");
  ASSERT_EQ(HMRestore::unpackBackup(hostile, out.path(), reason), 0) << reason.toStdString();
  // The output folder is two levels below fHome, as in box/abc123, so "../../escaped.txt" would
  // land in fHome itself. The next check covers a name that climbs one level less.
  EXPECT_FALSE(QFileInfo::exists(fHome + "/escaped.txt"));
  EXPECT_FALSE(QFileInfo::exists(fHome + "/box/escaped.txt"));
  // An ordinary nested name must still be unpacked, with its folders created on the way.
  EXPECT_EQ(ReadBytes(out.filePath("Extras 2023/deep/a/b/c.txt")), QByteArray("deep"));
}

TEST_F(Restore, TheSwapPutsEveryPartBackWhenOneCannotBePlaced) {
  const QString core = fData + "/ExploreService/Core";
  const QByteArray catalogue = ReadBytes(core + "/catalog.sqlite");
  // The path is asked of the service while it still runs; the file is read after the shutdown, so
  // the bytes compared later include whatever the shutdown wrote.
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
  // A part set aside during the swap carries ".save-" in its name. QDir::Hidden is needed because
  // entryList otherwise passes over names that begin with a dot.
  EXPECT_TRUE(QDir(fData).entryList({"*.save-*"}, QDir::AllEntries | QDir::Hidden).isEmpty());
  EXPECT_TRUE(QDir(fData + "/ExploreService").entryList({"*.save-*"}, QDir::AllEntries | QDir::Hidden).isEmpty());

  // Both there (the rollback took the restored catalogue out of the way): swapped, and nothing of
  // the old library left aside.
  ASSERT_TRUE(WriteBytes(unpacked.filePath("ExploreService/catalog.sqlite"), "restored catalogue"));
  ASSERT_TRUE(WriteBytes(unpacked.filePath("NDService/Settings.db"), "restored settings"));
  // The swap accepts plain text as databases: it places files and does not check their content.
  // That check belongs to unpackBackup, which has to come first.
  ASSERT_EQ(HMRestore::swapLibrary(unpacked.path(), reason), 0) << reason.toStdString();
  EXPECT_EQ(ReadBytes(core + "/catalog.sqlite"), QByteArray("restored catalogue"));
  EXPECT_EQ(ReadBytes(settingsPath), QByteArray("restored settings"));
  EXPECT_TRUE(QDir(fData + "/ExploreService").entryList({"*.save-*"}, QDir::AllEntries | QDir::Hidden).isEmpty());
  EXPECT_TRUE(QDir(fData + "/NDService").entryList({"*.save-*"}, QDir::AllEntries | QDir::Hidden).isEmpty());
}

TEST_F(Restore, TheSyncIdentityIsKeptForThisComputerAndMadeAnewForAnother) {
  QVNDService::shutdown();
  QVExploreService::shutdown();
  QVExploreService::sRunning = false;
  const QString host = QSysInfo::machineHostName();
  const QString live = fData + "/ZelkSync.settings";
  const QString jobsFile = fData + "/" + QVDevivIzuvaraJobs::kFileName;
  const struct {
    const char* what;
    QByteArray current;   // this computer's sync settings before (empty: none)
    QByteArray restored;  // the backup's (empty: none)
    // True where the installed settings must carry a fresh clientGUID and this computer's name.
    // The host name decides, not the GUID: HERE-0 restored over HERE-1 is kept, as both name this
    // host. With no settings here before, even another computer's identity is kept.
    bool newIdentity;
    int forcedJobs;  // the job database's answer (0: it opens)
    int rc;
  } cases[] = {
      {"a backup without sync settings", SyncSettings(host, "HERE-1"), QByteArray(), false, 0, 0},
      {"a backup of this computer", SyncSettings(host, "HERE-1"), SyncSettings(host, "HERE-0"), false, 0, 0},
      {"a backup of another computer", SyncSettings(host, "HERE-1"), SyncSettings("studio-mac", "THERE-1"), true, 0, 0},
      {"no sync settings here before", QByteArray(), SyncSettings("studio-mac", "THERE-1"), false, 0, 0},
      {"a job database that cannot be opened", SyncSettings(host, "HERE-1"), SyncSettings("studio-mac", "THERE-1"),
       true, 1003, 1003},
  };
  // The library carries over from case to case, so each pass clears the sync settings, the job
  // file and the pending objects. The last are held by HMRestore itself and would otherwise
  // outlive a case.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    QFile::remove(live);
    QFile::remove(jobsFile);
    HMRestore::clearPendingSyncObjectsForTesting();
    if (!c.current.isEmpty()) ASSERT_TRUE(WriteBytes(live, c.current));
    // Read anew in each pass, because the previous case has replaced the catalogue: the second
    // case starts from "restored a backup without sync settings".
    const QByteArray catalogue = ReadBytes(fData + "/ExploreService/Core/catalog.sqlite");
    QTemporaryDir unpacked(fData + "/.restore-XXXXXX");
    // The case's name makes each catalogue different. If the rollback in the last case failed, the
    // file would hold that case's text and not the text of the case before it.
    ASSERT_TRUE(WriteBytes(unpacked.filePath("ExploreService/catalog.sqlite"), QByteArray("restored ") + c.what));
    ASSERT_TRUE(WriteBytes(unpacked.filePath("NDService/Settings.db"), "restored settings"));
    if (!c.restored.isEmpty()) ASSERT_TRUE(WriteBytes(unpacked.filePath("ZelkSync.settings"), c.restored));
    // A remap's changes waiting: with the job database failing they make the restore roll back.
    if (c.forcedJobs) {
      HMRestore::noteSyncObjects({"G-MOVED"}, {});
      QVStandInResults::force("QVDevivIzuvara::createJobDatabase", c.forcedJobs);
    }
    QString reason;
    const int rc = HMRestore::swapLibrary(unpacked.path(), reason);
    // A forced answer stays until it is set back to 0. This comes before any check that can leave
    // the test, so that no later case or test inherits it.
    QVStandInResults::force("QVDevivIzuvara::createJobDatabase", 0);
    EXPECT_EQ(rc, c.rc) << reason.toStdString();
    if (rc != 0) {
      EXPECT_EQ(ReadBytes(live), c.current) << "the library's sync settings are as they were";
      EXPECT_FALSE(QFileInfo::exists(jobsFile));
      EXPECT_EQ(ReadBytes(fData + "/ExploreService/Core/catalog.sqlite"), catalogue);
      continue;
    }
    const QJsonObject installed = ReadJson(live);
    // What the installed file is measured against: the backup's settings, or the current ones when
    // the backup has none. In the first case HERE-1 must simply stay.
    const QJsonObject backup = QJsonDocument::fromJson(c.restored.isEmpty() ? c.current : c.restored).object();
    QVDevivIzuvaraJobs jobs;
    // Opening succeeds with no job file there and must not create one, since the cases that keep
    // their identity check afterwards that the file is still absent.
    ASSERT_EQ(QVDevivIzuvaraJobs::open(fData, jobs), 0);
    if (c.newIdentity) {
      const QString guid = installed.value("clientGUID").toString();
      EXPECT_FALSE(guid.isEmpty());
      EXPECT_NE(guid, backup.value("clientGUID").toString());
      EXPECT_EQ(installed.value("clientName").toString(), host);
      EXPECT_EQ(installed.value("imageSize").toString(), QString("2X")) << "the other fields stay the backup's";
      // The service is signed out: the take-over waits in its job database.
      EXPECT_EQ(jobs.jobs(), QStringList{QString("restore THERE-1 %1 %2").arg(guid, host)});
      struct stat info {};
      ASSERT_EQ(::stat(QFile::encodeName(live).constData(), &info), 0);
      // The mask drops the file type bits from st_mode. The rewritten settings must be readable
      // and writable by their owner alone.
      EXPECT_EQ(info.st_mode & 0777, 0600u);
    } else {
      EXPECT_EQ(installed, backup) << "the identity stays as the backup has it";
      EXPECT_FALSE(QFileInfo::exists(jobsFile)) << "nothing queued, the job database not made";
    }
  }
}

TEST_F(Restore, TheObjectsARemapChangedAreQueuedAsJobsInOrder) {
  const QString jobsFile = fData + "/" + QVDevivIzuvaraJobs::kFileName;
  QFile::remove(jobsFile);
  HMRestore::clearPendingSyncObjectsForTesting();
  EXPECT_EQ(HMRestore::updateSyncObjects(QVExploreService::sharedInstance(), nullptr), 0);
  EXPECT_FALSE(QFileInfo::exists(jobsFile)) << "nothing pending: the job database is not opened";

  // The key need not belong to an item in the catalogue: a removed object is queued by its key,
  // since there is nothing left to look up.
  const QVExploreKey gone(QVExploreKey::kOriginCatalogue, 42);
  // The two calls add to one pending set, updated objects in one list and removed ones in the
  // other.
  HMRestore::noteSyncObjects({"G1", "G2", "G3"}, {});
  HMRestore::noteSyncObjects({}, {gone});
  // The job database out of reach: nothing is lost, a later call queues them.
  QVStandInResults::force("QVDevivIzuvara::createJobDatabase", 1003);
  EXPECT_EQ(HMRestore::updateSyncObjects(QVExploreService::sharedInstance(), nullptr), 1003);
  QVStandInResults::force("QVDevivIzuvara::createJobDatabase", 0);
  EXPECT_EQ(HMRestore::updateSyncObjects(QVExploreService::sharedInstance(), nullptr), 0);
  QVDevivIzuvaraJobs jobs;
  ASSERT_EQ(QVDevivIzuvaraJobs::open(fData, jobs), 0);
  // Exactly four jobs, although the queueing was tried twice: the failed call left none behind.
  // Stores come before deletes, each group in the order it was noted.
  EXPECT_EQ(jobs.jobs(), (QStringList{"store G1", "store G2", "store G3", "delete " + gone.show()}));
  QStringList updated;
  QList<QVExploreKey> removed;
  HMRestore::pendingSyncObjectsForTesting(updated, removed);
  EXPECT_TRUE(updated.isEmpty() && removed.isEmpty()) << "queued once";
  struct stat info {};
  ASSERT_EQ(::stat(QFile::encodeName(jobsFile).constData(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST_F(Restore, SyncSettingsThatDoNotReadAsAFileOfThemAreRefused) {
  const QString dir = fHome + "/sync";
  ASSERT_TRUE(QDir().mkpath(dir));
  ASSERT_TRUE(WriteBytes(dir + "/good.settings", SyncSettings("studio-mac", "THERE-1")));
  ASSERT_TRUE(WriteBytes(dir + "/text.settings", "not json"));
  // One byte above 1 MiB, the smallest size that must be refused if the limit is 1 MiB.
  ASSERT_TRUE(WriteBytes(dir + "/big.settings", QByteArray(1024 * 1024 + 1, ' ')));
  // The link points to a file that reads well, so its refusal can only be due to its being a link.
  ASSERT_EQ(::symlink(QFile::encodeName(dir + "/good.settings").constData(),
                      QFile::encodeName(dir + "/link.settings").constData()),
            0);
  // Opening a FIFO for reading normally blocks until a writer appears, and none ever does here. It
  // must be refused without such an open, or the test would hang.
  ASSERT_EQ(::mkfifo(QFile::encodeName(dir + "/fifo.settings").constData(), 0600), 0);
  const struct {
    const char* file;
    int rc;
    // Text that is not JSON gives 0 with an empty name: it counts as settings without an identity,
    // not as an error.
    const char* name;
  } cases[] = {{"good.settings", 0, "studio-mac"}, {"text.settings", 0, ""}, {"big.settings", 1003, ""},
               {"link.settings", 1003, ""},     {"fifo.settings", 1003, ""}, {"absent.settings", 1003, ""}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    // Preset to "x" so that a refused file is seen to clear the name, not just leave it untouched.
    QString name = "x", guid = "x";
    EXPECT_EQ(HMRestore::parseSyncConfig(dir + "/" + c.file, name, guid), c.rc);
    EXPECT_EQ(name, QString(c.name));
    QString newGuid, newName;
    // This rewrites the file in place, so parsing has to come first: good.settings reads
    // "studio-mac" above and carries this host's name afterwards.
    const int rewritten = HMRestore::updateSyncClient(dir + "/" + c.file, newGuid, newName);
    EXPECT_EQ(rewritten, c.rc);
    if (c.rc != 0) EXPECT_TRUE(newGuid.isEmpty());
  }
  EXPECT_TRUE(QFileInfo(dir + "/link.settings").isSymLink()) << "a link is never written through";
  EXPECT_EQ(ReadJson(dir + "/good.settings").value("clientName").toString(), QSysInfo::machineHostName());
}

}  // namespace
