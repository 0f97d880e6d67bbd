// The blur pane over a real stack: its type list switches on one blur filter as one step and
// shows that kind's group alone (the radial one with its centre row), a bundle with none switched
// on shows Gaussian, each slider writes its filter's key as one step named after its label, the
// style buttons switch the kind, the radial centre is placed by one drag as one step, and the
// effects column makes this pane for the blur bundle.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QMetaObject>

#include "KindPaneTestSupport.h"
#include "QVCoreStackBundleBlur.h"
#include "QVCoreStackItem.h"
#include "QVCoreStackPaneBlur.h"
#include "QVCoreStackPaneCtrlr.h"
#include "QVCoreStackPaneRegistrations.h"
#include "QVCoreStatics.h"
#include "ZarvoLabel.h"
#include "ZarvoPanes.h"
#include "ZarvoToolButtonGroup.h"
#include "ZarvoToolButtonItem.h"

using panetest::Key;

namespace {

// Both arrays follow the rows of the type list, so one index gives a kind's name and its group. A
// change of order in one needs the same change in the other.
const char* const kGroups[] = {"gbWidget", "mbWidget", "rbWidget", "sbWidget", "bbWidget"};
const char* const kTypes[] = {"Gaussian", "Motion", "Radial", "Surface", "Box"};

class BlurPaneTest : public panetest::KindPaneTest {
 protected:
  void SetUp() override {
    // The cast gives null both when nothing was opened and when the bundle is of another class, so
    // the one assert below covers both.
    blur = dynamic_cast<QVCoreStackBundleBlur*>(Open("blur", new QVCoreStackPaneBlur()));
    ASSERT_NE(blur, nullptr);
  }
  QVCoreStackPaneBlur* blurPane() const { return static_cast<QVCoreStackPaneBlur*>(pane.get()); }
  // The groups shown, by the type list's order, and whether the centre row is.
  QString shownGroups() const {
    return shown({"gbWidget", "mbWidget", "rbWidget", "sbWidget", "bbWidget", "rbCenteringWidget"});
  }
  // Read from the bundle, not from the widgets. The tests compare the whole string, with one name
  // for a single kind and with "" for none.
  QString enabledKinds() const { return switchedOn(blur, kTypes, QVCoreStackBundleBlur::kKinds); }

  QVCoreStackBundleBlur* blur = nullptr;
};

TEST_F(BlurPaneTest, TheTypeListSwitchesOneFilterOnAsOneStepAndShowsOnlyItsGroup) {
  QComboBox* types = typeList();
  ASSERT_NE(types, nullptr);
  EXPECT_EQ(typeTexts(), QStringList({"Gaussian", "Motion", "Radial", "Surface", "Box"}));
  EXPECT_EQ(pane->windowTitle(), "Blur");
  EXPECT_EQ(types->currentIndex(), 0) << "a new blur is Gaussian";
  EXPECT_EQ(enabledKinds(), "Gaussian");
  EXPECT_EQ(shownGroups(), "gbWidget");
  // Gaussian comes last because it is already chosen at the start, and setting a combo box to its
  // current index signals no change. Each row therefore leaves the kind of the row before.
  const struct {
    int index;
    const char* shown;
  } rows[] = {{1, "mbWidget"}, {2, "rbWidget rbCenteringWidget"}, {3, "sbWidget"}, {4, "bbWidget"}, {0, "gbWidget"}};
  int previous = 0;
  for (const auto& row : rows) {
    SCOPED_TRACE(kTypes[row.index]);
    const int steps = undo.count();
    types->setCurrentIndex(row.index);
    ASSERT_EQ(undo.count(), steps + 1);
    EXPECT_EQ(undo.text(steps), QStringLiteral("Type ") + QString::fromLatin1(kTypes[row.index]));
    EXPECT_EQ(enabledKinds(), QString::fromLatin1(kTypes[row.index]));
    EXPECT_EQ(shownGroups(), QString::fromLatin1(row.shown));
    // Its undo switches the kind before on again; the list and the groups follow the bundle.
    undo.undo();
    // The bundle is checked before reload(), the list and groups after it, so the undo itself has
    // to restore the filters.
    EXPECT_EQ(enabledKinds(), QString::fromLatin1(kTypes[previous]));
    pane->reload();
    EXPECT_EQ(shownType(), previous);
    // For example, the Surface row is undone back to index 2, Radial, the one kind that shows a
    // second widget.
    EXPECT_EQ(shownGroups(), QString::fromLatin1(kGroups[previous]) + (previous == 2 ? " rbCenteringWidget" : ""));
    // This works only if the reload above pushed nothing, since a new step would drop the one
    // waiting to be redone.
    undo.redo();
    pane->reload();
    EXPECT_EQ(shownType(), row.index);
    EXPECT_EQ(shownGroups(), QString::fromLatin1(row.shown));
    previous = row.index;
  }
  // Refreshing the list from the bundle makes no step.
  const int steps = undo.count();
  // The loop ended on Gaussian, so these two calls leave Surface alone switched on. They go
  // straight to the bundle, and the pane learns of it at reload().
  blur->setGaussianBlurFilterEnabled(false);
  blur->setSurfaceBlurFilterEnabled(true);
  pane->reload();
  EXPECT_EQ(shownType(), 3);
  EXPECT_EQ(shownGroups(), "sbWidget");
  EXPECT_EQ(undo.count(), steps);
}

TEST_F(BlurPaneTest, ABundleWithNoKindSwitchedOnShowsGaussianAndStaysAsItIs) {
  // Box is picked first so that the list stands at 4. Finding 0 after the reload then comes from
  // the fallback and is not left over from the start.
  typeList()->setCurrentIndex(4);
  blur->setBoxBlurFilterEnabled(false);
  const int steps = undo.count();
  pane->reload();
  EXPECT_EQ(shownType(), 0);
  EXPECT_EQ(shownGroups(), "gbWidget");
  // Gaussian is only displayed here; reloading must not switch its filter on.
  EXPECT_EQ(enabledKinds(), "");
  EXPECT_EQ(undo.count(), steps);
}

TEST_F(BlurPaneTest, EachSliderWritesItsFiltersKeyAsOneStepNamedAfterItsLabel) {
  // Most rows store the slider's position as it is, 40 as 40.0. The radial amount and the surface
  // threshold store hundredths, so 70 becomes 0.7 and 60 becomes 0.6.
  const struct {
    const char* slider;
    const char* label;
    const char* text;
    const char* filter;
    const char* key;
    int position;
    float value;
  } rows[] = {
      {"gbAmountSlider", "gbAmountLabel", "Amount", "QVCoreFilterGaussianBlur", "GaussianBlurRadius", 40, 40.0f},
      {"mbDistanceSlider", "mbDistanceLabel", "Distance", "QVCoreFilterMotionBlur", "MotionBlurDistance", 120, 120.0f},
      {"mbAngleSlider", "mbAngleLabel", "Angle", "QVCoreFilterMotionBlur", "MotionBlurAngle", -45, -45.0f},
      {"mbSmoothingSlider", "mbSmoothingLabel", "Smoothing", "QVCoreFilterMotionBlur", "MotionBlurSmoothing", 80,
       80.0f},
      {"rbAmountSlider", "rbAmountLabel", "Amount", "QVCoreFilterRadialBlur", "RadialBlurZooming", 70, 0.7f},
      {"rbQualitySlider", "rbQualityLabel", "Quality", "QVCoreFilterRadialBlur", "RadialBlurQuality", 20, 20.0f},
      {"rbSmoothingSlider", "rbSmoothingLabel", "Smoothing", "QVCoreFilterRadialBlur", "RadialBlurSmoothing", 90,
       90.0f},
      {"sbAmountSlider", "sbAmountLabel", "Amount", "QVCoreFilterSurfaceBlur", "SurfaceBlurRadius", 30, 30.0f},
      {"sbThresholdSlider", "sbThresholdLabel", "Threshold", "QVCoreFilterSurfaceBlur", "SurfaceBlurThreshold", 60,
       0.6f},
      {"bbAmountSlider", "bbAmountLabel", "Amount", "QVCoreFilterBoxBlur", "BoxBlurRadius", 25, 25.0f},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.slider);
    QWidget* slider = pane->findChild<QWidget*>(QString::fromLatin1(row.slider));
    ASSERT_NE(slider, nullptr);
    auto* label = pane->findChild<ZarvoLabel*>(QString::fromLatin1(row.label));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), QString::fromLatin1(row.text));
    QVCoreStackItem* item = blur->stackItemWithClassID(QString::fromLatin1(row.filter));
    ASSERT_NE(item, nullptr);
    const float before = item->paramFloat(Key(row.key));
    // The index is compared, not the count, because each row ends with an undo. The next row's
    // step replaces the undone one, so the count would stay at 1 while the index goes from 0 to 1
    // again.
    const int steps = undo.index();
    // The signals are called by name, so the rows need no common slider class. invokeMethod
    // returns false if the slider has no such signal, which the assert catches.
    ASSERT_TRUE(QMetaObject::invokeMethod(slider, "valueChanging", Q_ARG(int, row.position)));
    EXPECT_NEAR(item->paramFloat(Key(row.key)), row.value, 1e-6f) << "the photo follows the drag";
    EXPECT_EQ(undo.index(), steps);
    ASSERT_TRUE(QMetaObject::invokeMethod(slider, "valueChanged", Q_ARG(int, row.position)));
    ASSERT_EQ(undo.index(), steps + 1);
    // The added space makes the label end there, so a longer word that merely begins with it does
    // not match.
    EXPECT_TRUE(undo.text(steps).startsWith(QString::fromLatin1(row.text) + QLatin1Char(' ')))
        << qPrintable(undo.text(steps));
    undo.undo();
    // The undo has to return to the value before the drag, although the live value had already
    // been written to the item.
    EXPECT_NEAR(item->paramFloat(Key(row.key)), before, 1e-6f);
  }
}

TEST_F(BlurPaneTest, TheStyleButtonsSwitchTheKindTheirStylesName) {
  ZarvoToolButtonGroup* group = pane->styleButtonGroup();
  ASSERT_NE(group, nullptr);
  QStringList texts;
  for (ZarvoToolButtonItem* button : group->toolButtons()) texts << button->baseText();
  EXPECT_EQ(texts, QStringList({"Normal", "Radial", "Motion", "Surface", "More"}));
  // Gaussian is again last, so that every click changes the kind and makes its step.
  const struct {
    const char* button;
    const char* kind;
    int index;
  } rows[] = {{"typeRadialButton", "Radial", 2},
              {"typeMotionButton", "Motion", 1},
              {"typeSurfaceButton", "Surface", 3},
              {"typeGaussianButton", "Gaussian", 0}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.button);
    auto* button = pane->findChild<ZarvoToolButtonItem*>(QString::fromLatin1(row.button));
    ASSERT_NE(button, nullptr);
    EXPECT_FALSE(button->toolTip().isEmpty());
    const int steps = undo.count();
    button->click();
    ASSERT_EQ(undo.count(), steps + 1);
    // The filters must have switched at the click itself; the reload after it is for the type
    // list.
    EXPECT_EQ(enabledKinds(), QString::fromLatin1(row.kind));
    pane->reload();
    EXPECT_EQ(shownType(), row.index);
  }
}

TEST_F(BlurPaneTest, TheRadialCentreIsPlacedByOneDragAsOneStep) {
  ASSERT_NE(pane->findChild<QWidget*>(QStringLiteral("rbCenterButton")), nullptr);
  EXPECT_FLOAT_EQ(blur->radialBlurCenterPoint().x, 0.5f);
  EXPECT_FLOAT_EQ(blur->radialBlurCenterPoint().y, 0.5f);
  const int steps = undo.count();
  blurPane()->onCenteringPointChanging(0.25f, 0.4f);
  EXPECT_FLOAT_EQ(blur->radialBlurCenterPoint().x, 0.25f) << "the photo follows the drag";
  blurPane()->onCenteringPointChanging(0.3f, 0.45f);
  // Both coordinates lie off the photo, on opposite sides: x at -0.5 is held to 0 and y at 1.75 to
  // 1.
  blurPane()->onCenteringPointChanging(-0.5f, 1.75f);
  EXPECT_EQ(undo.count(), steps);
  // The release closes the gesture, and the three moves before it become this single step.
  blurPane()->onCenteringPointChanged(-0.5f, 1.75f);
  ASSERT_EQ(undo.count(), steps + 1);
  EXPECT_EQ(undo.text(steps), "Radial Blur Center");
  EXPECT_FLOAT_EQ(blur->radialBlurCenterPoint().x, 0.0f) << "a point off the photo is held to its edge";
  EXPECT_FLOAT_EQ(blur->radialBlurCenterPoint().y, 1.0f);
  // The gesture is already closed, so this release has no starting state to make a step from.
  blurPane()->onCenteringPointChanged(0.1f, 0.1f);
  EXPECT_EQ(undo.count(), steps + 1) << "a release with no point before it leaves no step";
  // The step goes back to 0.5, 0.5, the centre before the first move, and not to a point passed on
  // the way.
  undo.undo();
  EXPECT_FLOAT_EQ(blur->radialBlurCenterPoint().x, 0.5f) << "the state before the press";
  EXPECT_FLOAT_EQ(blur->radialBlurCenterPoint().y, 0.5f);
}

TEST_F(BlurPaneTest, TheEffectsColumnMakesTheBlurPane) {
  QVRef<QVCoreStackPaneCtrlr> ctrlr(new QVCoreStackPaneCtrlr());
  ZarvoPanes column;
  // The controller is put together by hand: stack, undo stack, group and column are set first,
  // then the panes are registered, and only after the sync is the blur bundle's pane asked for.
  ctrlr->mStackCtrlr = stack;
  ctrlr->mUndoStack = &undo;
  ctrlr->mGroupID = PCModel::groupClassID(PCModel::kGroupEffects);
  ctrlr->mPanes = &column;
  QVCoreStackPaneRegistrations::registerPanes(ctrlr.get(), QVCoreStackPaneRegistrations::kEffects);
  ctrlr->syncWithStack();
  QVCoreStackPane* made = ctrlr->paneForBundle(blur);
  ASSERT_NE(made, nullptr);
  // metaObject() is virtual, so this names the class actually made, not the base class of the
  // pointer.
  EXPECT_STREQ(made->metaObject()->className(), "QVCoreStackPaneBlur");
  // The column is declared after the controller and so is destroyed before it, while mPanes still
  // points to it. The panels are therefore taken down while both exist.
  ctrlr->destroyPanels();
}

}  // namespace
