// A heal drawn with a pen: with the bar's "Pressure Adjusts Size" on, each point of the stroke is
// as wide as the bar's size times the pen's pressure there (the release's none left out) and the
// heal reaches as far as its widest point; drawn with the mouse, or with the switch off, the
// stroke keeps the bar's one size all along.
#include <gtest/gtest.h>

#include <QImage>
#include <QTemporaryDir>
#include <QTest>

#include <vector>

#include "KTZHostTestBase.h"
#include "KTZUndoStack.h"
#include "LayerOpsSupport.h"
#include "PCController.h"
#include "PCToolController.h"
#include "PenStrokeSupport.h"
#include "QVCoreStackBundle.h"
#include "QVCoreStackItem.h"
#include "QVCoreView.h"
#include "QVCoreViewController.h"

namespace {

TEST(HealPenStroke, ThePensPressureSetsEachPointsSizeWhenTheBarSaysSo) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  layeropssupport::EditOverOneLayerIn<penstroke::PenHost> edit;
  edit.start(QStringLiteral("Base"));
  if (::testing::Test::HasFatalFailure()) return;
  // A gradient, for the source the heal picks about itself.
  QImage picture(60, 40, QImage::Format_RGB32);
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 60; ++x) picture.setPixel(x, y, qRgb(60 + 2 * x, 120, 60 + 3 * y));
  const QString path = dir.filePath("gradient.png");
  ASSERT_TRUE(picture.save(path, "PNG"));
  ASSERT_EQ(edit.controller->insertLayerFiles(-1, {path}), 0);
  PCToolController* tools = edit.controller->pcToolController();
  penstroke::ToolView shown;
  ASSERT_TRUE(shown.open(edit.doc.get(), tools));
  QVCoreView& view = shown.view;
  QVCoreViewController& controller = shown.controller;
  tools->setCurrentTool(PCToolController::kToolHealingBrush, false);
  ASSERT_EQ(tools->currentTool(), PCToolController::kToolHealingBrush);
  tools->setToolBrushSize(PCToolController::kToolHealingBrush, 100);
  const double mag = double(controller.effectiveMag());
  ASSERT_GT(mag, 0.0);
  // The bar's radius on the canvas: half its 100 screen pixels.
  const double barRadius = 50.0 / mag;

  const struct {
    const char* what;
    bool sizeOn, pen;
    std::vector<double> pressures;  // at the press and each move
    std::vector<double> widths;     // each point's share of the bar's size (none: one size)
  } cases[] = {
      {"a pen, the switch on", true, true, {0.3, 0.9, 0.5}, {0.3, 0.9, 0.5}},
      {"the pen pressing hard, then lightly", true, true, {1.0, 0.6, 0.05}, {1.0, 0.6, 0.05}},
      {"the mouse, the switch on", true, false, {}, {}},
      {"a pen, the switch off", false, true, {0.3, 0.9, 0.5}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    tools->setToolWacomPressureBrushSize(PCToolController::kToolHealingBrush, c.sizeOn);
    // Across the middle, its points further apart than a quarter of the widest radius; each
    // stroke undone after its look (a press on an earlier heal would drag that one).
    const std::vector<QPointF> points = {controller.world100ToLocal(QPointF(15, 20)),
                                         controller.world100ToLocal(QPointF(30, 20)),
                                         controller.world100ToLocal(QPointF(45, 20))};
    penstroke::Stroke(&view, points, c.pen, c.pen ? c.pressures : std::vector<double>{1, 1, 1});
    const QVector<IPCMaskEditing::HealOnCanvas> heals = edit.controller->heals();
    ASSERT_EQ(heals.size(), 1);
    struct Undo {
      KTZUndoStack& stack;
      ~Undo() { stack.undo(); }
    } undo{edit.stack};
    const IPCMaskEditing::HealOnCanvas& heal = heals.front();
    const QVCoreStackItem* item = heal.bundle->stackItemAtIndex(0);
    ASSERT_NE(item, nullptr);
    const std::vector<float> stroke = item->paramPath(CFSTR("RetouchPath"));
    const std::vector<float> pen = item->paramPath(CFSTR("RetouchPenRadii"));
    ASSERT_EQ(stroke.size(), 6u);
    if (c.widths.empty()) {
      EXPECT_TRUE(pen.empty());
      EXPECT_NEAR(heal.radius, barRadius, 0.01);
      continue;
    }
    ASSERT_EQ(pen.size(), stroke.size());
    double widest = 0;
    for (double w : c.widths) widest = std::max(widest, std::max(1.0, double(int(w * 100))));
    // The heal's reach: its widest point.
    EXPECT_NEAR(heal.radius, barRadius * widest / 100.0, 0.01);
    // Each point: its share of the bar's size (a pixel across at least) and the pressure there,
    // in the photo's own pixels as the heal's reach is.
    const double photoPerCanvas = double(item->paramFloat(CFSTR("RetouchRadius"))) / heal.radius;
    for (size_t i = 0; i < c.widths.size(); ++i) {
      const double across = std::max(1.0, double(int(c.widths[i] * 100)));
      EXPECT_NEAR(pen[2 * i], 0.5 * across / mag * photoPerCanvas, 0.01) << "point " << i;
      EXPECT_NEAR(pen[2 * i + 1], c.pressures[i], 1e-6) << "point " << i;
    }
  }
  tools->setCurrentTool(PCToolController::kToolPanZoom, false);
  edit.stop();
}

}  // namespace
