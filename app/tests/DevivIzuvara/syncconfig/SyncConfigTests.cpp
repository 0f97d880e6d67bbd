// The sync configuration's record: made once with this machine's name and a new GUID in a
// private file, left alone at later starts, damaged or oversized files read as defaults, an
// unwritable place reported, and the major version read from the version text.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSysInfo>

#include <sys/stat.h>

#include "HMDevivIzuvaraConfig.h"
#include "SettingsTestSupport.h"

namespace {

// Checks the sync configuration by playing a series of process starts against its record on disk.
// The configuration is a singleton, so Restart drops what it holds in memory and initializes it
// again; what it reports afterwards comes from the record or from the defaults. The tests change
// or replace the file between two starts and compare the configuration with the file's JSON, mode
// and inode. The reset before and after each test keeps one test's values out of the next.
class SyncConfig : public ::testing::Test {
 protected:
  void SetUp() override {
    apptest::ConfigureEdition();
    HMDevivIzuvaraConfig::sharedInstance()->resetForTesting();
  }
  void TearDown() override { HMDevivIzuvaraConfig::sharedInstance()->resetForTesting(); }

  static HMDevivIzuvaraConfig* Config() { return HMDevivIzuvaraConfig::sharedInstance(); }
  // The record as a fresh process reads it at its start.
  static int Restart() {
    Config()->resetForTesting();
    return HMDevivIzuvaraConfig::initialize(QStringLiteral("key"));
  }
  // Reads the file without going through the configuration. A missing file, broken JSON or an
  // array at the top gives an empty object.
  static QJsonObject OnDisk(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QJsonDocument::fromJson(file.readAll()).object();
  }
  // A file replaced by renaming another over it gets a different inode even when the bytes are
  // equal, so this shows a rewrite that the content would hide. 0 means the file could not be
  // examined.
  static ino_t Inode(const QString& path) {
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_ino : 0;
  }
  // The mask drops the file type: a regular file's 0100600 becomes 0600.
  static mode_t Mode(const QString& path) {
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? (st.st_mode & 07777) : 0;
  }
};

TEST_F(SyncConfig, FirstLaunchMakesThePrivateRecordAndALaterOneLeavesIt) {
  ASSERT_EQ(Restart(), 0);
  const QString path = Config()->settingsFilePath();
  ASSERT_TRUE(QFileInfo(path).isFile()) << path.toStdString();
  EXPECT_EQ(QFileInfo(path).fileName(), "ZelkSync.settings");
  EXPECT_EQ(Mode(path), 0600u);
  EXPECT_EQ(Mode(QFileInfo(path).path()), 0700u);
  EXPECT_TRUE(path.startsWith(qEnvironmentVariable("ZELK_HOME"))) << path.toStdString();
  EXPECT_EQ(Config()->loggingPath(), QFileInfo(path).dir().filePath("ZelkSync.log"));
  EXPECT_EQ(Config()->databasePath(), QFileInfo(path).path());
  EXPECT_FALSE(Config()->diskCachePath().isEmpty());
  EXPECT_FALSE(QFile::exists(path + ".tmp"));

  const QJsonObject first = OnDisk(path);
  EXPECT_EQ(first.value("clientName").toString(), QSysInfo::machineHostName());
  const QString guid = first.value("clientGUID").toString();
  // 32 hexadecimal digits and four hyphens, without braces.
  EXPECT_EQ(guid.size(), 36);
  EXPECT_EQ(Config()->clientGUID(), guid);

  // The second start reads the same device and writes nothing.
  const ino_t inode = Inode(path);
  ASSERT_EQ(Restart(), 0);
  EXPECT_EQ(Config()->clientGUID(), guid);
  EXPECT_EQ(Config()->getClientName(), QSysInfo::machineHostName());
  EXPECT_EQ(Inode(path), inode);

  // A renamed computer is what the next start reads.
  Config()->setClientName("Studio");
  ASSERT_EQ(Restart(), 0);
  EXPECT_EQ(Config()->getClientName(), "Studio");
  EXPECT_EQ(Config()->clientGUID(), guid);
  EXPECT_EQ(Mode(path), 0600u);
}

TEST_F(SyncConfig, UnreadableRecordsLeaveTheDefaults) {
  // The oversized record is valid JSON with a name of 2 << 20 = 2097152 letters, so its size is
  // the reason to refuse it. 1e12 does not fit a 32-bit int, and 0 is a proper number that still
  // gives way to the default of 4 transfers.
  const struct {
    const char* name;
    QByteArray bytes;
  } cases[] = {
      {"not JSON", "{\"clientName\": \"Desk\""},
      {"an array", "[1, 2]"},
      {"wrong types", R"({"clientName": 5, "clientGUID": ["x"], "enrolled": "yes", "imageSize": "Huge",
                        "transferJobs": 1e12})"},
      {"oversized", "{\"clientName\": \"" + QByteArray(2 << 20, 'a') + "\"}"},
      {"no transfers", R"({"transferJobs": 0})"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // This first start supplies the path and a record to overwrite; the second one below reads the
    // damaged bytes.
    ASSERT_EQ(Restart(), 0);
    const QString path = Config()->settingsFilePath();
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(c.bytes);
    // QFile buffers what is written, so the file is closed before the next start reads it.
    file.close();

    ASSERT_EQ(Restart(), 0);
    EXPECT_EQ(Config()->getClientName(), QSysInfo::machineHostName());
    EXPECT_EQ(Config()->clientGUID().size(), 36);
    EXPECT_EQ(Config()->imageSize(), "Standard");
    EXPECT_EQ(Config()->transferJobs(), 4);
    // The defaults were written back over the damaged record.
    EXPECT_EQ(OnDisk(path).value("clientGUID").toString(), Config()->clientGUID());
    EXPECT_EQ(Mode(path), 0600u);
  }
}

TEST_F(SyncConfig, ARecordThatCannotBeWrittenIsReported) {
  ASSERT_EQ(Restart(), 0);
  const QString path = Config()->settingsFilePath();
  ASSERT_TRUE(QFile::remove(path));
  // A folder at this path stops the write even for a user whom permission bits would not stop.
  ASSERT_TRUE(QDir().mkpath(path));  // a folder where the record goes
  EXPECT_EQ(Restart(), 1003);
  EXPECT_FALSE(QFile::exists(path + ".tmp"));
  EXPECT_EQ(Config()->writeSettingsFile(QString()), 1003);
}

TEST_F(SyncConfig, MajorVersion) {
  const struct {
    // The number before the first dot, or the whole text without one: "3.5.2" gives 3 and "12"
    // gives 12. Text that starts with a letter, a minus or a space gives 0.
    const char* version;
    int major;
  } cases[] = {{"3.5.2", 3}, {"", 0}, {"12", 12}, {"beta.1", 0}, {"-2.0", 0}, {" 4.1", 0}};
  for (const auto& c : cases)
    EXPECT_EQ(HMDevivIzuvaraConfig::majorVersion(QString::fromUtf8(c.version)), c.major) << c.version;
  // No start has run in this test, so these values hold without a record being read.
  EXPECT_EQ(Config()->deviceType(), "Computer");
  EXPECT_EQ(Config()->fitSize(), QSize(2000, 2000));
  EXPECT_TRUE(Config()->signedInMessage().isEmpty());
}

TEST_F(SyncConfig, SyncValuesLiveInTheSettings) {
  // These three values are kept in the settings object and not in the record, so each is set
  // through the configuration and read back from the settings.
  HMSettings* settings = HMSettings::sharedInstance();
  EXPECT_TRUE(Config()->isFirstRun());
  Config()->setFirstRun(false);
  EXPECT_EQ(settings->getDevivIzuvaraFirstRun(), 0);
  EXPECT_FALSE(Config()->isFirstRun());
  Config()->setSyncPairs(true);
  EXPECT_TRUE(settings->getDevivIzuvaraSyncPairs());
  Config()->setLastCheckIndex("17");
  EXPECT_EQ(settings->getDevivIzuvaraLastCheckIndex(), "17");
  // Resetting the configuration is not relied on to clear the settings, so the values are put back
  // by hand.
  Config()->setFirstRun(true);
  Config()->setSyncPairs(false);
  Config()->setLastCheckIndex(QString());
}

}  // namespace
