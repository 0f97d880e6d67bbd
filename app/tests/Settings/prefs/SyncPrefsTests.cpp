// Cloud sync and keyword-AI preferences: direct keys with their defaults, written at once and
// read back by a new process; the folder for intermediate files inside and outside a sandbox.
#include <sys/stat.h>

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

#include <vector>

#include "PrefsTestSupport.h"
#include "QVProcess.h"
#include "SettingsTestSupport.h"

namespace {

using apptest::SettingsTest;
using prefstest::PrefRow;

// Drives the sync and keyword preferences from one table of rows, each holding a key, a default, a
// changed value and a getter and setter working on QVariant. The parent tests and the child
// process build the same table, so a row added once is checked for its default, its immediate
// write and its survival of a restart. Values are compared as text because the child can only hand
// back text. The two intermediate-folder tests stand apart: one runs in this process, the other
// needs a child started with a sandbox variable in its environment.
#define BOOL_ROW(key, getter, setter, def) PREF_ROW(key, getter, setter, toBool, def, !(def))

// BOOL_ROW takes the negated default as the changed value, so flipping a default needs one edit.
// The -1 of the first row checks that a negative number survives.
std::vector<PrefRow> SyncRows() {
  return {
      PREF_ROW("DevivIzuvaraFirstRun", getDevivIzuvaraFirstRun, setDevivIzuvaraFirstRun, toInt, 1, -1),
      PREF_ROW("DevivIzuvaraUserID", getDevivIzuvaraUserID, setDevivIzuvaraUserID, toString, QString(),
               QStringLiteral("user-Ω-42")),
      PREF_ROW("DevivIzuvaraLastCheckIdx", getDevivIzuvaraLastCheckIndex, setDevivIzuvaraLastCheckIndex, toString,
               QString(), QStringLiteral("0000017f:abc")),
      {"DevivIzuvaraLastCheckTS", QVariant(QString()), QVariant(QStringLiteral("2026-03-04T05:06:07.000Z")),
       [](const HMSettings& s) { return QVariant(s.getDevivIzuvaraLastCheckTimestamp().toString(Qt::ISODateWithMs)); },
       [](HMSettings& s, const QVariant& v) {
         // The text form must match exactly after the round trip, so the changed value is spelled
         // as Qt prints it, with milliseconds and the Z of UTC. An invalid time prints as empty
         // text, which is why the row's default is an empty string.
         s.setDevivIzuvaraLastCheckTimestamp(QDateTime::fromString(v.toString(), Qt::ISODateWithMs));
       }},
      BOOL_ROW("DevivIzuvaraSyncPairs", getDevivIzuvaraSyncPairs, setDevivIzuvaraSyncPairs, false),
      BOOL_ROW("DevivIzuvaraSyncPresets", getDevivIzuvaraSyncPresets, setDevivIzuvaraSyncPresets, true),
      BOOL_ROW("DevivIzuvaraNoAI", getDevivIzuvaraBlockAI, setDevivIzuvaraBlockAI, false),
      BOOL_ROW("EnableKeywordAI", getEnableKeywordAI, setEnableKeywordAI, true),
      BOOL_ROW("KeywordAI_UseGPS", getKeywordAI_UseGPS, setKeywordAI_UseGPS, true),
      BOOL_ROW("KeywordAI_AddSeasons", getKeywordAI_AddSeasons, setKeywordAI_AddSeasons, true),
      PREF_ROW("KeywordAI_HomeHemisphere", getKeywordAI_HomeHemisphere, setKeywordAI_HomeHemisphere, toString,
               QString(), QStringLiteral("Southern")),
      BOOL_ROW("KeywordAI_ScanPhotographicProperties", getKeywordAI_ScanPhotographicProperties,
               setKeywordAI_ScanPhotographicProperties, true),
      BOOL_ROW("KeywordAI_ScanFaces", getKeywordAI_ScanFaces, setKeywordAI_ScanFaces, true),
      BOOL_ROW("KeywordAI_ScanHistogramProperties", getKeywordAI_ScanHistogramProperties,
               setKeywordAI_ScanHistogramProperties, true),
      BOOL_ROW("KeywordAI_ScanObjects", getKeywordAI_ScanObjects, setKeywordAI_ScanObjects, true),
      BOOL_ROW("KeywordAI_EstimateAge", getKeywordAI_EstimateAge, setKeywordAI_EstimateAge, true),
      BOOL_ROW("KeywordAI_EstimateGender", getKeywordAI_EstimateGender, setKeywordAI_EstimateGender, false),
      BOOL_ROW("KeywordAI_ScanFolderNames", getKeywordAI_ScanFolderNames, setKeywordAI_ScanFolderNames, true),
      BOOL_ROW("KeywordAI_AddRelatedTerms", getKeywordAI_AddRelatedTerms, setKeywordAI_AddRelatedTerms, true),
      BOOL_ROW("KeywordAI_AddResultsToStandardKeywords", getKeywordAI_AddResultsToStandardKeywords,
               setKeywordAI_AddResultsToStandardKeywords, false),
  };
}
#undef BOOL_ROW

TEST_F(SettingsTest, SyncAndKeywordAIPreferencesOnAnEmptyStore) {
  HMSettings settings;
  settings.load();
  for (const PrefRow& row : SyncRows()) {
    EXPECT_EQ(row.get(settings).toString(), row.defaultValue.toString()) << row.key;
    // Checked after the getter has run, so it also shows that reading does not put the default
    // into the store.
    EXPECT_FALSE(settings.store()->contains(row.key)) << row.key << ": a direct key is written only when set";
  }
  EXPECT_FALSE(settings.getDevivIzuvaraLastCheckTimestamp().isValid());
}

TEST_F(SettingsTest, SyncSettersWriteAtOnceAndSurviveARestart) {
  {
    // The inner scope destroys the settings object before the child starts, so the two do not work
    // on the store at the same time.
    HMSettings settings;
    settings.load();
    for (const PrefRow& row : SyncRows()) {
      row.set(settings, row.changed);
      EXPECT_TRUE(settings.store()->contains(row.key)) << row.key;
      EXPECT_EQ(row.get(settings).toString(), row.changed.toString()) << row.key;
    }
  }
  QMap<QString, QString> read = prefstest::ReadInNewProcess("SyncChild.DISABLED_PrintSyncPreferences");
  for (const PrefRow& row : SyncRows()) EXPECT_EQ(read.value(row.key), row.changed.toString()) << row.key;
}

// Makes no comparison itself; the parent holds the expected values. The keys of the table serve as
// the names of the printed values.
TEST(SyncChild, DISABLED_PrintSyncPreferences) {
  apptest::ConfigureEdition();
  HMSettings settings;
  settings.load();
  for (const PrefRow& row : SyncRows()) prefstest::PrintValue(row.key, row.get(settings).toString());
}

TEST_F(SettingsTest, StoredTextOfAnotherTypeReadsByTheStoreRules) {
  HMSettings settings;
  settings.load();
  settings.store()->setValue("DevivIzuvaraFirstRun", "not a number");
  settings.store()->setValue("DevivIzuvaraLastCheckTS", "yesterday");
  // The default of 1 applies only when the key is absent. Here the key exists but its text does
  // not convert, so the result is 0.
  EXPECT_EQ(settings.getDevivIzuvaraFirstRun(), 0);
  EXPECT_FALSE(settings.getDevivIzuvaraLastCheckTimestamp().isValid());
}

TEST_F(SettingsTest, IntermediateFilesFollowTheDefaultPhotoLocationOutsideASandbox) {
  // The expectations below hold only for a process outside a sandbox, so the test stops here
  // otherwise.
  ASSERT_FALSE(QVProcessGetSandboxed());
  const QString first = QString::fromStdString(fHome.Path()) + "/first";
  const QString second = QString::fromStdString(fHome.Path()) + "/second";
  ASSERT_TRUE(QDir().mkpath(first) && QDir().mkpath(second));
  HMSettings settings;
  settings.load();
  settings.setBrowseDefaultPhotoLocation(QVQtPath(first, true));
  EXPECT_EQ(settings.intermediateFileTempFolder().path(), first);
  // The second change shows that the folder is worked out again from the current location and not
  // kept from the first call.
  settings.setBrowseDefaultPhotoLocation(QVQtPath(second, true));
  EXPECT_EQ(settings.intermediateFileTempFolder().path(), second);
}

TEST_F(SettingsTest, ASandboxedRunKeepsOnePrivateIntermediateFolderUntilTheSettingsEnd) {
  // The child inherits the variable, so it has to be set before the start. It is removed right
  // afterwards so that later tests in this process do not run with it.
  setenv("APP_SANDBOX_CONTAINER_ID", "test", 1);
  QMap<QString, QString> read = prefstest::ReadInNewProcess("SyncChild.DISABLED_PrintIntermediateFolder");
  unsetenv("APP_SANDBOX_CONTAINER_ID");
  const QString folder = read.value("first");
  // Needed because the next comparison would also pass with two empty strings if the child printed
  // nothing.
  EXPECT_FALSE(folder.isEmpty());
  EXPECT_EQ(read.value("second"), folder) << "the same folder on every call";
  EXPECT_EQ(read.value("mode"), "700");
  EXPECT_TRUE(folder.startsWith(QString::fromStdString(fHome.Path()))) << folder.toStdString();
  EXPECT_EQ(read.value("removed"), "true") << "removed with the settings object";
}

TEST(SyncChild, DISABLED_PrintIntermediateFolder) {
  apptest::ConfigureEdition();
  ASSERT_TRUE(QVProcessGetSandboxed());
  // Declared outside the block because the path is needed once more after the settings object is
  // gone.
  QString folder;
  {
    HMSettings settings;
    settings.load();
    folder = settings.intermediateFileTempFolder().path();
    prefstest::PrintValue("first", folder);
    prefstest::PrintValue("second", settings.intermediateFileTempFolder().path());
    // Zeroed first, so a failed stat prints "0" and the parent's comparison with "700" fails.
    struct stat info {};
    stat(folder.toUtf8().constData(), &info);
    // The mask drops the file type bits and base 8 gives the usual notation: a directory of mode
    // 040700 becomes "700", access for the owner alone.
    prefstest::PrintValue("mode", QString::number(info.st_mode & 0777, 8));
    // With a file in it the folder cannot be removed by a plain directory removal, so the clean-up
    // has to delete the contents as well. The temporary QFile closes at the end of the statement.
    ASSERT_TRUE(QFile(folder + "/merge.tif").open(QIODevice::WriteOnly)) << "a file inside";
  }
  // Runs after the block has destroyed the settings object, which is the moment the folder should
  // disappear.
  prefstest::PrintValue("removed", QFileInfo::exists(folder) ? "false" : "true");
}

}  // namespace
