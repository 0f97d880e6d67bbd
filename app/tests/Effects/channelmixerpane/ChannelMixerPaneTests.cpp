// The channel mixer pane over a real stack: a new bundle shows the red output with the identity
// weights, a caption's double-click gives back the identity mix of the shown output (1.00 for its
// own input, 0 for the others and the constant), a held caption previews that without a step,
// the sliders' ranges, and a sum far above 100 % is kept as typed.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QMetaObject>

#include "KindPaneTestSupport.h"
#include "QVCoreStackItem.h"
#include "QVCoreStackPaneChannelMixer.h"
#include "ZarvoHSliderEditWidget.h"
#include "ZarvoLabel.h"

namespace {

class ChannelMixerPaneTest : public panetest::KindPaneTest {
 protected:
  void SetUp() override {
    bundle = Open("channel_mixer", new QVCoreStackPaneChannelMixer());
    ASSERT_NE(bundle, nullptr);
    item = bundle->stackItemWithClassID(QStringLiteral("QVCoreFilterChannelMixer"));
    ASSERT_NE(item, nullptr);
  }
  ZarvoHSliderEditWidget* slider(const char* name) const {
    return pane->findChild<ZarvoHSliderEditWidget*>(QString::fromLatin1(name));
  }
  QAbstractButton* button(const char* name) const {
    return pane->findChild<QAbstractButton*>(QString::fromLatin1(name));
  }
  QVCoreStackPaneChannelMixer* mixer() const { return static_cast<QVCoreStackPaneChannelMixer*>(pane.get()); }
  float mixture(int output, int input) const {
    QVQtCF::Ref<CFStringRef> key(QVQtCF::createString(QVCoreStackPaneChannelMixer::mixtureKey(output, input)));
    return item->paramFloat(key.get());
  }
  void setMixture(int output, int input, float value) {
    QVQtCF::Ref<CFStringRef> key(QVQtCF::createString(QVCoreStackPaneChannelMixer::mixtureKey(output, input)));
    item->setParamFloat(key.get(), value);
  }
  QVCoreStackBundle* bundle = nullptr;
  QVCoreStackItem* item = nullptr;
};

TEST_F(ChannelMixerPaneTest, ANewBundleShowsTheRedOutputsIdentityWeights) {
  EXPECT_EQ(pane->windowTitle(), "ChannelMixer");
  EXPECT_EQ(mixer()->channel(), 0);
  EXPECT_TRUE(button("channelRButton")->isChecked());
  const struct {
    const char* slider;
    int value;
  } rows[] = {{"mixtureRSlider", 100}, {"mixtureGSlider", 0}, {"mixtureBSlider", 0}, {"constantSlider", 0}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.slider);
    ASSERT_NE(slider(row.slider), nullptr);
    EXPECT_EQ(slider(row.slider)->value(), row.value);
    EXPECT_EQ(slider(row.slider)->minimum(), -200);
    EXPECT_EQ(slider(row.slider)->maximum(), 200);
  }
}

TEST_F(ChannelMixerPaneTest, ACaptionsDoubleClickGivesBackTheShownOutputsIdentityMix) {
  // Every weight and constant of the green and red outputs moved away from the identity.
  for (int output : {0, 1})
    for (int input = 0; input < 4; ++input)
      setMixture(output, input, 0.5f);
  button("channelGButton")->click();
  ASSERT_EQ(mixer()->channel(), 1);
  struct Case {
    const char* slider;
    int input;
    float reset;  // with the green output shown
  };
  const Case cases[] = {{"mixtureGSlider", 1, 1.0f}, {"mixtureRSlider", 0, 0.0f}, {"constantSlider", 3, 0.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.slider);
    const int steps = undo.count();
    ASSERT_TRUE(QMetaObject::invokeMethod(slider(c.slider), "labelDoubleClicked"));
    EXPECT_NEAR(mixture(1, c.input), c.reset, 1e-6f);
    EXPECT_EQ(undo.count(), steps + 1);
    EXPECT_NEAR(mixture(0, c.input), 0.5f, 1e-6f) << "the red output is left";
  }
  // With the red output shown, the green caption gives 0 back, the constant 0 again.
  button("channelRButton")->click();
  ASSERT_TRUE(QMetaObject::invokeMethod(slider("mixtureGSlider"), "labelDoubleClicked"));
  EXPECT_NEAR(mixture(0, 1), 0.0f, 1e-6f);
  ASSERT_TRUE(QMetaObject::invokeMethod(slider("constantSlider"), "labelDoubleClicked"));
  EXPECT_NEAR(mixture(0, 3), 0.0f, 1e-6f);
}

TEST_F(ChannelMixerPaneTest, AHeldCaptionPreviewsTheResetWithoutAStep) {
  setMixture(0, 2, 0.7f);
  pane->reload();
  auto* blue = slider("mixtureBSlider");
  ASSERT_EQ(blue->value(), 70);
  const int steps = undo.count();
  emit blue->label()->holdLabelPressed();
  EXPECT_NEAR(mixture(0, 2), 0.0f, 1e-6f) << "held: the identity shown";
  EXPECT_EQ(blue->value(), 0);
  emit blue->label()->holdLabelReleased();
  EXPECT_NEAR(mixture(0, 2), 0.7f, 1e-6f);
  EXPECT_EQ(blue->value(), 70);
  EXPECT_EQ(undo.count(), steps);
}

TEST_F(ChannelMixerPaneTest, ASumFarAbove100PercentIsKept) {
  // Red from all three inputs at 200 %: a sum of 600 %, clipped only when the photo leaves.
  for (const char* name : {"mixtureRSlider", "mixtureGSlider", "mixtureBSlider"}) {
    ASSERT_TRUE(QMetaObject::invokeMethod(slider(name), "valueChanging", Q_ARG(int, 150)));
    ASSERT_TRUE(QMetaObject::invokeMethod(slider(name), "valueChanged", Q_ARG(int, 200)));
  }
  for (int input = 0; input < 3; ++input) EXPECT_NEAR(mixture(0, input), 2.0f, 1e-6f);
  pane->reload();
  EXPECT_EQ(slider("mixtureGSlider")->value(), 200);
}

TEST_F(ChannelMixerPaneTest, TheEffectsColumnMakesTheChannelMixerPane) {
  EXPECT_EQ(columnPaneClass(bundle), "QVCoreStackPaneChannelMixer");
}

}  // namespace
