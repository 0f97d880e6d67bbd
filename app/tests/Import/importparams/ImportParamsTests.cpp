// The import record: its defaults in JSON, the round trip, the first rename form with its date
// codes, the rename switch, equality, and the last-settings records the dialog reopens with.
#include <gtest/gtest.h>

#include <QTimeZone>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QTemporaryDir>

#include <sys/stat.h>

#include "BRCaptureDateBase.h"
#include "BRImportParams.h"
#include "BRImportPreset.h"
#include "BRImportPresetMgr.h"
#include "CBaseCore.h"
#include "HMRenameRules.h"
#include "QVNDPresetWrapper.h"
#include "QVNDService.h"
#include "QVNDServiceParams.h"
#include "QVQtPathUtils.h"

namespace {

QVRef<BRImportParams> Params() { return QVRef<BRImportParams>(new BRImportParams()); }

}  // namespace

TEST(ImportParams, DefaultJson) {
  const QJsonObject o = Params()->toJson();
  EXPECT_TRUE(o.value("do_not_import_duplicates").toBool());
  EXPECT_FALSE(o.value("backup_enable").toBool());
  EXPECT_EQ(o.value("capture_date_adjustment_type").toInt(-1), 0);
  EXPECT_EQ(o.value("specific_capture_date").toString("x"), QString());
  for (const char* absent : {"preset", "backup_path", "metadata", "generate_subfolders", "rename_rules_2",
                             "use_settings_from_last_edit"})
    EXPECT_FALSE(o.contains(absent)) << absent;
}

TEST(ImportParams, RoundTripKeepsWhatTakesPart) {
  auto a = Params();
  a->deviceId = "volume:/media/u/CARD";
  a->ejectWhenDone = true;
  a->destinationPath = QVQtPath("/home/u/Pictures", true);
  a->destinationNewSubfolder = "Trip";
  a->backupEnable = true;
  a->backupPath = QVQtPath("/mnt/backup", true);
  QVRef<HMRenameRules> folders(new HMRenameRules());
  folders->setEnabled(true);
  folders->setRename("{date_YYYY}/{date_YYYY}-{date_MM}-{date_DD}");
  a->setGenerateSubfolders(folders.get());
  a->captureDateAdjustmentType = 1;
  a->specificCaptureDate = QDateTime(QDate(2026, 7, 3), QTime(14, 5, 9));
  a->presetId = "abc";
  auto b = Params();
  ASSERT_TRUE(b->fromJson(a->toJson()));
  EXPECT_TRUE(a->equalTo(b.get()));
  EXPECT_EQ(b->generateSubfolders()->rename(), folders->rename());
  // Each field that takes part makes the records differ.
  b->destinationNewSubfolder = "Other";
  EXPECT_FALSE(a->equalTo(b.get()));
  b->destinationNewSubfolder = "Trip";
  b->specificCaptureDate = b->specificCaptureDate.addSecs(1);
  EXPECT_FALSE(a->equalTo(b.get()));
  // A document without the duplicate filter reads it off.
  QJsonObject without = a->toJson();
  without.remove("do_not_import_duplicates");
  ASSERT_TRUE(b->fromJson(without));
  EXPECT_FALSE(b->doNotImportDuplicates);
}

TEST(ImportParams, FirstRenameForm) {
  const QJsonArray rules{QJsonObject{{"type", 1}, {"text", ""}}, QJsonObject{{"type", 2}, {"text", "_"}},
                         QJsonObject{{"type", 3}, {"text", "abc"}}};
  auto p = Params();
  p->fromJson(QJsonObject{{"rename_rules", rules}, {"rename_enabled", true}});
  EXPECT_TRUE(p->getRenameEnabled());
  EXPECT_TRUE(p->renameRules()->expanded());
  EXPECT_EQ(p->renameRules()->rename(), "{filename}_{seq_nnn}");
  const struct {
    const char* code;
    const char* tokens;
  } dates[] = {{"MMDDYY", "{date_MM}{date_DD}{date_YY}"},
               {"MMDDYYYY", "{date_MM}{date_DD}{date_YYYY}"},
               {"HHMM", "{date_HH}{date_mm}"},
               {"mmddyy", ""}};
  for (const auto& row : dates) {
    QVRef<HMRenameRules> converted(
        BRImportParams::convertRename_v1(QJsonArray{QJsonObject{{"type", 4}, {"text", row.code}}}));
    EXPECT_EQ(converted->rename(), row.tokens) << row.code;
  }
  // The second form wins over the first.
  auto both = Params();
  both->fromJson(QJsonObject{{"rename_rules", rules}, {"rename_rules_2", QJsonObject{{"rename", "{filename}-x"}}}});
  EXPECT_EQ(both->renameRules()->rename(), "{filename}-x");
}

// Subfolder templates stored when each "/"-separated part made one folder are read in today's
// form, which makes the same folders: a part of several pieces ending with a field becomes a
// group; records written now are read as they are.
TEST(ImportParams, StoredSubfolderTemplatesKeepTheirFolders) {
  const struct {
    const char* stored;
    const char* read;
  } rows[] = {
      {"{date_YYYY}/{date_YYYY}-{date_MM}-{date_DD}", "{date_YYYY}/({date_YYYY}-{date_MM}-{date_DD})"},
      {"{date_YYYY}/{date_MM}", "{date_YYYY}/{date_MM}"},
      {"{date_YYYY}{date_MM}", "({date_YYYY}{date_MM})"},
      {"Trip {date_YYYY}/ {date_MM} ", "(Trip {date_YYYY})/ {date_MM} "},
      {"Shoots/Card", "Shoots/Card"},
      {"(Trip {date_YYYY})/{date_MM}", "(Trip {date_YYYY})/{date_MM}"},
      // No group can end in text or hold a ")": kept as they are.
      {"{date_YYYY} Trip", "{date_YYYY} Trip"},
      {"x) {date_YYYY}", "x) {date_YYYY}"},
      {"", ""},
  };
  for (const auto& row : rows) {
    EXPECT_EQ(BRImportParams::convertSubfolderTemplate_v1(row.stored), row.read) << row.stored;
    auto p = Params();
    p->fromJson(QJsonObject{{"generate_subfolders", QJsonObject{{"enabled", true}, {"rename", row.stored}}}});
    ASSERT_NE(p->generateSubfolders(), nullptr);
    EXPECT_EQ(p->generateSubfolders()->rename(), row.read) << row.stored;
    // Written again and read back: the form is known, nothing more changes.
    const QJsonObject written = p->toJson();
    EXPECT_EQ(written.value("generate_subfolders_version").toInt(), 2);
    auto again = Params();
    again->fromJson(written);
    EXPECT_EQ(again->generateSubfolders()->rename(), row.read) << row.stored;
  }
  // A record of today's form with a piece and a field in one part keeps its two levels.
  auto now = Params();
  now->fromJson(QJsonObject{{"generate_subfolders", QJsonObject{{"rename", "Trip {date_YYYY}"}}},
                            {"generate_subfolders_version", 2}});
  EXPECT_EQ(now->generateSubfolders()->rename(), "Trip {date_YYYY}");
}

TEST(ImportParams, RenameSwitch) {
  auto p = Params();
  EXPECT_FALSE(p->getRenameEnabled());
  EXPECT_FALSE(p->toJson().contains("rename_rules_2")) << "asking made nothing";
  p->setRenameEnabled(false);
  EXPECT_FALSE(p->renameRules()->dirty());
  p->setRenameEnabled(true);
  EXPECT_TRUE(p->renameRules()->dirty());
}

TEST(ImportParams, TimeZoneShift) {
  const QDate day(2026, 3, 10);
  const struct {
    QTime in;
    int hours;
    QDate date;
    QTime out;
  } rows[] = {{QTime(22, 15, 30, 500), 2, day.addDays(1), QTime(0, 15, 30)},
              {QTime(23, 30), 3, day.addDays(1), QTime(2, 30)},
              {QTime(1, 0), -3, day.addDays(-1), QTime(22, 0)},
              {QTime(10, 45, 0, 120), 0, day, QTime(10, 45)}};
  for (const auto& row : rows) {
    const QDateTime shifted = BRCaptureDateBase::getDateTimeWithTimeZoneChanges(row.hours, QDateTime(day, row.in));
    EXPECT_EQ(shifted, QDateTime(row.date, row.out)) << row.in.toString().toStdString() << " " << row.hours;
  }
  EXPECT_FALSE(BRCaptureDateBase::getDateTimeWithTimeZoneChanges(5, QDateTime()).isValid());
}

// The clock's reading moves in the date's own zone: more than a day either way, across the
// daylight-saving changes (a reading in the spring gap takes the next valid time), the offset
// kept.
TEST(ImportParams, TimeZoneShiftInTheDatesOwnZone) {
  const QTimeZone berlin("Europe/Berlin");
  ASSERT_TRUE(berlin.isValid());
  const auto utc = [](int y, int mo, int d, int h, int mi) { return QDateTime(QDate(y, mo, d), QTime(h, mi), Qt::UTC); };
  const auto zoned = [&](int y, int mo, int d, int h, int mi) { return QDateTime(QDate(y, mo, d), QTime(h, mi), berlin); };
  const auto offset = [](int y, int mo, int d, int h, int mi) {
    return QDateTime(QDate(y, mo, d), QTime(h, mi), Qt::OffsetFromUTC, 2 * 3600);
  };
  const struct {
    const char* what;
    QDateTime in;
    int hours;
    QDateTime out;
  } rows[] = {
      {"UTC past midnight", utc(2026, 12, 31, 23, 10), 2, utc(2027, 1, 1, 1, 10)},
      {"UTC before midnight", utc(2026, 3, 1, 0, 30), -1, utc(2026, 2, 28, 23, 30)},
      {"two days on", utc(2026, 5, 17, 22, 0), 48, utc(2026, 5, 19, 22, 0)},
      {"two days back", utc(2024, 3, 1, 1, 0), -48, utc(2024, 2, 28, 1, 0)},
      {"offset kept", offset(2026, 7, 1, 23, 30), 3, offset(2026, 7, 2, 2, 30)},
      {"zone across spring", zoned(2026, 3, 28, 23, 0), 5, zoned(2026, 3, 29, 4, 0)},
      {"into the spring gap", zoned(2026, 3, 29, 0, 30), 2, zoned(2026, 3, 29, 3, 30)},
      {"zone across autumn", zoned(2026, 10, 25, 0, 45), 3, zoned(2026, 10, 25, 3, 45)},
      {"zone before midnight", zoned(2026, 10, 25, 1, 0), -2, zoned(2026, 10, 24, 23, 0)},
  };
  for (const auto& row : rows) {
    const QDateTime shifted = BRCaptureDateBase::getDateTimeWithTimeZoneChanges(row.hours, row.in);
    EXPECT_EQ(shifted, row.out) << row.what << ": " << qPrintable(shifted.toString(Qt::ISODate));
    EXPECT_EQ(shifted.timeSpec(), row.in.timeSpec()) << row.what;
    EXPECT_EQ(shifted.time().toString(), row.out.time().toString()) << row.what;
  }
}

// The last-settings records in a preset service of the test's own.
class LastSettings : public ::testing::Test {
 protected:
  void SetUp() override {
    QDir(QVQtPathUtils::getUserAppDataPath().path() + "/ImportPresets").removeRecursively();
    QVNDService::sharedInstance()->resetForTesting();
    QVRef<QVNDServiceParams> service(new QVNDServiceParams());
    service->fDatastoreLocation = QVQtPath(fDir.path() + "/NDService");
    ASSERT_EQ(QVNDService::sharedInstance()->initialize(service.get()), 0);
  }
  void TearDown() override {
    QVNDService::shutdown();
    QVNDService::sharedInstance()->resetForTesting();
  }
  static QString OldFile() {
    return QVQtPathUtils::getUserAppDataPath().path() + "/ImportPresets/import_dialog_last_settings.json";
  }
  QTemporaryDir fDir;
};

TEST_F(LastSettings, ComeBackFromAHiddenRecord) {
  const QString home = QVQtPathUtils::homeFolder();
  BRImportPreset* none = nullptr;
  ASSERT_EQ(BRImportPresetMgr::getDefaultPreset(BRImportPresetMgr::kImportSlot, none), 0);
  EXPECT_EQ(none, nullptr);
  auto params = Params();
  params->destinationPath = QVQtPath(home + "/Pictures", true);
  params->backupEnable = true;
  QVRef<BRImportPreset> preset(new BRImportPreset());
  preset->setParams(params.get());
  preset->setGui("dialog", QJsonObject{{"width", 1300}});
  ASSERT_EQ(BRImportPresetMgr::saveDefaultPreset(BRImportPresetMgr::kImportSlot, preset.get()), 0);
  BRImportPreset* read = nullptr;
  ASSERT_EQ(BRImportPresetMgr::getDefaultPreset(BRImportPresetMgr::kImportSlot, read), 0);
  ASSERT_NE(read, nullptr);
  QVRef<BRImportPreset> held(read);
  QVRef<BRImportParams> back(read->paramsCopy());
  ASSERT_TRUE(back);
  EXPECT_TRUE(params->equalTo(back.get()));
  EXPECT_EQ(read->gui("dialog").value("width").toInt(), 1300);
  // The other slot is its own.
  BRImportPreset* tethered = nullptr;
  BRImportPresetMgr::getDefaultPreset(BRImportPresetMgr::kTetheredSlot, tethered);
  EXPECT_EQ(tethered, nullptr);
  // The record is the service's, under the slot's name; no file is written.
  QVNDPresetWrapper* record = nullptr;
  ASSERT_EQ(QVNDService::sharedInstance()->getPresetCopy("import_dialog_last_settings", record), 0);
  QVRef<QVNDPresetWrapper> recordHeld(record);
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(record->name(), "Default");
  EXPECT_EQ(record->categories(), QStringList{"smart_import.last_settings"}) << "a category not shown to the user";
  EXPECT_FALSE(QFileInfo::exists(OldFile()));
}

// What an earlier version kept as a file is read once, moved into the service and the file
// removed.
TEST_F(LastSettings, AnEarlierFileIsReadOnceAndMoved) {
  ASSERT_TRUE(QDir().mkpath(QFileInfo(OldFile()).absolutePath()));
  {
    QFile file(OldFile());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(R"({"params":{"destination_new_subfolder":"Trip"},"gui":{"dialog":{"width":1290}}})");
  }
  for (int round = 0; round < 2; ++round) {
    BRImportPreset* read = nullptr;
    ASSERT_EQ(BRImportPresetMgr::getDefaultPreset(BRImportPresetMgr::kImportSlot, read), 0);
    ASSERT_NE(read, nullptr) << round;
    QVRef<BRImportPreset> held(read);
    EXPECT_EQ(read->gui("dialog").value("width").toInt(), 1290);
    EXPECT_FALSE(QFileInfo::exists(OldFile())) << "moved at the first reading";
  }
}
