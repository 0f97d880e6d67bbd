// The skin retouching pane over a real stack: its four amounts and range are one step each on the
// filter's keys; the skin colour's well and its dropper on the photo are one step each (the well
// follows the dropper, the photo does not); while the range is pressed or its field has the keys
// the skin mask is shown, and no step holds it switched on.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFocusEvent>
#include <QMetaObject>

#include "KindPaneTestSupport.h"
#include "PCController.h"
#include "PCEmitter.h"
#include "PCToolController.h"
#include "QVColor.h"
#include "QVCoreStackItem.h"
#include "QVCoreStackPaneSkinRetouching.h"
#include "ZarvoColorPickerButton.h"
#include "ZarvoHSliderEditWidgetBase.h"
#include "ZarvoIntLineEditBase.h"

using panetest::Key;

namespace {

class SkinRetouchPaneTest : public panetest::KindPaneTest {
 protected:
  void SetUp() override {
    controller = QVRef<PCController>(new PCController(undo));
    tools = controller->pcToolController();
    tools->initialize(controller.get());
    module = controller.get();
    bundle = Open("skin_retouching", new QVCoreStackPaneSkinRetouching());
    ASSERT_NE(bundle, nullptr);
    item = bundle->stackItemWithClassID(QStringLiteral("QVCoreFilterPortraitEnhancer"));
    ASSERT_NE(item, nullptr);
  }
  template <class W>
  W* child(const char* name) const {
    return pane->findChild<W*>(QString::fromLatin1(name));
  }
  static void drag(QObject* slider, int value) {
    ASSERT_TRUE(QMetaObject::invokeMethod(slider, "valueChanging", Q_ARG(int, value / 2)));
    ASSERT_TRUE(QMetaObject::invokeMethod(slider, "valueChanging", Q_ARG(int, value)));
    ASSERT_TRUE(QMetaObject::invokeMethod(slider, "valueChanged", Q_ARG(int, value)));
  }
  QColor skin() const {
    return QColor(item->paramInt(Key("PortraitEnhancerSkinRed")), item->paramInt(Key("PortraitEnhancerSkinGreen")),
                  item->paramInt(Key("PortraitEnhancerSkinBlue")));
  }
  bool shown() const { return item->paramBool(Key("PortraitEnhancerShowSkin")); }

  QVRef<PCController> controller;
  PCToolController* tools = nullptr;
  QVCoreStackBundle* bundle = nullptr;
  QVCoreStackItem* item = nullptr;
};

TEST_F(SkinRetouchPaneTest, EachAmountAndTheRangeAreOneStepOnTheirKeys) {
  EXPECT_EQ(columnPaneClass(bundle), "QVCoreStackPaneSkinRetouching");
  const struct {
    const char* slider;
    int value;
    const char* key;
    float stored;
  } rows[] = {
      {"blemishesSlider", 40, "PortraitEnhancerBlemishes", 0.4f},
      {"smoothingSlider", 75, "PortraitEnhancerSmoothing", 0.75f},
      {"shineSlider", 30, "PortraitEnhancerShine", 0.3f},
      {"evennessSlider", 55, "PortraitEnhancerEvenness", 0.55f},
      // The range runs to twice the default width.
      {"skinColorRangeSlider", 150, "PortraitEnhancerSkinRange", 1.5f},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.slider);
    auto* slider = child<ZarvoHSliderEditWidgetBase>(r.slider);
    ASSERT_NE(slider, nullptr);
    const int steps = undo.count();
    drag(slider, r.value);
    EXPECT_EQ(undo.count(), steps + 1);
    EXPECT_NEAR(item->paramFloat(Key(r.key)), r.stored, 1e-4f);
  }
  EXPECT_EQ(child<ZarvoHSliderEditWidgetBase>("skinColorRangeSlider")->maximum(), 200);
}

TEST_F(SkinRetouchPaneTest, TheSkinColoursWellAndDropperAreOneStepEach) {
  auto* well = child<ZarvoColorPickerButton>("skinColorButton");
  auto* dropper = child<QAbstractButton>("skinColorDropperButton");
  ASSERT_NE(well, nullptr);
  ASSERT_NE(dropper, nullptr);
  const QColor start = skin();
  EXPECT_EQ(start, QColor(217, 163, 133)) << "the renderer's own default skin";
  EXPECT_EQ(well->color(), start);
  // The well: live, then one step; a cancel restores.
  emit well->colorChanging(QColor(200, 150, 120));
  EXPECT_EQ(skin(), QColor(200, 150, 120)) << "previewed";
  emit well->colorChanged(QColor(128, 64, 255));
  ASSERT_EQ(undo.count(), 1);
  EXPECT_EQ(skin(), QColor(128, 64, 255));
  emit well->colorChanging(QColor(1, 2, 3));
  emit well->colorPickerCanceled();
  EXPECT_EQ(skin(), QColor(128, 64, 255));
  EXPECT_EQ(undo.count(), 1);
  // The dropper: the eyedropper's session; the well follows the pointer, the photo does not; the
  // release is one step and ends the session.
  dropper->click();
  ASSERT_TRUE(dropper->isChecked());
  EXPECT_EQ(tools->currentTool(), IQVModuleToolCtrlr::kToolEyedropper);
  PCEmitter* hub = controller->emitter();
  hub->emitDropperColorChanging(QVColor(230, 180, 150, 255));
  EXPECT_EQ(well->color(), QColor(230, 180, 150));
  EXPECT_EQ(skin(), QColor(128, 64, 255)) << "the photo keeps its own colours under the dropper";
  hub->emitDropperColorChanged(QVColor(220, 170, 140, 255));
  ASSERT_EQ(undo.count(), 2);
  EXPECT_EQ(skin(), QColor(220, 170, 140));
  EXPECT_FALSE(dropper->isChecked());
  EXPECT_FALSE(tools->oneShotSessionRunning());
  undo.undo();
  EXPECT_EQ(skin(), QColor(128, 64, 255));
}

TEST_F(SkinRetouchPaneTest, TheRangeShowsTheSkinWhilePressedOrEditedAndNoStepKeepsItOn) {
  auto* range = child<ZarvoHSliderEditWidgetBase>("skinColorRangeSlider");
  ASSERT_NE(range, nullptr);
  EXPECT_FALSE(shown());
  emit range->sliderPressed();
  EXPECT_TRUE(shown());
  ASSERT_TRUE(QMetaObject::invokeMethod(range, "valueChanging", Q_ARG(int, 60)));
  EXPECT_TRUE(shown()) << "shown while the range moves";
  ASSERT_TRUE(QMetaObject::invokeMethod(range, "valueChanged", Q_ARG(int, 60)));
  emit range->sliderReleased();
  EXPECT_FALSE(shown());
  ASSERT_EQ(undo.count(), 1);
  // Undone and redone, the view stays off: the step's states both hold it off.
  undo.undo();
  EXPECT_FALSE(shown());
  EXPECT_NEAR(item->paramFloat(Key("PortraitEnhancerSkinRange")), 1.0f, 1e-5f);
  undo.redo();
  EXPECT_FALSE(shown());
  // The keys entering the range's field show it; leaving, they end it.
  QWidget* field = range->lineEdit();
  ASSERT_NE(field, nullptr);
  QFocusEvent in(QEvent::FocusIn), out(QEvent::FocusOut);
  QApplication::sendEvent(field, &in);
  EXPECT_TRUE(shown());
  QApplication::sendEvent(field, &out);
  EXPECT_FALSE(shown());
  EXPECT_EQ(undo.count(), 1) << "showing the skin is no step";
}

}  // namespace
