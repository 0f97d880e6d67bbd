// Window, pane and first-run preferences: the held frame and its own write, cached flags that
// wait for the write cycle and survive a restart, direct flags written at once, side panels
// per module with one hub signal per call, the navigator's key per context.
#include <QVariant>

#include <functional>
#include <vector>

#include "HMEmitter.h"
#include "PrefsTestSupport.h"
#include "SettingsTestSupport.h"

namespace {

using apptest::SettingsTest;

using prefstest::PrefRow;

// Separates two kinds of window preference, each with its own table. Setters of cached rows change
// only the object, and the store follows when writeSettings runs; setters of direct rows change
// the store themselves. The window frame is a third case, held in the object until
// writeWindowSettings is called. A child process then confirms that the three kinds reached the
// disk. The remaining tests cover values whose key depends on a module or a context, and a number
// stored as text.
std::vector<PrefRow> WindowCachedRows() {
  return {
      PREF_ROW("ShowNavigatorPane", showNavigatorPane, setShowNavigatorPane, toBool, true, false),
      PREF_ROW("ShowMaskingPane", showMaskingPane, setShowMaskingPane, toBool, true, false),
      PREF_ROW("LastBrowserColumnMode", lastBrowserColumnMode, setLastBrowserColumnMode, toInt, 2, 3),
      PREF_ROW("LastQVBGridSetting", lastQVBGridSetting, setLastQVBGridSetting, toInt, 7, 5),
      PREF_ROW("LastBrowserState", lastBrowserState, setLastBrowserState, toInt, 2, 1),
      PREF_ROW("UseBrowserPopup", useBrowserPopup, setUseBrowserPopup, toBool, false, true),
      PREF_ROW("PresetBrowserViewMode", getPresetBrowserViewMode, setPresetBrowserViewMode, toInt, 0, 2),
      PREF_ROW("EffectsModuleTabNameSelected", effectsModuleTabNameSelected, setEffectsModuleTabNameSelected, toString,
               QString(), QStringLiteral("Looks")),
      PREF_ROW("IsFirstLaunch", layersIsFirstLaunch, setLayersIsFirstLaunch, toBool, true, false),
      PREF_ROW("ShowWelcome", showWelcome, setShowWelcome, toBool, true, false),
      PREF_ROW("ShowFirstRun/ShowFirstRunBrowse", showFirstRunBrowse, setShowFirstRunBrowse, toBool, true, false),
      PREF_ROW("ShowFirstRun/ShowFirstRunEdit", showFirstRunEdit, setShowFirstRunEdit, toBool, true, false),
      PREF_ROW("ShowFirstRun/ShowFirstRunResize", showFirstRunResize, setShowFirstRunResize, toBool, true, false),
      PREF_ROW("DevelopPanesFirstShow", developPanesFirstShow, setDevelopPanesFirstShow, toBool, true, false),
      PREF_ROW("SingleEditModePreference", singleEditModePreference, setSingleEditModePreference, toBool,
               HMHostConfig::sharedInstance()->defaultToSingleEditMode(),
               !HMHostConfig::sharedInstance()->defaultToSingleEditMode()),
      PREF_ROW("ShowQvPhotoCreationWarning", showQvPhotoCreationWarning, setShowQvPhotoCreationWarning, toBool, true,
               false),
      PREF_ROW("ShowFocusStackingWarning", showFocusStackingWarning, setShowFocusStackingWarning, toBool, true, false),
      PREF_ROW("LastSaveFolder", lastSaveFolder, setLastSaveFolder, toString, QString(), QStringLiteral("/photos/out")),
      PREF_ROW("LastSaveFormat", lastSaveFormat, setLastSaveFormat, toInt, 4, 2),
  };
}

// A row belongs here when its setter reaches the store without writeSettings. Moving a preference
// from one kind to the other means moving its row, or the restart test fails on the value it finds
// in the store.
std::vector<PrefRow> WindowDirectRows() {
  return {
      PREF_ROW("FilmstripExpanded", isFilmstripExpanded, setFilmstripExpanded, toBool, false, true),
      PREF_ROW("SoloMode", isSoloMode, setSoloMode, toBool, true, false),
      PREF_ROW("NavigatorPaneExpanded", isNavigatorPaneExpanded, setNavigatorPaneExpanded, toBool, true, false),
      PREF_ROW("LayersPaneVisible", layersPaneVisible, setLayersPaneVisible, toBool, true, false),
      PREF_ROW("LayersPaneExpanded", layersPaneExpanded, setLayersPaneExpanded, toBool, false, true),
      PREF_ROW("ShowFirstRun/ShowFirstRunHDR", showFirstRunHDR, setShowFirstRunHDR, toBool, true, false),
      PREF_ROW("ExportShowMultiplePresetWarning", exportShowMultiplePresetWarning, setExportShowMultiplePresetWarning,
               toBool, true, false),
  };
}

TEST_F(SettingsTest, WindowPreferencesOnAnEmptyStore) {
  HMSettings settings;
  settings.load();
  for (const PrefRow& row : WindowCachedRows()) EXPECT_EQ(row.get(settings), row.defaultValue) << row.key;
  for (const PrefRow& row : WindowDirectRows()) EXPECT_EQ(row.get(settings), row.defaultValue) << row.key;
  EXPECT_EQ(settings.mainWindowPosition(), QPoint(-1, -1));
  // A default QSize has -1 for both sides and counts as invalid, so "no size saved" can be told
  // from a real size.
  EXPECT_FALSE(settings.mainWindowSize().isValid());
  EXPECT_EQ(settings.mainWindowState(), 2u);
  // Compared through the variant form, with a default-constructed key standing for "no category
  // chosen".
  EXPECT_TRUE(settings.lastPresetBrowserCategory().toVariant() == QVExploreKey().toVariant());
  EXPECT_TRUE(settings.testLearningHubUrl().isEmpty());
}

TEST_F(SettingsTest, WindowSettersKeepTheirKindAndSurviveARestart) {
  {
    HMSettings settings;
    settings.load();
    for (const PrefRow& row : WindowCachedRows()) {
      row.set(settings, row.changed);
      // The object already holds the new value while the store has the old one. The default must
      // be present in the store by now: an absent key would read as empty text, not as "true" or
      // "2".
      EXPECT_EQ(settings.store()->value(row.key).toString(), row.defaultValue.toString()) << row.key << " is cached";
    }
    for (const PrefRow& row : WindowDirectRows()) {
      row.set(settings, row.changed);
      EXPECT_EQ(settings.store()->value(row.key).toString(), row.changed.toString()) << row.key << " is direct";
    }
    // The frame is only held here. It has to be set before writeWindowSettings below, which is the
    // call that stores it.
    settings.setMainWindowPosition(QPoint(10, 20));
    settings.setMainWindowSize(QSize(800, 600));
    settings.setMainWindowState(4);
    // Writes the cached rows; without this call the child would read their defaults.
    settings.writeSettings();
    EXPECT_FALSE(settings.store()->contains("MainWindowSizeV4")) << "the write cycle leaves the frame alone";
    settings.writeWindowSettings();
    // Comes last, after both kinds of write, so that the saved state includes the cached rows and
    // the frame; 0 is the result expected for success.
    EXPECT_EQ(settings.saveToDisk(), 0);
  }
  QMap<QString, QString> read = prefstest::ReadInNewProcess("WindowChild.DISABLED_PrintWindowPreferences");
  for (const PrefRow& row : WindowCachedRows()) EXPECT_EQ(read.value(row.key), row.changed.toString()) << row.key;
  for (const PrefRow& row : WindowDirectRows()) EXPECT_EQ(read.value(row.key), row.changed.toString()) << row.key;
  // Position, size and state travel as one string, so a mix-up between width and height or x and y
  // is visible at once.
  EXPECT_EQ(read.value("frame"), "10,20 800x600 4");
}

// Run by the restart check in a second process, on the home the first one wrote.
TEST(WindowChild, DISABLED_PrintWindowPreferences) {
  apptest::ConfigureEdition();
  HMSettings settings;
  settings.load();
  // Both tables print into one map, so a key must not appear in the two of them.
  for (const PrefRow& row : WindowCachedRows()) prefstest::PrintValue(row.key, row.get(settings).toString());
  for (const PrefRow& row : WindowDirectRows()) prefstest::PrintValue(row.key, row.get(settings).toString());
  QPoint p = settings.mainWindowPosition();
  QSize s = settings.mainWindowSize();
  prefstest::PrintValue("frame", QStringLiteral("%1,%2 %3x%4 %5")
                                     .arg(p.x())
                                     .arg(p.y())
                                     .arg(s.width())
                                     .arg(s.height())
                                     .arg(settings.mainWindowState()));
}

TEST_F(SettingsTest, SidePanelsLiveInTheModuleGroupAndSignalEveryCall) {
  HMSettings settings;
  settings.load();
  EXPECT_EQ(settings.pluginGroupName(), "???");
  QList<bool> left, right;
  // Context object for both connections. It is declared after the lists and so destroyed before
  // them, which disconnects the lambdas from the shared hub while the lists they refer to still
  // exist.
  QObject receiver;
  QObject::connect(HMEmitter::getSharedInstance(), &HMEmitter::leftSidePanelExpanded, &receiver,
                   [&](bool v) { left << v; });
  QObject::connect(HMEmitter::getSharedInstance(), &HMEmitter::rightSidePanelExpanded, &receiver,
                   [&](bool v) { right << v; });
  settings.setLeftSidePanelExpanded(false);
  // The repeated value is deliberate: the signal is sent for each call and not only on a change,
  // so the list must hold false twice.
  settings.setLeftSidePanelExpanded(false);
  settings.setRightSidePanelExpanded(true);
  EXPECT_EQ(left, (QList<bool>{false, false}));
  EXPECT_EQ(right, (QList<bool>{true}));
  EXPECT_FALSE(settings.isLeftSidePanelExpanded());
  EXPECT_TRUE(settings.isRightSidePanelExpanded());
  EXPECT_EQ(settings.store()->value(settings.pluginGroupName() + "/LeftSidePanelExpanded").toString(), "false");
  // Complements the check above: the flag is in the module's group and has left no copy at the top
  // level.
  EXPECT_FALSE(settings.store()->contains("LeftSidePanelExpanded"));
}

TEST_F(SettingsTest, NavigatorTabPerContext) {
  struct Case {
    int context;
    const char* key;
    int defaultMode;
  };
  HMSettings settings;
  settings.load();
  // Contexts 3 and 2 have their own keys with a default of 1. The others tried here, including the
  // negative one, share the general key with a default of 4.
  for (Case c : {Case{3, "ProcessPhotoshopModeType", 1}, Case{2, "ProcessNavigatorModeType", 1},
                 Case{1, "NavigatorModeType", 4}, Case{0, "NavigatorModeType", 4}, Case{-5, "NavigatorModeType", 4}}) {
    EXPECT_EQ(HMSettings::keyForNavigatorContext(c.context), c.key) << c.context;
    EXPECT_EQ(settings.navigatorModeType(c.context), c.defaultMode) << c.context;
  }
  settings.setNavigatorModeType(2, 6);
  EXPECT_EQ(settings.store()->value("ProcessNavigatorModeType").toInt(), 6);
  EXPECT_EQ(settings.navigatorModeType(2), 6);
  // Context 3 had the same default as context 2 but another key, so storing 6 for one must leave
  // the other at 1.
  EXPECT_EQ(settings.navigatorModeType(3), 1);
}

TEST_F(SettingsTest, GridSettingStoredAsTextOrNumberReadsTheSame) {
  // 7 is also the default of this preference, so the first two cases alone could pass without the
  // stored value being read. The text "3" rules that out.
  for (QVariant stored : {QVariant(QStringLiteral("7")), QVariant(7), QVariant(QStringLiteral("3"))}) {
    // Planted before the settings object exists, because the value is cached at load. A new object
    // is made in each round for the same reason.
    Store()->setValue("LastQVBGridSetting", stored);
    HMSettings settings;
    settings.load();
    EXPECT_EQ(settings.lastQVBGridSetting(), stored.toInt()) << stored.toString().toStdString();
  }
}

}  // namespace
