// The sky pane over a real edit stack whose sky bundle the sky group made from a fixture sky
// collection: the fade edge's mapping, the edge gestures as undo steps, the resets, the rows that
// follow their boxes, the delayed preview of a highlighted sky, a category without the current
// sky, the mask method as one step, the header, and the settings kept through the photo's archive.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "DevelopPaneTestSupport.h"
#include "HMAssetMgr.h"
#include "KTZUndoStack.h"
#include "PCStackCtrlr.h"
#include "QVCoreFilterSky.h"
#include "QVCoreStackBundleSky.h"
#include "QVCoreStackGroupSky.h"
#include "QVCoreStackItem.h"
#include "QVCoreStackMaskGroup.h"
#include "QVCoreStackPaneSky.h"
#include "QVCoreStackPaneSkyForm.h"
#include "QVCoreStatics.h"
#include "QVQtCF.h"
#include "ZarvoCheckBox.h"
#include "ZarvoComboBox.h"
#include "ZarvoDropperToolButton.h"
#include "ZarvoHSliderEditWidget.h"
#include "ZarvoLabel.h"

namespace {

// The fixture's sky collection, read by every test of the binary: the program's "Blue" (Deep,
// Pale) and "Warm" (Sunset), the user's "Mine" (Own).
class SkyCollection : public ::testing::Environment {
 public:
  // Runs once, before the first test. Each picture is one flat colour and PNG keeps it exactly, so
  // a test can work out a sky's lighting colour from the fill: Deep's blue is 200 / 255 = 0.78.
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    // The folders are made first because QImage::save does not create them. The assertion returns
    // from the lambda alone, so SetUp goes on to the next picture after a failed one.
    const auto put = [this](const QString& path, QColor colour) {
      const QString file = dir.filePath(path);
      QDir().mkpath(QFileInfo(file).path());
      QImage image(48, 24, QImage::Format_RGB888);
      image.fill(colour);
      ASSERT_TRUE(image.save(file));
    };
    put("factory/Skies/Blue/Deep.png", QColor(20, 60, 200));
    put("factory/Skies/Blue/Pale.png", QColor(150, 190, 240));
    put("factory/Skies/Warm/Sunset.png", QColor(250, 140, 40));
    put("user/Skies/Mine/Own.png", QColor(90, 90, 90));
    // The manager is shared by the whole process, so this one call serves every fixture. It comes
    // after the pictures are written, so whatever reads the roots finds them filled.
    HMAssetMgr::sharedInstance()->setRootsForTesting(dir.filePath("factory"), dir.filePath("user"));
  }
  QTemporaryDir dir;
};
// The variable exists for its initializer: the environment has to be registered before main runs
// the tests. gtest owns it from then on and deletes it, and the picture folder goes with it.
const auto* const kSkies = ::testing::AddGlobalTestEnvironment(new SkyCollection);

// Reads a string parameter of the item by its Latin-1 key. Ref drops the key's reference on
// return, so callers compare plain QStrings and release nothing.
QString Param(const QVCoreStackItem* item, const char* key) {
  QVQtCF::Ref<CFStringRef> name(QVQtCF::createString(QString::fromLatin1(key)));
  return QVQtCF::toQString(item->paramCFString(name.get()));
}

class SkyPaneTest : public ::testing::Test {
 protected:
  // Builds from the outside in: document, sky group, bundle, then the pane bound to that bundle.
  // The fatal assertions stop at the first failed link, since later lines dereference what the
  // earlier ones made.
  void SetUp() override {
    doc = developtest::OpenForEditing(developtest::FlatRaw(QStringLiteral("sky"), QStringLiteral("chart")));
    ASSERT_TRUE(doc);
    stack = doc->targetStackCtrlr();
    QVCoreStackGroupSky* group = nullptr;
    ASSERT_EQ(stack->makeSkyGroup(group), 0);
    QVCoreStackBundleSky* made = nullptr;
    ASSERT_EQ(group->zandrel(stack, 0, made), 0);
    ASSERT_TRUE(made);
    ASSERT_EQ(stack->insertBundleAtIndex(group, made, -1), 0);
    sky = made;
    // The fixture gives up its own reference once the group holds the bundle. From here sky and
    // item are borrowed pointers, good for as long as the bundle stays in the stack.
    made->Release();
    item = sky->stackItemAtIndex(0);
    pane = QVRef<QVCoreStackPaneSky>(new QVCoreStackPaneSky());
    pane->setAssetMgr(HMAssetMgr::sharedInstance());
    _QVCoreStackPaneParams params;
    params.bundle = sky;
    params.stackCtrlr = stack;
    // The pane records into the fixture's own undo stack, and the calls above do not go through
    // it, so a test starts at count 0.
    params.undoStack = &undo;
    ASSERT_EQ(pane->initialize(params), 0);
  }
  const QVCoreStackPaneSkyForm& ui() const { return pane->form(); }
  QVCoreStackMaskGroup* mask() const { return sky->maskGroup(); }

  // Members are destroyed from last to first: the pane goes before the undo stack and the document
  // it was bound to. Keep this order when adding members.
  QVRef<PCStackDocCtrlr> doc;
  PCStackCtrlr* stack = nullptr;
  QVCoreStackBundleSky* sky = nullptr;
  QVCoreStackItem* item = nullptr;
  KTZUndoStack undo;
  QVRef<QVCoreStackPaneSky> pane;
};

// Stored 100 is the slider's middle. Above it one stored unit is one slider unit (150 shows 50);
// below it two stored units make one (0 shows -50, -100 shows -100). Halves go to the even
// neighbour: 99 gives -0.5 and shows 0, 97 gives -1.5 and shows -2, 95 gives -2.5 and shows -2.
TEST(SkyPaneFadeEdge, StoredAndShownValuesMapBothWays) {
  const struct {
    int stored, shown;
  } reads[] = {{200, 100}, {150, 50}, {101, 1}, {100, 0}, {99, 0}, {97, -2}, {95, -2}, {0, -50}, {-100, -100}};
  for (const auto& r : reads) EXPECT_EQ(QVCoreStackPaneSky::sliderOfFadeEdge(r.stored), r.shown) << r.stored;
  // The way back doubles the negative side: -1 is stored as 100 - 2 = 98. A stored value can
  // therefore change on a round trip: 99 shows 0, which is written as 100.
  const struct { int shown, stored; } writes[] = {{100, 200}, {50, 150}, {0, 100}, {-1, 98}, {-50, 0}, {-100, -100}};
  for (const auto& w : writes) EXPECT_EQ(QVCoreStackPaneSky::fadeEdgeOfSlider(w.shown), w.stored) << w.shown;
}

TEST_F(SkyPaneTest, TheReplacementChoseTheCollectionsFirstSkyAndThePaneShowsIt) {
  EXPECT_EQ(Param(item, "SkyCategoryName") + "/" + Param(item, "SkyTextureName"), "Blue/Deep");
  EXPECT_EQ(ui().categoryComboBox->currentText(), "Blue");
  EXPECT_EQ(ui().textureComboBox->currentText(), "Deep");
  EXPECT_EQ(ui().textureComboBox->count(), 2);
  EXPECT_EQ(ui().textureComboBox->itemData(1).toString(), "Pale") << "the entries hold the skies' names";
  // The lighting colour is the picture's.
  const _QVVec3F light = item->paramQVVec3F(CFSTR("SkyLightingColor"));
  EXPECT_NEAR(light.z, 200 / 255.0, 0.01);
  EXPECT_FALSE(pane->hasDeleteButton());
  EXPECT_FALSE(pane->hasBlendingOptionsButton());
  EXPECT_EQ(pane->windowTitle(), "Sky");
}

TEST_F(SkyPaneTest, AnEdgeGestureIsOneStepAndItsLabelResetsIt) {
  ASSERT_TRUE(mask());
  // Changing stands for the drag, Changed for the release. The drag writes to the mask at once but
  // records nothing; the release turns the whole drag into one step.
  pane->onFadeEdgeSliderChanging(20);
  pane->onFadeEdgeSliderChanging(50);
  EXPECT_EQ(mask()->fadeEdge(), 150) << "live";
  EXPECT_EQ(undo.count(), 0);
  pane->onFadeEdgeSliderChanged(50);
  EXPECT_EQ(undo.count(), 1);
  // The value is still written, -50 becoming 100 - 100 = 0, but without a drag before it the count
  // stays at 1.
  pane->onFadeEdgeSliderChanged(-50);
  EXPECT_EQ(mask()->fadeEdge(), 0);
  EXPECT_EQ(undo.count(), 1) << "a commit without a live change before it records nothing";
  pane->onShiftEdgeSliderChanging(30);
  pane->onShiftEdgeSliderChanged(30);
  EXPECT_EQ(mask()->shiftEdge(), 30);
  ASSERT_EQ(undo.count(), 2);
  undo.undo();
  EXPECT_EQ(mask()->shiftEdge(), 0);
  // The shift step is put back before the labels are used, so the two resets add to a history of
  // two: 2 + 1 + 1 = 4.
  undo.redo();
  pane->onFadeEdgeLabelDoubleClicked();
  EXPECT_EQ(mask()->fadeEdge(), 100);
  EXPECT_EQ(ui().fadeEdgeSlider->value(), 0);
  pane->onShiftEdgeLabelDoubleClicked();
  EXPECT_EQ(mask()->shiftEdge(), 0);
  EXPECT_EQ(undo.count(), 4);
}

TEST_F(SkyPaneTest, ResetsPutBackTheirPartInOneStep) {
  // Set on the model directly, past the pane, so the undo stack is still empty when the first
  // reset runs.
  item->setParamFloat(CFSTR("SkyOpacity"), 0.4f);
  item->setParamFloat(CFSTR("SkyLightingAmount"), 0.9f);
  mask()->setFadeEdge(180);
  pane->resetSkyPane(false, true);
  ASSERT_EQ(undo.count(), 1);
  EXPECT_EQ(undo.text(0), "Reset Foreground");
  EXPECT_FLOAT_EQ(item->paramFloat(CFSTR("SkyLightingAmount")), 0.3f);
  EXPECT_FLOAT_EQ(item->paramFloat(CFSTR("SkyOpacity")), 0.4f) << "the sky's part stays";
  EXPECT_EQ(mask()->fadeEdge(), 180);
  pane->resetSkyPane(true, false);
  ASSERT_EQ(undo.count(), 2);
  EXPECT_EQ(undo.text(1), "Reset Sky");
  EXPECT_FLOAT_EQ(item->paramFloat(CFSTR("SkyOpacity")), 1.0f);
  EXPECT_EQ(mask()->fadeEdge(), 100) << "the blend's edge goes with the sky";
  EXPECT_EQ(Param(item, "SkyTextureName"), "Deep") << "the chosen sky stays";
  // One undo brings back both the mask's edge and the filter's opacity, which live in different
  // objects: the reset recorded them as a single step.
  undo.undo();
  EXPECT_EQ(mask()->fadeEdge(), 180);
  EXPECT_FLOAT_EQ(item->paramFloat(CFSTR("SkyOpacity")), 0.4f);
  // Everything at its defaults already: no step.
  undo.redo();
  // The redo before this matters: after the undo alone, edge 180 and opacity 0.4 would differ from
  // their defaults and the reset would have something to record.
  pane->resetSkyPane(true, true);
  EXPECT_EQ(undo.count(), 2);
}

TEST_F(SkyPaneTest, TheLightingAndReflectionRowsFollowTheirBoxes) {
  ASSERT_TRUE(ui().cbLighting->isChecked()) << "lighting starts on";
  EXPECT_TRUE(ui().lightingModeComboBox->isEnabled());
  ui().cbLighting->click();
  EXPECT_EQ(undo.count(), 1);
  for (QWidget* w : std::initializer_list<QWidget*>{ui().lightingModeComboBox, ui().lightingColorDropper,
                                                    ui().lightingColorPicker, ui().lightingAmountSlider,
                                                    ui().lightingEdgesSlider, ui().lightingDistanceSlider})
    EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
  EXPECT_FALSE(ui().reflectionModeComboBox->isEnabled()) << "reflection starts off";
  ui().cbReflection->click();
  EXPECT_TRUE(ui().reflectionModeComboBox->isEnabled());
  EXPECT_TRUE(ui().reflectionShiftSlider->isEnabled());
  EXPECT_TRUE(item->paramBool(CFSTR("SkyReflectionEnable")));
}

TEST_F(SkyPaneTest, HighlightedSkiesArePreviewedOnlyAfterAPause) {
  QComboBox* skies = ui().textureComboBox;
  skies->showPopup();
  ASSERT_TRUE(skies->view()->isVisible());
  // Three highlights with no event loop between them, so no timer can fire in between and the last
  // one is what counts.
  emit skies->highlighted(1);
  emit skies->highlighted(0);
  emit skies->highlighted(1);
  EXPECT_EQ(Param(item, "SkyTextureName"), "Deep") << "nothing before the pause";
  // qWait runs the event loop, which a delayed preview needs in order to happen; the extra 200 ms
  // leave room for a slow machine.
  QTest::qWait(QVCoreStackPaneSky::kHighlightMs + 200);
  EXPECT_EQ(Param(item, "SkyTextureName"), "Pale") << "the last highlighted one";
  EXPECT_NEAR(item->paramQVVec3F(CFSTR("SkyLightingColor")).x, 150 / 255.0, 0.01) << "its lighting colour";
  EXPECT_EQ(undo.count(), 0) << "a preview is no step";
  // Back at the sky the list opened on: the lighting colour from before the preview.
  emit skies->highlighted(0);
  // Closing straight after the highlight, without a wait, must already leave Deep in place. Its
  // blue is 200 / 255 = 0.78; Pale's would be 240 / 255 = 0.94.
  skies->hidePopup();
  EXPECT_EQ(Param(item, "SkyTextureName"), "Deep");
  EXPECT_NEAR(item->paramQVVec3F(CFSTR("SkyLightingColor")).z, 200 / 255.0, 0.01);
}

TEST_F(SkyPaneTest, ACategoryWithoutTheCurrentSkyPreviewsItsFirstSky) {
  QComboBox* categories = ui().categoryComboBox;
  const int mine = categories->findText("Mine");
  ASSERT_GE(mine, 0) << "the user's category after the heading";
  categories->setCurrentIndex(mine);
  EXPECT_EQ(Param(item, "SkyCategoryName") + "/" + Param(item, "SkyTextureName"), "Mine/Own");
  EXPECT_TRUE(item->paramBool(CFSTR("SkyUserTexture")));
  ASSERT_EQ(undo.count(), 1) << "the choice is one step";
  // Category, name and user flag changed together, so this one undo has to bring back all three.
  undo.undo();
  EXPECT_EQ(Param(item, "SkyCategoryName") + "/" + Param(item, "SkyTextureName"), "Blue/Deep");
  EXPECT_FALSE(item->paramBool(CFSTR("SkyUserTexture")));
}

// The pane's style loading, as the style menu and buttons use it.
class StyledSkyPane : public QVCoreStackPaneSky {
 public:
  using QVCoreStackPaneSky::applyStyleSettings;
};

TEST_F(SkyPaneTest, AStyleChoosingASkyLightsTheForegroundWithItUnlessItSaysOtherwise) {
  // This pane is not initialized; applyStyleSettings gets the bundle it works on as an argument.
  QVRef<StyledSkyPane> styled(new StyledSkyPane());
  // The bundle's settings with the sky filter's picture chosen, its lighting colour left out or set.
  QVQtCF::Ref<CFDictionaryRef> base(sky->createInfo());
  // Makes a style from base by copying just the three nested dictionaries it changes, the filter,
  // the items and the root, and putting each copy into the next from the inside out. base itself
  // stays as it was, so each call starts from the same settings.
  const auto style = [&](const QString& category, const QString& name, const float* colour) {
    auto items = static_cast<CFDictionaryRef>(CFDictionaryGetValue(base.get(), CFSTR("items")));
    auto params = static_cast<CFDictionaryRef>(CFDictionaryGetValue(items, CFSTR("QVCoreFilterSky")));
    CFMutableDictionaryRef filter = CFDictionaryCreateMutableCopy(nullptr, 0, params);
    QVQtCF::Ref<CFStringRef> c(QVQtCF::createString(category)), n(QVQtCF::createString(name));
    CFDictionarySetValue(filter, CFSTR("SkyCategoryName"), c.get());
    CFDictionarySetValue(filter, CFSTR("SkyTextureName"), n.get());
    // Removed first because base carries the current sky's colour, which would otherwise count as
    // the style's own.
    CFDictionaryRemoveValue(filter, CFSTR("SkyLightingColor"));
    if (colour) {
      CFMutableArrayRef rgb = CFArrayCreateMutable(nullptr, 3, &kCFTypeArrayCallBacks);
      for (int i = 0; i < 3; ++i) {
        QVQtCF::Ref<CFNumberRef> v(CFNumberCreate(nullptr, kCFNumberFloatType, &colour[i]));
        CFArrayAppendValue(rgb, v.get());
      }
      CFDictionarySetValue(filter, CFSTR("SkyLightingColor"), rgb);
      CFRelease(rgb);
    }
    CFMutableDictionaryRef newItems = CFDictionaryCreateMutableCopy(nullptr, 0, items);
    CFDictionarySetValue(newItems, CFSTR("QVCoreFilterSky"), filter);
    CFMutableDictionaryRef root = CFDictionaryCreateMutableCopy(nullptr, 0, base.get());
    CFDictionarySetValue(root, CFSTR("items"), newItems);
    // The enclosing dictionaries hold these copies now; the root's own reference passes to the
    // returned Ref.
    CFRelease(filter);
    CFRelease(newItems);
    return QVQtCF::Ref<CFDictionaryRef>(root);
  };
  EXPECT_EQ(styled->applyStyleSettings(sky, style("Warm", "Sunset", nullptr).get()), 0);
  EXPECT_EQ(Param(item, "SkyTextureName"), "Sunset");
  EXPECT_NEAR(item->paramQVVec3F(CFSTR("SkyLightingColor")).x, 250 / 255.0, 0.01) << "the sunset's colour";
  const float grey[3] = {0.5f, 0.5f, 0.5f};
  EXPECT_EQ(styled->applyStyleSettings(sky, style("Blue", "Deep", grey).get()), 0);
  EXPECT_NEAR(item->paramQVVec3F(CFSTR("SkyLightingColor")).x, 0.5, 1e-4) << "the style's own colour";
}

TEST_F(SkyPaneTest, TheMaskMethodFindsTheSkyAgainInOneStep) {
  ui().methodComboBox->setCurrentIndex(1);
  EXPECT_EQ(sky->maskMethod(), 1);
  ASSERT_EQ(undo.count(), 1);
  EXPECT_EQ(undo.text(0), "Method Model B");
  undo.undo();
  EXPECT_EQ(sky->maskMethod(), 0);
}

TEST_F(SkyPaneTest, TheSkySettingsGoThroughTheBundlesSettings) {
  item->setParamFloat(CFSTR("SkyWarmth"), 0.25f);
  mask()->setShiftEdge(-40);
  CFDictionaryRef info = sky->createInfo();
  ASSERT_TRUE(info);
  QVCoreStackBundle* copy = QVCoreStackBundle::createWithClassID(PCModel::kBundleSky);
  ASSERT_TRUE(dynamic_cast<QVCoreStackBundleSky*>(copy));
  EXPECT_EQ(copy->reloadInfo(info), 0);
  EXPECT_FLOAT_EQ(copy->stackItemAtIndex(0)->paramFloat(CFSTR("SkyWarmth")), 0.25f);
  EXPECT_EQ(copy->maskGroup()->shiftEdge(), -40);
  EXPECT_EQ(Param(copy->stackItemAtIndex(0), "SkyTextureName"), "Deep");
  copy->Release();
  CFRelease(info);
  // The photo's settings archive keeps the sky group's bundle: another stack loads it back.
  CFDataRef archive = nullptr;
  ASSERT_EQ(stack->createArchive(archive), 0);
  QVRef<PCStackDocCtrlr> other =
      developtest::OpenForEditing(developtest::FlatRaw(QStringLiteral("sky"), QStringLiteral("chart")));
  ASSERT_TRUE(other);
  PCStackCtrlr* loaded = other->targetStackCtrlr();
  EXPECT_EQ(loaded->loadArchive(archive), 0);
  // The archive is the caller's to release, and not before loadArchive has read it.
  CFRelease(archive);
  ASSERT_TRUE(loaded->skyGroup());
  auto* back = dynamic_cast<QVCoreStackBundleSky*>(loaded->skyGroup()->bundleWithClassID(PCModel::kBundleSky));
  ASSERT_TRUE(back);
  EXPECT_FLOAT_EQ(back->stackItemAtIndex(0)->paramFloat(CFSTR("SkyWarmth")), 0.25f);
  EXPECT_EQ(back->maskGroup()->shiftEdge(), -40);
}

}  // namespace
