// A retouch stroke drawn through the edit controller over a photo with a dust spot: one step that
// heals the spot in the render and whose undo brings it back, the source of a clone kept where it
// was set, an erase filling its area from about it (by either inpainting), strokes drawn on a
// turned or cropped photo staying on the spot, and strokes wholly off the photo or of no retouch kind leaving no step; a stroke on a photo
// with strong lens corrections landing where the spot shows, and undoing every stroke giving back
// the settings as they were; a stroke on a liquified photo landing where the pushed spot shows; a
// liquify stroke shown on the screen's previews while it is drawn, and nowhere else, with no step;
// liquify strokes found where they were begun, moved, resized and deleted as one step each; a
// heal's source flipped or picked afresh as one step each, and scaled and turned by its frame on a
// photo in each of the eight orientations, the render reading what the frame shows; a heal's
// opacity or feather shown as a control slides and one step as it settles, which the healing
// brush's bar shows and sets for the heal selected; the newest heal left selected after the newest
// stroke is undone.
#include <gtest/gtest.h>

#include <QImage>
#include <QSlider>
#include <QTemporaryDir>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "HMConstants.h"
#include "HMHealingBrushToolCtrlr.h"
#include "HMHostConfig.h"
#include "HMSettings.h"
#include "KTZHostTestBase.h"
#include "KTZRunInfo.h"
#include "KTZUndoStack.h"
#include "PCController.h"
#include "PCOptionsBarRetouchHeal.h"
#include "PCStackCtrlr.h"
#include "PCStackDocCtrlr.h"
#include "PCToolController.h"
#include "QVCoreImage.h"
#include "QVCoreStackBundle.h"
#include "QVCoreStackBundleColorTone.h"
#include "QVCoreStackBundleHealingStroke.h"
#include "QVCoreStackCreateImageParams.h"
#include "QVCoreStackCropInfo.h"
#include "QVCoreStackDocBuilder.h"
#include "QVCoreStackGroup.h"
#include "QVCoreStackItem.h"
#include "QVCoreStatics.h"
#include "ZarvoButton.h"
#include "ZarvoPopupSliderEditWidget.h"

namespace {

constexpr int kPhotoW = 120, kPhotoH = 80;

class RetouchStroke : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(HMHostConfig::sharedInstance()->initialize(), 0);
    HMSettings::sharedInstance()->setShowQvPhotoCreationWarning(false);
    // A grey gradient across, a dark spot of radius 3 at spotAt ((40, 40) unless told).
    QImage photo(kPhotoW, kPhotoH, QImage::Format_RGB888);
    for (int y = 0; y < kPhotoH; ++y)
      for (int x = 0; x < kPhotoW; ++x) photo.setPixel(x, y, PhotoPixel(x, y));
    ASSERT_TRUE(folder.isValid());
    path = folder.filePath(QStringLiteral("dusty.png"));
    ASSERT_TRUE(photo.save(path));
    QVCoreStackDocBuilder builder;
    ASSERT_EQ(builder.loadDoc(path), 0);
    PCStackDocCtrlr* made = nullptr;
    ASSERT_EQ(builder.createDocCtrlr(made), 0);
    doc = QVRef<PCStackDocCtrlr>(made);
    controller = QVRef<PCController>(new PCController(undo));
    ASSERT_EQ(controller->setupPersonas({HMConstants::kQVKTZPluginIDDevelop}), 0);
    run.personalityID = HMConstants::kQVKTZPluginIDDevelop;
    ASSERT_EQ(controller->activate(&host, run, nullptr, false, doc.get(), false), 0);
    stack = doc->targetStackCtrlr();
    ASSERT_NE(stack, nullptr);
    Grey(spotAt.x(), spotAt.y());  // the first render decodes the photo
  }
  // The photo's pixel: a grey gradient across, a dark spot of radius 3 at spotAt.
  virtual QRgb PhotoPixel(int x, int y) const {
    const int v = std::hypot(x + 0.5 - spotAt.x(), y + 0.5 - spotAt.y()) < 3.0 ? 20 : 100 + x;
    return qRgb(v, v, v);
  }
  void TearDown() override {
    if (!controller) return;
    controller->deactivate(false);
    controller->cleanup(true);
  }
  // The render's green at a pixel, 0..255 of the display encoding.
  int Grey(int x, int y, const QString& renderID = QStringLiteral("retouch_test")) {
    QVCoreStackCreateImageParams params(renderID, 1.0f);
    params.outputDepth = 8;
    QVCoreImage* image = nullptr;
    EXPECT_EQ(stack->createImage(params, image), 0);
    if (!image) return -1;
    uint8_t px[4] = {0, 0, 0, 0};
    const _QVRect b = QVImageGetBounds(image->image());
    EXPECT_EQ(QVImageRead(image->image(), {b.x + x, b.y + y, 1, 1}, 0, -1, px, 4), 0);
    image->Release();
    return px[1];
  }
  // Where the spot shows on the canvas about a point: the middle of its dark pixels within reach.
  QPointF DarkMiddle(QPoint about, int reach, int& dark, const QString& renderID = QStringLiteral("retouch_test")) {
    double mx = 0, my = 0;
    dark = 0;
    for (int y = about.y() - reach; y <= about.y() + reach; ++y)
      for (int x = about.x() - reach; x <= about.x() + reach; ++x)
        if (Grey(x, y, renderID) < 60) mx += x + 0.5, my += y + 0.5, ++dark;
    return dark ? QPointF(mx / dark, my / dark) : QPointF(-1, -1);
  }
  // The tone and colour bundle's item that holds the lens corrections' Distortion.
  QVCoreStackItem* LensStage() {
    return stack->colorToneBundle()
               ? stack->colorToneBundle()->stackItemWithClassID(QStringLiteral("QVCoreFilterRAWDecodeStage2"))
               : nullptr;
  }
  int Strokes() {
    QVCoreStackGroup* group = stack->groupWithClassID(int(PCModel::kGroupRetouch));
    return group ? group->numBundles() : 0;
  }
  QByteArray Settings() {
    CFDataRef archive = nullptr;
    EXPECT_EQ(stack->createArchive(archive), 0);
    if (!archive) return {};
    const QByteArray bytes(reinterpret_cast<const char*>(CFDataGetBytePtr(archive)), int(CFDataGetLength(archive)));
    CFRelease(archive);
    return bytes;
  }
  QPointF spotAt{40, 40};
  QTemporaryDir folder;
  QString path;
  KTZUndoStack undo;
  // The host keeps the option bar the tools show.
  struct BarHost : KTZHostTestBase {
    void setToolOptionsBar(ZarvoToolOptionsBar* bar) override { shown = bar; }
    ZarvoToolOptionsBar* shown = nullptr;
  } host;
  KTZRunInfo run;
  QVRef<PCStackDocCtrlr> doc;
  QVRef<PCController> controller;
  PCStackCtrlr* stack = nullptr;
};

// Visualize Dust: the screen's previews show the photo's fine contrast in grey (the spot dark on
// mid-grey), other renders the photo; a tool other than a retouch brush turns it off.
TEST_F(RetouchStroke, TheDustViewShowsOnTheScreensPreviewsWhileARetouchBrushIsCurrent) {
  const QString view = QStringLiteral("view 1");
  const int spot = Grey(40, 40, view), sky = Grey(100, 40, view);
  EXPECT_FALSE(controller->visualizeDust());
  PCToolController* tools = controller->pcToolController();
  ASSERT_NE(tools, nullptr);
  tools->setCurrentTool(PCToolController::kToolBlemishBrush, false);
  tools->setVisualizeDust(true);
  EXPECT_TRUE(controller->visualizeDust());
  EXPECT_TRUE(doc->visualizeDust());
  EXPECT_LT(Grey(40, 40, view), 40) << "the spot";
  EXPECT_NEAR(Grey(100, 40, view), 128, 24) << "the smooth gradient";
  EXPECT_NE(Grey(100, 40, view), sky);
  EXPECT_EQ(Grey(40, 40), spot) << "not a preview: the photo";
  tools->setCurrentTool(PCToolController::kToolCloneStamp, false);
  EXPECT_TRUE(controller->visualizeDust()) << "another retouch brush keeps it";
  tools->setCurrentTool(PCToolController::kToolPanZoom, false);
  EXPECT_FALSE(controller->visualizeDust());
  EXPECT_EQ(Grey(100, 40, view), sky);
  // The mask key ends it too, with no mask to show.
  tools->setCurrentTool(PCToolController::kToolBlemishBrush, false);
  tools->setVisualizeDust(true);
  ASSERT_TRUE(controller->visualizeDust());
  controller->toggleShowMask();
  EXPECT_FALSE(controller->visualizeDust());
}

TEST_F(RetouchStroke, AClickOnASpotHealsItAsOneStepAndUndoBringsItBack) {
  const int spot = Grey(40, 40), beside = Grey(40, 30), far = Grey(100, 70);
  ASSERT_LT(spot, beside - 40);
  PCController::RetouchBrush brush;
  brush.radius = 7.0f;
  ASSERT_EQ(controller->applyRetouchStroke(PCModel::kBundleRetouchBlemish, {QPointF(40, 40)}, brush, nullptr), 0);
  ASSERT_EQ(undo.count(), 1);
  EXPECT_EQ(undo.text(0), QStringLiteral("Blemish Stroke"));
  EXPECT_EQ(Strokes(), 1);
  EXPECT_NEAR(Grey(40, 40), beside, 3);
  EXPECT_EQ(Grey(100, 70), far) << "away from the stroke nothing changes";
  undo.undo();
  EXPECT_EQ(Strokes(), 0);
  EXPECT_EQ(Grey(40, 40), spot);
  undo.redo();
  EXPECT_NEAR(Grey(40, 40), beside, 3);
  // An erase over it fills the place from about it, as a step of its own.
  ASSERT_EQ(
      controller->applyRetouchStroke(PCModel::kBundleRetouchErase, {QPointF(40, 40)}, {12.0f, 0.2f, 1.0f}, nullptr), 0);
  EXPECT_EQ(undo.text(1), QStringLiteral("Erase Stroke"));
  EXPECT_NEAR(Grey(40, 40), beside, 6);
}

TEST_F(RetouchStroke, AnEraseFillsTheSpotFromAboutItByEitherInpainting) {
  const int spot = Grey(40, 40), beside = Grey(40, 30);
  const struct {
    int asked, stored;
    const char* name;
  } cases[] = {{1, 1, "Telea's"}, {0, 0, "the older, Navier-Stokes"}, {5, 1, "an unknown type: Telea's"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PCController::RetouchBrush brush{8.0f, 0.2f, 1.0f};
    brush.inpaintType = c.asked;
    ASSERT_EQ(controller->applyRetouchStroke(PCModel::kBundleRetouchErase, {QPointF(40, 40)}, brush, nullptr), 0);
    EXPECT_EQ(undo.text(undo.index() - 1), QStringLiteral("Erase Stroke"));
    EXPECT_NEAR(Grey(40, 40), beside, 8);
    QVCoreStackGroup* group = stack->groupWithClassID(int(PCModel::kGroupRetouch));
    ASSERT_NE(group, nullptr);
    ASSERT_EQ(group->numBundles(), 1);
    const QVCoreStackItem* item = group->bundleAtIndex(0)->stackItemAtIndex(0);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->paramInt(CFSTR("kInpaintFilterType")), c.stored);
    undo.undo();
    EXPECT_EQ(Grey(40, 40), spot);
  }
}

TEST_F(RetouchStroke, ACloneTakesItsPixelsFromTheSourceSet) {
  const int source = Grey(90, 40);
  const QPointF from(90, 40);
  ASSERT_EQ(controller->applyRetouchStroke(PCModel::kBundleRetouchClone, {QPointF(40, 40)}, {7.0f, 0.3f, 1.0f}, &from),
            0);
  EXPECT_EQ(undo.text(0), QStringLiteral("Clone Stroke"));
  EXPECT_NEAR(Grey(40, 40), source, 1);
}

TEST_F(RetouchStroke, AStrokeOnATurnedPhotoLandsOnTheSpotAndStaysOnItWhenTurnedBack) {
  // A quarter turn clockwise: the spot at (40, 40) of the 120 x 80 photo is at (39, 40) of the
  // 80 x 120 canvas.
  ASSERT_EQ(stack->rotate(QVMetaDataOrientation(6), false, true, nullptr), 0);
  const int spot = Grey(39, 40), beside = Grey(30, 40);
  ASSERT_LT(spot, beside - 40);
  ASSERT_EQ(controller->applyRetouchStroke(PCModel::kBundleRetouchBlemish, {QPointF(39.5, 40.5)}, {7.0f, 0.5f, 1.0f},
                                           nullptr),
            0);
  EXPECT_NEAR(Grey(39, 40), beside, 3);
  ASSERT_EQ(stack->rotate(QVMetaDataOrientation(1), false, true, nullptr), 0);
  EXPECT_NEAR(Grey(40, 40), Grey(40, 30), 3);
}

TEST_F(RetouchStroke, AStrokeOnACroppedPhotoLandsOnTheSpotAndStaysOnItUncropped) {
  // Cropped to 60 x 40 from (20, 20): the spot at (40, 40) of the photo is at (20, 20) of the canvas.
  QVCoreStackCropInfo crop;
  crop.applied = true;
  crop.rect = {20, 20, 60, 40};
  ASSERT_EQ(stack->setCropInfo(crop), 0);
  const int spot = Grey(20, 20), beside = Grey(20, 10);
  ASSERT_LT(spot, beside - 40);
  ASSERT_EQ(controller->applyRetouchStroke(PCModel::kBundleRetouchBlemish, {QPointF(20.5, 20.5)}, {7.0f, 0.5f, 1.0f},
                                           nullptr),
            0);
  EXPECT_NEAR(Grey(20, 20), beside, 3);
  crop.applied = false;
  ASSERT_EQ(stack->setCropInfo(crop), 0);
  EXPECT_NEAR(Grey(40, 40), Grey(40, 30), 3);
}

TEST_F(RetouchStroke, StrokesOffThePhotoOrOfNoRetouchKindLeaveNoStep) {
  const struct {
    const char* what;
    QString kind;
    QVector<QPointF> path;
    int code;
  } cases[] = {
      {"wholly off the photo", PCModel::kBundleRetouchHeal, {QPointF(-50, -50), QPointF(500, 40)}, 1005},
      {"no points", PCModel::kBundleRetouchErase, {}, 1005},
      {"not a retouch kind", PCModel::kBundleCurves, {QPointF(40, 40)}, 1005},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(controller->applyRetouchStroke(c.kind, c.path, {}, nullptr), c.code) << c.what;
    EXPECT_EQ(undo.count(), 0) << c.what;
    EXPECT_EQ(Strokes(), 0) << c.what;
  }
}

TEST_F(RetouchStroke, UndoingEveryStrokeGivesBackTheSettingsAsTheyWere) {
  const QByteArray before = Settings();
  ASSERT_FALSE(before.isEmpty());
  ASSERT_EQ(stack->groupWithClassID(int(PCModel::kGroupRetouch)), nullptr) << "a photo without strokes has no group";
  ASSERT_EQ(
      controller->applyRetouchStroke(PCModel::kBundleRetouchBlemish, {QPointF(40, 40)}, {7.0f, 0.5f, 1.0f}, nullptr),
      0);
  ASSERT_EQ(
      controller->applyRetouchStroke(PCModel::kBundleRetouchErase, {QPointF(40, 40)}, {9.0f, 0.2f, 1.0f}, nullptr), 0);
  const QByteArray after = Settings();
  undo.undo();
  undo.undo();
  EXPECT_EQ(stack->groupWithClassID(int(PCModel::kGroupRetouch)), nullptr);
  EXPECT_EQ(Settings(), before) << "no empty retouch group left behind";
  undo.redo();
  undo.redo();
  EXPECT_EQ(Strokes(), 2);
  EXPECT_EQ(Settings(), after);
  undo.undo();
  EXPECT_EQ(Strokes(), 1) << "the group stays while it holds a stroke";
}

TEST_F(RetouchStroke, AStrokeOnALiquifiedPhotoLandsWhereThePushedSpotShows) {
  // A push across the spot carries it right; a heal then drawn on the spot where it shows mends
  // it, as a heal drawn before the push would have.
  ASSERT_EQ(controller->applyRetouchStroke(PCModel::kBundleLiquifyPush, {QPointF(30, 40), QPointF(46, 40)},
                                           {20.0f, 0.5f, 1.0f}, nullptr),
            0);
  int dark = 0;
  const QPointF shown = DarkMiddle(QPoint(48, 40), 14, dark);
  ASSERT_GT(dark, 4);
  ASSERT_GT(shown.x() - spotAt.x(), 4.0) << "the push moves the spot on the canvas";
  const int sx = int(shown.x()), sy = int(shown.y());
  const int beside = Grey(sx, sy - 8);
  ASSERT_EQ(controller->applyRetouchStroke(PCModel::kBundleRetouchBlemish, {shown}, {4.5f, 0.3f, 1.0f}, nullptr), 0);
  EXPECT_NEAR(Grey(sx, sy), beside, 12) << "the spot healed where it shows";
  DarkMiddle(QPoint(48, 40), 14, dark);
  EXPECT_EQ(dark, 0) << "nothing of the spot left about it";
  undo.undo();
  EXPECT_LT(Grey(sx, sy), 60) << "the heal undone: the pushed spot back";
}

TEST_F(RetouchStroke, AnyHealIsFoundOnTheCanvasMovedOrDeletedAsOneStep) {
  // Two heals with their sources given: one on the spot, one beside it; on a cropped photo, so
  // the canvas is not the photo's frame.
  QVCoreStackCropInfo crop;
  crop.applied = true;
  crop.rect = {10, 10, 100, 60};
  ASSERT_EQ(stack->setCropInfo(crop), 0);
  const QPointF first(30, 30), second(60, 45), firstFrom(30, 45), secondFrom(80, 45);
  ASSERT_EQ(controller->applyRetouchStroke(PCModel::kBundleRetouchHeal, {first}, {6.0f, 0.3f, 1.0f}, &firstFrom), 0);
  PCController::RetouchBrush stamp{4.0f, 0.3f, 1.0f};
  stamp.healMode = 1;
  ASSERT_EQ(controller->applyRetouchStroke(PCModel::kBundleRetouchHeal, {second}, stamp, &secondFrom), 0);
  int last = -2;
  QVector<PCController::HealOnCanvas> heals = controller->heals(&last);
  ASSERT_EQ(heals.size(), 2);
  ASSERT_GE(last, 0);
  const PCController::HealOnCanvas painted = heals[last], earlier = heals[1 - last];
  EXPECT_NEAR(painted.destination.x(), second.x(), 0.01);
  EXPECT_NEAR(painted.source.x(), secondFrom.x(), 0.01);
  EXPECT_NEAR(painted.radius, 4.0, 0.01);
  EXPECT_NEAR(earlier.destination.y(), first.y(), 0.01);
  EXPECT_NEAR(earlier.source.y(), firstFrom.y(), 0.01);
  // The earlier heal moved, not the last: one step, its places read back so.
  const int steps = undo.count();
  ASSERT_EQ(controller->moveHeal(earlier.bundle.get(), {35, 25}, {35, 50}), 0);
  EXPECT_EQ(undo.count(), steps + 1);
  EXPECT_EQ(undo.text(undo.index() - 1), QStringLiteral("Healing Stroke Change"));
  heals = controller->heals(&last);
  ASSERT_EQ(heals.size(), 2);
  EXPECT_NEAR(heals[1 - last].destination.x(), 35, 0.01);
  EXPECT_NEAR(heals[1 - last].source.y(), 50, 0.01);
  EXPECT_NEAR(heals[last].destination.x(), second.x(), 0.01) << "the other heal stays";
  // The stamp's step says so; a move to where it is makes none; off the photo, refused.
  ASSERT_EQ(controller->moveHeal(heals[last].bundle.get(), {62, 45}, secondFrom), 0);
  EXPECT_EQ(undo.text(undo.index() - 1), QStringLiteral("Healing Stamp Change"));
  EXPECT_EQ(controller->moveHeal(heals[last].bundle.get(), {62, 45}, secondFrom), 0);
  EXPECT_EQ(undo.count(), steps + 2);
  EXPECT_EQ(controller->moveHeal(heals[last].bundle.get(), {500, 45}, secondFrom), 1005);
  EXPECT_EQ(controller->moveHeal(nullptr, {62, 45}, secondFrom), 1026);
  // Deleted, one step; undone, back in the group; a bundle that is not a heal of it is refused.
  ASSERT_EQ(controller->deleteHeal(heals[1 - last].bundle.get()), 0);
  EXPECT_EQ(undo.text(undo.index() - 1), QStringLiteral("Delete Healing Stroke"));
  EXPECT_EQ(controller->heals().size(), 1);
  EXPECT_EQ(controller->deleteHeal(heals[1 - last].bundle.get()), 1026);
  EXPECT_EQ(controller->deleteHeal(nullptr), 1026);
  undo.undo();
  ASSERT_EQ(controller->heals().size(), 2);
  // Undone, the earlier heal is back where it was painted; the stroke undone is no heal to show.
  undo.undo();
  undo.undo();
  heals = controller->heals(&last);
  EXPECT_NEAR(heals[1 - last].destination.x(), first.x(), 0.01);
  undo.undo();
  heals = controller->heals(&last);
  EXPECT_EQ(heals.size(), 1);
  EXPECT_EQ(last, -1);
}

TEST_F(RetouchStroke, AHealsSourceIsFlippedOrPickedAfreshAsOneStepEach) {
  // A stamp on the spot from a source given far off; a heal painted there without one picks its
  // own, which a restart of the first picks too.
  const QPointF at(40, 40), from(100, 70);
  PCController::RetouchBrush stamp{7.0f, 0.3f, 1.0f};
  stamp.healMode = 1;
  ASSERT_EQ(controller->applyRetouchStroke(PCModel::kBundleRetouchHeal, {at}, stamp, &from), 0);
  int last = -1;
  QVector<PCController::HealOnCanvas> heals = controller->heals(&last);
  ASSERT_EQ(heals.size(), 1);
  QVCoreStackBundle* heal = heals[0].bundle.get();
  const auto flip = [heal] { return heal->stackItemAtIndex(0)->paramInt(CFSTR("RetouchSourceFlip")); };
  EXPECT_EQ(flip(), 0);
  const int steps = undo.count();
  struct FlipCase {
    bool horizontal;
    int after;
  } flips[] = {{true, 1}, {false, 3}, {true, 2}, {false, 0}};
  for (const FlipCase& c : flips) {
    SCOPED_TRACE(c.after);
    ASSERT_EQ(controller->flipHeal(heal, c.horizontal), 0);
    EXPECT_EQ(flip(), c.after);
    EXPECT_EQ(undo.text(undo.index() - 1), QStringLiteral("Healing Stamp Change"));
  }
  EXPECT_EQ(undo.count(), steps + 4) << "one step each, two flips back as they were";
  undo.undo();
  EXPECT_EQ(flip(), 2);
  // Restart: the source a heal painted here without one picks, the mirroring gone; one step.
  ASSERT_EQ(controller->applyRetouchStroke(PCModel::kBundleRetouchHeal, {at}, {7.0f, 0.3f, 1.0f}, nullptr), 0);
  heals = controller->heals(&last);
  ASSERT_EQ(heals.size(), 2);
  const QPointF picked = heals[last].source;
  EXPECT_GT(std::hypot(picked.x() - from.x(), picked.y() - from.y()), 10.0);
  undo.undo();
  const int before = undo.index();
  ASSERT_EQ(controller->restartHeal(heal), 0);
  EXPECT_EQ(undo.index(), before + 1);
  EXPECT_EQ(flip(), 0);
  heals = controller->heals(&last);
  ASSERT_EQ(heals.size(), 1);
  EXPECT_NEAR(heals[0].source.x(), picked.x(), 0.5);
  EXPECT_NEAR(heals[0].source.y(), picked.y(), 0.5);
  undo.undo();
  heals = controller->heals(&last);
  EXPECT_NEAR(heals[0].source.x(), from.x(), 0.01);
  EXPECT_EQ(flip(), 2);
  // Neither for a bundle that is no heal of the group.
  EXPECT_EQ(controller->flipHeal(nullptr, true), 1026);
  EXPECT_EQ(controller->restartHeal(nullptr), 1026);
  // The healing brush's bar does the same to the heal selected (the one painted last).
  const QPointF next(80, 40), nextFrom(80, 60);
  ASSERT_EQ(controller->applyRetouchStroke(PCModel::kBundleRetouchHeal, {next}, {5.0f, 0.3f, 1.0f}, &nextFrom), 0);
  heals = controller->heals(&last);
  ASSERT_EQ(heals.size(), 2);
  ASSERT_GE(last, 0);
  QVCoreStackBundle* selected = heals[last].bundle.get();
  PCToolController* tools = controller->pcToolController();
  ASSERT_NE(tools, nullptr);
  tools->setCurrentTool(PCToolController::kToolHealingBrush, false);
  ASSERT_TRUE(tools->canDeleteHeal());
  const int barBefore = undo.index();
  tools->flipHeal(false);
  EXPECT_EQ(selected->stackItemAtIndex(0)->paramInt(CFSTR("RetouchSourceFlip")), 2);
  EXPECT_EQ(flip(), 2) << "the other heal as it was";
  tools->restartHeal();
  EXPECT_EQ(selected->stackItemAtIndex(0)->paramInt(CFSTR("RetouchSourceFlip")), 0);
  EXPECT_EQ(undo.index(), barBefore + 2);
}

TEST_F(RetouchStroke, AHealsOpacityOrFeatherIsShownAsItMovesAndOneStepAsItSettles) {
  // A stamp on the spot from a source straight below it (the same grey as about the spot).
  const QPointF at(40, 40), from(40, 62);
  PCController::RetouchBrush stamp{6.0f, 0.3f, 1.0f};
  stamp.healMode = 1;
  const int spot = Grey(40, 40), beside = Grey(40, 30);
  ASSERT_EQ(controller->applyRetouchStroke(PCModel::kBundleRetouchHeal, {at}, stamp, &from), 0);
  QVector<PCController::HealOnCanvas> heals = controller->heals();
  ASSERT_EQ(heals.size(), 1);
  QVCoreStackBundle* heal = heals[0].bundle.get();
  EXPECT_DOUBLE_EQ(heals[0].opacity, 1.0);
  EXPECT_NEAR(heals[0].feather, 0.3, 1e-6);
  const auto param = [heal](CFStringRef key) { return heal->stackItemAtIndex(0)->paramFloat(key); };
  ASSERT_NEAR(Grey(40, 40), beside, 4);
  const int steps = undo.count();
  // Each step of the slide is shown, none is a step of the history; the last is its one step.
  ASSERT_EQ(controller->setHealBrush(heal, true, 0.7, false), 0);
  EXPECT_FLOAT_EQ(param(CFSTR("RetouchOpacity")), 0.7f);
  const int seventy = Grey(40, 40);
  EXPECT_LT(seventy, beside - 4);
  EXPECT_GT(seventy, spot + 4);
  ASSERT_EQ(controller->setHealBrush(heal, true, 0.3, false), 0);
  EXPECT_LT(Grey(40, 40), seventy) << "less of the source over the spot";
  EXPECT_EQ(undo.count(), steps);
  ASSERT_EQ(controller->setHealBrush(heal, true, 0.4, true), 0);
  EXPECT_EQ(undo.count(), steps + 1);
  EXPECT_EQ(undo.text(undo.index() - 1), QStringLiteral("Healing Stamp Change"));
  EXPECT_FLOAT_EQ(param(CFSTR("RetouchOpacity")), 0.4f);
  const int forty = Grey(40, 40);
  undo.undo();
  EXPECT_FLOAT_EQ(param(CFSTR("RetouchOpacity")), 1.0f) << "the whole slide undone in one";
  EXPECT_NEAR(Grey(40, 40), beside, 4);
  undo.redo();
  EXPECT_EQ(Grey(40, 40), forty);
  // A slide that ends where it began makes no step; the feather likewise, kept inside 0..1, and
  // the opacity never under a hundredth.
  ASSERT_EQ(controller->setHealBrush(heal, true, 0.9, false), 0);
  ASSERT_EQ(controller->setHealBrush(heal, true, 0.4, true), 0);
  EXPECT_EQ(undo.count(), steps + 1);
  ASSERT_EQ(controller->setHealBrush(heal, false, 1.5, true), 0);
  EXPECT_FLOAT_EQ(param(CFSTR("RetouchFeather")), 1.0f);
  ASSERT_EQ(controller->setHealBrush(heal, true, -1.0, true), 0);
  EXPECT_FLOAT_EQ(param(CFSTR("RetouchOpacity")), 0.01f);
  EXPECT_EQ(undo.count(), steps + 3);
  undo.undo();
  undo.undo();
  // A slide begun before another change of the heal (its move) starts again from after it: its
  // undo leaves the move.
  ASSERT_EQ(controller->setHealBrush(heal, true, 0.8, false), 0);
  ASSERT_EQ(controller->moveHeal(heal, {42, 40}, {42, 62}), 0);
  ASSERT_EQ(controller->setHealBrush(heal, true, 0.6, true), 0);
  undo.undo();
  heals = controller->heals();
  ASSERT_EQ(heals.size(), 1);
  EXPECT_NEAR(heals[0].destination.x(), 42, 0.01);
  EXPECT_FLOAT_EQ(param(CFSTR("RetouchOpacity")), 0.8f);
  // Nothing for a bundle that is no heal of the group.
  EXPECT_EQ(controller->setHealBrush(nullptr, true, 0.5, true), 1026);
  EXPECT_EQ(controller->setHealBrush(stack->colorToneBundle(), true, 0.5, true), 1026);
}

TEST_F(RetouchStroke, TheHealingBrushsBarShowsAndSetsTheSelectedHealsOpacityAndFeather) {
  // Two heals from sources given: the first at full opacity, the second (painted last, selected)
  // at 60 % with a feather of 10 %.
  const QPointF first(40, 40), firstFrom(40, 62), second(90, 40), secondFrom(90, 62);
  ASSERT_EQ(controller->applyRetouchStroke(PCModel::kBundleRetouchHeal, {first}, {6.0f, 0.3f, 1.0f}, &firstFrom), 0);
  ASSERT_EQ(controller->applyRetouchStroke(PCModel::kBundleRetouchHeal, {second}, {5.0f, 0.1f, 0.6f}, &secondFrom), 0);
  PCToolController* tools = controller->pcToolController();
  ASSERT_NE(tools, nullptr);
  tools->setCurrentTool(PCToolController::kToolHealingBrush, false);
  auto* bar = qobject_cast<PCOptionsBarRetouchHeal*>(host.shown);
  ASSERT_NE(bar, nullptr);
  ASSERT_TRUE(tools->canDeleteHeal());
  constexpr int kHealing = PCToolController::kToolHealingBrush;
  EXPECT_EQ(bar->opacitySlider()->value(), 60) << "the selected heal's";
  EXPECT_EQ(bar->featherSlider()->value(), 10);
  EXPECT_EQ(tools->toolBrushOpacity(kHealing), 60) << "and the brush's for the strokes painted next";
  int last = -1;
  const auto selected = [&] {
    const QVector<PCController::HealOnCanvas> heals = controller->heals(&last);
    return last >= 0 ? heals[last] : PCController::HealOnCanvas();
  };
  const int steps = undo.count();
  // The opacity slid: each step shown on the heal, one step at the release.
  QSlider* opacity = bar->opacitySlider()->slider();
  opacity->setSliderDown(true);
  opacity->setValue(30);
  EXPECT_NEAR(selected().opacity, 0.3, 1e-6);
  opacity->setValue(25);
  EXPECT_EQ(undo.count(), steps);
  opacity->setSliderDown(false);
  EXPECT_EQ(undo.count(), steps + 1);
  EXPECT_NEAR(selected().opacity, 0.25, 1e-6);
  EXPECT_EQ(tools->toolBrushOpacity(kHealing), 25);
  // A value set at once (a click, a number typed) on the feather: one step.
  bar->featherSlider()->setValue(45);
  EXPECT_EQ(undo.count(), steps + 2);
  EXPECT_NEAR(selected().feather, 0.45, 1e-6);
  EXPECT_NEAR(controller->heals()[1 - last].opacity, 1.0, 1e-6) << "the other heal as it was";
  // Undone, the bar shows the heal as it is again.
  undo.undo();
  ASSERT_TRUE(tools->canDeleteHeal());
  EXPECT_EQ(bar->featherSlider()->value(), 10);
  // The other heal selected (the one left when this is deleted): the bar shows its values.
  tools->deleteHeal();
  ASSERT_TRUE(tools->canDeleteHeal());
  EXPECT_EQ(bar->opacitySlider()->value(), 100);
  EXPECT_EQ(bar->featherSlider()->value(), 30);
  // With none left the bar sets the next strokes' brush alone.
  tools->deleteHeal();
  ASSERT_FALSE(tools->canDeleteHeal());
  const int before = undo.count();
  bar->opacitySlider()->setValue(35);
  EXPECT_EQ(tools->toolBrushOpacity(kHealing), 35);
  EXPECT_EQ(undo.count(), before);
}

// A heal takes the brush it was painted with as a whole size across (full-frame pixels, the radius
// half of it) and a feather in per cent; values out of range are kept inside.
TEST_F(RetouchStroke, AHealKeepsItsBrushAsAWholeSizeAcrossAndAFeatherInPerCent) {
  const QPointF from(40, 62);
  const int beside = Grey(40, 30);
  ASSERT_EQ(controller->applyRetouchStroke(PCModel::kBundleRetouchHeal, {spotAt}, {7.3f, 0.254f, 1.0f}, &from), 0);
  ASSERT_EQ(controller->heals().size(), 1);
  auto* heal = dynamic_cast<QVCoreStackBundleHealingStroke*>(controller->heals()[0].bundle.get());
  ASSERT_NE(heal, nullptr);
  EXPECT_EQ(heal->brushSize(), 15);
  EXPECT_FLOAT_EQ(heal->radius(), 7.5f);
  EXPECT_EQ(heal->featherPercent(), 25);
  EXPECT_FLOAT_EQ(heal->feather(), 0.25f);
  EXPECT_NEAR(Grey(40, 40), beside, 8) << "the spot healed by that brush";
  const struct {
    int size, feather;
    int keptSize, keptFeather;
  } cases[] = {{30, 40, 30, 40}, {1, 0, 1, 0}, {0, 100, 1, 100}, {-6, 150, 1, 100}, {9, -3, 9, 0}};
  for (const auto& c : cases) {
    heal->setBrushSizeAndFeatherPercent(c.size, c.feather);
    EXPECT_EQ(heal->brushSize(), c.keptSize) << c.size;
    EXPECT_FLOAT_EQ(heal->radius(), 0.5f * float(c.keptSize)) << c.size;
    EXPECT_EQ(heal->featherPercent(), c.keptFeather) << c.feather;
  }
}

// The healing brush keeps a heal selected: after the newest stroke is undone, the newest heal left
// (the bar shows its opacity and feather and deletes it); a stroke redone leaves the selection
// where it is; taken up again, the tool selects the newest heal; with none left, none.
TEST_F(RetouchStroke, AfterTheNewestHealIsUndoneTheNewestHealLeftIsSelected) {
  const QPointF at[3] = {{30, 40}, {60, 40}, {90, 40}};
  const float opacity[3] = {1.0f, 0.8f, 0.6f}, feather[3] = {0.3f, 0.2f, 0.1f};
  for (int i = 0; i < 3; ++i) {
    const QPointF from = at[i] + QPointF(0, 22);
    ASSERT_EQ(controller->applyRetouchStroke(PCModel::kBundleRetouchHeal, {at[i]}, {5.0f, feather[i], opacity[i]},
                                             &from),
              0);
  }
  PCToolController* tools = controller->pcToolController();
  ASSERT_NE(tools, nullptr);
  tools->setCurrentTool(PCToolController::kToolHealingBrush, false);
  auto* bar = qobject_cast<PCOptionsBarRetouchHeal*>(host.shown);
  ASSERT_NE(bar, nullptr);
  auto* healing = qobject_cast<HMHealingBrushToolCtrlr*>(tools->retouchToolController(PCToolController::kToolHealingBrush));
  ASSERT_NE(healing, nullptr);
  // The selected heal's place across, read as the tool reads the heals (-1: none).
  const auto selectedAt = [&]() -> double {
    if (!tools->canDeleteHeal()) return -1;
    const void* selected = healing->targetId();
    for (const PCController::HealOnCanvas& heal : controller->heals())
      if (heal.bundle.get() == selected) return heal.destination.x();
    return -1;
  };
  EXPECT_NEAR(selectedAt(), at[2].x(), 0.01) << "the newest, painted last";
  const struct {
    bool redo;
    double selected;  // the selected heal's place across
    int opacity, feather;
  } steps[] = {
      {false, at[1].x(), 80, 20},  // the third stroke undone: the second
      {false, at[0].x(), 100, 30},  // and the second: the first
      {true, at[0].x(), 100, 30},   // the second redone: the selection stays
  };
  for (const auto& step : steps) {
    step.redo ? undo.redo() : undo.undo();
    EXPECT_NEAR(selectedAt(), step.selected, 0.01) << (step.redo ? "redo" : "undo") << " to " << undo.index();
    EXPECT_TRUE(tools->canDeleteHeal());
    EXPECT_TRUE(bar->deleteButton()->isEnabled());
    EXPECT_EQ(bar->opacitySlider()->value(), step.opacity);
    EXPECT_EQ(bar->featherSlider()->value(), step.feather);
  }
  // Taken up again: the newest.
  tools->setCurrentTool(PCToolController::kToolPanZoom, false);
  tools->setCurrentTool(PCToolController::kToolHealingBrush, false);
  EXPECT_NEAR(selectedAt(), at[1].x(), 0.01);
  EXPECT_EQ(bar->opacitySlider()->value(), 80);
  // The bar's Delete takes the one selected: the newest left, the first, selected after it.
  bar->deleteButton()->click();
  ASSERT_EQ(controller->heals().size(), 1);
  EXPECT_NEAR(selectedAt(), at[0].x(), 0.01);
  // Every stroke undone: none.
  undo.undo();
  undo.undo();
  undo.undo();
  EXPECT_TRUE(controller->heals().isEmpty());
  EXPECT_FALSE(tools->canDeleteHeal());
  EXPECT_FALSE(bar->deleteButton()->isEnabled());
}

TEST_F(RetouchStroke, ACanvasPointFoundAgainFromWhereItLiesInThePhoto) {
  QVCoreStackItem* raw = LensStage();
  ASSERT_NE(raw, nullptr);
  const struct {
    const char* what;
    int orientation;
    bool cropped;
    float distortion;
  } rows[] = {{"as shot", 1, false, 0.0f},
              {"turned a quarter", 6, false, 0.0f},
              {"cropped", 1, true, 0.0f},
              {"barrel corrected", 1, false, 1.0f}};
  for (const auto& r : rows) {
    SCOPED_TRACE(r.what);
    ASSERT_EQ(stack->rotate(QVMetaDataOrientation(r.orientation), false, true, nullptr), 0);
    QVCoreStackCropInfo crop;
    crop.applied = r.cropped;
    crop.rect = {20, 20, 60, 40};
    ASSERT_EQ(stack->setCropInfo(crop), 0);
    raw->setParamFloat(CFSTR("RAWDecodeDistortionKey"), r.distortion);
    for (const QPointF at : {QPointF(30.5, 20.5), QPointF(5.25, 33.75), QPointF(52, 12)}) {
      _QVPointF sensor{0, 0};
      ASSERT_EQ(stack->sensorPointOfCanvas(at, sensor, true), 0);
      QPointF back;
      ASSERT_EQ(stack->canvasPointOfSensor(sensor, back, true), 0);
      EXPECT_NEAR(back.x(), at.x(), 0.01);
      EXPECT_NEAR(back.y(), at.y(), 0.01);
    }
    QPointF none;
    EXPECT_EQ(stack->canvasPointOfSensor({std::nanf(""), 4}, none, true), 1005);
  }
}

TEST_F(RetouchStroke, ALiquifyStrokeBeingDrawnShowsOnTheScreensPreviewsOnly) {
  const QString view = QStringLiteral("view 1");
  const QByteArray before = Settings();
  // Where the spot shows across, on the screen's previews and elsewhere.
  const auto spotX = [&](const QString& renderID) {
    int dark = 0;
    const QPointF at = DarkMiddle(QPoint(48, 40), 14, dark, renderID);
    EXPECT_GT(dark, 4) << renderID.toStdString();
    return at.x();
  };
  ASSERT_NEAR(spotX(view), 40, 1);
  const PCController::RetouchBrush brush{20.0f, 1.0f, 1.0f};
  const QVector<QPointF> path{QPointF(30, 40), QPointF(38, 40), QPointF(46, 40)};
  ASSERT_EQ(controller->showLiquifyStrokeUnderWay(PCModel::kBundleLiquifyPush, path, brush), 0);
  const double shown = spotX(view);
  EXPECT_GT(shown, 44) << "the preview: the spot pushed on";
  EXPECT_NEAR(spotX(QStringLiteral("retouch_test")), 40, 1) << "not a preview: the photo as it is";
  EXPECT_EQ(undo.count(), 0);
  EXPECT_EQ(Strokes(), 0);
  EXPECT_EQ(Settings(), before) << "nothing of it stored";
  const struct {
    const char* what;
    QString kind;
    QVector<QPointF> path;
    int code;
  } refused[] = {{"not a liquify kind", PCModel::kBundleRetouchHeal, path, 1005},
                 {"wholly off the photo", PCModel::kBundleLiquifyPush, {QPointF(-50, -50), QPointF(-60, -50)}, 1005}};
  for (const auto& r : refused)
    EXPECT_EQ(controller->showLiquifyStrokeUnderWay(r.kind, r.path, brush), r.code) << r.what;
  EXPECT_NEAR(spotX(view), shown, 0.01) << "a refused one leaves the one shown";
  // Let go: the stroke applied takes its place as one step, every render showing it once.
  ASSERT_EQ(controller->applyRetouchStroke(PCModel::kBundleLiquifyPush, path, brush, nullptr), 0);
  EXPECT_EQ(undo.count(), 1);
  EXPECT_EQ(stack->liquifyStrokeUnderWay(), nullptr);
  EXPECT_NEAR(spotX(view), shown, 0.01) << "not pushed twice";
  EXPECT_NEAR(spotX(QStringLiteral("retouch_test")), shown, 0.01);
  undo.undo();
  EXPECT_NEAR(spotX(view), 40, 1) << "undone: nothing left shown";
  // Given up (an empty path): shown no longer.
  ASSERT_EQ(controller->showLiquifyStrokeUnderWay(PCModel::kBundleLiquifyPush, path, brush), 0);
  ASSERT_GT(spotX(view), 44);
  ASSERT_EQ(controller->showLiquifyStrokeUnderWay({}, {}, brush), 0);
  EXPECT_NEAR(spotX(view), 40, 1);
}

TEST_F(RetouchStroke, ALiquifyStrokeIsFoundWhereItWasBegunAndMovedOrDeletedAsOneStep) {
  const PCController::RetouchBrush brush{20.0f, 1.0f, 1.0f};
  const QVector<QPointF> path{QPointF(30, 40), QPointF(38, 40), QPointF(46, 40)};
  ASSERT_EQ(controller->applyRetouchStroke(PCModel::kBundleLiquifyPush, path, brush, nullptr), 0);
  // A retouch stroke beside it is no liquify stroke.
  ASSERT_EQ(controller->applyRetouchStroke(PCModel::kBundleRetouchBlemish, {QPointF(100, 10)}, brush, nullptr), 0);
  ASSERT_EQ(controller->liquifyStrokeStarts().size(), 1);
  EXPECT_NEAR(controller->liquifyStrokeStarts()[0].x(), 30, 0.01);
  EXPECT_NEAR(controller->liquifyStrokeStarts()[0].y(), 40, 0.01);
  int dark = 0;
  const double pushed = DarkMiddle(QPoint(48, 40), 14, dark).x();
  ASSERT_GT(pushed, 44);
  const int steps = undo.count();

  // Moved up by 20: one "Move" step; the spot is left as it was, and undo brings the push back.
  ASSERT_EQ(controller->moveLiquifyStroke(0, QPointF(0, -20)), 0);
  ASSERT_EQ(undo.count(), steps + 1);
  EXPECT_EQ(undo.text(steps), QStringLiteral("Move"));
  EXPECT_NEAR(controller->liquifyStrokeStarts()[0].y(), 20, 0.01);
  EXPECT_NEAR(DarkMiddle(QPoint(40, 40), 8, dark).x(), 40, 1) << "the push moved off the spot";
  undo.undo();
  EXPECT_NEAR(controller->liquifyStrokeStarts()[0].y(), 40, 0.01);
  EXPECT_NEAR(DarkMiddle(QPoint(48, 40), 14, dark).x(), pushed, 0.01);

  // Deleted: one "Delete" step; undo puts it back where it was.
  ASSERT_EQ(controller->deleteLiquifyStroke(0), 0);
  EXPECT_EQ(undo.text(undo.count() - 1), QStringLiteral("Delete"));
  EXPECT_TRUE(controller->liquifyStrokeStarts().isEmpty());
  EXPECT_NEAR(DarkMiddle(QPoint(40, 40), 8, dark).x(), 40, 1);
  EXPECT_EQ(Strokes(), 1) << "the blemish stroke stays";
  undo.undo();
  ASSERT_EQ(controller->liquifyStrokeStarts().size(), 1);
  EXPECT_NEAR(DarkMiddle(QPoint(48, 40), 14, dark).x(), pushed, 0.01);

  // Its size and pressure set: one step each, named by the value; the same value again, none.
  const int sized = undo.index();
  ASSERT_EQ(controller->setLiquifyStrokeBrush(0, true, 10), 0);
  EXPECT_EQ(undo.text(sized), QStringLiteral("Size 10"));
  EXPECT_LT(DarkMiddle(QPoint(48, 40), 14, dark).x(), pushed - 1) << "a narrower push moves the spot less";
  ASSERT_EQ(controller->setLiquifyStrokeBrush(0, false, 30), 0);
  EXPECT_EQ(undo.text(sized + 1), QStringLiteral("Pressure 30"));
  EXPECT_EQ(controller->setLiquifyStrokeBrush(0, false, 30), 0);
  EXPECT_EQ(undo.index(), sized + 2);
  undo.undo();
  undo.undo();
  EXPECT_NEAR(DarkMiddle(QPoint(48, 40), 14, dark).x(), pushed, 0.01);

  // None of that index: refused, no step.
  const int now = undo.count();
  EXPECT_EQ(controller->setLiquifyStrokeBrush(3, true, 50), 1026);
  EXPECT_EQ(controller->deleteLiquifyStroke(1), 1026);
  EXPECT_EQ(controller->moveLiquifyStroke(-1, QPointF(5, 5)), 1026);
  EXPECT_EQ(controller->moveLiquifyStroke(0, QPointF(0, 0)), 0) << "no move: no step";
  EXPECT_EQ(undo.count(), now);

  // On a cropped canvas the start is where the crop shows it.
  QVCoreStackCropInfo crop;
  crop.applied = true;
  crop.rect = {20, 20, 60, 40};
  ASSERT_EQ(stack->setCropInfo(crop), 0);
  ASSERT_EQ(controller->liquifyStrokeStarts().size(), 1);
  EXPECT_NEAR(controller->liquifyStrokeStarts()[0].x(), 10, 0.01);
  EXPECT_NEAR(controller->liquifyStrokeStarts()[0].y(), 20, 0.01);
}

// The spot near the top left corner, where the Distortion slider moves pixels the most.
class RetouchStrokeNearACorner : public RetouchStroke {
 public:
  RetouchStrokeNearACorner() { spotAt = QPointF(12, 8); }
};

TEST_F(RetouchStrokeNearACorner, AStrokeOnAPhotoWithStrongLensCorrectionsLandsWhereTheSpotShows) {
  QVCoreStackItem* raw = LensStage();
  ASSERT_NE(raw, nullptr);
  const struct {
    const char* what;
    float distortion;
    double moved;  // at least, canvas pixels
  } rows[] = {{"barrel corrected", 1.0f, 4.0}, {"pincushion corrected", -1.0f, 1.0}};
  for (const auto& r : rows) {
    raw->setParamFloat(CFSTR("RAWDecodeDistortionKey"), r.distortion);
    // Where the spot shows on the canvas: the middle of its dark pixels about the corner (past the
    // photo's edge, where a pincushion correction shows nothing, black).
    double mx = 0, my = 0;
    int dark = 0, darkest = 256;
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 20; ++x)
        if (const int v = Grey(x, y); v >= 8 && v < 60)
          mx += x + 0.5, my += y + 0.5, ++dark, darkest = std::min(darkest, v);
    ASSERT_GT(dark, 4) << r.what;
    const QPointF shown(mx / dark, my / dark);
    const int sx = int(shown.x()), sy = int(shown.y());
    ASSERT_GT(std::hypot(shown.x() - spotAt.x(), shown.y() - spotAt.y()), r.moved)
        << r.what << ": the corrections move the spot on the canvas";
    const int beside = (Grey(sx - 5, sy) + Grey(sx + 5, sy)) / 2;
    ASSERT_EQ(controller->applyRetouchStroke(PCModel::kBundleRetouchBlemish, {shown}, {4.5f, 0.3f, 1.0f}, nullptr), 0)
        << r.what;
    EXPECT_NEAR(Grey(sx, sy), beside, 12) << r.what << ": the spot healed where it shows; was " << darkest;
    undo.undo();
    EXPECT_LT(Grey(sx, sy), 60) << r.what;
  }
}

}  // namespace

TEST_F(RetouchStroke, AHealsSourceScaledTurnedOrMovedByItsFrameIsOneStepThatUndoes) {
  const QPointF at(40, 40), from(100, 70);
  ASSERT_EQ(controller->applyRetouchStroke(PCModel::kBundleRetouchHeal, {at}, {7.0f, 0.3f, 1.0f}, &from), 0);
  QVector<PCController::HealOnCanvas> heals = controller->heals();
  ASSERT_EQ(heals.size(), 1);
  QVCoreStackBundle* heal = heals[0].bundle.get();
  // A new heal reads its source as it lies: the frame is the stroke's box (its radius and a pixel
  // of margin each way) about the source.
  EXPECT_DOUBLE_EQ(heals[0].scaleX, 1.0);
  EXPECT_DOUBLE_EQ(heals[0].angle, 0.0);
  EXPECT_NEAR(heals[0].frameCentre.x(), from.x(), 0.01);
  EXPECT_NEAR(heals[0].frameCentre.y(), from.y(), 0.01);
  EXPECT_NEAR(heals[0].frameSize.width(), heals[0].frameSize.height(), 1e-9);
  EXPECT_NEAR(heals[0].frameSize.width(), 2 * (heals[0].radius + 1), 0.01);
  const int steps = undo.index();
  // Scaled, turned and moved in one step, named as the heal's other changes.
  ASSERT_EQ(controller->transformHeal(heal, from + QPointF(6, -3), 1.5, 0.75, 30), 0);
  EXPECT_EQ(undo.index(), steps + 1);
  EXPECT_EQ(undo.text(undo.index() - 1), QStringLiteral("Healing Stroke Change"));
  heals = controller->heals();
  EXPECT_NEAR(heals[0].scaleX, 1.5, 1e-6);
  EXPECT_NEAR(heals[0].scaleY, 0.75, 1e-6);
  EXPECT_NEAR(heals[0].angle, 30, 1e-4);
  EXPECT_NEAR(heals[0].frameCentre.x(), from.x() + 6, 0.01);
  EXPECT_NEAR(heals[0].source.y(), from.y() - 3, 0.01) << "the source moves with its frame";
  EXPECT_NEAR(heals[0].destination.x(), at.x(), 0.01) << "the destination stays";
  // The same again is no step; values that cannot be a scale are refused.
  EXPECT_EQ(controller->transformHeal(heal, from + QPointF(6, -3), 1.5, 0.75, 30), 0);
  EXPECT_EQ(undo.index(), steps + 1);
  EXPECT_EQ(controller->transformHeal(heal, from, 0.0, 1.0, 0), 1005);
  EXPECT_EQ(controller->transformHeal(heal, from, 1.0, std::nan(""), 0), 1005);
  EXPECT_EQ(controller->transformHeal(nullptr, from, 1.0, 1.0, 0), 1026);
  EXPECT_EQ(undo.index(), steps + 1);
  // Undone: the source as it lay; redone: as transformed.
  undo.undo();
  heals = controller->heals();
  EXPECT_DOUBLE_EQ(heals[0].scaleX, 1.0);
  EXPECT_DOUBLE_EQ(heals[0].angle, 0.0);
  EXPECT_NEAR(heals[0].source.x(), from.x(), 0.01);
  undo.redo();
  heals = controller->heals();
  EXPECT_NEAR(heals[0].scaleY, 0.75, 1e-6);
  EXPECT_NEAR(heals[0].angle, 30, 1e-4);
}

namespace {

// A photo whose red runs across and green down, so the render shows which way a source was read.
class RetouchStrokeOfTwoGradients : public RetouchStroke {
 protected:
  QRgb PhotoPixel(int x, int y) const override { return qRgb(10 + 2 * x, 20 + 5 * y / 2, 90); }
  // The render at 100 %, its red and green per pixel.
  struct Shown {
    int width = 0, height = 0, planes = 0;
    std::vector<uint8_t> bytes;
    double at(double x, double y, int channel) const {
      // Bilinear between pixel centres, as the render samples.
      const double fx = std::clamp(x - 0.5, 0.0, width - 1.0), fy = std::clamp(y - 0.5, 0.0, height - 1.0);
      const int x0 = int(fx), y0 = int(fy), x1 = std::min(x0 + 1, width - 1), y1 = std::min(y0 + 1, height - 1);
      auto v = [&](int px, int py) { return double(bytes[(size_t(py) * size_t(width) + size_t(px)) * size_t(planes) + size_t(channel)]); };
      const double tx = fx - x0, ty = fy - y0;
      return (v(x0, y0) * (1 - tx) + v(x1, y0) * tx) * (1 - ty) + (v(x0, y1) * (1 - tx) + v(x1, y1) * tx) * ty;
    }
  };
  Shown Render() {
    QVCoreStackCreateImageParams params(QStringLiteral("retouch_test"), 1.0f);
    params.outputDepth = 8;
    QVCoreImage* image = nullptr;
    EXPECT_EQ(stack->createImage(params, image), 0);
    Shown shown;
    if (!image) return shown;
    const _QVRect b = QVImageGetBounds(image->image());
    shown.width = b.width, shown.height = b.height, shown.planes = int(QVImageGetNumPlanes(image->image()));
    shown.bytes.assign(size_t(b.width) * size_t(b.height) * size_t(shown.planes), 0);
    EXPECT_EQ(QVImageRead(image->image(), b, 0, -1, shown.bytes.data(), 0), 0);
    image->Release();
    return shown;
  }
};

// A vector turned by degrees, clockwise as the canvas's y runs down.
QPointF Turned(QPointF v, double degrees) {
  const double a = degrees * M_PI / 180.0;
  return {std::cos(a) * v.x() - std::sin(a) * v.y(), std::sin(a) * v.x() + std::cos(a) * v.y()};
}

HMHealingBrushToolCtrlr::Heal ToolHeal(const PCController::HealOnCanvas& on) {
  return {on.destination, on.source, on.radius, on.bundle.get(), on.frameCentre, on.frameSize,
          on.scaleX, on.scaleY, on.angle, on.opacity, on.feather,
          std::vector<QPointF>(on.along.cbegin(), on.along.cend())};
}

}  // namespace

// On a photo in each orientation a stamp's source frame widened by its right gripper and turned by
// its handle, as the healing brush drags them, is kept so that the render reads the source where
// the frame shows it: the frame's width is the width on the screen, its turn the turn there (a
// mirrored photo keeps it the other way, a quarter-turned one keeps the widths swapped); so is a
// flip left to right.
TEST_F(RetouchStrokeOfTwoGradients, AHealsFrameDraggedOnAPhotoInAnyOrientationIsWhereTheRenderReadsItsSource) {
  const struct {
    int orientation;
    bool mirrored, swapped;
  } rows[] = {{1, false, false}, {2, true, false}, {3, false, false}, {4, true, false},
              {5, true, true},   {6, false, true}, {7, true, true},   {8, false, true}};
  constexpr double kRadius = 10.0, kWiden = 8.0, kTurn = 60.0;
  for (const auto& r : rows) {
    SCOPED_TRACE(r.orientation);
    ASSERT_EQ(stack->rotate(QVMetaDataOrientation(r.orientation), false, true, nullptr), 0);
    const Shown before = Render();
    ASSERT_GT(before.planes, 1);
    const bool upright = before.width > before.height;
    ASSERT_EQ(upright, !r.swapped);
    // The stamp left of the middle, its source right of it.
    const QPointF at(std::round(before.width * 0.3), std::round(before.height * 0.5));
    const QPointF from(std::round(before.width * 0.7), at.y());
    PCController::RetouchBrush stamp{float(kRadius), 0.0f, 1.0f};
    stamp.healMode = 1;
    const int steps = undo.index();
    ASSERT_EQ(controller->applyRetouchStroke(PCModel::kBundleRetouchHeal, {at}, stamp, &from), 0);
    QVector<PCController::HealOnCanvas> heals = controller->heals();
    ASSERT_EQ(heals.size(), 1);
    QVCoreStackBundle* bundle = heals[0].bundle.get();
    EXPECT_NEAR(heals[0].frameSize.width(), 2 * (kRadius + 1), 0.01);
    EXPECT_DOUBLE_EQ(heals[0].scaleX, 1.0);
    EXPECT_DOUBLE_EQ(heals[0].angle, 0.0);

    // The right side dragged out, then the handle swept clockwise about the frame's middle.
    HMHealingBrushToolCtrlr tool;
    tool.setHeals({ToolHeal(heals[0])}, 0);
    tool.setTransformMode(true);
    std::array<QPointF, 4> corners = HMHealingBrushToolCtrlr::frameCorners(tool.heal());
    const QPointF right = (corners[1] + corners[2]) / 2.0;
    ASSERT_TRUE(tool.pressTransform(right, 2.0));
    EXPECT_EQ(tool.activeGripper(), HMHealingBrushToolCtrlr::Gripper::kRight);
    HMHealingBrushToolCtrlr::Heal changed;
    ASSERT_TRUE(tool.releaseTransform(right + QPointF(kWiden, 0), false, changed));
    ASSERT_EQ(controller->transformHeal(bundle, changed.frameCentre, changed.scaleX, changed.scaleY, changed.angle), 0);
    const double wide = (2 * (kRadius + 1) + kWiden) / (2 * (kRadius + 1));
    heals = controller->heals();
    ASSERT_EQ(heals.size(), 1);
    EXPECT_NEAR(heals[0].scaleX, wide, 1e-4) << "wider on the screen";
    EXPECT_NEAR(heals[0].scaleY, 1.0, 1e-4);
    EXPECT_NEAR(heals[0].frameCentre.x(), from.x() + kWiden / 2, 0.01);
    tool.setHeals({ToolHeal(heals[0])}, 0);
    tool.setTransformMode(true);
    const QPointF middle = tool.heal().frameCentre;
    const QPointF knob = HMHealingBrushToolCtrlr::rotateHandle(tool.heal(), 2.0);
    ASSERT_TRUE(tool.pressTransform(knob, 2.0));
    EXPECT_EQ(tool.activeGripper(), HMHealingBrushToolCtrlr::Gripper::kRotate);
    for (const double swept : {kTurn / 3, 2 * kTurn / 3}) tool.moveTransform(middle + Turned(knob - middle, swept), false);
    ASSERT_TRUE(tool.releaseTransform(middle + Turned(knob - middle, kTurn), false, changed));
    ASSERT_EQ(controller->transformHeal(bundle, changed.frameCentre, changed.scaleX, changed.scaleY, changed.angle), 0);
    EXPECT_EQ(undo.index(), steps + 3) << "the stamp, the widening, the turn";

    // Shown as dragged; kept in the photo's own frame (the turn the other way on a mirror, the
    // sides swapped on a quarter turn).
    heals = controller->heals();
    ASSERT_EQ(heals.size(), 1);
    const PCController::HealOnCanvas frame = heals[0];
    EXPECT_NEAR(frame.angle, kTurn, 0.05);
    EXPECT_NEAR(frame.scaleX, wide, 1e-4);
    EXPECT_NEAR(frame.scaleY, 1.0, 1e-4);
    const QVCoreStackItem* item = bundle->stackItemAtIndex(0);
    const _QVPointF kept = item->paramQVPointF(CFSTR("RetouchSourceScale"));
    EXPECT_NEAR(kept.x, r.swapped ? 1.0 : wide, 1e-4);
    EXPECT_NEAR(kept.y, r.swapped ? wide : 1.0, 1e-4);
    EXPECT_NEAR(item->paramFloat(CFSTR("RetouchSourceAngle")), r.mirrored ? -kTurn : kTurn, 0.05);

    // The render reads each pixel of the stamp from where the frame puts it on the photo shown;
    // flipped left to right, from the frame's other side (across the screen, whichever side of
    // the photo's own frame that is).
    for (const bool flipped : {false, true}) {
      SCOPED_TRACE(flipped ? "flipped" : "as dragged");
      if (flipped) {
        ASSERT_EQ(controller->flipHeal(bundle, true), 0);
        EXPECT_EQ(item->paramInt(CFSTR("RetouchSourceFlip")), r.swapped ? 2 : 1);
      }
      const Shown after = Render();
      for (const QPointF step : {QPointF(5, 0), QPointF(-5, 0), QPointF(0, 5), QPointF(0, -5), QPointF(4, -3)}) {
        const QPointF pixel = at + step + QPointF(0.5, 0.5);
        const QPointF d = pixel - at;
        const QPointF read =
            frame.frameCentre + Turned({(flipped ? -d.x() : d.x()) * frame.scaleX, d.y() * frame.scaleY}, frame.angle);
        for (const int channel : {0, 1})
          EXPECT_NEAR(after.at(pixel.x(), pixel.y(), channel), before.at(read.x(), read.y(), channel), 3.0)
              << "step " << step.x() << ", " << step.y() << " channel " << channel;
      }
    }
    while (undo.index() > steps) undo.undo();
  }
}
