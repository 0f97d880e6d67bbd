// A liquify stroke drawn with a pen: with the bar's pressure switches on, the stroke is as wide as
// the bar's size times the hardest pressure of the stroke; with them off, or drawn with the mouse
// after it, it is as wide as the bar says.
#include <gtest/gtest.h>

#include <QImage>
#include <QTemporaryDir>
#include <QTest>

#include "KTZHostTestBase.h"
#include "LayerOpsSupport.h"
#include "PenStrokeSupport.h"
#include "PCController.h"
#include "PCToolController.h"
#include "QVCoreView.h"
#include "QVCoreViewController.h"

namespace {

using penstroke::Stroke;

TEST(LiquifyPenStroke, ThePensHardestPressureSetsTheStrokesSizeWhenTheBarSaysSo) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  layeropssupport::EditOverOneLayerIn<penstroke::PenHost> edit;
  edit.start(QStringLiteral("Base"));
  if (::testing::Test::HasFatalFailure()) return;
  QImage picture(60, 40, QImage::Format_RGB32);
  picture.fill(qRgb(200, 200, 200));
  const QString path = dir.filePath("grey.png");
  ASSERT_TRUE(picture.save(path, "PNG"));
  ASSERT_EQ(edit.controller->insertLayerFiles(-1, {path}), 0);
  PCToolController* tools = edit.controller->pcToolController();
  penstroke::ToolView shown;
  ASSERT_TRUE(shown.open(edit.doc.get(), tools));
  QVCoreView& view = shown.view;
  QVCoreViewController& controller = shown.controller;
  tools->setCurrentTool(PCToolController::kToolLiquify, false);
  ASSERT_EQ(tools->currentTool(), PCToolController::kToolLiquify);
  tools->setLiquifyBrush(20, 100);

  const struct {
    const char* what;
    bool sizeOn, pen;
    double radius;
  } cases[] = {
      {"a pen, the switch on: 20 x 0.6", true, true, 6.0},
      {"the mouse, the switch on: the bar's", true, false, 10.0},
      {"a pen, the switch off: the bar's", false, true, 10.0},
  };
  int index = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    tools->setToolWacomPressureBrushSize(PCToolController::kToolLiquify, c.sizeOn);
    // Each begun on a row of its own (a press on an earlier stroke's mark would pick it).
    const double row = 8.0 + 10.0 * index;
    Stroke(&view, controller.world100ToLocal(QPointF(15, row)), controller.world100ToLocal(QPointF(45, row)), c.pen,
           0.6);
    QVector<QPointF> drawn;
    double radius = 0;
    ASSERT_TRUE(edit.controller->liquifyStrokeOnCanvas(index++, drawn, radius));
    EXPECT_NEAR(radius, c.radius, 0.01);
  }
  tools->setCurrentTool(PCToolController::kToolPanZoom, false);
  edit.stop();
}

}  // namespace
