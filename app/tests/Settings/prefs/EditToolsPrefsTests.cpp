// Editing-tool preferences: the text tool's record on an empty store, its point size kept in
// memory and truncated by the write cycle, both size fields held equal; the direct tool keys;
// the grid spacing kept in hundredths.
#include <cmath>
#include <vector>

#include "PrefsTestSupport.h"
#include "SettingsTestSupport.h"

namespace {

using apptest::SettingsTest;
using prefstest::PrefRow;

#define BOOL_ROW(key, getter, setter, def) PREF_ROW(key, getter, setter, toBool, def, !(def))

std::vector<PrefRow> EditToolsDirectRows() {
  // All of these are written by their setters. The grid spacing is stored as an integer number of
  // hundredths, so its changed value must have at most two decimals: 2.5 is kept as 250 and reads
  // back as 2.5.
  return {
      BOOL_ROW("QuickMaskShowHUD", showQuickMaskHUD, setShowQuickMaskHUD, true),
      PREF_ROW("QuickMaskHUDPosition", getQuickMaskHUDPosition, setQuickMaskHUDPosition, toPoint, QPoint(0, 0),
               QPoint(120, 250)),
      BOOL_ROW("QuickMaskRefineEdge", quickMaskRefineEdge, setQuickMaskRefineEdge, true),
      PREF_ROW("QuickMaskOverlayOpacity", quickMaskOverlayOpacity, setQuickMaskOverlayOpacity, toFloat, 0.5f, 0.75f),
      PREF_ROW("PortraitHUDPosition", getPortraitHUDPosition, setPortraitHUDPosition, toPoint, QPoint(0, 0),
               QPoint(-40, 300)),
      PREF_ROW("TransformBundleGridSpacing", transformBundleGridSpacing, setTransformBundleGridSpacing, toFloat, 0.0f,
               2.5f),
      PREF_ROW("CanvasSizeUnit", getCanvasSizeUnit, setCanvasSizeUnit, toInt, 0, 2),
      PREF_ROW("ChooseFileDialogGridSize", chooseFileDialogGridSize, setChooseFileDialogGridSize, toInt, 0, 5),
      BOOL_ROW("ShowDovraBrushExampleDialog", showDovraBrushExampleDialog, setShowDovraBrushExampleDialog, true),
      BOOL_ROW("DontShowOpenAsLayersDialogKey", dontShowOpenAsLayersDialog, setDontShowOpenAsLayersDialog, false),
      BOOL_ROW("PanoramaInfoMsgDontShowMeThisAgain", panoramaInfoMsgDontShowMeThisAgain,
               setPanoramaInfoMsgDontShowMeThisAgain, false),
      BOOL_ROW("FixedAdjustmentStylesFromBetaRelease", fixedAdjustmentStylesFromBetaRelease,
               setFixedAdjustmentStylesFromBetaRelease, false),
  };
}
#undef BOOL_ROW

// Turns the record into one line, so a single comparison covers all the fields and the child can
// print it as one value.
QString Describe(const _QVTextToolUiProperties& p) {
  // Each arg() call fills the lowest marker still left, so the calls must stay in marker order.
  // The family and text colour go in together through the two-argument form, so a percent sign in
  // a font name is not taken for a marker.
  return QStringLiteral("%1 %2 %3/%4 i%5 b%6 u%7 a%8 ls%9 cs%10 o%11 bg%12 %13 %14")
      .arg(p.fontFamily, p.textColor.name())
      .arg(p.pointSize)
      .arg(p.secondSize)
      .arg(int(p.italic))
      .arg(int(p.bold))
      .arg(int(p.underline))
      .arg(p.alignment)
      .arg(p.lineSpacing)
      .arg(p.characterSpacing)
      .arg(p.opacity)
      .arg(int(p.backgroundFill))
      .arg(p.backgroundOpacity)
      .arg(p.backgroundColor.name());
}

// Each field differs from its default, so one that is not saved or not read shows up in the
// description. The two sizes also differ from each other, 36.7 and 12, to reveal which one is
// kept.
_QVTextToolUiProperties ChangedStyle() {
  _QVTextToolUiProperties p;
  p.fontFamily = "DejaVu Serif";
  p.textColor = QColor("#204080");
  p.pointSize = 36.7f;
  p.secondSize = 12.0f;
  p.italic = p.bold = p.underline = true;
  p.alignment = 3;
  p.lineSpacing = 1.5f;
  p.characterSpacing = 4;
  p.opacity = 80;
  p.backgroundFill = true;
  p.backgroundOpacity = 30;
  p.backgroundColor = QColor("#102030");
  return p;
}

TEST_F(SettingsTest, EditToolPreferencesOnAnEmptyStore) {
  HMSettings settings;
  settings.load();
  // Starts from the changed style, not a fresh record, so the getter has to overwrite each field
  // to produce the default line below.
  _QVTextToolUiProperties style = ChangedStyle();
  settings.getTextToolTextProperties(style);
  EXPECT_EQ(Describe(style), "Arial #ffffff 72/72 i0 b0 u0 a1 ls1 cs0 o100 bg0 50 #ffffff");
  for (const PrefRow& row : EditToolsDirectRows()) EXPECT_EQ(row.get(settings), row.defaultValue) << row.key;
}

// Follows one size through three places: 36.7 in memory, 36 in the store after saving, and 36 in
// both fields after the restart.
TEST_F(SettingsTest, TextStyleHoldsOneSizeAndTheWriteCycleDropsTheFraction) {
  {
    HMSettings settings;
    settings.load();
    settings.setTextToolTextProperties(ChangedStyle());
    _QVTextToolUiProperties held;
    settings.getTextToolTextProperties(held);
    EXPECT_EQ(held.pointSize, 36.7f);
    EXPECT_EQ(held.secondSize, 36.7f) << "the second size follows the point size";
    // The default family is still stored although the style in memory has changed; the text record
    // waits for saveToDisk.
    EXPECT_EQ(settings.store()->value("TextTool/TextToolFontFamilyName").toString(), "Arial") << "cached";
    for (const PrefRow& row : EditToolsDirectRows()) row.set(settings, row.changed);
    EXPECT_EQ(settings.saveToDisk(), 0);
    // The fraction is cut off, not rounded: 36.7 gives 36, where rounding would give 37. Flags are
    // stored as the integers 0 and 1.
    EXPECT_EQ(settings.store()->value("TextTool/TextToolTextPointSize").toInt(), 36);
    EXPECT_EQ(settings.store()->value("TextTool/TextToolTextBold").toInt(), 1);
    EXPECT_FALSE(settings.store()->contains("TextToolFontFamilyName")) << "kept in the group only";
  }
  QMap<QString, QString> read = prefstest::ReadInNewProcess("EditToolsChild.DISABLED_PrintEditTools");
  EXPECT_EQ(read.value("style"), "DejaVu Serif #204080 36/36 i1 b1 u1 a3 ls1.5 cs4 o80 bg1 30 #102030");
  for (const PrefRow& row : EditToolsDirectRows()) EXPECT_EQ(read.value(row.key), row.changed.toString()) << row.key;
}

// Reads the style back through the same getter and Describe, so the parent can compare it with one
// literal line.
TEST(EditToolsChild, DISABLED_PrintEditTools) {
  apptest::ConfigureEdition();
  HMSettings settings;
  settings.load();
  _QVTextToolUiProperties style;
  settings.getTextToolTextProperties(style);
  prefstest::PrintValue("style", Describe(style));
  for (const PrefRow& row : EditToolsDirectRows()) prefstest::PrintValue(row.key, row.get(settings).toString());
}

TEST_F(SettingsTest, StoredStyleFlagsAreTrueForAnyNonZeroInteger) {
  HMSettings settings;
  settings.load();
  // Set behind the settings object's back, so readSettings() has to run again before the getter
  // can see them. Both 7 and -1 must count as true; underline is left alone and stays false.
  settings.store()->setValue("TextTool/TextToolTextItalics", 7);
  settings.store()->setValue("TextTool/TextToolTextBold", -1);
  // Reading accepts a fraction, even as text: 18.5 arrives whole in both size fields. The fraction
  // is lost on writing, not on reading.
  settings.store()->setValue("TextTool/TextToolTextPointSize", QStringLiteral("18.5"));
  settings.readSettings();
  _QVTextToolUiProperties style;
  settings.getTextToolTextProperties(style);
  EXPECT_TRUE(style.italic);
  EXPECT_TRUE(style.bold);
  EXPECT_FALSE(style.underline);
  EXPECT_EQ(style.pointSize, 18.5f);
  EXPECT_EQ(style.secondSize, 18.5f);
}

// Hundredths of the spacing, two decimals kept even where single precision falls just below.
TEST_F(SettingsTest, GridSpacingKeepsTwoDecimals) {
  // The stored integer is listed next to the input because the reading step is checked against it:
  // 0.129 is stored as 12 and must read back as 0.12, not 0.129.
  struct Case {
    float spacing;
    int stored;
  };
  HMSettings settings;
  settings.load();
  // 0.129 and 0.999 show that further decimals are cut, giving 12 and 99, not 13 and 100. The
  // float 0.29 is really about 0.28999999, so plain truncation of its hundredfold would give 28;
  // the expected 29 rules that out. The same holds for 1.15 and, with the sign turned, for -0.29.
  for (Case c : {Case{2.5f, 250}, Case{0.129f, 12}, Case{0.999f, 99}, Case{0.29f, 29}, Case{1.15f, 115}, Case{0.0f, 0},
                 Case{-0.29f, -29}}) {
    settings.setTransformBundleGridSpacing(c.spacing);
    EXPECT_EQ(settings.store()->value("TransformBundleGridSpacing").toInt(), c.stored) << c.spacing;
    EXPECT_FLOAT_EQ(settings.transformBundleGridSpacing(), float(c.stored * 0.01)) << c.spacing;
  }
}

}  // namespace
