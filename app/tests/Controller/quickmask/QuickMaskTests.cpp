// The edit controller's quick mask over a layer of sky above ground: built once behind "Analyzing
// Image" and at once afterwards, a category refined into a local adjustment's mask as one step
// (painted in and out), the refusals (empty selection, cancel), the rebuild, the overlay over the
// preview only and its blur radius; a local adjustment pane's AI mask row driving all of it.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>
#include <memory>
#include <random>

#include "HMConstants.h"
#include "HMHostConfig.h"
#include "HMSettings.h"
#include "KTZHostTestBase.h"
#include "KTZRunInfo.h"
#include "KTZUndoStack.h"
#include "PCAIQuickMaskCategoryViewCtrlr.h"
#include "PCController.h"
#include "PCStackCtrlr.h"
#include "PCStackDocCtrlr.h"
#include "PaneTestSupport.h"
#include "QVAIQuickMask.h"
#include "QVCoreImage.h"
#include "QVCoreStackBundle.h"
#include "QVCoreStackCreateImageParams.h"
#include "QVCoreStackGroup.h"
#include "QVCoreStackLayer.h"
#include "QVCoreStackMaskBundleColor.h"
#include "QVCoreStackMaskGroup.h"
#include "QVCoreStackOptionsWidget.h"
#include "QVCoreViewController.h"
#include "QVCoreViewDataProvider.h"
#include "QVImage.h"
#include "QVQtCF.h"
#include "ZarvoBrushModeComboBox.h"

namespace {

// The categories and paint out of a bundle's stored colour mask (none without one).
QVCoreStackMaskBundleColor StoredColor(const QVCoreStackBundle* bundle) {
  QVCoreStackMaskBundleColor color;
  if (bundle && bundle->maskGroup()) bundle->maskGroup()->colorBundle(color);
  return color;
}
constexpr int kW = 240, kH = 160;

// Where the ground starts in column x.
int GroundTop(int x) { return 64 + int(std::lround(10.0 * std::sin(x / 13.0))); }

// A photo of a blue gradient sky over brown ground with grain.
QImage SkyOverGround() {
  QImage picture(kW, kH, QImage::Format_RGB32);
  std::mt19937 noise(5);
  std::uniform_int_distribution<int> grain(-12, 12);
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      if (y < GroundTop(x)) {
        picture.setPixel(x, y, qRgb(70 + y / 2, 120 + y / 2, 230));
      } else {
        const int g = grain(noise);
        picture.setPixel(x, y, qRgb(110 + g, 80 + g, 55 + g));
      }
    }
  return picture;
}

// The share of a mask's pixels that say the truth at half strength.
template <typename Truth>
double Accuracy(const QImage& mask, Truth truth) {
  int right = 0;
  for (int y = 0; y < mask.height(); ++y)
    for (int x = 0; x < mask.width(); ++x) right += (mask.constScanLine(y)[x] >= 128) == truth(x, y);
  return double(right) / (double(mask.width()) * mask.height());
}

// A provider of the given size at 100 %, rendering nothing.
class SizedProvider : public QVCoreViewDataProvider {
 public:
  SizedProvider(float w, float h) : fRect{0, 0, w, h} {}
  int createImage(QVCoreStackCreateImageParams&, QVCoreImage*&) override { return -128; }
  _QVRectF origImageRectAt100() override { return fRect; }
  _QVRectF filteredImageRectAt100() override { return fRect; }
  bool imageLoaded() override { return true; }
  void invalidateCache() override {}

 private:
  _QVRectF fRect;
};

// A host whose preview is a view controller the test holds.
class PreviewHost : public KTZHostTestBase {
 public:
  QVCoreViewController* coreViewController() override { return &preview; }
  QVCoreViewController preview;
};

class QuickMask : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    ASSERT_EQ(HMHostConfig::sharedInstance()->initialize(), 0);
    HMSettings::sharedInstance()->setShowQvPhotoCreationWarning(false);
    controller = QVRef<PCController>(new PCController(stack));
    ASSERT_EQ(controller->setupPersonas({HMConstants::kQVKTZPluginIDDevelop}), 0);
    doc = QVRef<PCStackDocCtrlr>(new PCStackDocCtrlr());
    doc->setCanvasRect100(_QVRectF{0, 0, kW, kH});
    run.personalityID = HMConstants::kQVKTZPluginIDDevelop;
    ASSERT_EQ(controller->activate(&host, run, nullptr, false, doc.get(), false), 0);
    const QString path = dir.filePath("landscape.png");
    ASSERT_TRUE(SkyOverGround().save(path, "PNG"));
    ASSERT_EQ(controller->insertLayerFiles(-1, {path}), 0);
    layer = doc->targetLayer();
    ASSERT_TRUE(layer && layer->stackCtrlr());
  }
  void TearDown() override {
    controller->deactivate(false);
    controller->cleanup(true);
  }
  // A local adjustment on the layer, the document's target.
  QVCoreStackBundle* AddAdjustment() {
    PCStackCtrlr* layerStack = layer->stackCtrlr();
    QVCoreStackGroup* group = nullptr;
    EXPECT_EQ(layerStack->makeAdjustmentGroup(group), 0);
    QVCoreStackBundle* made = nullptr;
    EXPECT_EQ(layerStack->createBundleInstance(layerStack->newAdjustmentBundleID(), made), 0);
    if (!made) return nullptr;
    EXPECT_EQ(layerStack->insertBundleAtIndex(group, made, -1), 0);
    made->Release();
    EXPECT_EQ(doc->setTargetBundle(made), 0);
    return made;
  }
  QString LastStep() const { return stack.text(stack.count() - 1); }

  QTemporaryDir dir;
  KTZUndoStack stack;
  PreviewHost host;
  KTZRunInfo run;
  QVRef<PCController> controller;
  QVRef<PCStackDocCtrlr> doc;
  QVCoreStackLayer* layer = nullptr;
};

constexpr QVAIQuickMaskSelection kSky = QVAIQuickMask::bit(QVAIQuickMask::kCategorySky);

TEST_F(QuickMask, ASecondMakeAnswersAtOnceWithoutProgress) {
  QVAIQuickMask* mask = nullptr;
  ASSERT_EQ(controller->makeTargetQuickMask(mask), 0);
  ASSERT_TRUE(mask);
  EXPECT_EQ(controller->quickMaskProgressRuns(), 1);
  EXPECT_EQ(controller->quickMaskProgressTitle(), "Analyzing Image");
  EXPECT_TRUE(mask->available() & kSky);
  EXPECT_TRUE(mask->available() & QVAIQuickMask::bit(QVAIQuickMask::kCategoryForeground));
  QVAIQuickMask* again = nullptr;
  ASSERT_EQ(controller->makeTargetQuickMask(again), 0);
  EXPECT_EQ(again, mask);
  EXPECT_EQ(controller->quickMaskProgressRuns(), 1) << "no progress window the second time";
}

TEST_F(QuickMask, ACategoryBecomesTheAdjustmentsMaskInOneStep) {
  QVCoreStackBundle* bundle = AddAdjustment();
  ASSERT_TRUE(bundle);
  const int first = stack.count();
  const auto sky = [](int x, int y) { return y < GroundTop(x); };
  const struct {
    bool paintOut;
    std::function<bool(int, int)> truth;
  } cases[] = {{false, sky}, {true, [&](int x, int y) { return !sky(x, y); }}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.paintOut ? "painted out" : "painted in");
    ASSERT_EQ(controller->installQuickMask(bundle, kSky, c.paintOut), 0);
    ASSERT_EQ(stack.count(), first + 1);
    EXPECT_EQ(LastStep(), "AI Mask");
    EXPECT_EQ(controller->quickMaskProgressTitle(), "Creating mask");
    const QImage pixels = bundle->maskGroup()->pixels();
    ASSERT_EQ(pixels.size(), QSize(kW, kH));
    EXPECT_GE(Accuracy(pixels, c.truth), 0.95);
    EXPECT_EQ(StoredColor(bundle).aiQuickMaskCategoryBits(), kSky);
    EXPECT_EQ(StoredColor(bundle).inverted(), c.paintOut);
    EXPECT_TRUE(doc->usesAIQuickMask(doc->targetLayerIndex()));
    // Undo gives back the mask without pixels, redo the categories' pixels.
    stack.undo();
    EXPECT_FALSE(bundle->maskGroup()->hasPixels());
    EXPECT_FALSE(doc->usesAIQuickMask(doc->targetLayerIndex()));
    stack.redo();
    EXPECT_EQ(bundle->maskGroup()->pixels(), pixels);
    stack.undo();
  }
}

// An effect whose mask keeps pixels (the vignette, the film grain, the curves) takes a category's
// mask as one step too; one whose mask keeps none is refused and keeps its mask.
TEST_F(QuickMask, AnEffectsMaskTakesACategoryInOneStep) {
  PCStackCtrlr* layerStack = layer->stackCtrlr();
  QVCoreStackGroup* effects = nullptr;
  ASSERT_EQ(layerStack->makeEffectsGroup(effects), 0);
  const auto sky = [](int x, int y) { return y < GroundTop(x); };
  const struct {
    const char* kind;
    bool keepsPixels;
  } kinds[] = {{"vignette", true}, {"film_grain", true}, {"curves", true}, {"glow", false}};
  for (const auto& k : kinds) {
    SCOPED_TRACE(k.kind);
    QVCoreStackBundle* made = nullptr;
    ASSERT_EQ(layerStack->createBundleInstance(QString::fromLatin1(k.kind), made), 0);
    QVRef<QVCoreStackBundle> bundle(made);
    ASSERT_EQ(layerStack->insertBundleAtIndex(effects, bundle.get(), -1), 0);
    ASSERT_EQ(doc->setTargetBundle(bundle.get()), 0);
    const int first = stack.index();
    const int rc = controller->installQuickMask(bundle.get(), kSky, false);
    if (!k.keepsPixels) {
      EXPECT_NE(rc, 0);
      EXPECT_EQ(stack.index(), first);
      continue;
    }
    ASSERT_EQ(rc, 0);
    ASSERT_EQ(stack.index(), first + 1);
    EXPECT_EQ(LastStep(), "AI Mask");
    const QImage pixels = bundle->maskGroup()->pixels();
    ASSERT_EQ(pixels.size(), QSize(kW, kH));
    EXPECT_GE(Accuracy(pixels, sky), 0.95);
    stack.undo();
    EXPECT_FALSE(bundle->maskGroup()->hasPixels());
  }
}

TEST_F(QuickMask, AnEmptySelectionAndACancelledRefineMakeNothing) {
  QVCoreStackBundle* bundle = AddAdjustment();
  ASSERT_TRUE(bundle);
  const int first = stack.count();
  __QVImage* image = nullptr;
  EXPECT_EQ(controller->createTargetAIQuickMaskPixels(0, false, image), 1006);
  EXPECT_EQ(image, nullptr);
  QVAIQuickMask* mask = nullptr;
  ASSERT_EQ(controller->makeTargetQuickMask(mask), 0);
  controller->setCancelNextQuickMaskRefineForTest(true);
  EXPECT_EQ(controller->createTargetAIQuickMaskPixels(kSky, false, image), 1007);
  EXPECT_EQ(image, nullptr);
  controller->setCancelNextQuickMaskRefineForTest(true);
  EXPECT_EQ(controller->installQuickMask(bundle, kSky, false), 1007);
  EXPECT_EQ(stack.count(), first);
  EXPECT_FALSE(bundle->maskGroup()->hasPixels());
  // Not cancelled: the pixels as an image of the mask's size for the caller.
  ASSERT_EQ(controller->createTargetAIQuickMaskPixels(kSky, false, image), 0);
  ASSERT_TRUE(image);
  EXPECT_EQ(QVImageGetWidth(image), kW);
  EXPECT_EQ(QVImageGetHeight(image), kH);
  uint8_t top = 0, bottom = 255;
  EXPECT_EQ(QVImageRead(image, _QVRect{5, 2, 1, 1}, 0, 0, &top, 1), 0);
  EXPECT_EQ(QVImageRead(image, _QVRect{5, kH - 3, 1, 1}, 0, 0, &bottom, 1), 0);
  EXPECT_GT(top, 200);
  EXPECT_LT(bottom, 50);
  QVImageRelease(image);
}

TEST_F(QuickMask, ARebuildRendersOnlyForALayerUsingTheQuickMask) {
  QVAIQuickMask* mask = nullptr;
  ASSERT_EQ(controller->rebuildTargetQuickMask(mask), 0);
  ASSERT_TRUE(mask);
  EXPECT_EQ(controller->quickMaskRebuildRenders(), 0);
  EXPECT_TRUE(doc->msgBroadcastingEnabled());
  // With an adjustment masked by the sky: one render, the messages on again afterwards.
  QVCoreStackBundle* bundle = AddAdjustment();
  ASSERT_TRUE(bundle);
  ASSERT_EQ(controller->installQuickMask(bundle, kSky, false), 0);
  QVAIQuickMask* handedOut = mask;
  ASSERT_EQ(controller->rebuildTargetQuickMask(mask), 0);
  EXPECT_NE(mask, handedOut) << "a new segmentation";
  // The one handed out before (a picker may hold it) still answers.
  EXPECT_TRUE(handedOut->available() & kSky);
  EXPECT_EQ(controller->quickMaskRebuildRenders(), 1);
  EXPECT_TRUE(doc->msgBroadcastingEnabled());
  EXPECT_EQ(host.preview.dataProvider(), doc.get()) << "the view shows the document again";
  EXPECT_TRUE(mask->available() & kSky);
}

TEST_F(QuickMask, TheOverlayTintsThePreviewOnly) {
  QVQtCF::Ref<CFDictionaryRef> before(layer->stackCtrlr()->createInfo());
  QVAIQuickMask* mask = nullptr;
  ASSERT_EQ(controller->beginTargetAIQuickMaskOverlay(mask), 0);
  ASSERT_TRUE(mask);
  PCStackCtrlr* layerStack = layer->stackCtrlr();
  ASSERT_TRUE(layerStack->hasAIQuickMaskOverlay());
  const auto red = [&](const char* id, int x, int y) {
    QVCoreStackCreateImageParams params(QString::fromLatin1(id), 1.0f);
    params.outputDepth = 8;
    QVCoreImage* image = nullptr;
    EXPECT_EQ(layerStack->createImage(params, image), 0);
    if (!image) return -1;
    uint8_t rgb[3] = {};
    const _QVRect b = QVImageGetBounds(image->image());
    const int lo = QVImageGetLoPlane(image->image());
    EXPECT_EQ(QVImageRead(image->image(), _QVRect{b.x + x, b.y + y, 1, 1}, lo, lo + 2, rgb, 3), 0);
    image->Release();
    return int(rgb[0]);
  };
  const int plainSky = red("view", 20, 5), plainGround = red("view", 20, kH - 5);
  controller->setTargetAIQuickMaskOverlaySelection(kSky, 0);
  EXPECT_GT(red("view", 20, 5), plainSky + 20) << "the chosen sky tinted red on the screen";
  EXPECT_NEAR(red("view", 20, kH - 5), plainGround, 2);
  EXPECT_EQ(red("export", 20, 5), plainSky) << "no other render shows it";
  ASSERT_EQ(controller->endTargetAIQuickMaskOverlay(), 0);
  EXPECT_FALSE(layerStack->hasAIQuickMaskOverlay());
  EXPECT_EQ(red("view", 20, 5), plainSky);
  // Shown and taken away, the overlay leaves the photo's settings as they were.
  QVQtCF::Ref<CFDictionaryRef> after(layerStack->createInfo());
  EXPECT_TRUE(CFEqual(before.get(), after.get()));
}

TEST_F(QuickMask, TheOverlaysBlurRadiusFollowsThePreviewsLargerSide) {
  const struct { float w, h, radius; } cases[] = {{6000, 4000, 30.0f}, {3000, 4500, 22.5f}, {kW, kH, 1.2f}};
  for (const auto& c : cases) {
    QVRef<SizedProvider> provider(new SizedProvider(c.w, c.h));
    ASSERT_EQ(host.preview.setDataProvider(provider.get()), 0);
    EXPECT_FLOAT_EQ(controller->calcAIQuickMaskOverlayBlurRadius(), c.radius) << c.w << " x " << c.h;
  }
  host.preview.clearDataProvider();
  EXPECT_EQ(controller->calcAIQuickMaskOverlayBlurRadius(), 0.0f);
}

TEST_F(QuickMask, TheAdjustmentPanesAIMaskRowPicksAndAppliesCategories) {
  QVCoreStackBundle* bundle = AddAdjustment();
  ASSERT_TRUE(bundle);
  QVRef<panetest::TablePane> pane(new panetest::TablePane(QByteArray("[]")));
  _QVCoreStackPaneParams params;
  params.bundle = bundle;
  params.stackCtrlr = layer->stackCtrlr();
  params.undoStack = &stack;
  params.moduleCtrlr = controller.get();
  ASSERT_EQ(pane->initialize(params), 0);
  QVCoreStackOptionsWidget* options = pane->optionsWidget();
  ASSERT_TRUE(options);
  QToolButton* categories = options->aiQuickMaskCategoryButton();
  QComboBox* mode = options->aiQuickMaskBrushModeCombo();
  std::unique_ptr<QWidget> left(pane->leftWidget()), right(pane->rightWidget());
  auto* maskButton = left ? left->findChild<QToolButton*>("paneMaskButton") : nullptr;
  ASSERT_TRUE(maskButton);
  // Opening the masking half analyses the photo once and shows the row, its button "All".
  maskButton->click();
  EXPECT_TRUE(categories->isVisibleTo(options));
  EXPECT_EQ(controller->quickMaskProgressRuns(), 1);
  EXPECT_EQ(categories->text(), "All");
  QMenu* menu = categories->menu();
  ASSERT_TRUE(menu);
  // The popup: All ticked, one box per category the photo shows, the overlay on.
  menu->popup(categories->mapToGlobal(QPoint(0, categories->height())));
  auto* all = menu->findChild<QCheckBox*>("quickMaskAll");
  auto* none = menu->findChild<QCheckBox*>("quickMaskNone");
  auto* sky = menu->findChild<QCheckBox*>("quickMaskCategorySky");
  auto* ground = menu->findChild<QCheckBox*>("quickMaskCategoryForeground");
  ASSERT_TRUE(all && none && sky && ground);
  EXPECT_EQ(menu->findChild<QCheckBox*>("quickMaskCategoryVegetation"), nullptr) << "no plants in the photo";
  EXPECT_TRUE(all->isChecked());
  EXPECT_TRUE(layer->stackCtrlr()->hasAIQuickMaskOverlay());
  // The boxes' rules: a category unticks All; None unticks the categories; unticking the last
  // choice ticks All again.
  const struct {
    QCheckBox* clicked;
    bool all, none, sky, ground;
  } rules[] = {{sky, false, false, true, false},    {ground, false, false, true, true},
               {none, false, true, false, false},   {none, true, false, false, false},
               {ground, false, false, false, true}, {ground, true, false, false, false},
               {sky, false, false, true, false}};
  for (const auto& r : rules) {
    r.clicked->click();
    EXPECT_EQ(all->isChecked(), r.all) << r.clicked->objectName().toStdString();
    EXPECT_EQ(none->isChecked(), r.none) << r.clicked->objectName().toStdString();
    EXPECT_EQ(sky->isChecked(), r.sky) << r.clicked->objectName().toStdString();
    EXPECT_EQ(ground->isChecked(), r.ground) << r.clicked->objectName().toStdString();
  }
  // Cancel makes nothing; Apply with the sky ticked one "AI Mask" step, the overlay gone.
  const int first = stack.count();
  menu->findChild<QPushButton*>("quickMaskCancel")->click();
  EXPECT_EQ(stack.count(), first);
  // Each opening lists the photo's categories afresh.
  menu->popup(categories->mapToGlobal(QPoint(0, categories->height())));
  sky = menu->findChild<QCheckBox*>("quickMaskCategorySky");
  ASSERT_TRUE(sky);
  EXPECT_TRUE(menu->findChild<QCheckBox*>("quickMaskAll")->isChecked()) << "the stored mask: the whole photo";
  sky->click();
  menu->findChild<QPushButton*>("quickMaskApply")->click();
  ASSERT_EQ(stack.count(), first + 1);
  EXPECT_EQ(LastStep(), "AI Mask");
  EXPECT_FALSE(layer->stackCtrlr()->hasAIQuickMaskOverlay());
  EXPECT_EQ(StoredColor(bundle).aiQuickMaskCategoryBits(), kSky);
  EXPECT_EQ(categories->text(), "Sky");
  const QImage painted = bundle->maskGroup()->pixels();
  EXPECT_GT(painted.pixelColor(5, 2).value(), 200);
  // Paint Out in the combo: the same categories the other way round, one more step.
  mode->setCurrentIndex(1);
  emit mode->activated(1);
  ASSERT_EQ(stack.count(), first + 2);
  EXPECT_TRUE(StoredColor(bundle).inverted());
  EXPECT_LT(bundle->maskGroup()->pixels().pixelColor(5, 2).value(), 50);
  // Undone: the painted-in sky and Paint In shown again.
  stack.undo();
  pane->reload();
  EXPECT_EQ(mode->currentIndex(), 0);
  EXPECT_EQ(bundle->maskGroup()->pixels(), painted);
  // A colour mask painted out of segments (the AI quick mask's, no categories) shows Paint Out too.
  QVCoreStackMaskBundleColor segments;
  segments.setMaskImage(painted);
  segments.setAIQuickMaskSelection({1});
  segments.setInverted(true);
  ASSERT_TRUE(bundle->maskGroup()->setColorBundle(segments));
  pane->reload();
  EXPECT_EQ(mode->currentIndex(), 1);
}

TEST_F(QuickMask, TheAddFilterDialogsChoiceGivesTheNewFilterItsMask) {
  QWidget container;
  new QVBoxLayout(&container);
  PCAIQuickMaskCategoryViewCtrlr picker;
  ASSERT_EQ(picker.initializeFilterDlg(controller.get(), &container, layer->stackCtrlr()), 0);
  ASSERT_EQ(picker.load(), 0);
  EXPECT_TRUE(layer->stackCtrlr()->hasAIQuickMaskOverlay()) << "the overlay while the dialog is open";
  ASSERT_TRUE(picker.categoryBox(QVAIQuickMask::kCategorySky));
  EXPECT_TRUE(picker.all());
  const auto sky = [](int x, int y) { return y < GroundTop(x); };
  const struct {
    QCheckBox* choice;
    QVCoreStackMaskBundleColor::Kind kind;
    std::function<bool(int, int)> truth;
    uint64_t categories;
  } cases[] = {{picker.allBox(), QVCoreStackMaskBundleColor::Kind::kWhite, {}, 0},
               {picker.noneBox(), QVCoreStackMaskBundleColor::Kind::kBlack, {}, 0},
               {picker.categoryBox(QVAIQuickMask::kCategorySky), QVCoreStackMaskBundleColor::Kind::kPixels, sky, kSky}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.choice->text().toStdString());
    if (!c.choice->isChecked()) c.choice->click();
    QVCoreStackBundle* made = nullptr;
    ASSERT_EQ(picker.createBundle(QString(), QStringLiteral("curves"), made), 0);
    QVRef<QVCoreStackBundle> bundle(made);
    ASSERT_TRUE(bundle->maskGroup());
    ASSERT_EQ(StoredColor(bundle.get()).kind(), c.kind) << "a colour mask: white, black or the category's pixels";
    if (c.truth) EXPECT_GE(Accuracy(bundle->maskGroup()->pixels(), c.truth), 0.95);
    EXPECT_EQ(StoredColor(bundle.get()).aiQuickMaskCategoryBits(), c.categories);
  }
  picker.endQuickMaskCtrls();
  EXPECT_FALSE(layer->stackCtrlr()->hasAIQuickMaskOverlay());
}

TEST_F(QuickMask, APaneBoundToAnotherBundleAppliesItsAIMaskThere) {
  QVCoreStackBundle* before = AddAdjustment();
  QVCoreStackBundle* after = AddAdjustment();
  ASSERT_TRUE(before && after);
  QVRef<panetest::TablePane> pane(new panetest::TablePane(QByteArray("[]")));
  _QVCoreStackPaneParams params;
  params.bundle = before;
  params.stackCtrlr = layer->stackCtrlr();
  params.undoStack = &stack;
  params.moduleCtrlr = controller.get();
  ASSERT_EQ(pane->initialize(params), 0);
  std::unique_ptr<QWidget> left(pane->leftWidget()), right(pane->rightWidget());
  auto* maskButton = left ? left->findChild<QToolButton*>("paneMaskButton") : nullptr;
  ASSERT_TRUE(maskButton);
  maskButton->click();
  // Bound to the other layer's adjustment, the row's choice goes to that one.
  params.bundle = after;
  ASSERT_EQ(pane->reinitialize(params), 0);
  QToolButton* categories = pane->optionsWidget()->aiQuickMaskCategoryButton();
  // The popup is made anew at the next press: the old one showed the other bundle's layer.
  emit categories->pressed();
  QMenu* menu = categories->menu();
  ASSERT_TRUE(menu);
  menu->popup(categories->mapToGlobal(QPoint(0, categories->height())));
  auto* sky = menu->findChild<QCheckBox*>("quickMaskCategorySky");
  ASSERT_TRUE(sky);
  sky->click();
  menu->findChild<QPushButton*>("quickMaskApply")->click();
  EXPECT_EQ(StoredColor(after).aiQuickMaskCategoryBits(), kSky);
  EXPECT_EQ(StoredColor(before).aiQuickMaskCategoryBits(), 0u) << "the bundle the pane left keeps its mask";
  EXPECT_EQ(categories->text(), "Sky");
}

}  // namespace

// A pane reinitialized over another bundle (another photo, another layer) takes its AI mask row
// with it: the picker reads the new bundle's mask, never the old one's (gone meanwhile), and its
// popup is made afresh at the next press.
TEST_F(QuickMask, APaneReinitializedOverAnotherBundleTakesItsAIMaskRowAlong) {
  QVCoreStackBundle* first = AddAdjustment();
  ASSERT_TRUE(first);
  QVRef<panetest::TablePane> pane(new panetest::TablePane(QByteArray("[]")));
  _QVCoreStackPaneParams params;
  params.bundle = first;
  params.stackCtrlr = layer->stackCtrlr();
  params.undoStack = &stack;
  params.moduleCtrlr = controller.get();
  ASSERT_EQ(pane->initialize(params), 0);
  QToolButton* categories = pane->optionsWidget()->aiQuickMaskCategoryButton();
  std::unique_ptr<QWidget> left(pane->leftWidget()), right(pane->rightWidget());
  auto* maskButton = left ? left->findChild<QToolButton*>("paneMaskButton") : nullptr;
  ASSERT_TRUE(maskButton);
  maskButton->click();
  ASSERT_TRUE(categories->menu());
  // The first bundle gets the sky as its mask, then the pane moves to a second bundle and the
  // first leaves the stack.
  ASSERT_TRUE(first->maskGroup());
  QVCoreStackMaskBundleColor skyMask;
  skyMask.setAIQuickMaskCategories(kSky);
  first->maskGroup()->setColorBundle(skyMask);
  QVCoreStackBundle* second = AddAdjustment();
  ASSERT_TRUE(second);
  params.bundle = second;
  ASSERT_EQ(pane->reinitialize(params), 0);
  ASSERT_EQ(layer->stackCtrlr()->removeBundle(first), 0);
  pane->reload();
  EXPECT_EQ(categories->text(), "All") << "the second bundle's mask, the whole photo";
  EXPECT_EQ(categories->menu(), nullptr) << "the old layer's boxes are gone";
  // A press makes the popup again, over the photo's categories.
  emit categories->pressed();
  QMenu* menu = categories->menu();
  ASSERT_TRUE(menu);
  menu->popup(categories->mapToGlobal(QPoint(0, categories->height())));
  EXPECT_TRUE(menu->findChild<QCheckBox*>("quickMaskCategorySky"));
  menu->findChild<QPushButton*>("quickMaskCancel")->click();
}
