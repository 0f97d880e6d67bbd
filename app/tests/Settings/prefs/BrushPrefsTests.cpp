// Brush and tool preferences: defaults of an empty store, cached values saved by the write
// cycle (two of them never), codes read back whatever sign they were stored with, and the
// nested tool groups' keys.
#include <vector>

#include "PrefsTestSupport.h"
#include "SettingsTestSupport.h"

namespace {

using apptest::SettingsTest;
using prefstest::PrefRow;

// Codes pass through uint in both directions, so the default, the getter's result and the text
// printed by the child are all unsigned. A code with its top bit set then compares as one positive
// number: 0xF0E0D0C0 prints as 4041265344, not as a negative value. Type is the enumeration that
// the setter expects.
#define CODE_ROW(key, getter, setter, Type, def, changed)                                                              \
  PrefRow {                                                                                                            \
    key, QVariant(uint(def)), QVariant(uint(changed)), [](const HMSettings& s) { return QVariant(uint(s.getter())); }, \
        [](HMSettings& s, const QVariant& v) { s.setter(Type(v.toUInt())); }                                           \
  }
// The changed value is the negated default, so a boolean row cannot be written with two equal
// values that would make the restart test pass without a save.
#define BOOL_ROW(key, getter, setter, def) PREF_ROW(key, getter, setter, toBool, def, !(def))

// Saved by the write cycle.
std::vector<PrefRow> SavedRows() {
  // Two changed codes, 0xF0E0D0C0 and 0xFFFFFFFF, do not fit in a signed 32-bit integer. They
  // check that the full width survives the trip through the store, even if the number is kept
  // there as a negative one.
  return {
      CODE_ROW("MaskingBrushMode", maskingBrushMode, setMaskingBrushMode, QVBrushMode, HMFourCC("pOUT"),
               HMFourCC("ptIN")),
      PREF_ROW("SmartBrushTransition", smartBrushTransition, setSmartBrushTransition, toInt, 10, 12),
      PREF_ROW("SmartBrushThreshold", smartBrushThreshold, setSmartBrushThreshold, toInt, 4, 6),
      CODE_ROW("RefineBrushMode", refineBrushMode, setRefineBrushMode, QVBrushMode, HMFourCC("pOUT"), 0xF0E0D0C0u),
      PREF_ROW("RefineBrushSize", refineBrushSize, setRefineBrushSize, toInt, 50, 70),
      BOOL_ROW("RefineBrushUsesColorDecontamination", refineBrushUsesColorDecontamination,
               setRefineBrushUsesColorDecontamination, false),
      CODE_ROW("BlurBrushMode", blurBrushMode, setBlurBrushMode, QVBrushMode, HMFourCC("eras"), HMFourCC("ptIN")),
      PREF_ROW("BlurBrushSize", blurBrushSize, setBlurBrushSize, toInt, 50, 80),
      PREF_ROW("BlurBrushAmount", blurBrushAmount, setBlurBrushAmount, toInt, 30, 40),
      CODE_ROW("ChiselBrushMode", chiselBrushMode, setChiselBrushMode, QVBrushMode, 1884247380u, 0xFFFFFFFFu),
      PREF_ROW("ChiselBrushSize", chiselBrushSize, setChiselBrushSize, toInt, 20, 25),
      PREF_ROW("ChiselBrushAmount", chiselBrushAmount, setChiselBrushAmount, toInt, 10, 15),
      BOOL_ROW("PressureControlsBrushSize", pressureControlsBrushSize, setPressureControlsBrushSize, false),
      BOOL_ROW("PressureControlsOpacity", pressureControlsOpacity, setPressureControlsOpacity, false),
      BOOL_ROW("PressureControlsRetouchBrushSize", pressureControlsRetouchBrushSize,
               setPressureControlsRetouchBrushSize, false),
      BOOL_ROW("PressureControlsCloneStampSize", pressureControlsCloneStampSize, setPressureControlsCloneStampSize,
               false),
      BOOL_ROW("PressureControlsHealingBrushSize", pressureControlsHealingBrushSize,
               setPressureControlsHealingBrushSize, false),
      BOOL_ROW("PressureControlsQuickMaskBrushSize", pressureControlsQuickMaskBrushSize,
               setPressureControlsQuickMaskBrushSize, false),
      BOOL_ROW("PressureControlsRefineBrushSize", pressureControlsRefineBrushSize, setPressureControlsRefineBrushSize,
               false),
      PREF_ROW("MaskingBugOpacity", maskingBugOpacity, setMaskingBugOpacity, toInt, 100, 60),
      BOOL_ROW("MaskingBugStampPresetVisible", isMaskingBugStampPresetButtonVisible,
               setMaskingBugStampPresetButtonVisible, false),
      BOOL_ROW("ContentAwareBrushEnabled", contentAwareBrushEnabled, setContentAwareBrushEnabled, true),
      PREF_ROW("RedEyeToolSize", redEyeToolSize, setRedEyeToolSize, toInt, 50, 35),
      CODE_ROW("MaskToggleMode", currentMaskMode, setCurrentMaskMode, QVPreviewContentMode, HMFourCC("cmSG"),
               HMFourCC("cmRB")),
      {"ScrollingControls", QVariant(0), QVariant(3),
       [](const HMSettings& s) { return QVariant(int(s.scrollingControlsOption())); },
       [](HMSettings& s, const QVariant& v) { s.setScrollingControlsOption(HMScrollingControlsOption(v.toInt())); }},
  };
}

// Read at start, never saved: a change lasts for the running process.
std::vector<PrefRow> ProcessRows() {
  // These rows stay apart from SavedRows because the restart test expects the opposite outcome for
  // them: the getter returns the change in this process, but the next process does not see it.
  return {
      CODE_ROW("QuickMaskBrushMode", quickMaskBrushMode, setQuickMaskBrushMode, QVBrushMode, HMFourCC("pOUT"),
               HMFourCC("ptIN")),
      PREF_ROW("LastSelectedTool", lastSelectedTool, setLastSelectedTool, toString, QStringLiteral("ButtonPanTool"),
               QStringLiteral("ButtonCropTool")),
  };
}
#undef CODE_ROW
#undef BOOL_ROW

// Runs the getters straight after load(), with no setter called before, so the values can come
// from nowhere but the defaults.
TEST_F(SettingsTest, BrushPreferencesOnAnEmptyStore) {
  HMSettings settings;
  settings.load();
  for (const PrefRow& row : SavedRows()) EXPECT_EQ(row.get(settings), row.defaultValue) << row.key;
  for (const PrefRow& row : ProcessRows()) EXPECT_EQ(row.get(settings), row.defaultValue) << row.key;
  EXPECT_EQ(uint(settings.currentNestedTool("Retouch")), 1347712366u) << "'PTun': nothing saved";
}

// Changes both tables in one settings object and saves once. The child's output then separates the
// two groups: saved rows come back changed, while the process rows come back as whatever the store
// held or as their default.
TEST_F(SettingsTest, BrushPreferencesWaitForTheWriteCycleAndTwoNeverReachTheStore) {
  {
    HMSettings settings;
    settings.load();
    for (const PrefRow& row : SavedRows()) row.set(settings, row.changed);
    for (const PrefRow& row : ProcessRows()) row.set(settings, row.changed);
    for (const PrefRow& row : ProcessRows()) EXPECT_EQ(row.get(settings), row.changed) << row.key;
    // The row set 80 just before; 50 is the default that load() left in the store. The setter
    // alone does not reach it.
    EXPECT_EQ(settings.store()->value("BlurBrushSize").toInt(), 50) << "cached until the write cycle";
    // Written behind the settings object's back, while its cached mode is 'ptIN'. If the write
    // cycle saved this mode, it would overwrite 'eras' and the child would print the wrong code.
    // The line has to come before saveToDisk for that to be tested.
    settings.store()->setValue("QuickMaskBrushMode", int(HMFourCC("eras")));
    EXPECT_EQ(settings.saveToDisk(), 0);
    // Neither load() nor saveToDisk() creates this key, unlike BlurBrushSize, whose default is in
    // the store after loading. The child below consequently falls back to "ButtonPanTool".
    EXPECT_FALSE(settings.store()->contains("LastSelectedTool")) << "never written";
  }
  QMap<QString, QString> read = prefstest::ReadInNewProcess("BrushChild.DISABLED_PrintBrushPreferences");
  // The child prints QVariant text, so both sides are compared as strings: codes as unsigned
  // decimals, booleans as "true" or "false".
  for (const PrefRow& row : SavedRows()) EXPECT_EQ(read.value(row.key), row.changed.toString()) << row.key;
  EXPECT_EQ(read.value("QuickMaskBrushMode"), QString::number(HMFourCC("eras"))) << "read at start";
  EXPECT_EQ(read.value("LastSelectedTool"), "ButtonPanTool");
}

// Prints both tables in the fresh process. It has to use the same keys as the parent's loops,
// because the parent looks each value up by key and a missing line would give an empty string.
TEST(BrushChild, DISABLED_PrintBrushPreferences) {
  apptest::ConfigureEdition();
  HMSettings settings;
  settings.load();
  for (const PrefRow& row : SavedRows()) prefstest::PrintValue(row.key, row.get(settings).toString());
  for (const PrefRow& row : ProcessRows()) prefstest::PrintValue(row.key, row.get(settings).toString());
}

// All four variants stand for the same 32 bits. Read as signed, 0xF0E0D0C0 is 4041265344 -
// 4294967296 = -253701952, so the signed and unsigned numbers and both of their text forms must
// end up as one code.
TEST_F(SettingsTest, CodesReadBackWhicheverSignTheyWereStoredWith) {
  for (QVariant stored : {QVariant(int(0xF0E0D0C0u)), QVariant(0xF0E0D0C0u), QVariant(QStringLiteral("4041265344")),
                          QVariant(QStringLiteral("-253701952"))}) {
    // A new home for each pass gives each variant an empty store, so a value left by the previous
    // pass cannot stand in for one that failed to load.
    zelktest::TempHome home("zelk-brush");
    {
      // The inner block writes, syncs and lets go of the store before HMSettings is created. The
      // brush mode is cached, so it has to be in the file by the time load() reads it.
      auto store = Store();
      store->setValue("BlurBrushMode", stored);
      store->sync();
    }
    HMSettings settings;
    settings.load();
    EXPECT_EQ(uint(settings.blurBrushMode()), 0xF0E0D0C0u) << stored.toString().toStdString();
  }
}

// Nested tools are direct: the setter's value is in the store at once, and the getter sees a later
// change to the store without another load().
TEST_F(SettingsTest, NestedToolGroupsUseTheLowerCaseNameAndConvertText) {
  HMSettings settings;
  settings.load();
  settings.setCurrentNestedTool("Retouch", KTZPreviewerToolName(HMFourCC("P2he")));
  EXPECT_EQ(settings.store()->value("CurrentNestedTool-retouch").toUInt(), HMFourCC("P2he"));
  // Set as "Retouch" but read as "retouch" and "RETOUCH": the group name is put in lower case on
  // both paths, so any spelling reaches the one key.
  EXPECT_EQ(uint(settings.currentNestedTool("retouch")), HMFourCC("P2he"));
  EXPECT_EQ(uint(settings.currentNestedTool("RETOUCH")), HMFourCC("P2he"));
  // Replaces the number with its decimal text under the same key. The getter must convert it and
  // not fall back to 'PTun', the answer for a group with nothing stored.
  settings.store()->setValue("CurrentNestedTool-retouch", QStringLiteral("1345479539"));
  EXPECT_EQ(uint(settings.currentNestedTool("Retouch")), HMFourCC("P2cs")) << "text of a number is converted";
  // Crop was never set, so it still gives the default: one group's choice does not leak into
  // another.
  EXPECT_EQ(uint(settings.currentNestedTool("Crop")), HMFourCC("PTun"));
}

}  // namespace
