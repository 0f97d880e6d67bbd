// The Lens Flare pane over a real stack: the style's own controls follow the type (by a choice and
// by its undo), the light source and camera centre are placed by one drag each as one step, held
// to their reach about the photo, the tint is a curves preset chosen as one step (each entry of the
// open list shown on the photo with no step, taken back when the list closes without a choice), the
// vibrance, fade and blooming are the bundle's, the style buttons apply the program's flare styles,
// and the effects column makes the pane.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QSignalSpy>
#include <QToolButton>

#include "KindPaneTestSupport.h"
#include "QVCoreFilterLensFlare.h"
#include "QVCoreStackBundleCurvesData.h"
#include "QVCoreStackItem.h"
#include "QVCoreStackPaneLensFlare.h"
#include "QVQtCF.h"
#include "ZarvoCameraCenteringToolButton.h"
#include "ZarvoComboBoxBase.h"
#include "ZarvoLightSourceCenteringToolButton.h"

namespace {

// The order matters: styleControls() passes the names on in this order, and the tests compare its
// result with one space-separated string. Reordering the list means rewriting those expected
// strings.
const char* const kStyleControls[] = {"raysSlider", "scaleSlider", "cameraCenterButton", "cbShowRings"};

// A fatal assertion failing in SetUp keeps the test body from running, so the tests use bundle and
// item without checking them again.
class LensFlarePaneTest : public panetest::KindPaneTest {
 protected:
  void SetUp() override {
    bundle = Open("lens_flare", new QVCoreStackPaneLensFlare());
    ASSERT_NE(bundle, nullptr);
    item = bundle->stackItemWithClassID(QString::fromLatin1(QVCoreFilterLensFlare::kFilterID));
    ASSERT_NE(item, nullptr);
  }
  // The cast is unchecked. It holds because SetUp hands Open a QVCoreStackPaneLensFlare; a fixture
  // opening another kind of pane would need its own accessor.
  QVCoreStackPaneLensFlare* flarePane() const { return static_cast<QVCoreStackPaneLensFlare*>(pane.get()); }
  // Gives the names of the style-dependent controls now shown, so one comparison catches both a
  // missing control and one that should have gone.
  QString styleControls() const {
    return shown({kStyleControls[0], kStyleControls[1], kStyleControls[2], kStyleControls[3]});
  }

  QVCoreStackBundle* bundle = nullptr;
  QVCoreStackItem* item = nullptr;
};

TEST_F(LensFlarePaneTest, TheTypeShowsItsOwnControlsAndItsUndoSwapsThemBack) {
  EXPECT_EQ(pane->windowTitle(), "Lens Flare");
  EXPECT_EQ(typeTexts(), QStringList({"SunSpot", "Lens Flare"}));
  EXPECT_EQ(shownType(), 1) << "a new flare is a lens flare";
  EXPECT_EQ(styleControls(), "scaleSlider cameraCenterButton cbShowRings");
  // The list index and the stored style agree: entry 0, "SunSpot", is stored as style 0, and entry
  // 1, "Lens Flare", as style 1.
  typeList()->setCurrentIndex(0);
  EXPECT_EQ(QVCoreFilterLensFlare::flare(item).style, 0);
  ASSERT_EQ(undo.count(), 1);
  EXPECT_EQ(styleControls(), "raysSlider");
  undo.undo();
  // The undo acts on the stack; the reload makes the pane read its controls from it again before
  // they are checked.
  pane->reload();
  EXPECT_EQ(shownType(), 1);
  EXPECT_EQ(styleControls(), "scaleSlider cameraCenterButton cbShowRings");
  EXPECT_EQ(columnPaneClass(bundle), "QVCoreStackPaneLensFlare");
}

TEST_F(LensFlarePaneTest, TheTwoCentreButtonsAreTheirOwnKindsAndOnlyAClickIsHeard) {
  auto* light = pane->findChild<ZarvoLightSourceCenteringToolButton*>("lightSrcCenterButton");
  auto* camera = pane->findChild<ZarvoCameraCenteringToolButton*>("cameraCenterButton");
  ASSERT_NE(light, nullptr);
  ASSERT_NE(camera, nullptr);
  // Both pointers are cast to the shared base because a braced list in a range-for needs a single
  // element type.
  for (ZarvoCenteringToolButton* button : {static_cast<ZarvoCenteringToolButton*>(light),
                                           static_cast<ZarvoCenteringToolButton*>(camera)}) {
    SCOPED_TRACE(button->objectName().toStdString());
    EXPECT_TRUE(button->isCheckable());
    QSignalSpy clicks(button, &QAbstractButton::clicked);
    // Switched on and off again, so the button is unchecked when click() comes and that click must
    // report true.
    button->setChecked(true);
    button->setChecked(false);
    EXPECT_EQ(clicks.count(), 0) << "a state set from code is not a click";
    button->click();
    ASSERT_EQ(clicks.count(), 1);
    EXPECT_TRUE(clicks.at(0).at(0).toBool()) << "a click tells the new state";
    // Leaves the button off before the next one takes its turn.
    button->setChecked(false);
  }
  EXPECT_EQ(light->toolTip(), "Use this tool to set the center of the light source");
  EXPECT_EQ(camera->toolTip(), "Use this tool to set the camera angle");
}

TEST_F(LensFlarePaneTest, EachCentreIsPlacedByOneDragAsOneStepHeldToItsReach) {
  // Kept to show that the light's drag leaves the camera alone, and that the undos bring back the
  // starting values.
  const stacklensflare::Flare before = QVCoreFilterLensFlare::flare(item);
  flarePane()->onLightSrcCenteringPointChanging(0.2f, 0.3f);
  flarePane()->onLightSrcCenteringPointChanging(-3.0f, 0.7f);
  EXPECT_EQ(undo.count(), 0) << "no step while the drag goes on";
  // The release repeats the last moving point. Only x is out of reach, so -3.0 is held to -1.0
  // while y stays at 0.7.
  flarePane()->onLightSrcCenteringPointChanged(-3.0f, 0.7f);
  ASSERT_EQ(undo.count(), 1);
  EXPECT_EQ(undo.text(0), "Light Source Center");
  stacklensflare::Flare now = QVCoreFilterLensFlare::flare(item);
  EXPECT_FLOAT_EQ(now.lightX, -1.0f) << "a light source may stand off the photo, up to a photo's width";
  EXPECT_FLOAT_EQ(now.lightY, 0.7f);
  EXPECT_FLOAT_EQ(now.cameraX, before.cameraX);
  flarePane()->onCameraCenteringPointChanging(0.6f, 2.5f);
  // This checks the other end of the reach: y of 2.5 is held to 2.0, and x of 0.6 passes
  // unchanged.
  flarePane()->onCameraCenteringPointChanged(0.6f, 2.5f);
  ASSERT_EQ(undo.count(), 2);
  EXPECT_EQ(undo.text(1), "Camera Center");
  now = QVCoreFilterLensFlare::flare(item);
  EXPECT_FLOAT_EQ(now.cameraX, 0.6f);
  EXPECT_FLOAT_EQ(now.cameraY, 2.0f);
  // The release above already ended the camera's drag, so this one has no gesture to close.
  flarePane()->onCameraCenteringPointChanged(0.1f, 0.1f);
  EXPECT_EQ(undo.count(), 2) << "a release with no point before it leaves no step";
  // Steps come back in reverse order: the camera's first, then the light's.
  undo.undo();
  undo.undo();
  now = QVCoreFilterLensFlare::flare(item);
  EXPECT_FLOAT_EQ(now.lightX, before.lightX);
  EXPECT_FLOAT_EQ(now.lightY, before.lightY);
  EXPECT_FLOAT_EQ(now.cameraY, before.cameraY);
}

TEST_F(LensFlarePaneTest, TheTintIsACurvesPresetChosenAsOneStep) {
  auto* list = pane->findChild<QComboBox*>(QStringLiteral("colorComboBox"));
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->count(), 10);
  EXPECT_EQ(list->itemText(9), "Warm");
  ASSERT_NE(bundle->curvesData(), nullptr);
  EXPECT_TRUE(bundle->curvesData()->curvesAreIdentity()) << "a new flare is not tinted";
  list->setCurrentIndex(9);
  ASSERT_EQ(undo.count(), 1);
  EXPECT_EQ(undo.text(0), "Color Warm");
  EXPECT_FALSE(bundle->curvesData()->curvesAreIdentity());
  undo.undo();
  EXPECT_TRUE(bundle->curvesData()->curvesAreIdentity());
}

TEST_F(LensFlarePaneTest, EachEntryOfTheOpenTintListIsShownAndOnlyAChoiceIsAStep) {
  auto* list = pane->findChild<ZarvoComboBoxBase*>(QStringLiteral("colorComboBox"));
  ASSERT_NE(list, nullptr);
  // Highlighted entries are shown in turn; the list closing without a choice takes them back.
  emit list->highlighted(0);
  EXPECT_FALSE(bundle->curvesData()->curvesAreIdentity()) << "Cool shown";
  emit list->highlighted(9);
  EXPECT_FALSE(bundle->curvesData()->curvesAreIdentity()) << "Warm shown";
  EXPECT_EQ(undo.count(), 0);
  emit list->hidingPopup();
  // Pending events run before the checks, so a take-back that is posted rather than done inside
  // the signal still counts.
  QCoreApplication::processEvents();
  EXPECT_TRUE(bundle->curvesData()->curvesAreIdentity()) << "closed without a choice";
  EXPECT_EQ(undo.count(), 0);
  // Highlighted, then chosen: one step from the curves before the list opened.
  emit list->highlighted(3);
  emit list->highlighted(9);
  // The choice is sent before the popup hides; in the other order the close would look like one
  // without a choice.
  emit list->activated(9);
  emit list->hidingPopup();
  QCoreApplication::processEvents();
  ASSERT_EQ(undo.count(), 1);
  EXPECT_EQ(undo.text(0), "Color Warm");
  // Emitting activated does not by itself move a QComboBox's index, so this checks that the choice
  // was carried through to the list.
  EXPECT_EQ(list->currentIndex(), 9);
  EXPECT_FALSE(bundle->curvesData()->curvesAreIdentity());
  undo.undo();
  EXPECT_TRUE(bundle->curvesData()->curvesAreIdentity()) << "the undo goes back past every entry shown";
}

TEST_F(LensFlarePaneTest, VibranceFadeAndBloomingAreTheBundlesAndTheStylesSetThem) {
  const QVCoreStackItem* vibrance = bundle->stackItemWithClassID(QStringLiteral("QVCoreFilterVibrance"));
  ASSERT_NE(vibrance, nullptr) << "the bundle holds the vibrance filter";
  for (const char* name : {"vibranceSlider", "fadeSlider", "bloomingSlider"})
    EXPECT_NE(pane->findChild<QWidget*>(QString::fromLatin1(name)), nullptr) << name;
  // The returned Ref is a temporary that lives to the end of the full expression, so get() may be
  // passed straight into paramFloat but must not be stored.
  const auto key = [](const char* name) { return QVQtCF::Ref<CFStringRef>(QVQtCF::createString(QString::fromLatin1(name))); };
  // Starting from zero shows that the amounts found later were set by the style buttons.
  EXPECT_EQ(vibrance->paramFloat(key("VibranceAmount").get()), 0.0f);
  EXPECT_EQ(item->paramFloat(key("LensFlareShadowFadeAmount").get()), 0.0f);
  // Row order matters. Upright leaves a fade of 0.1, so Top Down's 0.0 proves that a style also
  // clears an amount. Ending on style 0 after a style 1 lets the final undo show a change.
  const struct {
    const char* button;
    const char* step;
    int style;
    float fade, bloom, vibrance;
  } styles[] = {
      {"mInstantGoldButton", "Style Instant Gold", 1, 0.15f, 0.3f, 0.25f},
      {"mUprightButton", "Style Upright", 1, 0.1f, 0.2f, 0.1f},
      {"mTopDownButton", "Style Top Down", 0, 0.0f, 0.4f, 0.2f},
  };
  int steps = 0;
  for (const auto& s : styles) {
    SCOPED_TRACE(s.button);
    auto* button = pane->findChild<QToolButton*>(QString::fromLatin1(s.button));
    ASSERT_NE(button, nullptr);
    button->click();
    // The assertion evaluates its arguments once, so steps grows by one per button, and steps - 1
    // is then the index of the newest undo entry.
    ASSERT_EQ(undo.count(), ++steps);
    EXPECT_EQ(undo.text(steps - 1), s.step);
    EXPECT_EQ(QVCoreFilterLensFlare::flare(item).style, s.style);
    EXPECT_FLOAT_EQ(item->paramFloat(key("LensFlareShadowFadeAmount").get()), s.fade);
    EXPECT_FLOAT_EQ(item->paramFloat(key("LensFlareBloomAmount").get()), s.bloom);
    EXPECT_FLOAT_EQ(vibrance->paramFloat(key("VibranceAmount").get()), s.vibrance);
  }
  EXPECT_EQ(shownType(), 0) << "the type follows the style";
  // Only Top Down is taken back, which returns the flare to Upright's style 1.
  undo.undo();
  EXPECT_EQ(QVCoreFilterLensFlare::flare(item).style, 1);
}

}  // namespace
