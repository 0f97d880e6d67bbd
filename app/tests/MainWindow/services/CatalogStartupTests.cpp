// The catalogue and map start at launch: the parameters in their order from the settings and
// the edition, the scan interval raised from 60000 ms, keyword AI off, the editions without the
// damaged-catalogue question, the question's answers, the upgrade's outcomes (0, 1007 without a
// box, 1069 with the conversion error) and a real upgrade of a first-version catalogue, and the
// map's cache folder.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include "HMCatalogStartup.h"
#include "HMExploreUpgradeDatabaseCmd.h"
#include "HMSettings.h"
#include "HMToolsForFilterFactory.h"
#include "PendingPresetCloudStubs.h"
#include "QVExploreParams.h"
#include "QVExploreService.h"
#include "QVMappingService.h"
#include "QVStandInResults.h"
#include "SettingsTestSupport.h"
#include "WidgetTestSupport.h"
#include "ZarvoMessageBox.h"
#include "ZarvoProgressMgr.h"

namespace {

// Gives each test the same inputs and a scripted answer to message boxes. The services, the box
// responder and the forced results are shared by the whole process, so whatever a test sets there
// has to be undone in TearDown or it would leak into the next test.
class CatalogStartupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    apptest::ConfigureEdition();
    settings = HMSettings::sharedInstance();
    inputs.datastoreLocation = QVQtPath(Home() + "/ExploreService", true);
    inputs.productID = 1;
    inputs.metadataFileExtensions = {"xmp"};
    // Boxes are answered OK at once and their titles kept in order, so a test can compare the
    // whole list and an unexpected box shows up as an extra title.
    ZarvoMessageBox::setResponder([this](const ZarvoMessageBoxRecord& record) {
      boxes << record.title;
      return QStringLiteral("OK");
    });
  }
  void TearDown() override {
    // The responder holds a pointer to this fixture, so it must go before the fixture is
    // destroyed.
    ZarvoMessageBox::setResponder({});
    QVExploreService::shutdown();
    QVExploreService::setNeedsUpgradeForTesting(false);
    QVMappingService::shutdown();
    QVStandInResults::clear();
  }
  static QString Home() { return QString::fromStdString(widgettest::HomePath()); }

  HMSettings* settings = nullptr;
  HMCatalogStartup::Inputs inputs;
  QStringList boxes;
};

TEST_F(CatalogStartupTest, ParametersInTheirOrder) {
  // 60000 is the value that gets replaced: it goes in here and comes out as 300000 below.
  settings->setTimeBetweenPolledScans(60000);
  settings->setEnableKeywordAI(false);
  settings->setKeywordAI_HomeHemisphere("south");
  inputs.launchedFromHost = true;
  QVExploreParams params;
  HMCatalogStartup::fillParams(settings, inputs, params);
  // The whole list is compared, so a parameter that is added, dropped or moved fails here even
  // when its value is right.
  EXPECT_EQ(params.names(), QStringList({"IgnoreMetadataPaths",
                                         "EnableWatchedFolders",
                                         "KeywordAI_UseGPS",
                                         "KeywordAI_AddSeasons",
                                         "KeywordAI_HomeHemisphere",
                                         "KeywordAI_ScanPhotographicProperties",
                                         "KeywordAI_ScanFaces",
                                         "KeywordAI_ScanHistogramProperties",
                                         "KeywordAI_ScanObjects",
                                         "KeywordAI_EstimateAge",
                                         "KeywordAI_EstimateGender",
                                         "KeywordAI_ScanFolderNames",
                                         "KeywordAI_AddRelatedTerms",
                                         "KeywordAI_AddResultsToStandardKeywords",
                                         "TimeBetweenWatchedFolderScanMS",
                                         "Datastore",
                                         "DatastoreType",
                                         "RunConsistencyCheck",
                                         "MetadataFileExtensions",
                                         "DatastoreLocation"}));
  EXPECT_EQ(params.value(QVExploreParams::kTimeBetweenWatchedFolderScanMS).toInt(), 300000);
  // The raised interval is also written back to the settings, not just passed on to the service.
  EXPECT_EQ(settings->timeBetweenPolledScans(), 300000);
  EXPECT_EQ(params.value(QVExploreParams::kEnableWatchedFolders).toInt(), 0);  // launched from a host
  EXPECT_EQ(params.value(QVExploreParams::kDatastore).toInt(), 2);
  EXPECT_EQ(params.value(QVExploreParams::kDatastoreType).toInt(), 4);
  EXPECT_EQ(params.value(QVExploreParams::kKeywordAI_HomeHemisphere).toString(), "south");
  // With keyword AI off the switches read false whatever their own settings say, while the
  // hemisphere above still passes through as "south". Three switches stand as samples for the
  // group.
  for (const char* name : {QVExploreParams::kKeywordAI_UseGPS, QVExploreParams::kKeywordAI_ScanFaces,
                           QVExploreParams::kKeywordAI_AddRelatedTerms})
    EXPECT_FALSE(params.value(name).toBool()) << name;
  EXPECT_EQ(params.value(QVExploreParams::kDatastoreLocation).value<QVQtPath>().path(), Home() + "/ExploreService");

  // Any other interval passes unchanged; keyword AI on passes each switch's own setting.
  settings->setTimeBetweenPolledScans(45000);
  settings->setEnableKeywordAI(true);
  settings->setKeywordAI_UseGPS(true);
  // A fresh object, so that no value left from the first fill can satisfy the checks.
  QVExploreParams again;
  HMCatalogStartup::fillParams(settings, inputs, again);
  EXPECT_EQ(again.value(QVExploreParams::kTimeBetweenWatchedFolderScanMS).toInt(), 45000);
  EXPECT_TRUE(again.value(QVExploreParams::kKeywordAI_UseGPS).toBool());
}

TEST_F(CatalogStartupTest, DamagedCatalogQuestionByEdition) {
  // Each row is a product ID and whether that edition asks: 1 and 2 do, while 3, 11 and 20 do not.
  const int asking[][2] = {{1, 1}, {3, 0}, {11, 0}, {20, 0}, {2, 1}};
  for (const auto& row : asking) EXPECT_EQ(HMCatalogStartup::asksAboutDamagedCatalog(row[0]), row[1] == 1) << row[0];
  QStringList shown;
  // Replaces the fixture's responder, so boxes stays empty from here on. The record is appended
  // before the size is tested: the first box sees size 1 and gets OK, the second sees 2 and gets
  // Cancel.
  ZarvoMessageBox::setResponder([&](const ZarvoMessageBoxRecord& record) {
    shown << record.title + "|" + record.buttons.join(",") + "|" + record.text;
    return shown.size() == 1 ? QStringLiteral("OK") : QStringLiteral("Cancel");
  });
  EXPECT_TRUE(HMCatalogStartup::askRecoverCatalog(nullptr));
  EXPECT_FALSE(HMCatalogStartup::askRecoverCatalog(nullptr));
  // Stops the test here if a box is missing, since the lines below index into the list.
  ASSERT_EQ(shown.size(), 2);
  EXPECT_TRUE(shown[0].startsWith("Recover Photo Catalog?|"));
  // It promises no backup: none exists.
  EXPECT_FALSE(shown[0].contains("backup")) << shown[0].toStdString();
  EXPECT_TRUE(shown[0].contains("the damaged catalog is kept as it is")) << shown[0].toStdString();

  // A damaged file at start: Cancel ends the launch with 1007; an edition that does not ask
  // recovers without asking.
  QFile damaged(Home() + "/ExploreService/Core/catalog.sqlite");
  // QFile does not create parent folders, so the path has to exist before the open.
  QDir().mkpath(Home() + "/ExploreService/Core");
  ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
  damaged.write("damaged");
  damaged.close();
  std::unique_ptr<HMExploreUpgradeDatabaseCmd> upgrade;
  int asked = 0;
  // Refuses the recovery and counts how often it was asked. The count is checked only at the end,
  // after an edition that asks and one that does not have both been given this callback.
  auto cancel = [&asked] {
    ++asked;
    return false;
  };
  // Cancel has to leave the damaged file in place, because the next start recovers that same file
  // without it being written again.
  EXPECT_EQ(HMCatalogStartup::startCatalog(settings, inputs, cancel, nullptr, upgrade), 1007);
  // Ok: the start recovers and a box says what came back and where the damaged file is kept.
  shown.clear();
  ZarvoMessageBox::setResponder([&](const ZarvoMessageBoxRecord& record) {
    shown << record.title + "|" + record.text;
    return QStringLiteral("OK");
  });
  // The question is answered by the callback here, not by a box, so the one box recorded is the
  // report on the recovery.
  EXPECT_EQ(HMCatalogStartup::startCatalog(settings, inputs, [] { return true; }, nullptr, upgrade), 0);
  const QVExploreService::RecoveryReport report = QVExploreService::sharedInstance()->recoveryReport();
  ASSERT_TRUE(report.recovered);
  EXPECT_TRUE(QFileInfo::exists(report.keptAt));
  ASSERT_EQ(shown.size(), 1);
  EXPECT_TRUE(shown[0].startsWith("Photo Catalog Recovered|")) << shown[0].toStdString();
  EXPECT_TRUE(shown[0].contains("0 photos came back")) << shown[0].toStdString();
  EXPECT_TRUE(shown[0].contains(QDir::toNativeSeparators(report.keptAt))) << shown[0].toStdString();
  // The counts are read by position: 5 came back, out of 8, 3 of those with a reservation. The
  // path closes this text, whereas in the unreadable case below more text follows it.
  const QString told = HMCatalogStartup::recoveredText({true, 5, 8, 3, 9, "/c/kept", "cut short", false});
  EXPECT_TRUE(told.startsWith("The catalog of photos was damaged.  5 of 8 photos came back, 3 of them with"))
      << told.toStdString();
  EXPECT_TRUE(told.endsWith("\n/c/kept")) << told.toStdString();
  const QString unread =
      HMCatalogStartup::recoveredText({true, 0, -1, 0, 0, "/c/kept", "the catalogue was a folder, not a file", true});
  EXPECT_TRUE(unread.contains("could not be opened: the catalogue was a folder, not a file.")) << unread.toStdString();
  EXPECT_TRUE(unread.contains("\n/c/kept\n")) << unread.toStdString();
  // The service is shut down before the file is overwritten, so that the next start opens the
  // damaged bytes afresh and not the catalogue just recovered.
  QVExploreService::shutdown();
  ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
  damaged.write("damaged");
  damaged.close();
  shown.clear();
  inputs.productID = 3;
  EXPECT_EQ(HMCatalogStartup::startCatalog(settings, inputs, cancel, nullptr, upgrade), 0);
  // Still 1, from the cancelled start under product 1: product 3 was given the same callback and
  // never called it.
  EXPECT_EQ(asked, 1);
  EXPECT_TRUE(shown.isEmpty());  // neither asked nor told
  EXPECT_TRUE(QVExploreService::sharedInstance()->newDatabase());
}

TEST_F(CatalogStartupTest, UpgradeOutcomes) {
  // One start: whether an upgrade is due, the result forced on it, then the expected return value,
  // box titles and state of the loader thread.
  struct Row {
    bool due;
    int upgrade;
    int result;
    QStringList boxes;
    bool loader;
  };
  // A cancelled upgrade (1007) ends the start silently, while 1069 is the outcome that shows a
  // box. The loader thread runs only where the start returns 0.
  const Row rows[] = {
      {false, 0, 0, {}, true},
      {true, 0, 0, {}, true},
      {true, 1007, 1007, {}, false},
      {true, 1069, 1069, {"Photo Database Conversion Error"}, false},
  };
  for (const Row& row : rows) {
    boxes.clear();
    QVExploreService::setNeedsUpgradeForTesting(row.due);
    // Forces the command's outcome by name, so the rows test how the start reacts and not the
    // conversion itself.
    QVStandInResults::force("HMExploreUpgradeDatabaseCmd::upgrade", row.upgrade);
    std::unique_ptr<HMExploreUpgradeDatabaseCmd> upgrade;
    EXPECT_EQ(HMCatalogStartup::startCatalog(settings, inputs, {}, nullptr, upgrade), row.result) << row.upgrade;
    EXPECT_EQ(boxes, row.boxes) << row.upgrade;
    EXPECT_EQ(upgrade != nullptr, row.due) << row.upgrade;  // kept for the cloud start-up
    EXPECT_EQ(QVExploreService::sharedInstance()->loaderThreadRunning(), row.loader) << row.upgrade;
    // Checked on the failing rows too: both string functions must be set even when the start
    // returns an error.
    EXPECT_TRUE(bool(QVExploreService::sharedInstance()->fStringCompare));
    EXPECT_TRUE(bool(QVExploreService::sharedInstance()->fStringSortKey));  // its keys, for the name sorts
    // The filter tools' factory is the service's alone once the start has let its own go.
    auto* tools = QVExploreService::sharedInstance()->toolsForFilterFactory();
    // The cast yields null for a missing factory as well as for one of another type, so this also
    // guards the call on the next line.
    ASSERT_NE(dynamic_cast<HMToolsForFilterFactory*>(tools), nullptr) << row.upgrade;
    EXPECT_EQ(tools->RefCount(), 1) << row.upgrade;
    QVExploreService::shutdown();
    EXPECT_EQ(QVExploreService::sharedInstance()->toolsForFilterFactory(), nullptr) << row.upgrade;
  }
}

// A catalogue of the first version (its own creation script, run by the sqlite3 shell) is
// upgraded on the command's thread under the "Database Upgrade" window; a step that cannot
// run gives the conversion error's box and leaves the file as it was.
TEST_F(CatalogStartupTest, AFirstVersionCatalogueIsUpgradedUnderTheProgressWindow) {
  const QString core = Home() + "/ExploreService/Core";
  const QString database = core + "/catalog.sqlite";
  // Runs SQL through the sqlite3 program, which must be on the path, and waits up to 20 seconds.
  // The output is trimmed because the shell ends it with a newline, which would spoil the
  // comparison with the version number.
  const auto shell = [&database](const QString& sql) {
    QProcess process;
    process.start("sqlite3", {database, sql});
    EXPECT_TRUE(process.waitForFinished(20000));
    return process.readAllStandardOutput().trimmed();
  };
  const QString version1 =
      "CREATE TABLE meta (key TEXT PRIMARY KEY, value TEXT); INSERT INTO meta VALUES ('schema_version', '1'), "
      "('database_guid', '0b0e2a57-6f1d-4c7e-9d6e-3f5a2b1c0d9e'), ('restored', '0');";
  struct Row {
    const char* what;
    QString extra;
    int result;
    QStringList boxes;
    QByteArray schema;  // empty: the program's own version, as the upgraded catalogue names it
  };
  // The second row plants a dict table with a single column x, which makes a step of the upgrade
  // fail. The stored version must then still read 1.
  const Row rows[] = {
      {"upgraded", "", 0, {}, ""},
      {"a step fails", "CREATE TABLE dict (x);", 1069, {"Photo Database Conversion Error"}, "1"},
  };
  // Set by the successful row and reused by the failing one, so the successful row has to come
  // first.
  int current = 0;  // the program's catalogue version, read from the upgraded catalogue
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    boxes.clear();
    // Clears what the previous row left, or its .pre-v file could satisfy the last check of this
    // row.
    QDir(core).removeRecursively();
    QDir().mkpath(core);
    shell(version1 + row.extra);
    bool toolsMade = false;
    // Records that the start asked for the tools and hands back null, so the upgrade has to manage
    // without them.
    inputs.makeUpgradeTools = [&toolsMade]() -> IQVExploreToolsForUpgrade* {
      toolsMade = true;
      return nullptr;
    };
    std::unique_ptr<HMExploreUpgradeDatabaseCmd> upgrade;
    EXPECT_EQ(HMCatalogStartup::startCatalog(settings, inputs, {}, nullptr, upgrade), row.result);
    ASSERT_NE(upgrade, nullptr);
    EXPECT_TRUE(toolsMade);
    EXPECT_TRUE(upgrade->keys().isEmpty());
    EXPECT_EQ(upgrade->objectName(), "Database Upgrade");
    EXPECT_EQ(ZarvoProgressMgr::sharedInstance()->title(), "Database Upgrade");
    EXPECT_FALSE(ZarvoProgressMgr::sharedInstance()->progressRunning());
    EXPECT_EQ(boxes, row.boxes);
    // The identifier written by the creation script must survive both the upgrade and the failed
    // attempt.
    EXPECT_EQ(QVExploreService::sharedInstance()->getDatabaseGuid(), "0b0e2a57-6f1d-4c7e-9d6e-3f5a2b1c0d9e");
    // Read before the shutdown below, while the service still has the catalogue open.
    if (row.schema.isEmpty()) current = QVExploreService::sharedInstance()->schemaVersion();
    QVExploreService::shutdown();
    EXPECT_EQ(shell("SELECT value FROM meta WHERE key = 'schema_version';"),
              row.schema.isEmpty() ? QByteArray::number(current) : row.schema);
    EXPECT_GT(current, 1);
    // The file kept beside the catalogue is named after the version upgraded to, not the old one:
    // if current were 5, it would be catalog.sqlite.pre-v5. It is expected after a failed upgrade
    // too.
    EXPECT_TRUE(QFile::exists(database + QStringLiteral(".pre-v%1").arg(current)));
  }
}

TEST_F(CatalogStartupTest, MapCacheFolder) {
  // The test creates neither app nor Maps, so startMap has to make the folder as well as name it.
  ASSERT_EQ(HMCatalogStartup::startMap(QVQtPath(Home() + "/app", true)), 0);
  EXPECT_EQ(QVMappingService::sharedInstance()->cacheFolder().path(), Home() + "/app/Maps");
  EXPECT_TRUE(QFileInfo(Home() + "/app/Maps").isDir());
  // A failure to set up the cache must reach the caller as the same number. TearDown removes the
  // forced result.
  QVStandInResults::force("QVMappingService::initializeCache", 1003);
  EXPECT_EQ(HMCatalogStartup::startMap(QVQtPath(Home() + "/app", true)), 1003);
}

}  // namespace
