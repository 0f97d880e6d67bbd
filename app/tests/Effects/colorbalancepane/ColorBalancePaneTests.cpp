// The colour balance pane over a real stack: a drag that ends where it began makes no step, the
// range buttons change no history (an undo shows the undone step's range), each range keeps its own
// three settings, and a double-click on a caption resets the shown range's setting alone.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QMetaObject>

#include "KindPaneTestSupport.h"
#include "QVCoreStackItem.h"
#include "QVCoreStackPaneColorBalance.h"
#include "ZarvoHSliderEditWidget.h"

namespace {

class ColorBalancePaneTest : public panetest::KindPaneTest {
 protected:
  void SetUp() override {
    bundle = Open("color_balance", new QVCoreStackPaneColorBalance());
    ASSERT_NE(bundle, nullptr);
    item = bundle->stackItemWithClassID(QStringLiteral("QVCoreFilterColorBalance"));
    ASSERT_NE(item, nullptr);
  }
  ZarvoHSliderEditWidget* slider(const char* name) const {
    return pane->findChild<ZarvoHSliderEditWidget*>(QString::fromLatin1(name));
  }
  QAbstractButton* button(const char* name) const {
    return pane->findChild<QAbstractButton*>(QString::fromLatin1(name));
  }
  QVCoreStackPaneColorBalance* balance() const { return static_cast<QVCoreStackPaneColorBalance*>(pane.get()); }
  float setting(int range, int which) const {
    QVQtCF::Ref<CFStringRef> key(QVQtCF::createString(QVCoreStackPaneColorBalance::settingsKey(range, which)));
    return item->paramFloat(key.get());
  }
  // A settled drag of `name` through `values`, the last one where it is let go.
  void drag(const char* name, std::initializer_list<int> values) {
    for (int v : values) ASSERT_TRUE(QMetaObject::invokeMethod(slider(name), "valueChanging", Q_ARG(int, v)));
    ASSERT_TRUE(QMetaObject::invokeMethod(slider(name), "valueChanged", Q_ARG(int, *(values.end() - 1))));
  }
  QVCoreStackBundle* bundle = nullptr;
  QVCoreStackItem* item = nullptr;
};

TEST_F(ColorBalancePaneTest, ADragBackToWhereItBeganMakesNoStep) {
  EXPECT_EQ(pane->windowTitle(), "ColorBalance");
  const int steps = undo.count();
  drag("brightnessSlider", {30, 60, 0});
  EXPECT_EQ(undo.count(), steps);
  EXPECT_NEAR(setting(0, 2), 0.0f, 1e-6f);
  drag("brightnessSlider", {30, -40});
  ASSERT_EQ(undo.count(), steps + 1);
  EXPECT_EQ(undo.text(steps), QStringLiteral("Highlights Brightness -40"));
  EXPECT_NEAR(setting(0, 2), -0.4f, 1e-6f);
}

TEST_F(ColorBalancePaneTest, EachRangeKeepsItsSettingsAndTheRangeIsNoStep) {
  drag("saturationSlider", {20, 50});
  button("midtonesButton")->click();
  EXPECT_EQ(balance()->range(), 1);
  EXPECT_EQ(slider("saturationSlider")->value(), 0) << "the midtones' own amount";
  drag("hueSlider", {100, 180});
  EXPECT_NEAR(setting(1, 0), 0.5f, 1e-6f);
  EXPECT_NEAR(setting(0, 0), 0.0f, 1e-6f);
  const int steps = undo.count();
  button("shadowsButton")->click();
  EXPECT_EQ(undo.count(), steps) << "choosing a range is no step";
  undo.undo();
  pane->reload();
  EXPECT_EQ(balance()->range(), 1) << "the undone step shows its own range: the range choice itself was no step";
  EXPECT_NEAR(setting(1, 0), 0.0f, 1e-6f);
  button("hilitesButton")->click();
  EXPECT_EQ(slider("saturationSlider")->value(), 50);
  // The caption's double-click resets the highlights' amount alone.
  drag("brightnessSlider", {10, 20});
  ASSERT_TRUE(QMetaObject::invokeMethod(slider("saturationSlider"), "labelDoubleClicked"));
  EXPECT_NEAR(setting(0, 1), 0.0f, 1e-6f);
  EXPECT_NEAR(setting(0, 2), 0.2f, 1e-6f) << "the brightness stays";
}

TEST_F(ColorBalancePaneTest, TheEffectsColumnMakesTheColorBalancePane) {
  EXPECT_EQ(columnPaneClass(bundle), "QVCoreStackPaneColorBalance");
}

}  // namespace
