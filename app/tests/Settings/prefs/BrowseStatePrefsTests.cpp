// Browse state preferences: the state the browse module starts with on an empty store, cached
// values that reach the store only at the write cycle and survive a restart, direct keys
// written at once, pane objects stored as indented JSON and read back as an empty object when
// the text is not an object, and a null location that leaves the stored one alone.
#include <QJsonArray>
#include <QJsonDocument>
#include <QVariant>

#include <vector>

#include "BRViewLocation.h"
#include "PrefsTestSupport.h"
#include "SettingsTestSupport.h"

namespace {

using apptest::SettingsTest;
using prefstest::PrefRow;

// Flattens keys to text so a row can compare them as one QVariant and the child process can print
// them. Keys (1, 7) and (2, 9) become "1:7,2:9"; an empty list becomes empty text, while a list
// holding one default key still gives one origin:identifier pair.
QVariant KeysText(const QList<QVExploreKey>& keys) {
  QStringList list;
  for (const QVExploreKey& key : keys) list << QStringLiteral("%1:%2").arg(key.origin()).arg(key.identifier());
  return list.join(',');
}

// Each row carries the store key, the default, a changed value that differs from it, a getter and
// a setter. The same table drives the empty-store test, the parent process and the child, so a
// preference added here is covered by all three. The float 0.375 is exact in binary, so its text
// form compares equal after a restart.
std::vector<PrefRow> BrowseStateCachedRows() {
  return {
      PREF_ROW("BrowseSortType", browseSortType, setBrowseSortType, toInt, 4, 2),
      PREF_ROW("BrowseSortAscending", browseSortAscending, setBrowseSortAscending, toBool, true, false),
      PREF_ROW("BrowseSortSubfolderAtTheTop", browseSortSubfolderAtTheTop, setBrowseSortSubfolderAtTheTop, toBool,
               false, true),
      PREF_ROW("BrowseIsFirstLaunch", browseIsFirstLaunch, setBrowseIsFirstLaunch, toBool, true, false),
      PREF_ROW("LastBrowseGridSetting", lastBrowseGridSetting, setLastBrowseGridSetting, toInt, 7, 3),
      PREF_ROW("LastPreviewZoomSettingV3", lastPreviewZoomSetting, setLastPreviewZoomSetting, toFloat, 0.0f, 0.375f),
      PREF_ROW("BrowsePrimaryWindowViewMode", browsePrimaryWindowMode, setBrowsePrimaryWindowMode, toInt, 1, 3),
      PREF_ROW("LastBrowsedTab", lastBrowsedTab, setLastBrowsedTab, toString, QStringLiteral("Catalog"),
               QStringLiteral("Browse")),
      {"BrowseMostSelectedKey", KeysText({QVExploreKey()}), KeysText({QVExploreKey(1, 42)}),
       [](const HMSettings& s) { return KeysText({s.browseLastMostSelectedKey()}); },
       [](HMSettings& s, const QVariant&) { s.setBrowseLastMostSelectedKey(QVExploreKey(1, 42)); }},
      {"BrowseSelectedKeys", KeysText({}), KeysText({QVExploreKey(1, 7), QVExploreKey(2, 9)}),
       [](const HMSettings& s) { return KeysText(s.browseLastSelectedKeys()); },
       [](HMSettings& s, const QVariant&) {
         // The setter ignores the QVariant it is given, because text is not turned back into keys.
         // These literals must therefore stay the same as those in the row's changed value, or the
         // comparison after the restart fails.
         s.setBrowseLastSelectedKeys({QVExploreKey(1, 7), QVExploreKey(2, 9)});
       }},
  };
}

// The nine saved objects, each a getter with an out parameter and a setter.
struct PaneRow {
  // The key is the name used in the store, which need not match the method names:
  // FavoritePaneState goes with getFavoritesPaneState, and DatePaneState with
  // getDateAlbumPaneState.
  const char* key;
  void (HMSettings::*get)(QJsonObject&) const;
  void (HMSettings::*set)(const QJsonObject&);
};

// Pointers to members let one loop drive all the panes; a call through a row is written
// (settings.*row.get)(object).
std::vector<PaneRow> PaneRows() {
  return {
      {"BrowseState", &HMSettings::getBrowseState, &HMSettings::setBrowseState},
      {"FoldersPaneState", &HMSettings::getFoldersPaneState, &HMSettings::setFoldersPaneState},
      {"MetaDataPaneState", &HMSettings::getMetaDataPaneState, &HMSettings::setMetaDataPaneState},
      {"CatalogPaneState", &HMSettings::getCatalogPaneState, &HMSettings::setCatalogPaneState},
      {"FavoritePaneState", &HMSettings::getFavoritesPaneState, &HMSettings::setFavoritesPaneState},
      {"CloudSyncPaneState", &HMSettings::getCloudSyncPaneState, &HMSettings::setCloudSyncPaneState},
      {"AlbumPaneState", &HMSettings::getAlbumPaneState, &HMSettings::setAlbumPaneState},
      {"SmartAlbumPaneState", &HMSettings::getSmartAlbumPaneState, &HMSettings::setSmartAlbumPaneState},
      {"DatePaneState", &HMSettings::getDateAlbumPaneState, &HMSettings::setDateAlbumPaneState},
  };
}

// The key is placed inside the object, so two panes that shared or swapped a store key would read
// back the wrong "pane" value. The array and the number check that nested and non-text values
// survive as well.
QJsonObject PaneObject(const char* key) {
  return QJsonObject{{"pane", QString::fromUtf8(key)}, {"expanded", QJsonArray{1, 2}}, {"width", 240}};
}

TEST_F(SettingsTest, BrowseStateOnAnEmptyStore) {
  HMSettings settings;
  settings.load();
  for (const PrefRow& row : BrowseStateCachedRows()) EXPECT_EQ(row.get(settings), row.defaultValue) << row.key;
  EXPECT_EQ(settings.browseLocationSource(), -1);
  for (const PaneRow& row : PaneRows()) {
    // Filled beforehand, because a getter that simply returned without touching its argument would
    // pass if the object started out empty.
    QJsonObject object{{"held", true}};
    (settings.*row.get)(object);
    EXPECT_TRUE(object.isEmpty()) << row.key << ": the out parameter is replaced";
  }
  BRViewLocation* location = settings.browseLastBrowsedPath();
  ASSERT_NE(location, nullptr) << "the read cycle always makes the location";
  // The getter hands the caller a reference of its own, which has to be released here. ASSERT_NE
  // above stops the test first if the pointer is null.
  location->Release();
}

// Two rounds on the same store: the first ends without saveToDisk, the second calls it. A new
// process reads the store after each one, so nothing held in this process's memory can hide a
// value that was not written.
TEST_F(SettingsTest, CachedBrowseStateWaitsForTheWriteCycleDirectKeysDoNot) {
  {
    HMSettings settings;
    settings.load();
    for (const PrefRow& row : BrowseStateCachedRows()) row.set(settings, row.changed);
    settings.setBrowseLocationSource(3);
    for (const PaneRow& row : PaneRows()) (settings.*row.set)(PaneObject(row.key));
    // The row has just set 2, yet the store still answers 4. A missing key would convert to 0, so
    // this also shows that the default is already in the store once load() has run.
    EXPECT_EQ(settings.store()->value("BrowseSortType").toInt(), 4) << "a cached value waits for the write cycle";
    EXPECT_EQ(settings.store()->value("LastBrowsedTab").toString(), "Catalog");
    EXPECT_EQ(settings.store()->value("BrowseLocationSource").toInt(), 3);
    // Pushes the direct values out to the file before the child process opens it. This is not the
    // write cycle, so the cached values stay behind and disappear with the settings object.
    settings.store()->sync();
  }
  // Without a write cycle the cached values are lost; the direct ones are there.
  QMap<QString, QString> lost = prefstest::ReadInNewProcess("BrowseStateChild.DISABLED_PrintBrowseState");
  for (const PrefRow& row : BrowseStateCachedRows()) EXPECT_EQ(lost.value(row.key), row.defaultValue.toString()) << row.key;
  EXPECT_EQ(lost.value("BrowseLocationSource"), "3");
  // The store holds indented JSON, but the child parses it and prints it compact, which keeps each
  // value on one line. The comparison is therefore about content, not layout; QJsonObject keeps
  // its keys sorted, so the text is stable.
  for (const PaneRow& row : PaneRows())
    EXPECT_EQ(lost.value(row.key), QJsonDocument(PaneObject(row.key)).toJson(QJsonDocument::Compact)) << row.key;

  {
    // The new object starts from the defaults again, since the first round's changes were lost.
    // All cached rows have to be set once more before saveToDisk writes them.
    HMSettings settings;
    settings.load();
    for (const PrefRow& row : BrowseStateCachedRows()) row.set(settings, row.changed);
    EXPECT_EQ(settings.saveToDisk(), 0);
  }
  QMap<QString, QString> kept = prefstest::ReadInNewProcess("BrowseStateChild.DISABLED_PrintBrowseState");
  for (const PrefRow& row : BrowseStateCachedRows()) EXPECT_EQ(kept.value(row.key), row.changed.toString()) << row.key;
}

// Helper run by name through ReadInNewProcess; the DISABLED_ prefix keeps it out of an ordinary
// test run. It is a plain TEST, so the SettingsTest set-up does not run in the child. Renaming it
// means changing the strings in the test above.
TEST(BrowseStateChild, DISABLED_PrintBrowseState) {
  apptest::ConfigureEdition();
  HMSettings settings;
  settings.load();
  for (const PrefRow& row : BrowseStateCachedRows()) prefstest::PrintValue(row.key, row.get(settings).toString());
  prefstest::PrintValue("BrowseLocationSource", QString::number(settings.browseLocationSource()));
  for (const PaneRow& row : PaneRows()) {
    QJsonObject object;
    (settings.*row.get)(object);
    prefstest::PrintValue(row.key, QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact)));
  }
}

TEST_F(SettingsTest, PaneStatesAreIndentedJsonAndBadTextReadsEmptyWithoutBeingRewritten) {
  HMSettings settings;
  settings.load();
  settings.setFoldersPaneState(PaneObject("FoldersPaneState"));
  EXPECT_EQ(settings.store()->value("FoldersPaneState").toByteArray(),
            QJsonDocument(PaneObject("FoldersPaneState")).toJson(QJsonDocument::Indented));

  // Four kinds of text that give no object: broken JSON, a valid array, a bare string and no bytes
  // at all. Each one must empty the prefilled object instead of leaving "held" in it.
  for (const QByteArray& stored :
       {QByteArray("not json {"), QByteArray("[1, 2, 3]"), QByteArray("\"text\""), QByteArray()}) {
    settings.store()->setValue("CatalogPaneState", stored);
    QJsonObject object{{"held", 1}};
    settings.getCatalogPaneState(object);
    EXPECT_TRUE(object.isEmpty()) << stored.constData();
    // Runs the write cycle after the failed read. If pane states were cached like the sort
    // settings, this step would replace the stored text with an empty object.
    settings.writeSettings();
    EXPECT_EQ(settings.store()->value("CatalogPaneState").toByteArray(), stored) << "not rewritten";
  }
}

TEST_F(SettingsTest, ANullLocationLeavesTheStoredOneForTheNextStart) {
  HMSettings settings;
  settings.load();
  // Put in the store after load(), so the settings object has not read this text. If the write
  // cycle saved the location it made at load, or cleared the key on null, these bytes would
  // change.
  settings.store()->setValue("BrowseLastBrowsedPath", QByteArray("earlier location"));
  settings.setBrowseLastBrowsedPath(nullptr);
  settings.writeSettings();
  EXPECT_EQ(settings.store()->value("BrowseLastBrowsedPath").toByteArray(), QByteArray("earlier location"));
}

}  // namespace
