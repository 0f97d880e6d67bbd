// The tone enhancer pane over a real stack: each tone slider writes its key as one step named
// after its label, the Auto toggle stays off (no step) while nothing is decoded and is kept in the
// bundle (a tone slider moved by hand ends it, its undo brings it back), its curves editor edits
// the bundle's curves, and the effects column makes this pane.
#include <gtest/gtest.h>

#include <QMetaObject>
#include <QTest>

#include "KindPaneTestSupport.h"
#include "QVCoreStackBundleCurvesData.h"
#include "QVCoreStackItem.h"
#include "QVCoreStackPaneToneEnhancer.h"
#include "ZarvoButton.h"
#include "ZarvoCurvesWidget.h"

using panetest::Key;

namespace {

// Each test gets a pane opened on a fresh "tone_enhancer" bundle. Tests act on the pane's widgets,
// then read results from the item, the bundle or the undo stack, so a widget that merely looks
// right does not pass.
class ToneEnhancerPaneTest : public panetest::KindPaneTest {
 protected:
  // A fatal assertion here keeps the test body from running, so the tests use bundle and item
  // without null checks.
  void SetUp() override {
    bundle = Open("tone_enhancer", new QVCoreStackPaneToneEnhancer());
    ASSERT_NE(bundle, nullptr);
    item = bundle->stackItemWithClassID(QStringLiteral("QVCoreFilterToneEnhancer"));
    ASSERT_NE(item, nullptr);
  }
  QVCoreStackBundle* bundle = nullptr;
  QVCoreStackItem* item = nullptr;
};

TEST_F(ToneEnhancerPaneTest, EachToneSliderWritesItsKeyAsOneStep) {
  EXPECT_EQ(pane->windowTitle(), "Tone Enhancer");
  // Slider positions are hundredths of the stored value: -60 gives -0.6, and Compression's 150
  // gives 1.5, so the range is not capped at 1.
  const struct {
    const char* slider;
    const char* text;
    const char* key;
    int position;
    float value;
  } rows[] = {
      {"contrastSlider", "Contrast", "ToneEnhancerContrast", 40, 0.4f},
      {"highlightsSlider", "Highlights", "ToneEnhancerHilites", -60, -0.6f},
      {"shadowsSlider", "Shadows", "ToneEnhancerShadows", 30, 0.3f},
      {"whitesSlider", "Whites", "ToneEnhancerWhites", 20, 0.2f},
      {"blacksSlider", "Blacks", "ToneEnhancerBlacks", -10, -0.1f},
      {"claritySlider", "Clarity", "ToneEnhancerClarity", 50, 0.5f},
      {"compressionSlider", "Compression", "ToneEnhancerCompression", 150, 1.5f},
      {"detailSlider", "Detail", "ToneEnhancerDetail", -40, -0.4f},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.slider);
    // Found by object name as a plain QWidget; the signals are then invoked by name, and
    // invokeMethod returns false if the signature does not match.
    auto* slider = pane->findChild<QWidget*>(QString::fromLatin1(row.slider));
    ASSERT_NE(slider, nullptr);
    // Taken before the drag starts, so it is also the index of the step the drag pushes.
    const int steps = undo.count();
    // A drag in miniature: Contrast passes through 20 and ends at 40. Both signals together may
    // add just one step, holding the final 0.4.
    ASSERT_TRUE(QMetaObject::invokeMethod(slider, "valueChanging", Q_ARG(int, row.position / 2)));
    ASSERT_TRUE(QMetaObject::invokeMethod(slider, "valueChanged", Q_ARG(int, row.position)));
    ASSERT_EQ(undo.count(), steps + 1);
    EXPECT_TRUE(undo.text(steps).startsWith(QString::fromLatin1(row.text))) << undo.text(steps).toStdString();
    EXPECT_NEAR(item->paramFloat(Key(row.key)), row.value, 1e-4);
  }
}

TEST_F(ToneEnhancerPaneTest, AutoStaysOffWithoutPixelsAndTheCurvesEditorEditsTheBundlesCurves) {
  auto* autoButton = pane->findChild<ZarvoButton*>(QStringLiteral("autoButton"));
  ASSERT_NE(autoButton, nullptr);
  EXPECT_EQ(autoButton->text(), "Auto Off");
  const int steps = undo.count();
  autoButton->click();
  EXPECT_EQ(undo.count(), steps) << "nothing decoded: no automatic tone";
  EXPECT_FALSE(autoButton->isChecked());
  auto* editor = pane->findChild<ZarvoCurvesWidget*>(QStringLiteral("curvesWidget"));
  ASSERT_NE(editor, nullptr);
  // A fixed size, set before placeOf is asked for points, makes the drag cover the same pixels in
  // each run.
  editor->resize(220, 244);
  QTest::mousePress(editor, Qt::LeftButton, {}, editor->placeOf(0.5f, 0.5f));
  QTest::mouseMove(editor, editor->placeOf(0.5f, 0.6f));
  QTest::mouseRelease(editor, Qt::LeftButton, {}, editor->placeOf(0.5f, 0.6f));
  // Still compared with the count from before the Auto click, so the one new step is the curve
  // drag's.
  ASSERT_EQ(undo.count(), steps + 1);
  EXPECT_NEAR(bundle->curvesData()->curveValue(0, 0.5f), 0.6f, 0.02f);
}

TEST_F(ToneEnhancerPaneTest, AutoLivesInTheBundleAndAHandMovedToneSliderEndsItUntilUndone) {
  auto* autoButton = pane->findChild<ZarvoButton*>(QStringLiteral("autoButton"));
  ASSERT_NE(autoButton, nullptr);
  // Written straight to the item, past the pane, so the button shows it after the reload.
  item->setParamBool(Key("ToneEnhancerAutoAdjust"), true);  // an edit stored with the automatic tone on
  pane->reload();
  EXPECT_EQ(autoButton->text(), "Auto On");
  EXPECT_TRUE(autoButton->isChecked());
  // Order matters: shadowsSlider ends Auto, so it comes last. The rows before it need Auto still
  // on, and the single undo below must hit its step.
  const struct {
    const char* slider;
    bool endsAuto;
  } rows[] = {{"claritySlider", false}, {"compressionSlider", false}, {"detailSlider", false}, {"shadowsSlider", true}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.slider);
    auto* slider = pane->findChild<QWidget*>(QString::fromLatin1(row.slider));
    ASSERT_NE(slider, nullptr);
    ASSERT_TRUE(QMetaObject::invokeMethod(slider, "valueChanging", Q_ARG(int, 10)));
    EXPECT_EQ(autoButton->text(), "Auto On") << "not while the mouse is down";
    ASSERT_TRUE(QMetaObject::invokeMethod(slider, "valueChanged", Q_ARG(int, 20)));
    EXPECT_EQ(autoButton->text(), row.endsAuto ? "Auto Off" : "Auto On");
    EXPECT_EQ(item->paramBool(Key("ToneEnhancerAutoAdjust")), !row.endsAuto);
  }
  // One undo restores both the Shadows value, from 0.2 to 0, and the Auto flag, which shows that
  // they share a step.
  undo.undo();
  pane->reload();
  EXPECT_NEAR(item->paramFloat(Key("ToneEnhancerShadows")), 0.0f, 1e-6f);
  EXPECT_EQ(autoButton->text(), "Auto On") << "the undo brings the automatic tone back with the value";
}

// SetUp constructs its pane directly; here the column picks the class from the bundle.
TEST_F(ToneEnhancerPaneTest, TheEffectsColumnMakesTheToneEnhancerPane) {
  EXPECT_EQ(columnPaneClass(bundle), "QVCoreStackPaneToneEnhancer");
}

}  // namespace
