// Browse pane and prompt preferences: which panes a fresh store shows expanded, direct flags
// written at once, cached choices kept until the write cycle, all surviving a restart.
#include <vector>

#include "PrefsTestSupport.h"
#include "SettingsTestSupport.h"

namespace {

using apptest::SettingsTest;
using prefstest::PrefRow;

// Two tables of preferences drive the tests here, each row carrying a key, a getter, a setter, a
// default and a changed value. This macro fills in a boolean row and derives the changed value by
// negating the default, so a setter that does nothing cannot pass. One test compares a fresh store
// with the defaults; the other sets every row, checks when the value reaches the store, and has a
// child process print what was saved. Parent and child walk the same tables, so a new row is
// covered on both sides.
#define BOOL_ROW(key, getter, setter, def) PREF_ROW(key, getter, setter, toBool, def, !(def))

// Preferences whose setters write to the store at once. The key is the name in stored settings and
// may differ from the accessor: "BrowseSourcesPaneExpanded" belongs to browseFoldersPaneExpanded.
// Correcting a key's spelling would cut users off from the value they have saved.
std::vector<PrefRow> BrowsePanesDirectRows() {
  return {
      BOOL_ROW("BrowseSourcesPaneExpanded", browseFoldersPaneExpanded, setBrowseFoldersPaneExpanded, true),
      BOOL_ROW("BrowseFavoritesPaneExpanded", browseFavoritesPaneExpanded, setBrowseFavoritesPaneExpanded, true),
      BOOL_ROW("BrowseCatalogPaneExpanded", browseCatalogPaneExpanded, setBrowseCatalogPaneExpanded, true),
      BOOL_ROW("BrowseCloudSyncPaneExpanded", browseCloudSyncPaneExpanded, setBrowseCloudSyncPaneExpanded, true),
      BOOL_ROW("BrowseKeywordsPaneExpanded", browseKeywordsPaneExpanded, setBrowseKeywordsPaneExpanded, false),
      BOOL_ROW("BrowseAlbumsPaneExpanded", browseAlbumsPaneExpanded, setBrowseAlbumsPaneExpanded, false),
      BOOL_ROW("BrowseSmartAlbumsPaneExpanded", browseSmartAlbumsPaneExpanded, setBrowseSmartAlbumsPaneExpanded, false),
      BOOL_ROW("BrowseDateAlbumsPaneExpanded", browseDateAlbumsPaneExpanded, setBrowseDateAlbumsPaneExpanded, false),
      BOOL_ROW("BrowseRecentPaneExpanded", browseRecentPaneExpanded, setBrowseRecentPaneExpanded, false),
      BOOL_ROW("BrowseTetheredShootingPaneExpaned", browseTetheredShootingPaneExpanded,
               setBrowseTetheredShootingPaneExpanded, false),
      BOOL_ROW("BrowseInfoPaneExpanded", browseInfoPaneExpanded, setBrowseInfoPaneExpanded, true),
      BOOL_ROW("BrowseFilterPaneExpanded", browseFilterPaneExpanded, setBrowseFilterPaneExpanded, false),
      BOOL_ROW("BrowseMetaDataPaneExpanded", browseMetaDataPaneExpanded, setBrowseMetaDataPaneExpanded, false),
      BOOL_ROW("BrowseSmartHistoryPaneExpanded", browseSmartHistoryPaneExpanded, setBrowseSmartHistoryPaneExpanded,
               true),
      BOOL_ROW("BrowseExifPaneVisible", browseExifPaneVisible, setBrowseExifPaneVisible, false),
      BOOL_ROW("BrowseIptcPaneVisible", browseIptcPaneVisible, setBrowseIptcPaneVisible, false),
      BOOL_ROW("BrowseLocationPaneVisible", browseLocationPaneVisible, setBrowseLocationPaneVisible, false),
      BOOL_ROW("BrowseShowEditMultipleMetaDataWarning", browseShowEditMultipleMetaDataWarning,
               setBrowseShowEditMultipleMetaDataWarning, true),
      BOOL_ROW("BrowseDoAutoAdvance", browseDoAutoAdvance, setBrowseDoAutoAdvance, false),
      BOOL_ROW("AddKeywords_NestInsideOf", addKeywordsNestInsideOf, setAddKeywordsNestInsideOf, true),
      BOOL_ROW("AddKeywords_AddToSelected", addKeywordsAddToSelected, setAddKeywordsAddToSelected, true),
      BOOL_ROW("ShowVizedUzodezivFirstRunHelper", showVizedUzodezivFirstRunHelper, setShowVizedUzodezivFirstRunHelper,
               true),
      BOOL_ROW("ShowVizedUzodezivAutoMarkHelper", showVizedUzodezivAutoMarkHelper, setShowVizedUzodezivAutoMarkHelper,
               true),
      BOOL_ROW("BrowseIgnoreFullDiskAccessWarning", ignoreFullDiskAccessWarning, setIgnoreFullDiskAccessWarning, false),
  };
}

// Preferences whose setters change only the settings object until writeSettings() runs. The
// integer row gives its changed value outright, 2 against a default of 0, since negation suits
// only booleans.
std::vector<PrefRow> BrowsePanesCachedRows() {
  return {
      BOOL_ROW("BrowseAlwaysShowFilenames", browseAlwaysShowFilename_legacy, setBrowseAlwaysShowFilename_legacy, false),
      BOOL_ROW("BrowseCompareViewLockPanZoom", browseCompareViewLockPanZoom, setBrowseCompareViewLockPanZoom, false),
      PREF_ROW("BrowseAddSubFolderOption", browseAddSubFolderOption, setBrowseAddSubFolderOption, toInt, 0, 2),
      BOOL_ROW("DoubleClickZoom", doubleClickToZoom, setDoubleClickToZoom, true),
      BOOL_ROW("DidShowDoubleClickDlg", didShowDblClkDlg, setDidShowDblClkDlg, false),
  };
}
#undef BOOL_ROW

TEST_F(SettingsTest, BrowsePanesOnAFreshStore) {
  HMSettings settings;
  settings.load();
  for (const PrefRow& row : BrowsePanesDirectRows()) {
    EXPECT_EQ(row.get(settings), row.defaultValue) << row.key;
    // Checked after the getter has run, so it also shows that reading a default does not write it
    // to the store.
    EXPECT_FALSE(settings.store()->contains(row.key)) << row.key << ": written only when set";
  }
  // For cached rows only the value is checked, not whether the store has the key.
  for (const PrefRow& row : BrowsePanesCachedRows()) EXPECT_EQ(row.get(settings), row.defaultValue) << row.key;
}

TEST_F(SettingsTest, BrowsePaneSettersKeepTheirKindAndSurviveARestart) {
  {
    HMSettings settings;
    settings.load();
    for (const PrefRow& row : BrowsePanesDirectRows()) {
      row.set(settings, row.changed);
      // Looks in the store straight after the setter, before any write cycle, which is what
      // separates a direct row from a cached one.
      EXPECT_EQ(settings.store()->value(row.key), row.changed) << row.key << " is direct";
    }
    for (const PrefRow& row : BrowsePanesCachedRows()) {
      row.set(settings, row.changed);
      // The setter has run, yet the store still answers with the default: for
      // "BrowseAddSubFolderOption" it gives 0 although 2 was just set.
      EXPECT_EQ(settings.store()->value(row.key).toString(), row.defaultValue.toString()) << row.key << " is cached";
    }
    // The order matters: writeSettings() carries the cached values into the store, and sync() then
    // puts the store on disk. The other way round, the child could miss the cached rows.
    settings.writeSettings();
    settings.store()->sync();
  }
  QMap<QString, QString> read = prefstest::ReadInNewProcess("BrowsePanesChild.DISABLED_PrintBrowsePanes");
  // Values come back as printed text, so the expected ones are converted too: true becomes "true"
  // and 2 becomes "2".
  for (const PrefRow& row : BrowsePanesDirectRows()) EXPECT_EQ(read.value(row.key), row.changed.toString()) << row.key;
  for (const PrefRow& row : BrowsePanesCachedRows()) EXPECT_EQ(read.value(row.key), row.changed.toString()) << row.key;
}

// Runs only when the parent asks for it by name. Its settings object starts from disk, so a value
// that lived only in the parent's memory would print as its default.
TEST(BrowsePanesChild, DISABLED_PrintBrowsePanes) {
  apptest::ConfigureEdition();
  HMSettings settings;
  settings.load();
  for (const PrefRow& row : BrowsePanesDirectRows()) prefstest::PrintValue(row.key, row.get(settings).toString());
  for (const PrefRow& row : BrowsePanesCachedRows()) prefstest::PrintValue(row.key, row.get(settings).toString());
}

}  // namespace
