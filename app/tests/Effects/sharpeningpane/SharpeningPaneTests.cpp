// The sharpening pane over a real stack: its type list switches on one sharpening filter as one
// step and shows that kind's group alone while the protect group always shows, a bundle with none
// switched on shows High Pass, each slider (plain and stepped) writes its filter's key as one
// step named after its label, and the style buttons switch the kind their styles name.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QMetaObject>

#include "KindPaneTestSupport.h"
#include "QVCoreStackBundleSharpening.h"
#include "QVCoreStackItem.h"
#include "QVCoreStackPaneSharpening.h"
#include "ZarvoLabel.h"
#include "ZarvoToolButtonGroup.h"
#include "ZarvoToolButtonItem.h"

using panetest::Key;

namespace {

// Works the pane through its own widgets and compares the bundle's enabled filters, the visible
// groups and the undo stack. SetUp opens one bundle with a new pane, and the tests share that
// bundle, the pane and the stack. Each test loops over a table of rows: it notes undo.index(),
// acts, and expects the index to be exactly one higher. kTypes keeps the order of the type list,
// so one index serves as list position and as the name expected from the filters.
const char* const kTypes[] = {"High Pass", "Progressive", "Unsharp Mask"};

class SharpeningPaneTest : public panetest::KindPaneTest {
 protected:
  void SetUp() override {
    // The cast gives null if Open fails or returns another kind of bundle. The fatal assertion
    // after it then keeps the test body from running on a null pointer.
    sharpening = dynamic_cast<QVCoreStackBundleSharpening*>(Open("sharpening", new QVCoreStackPaneSharpening()));
    ASSERT_NE(sharpening, nullptr);
  }
  QString shownGroups() const { return shown({"hpWidget", "pgWidget", "umWidget", "protectWidget"}); }
  // Names the filters that are on, and an empty string means none. The tests compare the whole
  // string, so "Progressive" also means that the other two are off.
  QString enabledKinds() const { return switchedOn(sharpening, kTypes, QVCoreStackBundleSharpening::kKinds); }

  QVCoreStackBundleSharpening* sharpening = nullptr;
};

TEST_F(SharpeningPaneTest, TheTypeListSwitchesOneFilterOnAsOneStepAndTheProtectGroupStays) {
  QComboBox* types = typeList();
  ASSERT_NE(types, nullptr);
  EXPECT_EQ(typeTexts(), QStringList({"High Pass", "Progressive", "Unsharp Mask"}));
  EXPECT_EQ(pane->windowTitle(), "Sharpening");
  EXPECT_EQ(shownType(), 0) << "a new sharpening is a high pass";
  EXPECT_EQ(enabledKinds(), "High Pass");
  EXPECT_EQ(shownGroups(), "hpWidget protectWidget");
  const struct {
    int index;
    const char* shown;
  } rows[] = {{2, "umWidget protectWidget"}, {1, "pgWidget protectWidget"}, {0, "hpWidget protectWidget"}};
  // The list starts at 0 and the rows go 2, 1, 0, so each row really moves it. Choosing the
  // current index again would send no change signal and make no step.
  int previous = 0;
  const char* previousShown = "hpWidget protectWidget";
  for (const auto& row : rows) {
    SCOPED_TRACE(kTypes[row.index]);
    // The index counts the steps applied, so it is also the position the next step will take:
    // undo.text(steps) below names the new step.
    const int steps = undo.index();
    types->setCurrentIndex(row.index);
    ASSERT_EQ(undo.index(), steps + 1);
    EXPECT_EQ(undo.text(steps), QStringLiteral("Type ") + QString::fromLatin1(kTypes[row.index]));
    EXPECT_EQ(enabledKinds(), QString::fromLatin1(kTypes[row.index]));
    EXPECT_EQ(shownGroups(), QString::fromLatin1(row.shown));
    undo.undo();
    EXPECT_EQ(enabledKinds(), QString::fromLatin1(kTypes[previous])) << "its undo switches the kind before on";
    // The filters are checked straight after the undo, but the list and the groups are read only
    // once the pane has been loaded again from the bundle.
    pane->reload();
    EXPECT_EQ(shownType(), previous);
    EXPECT_EQ(shownGroups(), QString::fromLatin1(previousShown));
    // Redone so that the next row starts from this row's kind. After the row for 2, the undo in
    // the row for 1 must come back to Unsharp Mask, which is what previous then holds.
    undo.redo();
    pane->reload();
    EXPECT_EQ(shownType(), row.index);
    previous = row.index;
    previousShown = row.shown;
  }
  // None switched on: High Pass shown, and nothing changes until a type is chosen.
  sharpening->setHighPassFilterEnabled(false);
  // Counted after the direct call that turns off High Pass, the last kind left on, so the
  // comparison below covers the reload alone.
  const int steps = undo.index();
  pane->reload();
  EXPECT_EQ(shownType(), 0);
  EXPECT_EQ(shownGroups(), "hpWidget protectWidget");
  // High Pass is only displayed here; reloading does not switch its filter on.
  EXPECT_EQ(enabledKinds(), "");
  EXPECT_EQ(undo.index(), steps);
}

TEST_F(SharpeningPaneTest, EachSliderWritesItsFiltersKeyAsOneStepNamedAfterItsLabel) {
  // Invoking a signal by name also matches its argument type, so each row says which one its
  // slider sends. The Unsharp Mask halo needs the double: as an int, 2.5 would lose its half.
  enum Signal { kInt, kDouble };
  // Two scales are in use. Shares are shown in percent and stored as fractions, so an amount of 80
  // becomes 0.8, while radii and thresholds are stored as they stand. The Progressive threshold
  // writes a key named Smoothing, so label and key can't be derived from each other.
  const struct {
    const char* slider;
    const char* label;
    const char* text;
    const char* filter;
    const char* key;
    Signal signal;
    double value;  // what the slider announces
    float stored;  // what it writes to the key
  } rows[] = {
      {"hpHaloSlider", "hpHaloLabel", "Halo", "QVCoreFilterSharpenHighPass", "SharpenHighPassRadius", kInt, 25, 25},
      {"hpAmountSlider", "hpAmountLabel", "Amount", "QVCoreFilterSharpenHighPass", "SharpenHighPassAmount", kInt, 80,
       0.8f},
      {"pgAmountSlider", "pgAmountLabel", "Amount", "QVCoreFilterSharpenProgressive", "SharpenProgressiveAmount", kInt,
       30, 0.3f},
      {"pgDetailSlider", "pgDetailLabel", "Detail", "QVCoreFilterSharpenProgressive", "SharpenProgressiveDetail", kInt,
       90, 0.9f},
      {"pgThresholdSlider", "pgThresholdLabel", "Threshold", "QVCoreFilterSharpenProgressive",
       "SharpenProgressiveSmoothing", kInt, 40, 40},
      {"umHaloSlider", "umHaloLabel", "Halo", "QVCoreFilterUnsharpMask", "UnsharpMaskRadius", kDouble, 2.5, 2.5f},
      {"umAmountSlider", "umAmountLabel", "Amount", "QVCoreFilterUnsharpMask", "UnsharpMaskStrength", kInt, 65, 0.65f},
      {"umThresholdSlider", "umThresholdLabel", "Threshold", "QVCoreFilterUnsharpMask", "UnsharpMaskThreshold", kInt,
       12, 12},
      {"shadowsSlider", "shadowsLabel", "Shadows", "QVCoreFilterProtectColors", "ProtectColorsProtectDarks", kInt, 32,
       32},
      {"highlightsSlider", "highlightsLabel", "Highlights", "QVCoreFilterProtectColors", "ProtectColorsProtectLites",
       kInt, 16, 16},
      {"skinSlider", "skinLabel", "Skin", "QVCoreFilterProtectColors", "ProtectColorsProtectSkin", kInt, 50, 0.5f},
  };
  // The kind is never changed in this loop, so the Progressive and Unsharp Mask rows write to
  // filters whose groups are hidden.
  for (const auto& row : rows) {
    SCOPED_TRACE(row.slider);
    QWidget* slider = pane->findChild<QWidget*>(QString::fromLatin1(row.slider));
    ASSERT_NE(slider, nullptr);
    auto* label = pane->findChild<ZarvoLabel*>(QString::fromLatin1(row.label));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), QString::fromLatin1(row.text));
    EXPECT_FALSE(slider->toolTip().isEmpty());
    QVCoreStackItem* item = sharpening->stackItemWithClassID(QString::fromLatin1(row.filter));
    ASSERT_NE(item, nullptr);
    // Read before the first signal, because the preview already overwrites the key.
    const float before = item->paramFloat(Key(row.key));
    const int steps = undo.index();
    // Sends the signal without moving the slider. It returns false when the slider has no such
    // signal with that argument type, so a wrong row stops the test.
    const auto announce = [&](const char* signal) {
      return row.signal == kDouble ? QMetaObject::invokeMethod(slider, signal, Q_ARG(double, row.value))
                                   : QMetaObject::invokeMethod(slider, signal, Q_ARG(int, int(row.value)));
    };
    ASSERT_TRUE(announce("valueChanging"));
    EXPECT_NEAR(item->paramFloat(Key(row.key)), row.stored, 1e-5f) << "the photo follows the drag";
    EXPECT_EQ(undo.index(), steps);
    ASSERT_TRUE(announce("valueChanged"));
    ASSERT_EQ(undo.index(), steps + 1);
    // The added space makes the label a whole word, so a longer word that merely begins with it
    // would not pass.
    EXPECT_TRUE(undo.text(steps).startsWith(QString::fromLatin1(row.text) + QLatin1Char(' ')))
        << qPrintable(undo.text(steps));
    // The key must return to its value from before the preview, not to the previewed one, so the
    // step has to remember where the drag began.
    undo.undo();
    EXPECT_NEAR(item->paramFloat(Key(row.key)), before, 1e-6f);
  }
}

TEST_F(SharpeningPaneTest, TheStyleButtonsSwitchTheKindTheirStylesName) {
  ZarvoToolButtonGroup* group = pane->styleButtonGroup();
  ASSERT_NE(group, nullptr);
  QStringList texts;
  for (ZarvoToolButtonItem* button : group->toolButtons()) texts << button->baseText();
  EXPECT_EQ(texts, QStringList({"Fix Focus", "Screen", "Print", "More"}));
  // A new sharpening is a High Pass, so starting with Unsharp Mask and ending with High Pass makes
  // each click change the kind. The More button has no row.
  const struct {
    const char* button;
    const char* kind;
    int index;
  } rows[] = {{"fixButton", "Unsharp Mask", 2}, {"ScreenButton", "Progressive", 1}, {"printButton", "High Pass", 0}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.button);
    auto* button = pane->findChild<ZarvoToolButtonItem*>(QString::fromLatin1(row.button));
    ASSERT_NE(button, nullptr);
    const int steps = undo.index();
    button->click();
    // One filter goes off and another on, yet a single undo must cover both.
    ASSERT_EQ(undo.index(), steps + 1);
    EXPECT_EQ(enabledKinds(), QString::fromLatin1(row.kind));
    pane->reload();
    EXPECT_EQ(shownType(), row.index);
  }
}

}  // namespace
