// The local adjustment panes over a real edit stack: each kind binds its own filter, only the
// older kind says "Legacy Version", solid paint leaves the sliders nothing to do, a dragged paint
// colour is one undo step, the eyedropper's colour counts only while it is armed, the newer kind
// finds its styles by its own names, and a slider's value (structure, haze and noise too) reaches
// the render's recipe.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QToolButton>

#include "DevelopPaneTestSupport.h"
#include "LAStackPaneOverallSettings.h"
#include "QVCoreStackBundleAdjustmentNew.h"
#include "QVCoreStackCreateImageParams.h"
#include "QVCoreStackGroup.h"
#include "QVCoreStackItem.h"
#include "QVCoreStackPaneAdjustment.h"
#include "QVCoreStackPaneAdjustmentNew.h"
#include "QVCoreStackPaneCtrlr.h"
#include "QVCoreStackPaneItemDesc.h"
#include "QVCoreStackPaneRegistrations.h"
#include "QVCoreStatics.h"
#include "QVQtCF.h"
#include "ZarvoColorPickerButton.h"
#include "ZarvoHSliderEditWidgetBase.h"
#include "ZarvoLabel.h"
#include "ZarvoSteppedHSliderDoubleEditWidgetBase.h"
#include "ZelkTestSupport.h"
#include "model/QVStackRecipeMaker.h"

namespace {

// Object names of the pane's child widgets, looked up with findChild, so a slider renamed in a
// pane must be renamed here too. The table suits the two newer kinds, which have all fourteen; the
// oldest kind hides some of them and is tested with its own list.
const char* const kSliders[] = {"exposureSlider",   "contrastSlider", "highlightsSlider",  "midtonesSlider",
                                "shadowsSlider",    "whitesSlider",   "blacksSlider",      "sliderClarity",
                                "sliderHaze",       "noiseSlider",    "temperatureSlider", "tintSlider",
                                "saturationSlider", "vibranceSlider"};

// Fixture holding one opened photo, its edit stack, an adjustment group and an undo stack. A test
// adds a bundle with Add, binds a pane to it with the shared stack and undo, drives the widgets by
// name, then reads the bundle, the undo count or the recipe.
class AdjustmentPanesTest : public ::testing::Test {
 protected:
  // The assertions are fatal, so when the photo does not open or the group is not made, googletest
  // skips the test body and no test runs with a null stack or group.
  void SetUp() override {
    doc = developtest::OpenForEditing(developtest::FlatRaw(QStringLiteral("flat"), QStringLiteral("chart")));
    ASSERT_TRUE(doc);
    stack = doc->targetStackCtrlr();
    ASSERT_EQ(stack->makeAdjustmentGroup(group), 0);
  }
  // A new bundle of the kind in the adjustment group.
  QVCoreStackBundleAdjustmentRaw* Add(const QString& kind) {
    // The result is null when the bundle is not of the raw adjustment family, so callers must
    // check it. The creating reference is released once the bundle is in the group; the returned
    // pointer is borrowed and lasts only as long as the bundle is held elsewhere.
    QVCoreStackBundle* made = nullptr;
    EXPECT_EQ(stack->createBundleInstance(kind, made), 0);
    EXPECT_EQ(stack->insertBundleAtIndex(group, made, -1), 0);
    made->Release();
    return dynamic_cast<QVCoreStackBundleAdjustmentRaw*>(made);
  }
  // Finds a descendant by object name and type. It gives null when the name is absent or the
  // widget is of another class; callers that need only the enabled or hidden state ask for plain
  // QWidget, which fits them all.
  template <class W>
  W* Child(QWidget* pane, const char* name) const {
    return pane->findChild<W*>(QString::fromLatin1(name));
  }
  // Reads a parameter straight from the bundle's filter item, past the pane, so a test can tell
  // that a slider's value was really stored. The CFString made for the lookup is released by its
  // holder on return.
  static float Key(const QVCoreStackBundleAdjustmentRaw* bundle, const char* key) {
    QVQtCF::Ref<CFStringRef> name(QVQtCF::createString(QString::fromLatin1(key)));
    return bundle->adjustmentItem()->paramFloat(name.get());
  }

  // Members are destroyed in reverse order: the undo stack goes first, then the document its steps
  // act on, and the temporary home last. Keep this order when adding members.
  zelktest::TempHome home{"zelk-adjustmentpanes"};
  QVRef<PCStackDocCtrlr> doc;
  PCStackCtrlr* stack = nullptr;
  QVCoreStackGroup* group = nullptr;
  KTZUndoStack undo;
};

// Runs the same checks on both newer kinds, whose bundles and panes can be handled through the raw
// types.
TEST_F(AdjustmentPanesTest, EachKindBindsItsFilterAndOnlyTheOlderSaysLegacy) {
  const struct {
    QString kind;
    const char* filter;
    bool legacy;
  } kinds[] = {{PCModel::kBundleAdjustmentRaw, "QVCoreFilterAdjustmentRaw", true},
               {PCModel::kBundleAdjustmentNew, "QVCoreFilterAdjustmentNew", false}};
  for (const auto& k : kinds) {
    QVCoreStackBundleAdjustmentRaw* bundle = Add(k.kind);
    ASSERT_NE(bundle, nullptr) << k.filter;
    EXPECT_EQ(bundle->adjustmentItem()->classID(), QString::fromLatin1(k.filter));
    // The newer pane is bound as its own class, then its reference is moved into a holder of the
    // base type with Detach, so both kinds share the checks below without an extra reference.
    QVRef<QVCoreStackPaneAdjustmentRaw> pane =
        k.legacy ? developtest::BindPane<QVCoreStackPaneAdjustmentRaw>(bundle, stack, &undo)
                 : QVRef<QVCoreStackPaneAdjustmentRaw>(
                       developtest::BindPane<QVCoreStackPaneAdjustmentNew>(bundle, stack, &undo).Detach());
    // Fourteen sliders, the check box and the combo, each on the kind's filter.
    QStringList widgets{QStringLiteral("paintColorCheckBox"), QStringLiteral("paintModeComboBox")};
    for (const char* name : kSliders) widgets << QString::fromLatin1(name);
    for (const QString& name : widgets) {
      QVCoreStackPaneItemDesc* desc = pane->itemForKey(name);
      ASSERT_NE(desc, nullptr) << name.toStdString();
      EXPECT_EQ(desc->stackItem, bundle->adjustmentItem()) << name.toStdString();
      // A description without a key would mean the widget is known to the pane but tied to no
      // filter parameter.
      EXPECT_NE(desc->key, nullptr) << name.toStdString();
    }
    EXPECT_EQ(pane->legacyLabel() != nullptr, k.legacy);
    if (k.legacy) {
      EXPECT_EQ(pane->legacyLabel()->text(), QStringLiteral("Legacy Version"));
      EXPECT_TRUE(pane->legacyLabel()->font().italic());
      _QVCoreStackPaneParams again;
      // Binding the same pane to a second bundle must reuse the note rather than make another,
      // hence the count of labels by name after it.
      again.bundle = Add(k.kind);
      again.stackCtrlr = stack;
      again.undoStack = &undo;
      ASSERT_EQ(pane->reinitialize(again), 0);
      EXPECT_EQ(pane->findChildren<ZarvoLabel*>(QStringLiteral("labelLegacy")).size(), 1) << "no second note";
    }
    // The exposure stops run over the filter's range in steps of 0.05.
    auto* exposure = Child<ZarvoSteppedHSliderDoubleEditWidgetBase>(pane.get(), "exposureSlider");
    ASSERT_NE(exposure, nullptr);
    ASSERT_FALSE(exposure->steppedValues().isEmpty());
    // Checks both ends and the first gap only: the list begins -4.0, -3.95 and ends at 4.0. The
    // tolerance allows for rounding in the computed stops.
    EXPECT_NEAR(exposure->steppedValues().front(), -4.0, 1e-6);
    EXPECT_NEAR(exposure->steppedValues().back(), 4.0, 1e-6);
    EXPECT_NEAR(exposure->steppedValues()[1] - exposure->steppedValues()[0], 0.05, 1e-6);
  }
}

// Steps one pane through pairs of paint switch and mode. Mode 0 is the solid one: only paint on
// with mode 0 disables the sliders, while the paint controls follow the switch alone.
TEST_F(AdjustmentPanesTest, SolidPaintDisablesTheSlidersAndPaintOffDisablesThePaintControls) {
  QVRef<QVCoreStackPaneAdjustmentRaw> pane =
      developtest::BindPane<QVCoreStackPaneAdjustmentRaw>(Add(PCModel::kBundleAdjustmentRaw), stack, &undo);
  auto* check = Child<QCheckBox>(pane.get(), "paintColorCheckBox");
  auto* mode = Child<QComboBox>(pane.get(), "paintModeComboBox");
  ASSERT_TRUE(check && mode);
  // The rows run in order on the same pane, so each starts from the state the row before left. The
  // last one shows that switching paint off leaves the sliders enabled.
  const struct {
    bool paint;
    int mode;
    bool slidersOn;
  } rows[] = {{false, 0, true}, {true, 0, false}, {true, 1, true}, {true, 2, true}, {false, 2, true}};
  for (const auto& r : rows) {
    mode->setCurrentIndex(r.mode);
    check->click();
    // The first click always toggles, so the pane's handler runs in each row even when the wanted
    // state is already set. From paint on to paint on, as in the third row, it goes off and then
    // on again.
    if (check->isChecked() != r.paint) check->click();
    for (const char* name : kSliders)
      EXPECT_EQ(Child<QWidget>(pane.get(), name)->isEnabled(), r.slidersOn) << name << " paint " << r.paint;
    for (const char* name : {"paintModeLabel", "paintModeComboBox", "paintColorButton", "paintColorDropper"})
      EXPECT_EQ(Child<QWidget>(pane.get(), name)->isEnabled(), r.paint) << name;
  }
}

// Follows one bundle through live changes, commit, undo, cancel and dropper; the undo counts build
// on each other, so the order of the blocks matters.
TEST_F(AdjustmentPanesTest, ADraggedPaintColourIsOneStepAndTheDropperCountsOnlyWhileArmed) {
  QVCoreStackBundleAdjustmentRaw* bundle = Add(PCModel::kBundleAdjustmentNew);
  QVRef<QVCoreStackPaneAdjustmentRaw> pane(
      developtest::BindPane<QVCoreStackPaneAdjustmentNew>(bundle, stack, &undo).Detach());
  auto* swatch = Child<ZarvoColorPickerButton>(pane.get(), "paintColorButton");
  ASSERT_NE(swatch, nullptr);
  // Kept by value as the reference for both the undo and the cancel below.
  const QVColor before = bundle->paintColor();
  // Two live colours stand for a drag. The bundle must show the last one, red 200, while the undo
  // stack stays empty until colorChanged commits.
  for (const QColor& c : {QColor(10, 20, 30), QColor(200, 40, 30)}) emit swatch->colorChanging(c);
  EXPECT_EQ(bundle->paintColor().red(), 200) << "live";
  EXPECT_EQ(undo.count(), 0);
  emit swatch->colorChanged(QColor(200, 40, 30));
  ASSERT_EQ(undo.count(), 1);
  undo.undo();
  EXPECT_EQ(bundle->paintColor(), before) << "the colour from before the first live change";
  // The undo is checked in the bundle first; the pane is then reloaded so that the swatch is
  // compared after reading the bundle again.
  pane->reload();
  // The two colour classes differ, so the comparison goes through red, green and blue; alpha is
  // not part of it.
  EXPECT_EQ(swatch->color(), QColor(before.red(), before.green(), before.blue()));

  // Live colours and then a cancel: the colour from before them, and no step.
  emit swatch->colorChanging(QColor(1, 1, 1));
  EXPECT_EQ(bundle->paintColor().red(), 1);
  emit swatch->colorPickerCanceled();
  EXPECT_EQ(bundle->paintColor(), before);
  EXPECT_EQ(undo.count(), 1) << "the undone step above stays the only one";

  // A colour chosen without live changes before it is in its step too.
  emit swatch->colorChanged(QColor(0, 128, 255));
  // Still one: pushing a step after an undo discards the undone one, so the new step takes its
  // place instead of making two.
  ASSERT_EQ(undo.count(), 1);
  undo.undo();
  // Undo and redo together show that the step itself carries the new colour; without them the
  // value could merely be what the signal had set.
  undo.redo();
  EXPECT_EQ(bundle->paintColor().blue(), 255);

  auto* dropper = Child<QToolButton>(pane.get(), "paintColorDropper");
  // Blue tells the cases apart: it stays 255 from the step above while the dropper is off, and
  // becomes 3 with a second step once it is checked.
  pane->onPaintColorDropperChanged(QVColor(1, 2, 3, 255));
  EXPECT_EQ(bundle->paintColor().blue(), 255) << "the dropper was not armed";
  dropper->setChecked(true);
  pane->onPaintColorDropperChanged(QVColor(1, 2, 3, 255));
  EXPECT_EQ(bundle->paintColor().blue(), 3);
  EXPECT_EQ(undo.count(), 2);
  // Clearing must also uncheck the button, or later colours would still be taken as picks.
  pane->onPaintColorDropperClear();
  EXPECT_FALSE(dropper->isChecked());
}

// This kind splits its settings over two items, tone and colour, so the binding is checked widget
// by widget instead of against a single filter.
TEST_F(AdjustmentPanesTest, TheOlderKindBindsItsEnhancersAndReachesTheRecipe) {
  QVCoreStackBundle* made = nullptr;
  ASSERT_EQ(stack->createBundleInstance(PCModel::kBundleAdjustment, made), 0);
  ASSERT_EQ(stack->insertBundleAtIndex(group, made, -1), 0);
  made->Release();
  // The cast is to the older bundle class, which Add does not return; that is why the bundle is
  // made by hand here.
  auto* bundle = dynamic_cast<QVCoreStackBundleAdjustment*>(made);
  ASSERT_NE(bundle, nullptr);
  ASSERT_TRUE(bundle->toneEnhancer() && bundle->colorEnhancer());
  QVRef<QVCoreStackPaneAdjustment> pane = developtest::BindPane<QVCoreStackPaneAdjustment>(bundle, stack, &undo);
  // Expected owner of each widget: exposure, clarity and noise belong to the tone item;
  // temperature, vibrance and the paint controls to the colour item.
  const struct {
    const char* widget;
    QVCoreStackItem* item;
  } rows[] = {{"exposureSlider", bundle->toneEnhancer()},    {"sliderClarity", bundle->toneEnhancer()},
              {"noiseSlider", bundle->toneEnhancer()},       {"temperatureSlider", bundle->colorEnhancer()},
              {"vibranceSlider", bundle->colorEnhancer()},   {"paintColorCheckBox", bundle->colorEnhancer()},
              {"paintModeComboBox", bundle->colorEnhancer()}};
  for (const auto& r : rows) {
    QVCoreStackPaneItemDesc* desc = pane->itemForKey(QString::fromLatin1(r.widget));
    ASSERT_NE(desc, nullptr) << r.widget;
    EXPECT_EQ(desc->stackItem, r.item) << r.widget;
  }
  EXPECT_NE(pane->legacyLabel(), nullptr);
  // isHidden reports a widget hidden on its own account; isVisible would also be false for any
  // child of a pane that is not on screen and would prove nothing.
  for (const char* name : {"midtonesSlider", "whitesSlider", "blacksSlider", "sliderHaze"})
    EXPECT_TRUE(Child<QWidget>(pane.get(), name)->isHidden()) << name << " is not of this kind";
  // Two paint modes here, while the raw pane's combo is driven up to index 2 in the solid paint
  // test.
  EXPECT_EQ(Child<QComboBox>(pane.get(), "paintModeComboBox")->count(), 2);
  // Solid paint disables the ten sliders of the kind here too.
  Child<QCheckBox>(pane.get(), "paintColorCheckBox")->click();
  EXPECT_FALSE(Child<QWidget>(pane.get(), "vibranceSlider")->isEnabled());
  // Paint goes off again before the recipe is made, so the exposure is set with paint out of play
  // and the recipe's paint flag must be false.
  Child<QCheckBox>(pane.get(), "paintColorCheckBox")->click();
  Child<ZarvoSteppedHSliderDoubleEditWidgetBase>(pane.get(), "exposureSlider")->setValue(-1.0);
  QVStackRecipe recipe;
  ASSERT_EQ(QVStackRecipeMaker::fill(*stack, QVCoreStackCreateImageParams(QStringLiteral("test"), 0.25f), recipe), 0);
  // One bundle in the group gives one local entry; the size is asserted before entry 0 is read.
  ASSERT_EQ(recipe.locals.size(), 1u);
  EXPECT_FLOAT_EQ(recipe.locals[0].exposure, -1.0f);
  EXPECT_FALSE(recipe.locals[0].paint);
}

// Needs no photo or bundle: the comparison works on a pane that is bound to nothing.
TEST(AdjustmentNewStyles, ButtonNamesFindTheNewerStylesOnly) {
  QVRef<QVCoreStackPaneAdjustmentNew> pane(new QVCoreStackPaneAdjustmentNew());
  // The preset's case is ignored but the sought name's is not, so "EXPOSURE +" matches "Lighten"
  // and "Exposure +" does not match "lighten". Darken wants the long dash, not a hyphen, and a
  // preset called "Lighten" is not itself a match.
  const struct {
    const char* preset;
    const char* sought;
    bool match;
  } rows[] = {{"Exposure +", "Lighten", true},  {"EXPOSURE +", "Lighten", true}, {"Exposure \u2014", "Darken", true},
              {"Vibrance +", "Vibrance", true}, {"Structure +", "Detail", true}, {"Lighten", "Lighten", false},
              {"Exposure +", "lighten", false}, {"Exposure -", "Darken", false}};
  for (const auto& r : rows)
    EXPECT_EQ(pane->styleNameCompare(QString::fromUtf8(r.preset), QString::fromUtf8(r.sought), true, false), r.match)
        << r.preset << " / " << r.sought;
}

// Follows one exposure value from the slider to the bundle's parameter, the undo stack, the recipe
// and finally a saved and reloaded copy.
TEST_F(AdjustmentPanesTest, ASliderReachesTheRecipeAndTheColourSurvivesTheSettings) {
  QVCoreStackBundleAdjustmentRaw* bundle = Add(PCModel::kBundleAdjustmentNew);
  QVRef<QVCoreStackPaneAdjustmentRaw> pane(
      developtest::BindPane<QVCoreStackPaneAdjustmentNew>(bundle, stack, &undo).Detach());
  Child<ZarvoSteppedHSliderDoubleEditWidgetBase>(pane.get(), "exposureSlider")->setValue(1.0);
  EXPECT_FLOAT_EQ(Key(bundle, "AdjustmentRawExposure"), 1.0f);
  EXPECT_EQ(undo.count(), 1);
  // Set directly on the bundle, so it adds no step through the pane; it is there for the save and
  // reload check further down.
  bundle->setPaintColor(QVColor(12, 34, 56, 255));
  QVStackRecipe recipe;
  ASSERT_EQ(QVStackRecipeMaker::fill(*stack, QVCoreStackCreateImageParams(QStringLiteral("test"), 0.25f), recipe), 0);
  ASSERT_EQ(recipe.locals.size(), 1u);
  EXPECT_FLOAT_EQ(recipe.locals[0].exposure, 1.0f);
  bundle->setEnabled(false);
  // The same recipe object is filled again, so an empty list also shows that fill drops the entry
  // left by the first call.
  ASSERT_EQ(QVStackRecipeMaker::fill(*stack, QVCoreStackCreateImageParams(QStringLiteral("test"), 0.25f), recipe), 0);
  EXPECT_TRUE(recipe.locals.empty()) << "a layer switched off renders nothing";

  // The settings a save writes bring the colour and the exposure back in a new bundle.
  CFDictionaryRef info = bundle->createInfo();
  // The copy never enters the stack, so what it holds can only come from the settings dictionary.
  // The test owns both and releases them at the end.
  QVCoreStackBundle* copy = QVCoreStackBundle::createWithClassID(PCModel::kBundleAdjustmentNew);
  ASSERT_EQ(copy->reloadInfo(info), 0);
  auto* restored = dynamic_cast<QVCoreStackBundleAdjustmentRaw*>(copy);
  ASSERT_NE(restored, nullptr);
  EXPECT_EQ(restored->paintColor(), QVColor(12, 34, 56, 255));
  EXPECT_FLOAT_EQ(Key(restored, "AdjustmentRawExposure"), 1.0f);
  copy->Release();
  CFRelease(info);
}

// Checks the scaling from slider units to the recipe on all three kinds, the sign included: 40
// becomes 0.4 and -60 becomes -0.6.
TEST_F(AdjustmentPanesTest, StructureHazeAndNoiseSlidersReachTheRecipe) {
  const struct {
    QString kind;
    bool haze;  // the older kind has none
  } kinds[] = {{PCModel::kBundleAdjustment, false},
               {PCModel::kBundleAdjustmentRaw, true},
               {PCModel::kBundleAdjustmentNew, true}};
  for (const auto& k : kinds) {
    SCOPED_TRACE(k.kind.toStdString());
    // Empties the group so that the recipe has exactly one local entry for the kind under test. It
    // goes from the last index down because each removal shifts the bundles after it.
    for (int i = group->numBundles() - 1; i >= 0; --i) ASSERT_EQ(stack->removeBundle(group->bundleAtIndex(i)), 0);
    QVCoreStackBundle* made = nullptr;
    ASSERT_EQ(stack->createBundleInstance(k.kind, made), 0);
    ASSERT_EQ(stack->insertBundleAtIndex(group, made, -1), 0);
    made->Release();
    // Held as the common base class since the three kinds bind different pane classes; the widgets
    // are then found by name alone.
    QVRef<QVCoreStackPane> pane;
    if (k.kind == PCModel::kBundleAdjustment)
      pane = QVRef<QVCoreStackPane>(developtest::BindPane<QVCoreStackPaneAdjustment>(made, stack, &undo).Detach());
    else if (k.kind == PCModel::kBundleAdjustmentRaw)
      pane = QVRef<QVCoreStackPane>(developtest::BindPane<QVCoreStackPaneAdjustmentRaw>(made, stack, &undo).Detach());
    else
      pane = QVRef<QVCoreStackPane>(developtest::BindPane<QVCoreStackPaneAdjustmentNew>(made, stack, &undo).Detach());
    Child<ZarvoHSliderEditWidgetBase>(pane.get(), "sliderClarity")->setValue(40);
    if (k.haze) Child<ZarvoHSliderEditWidgetBase>(pane.get(), "sliderHaze")->setValue(-30);
    Child<ZarvoHSliderEditWidgetBase>(pane.get(), "noiseSlider")->setValue(-60);
    QVStackRecipe recipe;
    ASSERT_EQ(QVStackRecipeMaker::fill(*stack, QVCoreStackCreateImageParams(QStringLiteral("test"), 0.25f), recipe), 0);
    ASSERT_EQ(recipe.locals.size(), 1u);
    EXPECT_FLOAT_EQ(recipe.locals[0].structure, 0.4f);
    // The older kind's haze slider is never moved, and its recipe entry must then stay at 0 rather
    // than keep -0.3 from another kind.
    EXPECT_FLOAT_EQ(recipe.locals[0].dehaze, k.haze ? -0.3f : 0.0f);
    EXPECT_FLOAT_EQ(recipe.locals[0].noise, -0.6f);
  }
}

// Drives the add action through a pane registry as its only source of stack, group and undo,
// without binding a pane by hand.
TEST_F(AdjustmentPanesTest, TheAddButtonAddsOneLayerOfTheProposedKindAsOneStep) {
  QVRef<QVCoreStackPaneCtrlr> registry(new QVCoreStackPaneCtrlr());
  // The registry is given the fixture's stack, group and undo before it is handed to the overall
  // pane, so the layer and its step land where the test looks.
  registry->mStackCtrlr = stack;
  registry->mGroupID = PCModel::groupClassID(PCModel::kGroupAdjustment);
  registry->mUndoStack = &undo;
  QVCoreStackPaneRegistrations::registerPanes(registry.get(), QVCoreStackPaneRegistrations::kAdjustment);
  QVRef<LAStackPaneOverallSettings> overall(new LAStackPaneOverallSettings());
  overall->setPaneRegistry(registry.get());
  const int before = group->numBundles();
  ASSERT_EQ(overall->addAdjustmentLayer(), 0);
  ASSERT_EQ(group->numBundles(), before + 1);
  // Compared with the stack's own proposal first; the next line then pins which kind that proposal
  // is.
  EXPECT_EQ(group->bundleAtIndex(0)->classID(), stack->newAdjustmentBundleID());
  EXPECT_EQ(stack->newAdjustmentBundleID(), PCModel::kBundleAdjustmentNew);
  ASSERT_EQ(undo.count(), 1);
  // A single undo must take the whole layer away, which shows that creating and inserting it are
  // not separate steps.
  undo.undo();
  EXPECT_EQ(group->numBundles(), before);
}

}  // namespace
