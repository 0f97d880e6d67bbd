// The quick mask drawn with a pen: with the bar's "Pressure Adjusts Size" on, each point of a keep
// stroke is as wide as the brush size times the pen's pressure there; drawn with the mouse, or with
// the switch off, the stroke keeps the one size all along. Done hands the mask to the refine brush.
#include <gtest/gtest.h>

#include <QImage>
#include <QTemporaryDir>

#include <vector>

#include "HMQuickMaskToolCtrlr2.h"
#include "LayerOpsSupport.h"
#include "PCController.h"
#include "PCQuickMaskOptionsBar.h"
#include "PCStackCtrlr.h"
#include "PCStackDocCtrlr.h"
#include "PCToolController.h"
#include "PenStrokeSupport.h"
#include "QVCoreStackBundle.h"
#include "QVCoreStackGroup.h"
#include "QVCoreStackLayer.h"
#include "QVCoreStackMaskGroup.h"
#include "QVCoreView.h"
#include "QVCoreViewController.h"
#include "ZarvoCheckBox.h"
#include "ZarvoToolButton.h"

namespace {

// A host that keeps the last option bar it was handed, and shows none.
class BarHost : public penstroke::PenHost {
 public:
  void setToolOptionsBar(ZarvoToolOptionsBar* bar) override { shown = bar; }
  ZarvoToolOptionsBar* shown = nullptr;
};

// How many of the picture's column x are keep marks.
int KeptAcross(const QImage& marks, int x) {
  int kept = 0;
  for (int y = 0; y < marks.height(); ++y) kept += marks.constScanLine(y)[x] == 255 ? 1 : 0;
  return kept;
}

TEST(QuickMaskPenStroke, ThePensPressureSetsEachPointsWidthWhenTheBarSaysSo) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  layeropssupport::EditOverOneLayerIn<BarHost> edit;
  edit.start(QStringLiteral("Base"));
  if (::testing::Test::HasFatalFailure()) return;
  // A bright square on a dark ground, for the refine at the end.
  QImage picture(300, 200, QImage::Format_RGB32);
  picture.fill(qRgb(30, 40, 120));
  for (int y = 60; y < 140; ++y)
    for (int x = 110; x < 190; ++x) picture.setPixel(x, y, qRgb(230, 200, 60));
  const QString path = dir.filePath("square.png");
  // A local adjustment whose mask the strokes make.
  edit.addPhotoWithAdjustment(picture, path);
  if (::testing::Test::HasFatalFailure()) return;
  QVRef<QVCoreStackBundle>& bundle = edit.bundle;

  PCToolController* tools = edit.controller->pcToolController();
  penstroke::ToolView shown;
  ASSERT_TRUE(shown.open(edit.doc.get(), tools));
  QVCoreView& view = shown.view;
  QVCoreViewController& controller = shown.controller;
  tools->setCurrentTool(PCToolController::kToolQuickMask, false);
  ASSERT_EQ(tools->currentTool(), PCToolController::kToolQuickMask);
  HMQuickMaskToolCtrlr2* tool = tools->quickMaskController();
  ASSERT_NE(tool, nullptr);
  // The tool lets go of the view before the view goes, whatever failed.
  struct LetGo {
    HMQuickMaskToolCtrlr2* tool;
    ~LetGo() { tool->attachToView(nullptr); }
  } letGo{tool};
  ASSERT_TRUE(tool->running()) << tool->note().toStdString();
  auto* bar = qobject_cast<PCQuickMaskOptionsBar*>(edit.host.shown);
  ASSERT_NE(bar, nullptr);
  ZarvoCheckBox* penSize = bar->brushSizeWacomCheckBox();
  ASSERT_NE(penSize, nullptr);
  EXPECT_FALSE(penSize->isChecked()) << "off in a fresh home";
  tools->setToolBrushSize(PCToolController::kToolQuickMask, 60);
  // The strokes' picture is the target layer's: the view's points map to it by a scale and an
  // offset, read off two points and turned round for the places wanted on it.
  ASSERT_EQ(tool->marks().size(), QSize(300, 200));
  double perCanvas = 0;
  const auto pictureOf = [&](QPointF viewPoint) {
    return edit.controller->quickMaskPictureOfCanvas(controller.localToWorld100(viewPoint), perCanvas);
  };
  const QPointF a = pictureOf({100, 100}), b = pictureOf({500, 300});
  ASSERT_GT(b.x() - a.x(), 1.0);
  ASSERT_GT(b.y() - a.y(), 1.0);
  const auto viewOf = [&](QPointF place) {
    return QPointF(100 + (place.x() - a.x()) * 400 / (b.x() - a.x()), 100 + (place.y() - a.y()) * 200 / (b.y() - a.y()));
  };
  // The brush across in the picture's pixels: its 60 screen pixels.
  const double full = 60.0 * (b.x() - a.x()) / 400.0;
  ASSERT_GT(full, 20.0);
  ASSERT_LT(full, 90.0);
  const std::vector<QPointF> picturePoints = {{60, 100}, {150, 100}, {240, 100}};
  std::vector<QPointF> points;
  for (QPointF p : picturePoints) points.push_back(viewOf(p));

  const struct {
    const char* what;
    bool switchOn, pen;
    std::vector<double> pressures;  // at the press and each move
    std::vector<double> widths;     // each point's share of the brush size (none: the whole)
  } cases[] = {
      {"a pen, the switch on", true, true, {0.3, 0.9, 0.5}, {0.3, 0.9, 0.5}},
      {"the pen pressing hard, then barely", true, true, {1.0, 0.6, 0.01}, {1.0, 0.6, 1.0 / 60.0}},
      {"the mouse, the switch on", true, false, {}, {}},
      {"a pen, the switch off", false, true, {0.3, 0.9, 0.5}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The switch clicked on the bar as a user does.
    if (penSize->isChecked() != c.switchOn) penSize->click();
    ASSERT_EQ(penSize->isChecked(), c.switchOn);
    EXPECT_EQ(tools->toolWacomPressureBrushSize(PCToolController::kToolQuickMask), c.switchOn);
    tool->setKeep(true);
    penstroke::Stroke(&view, points, c.pen, c.pen ? c.pressures : std::vector<double>{1, 1, 1});
    EXPECT_FALSE(tool->stroking());
    const QImage marks = tool->marks();
    for (size_t i = 0; i < points.size(); ++i) {
      const double share = c.widths.empty() ? 1.0 : c.widths[i];
      const double expected = std::max(1.0, double(int(share * 60.0)) * full / 60.0);
      EXPECT_NEAR(KeptAcross(marks, int(picturePoints[i].x())), expected, 2.0) << "point " << i;
    }
    tool->reset();
    ASSERT_EQ(KeptAcross(tool->marks(), 150), 0);
  }

  // A keep stroke in the square, a drop stroke on the ground, Apply and Done: the mask is the
  // adjustment's, and the refine brush is current to touch up its edge.
  tools->setToolBrushSize(PCToolController::kToolQuickMask, 20);
  tool->setKeep(true);
  penstroke::Stroke(&view, viewOf({130, 100}), viewOf({170, 100}), false, 1.0);
  tool->setKeep(false);
  penstroke::Stroke(&view, viewOf({30, 20}), viewOf({270, 20}), false, 1.0);
  ASSERT_TRUE(tool->canApply());
  const int steps = edit.stack.count();
  tool->apply();
  ASSERT_TRUE(tool->canComplete());
  bar->doneButton()->click();
  EXPECT_FALSE(tool->running());
  EXPECT_EQ(edit.stack.count(), steps + 1);
  EXPECT_TRUE(bundle->maskGroup()->hasPixels());
  EXPECT_EQ(tools->currentTool(), PCToolController::kToolRefineBrush);
  tools->setCurrentTool(PCToolController::kToolPanZoom, false);
  edit.stop();
}

}  // namespace
