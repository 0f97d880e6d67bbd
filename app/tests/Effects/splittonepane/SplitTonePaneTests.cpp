// The split tone pane over a real stack: a hue slider turns its colour round the hue circle as one
// step (a grey stays grey), a well's pick is one step and a cancel restores the colour, the swap
// trades the two colours as one step, a hue caption resets or previews only its own colour, the
// amounts' tracks run from their greys to the colours, the mode list writes the blend, and the
// hue fields lead a longer tab list.
#include <gtest/gtest.h>

#include <QSignalBlocker>

#include "KindPaneTestSupport.h"
#include "QVCoreStackItem.h"
#include "QVCoreStackPaneSplitTone.h"
#include "ZarvoButton.h"
#include "ZarvoColorPickerButton.h"
#include "ZarvoComboBox.h"
#include "ZarvoHSliderEditWidget.h"
#include "ZarvoIntLineEditBase.h"
#include "ZarvoLabel.h"

using panetest::Key;

namespace {

// Sends the signals of the wells, sliders and captions by hand and compares the filter's keys, the
// pane's colours and the widgets. In the pane, color(0) is the highlight and color(1) the shadow.
// A gesture is a run of changing signals, which only preview, closed either by a changed signal
// that makes the step or by a cancel that drops the preview. The tests note undo.count() before a
// gesture to tell the two apart, and after an undo they reload the pane before reading its
// sliders.
class SplitTonePaneTest : public panetest::KindPaneTest {
 protected:
  void SetUp() override {
    bundle = Open("split_tone", new QVCoreStackPaneSplitTone());
    ASSERT_NE(bundle, nullptr);
    item = bundle->stackItemWithClassID(QStringLiteral("QVCoreFilterSplitTone"));
    ASSERT_NE(item, nullptr);
  }
  template <class W>
  W* child(const char* name) const {
    // Gives null when no child has both this name and this type.
    return pane->findChild<W*>(QString::fromLatin1(name));
  }
  // The cast is not checked at run time; it holds because SetUp opens exactly this class.
  QVCoreStackPaneSplitTone* tonePane() const { return static_cast<QVCoreStackPaneSplitTone*>(pane.get()); }
  QVCoreStackBundle* bundle = nullptr;
  QVCoreStackItem* item = nullptr;
};

TEST_F(SplitTonePaneTest, AHueDragKeepsSaturationAndValueAsOneStepAndAGreyStaysGrey) {
  EXPECT_EQ(pane->windowTitle(), "Split Tone");
  auto* well = child<ZarvoColorPickerButton>("hiliteColorButton");
  auto* hue = child<ZarvoHSliderEditWidget>("hiliteHueSlider");
  ASSERT_NE(well, nullptr);
  ASSERT_NE(hue, nullptr);
  // Saturation and value are both below full, so a turn that reset either to its maximum would
  // show. The colour is about (200, 150, 100) and, turned to hue 200, about (100, 167, 200).
  const QColor start = QColor::fromHsv(30, 128, 200);
  emit well->colorChanged(start);
  EXPECT_EQ(hue->value(), 30) << "the slider follows the picked colour";
  const int steps = undo.count();
  // The drag places the slider, then reports it.
  for (int h : {120, 200}) {
    {
      // Mutes whatever setValue would send, so the pane hears only the signal emitted below. The
      // inner braces matter: the blocker must be gone before that emit, or the signal would be
      // dropped too.
      const QSignalBlocker quiet(hue);
      hue->setValue(h);
    }
    emit hue->valueChanging(h);
  }
  EXPECT_EQ(undo.count(), steps) << "live";
  emit hue->valueChanged(200);
  ASSERT_EQ(undo.count(), steps + 1);
  // The step's name ends with the hue at release, not with the 120 passed on the way.
  EXPECT_EQ(undo.text(steps), "Highlight Color Changed 200");
  const QColor turned = QColor::fromHsv(200, 128, 200);
  EXPECT_EQ(item->paramInt(Key("SplitToneHiliteRed")), turned.red());
  EXPECT_EQ(item->paramInt(Key("SplitToneHiliteGreen")), turned.green());
  EXPECT_EQ(item->paramInt(Key("SplitToneHiliteBlue")), turned.blue());
  EXPECT_EQ(hue->value(), 200);
  undo.undo();
  pane->reload();
  // Compared through rgb() because QColor's equality also looks at the colour model: start was
  // built as HSV, and the same shade held as RGB would count as different.
  EXPECT_EQ(tonePane()->color(0).rgb(), start.rgb());
  EXPECT_EQ(hue->value(), 30) << "undone, the slider shows the restored colour's hue";
  // A grey has no hue to turn.
  emit well->colorChanged(QColor(90, 90, 90));
  // Counted after the grey is picked, since that pick is a step of its own.
  const int grey = undo.count();
  // With saturation 0 and value 90 kept, hue 300 gives (90, 90, 90) again, so there is nothing to
  // preview or record.
  emit hue->valueChanging(300);
  emit hue->valueChanged(300);
  EXPECT_EQ(undo.count(), grey);
  EXPECT_EQ(tonePane()->color(0), QColor(90, 90, 90));
}

TEST_F(SplitTonePaneTest, AWellsPickIsOneStepAndACancelRestoresTheColour) {
  auto* well = child<ZarvoColorPickerButton>("shadowColorButton");
  ASSERT_NE(well, nullptr);
  const QColor before = tonePane()->color(1);
  const int steps = undo.count();
  emit well->colorChanging(QColor(10, 200, 30));
  EXPECT_EQ(item->paramInt(Key("SplitToneShadowGreen")), 200) << "previewed";
  // A second preview makes the cancel prove more: it must go back to the colour before the first
  // one, not to (10, 200, 30).
  emit well->colorChanging(QColor(10, 220, 30));
  emit well->colorPickerCanceled();
  EXPECT_EQ(undo.count(), steps) << "a cancel leaves no step";
  EXPECT_EQ(tonePane()->color(1), before);
  emit well->colorChanging(QColor(200, 0, 90));
  // The final colour differs from the last preview, 210 against 200 in red, which shows that the
  // step stores the colour of the closing signal.
  emit well->colorChanged(QColor(210, 0, 90));
  ASSERT_EQ(undo.count(), steps + 1);
  EXPECT_TRUE(undo.text(steps).startsWith("Shadow Color Changed")) << undo.text(steps).toStdString();
  EXPECT_EQ(tonePane()->color(1), QColor(210, 0, 90));
  undo.undo();
  EXPECT_EQ(tonePane()->color(1), before) << "the step began where the pick began";
}

TEST_F(SplitTonePaneTest, TheSwapTradesTheColoursAsOneStepAndLeavesTheAmounts) {
  auto* swap = child<ZarvoButton>("swapColorsButton");
  ASSERT_NE(swap, nullptr);
  // Written straight to the filter before the steps are counted, as a known amount to look for
  // after the swap.
  item->setParamFloat(Key("SplitToneHiliteAmount"), 0.7f);
  const QColor a = tonePane()->color(0), b = tonePane()->color(1);
  // With two equal colours a swap would change nothing and the checks below would prove nothing.
  ASSERT_NE(a, b);
  const int steps = undo.count();
  swap->click();
  ASSERT_EQ(undo.count(), steps + 1);
  EXPECT_EQ(undo.text(steps), "Swap Colors");
  EXPECT_EQ(tonePane()->color(0), b);
  EXPECT_EQ(tonePane()->color(1), a);
  // Read without a reload, so the click itself must move the sliders. With the default colours the
  // hues are about 40 and 210, and they trade places.
  EXPECT_EQ(child<ZarvoHSliderEditWidget>("hiliteHueSlider")->value(), b.hsvHue());
  EXPECT_EQ(child<ZarvoHSliderEditWidget>("shadowHueSlider")->value(), a.hsvHue());
  EXPECT_NEAR(item->paramFloat(Key("SplitToneHiliteAmount")), 0.7f, 1e-6f) << "amounts stay";
  undo.undo();
  pane->reload();
  EXPECT_EQ(tonePane()->color(0), a);
  EXPECT_EQ(child<ZarvoHSliderEditWidget>("hiliteHueSlider")->value(), a.hsvHue());
}

TEST_F(SplitTonePaneTest, AHueCaptionResetsOrPreviewsOnlyItsOwnColour) {
  auto* hiliteHue = child<ZarvoHSliderEditWidget>("hiliteHueSlider");
  auto* shadowHue = child<ZarvoHSliderEditWidget>("shadowHueSlider");
  // Read before any pick, so these are the defaults that the caption must bring back.
  const QColor hiliteDefault = tonePane()->color(0), shadowDefault = tonePane()->color(1);
  EXPECT_EQ(hiliteDefault, QColor(255, 170, 0));
  EXPECT_EQ(shadowDefault, QColor(0, 128, 255));
  // Both colours leave their defaults, so a reset that reached the wrong one would be seen. These
  // picks are steps too, hence the count after them.
  emit child<ZarvoColorPickerButton>("hiliteColorButton")->colorChanged(QColor(20, 40, 60));
  emit child<ZarvoColorPickerButton>("shadowColorButton")->colorChanged(QColor(60, 40, 20));
  const int steps = undo.count();
  // Pressing and holding the caption shows the default for as long as it is held; the release
  // brings back the picked colour. Only the double click below makes the reset a step.
  emit shadowHue->label()->holdLabelPressed();
  EXPECT_EQ(tonePane()->color(1), shadowDefault) << "held: the default shown";
  emit shadowHue->label()->holdLabelReleased();
  EXPECT_EQ(tonePane()->color(1), QColor(60, 40, 20));
  EXPECT_EQ(undo.count(), steps) << "a preview leaves no step";
  emit hiliteHue->labelDoubleClicked();
  ASSERT_EQ(undo.count(), steps + 1);
  EXPECT_EQ(tonePane()->color(0), hiliteDefault);
  EXPECT_EQ(tonePane()->color(1), QColor(60, 40, 20)) << "the other colour keeps its value";
}

TEST_F(SplitTonePaneTest, TheAmountsTracksRunFromTheirGreysToTheColoursAndTheModeIsTheBlend) {
  // Picked before the tracks are read, so the highlight's track must already end in the new
  // colour, while the shadow's still ends in its default.
  emit child<ZarvoColorPickerButton>("hiliteColorButton")->colorChanged(QColor(250, 100, 10));
  const QList<QColor> hilite = child<ZarvoHSliderEditWidget>("hiliteAmountSlider")->gradientColors();
  const QList<QColor> shadow = child<ZarvoHSliderEditWidget>("shadowAmountSlider")->gradientColors();
  ASSERT_EQ(hilite.size(), 2);
  ASSERT_EQ(shadow.size(), 2);
  // The grey leans slightly towards its colour: for (250, 100, 10) it is 67, 66, 65, with red
  // highest and blue lowest in both.
  EXPECT_EQ(hilite.front(), QColor(67, 66, 65));
  EXPECT_EQ(hilite.back(), QColor(250, 100, 10));
  EXPECT_EQ(shadow.front(), QColor(64, 65, 65));
  EXPECT_EQ(shadow.back(), QColor(0, 128, 255));
  auto* mode = child<ZarvoComboBox>("modeComboBox");
  ASSERT_NE(mode, nullptr);
  ASSERT_EQ(mode->count(), 7);
  EXPECT_EQ(mode->itemText(6), "Classic");
  const int steps = undo.count();
  mode->setCurrentIndex(4);
  ASSERT_EQ(undo.count(), steps + 1);
  // The position in the list is itself the stored value, so changing the order of the entries
  // would change what a stored number means.
  EXPECT_EQ(item->paramInt(Key("SplitToneBlendStyle")), 4);
}

TEST_F(SplitTonePaneTest, TheHueFieldsTakeTheFirstAndFourthPlacesOfALongerTabList) {
  QWidget a, b, c;
  QWidget* hilite = child<ZarvoHSliderEditWidget>("hiliteHueSlider")->lineEdit();
  QWidget* shadow = child<ZarvoHSliderEditWidget>("shadowHueSlider")->lineEdit();
  // The pane adds its two hue fields to the three given: the highlight's goes to the front and the
  // shadow's to index 3, which leaves c last.
  tonePane()->setTabFocusList({&a, &b, &c});
  EXPECT_EQ(tonePane()->tabFocusList(), (QList<QWidget*>{hilite, &a, &b, shadow, &c}));
  tonePane()->setTabFocusList({&a, &b});
  EXPECT_EQ(tonePane()->tabFocusList(), (QList<QWidget*>{&a, &b})) << "two or fewer: as given";
  // Emptied because a, b and c are destroyed when this body ends, while the pane belongs to the
  // fixture and lives longer; its list would otherwise point to widgets that are gone.
  tonePane()->setTabFocusList({});
}

TEST_F(SplitTonePaneTest, TheEffectsColumnMakesTheSplitTonePane) {
  // The class name is looked up from the bundle alone, not from the pane that SetUp created.
  EXPECT_EQ(columnPaneClass(bundle), "QVCoreStackPaneSplitTone");
}

}  // namespace
