// The masking and blending options of a pane: the bundle's mask record and blending item stored,
// archived and copied; the blending controls bound through the options' table; each mask option a
// live gesture and one undo step; invert and reset one step each.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include <QCheckBox>
#include <QColor>
#include <QComboBox>
#include <QLabel>
#include <QSlider>
#include <QToolButton>

#include "HMConstants.h"
#include "HMHostConfig.h"
#include "KTZHostTestBase.h"
#include "KTZRunInfo.h"
#include "KTZUndoStack.h"
#include "PCConfig.h"
#include "PCController.h"
#include "PCEmitter.h"
#include "PCMaskClipboard.h"
#include "PCStackDocCtrlr.h"
#include "PCToolController.h"
#include "PaneTestSupport.h"
#include "QVCoreStackBundle.h"
#include "QVCoreStackGroup.h"
#include "QVCoreStackItem.h"
#include "QVCoreStackMaskGroup.h"
#include "QVCoreStackOptionsWidget.h"
#include "QVQtCF.h"
#include "ZarvoGradientRangeSlider.h"
#include "ZarvoLabel.h"

using panetest::Key;

namespace {

// Gives each test one curves bundle in the effects group, with a pane and its options widget on
// top and a shared undo stack beneath. Tests act on the options' controls or on the mask record
// and blending item directly, then check the record, the controls and the undo stack against each
// other. Direct writes leave no undo step, while changes through the controls do. Undo changes the
// stored values, so several tests call reload() before they read a control again. The pane here
// gets no module controller, and tests that need one add a second pane.
class PaneMaskingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    doc = panetest::MakeDoc();
    stack = doc->targetStackCtrlr();
    ASSERT_EQ(stack->makeEffectsGroup(effects), 0);
    ASSERT_EQ(stack->createBundleInstance("curves", curves), 0);
    ASSERT_EQ(stack->insertBundleAtIndex(effects, curves, -1), 0);
    curves->Release();
    pane = QVRef<panetest::TablePane>(new panetest::TablePane(QByteArray("[]")));
    _QVCoreStackPaneParams params;
    params.bundle = curves;
    params.stackCtrlr = stack;
    params.undoStack = &undo;
    ASSERT_EQ(pane->initialize(params), 0);
    options = pane->optionsWidget();
  }
  // The mask clipboard is shared by the whole process. A copy left in it would enable the paste
  // buttons in the next test.
  void TearDown() override { PCMaskClipboard::shared()->clear(); }
  // A second effects bundle with a pane of its own (the module controller's when given).
  QVCoreStackBundle* AddCurvesPane(QVRef<panetest::TablePane>& second, IQVModuleCtrlr* module) {
    QVCoreStackBundle* bundle = nullptr;
    EXPECT_EQ(stack->createBundleInstance("curves", bundle), 0);
    EXPECT_EQ(stack->insertBundleAtIndex(effects, bundle, -1), 0);
    bundle->Release();
    second = QVRef<panetest::TablePane>(new panetest::TablePane(QByteArray("[]")));
    _QVCoreStackPaneParams params;
    params.bundle = bundle;
    params.stackCtrlr = stack;
    params.undoStack = &undo;
    params.moduleCtrlr = module;
    EXPECT_EQ(second->initialize(params), 0);
    return bundle;
  }
  // A null widget gives a null button, so a missing options widget shows up in the caller's check
  // instead of crashing here.
  static QToolButton* Button(QVCoreStackOptionsWidget* widget, const char* name) {
    return widget ? widget->findChild<QToolButton*>(name) : nullptr;
  }
  QVCoreStackItem* Blending() const { return curves->stackItemWithClassID("blending_options"); }

  QVRef<PCStackDocCtrlr> doc;
  PCStackCtrlr* stack = nullptr;
  QVCoreStackGroup* effects = nullptr;
  QVCoreStackBundle* curves = nullptr;
  KTZUndoStack undo;
  QVRef<panetest::TablePane> pane;
  QVCoreStackOptionsWidget* options = nullptr;
};

TEST_F(PaneMaskingTest, TheRecordAndTheBlendingItemAreStoredArchivedAndCopied) {
  ASSERT_TRUE(curves->supportsMask());
  ASSERT_TRUE(curves->hasBlendingOptions());
  QVCoreStackMaskGroup* mask = curves->maskGroup();
  // The defaults of a new record: density 100, middle level 50, tolerance 40 and no colour range.
  // The values written below differ from them, so a copy or archive that dropped a field would
  // show.
  EXPECT_EQ(mask->density(), 100);
  EXPECT_EQ(mask->levelsMid(), 50);
  EXPECT_EQ(mask->colorRangeTolerance(), 40);
  EXPECT_FALSE(mask->hasColorRange());
  mask->setDensity(60);
  mask->setColorRangeColor(10, 20, 30, 255);
  // The blending item is stored beside the mask record, not in it, so the archive has to carry
  // both.
  Blending()->setParamFloat(Key("BlendingOptionsOpacity"), 0.25f);
  // Copied.
  QVRef<QVCoreStackBundle> copy(curves->createCopy());
  EXPECT_EQ(copy->maskGroup()->density(), 60);
  EXPECT_TRUE(copy->maskGroup()->hasColorRange());
  // Archived and read back.
  CFDataRef archive = nullptr;
  ASSERT_EQ(stack->createArchive(archive), 0);
  // Both are put back to defaults before loading, so the 60 and the 0.25 found afterwards can have
  // come from the archive alone.
  mask->reset();
  Blending()->reset();
  ASSERT_EQ(stack->loadArchive(archive), 0);
  // createArchive hands over a reference that the caller must release.
  CFRelease(archive);
  // Fetched again from the stack, because loading may put new objects in place of the ones that
  // "curves" and "mask" point to.
  QVCoreStackBundle* back = stack->effectsGroup()->bundleAtIndex(0);
  EXPECT_EQ(back->maskGroup()->density(), 60);
  int r = 0, g = 0, b = 0, a = 0;
  back->maskGroup()->colorRangeColor(r, g, b, a);
  EXPECT_EQ(g, 20);
  EXPECT_EQ(a, 255);
  EXPECT_FLOAT_EQ(back->stackItemWithClassID("blending_options")->paramFloat(Key("BlendingOptionsOpacity")), 0.25f);
  // A dictionary without a mask keeps the defaults; the bundle's says it has one.
  QVQtCF::Ref<CFDictionaryRef> info(back->createInfo());
  EXPECT_TRUE(QVCoreStackBundle::infoHasMask(info.get()));
}

TEST_F(PaneMaskingTest, TheBlendingControlsAreBoundThroughTheOptionsTable) {
  ASSERT_NE(options, nullptr);
  // The pane's own table is "[]", so all seven bindings come from the options' table.
  EXPECT_EQ(pane->bindings().size(), 7);
  EXPECT_EQ(options->maskingOptionsThumbnailSize(), QSize(64, 64));
  auto* opacity = options->blendingOptionsOpacitySlider();
  EXPECT_EQ(opacity->maximum(), 100);
  opacity->setValue(40);
  ASSERT_EQ(undo.count(), 1);
  // The slider runs from 0 to 100 and the parameter is a fraction: 40 is stored as 0.4.
  EXPECT_FLOAT_EQ(Blending()->paramFloat(Key("BlendingOptionsOpacity")), 0.4f);
  // The blend mode carries four-character codes.
  QComboBox* mode = options->blendingOptionsBlendingComboBox();
  mode->setCurrentIndex(1);
  // The entry's code is stored, not its index: entry 1 gives the bytes 6D 75 6C 20, which are
  // "mul" and a space.
  EXPECT_EQ(Blending()->paramInt(Key("BlendingOptionsBlendMode")), 0x6D756C20);  // 'mul '
  undo.undo();
  // The undo changes the stored item; the reload brings the combo box back to it.
  pane->reload();
  EXPECT_EQ(mode->currentIndex(), 0);
  // Apply-to: the range row follows a choice other than "All".
  QComboBox* applyTo = options->blendingOptionsApplyToComboBox();
  auto* range = options->findChild<QWidget*>("blendingOptionsRangeSlider");
  EXPECT_FALSE(range->isEnabled());
  // Entry 3 is "Shadows". Being other than "All", it enables the range row once the pane has
  // reloaded.
  applyTo->setCurrentIndex(3);
  pane->reload();
  EXPECT_TRUE(range->isEnabled());
  options->setApplyToColorCustomEnabled(true);
  EXPECT_EQ(applyTo->itemText(applyTo->count() - 1), "Custom");
  options->setApplyToColorCustomEnabled(false);
  EXPECT_NE(applyTo->itemText(applyTo->count() - 1), "Custom");
}

TEST_F(PaneMaskingTest, TheApplyToEntriesFollowTheStoredValuesTheRendererReads) {
  ASSERT_NE(options, nullptr);
  // Index i of the combo is the value i of "BlendingOptionsApplyType" (12 neutrals; 13, the custom
  // colour, only while one is in force).
  const QStringList stored = {"All",      "Highlights", "Midtones", "Shadows",      "Reds",         "Greens",  "Blues",
                              "Magentas", "Cyans",      "Yellows",  "Flesh Colors", "Vivid Colors", "Neutrals"};
  QComboBox* applyTo = options->blendingOptionsApplyToComboBox();
  QStringList shown;
  for (int i = 0; i < applyTo->count(); ++i) shown << applyTo->itemText(i);
  // Comparing the whole list checks order and length together. A moved entry would make the combo
  // store another range's number, since the index itself is the stored value.
  EXPECT_EQ(shown, stored);
  applyTo->setCurrentIndex(4);
  pane->reload();
  EXPECT_EQ(Blending()->paramInt(Key("BlendingOptionsApplyType")), 4);  // reds, as the renderer counts
  // The masking buttons a filter's mask record has no pixels for are not offered; copy and paste
  // carry the record itself.
  for (const char* name : {"maskingOptionsLumenButton", "maskingOptionsViewButton"}) {
    auto* button = options->findChild<QToolButton*>(name);
    ASSERT_NE(button, nullptr) << name;
    // For a child widget isHidden() reports an explicit hide, so it works although the options are
    // not on screen. isVisible() would be false for all of these buttons.
    EXPECT_TRUE(button->isHidden()) << name;
  }
  for (const char* name : {"maskingOptionsCopyButton", "maskingOptionsPasteButton"}) {
    auto* button = options->findChild<QToolButton*>(name);
    ASSERT_NE(button, nullptr) << name;
    EXPECT_FALSE(button->isHidden()) << name;
  }
  EXPECT_EQ(options->findChild<QLabel*>("mLabel")->text(), "Blending Options:");
}

// A stored custom colour (apply type 13, which no fixed entry stands for) shows as an appended
// "Custom" entry, selected by the reload without an undo step; choosing a fixed entry takes it away.
TEST_F(PaneMaskingTest, AStoredCustomColourShowsAsTheCustomEntryUntilAFixedOneIsChosen) {
  ASSERT_NE(options, nullptr);
  QComboBox* applyTo = options->blendingOptionsApplyToComboBox();
  auto* range = options->findChild<QWidget*>("blendingOptionsRangeSlider");
  // Written straight to the item while the combo still has its 13 fixed entries, so index 13 does
  // not exist yet. The reload has to append the entry before it can select it.
  Blending()->setParamInt(Key("BlendingOptionsApplyType"), 13);
  pane->reload();
  ASSERT_EQ(applyTo->count(), 14);
  EXPECT_EQ(applyTo->itemText(13), "Custom");
  EXPECT_EQ(applyTo->currentIndex(), 13);
  EXPECT_TRUE(range->isEnabled());
  // Selecting an entry from code sends the combo's change signal as a user's choice does, so the
  // reload must keep that from being written back as a step.
  EXPECT_EQ(undo.count(), 0) << "showing the stored value is no step";
  EXPECT_EQ(Blending()->paramInt(Key("BlendingOptionsApplyType")), 13);
  // A second reload keeps the one entry.
  pane->reload();
  EXPECT_EQ(applyTo->count(), 14);
  EXPECT_EQ(applyTo->currentIndex(), 13);
  // A fixed choice stores 4 and drops the appended entry, which takes the count from 14 back to
  // 13.
  applyTo->setCurrentIndex(4);
  EXPECT_EQ(undo.count(), 1);
  EXPECT_EQ(Blending()->paramInt(Key("BlendingOptionsApplyType")), 4);
  EXPECT_EQ(applyTo->count(), 13) << "a fixed choice takes the custom entry away";
  // Enabled twice: one entry.
  options->setApplyToColorCustomEnabled(true);
  options->setApplyToColorCustomEnabled(true);
  EXPECT_EQ(applyTo->count(), 14);
  // Undone: the custom colour again, shown as the entry.
  undo.undo();
  pane->reload();
  // The entry was already there from the calls above, so the reload has to select it without
  // adding a fifteenth.
  EXPECT_EQ(applyTo->count(), 14);
  EXPECT_EQ(applyTo->currentIndex(), 13);
}

TEST_F(PaneMaskingTest, EachMaskOptionIsOneStep) {
  // The levels' and the window's bounds are handles of their range sliders (-1: a slider of its
  // own).
  struct Row {
    QVCoreStackOptionsWidget::MaskControl control;
    int handle;
    int value;
    int (QVCoreStackMaskGroup::*read)() const;
  };
  // On the levels slider handle 0 is the lower bound, 1 the middle and 2 the upper; on the window
  // slider 0 is the lower and 1 the upper. Order matters, because each row's change stays in force
  // for the next: the middle level is at 70 when the lower bound goes to 10 and the upper to 90,
  // so the three never cross.
  const Row rows[] = {
      {QVCoreStackOptionsWidget::kDensity, -1, 30, &QVCoreStackMaskGroup::density},
      {QVCoreStackOptionsWidget::kFeather, -1, 12, &QVCoreStackMaskGroup::feather},
      {QVCoreStackOptionsWidget::kLevels, 1, 70, &QVCoreStackMaskGroup::levelsMid},
      {QVCoreStackOptionsWidget::kLevelsLower, 0, 10, &QVCoreStackMaskGroup::levelsLow},
      {QVCoreStackOptionsWidget::kLevelsUpper, 2, 90, &QVCoreStackMaskGroup::levelsHigh},
      {QVCoreStackOptionsWidget::kWindowLower, 0, 5, &QVCoreStackMaskGroup::windowLow},
      {QVCoreStackOptionsWidget::kWindowUpper, 1, 95, &QVCoreStackMaskGroup::windowHigh},
      {QVCoreStackOptionsWidget::kTolerance, -1, 55, &QVCoreStackMaskGroup::colorRangeTolerance},
  };
  QVCoreStackMaskGroup* mask = curves->maskGroup();
  for (const Row& row : rows) {
    const int before = (mask->*row.read)();
    const int steps = undo.count();
    const bool window =
        row.control == QVCoreStackOptionsWidget::kWindowLower || row.control == QVCoreStackOptionsWidget::kWindowUpper;
    // A handle of -1 leads to the control's own slider. Any other number is a handle of the
    // window's or the levels' range slider, chosen by the control.
    ZarvoGradientRangeSlider* range =
        row.handle < 0 ? nullptr : (window ? options->windowSlider() : options->levelsSlider());
    QSlider* slider = range ? nullptr : options->maskSlider(row.control)->slider();
    ASSERT_TRUE(range || slider) << row.control;
    if (slider) {
      // Pressing the handle opens the gesture. The value one short of the target stands for a
      // point along the drag, such as 29 on the way to 30.
      slider->setSliderDown(true);
      slider->setValue(row.value - 1);
    } else {
      // The last argument tells whether the move is finished: false keeps the gesture open, true
      // below closes it.
      range->setValue(row.handle, row.value - 1, false);
    }
    // In mid-drag the stack is in live update, and it must have left that state after the release.
    EXPECT_TRUE(stack->liveUpdate()) << row.control;
    if (slider) {
      // The final value comes before the release, so it belongs to the same gesture. Set
      // afterwards, it would be a change of its own.
      slider->setValue(row.value);
      slider->setSliderDown(false);
    } else {
      range->setValue(row.handle, row.value, true);
    }
    EXPECT_FALSE(stack->liveUpdate());
    EXPECT_EQ((mask->*row.read)(), row.value) << row.control;
    ASSERT_EQ(undo.count(), steps + 1) << row.control;
    undo.undo();
    // The undo returns to the value before the press, not to the one passed through during the
    // drag.
    EXPECT_EQ((mask->*row.read)(), before) << row.control;
    // Redone so that the next row starts with no undone step waiting, and its count grows by
    // exactly one.
    undo.redo();
  }
  // Density is the first row, so its step is at index 0, and its text carries the final 30 and not
  // the 29 passed on the way.
  EXPECT_EQ(undo.text(0), "Mask Density 30");
}

TEST_F(PaneMaskingTest, InvertAndResetAreOneStepEach) {
  QVCoreStackMaskGroup* mask = curves->maskGroup();
  options->findChild<QToolButton*>("maskingOptionsInvertButton")->click();
  EXPECT_TRUE(mask->invert());
  ASSERT_EQ(undo.count(), 1);
  // A value set with the slider not pressed is a complete change and makes its own step.
  options->maskSlider(QVCoreStackOptionsWidget::kDensity)->setValue(20);
  ASSERT_EQ(undo.count(), 2);
  options->findChild<QToolButton*>("maskingOptionsResetButton")->click();
  ASSERT_EQ(undo.count(), 3);
  EXPECT_TRUE(mask->isDefault());
  // The slider shows the reset value without a call to reload().
  EXPECT_EQ(options->maskSlider(QVCoreStackOptionsWidget::kDensity)->value(), 100);
  undo.undo();
  // One undo restores both the density of 20 and the inversion, because the reset recorded the
  // whole mask as a single step.
  EXPECT_EQ(mask->density(), 20);
  EXPECT_TRUE(mask->invert());
  // Reset of a record at its defaults leaves no step.
  undo.undo();
  undo.undo();
  options->findChild<QToolButton*>("maskingOptionsResetButton")->click();
  // The index is checked and not the count, since undone steps are still counted. At index 0
  // nothing is in force, so the reset has added nothing.
  EXPECT_EQ(undo.index(), 0);
}

// A masking option's caption: a double-click resets the option (levels and window whole) as one
// step; held, the reset shows until release and leaves no step.
TEST_F(PaneMaskingTest, AMaskOptionsCaptionResetsItOrShowsItResetWhileHeld) {
  // Values are compared as text so that a caption standing for several fields, such as the three
  // levels, fits the same row as one with a single number.
  struct Row {
    const char* label;
    std::function<void(QVCoreStackMaskGroup*)> set;
    std::function<QString(QVCoreStackMaskGroup*)> read;
    const char* changed;
    const char* reset;
    const char* history;
  };
  auto levels = [](QVCoreStackMaskGroup* m) {
    return QString("%1 %2 %3").arg(m->levelsLow()).arg(m->levelsMid()).arg(m->levelsHigh());
  };
  auto window = [](QVCoreStackMaskGroup* m) { return QString("%1 %2").arg(m->windowLow()).arg(m->windowHigh()); };
  // The last column is the step's text. Single options name the value they return to, as in "Mask
  // Density 100", while levels and window, which reset several fields at once, have a text without
  // numbers.
  const Row rows[] = {
      {"maskingOptionsDensityLabel", [](QVCoreStackMaskGroup* m) { m->setDensity(60); },
       [](QVCoreStackMaskGroup* m) { return QString::number(m->density()); }, "60", "100", "Mask Density 100"},
      {"maskingOptionsFeatherLabel", [](QVCoreStackMaskGroup* m) { m->setFeather(30); },
       [](QVCoreStackMaskGroup* m) { return QString::number(m->feather()); }, "30", "0", "Mask Feather 0"},
      {"maskingOptionsLevelsLabel", [](QVCoreStackMaskGroup* m) { m->setLevels(10, 40, 80); }, levels, "10 40 80",
       "0 50 100", "Reset Mask Levels"},
      {"maskingOptionsWindowLabel", [](QVCoreStackMaskGroup* m) { m->setWindow(20, 70); }, window, "20 70", "0 100",
       "Reset Mask Window"},
      {"maskingOptionsColorRangeLabel", [](QVCoreStackMaskGroup* m) { m->setColorRangeTolerance(75); },
       [](QVCoreStackMaskGroup* m) { return QString::number(m->colorRangeTolerance()); }, "75", "40",
       "Mask Color Range Tolerance 40"},
  };
  QVCoreStackMaskGroup* mask = curves->maskGroup();
  for (const Row& row : rows) {
    SCOPED_TRACE(row.label);
    auto* label = options->findChild<ZarvoLabel*>(row.label);
    ASSERT_NE(label, nullptr);
    // The hold signals below are sent by hand, so this separately checks that the caption has
    // press-and-hold turned on.
    EXPECT_TRUE(label->pressHoldEnabled());
    row.set(mask);
    const int steps = undo.count();
    // While held, the record itself takes the reset value. The release has to bring back what was
    // there, for example 60 after showing 100.
    emit label->holdLabelPressed();
    EXPECT_EQ(row.read(mask), row.reset);
    emit label->holdLabelReleased();
    EXPECT_EQ(row.read(mask), row.changed);
    EXPECT_EQ(undo.count(), steps);
    emit label->doubleClicked();
    EXPECT_EQ(row.read(mask), row.reset);
    ASSERT_EQ(undo.count(), steps + 1);
    // Indices start at 0, so the count taken before the double-click is the index of the new step.
    EXPECT_EQ(undo.text(steps), row.history);
    undo.undo();
    EXPECT_EQ(row.read(mask), row.changed);
    // Puts the option back at its reset value, which the second double-click needs to find.
    undo.redo();
    // At its reset value already, a double-click is no step.
    emit label->doubleClicked();
    EXPECT_EQ(undo.count(), steps + 1);
  }
}

// The colour range: the check box puts the mask colour in force or out of it, the picker's colour
// (the dialog answered) comes in force at once; each one step, a cancelled choice none.
TEST_F(PaneMaskingTest, TheColourRangeBoxAndPickerAreOneStepEach) {
  QVCoreStackMaskGroup* mask = curves->maskGroup();
  QCheckBox* box = options->maskingOptionsColorRangeCheckBox();
  QToolButton* picker = options->maskingOptionsColorRangePicker();
  ASSERT_NE(box, nullptr);
  ASSERT_NE(picker, nullptr);
  auto* tolerance = options->maskSlider(QVCoreStackOptionsWidget::kTolerance);
  EXPECT_FALSE(mask->hasColorRange());
  // With the range off there is no colour in force to choose, so the picker is disabled until the
  // box is checked.
  EXPECT_FALSE(picker->isEnabled());
  box->click();
  EXPECT_TRUE(mask->hasColorRange());
  ASSERT_EQ(undo.count(), 1);
  EXPECT_EQ(undo.text(0), "Mask Color Range On");
  EXPECT_TRUE(picker->isEnabled());
  EXPECT_TRUE(tolerance->isEnabled());
  QColor offered;
  // Replaces the modal dialog, which would otherwise wait for a user. The function receives the
  // colour in force and returns the chosen one.
  QVCoreStackPane::setMaskColorDialogForTesting([&](const QColor& current) {
    offered = current;
    return QColor(10, 200, 30);
  });
  picker->click();
  int r = 0, g = 0, b = 0, a = 0;
  mask->colorRangeColor(r, g, b, a);
  EXPECT_EQ(offered, QColor(0, 0, 0)) << "the dialog starts from the colour in force";
  EXPECT_EQ(QColor(r, g, b), QColor(10, 200, 30));
  // A QColor made from three numbers is opaque, hence the alpha of 255.
  EXPECT_EQ(a, 255);
  ASSERT_EQ(undo.count(), 2);
  // Cancelled: nothing changes.
  QVCoreStackPane::setMaskColorDialogForTesting([](const QColor&) { return QColor(); });
  // An invalid QColor is what Qt's colour dialog returns when cancelled, so the pane must take it
  // as no choice and not as black.
  picker->click();
  EXPECT_EQ(undo.count(), 2);
  box->click();
  EXPECT_FALSE(mask->hasColorRange());
  EXPECT_FALSE(picker->isEnabled());
  EXPECT_FALSE(box->isChecked());
  ASSERT_EQ(undo.count(), 3);
  undo.undo();
  // The first undo takes back the switching off. The next two take back the picked colour and then
  // the switching on, which leaves the range off as at the start.
  EXPECT_TRUE(mask->hasColorRange());
  undo.undo();
  undo.undo();
  EXPECT_FALSE(mask->hasColorRange());
  // The undo steps changed the record; the reload brings the check box in line with it.
  pane->reload();
  EXPECT_FALSE(box->isChecked());
  // The dialog function is static and would outlive this test, so it is removed for the tests that
  // follow.
  QVCoreStackPane::setMaskColorDialogForTesting(nullptr);
}

TEST_F(PaneMaskingTest, TheHeaderButtonsShowOneHalfAtATime) {
  QWidget* left = pane->leftWidget();
  QWidget* right = pane->rightWidget();
  ASSERT_NE(left, nullptr);
  auto* mask = left->findChild<QToolButton*>("paneMaskButton");
  auto* blend = right->findChild<QToolButton*>("paneBlendButton");
  ASSERT_NE(mask, nullptr);
  ASSERT_NE(blend, nullptr);
  // The two halves are reached through a control in each: the parent of the opacity slider for
  // blending, the parent of the density slider for masking.
  auto* blending = options->blendingOptionsOpacitySlider()->parentWidget();
  auto* masking = options->maskSlider(QVCoreStackOptionsWidget::kDensity)->parentWidget();
  blend->click();
  // Visibility is asked relative to the options widget, because none of these widgets is on
  // screen.
  EXPECT_TRUE(blending->isVisibleTo(options));
  EXPECT_FALSE(masking->isVisibleTo(options));
  mask->click();
  // The two buttons sit in separate header widgets, yet checking one has to uncheck the other and
  // swap the halves.
  EXPECT_FALSE(blend->isChecked());
  EXPECT_FALSE(blending->isVisibleTo(options));
  EXPECT_TRUE(masking->isVisibleTo(options));
  // Both header widgets belong to the caller.
  delete left;
  delete right;
}

}  // namespace

namespace {

TEST_F(PaneMaskingTest, TheMaskThumbnailIsMadeOnlyWithTheSwitchOn) {
  auto* label = options->findChild<QLabel*>("maskingOptionsThumbnail");
  ASSERT_NE(label, nullptr);
  // The switch is a static shared with the other tests, so its value is kept here and put back at
  // the end.
  const bool was = PCConfig::sPaneThumbnails;
  PCConfig::sPaneThumbnails = false;
  // Emptied first, so that a picture made earlier cannot be mistaken for one made with the switch
  // off.
  label->setPixmap(QPixmap());
  pane->updateMaskingOptionsThumbnail();
  EXPECT_TRUE(label->pixmap().isNull());
  PCConfig::sPaneThumbnails = true;
  pane->updateMaskingOptionsThumbnail();
  ASSERT_FALSE(label->pixmap().isNull());
  EXPECT_EQ(label->pixmap().size(), options->maskingOptionsThumbnailSize());
  // The mask record is still at its defaults, and its thumbnail is white at the sampled point.
  EXPECT_EQ(label->pixmap().toImage().pixelColor(10, 10), QColor(Qt::white));
  PCConfig::sPaneThumbnails = was;
}

}  // namespace

namespace {

TEST_F(PaneMaskingTest, TheModuleControllerCanPasteOnceAMaskIsCopiedOntoBundlesWithMasks) {
  QVRef<PCController> controller(new PCController(undo));
  // Serves as the bundle without a mask: a copied mask must not be offered to it.
  QVCoreStackBundle* plain = stack->colorToneBundle();
  ASSERT_NE(plain, nullptr);
  ASSERT_FALSE(plain->supportsMask());
  // Pasting needs both a copied mask and a bundle that can take one. Of the five cases just the
  // curves bundle after a copy has both.
  struct Case {
    QVCoreStackBundle* bundle;
    bool copied;
    bool can;
  } cases[] = {{curves, false, false},
               {nullptr, false, false},
               {curves, true, true},
               {nullptr, true, false},
               {plain, true, false}};
  for (const Case& c : cases) {
    // Cleared for every case, since the clipboard keeps its content from one case to the next.
    PCMaskClipboard::shared()->clear();
    if (c.copied) {
      ASSERT_TRUE(PCMaskClipboard::shared()->copy(curves->maskGroup()));
    }
    EXPECT_EQ(controller->canPasteMask(c.bundle), c.can) << c.copied << " " << (c.bundle ? "bundle" : "none");
  }
}

TEST_F(PaneMaskingTest, ACopyInOnePaneEnablesEveryPasteButtonAndThePasteIsOneStep) {
  QVRef<PCController> controller(new PCController(undo));
  QVRef<panetest::TablePane> second;
  // This pane gets the controller and the first one does not, yet the paste buttons of both have
  // to follow the clipboard.
  QVCoreStackBundle* other = AddCurvesPane(second, controller.get());
  QToolButton* paste = Button(second->optionsWidget(), "maskingOptionsPasteButton");
  ASSERT_NE(paste, nullptr);
  EXPECT_FALSE(paste->isEnabled());
  EXPECT_FALSE(Button(options, "maskingOptionsPasteButton")->isEnabled());

  // The first pane's mask: density 30, inverted; copying it is no step.
  options->maskSlider(QVCoreStackOptionsWidget::kDensity)->setValue(30);
  Button(options, "maskingOptionsInvertButton")->click();
  ASSERT_EQ(undo.count(), 2);
  Button(options, "maskingOptionsCopyButton")->click();
  EXPECT_EQ(undo.count(), 2);
  EXPECT_TRUE(paste->isEnabled());  // the other pane's button follows the copy
  EXPECT_TRUE(Button(options, "maskingOptionsPasteButton")->isEnabled());

  paste->click();
  ASSERT_EQ(undo.count(), 3);
  // The density and the inversion are steps 0 and 1 and the copy adds none, so the paste is step
  // 2.
  EXPECT_EQ(undo.text(2), "Paste Mask");
  EXPECT_EQ(other->maskGroup()->density(), 30);
  EXPECT_TRUE(other->maskGroup()->invert());
  // The target pane's slider follows the paste without a reload.
  EXPECT_EQ(second->optionsWidget()->maskSlider(QVCoreStackOptionsWidget::kDensity)->value(), 30);
  // A later change of the source is not the copy's.
  options->maskSlider(QVCoreStackOptionsWidget::kDensity)->setValue(80);
  // The pasted record is independent of its source: 80 in the first pane leaves 30 here.
  EXPECT_EQ(other->maskGroup()->density(), 30);
  undo.undo();  // the density 80
  undo.undo();  // the paste
  // Undoing the paste restores the target's own earlier record, which was at the defaults of
  // density 100 and not inverted.
  EXPECT_EQ(other->maskGroup()->density(), 100);
  EXPECT_FALSE(other->maskGroup()->invert());
  undo.redo();
  EXPECT_EQ(other->maskGroup()->density(), 30);
  // Pasting the same record again changes nothing and makes no step.
  const int steps = undo.count();
  paste->click();
  EXPECT_EQ(undo.count(), steps);
}

TEST_F(PaneMaskingTest, APasteWithNothingCopiedChangesNothing) {
  QVRef<panetest::TablePane> second;
  QVCoreStackBundle* other = AddCurvesPane(second, nullptr);
  // Set directly, so it is no step. The value differs from the default of 0, so a paste that wrote
  // an empty or default record would be noticed.
  other->maskGroup()->setFeather(12);
  // With nothing copied the button is disabled, and Qt ignores click() on a disabled button.
  Button(second->optionsWidget(), "maskingOptionsPasteButton")->click();
  EXPECT_EQ(undo.count(), 0);
  EXPECT_EQ(other->maskGroup()->feather(), 12);
  // Forgetting the copy disables the buttons again.
  Button(options, "maskingOptionsCopyButton")->click();
  EXPECT_TRUE(Button(second->optionsWidget(), "maskingOptionsPasteButton")->isEnabled());
  // The buttons follow the clipboard in both directions, with no reload of the pane.
  PCMaskClipboard::shared()->clear();
  EXPECT_FALSE(Button(second->optionsWidget(), "maskingOptionsPasteButton")->isEnabled());
}

}  // namespace

namespace {

// A pane with the edit module's tools: the range dropper's session runs on its tool controller.
class PaneDropperTest : public PaneMaskingTest {
 protected:
  // The base set-up has to come first, since AddCurvesPane needs its stack and effects group. The
  // tool controller is initialized before the second pane is made, so that pane starts with tools
  // at hand. The base's own pane stays without them and serves as the contrast.
  void SetUp() override {
    PaneMaskingTest::SetUp();
    controller = QVRef<PCController>(new PCController(undo));
    tools = controller->pcToolController();
    tools->initialize(controller.get());
    withTools = QVRef<panetest::TablePane>();
    bundle = AddCurvesPane(withTools, controller.get());
    dropper = withTools->optionsWidget()->rangeDropperButton();
    applyTo = withTools->optionsWidget()->blendingOptionsApplyToComboBox();
  }
  // The blending item of the second pane's bundle. The base's Blending() reads the first bundle,
  // which these picks must not touch.
  QVCoreStackItem* Blend() const { return bundle->stackItemWithClassID("blending_options"); }
  int ApplyType() const { return Blend()->paramInt(Key("BlendingOptionsApplyType")); }

  QVRef<PCController> controller;
  PCToolController* tools = nullptr;
  QVRef<panetest::TablePane> withTools;
  QVCoreStackBundle* bundle = nullptr;
  QToolButton* dropper = nullptr;
  QComboBox* applyTo = nullptr;
};

TEST_F(PaneDropperTest, AMovingPickPreviewsAndThePickIsOneStepThatAddsCustom) {
  EXPECT_TRUE(Button(options, "blendingOptionsRangeDropperButton")->isHidden());  // no tools, no dropper
  ASSERT_FALSE(dropper->isHidden());
  // A click on the button starts a one-shot session, which makes the eyedropper the current tool
  // until a colour is picked or the session is ended.
  dropper->click();
  ASSERT_TRUE(dropper->isChecked());
  EXPECT_TRUE(tools->oneShotSessionRunning());
  EXPECT_EQ(tools->currentTool(), IQVModuleToolCtrlr::kToolEyedropper);
  PCEmitter* hub = controller->emitter();
  // The tests send the colours through the controller's emitter in place of a real dropper:
  // "changing" while it moves, "changed" for the pick itself.
  hub->emitDropperColorChanging(QVColor(255, 0, 0, 255));
  hub->emitDropperColorChanging(QVColor(0, 255, 0, 255));
  EXPECT_EQ(undo.count(), 0);
  // The preview is written to the item itself, so the custom range is in force before there is any
  // undo step.
  EXPECT_EQ(ApplyType(), QVCoreStackOptionsWidget::kApplyTypeCustomColor);
  EXPECT_EQ(applyTo->currentText(), "Custom");
  hub->emitDropperColorChanged(QVColor(51, 102, 255, 255));
  ASSERT_EQ(undo.count(), 1);
  EXPECT_EQ(undo.text(0), "Blend Range Color");
  const _QVVec3F colour = Blend()->paramQVVec3F(Key("BlendingOptionsApplyColor"));
  // The 0 to 255 components are stored as fractions: 51 / 255 = 0.2, 102 / 255 = 0.4 and 255 / 255
  // = 1.
  EXPECT_NEAR(colour.x, 0.2f, 1e-4);
  EXPECT_NEAR(colour.y, 0.4f, 1e-4);
  EXPECT_NEAR(colour.z, 1.0f, 1e-4);
  EXPECT_FALSE(dropper->isChecked());
  EXPECT_FALSE(tools->oneShotSessionRunning());
  EXPECT_EQ(applyTo->itemText(applyTo->count() - 1), "Custom");
  // Undone, the range is "All" again and "Custom" goes; redone, both come back.
  undo.undo();
  withTools->reload();
  // The undo goes back to the state before the first preview, not to the green that was previewed
  // last.
  EXPECT_EQ(ApplyType(), 0);
  EXPECT_EQ(applyTo->currentIndex(), 0);
  EXPECT_EQ(applyTo->count(), int(QVCoreStackOptionsWidget::applyToNames().size()));
  undo.redo();
  withTools->reload();
  EXPECT_EQ(applyTo->currentText(), "Custom");
}

TEST_F(PaneDropperTest, APickWithoutAMoveOrWithTheButtonUpChangesNothing) {
  PCEmitter* hub = controller->emitter();
  // A pick without a moving step before it: nothing changes, the session ends.
  dropper->click();
  // Without a preview before it, the pick has nothing to settle, but it still ends the session and
  // releases the button.
  hub->emitDropperColorChanged(QVColor(10, 20, 30, 255));
  EXPECT_EQ(undo.count(), 0);
  EXPECT_EQ(ApplyType(), 0);
  EXPECT_FALSE(tools->oneShotSessionRunning());
  EXPECT_FALSE(dropper->isChecked());
  // Colours that arrive while the button is up are ignored.
  dropper->click();
  {
    // Signals are blocked so that the button goes up without its handler ending the session. The
    // inner scope unblocks them before the colours arrive.
    const QSignalBlocker quiet(dropper);
    dropper->setChecked(false);
  }
  hub->emitDropperColorChanging(QVColor(10, 20, 30, 255));
  hub->emitDropperColorChanged(QVColor(10, 20, 30, 255));
  EXPECT_EQ(ApplyType(), 0);
  EXPECT_EQ(undo.count(), 0);
  EXPECT_TRUE(tools->oneShotSessionRunning());  // left alone
  // Neither the silent uncheck nor the ignored colours ended the session, so the test does it.
  tools->endOneShotToolSession();
}

TEST_F(PaneDropperTest, ASessionEndedMidPickTakesThePreviewBack) {
  Blend()->setParamInt(Key("BlendingOptionsApplyType"), 4);  // reds
  withTools->reload();
  dropper->click();
  controller->emitter()->emitDropperColorChanging(QVColor(0, 0, 255, 255));
  EXPECT_EQ(ApplyType(), QVCoreStackOptionsWidget::kApplyTypeCustomColor);
  // Escape (or another tool) ends the session.
  tools->endOneShotToolSession();
  EXPECT_FALSE(dropper->isChecked());
  // The value returned to is the stored 4, not the default 0, so the session has to remember what
  // the preview replaced.
  EXPECT_EQ(ApplyType(), 4);
  EXPECT_EQ(applyTo->currentIndex(), 4);
  EXPECT_EQ(undo.count(), 0);
  // Unchecking the button ends it the same way.
  dropper->click();
  controller->emitter()->emitDropperColorChanging(QVColor(0, 0, 255, 255));
  // The button is checked while the session runs, so this second click unchecks it.
  dropper->click();
  EXPECT_FALSE(tools->oneShotSessionRunning());
  EXPECT_EQ(ApplyType(), 4);
  EXPECT_EQ(undo.count(), 0);
}

// The colour range's dropper: with the range on, a moving pick previews the colour, the pick is one
// step; a pick while the button is up changes nothing; the session's end takes a preview back.
TEST_F(PaneDropperTest, TheColourRangeDropperPreviewsAndThePickIsOneStep) {
  QVCoreStackOptionsWidget* widget = withTools->optionsWidget();
  QToolButton* maskDropper = widget->maskingOptionsRangeDropperButton();
  ASSERT_NE(maskDropper, nullptr);
  EXPECT_TRUE(options->maskingOptionsRangeDropperButton()->isHidden());  // no tools, no dropper
  EXPECT_FALSE(maskDropper->isHidden());
  EXPECT_FALSE(maskDropper->isEnabled());  // the range is off
  widget->maskingOptionsColorRangeCheckBox()->click();
  ASSERT_EQ(undo.count(), 1);
  ASSERT_TRUE(maskDropper->isEnabled());
  QVCoreStackMaskGroup* mask = bundle->maskGroup();
  // Reads the record anew at each call and joins the four components, so one comparison covers the
  // colour and its alpha.
  auto colour = [mask] {
    int r = 0, g = 0, b = 0, a = 0;
    mask->colorRangeColor(r, g, b, a);
    return QString("%1 %2 %3 %4").arg(r).arg(g).arg(b).arg(a);
  };
  // Taken after the range was switched on, so it is the colour that undo and a cancelled session
  // have to return to.
  const QString before = colour();
  PCEmitter* hub = controller->emitter();
  maskDropper->click();
  ASSERT_TRUE(tools->oneShotSessionRunning());
  hub->emitDropperColorChanging(QVColor(200, 10, 10, 255));
  EXPECT_EQ(colour(), "200 10 10 255");
  // The one step is the check box; the preview has added none.
  EXPECT_EQ(undo.count(), 1);
  hub->emitDropperColorChanged(QVColor(51, 102, 255, 255));
  EXPECT_EQ(colour(), "51 102 255 255");
  ASSERT_EQ(undo.count(), 2);
  // The text gives the colour in hexadecimal: 51 is 33, 102 is 66 and 255 is ff.
  EXPECT_EQ(undo.text(1), "Mask Color #3366ff");
  EXPECT_FALSE(maskDropper->isChecked());
  EXPECT_FALSE(tools->oneShotSessionRunning());
  undo.undo();
  // Back to the colour before the session, past the previewed 200 10 10.
  EXPECT_EQ(colour(), before);
  // The button up: colours are ignored.
  hub->emitDropperColorChanging(QVColor(1, 2, 3, 255));
  hub->emitDropperColorChanged(QVColor(1, 2, 3, 255));
  EXPECT_EQ(colour(), before);
  // The session ended mid-pick: the preview taken back, no step; the blending dropper untouched.
  maskDropper->click();
  hub->emitDropperColorChanging(QVColor(0, 0, 255, 255));
  tools->endOneShotToolSession();
  EXPECT_FALSE(maskDropper->isChecked());
  EXPECT_EQ(colour(), before);
  // The check box's step is still in force and the pick's step is undone, so the index is 1. A
  // step left by the cancelled preview would have raised it.
  EXPECT_EQ(undo.index(), 1);
  // Both droppers listen to the same emitter, so this shows that the mask's colours did not reach
  // the blending range.
  EXPECT_EQ(ApplyType(), 0);
}

// Opening a shown pane's masking options selects the tool that paints its mask: the masking brush
// for an effect (and for a local adjustment, whose adjustment tool it is); a pane not shown, or its
// options closed again, selects nothing.
TEST(PaneMakeMask, OpeningTheMaskingOptionsSelectsTheToolThatPaintsTheMask) {
  ASSERT_EQ(HMHostConfig::sharedInstance()->initialize(), 0);
  KTZUndoStack undo;
  KTZHostTestBase host;
  KTZRunInfo run;
  QVRef<PCController> controller(new PCController(undo));
  ASSERT_EQ(controller->setupPersonas({HMConstants::kQVKTZPluginIDDevelop}), 0);
  QVRef<PCStackDocCtrlr> doc(new PCStackDocCtrlr());
  doc->setCanvasRect100(_QVRectF{0, 0, 60, 40});
  run.personalityID = HMConstants::kQVKTZPluginIDDevelop;
  // These tests need a module that is really active, with host, persona and document, because
  // choosing a tool and a target goes beyond what the pane can do alone.
  ASSERT_EQ(controller->activate(&host, run, nullptr, false, doc.get(), false), 0);
  PCStackCtrlr* stack = doc->targetStackCtrlr();
  ASSERT_NE(stack, nullptr);
  PCToolController* tools = controller->pcToolController();
  QVCoreStackGroup* effects = nullptr;
  QVCoreStackGroup* adjustments = nullptr;
  ASSERT_EQ(stack->makeEffectsGroup(effects), 0);
  ASSERT_EQ(stack->makeAdjustmentGroup(adjustments), 0);
  const struct {
    const char* kind;
    QVCoreStackGroup* group;
    bool shown;
    int tool;  // the tool current after opening the options
  } cases[] = {
      {"vignette", effects, true, PCToolController::kToolMaskBrush},
      // An adjustment's mask is painted by the adjustment brush (the masking brush under its number).
      {"adjustment", adjustments, true, PCToolController::kToolAdjustmentBrush},
      {"vignette", effects, false, PCToolController::kToolMove},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.kind) + (c.shown ? ", shown" : ", not shown"));
    QVCoreStackBundle* bundle = nullptr;
    // An adjustment has no fixed class name to pass: the stack supplies a new id for it.
    const QString kind = QString(c.kind) == "adjustment" ? stack->newAdjustmentBundleID() : QString(c.kind);
    ASSERT_EQ(stack->createBundleInstance(kind, bundle), 0);
    ASSERT_EQ(stack->insertBundleAtIndex(c.group, bundle, -1), 0);
    bundle->Release();
    QVRef<panetest::TablePane> pane(new panetest::TablePane(QByteArray("[]")));
    _QVCoreStackPaneParams params;
    params.bundle = bundle;
    params.stackCtrlr = stack;
    params.undoStack = &undo;
    params.moduleCtrlr = controller.get();
    ASSERT_EQ(pane->initialize(params), 0);
    // The header widget belongs to the caller, so the smart pointer deletes it at the end of each
    // case.
    std::unique_ptr<QWidget> left(pane->leftWidget());
    auto* mask = left ? left->findChild<QToolButton*>("paneMaskButton") : nullptr;
    ASSERT_NE(mask, nullptr);
    if (c.shown) pane->show();
    // Starts from the move tool, so a change to a brush is plain to see. In the case not shown,
    // the move tool must still be current after the click.
    tools->setCurrentTool(PCToolController::kToolMove, false);
    mask->click();
    EXPECT_EQ(tools->currentTool(), c.tool);
    // Closing the options again leaves the tool alone.
    tools->setCurrentTool(PCToolController::kToolMove, false);
    // The second click closes the options. The tool was set back to move first, so a wrong
    // selection on closing would show as a brush.
    mask->click();
    EXPECT_EQ(tools->currentTool(), PCToolController::kToolMove);
  }
  // Deactivated while the host, the document and the undo stack still exist, since they are locals
  // that go at the end of the test.
  controller->deactivate(false);
}

// The header's mask and blend buttons make the pane's bundle the edit module's target.
TEST(PaneHeaderTarget, TheHeaderButtonsMakeThePanesBundleTheModulesTarget) {
  ASSERT_EQ(HMHostConfig::sharedInstance()->initialize(), 0);
  KTZUndoStack undo;
  KTZHostTestBase host;
  KTZRunInfo run;
  QVRef<PCController> controller(new PCController(undo));
  ASSERT_EQ(controller->setupPersonas({HMConstants::kQVKTZPluginIDDevelop}), 0);
  QVRef<PCStackDocCtrlr> doc(new PCStackDocCtrlr());
  doc->setCanvasRect100(_QVRectF{0, 0, 60, 40});
  run.personalityID = HMConstants::kQVKTZPluginIDDevelop;
  ASSERT_EQ(controller->activate(&host, run, nullptr, false, doc.get(), false), 0);
  PCStackCtrlr* stack = doc->targetStackCtrlr();
  ASSERT_NE(stack, nullptr);
  QVCoreStackGroup* effects = nullptr;
  ASSERT_EQ(stack->makeEffectsGroup(effects), 0);
  QVCoreStackBundle* bundles[2] = {};
  // The loop variable is a reference to the array's pointer, so createBundleInstance fills the
  // array itself.
  for (QVCoreStackBundle*& bundle : bundles) {
    ASSERT_EQ(stack->createBundleInstance("curves", bundle), 0);
    ASSERT_EQ(stack->insertBundleAtIndex(effects, bundle, -1), 0);
    bundle->Release();
  }
  ASSERT_EQ(stack->setTargetBundle(bundles[0]), 0);
  QVRef<panetest::TablePane> pane(new panetest::TablePane(QByteArray("[]")));
  _QVCoreStackPaneParams params;
  // The pane shows the second bundle while the first is the target, so a click has something to
  // change.
  params.bundle = bundles[1];
  params.stackCtrlr = stack;
  params.undoStack = &undo;
  params.moduleCtrlr = controller.get();
  ASSERT_EQ(pane->initialize(params), 0);
  std::unique_ptr<QWidget> left(pane->leftWidget()), right(pane->rightWidget());
  for (const char* name : {"paneMaskButton", "paneBlendButton"}) {
    SCOPED_TRACE(name);
    // Set back before each button. Otherwise the second one would find its bundle already the
    // target and prove nothing.
    ASSERT_EQ(stack->setTargetBundle(bundles[0]), 0);
    // The mask button is in the left header widget and the blend button in the right one.
    auto* button = (QString(name) == "paneMaskButton" ? left : right)->findChild<QToolButton*>(name);
    ASSERT_NE(button, nullptr);
    button->click();
    EXPECT_EQ(stack->targetBundle(), bundles[1]);
  }
  controller->deactivate(false);
}

}  // namespace
