// The mask tools' four option bars as widgets: each control tells its change by the bar's signal
// with the value a user gave, the tool's state shown on a bar echoes no signal and enables what can
// act, and the mask bug bar's presets, limits, colour range and stamp switch.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QMetaMethod>
#include <QSignalSpy>
#include <QSlider>
#include <QTest>

#include <functional>
#include <memory>
#include <vector>

#include "PCAIQuickMaskOptionsBar.h"
#include "PCMaskBugOptionsBar.h"
#include "PCOptionsBarLineMask.h"
#include "PCQuickMaskOptionsBar.h"
#include "ZarvoCheckBox.h"
#include "ZarvoComboBox.h"
#include "ZarvoHSliderEditWidget.h"
#include "ZarvoLabel.h"
#include "ZarvoQuickMaskOptionsBar2.h"
#include "ZarvoToolButton.h"
#include "ZarvoToolOptionsBar.h"

namespace {

// Every signal a bar declares, itself or in the widget set's bar it stands on (all those above the
// common option bar's), each with a spy: a user's act shows on exactly one of them.
class BarSignals {
 public:
  explicit BarSignals(QObject* bar) {
    const QMetaObject* meta = bar->metaObject();
    for (int i = ZarvoToolOptionsBar::staticMetaObject.methodCount(); i < meta->methodCount(); ++i) {
      const QMetaMethod method = meta->method(i);
      if (method.methodType() != QMetaMethod::Signal) continue;
      names.push_back(method.name());
      spies.push_back(std::make_unique<QSignalSpy>(bar, method));
    }
  }
  // The one signal heard since the last call and its arguments ("" when none or several).
  QString heard(QVariantList* arguments = nullptr) {
    QString one;
    int count = 0;
    for (size_t i = 0; i < spies.size(); ++i) {
      count += int(spies[i]->count());
      if (spies[i]->count() == 1) {
        one = QString::fromLatin1(names[i]);
        if (arguments) *arguments = spies[i]->takeFirst();
      }
      spies[i]->clear();
    }
    return count == 1 ? one : QString();
  }
  int total() const {
    int count = 0;
    for (const auto& spy : spies) count += int(spy->count());
    return count;
  }

 private:
  std::vector<QByteArray> names;
  std::vector<std::unique_ptr<QSignalSpy>> spies;
};

// One act on a bar and the signal (with its first argument, if any) it must give.
struct Act {
  const char* name;
  std::function<void()> act;
  const char* signal;
  QVariant value;
};

void ExpectActs(QObject* bar, const std::vector<Act>& acts) {
  BarSignals told(bar);
  for (const Act& a : acts) {
    a.act();
    QVariantList arguments;
    EXPECT_EQ(told.heard(&arguments), QString::fromLatin1(a.signal)) << a.name;
    if (a.value.isValid()) {
      ASSERT_FALSE(arguments.isEmpty()) << a.name;
      // As text: a bool, a number or a shape's code, whatever type the signal gives it in.
      EXPECT_EQ(arguments.first().toString(), a.value.toString()) << a.name;
    }
  }
}

// A user's step down a closed popup: the next entry, told as activated.
void StepDown(QComboBox* popup) { QTest::keyClick(popup, Qt::Key_Down); }

TEST(MaskBars, EachControlTellsItsChangeWithTheValueGiven) {
  PCQuickMaskOptionsBar quick(nullptr);
  ExpectActs(&quick,
             {
                 // Keep and Drop are the one mode control: each click tells the mode chosen.
                 {"quick: keep", [&] { quick.keepButton()->click(); }, "brushModeChanged",
                  ZarvoQuickMaskOptionsBar2::kModeKeep},
                 {"quick: drop", [&] { quick.dropButton()->click(); }, "brushModeChanged",
                  ZarvoQuickMaskOptionsBar2::kModeDrop},
                 {"quick: size", [&] { quick.brushSizeWidget()->slider()->setValue(120); }, "brushSizeChanged", 120},
                 {"quick: overlay", [&] { quick.overlayOpacitySlider()->slider()->setValue(35); },
                  "overlayOpacityChanged", 35},
                 // Both switches start on (a bar bound to no quick mask shows the neutral state).
                 {"quick: refine edge", [&] { quick.refineEdgeCheckbox()->click(); }, "refineEdgeStateChanged",
                  int(Qt::Unchecked)},
                 {"quick: panel", [&] { quick.showHUDCheckbox()->click(); }, "showHUDStateChanged",
                  int(Qt::Unchecked)},
                 {"quick: pen size", [&] { quick.brushSizeWacomCheckBox()->click(); }, "brushSizeWacomStateChanged",
                  int(Qt::Checked)},
                 {"quick: pen size off", [&] { quick.brushSizeWacomCheckBox()->click(); }, "brushSizeWacomStateChanged",
                  int(Qt::Unchecked)},
             });
  PCOptionsBarLineMask line;
  ExpectActs(&line, {
                        // The mode shows Add (paint mode 1); its first entry takes the shape away
                        // (paint mode 0).
                        {"line: subtract", [&] { QTest::keyClick(line.modeBox(), Qt::Key_Up); }, "paintModeChanged", 0},
                        {"line: add", [&] { StepDown(line.modeBox()); }, "paintModeChanged", 1},
                        {"line: curved", [&] { line.curvedBox()->click(); }, "curvedChanged", true},
                        {"line: feather", [&] { line.featherSlider()->slider()->setValue(30); }, "featherChanged", 30},
                        {"line: fade", [&] { line.opacitySlider()->slider()->setValue(60); }, "opacityChanged", 60},
                        {"line: delete point", [&] { line.deletePointButton()->click(); }, "deletePointClicked", {}},
                        {"line: cancel", [&] { line.cancelButton()->click(); }, "cancelClicked", {}},
                        {"line: done", [&] { line.doneButton()->click(); }, "doneClicked", {}},
                    });
  PCAIQuickMaskOptionsBar ai;
  ExpectActs(&ai, {
                      {"ai: remove", [&] { ai.removeButton()->click(); }, "addingChosen", false},
                      {"ai: add", [&] { ai.addButton()->click(); }, "addingChosen", true},
                      {"ai: paint out", [&] { StepDown(ai.modeCombo()); }, "paintOutChosen", true},
                      {"ai: reset", [&] { ai.resetButton()->click(); }, "resetClicked", {}},
                      {"ai: cancel", [&] { ai.cancelButton()->click(); }, "cancelClicked", {}},
                      {"ai: done", [&] { ai.doneButton()->click(); }, "doneClicked", {}},
                  });
  PCMaskBugOptionsBar bug;
  ExpectActs(&bug, {
                       // The preset's number, not its place in the popup ("Custom" is the first).
                       {"bug: preset", [&] { StepDown(bug.presetPopup()); }, "bugPresetChanged", 1},
                       {"bug: next preset", [&] { StepDown(bug.presetPopup()); }, "bugPresetChanged", 2},
                       {"bug: shape", [&] { StepDown(bug.shapePopup()); }, "bugShapeChanged",
                        QVariant(uint(kQVPreviewBugShapeRadialInverted))},
                       {"bug: opacity", [&] { bug.opacitySlider()->slider()->setValue(70); }, "opacityChanged", 70},
                       {"bug: feather", [&] { bug.featherSlider()->slider()->setValue(20); }, "featherChanged", 20},
                       {"bug: add", [&] { bug.addButton()->click(); }, "addBugClicked", {}},
                       {"bug: invert", [&] { bug.invertButton()->click(); }, "invertClicked", {}},
                       {"bug: colour range", [&] { bug.colorRangeBox()->click(); }, "colorRangeEnabledChanged", true},
                       {"bug: tolerance", [&] { bug.colorRangeSlider()->slider()->setValue(55); },
                        "colorRangeValueChanged", 55},
                   });
}

TEST(MaskBars, TheToolsStateShowsWithoutASignalAndEnablesWhatCanAct) {
  // Bound to no quick mask, the bar shows the neutral state: nothing to act on, both switches
  // on, the overlay whole; the controls set show the pen switch without a signal.
  PCQuickMaskOptionsBar quick(nullptr);
  BarSignals quickSignals(&quick);
  quick.refineEdgeCheckbox()->setChecked(false);
  quick.showHUDCheckbox()->setChecked(false);
  quickSignals.heard();
  quick.updateControls();
  EXPECT_FALSE(quick.applyButton()->isEnabled());
  EXPECT_FALSE(quick.doneButton()->isEnabled());
  EXPECT_FALSE(quick.resetButton()->isEnabled());
  EXPECT_TRUE(quick.findChild<QCheckBox*>("quickMaskRefineEdge")->isChecked());
  EXPECT_TRUE(quick.findChild<QCheckBox*>("quickMaskShowHUD")->isChecked());
  EXPECT_EQ(quick.findChild<ZarvoHSliderEditWidget*>("quickMaskOpacity")->slider()->value(), 100);
  EXPECT_EQ(quick.findChild<ZarvoHSliderEditWidget*>("quickMaskSize")->slider()->value(),
            PCQuickMaskOptionsBar::kDefaultSize);
  EXPECT_TRUE(quick.noteLabel()->isHidden());
  quick.setBrushSizeWacomStateAndBlockSignals(Qt::Checked);
  EXPECT_TRUE(quick.brushSizeWacomCheckBox()->isChecked());
  quick.setBrushSizeWacomStateAndBlockSignals(Qt::Unchecked);
  EXPECT_FALSE(quick.brushSizeWacomCheckBox()->isChecked());
  EXPECT_EQ(quickSignals.total(), 0);

  PCOptionsBarLineMask line;
  BarSignals lineSignals(&line);
  // paint mode, curved, feather, fade, a shape under way, can complete
  line.updateLineMaskControls(0, true, 25, 75, false, false);
  EXPECT_EQ(line.modeBox()->currentIndex(), 0);
  EXPECT_TRUE(line.curvedBox()->isChecked());
  EXPECT_EQ(line.featherSlider()->slider()->value(), 25);
  EXPECT_EQ(line.opacitySlider()->slider()->value(), 75);
  EXPECT_FALSE(line.deletePointButton()->isEnabled());
  EXPECT_FALSE(line.cancelButton()->isEnabled());
  EXPECT_FALSE(line.doneButton()->isEnabled());
  line.updateLineMaskControls(1, false, 25, 75, true, true);
  EXPECT_EQ(line.modeBox()->currentIndex(), 1);
  EXPECT_FALSE(line.curvedBox()->isChecked());
  EXPECT_TRUE(line.deletePointButton()->isEnabled());
  EXPECT_TRUE(line.cancelButton()->isEnabled());
  EXPECT_TRUE(line.doneButton()->isEnabled());
  EXPECT_EQ(lineSignals.total(), 0);

  PCAIQuickMaskOptionsBar ai;
  BarSignals aiSignals(&ai);
  // adding, running, can complete, note
  ai.updateAIQuickMaskControls(false, true, false, QStringLiteral("Analyzing"));
  ai.setPaintOut(true);
  EXPECT_TRUE(ai.removeButton()->isChecked());
  EXPECT_FALSE(ai.addButton()->isChecked());
  EXPECT_TRUE(ai.cancelButton()->isEnabled());
  EXPECT_FALSE(ai.doneButton()->isEnabled());
  EXPECT_FALSE(ai.resetButton()->isEnabled());
  EXPECT_EQ(ai.modeCombo()->currentIndex(), 1);
  EXPECT_EQ(ai.noteLabel()->text(), QStringLiteral("Analyzing"));
  ai.updateAIQuickMaskControls(true, false, true, QString());
  ai.setPaintOut(false);
  EXPECT_TRUE(ai.addButton()->isChecked());
  EXPECT_FALSE(ai.cancelButton()->isEnabled());
  EXPECT_TRUE(ai.doneButton()->isEnabled());
  EXPECT_EQ(ai.modeCombo()->currentIndex(), 0);
  EXPECT_TRUE(ai.noteLabel()->isHidden());
  EXPECT_EQ(aiSignals.total(), 0);

  PCMaskBugOptionsBar bug;
  BarSignals bugSignals(&bug);
  bug.updateBugPresetPopup(4);
  EXPECT_EQ(bug.presetPopup()->currentData().toInt(), 4);
  EXPECT_EQ(bug.presetPopup()->currentText(), QStringLiteral("Linear Bottom"));
  bug.updateBugPresetPopup(9);  // no such preset: the popup stays
  EXPECT_EQ(bug.presetPopup()->currentData().toInt(), 4);
  bug.updateBugShapePopup(kQVPreviewBugShapeLinear);
  EXPECT_EQ(bug.shapePopup()->currentText(), QStringLiteral("Linear"));
  bug.updateBugOpacitySlider(45);
  bug.updateBugFeatherSlider(15);
  EXPECT_EQ(bug.opacitySlider()->slider()->value(), 45);
  EXPECT_EQ(bug.featherSlider()->slider()->value(), 15);
  bug.updateColorRange(true, 65);
  EXPECT_TRUE(bug.colorRangeBox()->isChecked());
  EXPECT_EQ(bug.colorRangeSlider()->slider()->value(), 65);
  EXPECT_EQ(bugSignals.total(), 0);
}

TEST(QuickMaskBar, TheSizeFollowsEveryDragStepAndTheOverlaysCaptionGivesHalf) {
  PCQuickMaskOptionsBar bar(nullptr);
  QSignalSpy sizes(&bar, &PCQuickMaskOptionsBar::brushSizeChanging),
      settled(&bar, &PCQuickMaskOptionsBar::brushSizeChanged),
      overlay(&bar, &PCQuickMaskOptionsBar::overlayOpacityChanged);
  QSlider* size = bar.findChild<ZarvoHSliderEditWidget*>("quickMaskSize")->slider();
  // A drag: the size is told on each step while the handle is held, not only on release.
  size->setSliderDown(true);
  for (int step : {60, 90, 140}) {
    size->setValue(step);
    ASSERT_FALSE(sizes.isEmpty()) << step;
    EXPECT_EQ(sizes.takeLast().first().toInt(), step);
  }
  size->setSliderDown(false);
  ASSERT_EQ(settled.count(), 1) << "where it settles";
  EXPECT_EQ(settled.takeLast().first().toInt(), 140);
  EXPECT_EQ(bar.brushSizeWidget()->slider()->value(), 140);
  // The overlay's caption double-clicked: half strength, told as a change.
  ZarvoHSliderEditWidget* opacity = bar.findChild<ZarvoHSliderEditWidget*>("quickMaskOpacity");
  opacity->setValueAndBlockSignals(80);
  QTest::mouseDClick(opacity->label(), Qt::LeftButton);
  EXPECT_EQ(opacity->slider()->value(), 50);
  ASSERT_EQ(overlay.count(), 1);
  EXPECT_EQ(overlay.first().first().toInt(), 50);
}

TEST(MaskBugBar, AddStopsAtSixAndDeleteAndResetNeedBugs) {
  PCMaskBugOptionsBar bar;
  const struct {
    int bugs;
    bool selected, add, remove, reset;
  } cases[] = {{0, false, true, false, false}, {1, false, true, false, true}, {1, true, true, true, true},
               {5, true, true, true, true},    {6, true, false, true, true},  {6, false, false, false, true}};
  for (const auto& c : cases) {
    bar.updateButtonStates(c.bugs, c.selected);
    EXPECT_EQ(bar.addButton()->isEnabled(), c.add) << c.bugs << " bugs";
    EXPECT_EQ(bar.deleteButton()->isEnabled(), c.remove) << c.bugs << " bugs, selected " << c.selected;
    EXPECT_EQ(bar.resetButton()->isEnabled(), c.reset) << c.bugs << " bugs";
  }
}

TEST(MaskBugBar, TheSixPresetsTheColourRangeAndTheStampSwitch) {
  PCMaskBugOptionsBar bar;
  // "Custom" (what a bug that matches none shows) and the six presets by their numbers.
  const QStringList texts{"Custom",        "Vignette",    "Strong Vignette", "Linear Top",
                          "Linear Bottom", "Linear Left", "Linear Right"};
  ASSERT_EQ(bar.presetPopup()->count(), texts.size());
  for (int i = 0; i < texts.size(); ++i) {
    EXPECT_EQ(bar.presetPopup()->itemText(i), texts[i]);
    EXPECT_EQ(bar.presetPopup()->itemData(i).toInt(), i);
  }
  // Picking "Custom" asks for no preset.
  BarSignals told(&bar);
  bar.updateBugPresetPopup(1);
  QTest::keyClick(bar.presetPopup(), Qt::Key_Up);
  EXPECT_EQ(bar.presetPopup()->currentData().toInt(), 0);
  EXPECT_EQ(told.total(), 0);
  // The tolerance starts at 40; a range given without one keeps it.
  EXPECT_EQ(bar.colorRangeSlider()->slider()->value(), 40);
  bar.updateColorRange(true, -1);
  EXPECT_EQ(bar.colorRangeSlider()->slider()->value(), 40);
  bar.setColorRangeVisible(false);
  EXPECT_TRUE(bar.colorRangeBox()->isHidden());
  EXPECT_TRUE(bar.colorRangeSlider()->isHidden());
  // The stamp is there only while its switch is on.
  EXPECT_TRUE(bar.stampButton()->isHidden());
  bar.setStampVisible(true);
  EXPECT_FALSE(bar.stampButton()->isHidden());
  bar.stampButton()->click();
  EXPECT_EQ(told.heard(), QStringLiteral("stampPresetClicked"));
}

}  // namespace
