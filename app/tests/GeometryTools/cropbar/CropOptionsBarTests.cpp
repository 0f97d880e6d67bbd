// The crop bar's own bindings over a tool that records what it is asked: each control's signal
// reaches the tool with its value or unit code, the unit lists' positions map to codes and back
// (codes and positions not listed fall back to pixels), a refresh from the tool emits nothing,
// a preset entry's data that is no pair is ignored, the guides and their options chosen without a
// tool are kept, and the switches of the controls turn the right ones on and off.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QAction>
#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QMenu>
#include <QSignalSpy>
#include <QStringList>
#include <QToolButton>

#include <functional>
#include <string>
#include <vector>

#include "HMCropOptionsBar.h"
#include "HMSettings.h"
#include "KTZCropDimensionUnits.h"
#include "KTZCropPresetIndex.h"
#include "KTZCropPresets.h"
#include "KTZCropToolData.h"
#include "KTZCropToolCtrlr.h"
#include "SettingsTestSupport.h"
#include "ZarvoButton.h"
#include "ZarvoWidthHeightWidget.h"
#include "ZelkTestSupport.h"

namespace {

// Stands in for the real tool: the overridden actions append one line to `calls` with the argument
// that came in, and change nothing else. A bool prints as 1 or 0, and a float is widened to double
// before printing, so 12.5 reads "12.5". Since nothing is passed back to the bar, what a test
// finds in `calls` is what the bar asked for, in the order it asked.
struct RecordingCropTool : KTZCropToolCtrlr {
  QStringList calls;
  void SetPreset(const KTZCropPresetIndex& p) override {
    calls << QStringLiteral("preset %1 %2").arg(p.category).arg(p.index);
  }
  // Goes by the category alone, whatever the index. This answer parts the entry that opens the
  // dialog from the entries that are presets. Being a question, it is not recorded, so the
  // expected lists hold actions only.
  bool IsManageSizePreset(const KTZCropPresetIndex& p) const override {
    return p.category == QLatin1String(kKTZCropCategoryManage);
  }
  void CustomSizesDone(bool changed) override { calls << QStringLiteral("sizes done %1").arg(changed); }
  // Recorded but without effect on the bar; the custom sizes test needs it to see that a refresh
  // comes before the dialog's outcome is reported.
  void RefreshTOB() override { calls << QStringLiteral("refresh"); }
  bool GetLoadDocumentSizePresets() const override { return false; }
  void SetWidth(float v) override { calls << QStringLiteral("width %1").arg(double(v)); }
  void SetHeight(float v) override { calls << QStringLiteral("height %1").arg(double(v)); }
  void ToggleWidthHeight() override { calls << QStringLiteral("swap"); }
  void SetDimensionUnits(int u) override { calls << QStringLiteral("units %1").arg(u); }
  void SetResolution(float v) override { calls << QStringLiteral("resolution %1").arg(double(v)); }
  void SetResolutionUnits(int u) override { calls << QStringLiteral("resolution units %1").arg(u); }
  void SetLevelState(bool on) override { calls << QStringLiteral("level %1").arg(on); }
  void SetAngle(float d) override { calls << QStringLiteral("angle %1").arg(double(d)); }
  void AngleChanging(float d) override { calls << QStringLiteral("angle changing %1").arg(double(d)); }
  void RotateDocument(int d) override { calls << QStringLiteral("turn %1").arg(d); }
  void SetContentAware(bool on) override { calls << QStringLiteral("fill %1").arg(on); }
  void SetOverlayType(KTZCropOverlayType t) override { calls << QStringLiteral("guides %1").arg(int(t)); }
  void SetOverlayAutoHide(bool on) override { calls << QStringLiteral("auto-hide %1").arg(on); }
  void SetOverlayFlipVertical(bool on) override { calls << QStringLiteral("flip vertical %1").arg(on); }
  void SetOverlayFlipHorizontal(bool on) override { calls << QStringLiteral("flip horizontal %1").arg(on); }
  void ToggleLockCrop() override { calls << QStringLiteral("lock"); }
  void Reset() override { calls << QStringLiteral("reset"); }
  void Apply() override { calls << QStringLiteral("apply"); }
  void Cancel() override { calls << QStringLiteral("cancel"); }
};

// A new fixture is built for each test, and its members exist before SetUp runs. They are
// destroyed in reverse order, so `drained` goes while `home` is still there; keep them declared in
// this order.
class CropOptionsBarTest : public ::testing::Test {
 protected:
  void SetUp() override { apptest::ConfigureEdition(); }
  zelktest::TempHome home{"zelk-cropoptionsbar"};
  apptest::SettingsWritesDrained drained;
};

// One bar and one tool serve all the rows, so the order of the rows counts where a control
// toggles: the horizontal flip is triggered twice and must give 1, then 0. The codes are written
// as plain numbers to pin their values: position 2 gives 300, position 3 gives 350, and position
// 9, which is not in the list, gives 100 for pixels.
TEST_F(CropOptionsBarTest, EachSignalReachesTheToolWithItsValueOrCode) {
  RecordingCropTool tool;
  HMCropOptionsBar bar(nullptr, &tool);
  const struct {
    std::function<void()> act;
    const char* call;
  } rows[] = {
      {[&] { emit bar.widthChangedSignal(12.5); }, "width 12.5"},
      {[&] { emit bar.heightChangedSignal(7.25); }, "height 7.25"},
      {[&] { emit bar.flipWidthHeightClickedSignal(); }, "swap"},
      {[&] { emit bar.dimensionUnitsChangedSignal(2); }, "units 300"},
      {[&] { emit bar.dimensionUnitsChangedSignal(3); }, "units 350"},
      {[&] { emit bar.dimensionUnitsChangedSignal(9); }, "units 100"},
      {[&] { emit bar.resolutionChangedSignal(240); }, "resolution 240"},
      {[&] { emit bar.resolutionUnitsChangedSignal(1); }, "resolution units 2"},
      {[&] { emit bar.resolutionUnitsChangedSignal(5); }, "resolution units 1"},
      {[&] { bar.levelButton()->click(); }, "level 1"},
      {[&] { emit bar.angleChangedSignal(-3.5); }, "angle -3.5"},
      {[&] { emit bar.angleChangingSignal(2.5); }, "angle changing 2.5"},
      {[&] { bar.resetButton()->click(); }, "reset"},
      {[&] { bar.onCropLockClickedSlot(); }, "lock"},
      {[&] { bar.overlayAutoHideAction()->trigger(); }, "auto-hide 1"},
      {[&] { bar.overlayFlipVerticalAction()->trigger(); }, "flip vertical 1"},
      {[&] { bar.overlayFlipHorizontalAction()->trigger(); }, "flip horizontal 1"},
      {[&] { bar.overlayFlipHorizontalAction()->trigger(); }, "flip horizontal 0"},
      {[&] { bar.rotateCWButton()->click(); }, "turn 90"},
      {[&] { bar.rotateCCWButton()->click(); }, "turn -90"},
      {[&] { emit bar.contentAwareStateChanged(Qt::Checked); }, "fill 1"},
      {[&] { emit bar.applyClickedSignal(); }, "apply"},
      {[&] { emit bar.cancelClickedSignal(); }, "cancel"},
      {[&] { bar.overlayBox()->setCurrentIndex(kKTZCropOverlayDiagonal); }, "guides 2"},
  };
  for (const auto& row : rows) {
    // Cleared before each act, so calls from building the bar or from the row before are not
    // counted.
    tool.calls.clear();
    row.act();
    // The whole list is compared, so a control that reaches the tool twice, or also calls
    // something else, fails as surely as one that reaches it not at all.
    EXPECT_EQ(tool.calls, QStringList{QLatin1String(row.call)}) << row.call;
  }
  // The bar's controls reach nothing once the tool is gone from it.
  bar.setCropToolCtrlr(nullptr);
  tool.calls.clear();
  emit bar.applyClickedSignal();
  emit bar.widthChangedSignal(3.0);
  EXPECT_TRUE(tool.calls.isEmpty());
}

TEST_F(CropOptionsBarTest, UnitPositionsMapToCodesAndARefreshEmitsNothing) {
  RecordingCropTool tool;
  HMCropOptionsBar bar(nullptr, &tool);
  // The last two codes have no place in the list and must show as position 0. The -1 row follows
  // percent, so there the box really has to move from 4 back to 0.
  const struct {
    int code, position;
  } units[] = {{kKTZCropUnitsPixels, 0}, {kKTZCropUnitsInches, 1}, {kKTZCropUnitsCentimeters, 2},
               {kKTZCropUnitsMillimeters, 3}, {kKTZCropUnitsPercent, 4}, {-1, 0}, {kKTZCropUnitsRatio, 0}};
  for (const auto& u : units) {
    EXPECT_EQ(bar.dimensionUnitsToIndex(u.code), u.position) << u.code;
    bar.updateDimensionUnits(u.code);
    EXPECT_EQ(bar.sizeFields()->unitsBox()->currentIndex(), u.position) << u.code;
  }
  EXPECT_EQ(bar.indexToDimensionUnits(-1), kKTZCropUnitsPixels);
  // Resolution codes are one more than their positions: code 2 sits at position 1. Code 7 is not
  // listed and falls to position 0.
  EXPECT_EQ(bar.resolutionUnitsToIndex(2), 1);
  EXPECT_EQ(bar.resolutionUnitsToIndex(7), 0);
  EXPECT_EQ(bar.indexToResolutionUnits(1), 2);
  // What the tool shows comes back as no signal and no call.
  std::vector<std::unique_ptr<QSignalSpy>> spies;
  // These three signals share one signature, which lets their pointers sit in one braced list; the
  // other three are spied on one by one. The spies are held by pointer because a QSignalSpy, being
  // a QObject, can be neither copied nor moved into the vector.
  for (const auto& signal : {&ZarvoCropOptionsBar::widthChangedSignal, &ZarvoCropOptionsBar::heightChangedSignal,
                             &ZarvoCropOptionsBar::angleChangedSignal})
    spies.push_back(std::make_unique<QSignalSpy>(&bar, signal));
  QSignalSpy levels(&bar, &ZarvoCropOptionsBar::levelClickedSignal);
  QSignalSpy guides(&bar, &ZarvoCropOptionsBar::overlayTypeChangedSignal);
  QSignalSpy presets(&bar, &ZarvoCropOptionsBar::presetChangedSignal);
  // The unit updates above ran before the spies existed; from here on both the spies and `calls`
  // cover the same refreshes.
  tool.calls.clear();
  bar.updateWidth(120.0f);
  bar.updateHeight(80.0f);
  bar.updateAngle(4.0);
  bar.updateLevel(true);
  bar.updateContentAware(true);
  bar.updateOverlayType(kKTZCropOverlayGoldenSpiral);
  bar.updateResolution(150);
  bar.updateResolutionUnits(2);
  bar.loadPresetCombo(false);
  bar.setCurrentPresetAndBlockSignals(1);
  for (const auto& spy : spies) EXPECT_EQ(spy->count(), 0);
  EXPECT_EQ(levels.count() + guides.count() + presets.count(), 0);
  EXPECT_TRUE(tool.calls.isEmpty()) << tool.calls.join(QStringLiteral(", ")).toStdString();
  // The values did arrive, so the silence checked above is not that of updates that did nothing.
  EXPECT_TRUE(bar.isLevelChecked());
  EXPECT_EQ(bar.overlayBox()->currentIndex(), int(kKTZCropOverlayGoldenSpiral));
  EXPECT_EQ(bar.sizeFields()->widthField()->value(), 120.0);
}

TEST_F(CropOptionsBarTest, PresetEntriesReachTheToolByTheirDataAndTheCustomSizesEntryOpensTheDialog) {
  RecordingCropTool tool;
  HMCropOptionsBar bar(nullptr, &tool);
  // The data is a list of category and index. A list of one item and a plain string are no such
  // pair and are dropped. "many" is not a number, but the pair is complete, so it is passed on
  // with index 0.
  const struct {
    const char* text;
    QVariant data;
  } entries[] = {
      {"2 x 3", HMCropOptionsBar::presetItemData({QStringLiteral("Ratio"), 1, false})},
      {"mine", HMCropOptionsBar::presetItemData({QStringLiteral("User"), 0, false})},
      {"one item", QStringList{QStringLiteral("Ratio")}},
      {"no number", QStringList{QStringLiteral("User"), QStringLiteral("many")}},
      {"no list", QStringLiteral("Ratio 1")},
      {"sizes", HMCropOptionsBar::presetItemData(KTZCropPresetIndex{QStringLiteral("Manage Custom Sizes"), 0, false})},
  };
  QList<QAction*> actions;
  for (const auto& entry : entries) {
    // The test puts these actions in the menu itself, so the bar has to work from the data of the
    // action triggered, not from a list it filled.
    QAction* action = bar.presetMenu()->addAction(QString::fromLatin1(entry.text));
    action->setData(entry.data);
    actions << action;
  }
  bool changes = false;
  int runs = 0;
  // Takes the place of the dialog for every bar, as the hook is static. It captures `changes` and
  // `runs` by reference, so flipping `changes` later alters its answer without setting it again.
  HMCropOptionsBar::setCustomSizesForTesting([&] {
    ++runs;
    return changes;
  });
  const struct {
    int position;
    QStringList calls;
  } rows[] = {{0, {"preset Ratio 1"}},
              {1, {"preset User 0"}},
              {2, {}},
              {3, {"preset User 0"}},
              {4, {}},
              {5, {"refresh", "sizes done 0"}}};
  for (const auto& row : rows) {
    tool.calls.clear();
    actions.at(row.position)->trigger();
    EXPECT_EQ(tool.calls, row.calls) << row.position;
  }
  // Six entries were triggered and only the last may open the dialog.
  EXPECT_EQ(runs, 1);
  changes = true;
  tool.calls.clear();
  actions.at(5)->trigger();
  // The refresh comes whether or not the sizes changed; only the flag after it differs. The extra
  // parentheses keep the macro from splitting its arguments at the comma inside the braces.
  EXPECT_EQ(tool.calls, (QStringList{"refresh", "sizes done 1"}));
  // The hook refers to locals of this test, so it must be emptied before they go out of scope.
  HMCropOptionsBar::setCustomSizesForTesting({});
}

TEST_F(CropOptionsBarTest, ThePresetMenuHoldsItsGroupsPartedBySeparatorsWithTheCropsPresetChecked) {
  // One custom size and one custom ratio of the user's.
  KTZCropToolData size(QStringLiteral("Card"), 3, 2, kKTZCropUnitsInches, KTZCropToolData::kCropModeDimensions);
  KTZCropToolData ratio(QStringLiteral("Wide"), 7, 2, kKTZCropUnitsRatio, KTZCropToolData::kCropModeRatio);
  ASSERT_EQ(KTZCropPresets::getInstance()->setCustomPresetList({&size, &ratio}), 0);
  HMCropOptionsBar bar;
  // Writes the menu as it stands at the call, one string per action: "-" for a separator,
  // otherwise the text and the data joined by a slash, as in "2 x 3 Ratio/1". An entry that cannot
  // be checked is marked "(no preset)".
  const auto layout = [&bar] {
    QStringList rows;
    for (QAction* action : bar.presetMenu()->actions())
      rows << (action->isSeparator() ? QStringLiteral("-")
                                     : action->text() + (action->isCheckable() ? QString() : QStringLiteral(" (no preset)")) +
                                           QStringLiteral(" ") + action->data().toStringList().join(QLatin1Char('/')));
    return rows;
  };
  bar.loadPresetCombo(false);
  EXPECT_EQ(layout(), (QStringList{"Freeform Freeform/0", "Original Ratio Freeform/1", "-", "1 x 1 Ratio/0",
                                   "2 x 3 Ratio/1", "4 x 5 Ratio/2", "16 x 9 Ratio/3", "-", "4 x 6 inches Size/0",
                                   "5 x 7 inches Size/1", "8 x 10 inches Size/2", "13 x 19 inches Size/3", "-",
                                   "Card User/0", "Wide User/1", "-", "Custom Custom/0",
                                   "Manage Custom Sizes... (no preset) Manage Custom Sizes/0"}));
  // The document size's: no ratios, no "Custom".
  bar.loadPresetCombo(true);
  // "Original Ratio" goes too, though its category is Freeform, and so does the user's "Wide",
  // which is a ratio. The second load replaces the entries of the first instead of adding to them.
  EXPECT_EQ(layout(), (QStringList{"Freeform Freeform/0", "-", "4 x 6 inches Size/0", "5 x 7 inches Size/1",
                                   "8 x 10 inches Size/2", "13 x 19 inches Size/3", "-", "Card User/0", "-",
                                   "Manage Custom Sizes... (no preset) Manage Custom Sizes/0"}));
  // Each entry's data finds its preset again; the entries of no preset find none.
  KTZCropPresets* presets = KTZCropPresets::getInstance();
  // The misses cover an index just past the end (User has 0 and 1, Ratio 0 to 3), a negative one,
  // and the two categories that appear in the menu with no preset behind them.
  const struct {
    const char* category;
    int index;
    const char* name;  // null: none
  } lookups[] = {{"Freeform", 0, "Freeform"}, {"Freeform", 1, "Original Ratio"}, {"Ratio", 3, "16 x 9"},
                 {"Size", 0, "4 x 6 inches"}, {"User", 1, "Wide"},  {"User", 2, nullptr},
                 {"Ratio", 4, nullptr},      {"Custom", 0, nullptr}, {"Manage Custom Sizes", 0, nullptr},
                 {"Ratio", -1, nullptr}};
  for (const auto& l : lookups) {
    // The caller owns the copy and has to dispose of it; null means there is no such preset.
    KTZCropToolData* found = presets->getPresetCopy(QString::fromLatin1(l.category), l.index);
    EXPECT_EQ(found ? found->presetName().toStdString() : std::string("none"), l.name ? l.name : "none")
        << l.category << " " << l.index;
    if (found) KTZCropPresets::dispose({found});
  }
  // The entry shown is the one checked, named on the button, without a signal.
  QSignalSpy chosen(&bar, &ZarvoCropOptionsBar::presetChangedSignal);
  // The full list has to be back first: in the document size's list, place 3 is "8 x 10 inches".
  bar.loadPresetCombo(false);
  bar.setCurrentPresetAndBlockSignals(3);  // "2 x 3": places leave the separators out
  EXPECT_EQ(bar.currentPresetText(), QStringLiteral("2 x 3"));
  EXPECT_EQ(bar.presetButton()->text(), QStringLiteral("2 x 3"));
  int checked = 0;
  for (QAction* action : bar.presetMenu()->actions()) checked += action->isChecked() ? 1 : 0;
  EXPECT_EQ(checked, 1);
  // Places before it: 2 freeform, 4 ratios and 4 sizes, so "Card" is at 10. With the 2 user
  // entries, "Custom" and the manage entry the count is 14, while the menu holds 18 actions with
  // its 4 separators.
  EXPECT_EQ(bar.findPreset(QStringLiteral("Card")), 10);
  EXPECT_EQ(bar.presetCount(), 14);
  EXPECT_EQ(chosen.count(), 0);
  // The preset list is shared by the whole process, so the two custom entries are taken out again
  // for the tests that follow.
  ASSERT_EQ(presets->setCustomPresetList({}), 0);
}

TEST_F(CropOptionsBarTest, GuidesChosenWithoutAToolAreKept) {
  HMCropOptionsBar bar;
  bar.overlayBox()->setCurrentIndex(kKTZCropOverlayTriangle);
  bar.overlayAutoHideAction()->trigger();
  bar.overlayFlipVerticalAction()->trigger();
  bar.onCropLockClickedSlot();  // no tool: nothing
  HMSettings* settings = HMSettings::sharedInstance();
  EXPECT_EQ(settings->cropOverlayType(), int(kKTZCropOverlayTriangle));
  EXPECT_TRUE(settings->cropOverlayAutoHide());
  EXPECT_TRUE(settings->cropOverlayFlipVertical());
  // The horizontal flip was not touched; it staying off shows that the two mirrors are stored
  // apart.
  EXPECT_FALSE(settings->cropOverlayFlipHorizontal());
}

TEST_F(CropOptionsBarTest, AnAngleBeingTypedIsPassedOnOnlyWhereItReadsAsAnAngle) {
  RecordingCropTool tool;
  HMCropOptionsBar bar(nullptr, &tool);
  // The spin box's inner line edit, reached as a child because QDoubleSpinBox does not expose it
  // publicly.
  auto* edit = bar.angleField()->findChild<QLineEdit*>();
  ASSERT_NE(edit, nullptr);
  const struct {
    const char* text;
    QStringList calls;
  } rows[] = {{"1", {"angle changing 1"}},
              {"12.5\u00b0", {"angle changing 12.5"}},
              {"-", {}},
              {"x", {}},
              {"60", {}},
              {"-45", {"angle changing -45"}}};
  for (const auto& row : rows) {
    tool.calls.clear();
    // QLineEdit emits textEdited for a user's edits and not for setText, so emitting it stands for
    // typing. The field's own text stays as it was, so the angle must be read from the signal's
    // text. "60" is a number yet is not passed on, while "-45" is.
    emit edit->textEdited(QString::fromUtf8(row.text));
    EXPECT_EQ(tool.calls, row.calls) << row.text;
  }
  // What the tool shows is no edit.
  tool.calls.clear();
  bar.updateAngle(7.0);
  EXPECT_TRUE(tool.calls.isEmpty());
}

TEST_F(CropOptionsBarTest, TheSwitchesTurnTheirControlsOnAndOff) {
  HMCropOptionsBar bar;
  const struct {
    std::function<void(bool)> turn;
    std::vector<QWidget*> controls;
  } rows[] = {
      {[&](bool on) { bar.enableApplyCancelReset(on); }, {bar.applyButton(), bar.cancelButton(), bar.resetButton()}},
      {[&](bool on) { bar.enableDocumentRotation(on); }, {bar.rotateCWButton(), bar.rotateCCWButton()}},
      {[&](bool on) { bar.enableContentAwareFill(on); }, {bar.contentAwareCheck()}},
      {[&](bool on) { bar.enableWidthHeight(on); }, {bar.sizeFields()->widthField(), bar.sizeFields()->heightField()}},
      {[&](bool on) { bar.enableFlipWidthHeight(on); }, {bar.sizeFields()->swapButton()}},
      {[&](bool on) { bar.enableDimensionUnits(on); }, {bar.sizeFields()->unitsBox()}},
  };
  // Each switch is turned off and then on, so both directions are tested whatever state the
  // controls started in.
  for (const auto& row : rows) {
    row.turn(false);
    for (QWidget* control : row.controls) EXPECT_FALSE(control->isEnabled()) << control->objectName().toStdString();
    row.turn(true);
    for (QWidget* control : row.controls) EXPECT_TRUE(control->isEnabled()) << control->objectName().toStdString();
  }
  // The bar is never shown here, so isVisible() would be false throughout; isVisibleTo asks
  // whether the box would show if the bar did. That also depends on the widgets between them, so
  // the controls are made visible first.
  bar.setControlsVisible(true);
  bar.setDimensionUnitsVisible(false);
  EXPECT_FALSE(bar.sizeFields()->unitsBox()->isVisibleTo(&bar));
  bar.setDimensionUnitsVisible(true);
  EXPECT_TRUE(bar.sizeFields()->unitsBox()->isVisibleTo(&bar));
}

}  // namespace
