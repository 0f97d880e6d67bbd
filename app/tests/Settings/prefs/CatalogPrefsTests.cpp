// Browse, import and catalogue preferences: the recent catalogue list's order and limit, direct
// keys written at once and read back by a new process (UTF-8 texts included), the import
// metadata record, and the host conduit's choice per edition.
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>

#include <memory>
#include <vector>

#include "PrefsTestSupport.h"
#include "SettingsTestSupport.h"

namespace {

using apptest::SettingsTest;
using prefstest::PrefRow;

// Same origin:identifier form for one key, used as plain text so that a key can be held in a
// QVariant, compared and printed by the child.
QString KeyText(const QVExploreKey& key) { return QStringLiteral("%1:%2").arg(key.origin()).arg(key.identifier()); }

// Leaves out the origin, because the keys in the recent-list test all share origin 1 and the
// identifiers alone show the order.
QString ListText(const QList<QVExploreKey>& keys) {
  QStringList texts;
  for (const QVExploreKey& key : keys) texts << QString::number(key.identifier());
  return texts.join(',');
}

#define BOOL_ROW(key, getter, setter, def) PREF_ROW(key, getter, setter, toBool, def, !(def))
// These getters and setters use std::string. QString::fromStdString and toStdString convert
// through UTF-8, so accented and Japanese text must come back unchanged. The default is an empty
// string.
#define UTF8_ROW(key, getter, setter, changed)                                            \
  PrefRow {                                                                               \
    key, QVariant(QString()), QVariant(QString::fromUtf8(changed)),                       \
        [](const HMSettings& s) { return QVariant(QString::fromStdString(s.getter())); }, \
        [](HMSettings& s, const QVariant& v) { s.setter(v.toString().toStdString()); }    \
  }
// The setter ignores its QVariant and passes the key (2, 77) directly, so the literal appears
// twice in the macro. Both places have to change together, or the changed text "2:77" no longer
// describes what was set.
#define KEY_ROW(key, getter, setter)                                                \
  PrefRow {                                                                         \
    key, QVariant(KeyText(QVExploreKey())), QVariant(KeyText(QVExploreKey(2, 77))), \
        [](const HMSettings& s) { return QVariant(KeyText(s.getter())); },          \
        [](HMSettings& s, const QVariant&) { s.setter(QVExploreKey(2, 77)); }       \
  }

std::vector<PrefRow> CatalogDirectRows() {
  // The lists in braces have parentheses around them because the preprocessor splits macro
  // arguments at commas, and braces do not protect them. Without the parentheses a list of two
  // names would count as two arguments.
  return {
      PREF_ROW("SourcesToHide", getSourcesToHide, setSourcesToHide, toStringList, QStringList(),
               (QStringList{"Dropbox", "OneDrive"})),
      BOOL_ROW("MigrateCloudSources2022", migrateCloudSources, setMigrateCloudSources, false),
      BOOL_ROW("WarnBrowseSearchMoved", warnBrowseSearchMoved, setWarnBrowseSearchMoved, false),
      BOOL_ROW("ShowLaterResultsAreHidden", showLaterResultsAreHidden, setShowLaterResultsAreHidden, true),
      BOOL_ROW("LastAddToCatalogCopy", getLastAddToCatalogCopy, setLastAddToCatalogCopy, true),
      KEY_ROW("PhotoSettingsSaveCategory", photoSettingsSaveCategory, setPhotoSettingsSaveCategory),
      KEY_ROW("ResizeSettingsSaveCategory", resizeSettingsSaveCategory, setResizeSettingsSaveCategory),
      UTF8_ROW("LastPhotoSetting", getLastPhotoSetting, setLastPhotoSetting, "6f1c2a9e-0b1d-4f5e-9a7b-2c3d4e5f6a7b"),
      PREF_ROW("ImportRecentlyUsedDestinationPaths", getImportRecentlyUsedDestinationPaths,
               setImportRecentlyUsedDestinationPaths, toStringList, QStringList(), (QStringList{"/photos/2026"})),
      UTF8_ROW("ImportLastUsedPreset", getImportLastUsedPreset, setImportLastUsedPreset, "Réglages d’été ✓"),
      UTF8_ROW("TetheredDownloadLastUsedPreset", getTetheredDownLoadLastUsedPreset, setTetheredDownLoadLastUsedPreset,
               "スタジオ"),
      BOOL_ROW("ShowDocEditOptions", showDocEditOptions, setShowDocEditOptions, true),
      BOOL_ROW("DocEditColorOptionsExpanded", docEditColorOptionsExpaned, setDocEditColorOptionsExpaned, false),
      BOOL_ROW("UserAskedToCopyIntoPicturesFolder", userAskedToCopyIntoPicturesFolder,
               setUserAskedToCopyIntoPicturesFolder, false),
  };
}

std::vector<PrefRow> CatalogCachedRows() {
  // Both defaults are true, so the changed value is false. Reading false after the restart proves
  // that the write cycle stored something, since a lost value would come back as true.
  return {
      BOOL_ROW("ProductIsFirstLaunch", productIsFirstLaunch, setProductIsFirstLaunch, true),
      BOOL_ROW("AlwaysUpdatePhotoSettingsFromSidecar", alwaysUpdateFromSidecar, setAlwaysUpdateFromSidecar, true),
  };
}
#undef BOOL_ROW
#undef UTF8_ROW
#undef KEY_ROW

TEST_F(SettingsTest, CatalogPreferencesOnAnEmptyStore) {
  HMSettings settings;
  settings.load();
  for (const PrefRow& row : CatalogDirectRows()) EXPECT_EQ(row.get(settings), row.defaultValue) << row.key;
  for (const PrefRow& row : CatalogCachedRows()) EXPECT_EQ(row.get(settings), row.defaultValue) << row.key;
  EXPECT_TRUE(settings.lastAddToCatalogLocation().isEmpty());
  // The caller owns the record returned by makeImportMetadata, hence the unique_ptr. An empty
  // store gives an empty record, not a null pointer.
  std::unique_ptr<QVExploreMetadataProperties> metadata(settings.makeImportMetadata());
  ASSERT_NE(metadata, nullptr);
  EXPECT_TRUE(metadata->isEmpty());
  EXPECT_EQ(int(settings.conduitPSD()), 1);
}

// Sets all the rows, saves, and lets a new process read them. The host conduit is then read again
// under three editions, where the stored 2 must not show up.
TEST_F(SettingsTest, CatalogSettersKeepTheirKindAndSurviveARestart) {
  // A real directory inside the fixture's temporary home, created first so that the location names
  // an existing folder when it is set and when the child reads it.
  const QString folder = QString::fromStdString(fHome.Path()) + "/incoming";
  QDir().mkpath(folder);
  {
    HMSettings settings;
    settings.load();
    for (const PrefRow& row : CatalogDirectRows()) {
      row.set(settings, row.changed);
      // Checked straight after the setter and before saveToDisk, so the key can be there only
      // because it was written at once.
      EXPECT_TRUE(settings.store()->contains(row.key)) << row.key << " is direct";
    }
    for (const PrefRow& row : CatalogCachedRows()) row.set(settings, row.changed);
    // The row has just set false; true is the default still in the store, which shows that the
    // setter changed the cached value alone.
    EXPECT_TRUE(settings.store()->value("ProductIsFirstLaunch").toBool()) << "cached until the write cycle";
    settings.setLastAddToCatalogLocation(QVQtPath(folder, true));
    settings.setConduitPSD(HMConduitPSD(2));
    EXPECT_EQ(settings.saveToDisk(), 0);
  }
  QMap<QString, QString> read = prefstest::ReadInNewProcess("CatalogChild.DISABLED_PrintCatalog");
  for (const PrefRow& row : CatalogDirectRows()) EXPECT_EQ(read.value(row.key), row.changed.toString()) << row.key;
  for (const PrefRow& row : CatalogCachedRows()) EXPECT_EQ(read.value(row.key), row.changed.toString()) << row.key;
  EXPECT_EQ(read.value("LastAddToCatalogLocation"), folder);
  EXPECT_EQ(read.value("ConduitPSD"), "2");

  // The browse and resize editions answer 3 whatever is stored; others read their own store,
  // which for another edition is a different, empty one (the default 1).
  struct Edition {
    const char* descriptor;
    const char* conduit;
  };
  // The parent saved 2 under its own edition. The first two descriptors must give the fixed 3; the
  // third must give 1, which shows that it did not pick up the 2 from the other edition's store.
  for (Edition e : {Edition{"<------,09,03,00,------>", "3"}, Edition{"<------,20,03,00,------>", "3"},
                    Edition{"<------,19,03,00,------>", "1"}}) {
    // The child inherits the environment, so the descriptor has to be set before the process
    // starts. The last argument, 1, replaces a value that is already there.
    setenv("ZELK_TEST_HOSTCONFIG", e.descriptor, 1);
    EXPECT_EQ(prefstest::ReadInNewProcess("CatalogChild.DISABLED_PrintCatalog").value("ConduitPSD"), e.conduit)
        << e.descriptor;
    // Removed on every pass so that the descriptor does not stay in this process and change the
    // edition for tests that run later.
    unsetenv("ZELK_TEST_HOSTCONFIG");
  }
}

// Prints the effective values, so ConduitPSD shows what the getter answers for the configured
// edition and not the raw number in the store. The parent runs it once under its own edition and
// once for each descriptor.
TEST(CatalogChild, DISABLED_PrintCatalog) {
  apptest::ConfigureEdition();
  HMSettings settings;
  settings.load();
  for (const PrefRow& row : CatalogDirectRows()) prefstest::PrintValue(row.key, row.get(settings).toString());
  for (const PrefRow& row : CatalogCachedRows()) prefstest::PrintValue(row.key, row.get(settings).toString());
  prefstest::PrintValue("LastAddToCatalogLocation", settings.lastAddToCatalogLocation().path());
  prefstest::PrintValue("ConduitPSD", QString::number(int(settings.conduitPSD())));
}

TEST_F(SettingsTest, RecentCatalogItemsNewestFirstAtMostNine) {
  // Builds a list of valid keys that differ by identifier alone, so the expected strings below can
  // be read as lists of ids.
  auto keys = [](std::initializer_list<int> ids) {
    QList<QVExploreKey> list;
    for (int id : ids) list << QVExploreKey(1, id);
    return list;
  };
  HMSettings settings;
  settings.load();
  QList<QVExploreKey> held;
  // Each addition goes to the front, so adding 1, 2 and 3 gives 3,2,1. Adding 2 again does not
  // move it forward, and the default key is refused.
  for (int id : {1, 2, 3}) settings.addRecentFile2(QVExploreKey(1, id));
  settings.addRecentFile2(QVExploreKey(1, 2));
  settings.addRecentFile2(QVExploreKey());
  settings.recentFiles2(held);
  EXPECT_EQ(ListText(held), "3,2,1") << "a listed key stays where it is; an invalid key changes nothing";
  // Fills the list to its limit of nine. Adding 13 puts it first and pushes the last entry, 12,
  // off the end.
  settings.setRecentFiles2(keys({4, 5, 6, 7, 8, 9, 10, 11, 12}));
  settings.addRecentFile2(QVExploreKey(1, 13));
  settings.recentFiles2(held);
  EXPECT_EQ(ListText(held), "13,4,5,6,7,8,9,10,11");

  struct Case {
    QList<QVExploreKey> given;
    const char* kept;
  };
  // Setting a whole list keeps the given order but tidies it. For a duplicate the later place
  // wins: 1,2,1,3 becomes 2,1,3. Twelve entries are cut to the first nine, and an invalid key is
  // dropped without leaving a gap.
  for (const Case& c :
       {Case{keys({1, 2, 1, 3}), "2,1,3"}, Case{keys({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}), "1,2,3,4,5,6,7,8,9"},
        Case{{QVExploreKey(1, 5), QVExploreKey(), QVExploreKey(1, 6)}, "5,6"}}) {
    settings.setRecentFiles2(c.given);
    settings.recentFiles2(held);
    EXPECT_EQ(ListText(held), c.kept);
  }
  settings.clearRecentFiles2();
  settings.recentFiles2(held);
  EXPECT_TRUE(held.isEmpty());
}

TEST_F(SettingsTest, ImportMetadataIsIndentedJsonAndBadTextGivesAnEmptyRecord) {
  HMSettings settings;
  settings.load();
  QVExploreMetadataProperties record;
  record.fromJson(QJsonObject{{"copyright", "© 2026 A. Photographer"}, {"keywords", QJsonArray{"sea", "dusk"}}});
  settings.setImportMetadata(&record);
  // Compares raw bytes in the store right after the setter, which fixes the layout as well as the
  // content and shows that the record needs no write cycle.
  EXPECT_EQ(settings.store()->value("ImportMetadata").toByteArray(),
            QJsonDocument(record.toJson(true)).toJson(QJsonDocument::Indented));
  std::unique_ptr<QVExploreMetadataProperties> read(settings.makeImportMetadata());
  EXPECT_EQ(read->toJson(true), record.toJson(true));

  // A null record clears the stored text. This differs from the null browse location, which leaves
  // the stored value as it was.
  settings.setImportMetadata(nullptr);
  EXPECT_TRUE(settings.store()->value("ImportMetadata").toByteArray().isEmpty());
  settings.store()->setValue("ImportMetadata", QByteArray("{ not json"));
  // reset() frees the earlier record and takes the new one. Text that cannot be parsed must still
  // give a usable empty record, because the result is dereferenced on the next lines.
  read.reset(settings.makeImportMetadata());
  ASSERT_NE(read, nullptr);
  EXPECT_TRUE(read->isEmpty());
}

}  // namespace
