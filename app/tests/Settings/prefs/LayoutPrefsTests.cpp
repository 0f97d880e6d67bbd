// Window layout preferences: splitter sizes under a key per panel state, the panel flags the
// horizontal and vertical setters change first, lists that are not stored, size entries that
// are not numbers, and the window frames, states and zooms with their defaults.
#include <QVariant>

#include <vector>

#include "PrefsTestSupport.h"
#include "SettingsTestSupport.h"

namespace {

using apptest::SettingsTest;
using prefstest::PrefRow;

using Sizes = QList<int>;

// Tests the saved layout of windows and splitters, whose setters write to the store without
// waiting for a write cycle. Single values run through a table, LayoutRows, shared by the default
// check, the restart check and its child process; STATE_ROW makes its rows for window states,
// carrying Qt::WindowStates as an int, 2 being maximized and 4 full screen. Splitter sizes need
// tests of their own, because the key they are kept under can depend on which panels are open, and
// setting sizes can itself change that. Joined gives sizes as text for the store checks and the
// printed lines.
#define STATE_ROW(key, getter, setter, def, changed)                                                                   \
  PrefRow {                                                                                                            \
    key, QVariant(int(def)), QVariant(int(changed)), [](const HMSettings& s) { return QVariant(s.getter().toInt()); }, \
        [](HMSettings& s, const QVariant& v) { s.setter(Qt::WindowStates(Qt::WindowState(v.toInt()))); }               \
  }

std::vector<PrefRow> LayoutRows() {
  const QByteArray frame("saved frame");  // printable, so the second process can print it
  // Each changed value differs from its default, and the zooms 1.5 and 0.25 are exact in binary,
  // so their text stays the same through the store.
  return {
      PREF_ROW("SecondaryDisplayVisible", secondaryDisplayVisible, setSecondaryDisplayVisible, toBool, false, true),
      PREF_ROW("SecondaryDisplayLastScreenCount", secondaryDisplayLastScreenCount, setkSecondaryDisplayLastScreenCount,
               toInt, 0, 2),
      PREF_ROW("SecondaryDisplayWindowGeometry", secondaryDisplayWindowGeometry, setSecondaryDisplayWindowGeometry,
               toByteArray, QByteArray(), frame),
      STATE_ROW("SecondaryDisplayWindowState", secondaryDisplayWindowState, setSecondaryDisplayWindowState, 2, 4),
      PREF_ROW("SecondaryDisplayGridViewZoom", secondaryDisplayGridViewZoom, setSecondaryDisplayGridViewZoom, toInt, 7,
               3),
      PREF_ROW("SecondaryDisplayDetailViewZoom", secondaryDisplayDetailViewZoom, setSecondaryDisplayDetailViewZoom,
               toFloat, 0.0f, 1.5f),
      PREF_ROW("SecondaryDisplayCompareViewZoom", secondaryDisplayCompareViewZoom, setSecondaryDisplayCompareViewZoom,
               toFloat, 0.0f, 0.25f),
      PREF_ROW("SearchDisplayWindowGeometry", searchDisplayWindowGeometry, setSearchDisplayWindowGeometry, toByteArray,
               QByteArray(), frame),
      STATE_ROW("SearchDisplayWindowState", searchDisplayWindowState, setSearchDisplayWindowState, 0, 2),
      PREF_ROW("SearchDisplayVisible", searchDisplayVisible, setSearchDisplayVisible, toBool, false, true),
      PREF_ROW("LearningHubWindowGeometry", learningHubWindowGeometry, setLearningHubWindowGeometry, toByteArray,
               QByteArray(), frame),
      STATE_ROW("LearningHubWindowState", learningHubWindowState, setLearningHubWindowState, 0, 4),
      PREF_ROW("PasteSettingsDlgGeometry", pasteSettingsDlgGeometry, setPasteSettingsDlgGeometry, toByteArray,
               QByteArray(), frame),
      PREF_ROW("SavePresetDlgGeometry", savePresetDlgGeometry, setSavePresetDlgGeometry, toByteArray, QByteArray(),
               frame),
      PREF_ROW("UpdatePresetDlgGeometry", updatePresetDlgGeometry, setUpdatePresetDlgGeometry, toByteArray,
               QByteArray(), frame),
      PREF_ROW("DisplaySettingsExpanded", displaySettingsExpanded, setDisplaySettingsExpanded, toBool, false, true),
      PREF_ROW("ToolWellButtonLabelsVisible", toolWellButtonLabelsVisible, setToolWellButtonLabelsVisible, toBool, true,
               false),
  };
}
#undef STATE_ROW

TEST_F(SettingsTest, LayoutPreferencesOnAnEmptyStore) {
  HMSettings settings;
  settings.load();
  for (const PrefRow& row : LayoutRows()) EXPECT_EQ(row.get(settings), row.defaultValue) << row.key;
  EXPECT_EQ(settings.getHorzSplitterSizes(), (Sizes{312, 400, 312}));
  EXPECT_EQ(settings.hdrDlgSplitterSizes(), (Sizes{756, 260}));
  // The filmstrip starts closed, which gives it a size of 0; with its flag set and still no stored
  // sizes the default becomes 160.
  EXPECT_EQ(settings.getVertSplitterSizes(), (Sizes{600, 0}));
  settings.setFilmstripExpanded(true);
  EXPECT_EQ(settings.getVertSplitterSizes(), (Sizes{600, 160}));
}

TEST_F(SettingsTest, LayoutPreferencesAreWrittenAtOnceAndSurviveARestart) {
  {
    HMSettings settings;
    settings.load();
    for (const PrefRow& row : LayoutRows()) {
      row.set(settings, row.changed);
      EXPECT_TRUE(settings.store()->contains(row.key)) << row.key << " is direct";
    }
    // Neither the first nor the last size is 0, so both panels stay open and the child looks under
    // the same key.
    settings.setHorzSplitterSizes({250, 900, 300});
    settings.setHDRDlgSplitterSizes({500, 400});
    settings.store()->sync();
  }
  QMap<QString, QString> read = prefstest::ReadInNewProcess("LayoutChild.DISABLED_PrintLayoutPreferences");
  for (const PrefRow& row : LayoutRows()) EXPECT_EQ(read.value(row.key), row.changed.toString()) << row.key;
  EXPECT_EQ(read.value("horizontal"), "250,900,300");
  EXPECT_EQ(read.value("hdr"), "500,400");
}

QString Joined(const Sizes& sizes) {
  QStringList list;
  for (int size : sizes) list << QString::number(size);
  return list.join(',');
}

TEST(LayoutChild, DISABLED_PrintLayoutPreferences) {
  apptest::ConfigureEdition();
  HMSettings settings;
  settings.load();
  for (const PrefRow& row : LayoutRows()) prefstest::PrintValue(row.key, row.get(settings).toString());
  prefstest::PrintValue("horizontal", Joined(settings.getHorzSplitterSizes()));
  prefstest::PrintValue("hdr", Joined(settings.hdrDlgSplitterSizes()));
}

// A first size of 0 closes the left panel, a last size of 0 the right one, and the key is chosen
// after that. So 0, 1150, 300 lands under the -Right key, named for the panel still open. With the
// key chosen first, these sizes would overwrite the ones kept for both panels open.
TEST_F(SettingsTest, HorizontalSizesSetThePanelFlagsThenLandUnderTheirKey) {
  struct Case {
    Sizes sizes;
    bool left, right;
    const char* key;
  };
  for (const Case& c : {Case{{250, 900, 300}, true, true, "SplitterSizes-Both"},
                        Case{{0, 1150, 300}, false, true, "SplitterSizes-Right"},
                        Case{{300, 1150, 0}, true, false, "SplitterSizes-Left"},
                        Case{{0, 1450, 0}, false, false, "SplitterSizes-None"}}) {
    zelktest::TempHome home("zelk-layout");  // each case starts with both panels open
    HMSettings settings;
    settings.load();
    // Fills the -Both key with known sizes, which the last check of the loop expects to find
    // again.
    settings.setHorzSplitterSizes({250, 900, 300});
    settings.setHorzSplitterSizes(c.sizes);
    EXPECT_EQ(settings.isLeftSidePanelExpanded(), c.left) << c.key;
    EXPECT_EQ(settings.isRightSidePanelExpanded(), c.right) << c.key;
    EXPECT_EQ(settings.horzSplitterSizesKey(), c.key);
    EXPECT_EQ(settings.store()->value(c.key).toStringList(), QVariant(Joined(c.sizes).split(',')).toStringList());
    EXPECT_EQ(settings.getHorzSplitterSizes(), c.sizes) << c.key;
    EXPECT_EQ(settings.store()->value("SplitterSizes-Both").toStringList().join(','), "250,900,300")
        << "the sizes of both panels open stay as they were";
  }
}

// Closing a panel by its flag moves no sizes. The -Right key has nothing yet, so its default comes
// back, with 312 even for the closed panel; opening the panel again finds the old sizes under
// -Both.
TEST_F(SettingsTest, AfterClosingThePanelTheOtherKeyIsRead) {
  HMSettings settings;
  settings.load();
  settings.setHorzSplitterSizes({250, 900, 300});
  settings.setLeftSidePanelExpanded(false);
  EXPECT_EQ(settings.getHorzSplitterSizes(), (Sizes{312, 400, 312})) << "the -Right key's default";
  settings.setLeftSidePanelExpanded(true);
  EXPECT_EQ(settings.getHorzSplitterSizes(), (Sizes{250, 900, 300}));
}

// The filmstrip rule works one way: a last size of 0 clears the flag, but 120 with the flag off
// leaves it off, and the sizes go under the -Closed key and read back as 700, 120.
TEST_F(SettingsTest, VerticalSizesClearTheFilmstripFlagButNeverSetIt) {
  struct Case {
    bool flagBefore;
    Sizes sizes;
    bool flagAfter;
    const char* key;
  };
  HMSettings settings;
  settings.load();
  for (const Case& c : {Case{true, {700, 0}, false, "SplitterSizes-Filmstrip-Closed"},
                        Case{false, {700, 120}, false, "SplitterSizes-Filmstrip-Closed"},
                        Case{true, {640, 200}, true, "SplitterSizes-Filmstrip-Open"}}) {
    // One HMSettings serves all the cases, so the flag is set each time; the second case leaves it
    // off while the third needs it on.
    settings.setFilmstripExpanded(c.flagBefore);
    settings.setVertSplitterSizes(c.sizes);
    EXPECT_EQ(settings.isFilmstripExpanded(), c.flagAfter) << c.key;
    EXPECT_EQ(settings.vertSplitterSizesKey(), c.key);
    EXPECT_EQ(settings.store()->value(c.key).toStringList().join(','), Joined(c.sizes)) << c.key;
    EXPECT_EQ(settings.getVertSplitterSizes(), c.sizes) << c.key;
  }
}

// An empty list, or one shorter than the splitter's sizes, stores nothing and changes no flag.
TEST_F(SettingsTest, ListsWithoutEverySizeAreNotStored) {
  HMSettings settings;
  settings.load();
  settings.setFilmstripExpanded(true);
  // Taken after the filmstrip flag is set, so that a key for the flag itself cannot count as a
  // change.
  const QStringList before = settings.store()->allKeys();
  // This splitter has three sizes, so these lists are too short. The leading 0 would close the
  // left panel if the flags were changed before the length is tested, and the flag check below
  // would fail.
  for (const Sizes& sizes : {Sizes{}, Sizes{0}, Sizes{0, 500}}) settings.setHorzSplitterSizes(sizes);
  // Two sizes are needed here; a lone 0 is also the last entry of its list, yet it must not close
  // the filmstrip.
  for (const Sizes& sizes : {Sizes{}, Sizes{0}}) settings.setVertSplitterSizes(sizes);
  settings.setHDRDlgSplitterSizes({});
  EXPECT_EQ(settings.store()->allKeys(), before);
  EXPECT_TRUE(settings.isLeftSidePanelExpanded());
  EXPECT_TRUE(settings.isRightSidePanelExpanded());
  EXPECT_TRUE(settings.isFilmstripExpanded());
}

TEST_F(SettingsTest, SizeEntriesThatAreNotNumbersReadAsZero) {
  HMSettings settings;
  settings.load();
  settings.store()->setValue("HDRDlgSplitterSizes", QStringList{"abc", "260"});
  // Both panels are open on an empty store, so -Both is the key the getter reads. An entry has to
  // be a whole decimal number: 0x20 and 12.5 become 0, while the 10 beside them is kept.
  settings.store()->setValue("SplitterSizes-Both", QStringList{"10", "0x20", "12.5"});
  EXPECT_EQ(settings.hdrDlgSplitterSizes(), (Sizes{0, 260}));
  EXPECT_EQ(settings.getHorzSplitterSizes(), (Sizes{10, 0, 0}));
}

}  // namespace
