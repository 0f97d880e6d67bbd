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
#include <string>
#include <utility>
#include <vector>

#include "IPCMaskBug.h"
#include "PCMaskBugOptionsBar.h"
#include "PCOptionsBarAIQuickMask.h"
#include "PCOptionsBarLineMask.h"
#include "PCQuickMaskOptionsBar.h"
#include "ZarvoBrushModeComboBox.h"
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
  PCOptionsBarAIQuickMask ai;
  ExpectActs(&ai, {
                      {"ai: remove", [&] { ai.removeButton()->click(); }, "addingChosen", false},
                      {"ai: add", [&] { ai.addButton()->click(); }, "addingChosen", true},
                      {"ai: paint out", [&] { StepDown(ai.modeCombo()); }, "paintOutChosen", true},
                      {"ai: reset", [&] { ai.resetButton()->click(); }, "resetClicked", {}},
                      {"ai: cancel", [&] { ai.cancelButton()->click(); }, "cancelClicked", {}},
                      {"ai: done", [&] { ai.doneButton()->click(); }, "doneClicked", {}},
                  });
  PCMaskBugOptionsBar bug(nullptr);
  ExpectActs(&bug, {
                       // The base tells the entry's place; the bar hands the tool its number.
                       {"bug: preset", [&] { StepDown(bug.bugPresetPopup()); }, "bugPresetChangedSignal", 1},
                       {"bug: next preset", [&] { StepDown(bug.bugPresetPopup()); }, "bugPresetChangedSignal", 2},
                       {"bug: shape", [&] { bug.bugShapePopup()->activated(1); }, "bugShapeChangedSignal",
                        QVariant(uint(kQVPreviewBugShapeRadialInverted))},
                       {"bug: opacity", [&] { bug.opacityWidget()->slider()->setValue(70); }, "opacityChangedSignal",
                        70},
                       {"bug: feather", [&] { bug.edgeFeatherWidget()->slider()->setValue(20); },
                        "edgeFeatherChangedSignal", 20},
                       {"bug: add", [&] { bug.addBugButton()->click(); }, "addBugSignal", {}},
                       {"bug: invert", [&] { bug.invertButton()->click(); }, "invertClickedSignal", {}},
                       {"bug: colour range", [&] { bug.colorRangeMaskCheckBox()->click(); },
                        "colorRangeMaskEnabledChangedSignal", int(Qt::Checked)},
                       {"bug: tolerance", [&] { bug.colorRangeValueWidget()->slider()->setValue(55); },
                        "colorRangeMaskValueChangedSignal", 55},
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

  PCOptionsBarAIQuickMask ai;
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

  PCMaskBugOptionsBar bug(nullptr);
  BarSignals bugSignals(&bug);
  bug.updateBugPresetPopup(kKTZMaskBugPresetLinearBottom);
  EXPECT_EQ(bug.bugPresetPopup()->currentData().toInt(), 4);
  EXPECT_EQ(bug.bugPresetPopup()->currentText(), QStringLiteral("Linear Bottom"));
  bug.updateBugPresetPopup(KTZMaskBugPreset(9));  // no such preset: the popup stays
  EXPECT_EQ(bug.bugPresetPopup()->currentData().toInt(), 4);
  bug.updateBugShapePopup(kQVPreviewBugShapeLinear);
  EXPECT_EQ(bug.bugShapePopup()->currentText(), QStringLiteral("Linear"));
  bug.updateBugShapePopup(0);
  EXPECT_EQ(bug.bugShapePopup()->currentIndex(), -1) << "no shape shows as none";
  bug.updateBugOpacitySlider(45);
  bug.updateBugFeatherSlider(15);
  EXPECT_EQ(bug.opacityWidget()->slider()->value(), 45);
  EXPECT_EQ(bug.edgeFeatherWidget()->slider()->value(), 15);
  bug.updateColorRangeMaskChecked(true);
  bug.updateColorRangeMaskValue(65);
  EXPECT_TRUE(bug.colorRangeMaskCheckBox()->isChecked());
  EXPECT_EQ(bug.colorRangeValueWidget()->slider()->value(), 65);
  EXPECT_EQ(bugSignals.total(), 0);
}

// The brush mode's choice: an entry chosen tells its mode, not its place; a mode shown sends
// nothing; a mode no entry has leaves the choice as it is.
TEST(MaskBars, TheBrushModeChoiceTellsTheModeChosen) {
  ZarvoBrushModeComboBox box;
  box.addBrushMode(QStringLiteral("Paint Out"), 7);
  box.addBrushMode(QStringLiteral("Paint In"), 3);
  QSignalSpy chosen(&box, &ZarvoBrushModeComboBox::brushModeChosen);
  box.setBrushModeAndBlockSignals(3);
  EXPECT_EQ(box.currentIndex(), 1);
  EXPECT_EQ(box.brushMode(), 3);
  box.setBrushModeAndBlockSignals(99);
  EXPECT_EQ(box.brushMode(), 3) << "no such mode";
  EXPECT_EQ(chosen.count(), 0);
  QTest::keyClick(&box, Qt::Key_Up);
  ASSERT_EQ(chosen.count(), 1);
  EXPECT_EQ(chosen.takeFirst().first().toInt(), 7);
  EXPECT_EQ(box.brushMode(), 7);
  EXPECT_EQ(ZarvoBrushModeComboBox().brushMode(), -1) << "no entry";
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

// A mask bug tool that notes what its bar hands it.
class NotedBug : public IPCMaskBug {
 public:
  void TOBBugPresetChanged(KTZMaskBugPreset preset) override { note("preset", preset); }
  void TOBOpacitySliderChanging(int value) override { note("opacity changing", value); }
  void TOBOpacitySliderChanged(int value) override { note("opacity", value); }
  void TOBFeatherSliderChanging(int value) override { note("feather changing", value); }
  void TOBFeatherSliderChanged(int value) override { note("feather", value); }
  void TOBBugShapePopupChanged(QVPreviewBugShape shape) override { note("shape", int(shape)); }
  void TOBStampBugPresetClicked() override { note("stamp"); }
  void TOBResetMaskButtonClicked() override { note("reset"); }
  void TOBAddBugButtonClicked() override { note("add"); }
  void TOBDeleteBugButtonClicked() override { note("delete"); }
  void TOBInvertMaskButtonClicked() override { note("invert"); }
  void TOBColorRangeMaskEnabledChanged(int state) override { note("colour range", state); }
  void TOBColorRangeMaskValueChanging(int value) override { note("tolerance changing", value); }
  void TOBColorRangeMaskValueChanged(int value) override { note("tolerance", value); }
  int CurrentBugModelSelectorSize() const override { return bugs; }
  bool hasSelectedBug() const override { return selected; }
  // The last call as "what value" ("what" alone without one); empty when none came.
  QString take() { return std::exchange(last, QString()); }
  int bugs = 0;
  bool selected = false;

 private:
  void note(const char* what, int value) { last = QStringLiteral("%1 %2").arg(QLatin1String(what)).arg(value); }
  void note(const char* what) { last = QLatin1String(what); }
  QString last;
};

TEST(MaskBugBar, AddStopsAtSixAndDeleteAndResetNeedBugs) {
  PCMaskBugOptionsBar bar(nullptr);
  // Without a tool: nothing to delete or reset.
  EXPECT_FALSE(bar.deleteBugButton()->isEnabled());
  EXPECT_FALSE(bar.resetButton()->isEnabled());
  NotedBug tool;
  bar.setMaskBugToolCtrlr(&tool);
  const struct {
    int bugs;
    bool selected, add, remove, reset;
  } cases[] = {{0, false, true, false, false}, {1, false, true, false, true}, {1, true, true, true, true},
               {5, true, true, true, true},    {6, true, false, true, true},  {6, false, false, false, true}};
  for (const auto& c : cases) {
    tool.bugs = c.bugs;
    tool.selected = c.selected;
    bar.updateButtonStates();
    EXPECT_EQ(bar.addBugButton()->isEnabled(), c.add) << c.bugs << " bugs";
    EXPECT_EQ(bar.deleteBugButton()->isEnabled(), c.remove) << c.bugs << " bugs, selected " << c.selected;
    EXPECT_EQ(bar.resetButton()->isEnabled(), c.reset) << c.bugs << " bugs";
  }
  // Shown, the bar asks the tool again.
  tool.bugs = 0;
  bar.show();
  EXPECT_TRUE(bar.addBugButton()->isEnabled());
  EXPECT_FALSE(bar.resetButton()->isEnabled());
}

TEST(MaskBugBar, EachControlReachesTheLinkedToolAndNothingOnceItIsGone) {
  PCMaskBugOptionsBar bar(nullptr);
  NotedBug tool;
  tool.bugs = 1;
  tool.selected = true;
  bar.setMaskBugToolCtrlr(&tool);
  bar.setStampPresetButtonVisible(true);
  const struct {
    const char* what;
    std::function<void()> act;
    std::string told;
  } cases[] = {
      {"a preset", [&] { StepDown(bar.bugPresetPopup()); }, "preset 1"},
      {"Custom", [&] { QTest::keyClick(bar.bugPresetPopup(), Qt::Key_Up); }, "preset 0"},
      // The entry's number, wherever it stands in the popup.
      {"the entry numbered 3 in the second place",
       [&] {
         bar.bugPresetPopup()->setItemData(1, 3);
         bar.bugPresetPopup()->activated(1);
       },
       "preset 3"},
      {"an opacity drag step",
       [&] {
         bar.opacityWidget()->slider()->setSliderDown(true);
         bar.opacityWidget()->slider()->setValue(60);
       },
       "opacity changing 60"},
      {"the opacity settled", [&] { bar.opacityWidget()->slider()->setSliderDown(false); }, "opacity 60"},
      {"the feather", [&] { bar.edgeFeatherWidget()->slider()->setValue(30); }, "feather 30"},
      {"a shape chosen", [&] { bar.bugShapePopup()->activated(2); },
       "shape " + std::to_string(int(kQVPreviewBugShapeLinear))},
      {"a shape only highlighted", [&] { bar.bugShapePopup()->highlighted(0); }, ""},
      {"Add", [&] { bar.addBugButton()->click(); }, "add"},
      {"Delete", [&] { bar.deleteBugButton()->click(); }, "delete"},
      {"Reset", [&] { bar.resetButton()->click(); }, "reset"},
      {"Invert", [&] { bar.invertButton()->click(); }, "invert"},
      {"Stamp Preset", [&] { bar.stampPresetButton()->click(); }, "stamp"},
      {"the colour range", [&] { bar.colorRangeMaskCheckBox()->click(); }, "colour range 2"},
      {"a tolerance drag step",
       [&] {
         bar.colorRangeValueWidget()->slider()->setSliderDown(true);
         bar.colorRangeValueWidget()->slider()->setValue(52);
       },
       "tolerance changing 52"},
      {"the tolerance settled", [&] { bar.colorRangeValueWidget()->slider()->setSliderDown(false); }, "tolerance 52"},
  };
  for (const auto& c : cases) {
    c.act();
    EXPECT_EQ(tool.take().toStdString(), c.told) << c.what;
  }
  // Unlinked, the controls reach nothing.
  bar.setMaskBugToolCtrlr(nullptr);
  bar.addBugButton()->click();
  bar.opacityWidget()->slider()->setValue(20);
  EXPECT_TRUE(tool.take().isEmpty());
}

TEST(MaskBugBar, TheSixPresetsTheColourRangeAndTheStampSwitch) {
  PCMaskBugOptionsBar bar(nullptr);
  // "Custom" (what a bug that matches none shows) and the six presets by their numbers.
  const QStringList texts{"Custom",        "Vignette",    "Strong Vignette", "Linear Top",
                          "Linear Bottom", "Linear Left", "Linear Right"};
  ASSERT_EQ(bar.bugPresetPopup()->count(), texts.size());
  for (int i = 0; i < texts.size(); ++i) {
    EXPECT_EQ(bar.bugPresetPopup()->itemText(i), texts[i]);
    EXPECT_EQ(bar.bugPresetPopup()->itemData(i).toInt(), i);
  }
  // Opacity 100 and tolerance 40 until a tool shows its own.
  EXPECT_EQ(bar.opacityWidget()->slider()->value(), 100);
  EXPECT_EQ(bar.colorRangeValueWidget()->slider()->value(), 40);
  bar.setIsColorRangeWidgetVisible(false);
  EXPECT_TRUE(bar.colorRangeMaskCheckBox()->isHidden());
  EXPECT_TRUE(bar.colorRangeValueWidget()->isHidden());
  // The stamp is there only while its switch is on (off in a fresh home).
  EXPECT_TRUE(bar.stampPresetButton()->isHidden());
  bar.setStampPresetButtonVisible(true);
  EXPECT_FALSE(bar.stampPresetButton()->isHidden());
}

}  // namespace
