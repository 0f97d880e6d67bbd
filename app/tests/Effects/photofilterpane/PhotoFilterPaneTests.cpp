// The photo filter pane over a real stack: a new filter is a solid orange at 25 %, the type shows
// its own groups, a position preset writes its three values as one step and a moved slider shows
// "Custom", a colour gesture is one step (a cancel restores the colour with none), the swap
// exchanges the two colours as one step, and the effects column makes this pane.
#include <gtest/gtest.h>

#include <QColorDialog>
#include <QComboBox>
#include "KindPaneTestSupport.h"
#include "QVCoreStackItem.h"
#include "QVCoreStackPanePhotoFilter.h"
#include "ZarvoButton.h"
#include "ZarvoColorPickerButton.h"
#include "ZarvoComboBox.h"

using panetest::Key;

namespace {

class PhotoFilterPaneTest : public panetest::KindPaneTest {
 protected:
  void SetUp() override {
    bundle = Open("photo_filter", new QVCoreStackPanePhotoFilter());
    ASSERT_NE(bundle, nullptr);
    item = bundle->stackItemWithClassID(QStringLiteral("QVCoreFilterPhoto"));
    ASSERT_NE(item, nullptr);
  }
  QVCoreStackPanePhotoFilter* photoPane() const { return static_cast<QVCoreStackPanePhotoFilter*>(pane.get()); }
  template <class T>
  T* child(const char* name) const {
    return pane->findChild<T*>(QString::fromLatin1(name));
  }
  int intOf(const char* key) const { return item->paramInt(Key(key)); }
  float floatOf(const char* key) const { return item->paramFloat(Key(key)); }
  QString positionShown() const {
    QApplication::processEvents();
    return child<QComboBox>("positionCombo")->currentText();
  }

  QVCoreStackBundle* bundle = nullptr;
  QVCoreStackItem* item = nullptr;
};

TEST_F(PhotoFilterPaneTest, ANewFilterIsASolidOrangeAtAQuarterAndEachTypeShowsItsGroups) {
  EXPECT_EQ(pane->windowTitle(), "Photo Filter");
  EXPECT_EQ(intOf("PhotoGradientType"), 0);
  EXPECT_EQ(photoPane()->color(0), QColor(236, 138, 0));
  EXPECT_FLOAT_EQ(floatOf("PhotoColor1Amount"), 0.25f);
  QComboBox* types = child<QComboBox>("filterTypeComboBox");
  ASSERT_NE(types, nullptr);
  const struct {
    int index, value;
    const char* text;
    const char* groups;
  } rows[] = {
      {1, 1, "Graduated", "color1Widgets positionWidget"},
      {2, 2, "Bi-Color", "color1Widgets color2Widgets positionWidget swapColorsButton"},
      {3, 4, "Center", "color1Widgets centerPosWidget"},
      {0, 0, "Solid", "color1Widgets"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.text);
    const int steps = undo.count();
    types->setCurrentIndex(row.index);
    ASSERT_EQ(undo.count(), steps + 1);
    EXPECT_EQ(intOf("PhotoGradientType"), row.value);
    EXPECT_EQ(shown({"color1Widgets", "color2Widgets", "positionWidget", "centerPosWidget", "swapColorsButton"}),
              QString::fromLatin1(row.groups));
  }
}

TEST_F(PhotoFilterPaneTest, APositionPresetIsOneStepAndAMovedSliderShowsCustom) {
  child<QComboBox>("filterTypeComboBox")->setCurrentIndex(1);
  ZarvoComboBox* positions = child<ZarvoComboBox>("positionCombo");
  ASSERT_NE(positions, nullptr);
  EXPECT_EQ(positions->count(), 25) << "the built-in positions and no Custom while one matches";
  EXPECT_EQ(positionShown(), "All");
  const int top = positions->findText(QStringLiteral("Top Third Slow"));
  ASSERT_GE(top, 0);
  const int steps = undo.count();
  positions->setCurrentIndex(top);
  ASSERT_EQ(undo.count(), steps + 1);
  EXPECT_EQ(intOf("PhotoRotationAngle"), -90);
  EXPECT_FLOAT_EQ(floatOf("PhotoDistance"), 0.35f);
  EXPECT_FLOAT_EQ(floatOf("PhotoTransitionAmount"), 0.15f);
  EXPECT_EQ(positionShown(), "Top Third Slow");
  // One undo takes all three back.
  undo.undo();
  pane->reload();
  EXPECT_FLOAT_EQ(floatOf("PhotoDistance"), -1.0f);
  EXPECT_EQ(positionShown(), "All");
  // A rotation of its own matches no preset: "Custom" is the last entry, once.
  item->setParamInt(Key("PhotoRotationAngle"), 17);
  pane->reload();
  pane->reload();
  EXPECT_EQ(positionShown(), QString::fromLatin1(QVCoreStackPanePhotoFilter::kCustomStr));
  EXPECT_EQ(positions->count(), 26);
  EXPECT_EQ(positions->currentIndex(), 25);
}

TEST_F(PhotoFilterPaneTest, AColourGestureIsOneStepACancelRestoresAndTheSwapExchanges) {
  ZarvoColorPickerButton* well = child<ZarvoColorPickerButton>("color1Button");
  ASSERT_NE(well, nullptr);
  const int steps = undo.count();
  // Live picks, then the accepted colour: one step from the colour before the first.
  emit well->colorChanging(QColor(10, 20, 200));
  EXPECT_EQ(photoPane()->color(0), QColor(10, 20, 200)) << "previewed while picking";
  emit well->colorChanging(QColor(20, 200, 10));
  emit well->colorChanged(QColor(30, 40, 50));
  ASSERT_EQ(undo.count(), steps + 1);
  EXPECT_EQ(photoPane()->color(0), QColor(30, 40, 50));
  undo.undo();
  EXPECT_EQ(photoPane()->color(0), QColor(236, 138, 0));
  undo.redo();
  // A cancelled pick: the colour before it comes back, no step.
  emit well->colorChanging(QColor(255, 0, 0));
  emit well->colorPickerCanceled();
  EXPECT_EQ(undo.count(), steps + 1);
  EXPECT_EQ(photoPane()->color(0), QColor(30, 40, 50));
  // A lone accepted colour (a typed value) is a step of its own.
  emit well->colorChanged(QColor(1, 2, 3));
  ASSERT_EQ(undo.count(), steps + 2);
  EXPECT_EQ(photoPane()->color(0), QColor(1, 2, 3));
  // The swap: one step exchanging the two.
  const QColor second = photoPane()->color(1);
  child<ZarvoButton>("swapColorsButton")->click();
  ASSERT_EQ(undo.count(), steps + 3);
  EXPECT_EQ(photoPane()->color(0), second);
  EXPECT_EQ(photoPane()->color(1), QColor(1, 2, 3));
  EXPECT_EQ(child<ZarvoColorPickerButton>("color1Button")->color(), second) << "the wells follow";
}

TEST_F(PhotoFilterPaneTest, TheEffectsColumnMakesThePhotoFilterPane) {
  EXPECT_EQ(columnPaneClass(bundle), "QVCoreStackPanePhotoFilter");
}

}  // namespace
