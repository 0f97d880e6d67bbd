// The quick mask's brush is its own (tool 5): from a fresh home 200 across, the bar's size, the
// brush keys and the mode key change it and not the masking brush's, the bar shows each change, a
// size past the largest is kept at it, and Keep and Drop are one mode that the key turns over.
#include <gtest/gtest.h>

#include <QImage>
#include <QSlider>
#include <QTemporaryDir>

#include <functional>

#include "HMQuickMaskToolCtrlr2.h"
#include "LayerOpsSupport.h"
#include "PCController.h"
#include "PCEmitter.h"
#include "PCQuickMaskOptionsBar.h"
#include "PCStackCtrlr.h"
#include "PCStackDocCtrlr.h"
#include "PCToolController.h"
#include "PenStrokeSupport.h"
#include "QVCoreStackBundle.h"
#include "QVCoreStackGroup.h"
#include "QVCoreStackLayer.h"
#include "ZarvoHSliderEditWidget.h"
#include "ZarvoToolButton.h"

namespace {

class QuickBrushHost : public penstroke::PenHost {
 public:
  void setToolOptionsBar(ZarvoToolOptionsBar* bar) override { shown = bar; }
  ZarvoToolOptionsBar* shown = nullptr;
};

TEST(QuickMaskBrush, TheBarAndTheBrushKeysSetTheQuickMasksOwnSizeAndMode) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  layeropssupport::EditOverOneLayerIn<QuickBrushHost> edit;
  edit.start(QStringLiteral("Base"));
  if (::testing::Test::HasFatalFailure()) return;
  QImage picture(300, 200, QImage::Format_RGB32);
  picture.fill(qRgb(30, 40, 120));
  const QString path = dir.filePath("ground.png");
  edit.addPhotoWithAdjustment(picture, path);
  if (::testing::Test::HasFatalFailure()) return;

  PCToolController* tools = edit.controller->pcToolController();
  PCEmitter* hub = edit.controller->emitter();
  ASSERT_NE(hub, nullptr);
  tools->activate();
  penstroke::ToolView shown;
  ASSERT_TRUE(shown.open(edit.doc.get(), tools));
  tools->setCurrentTool(PCToolController::kToolQuickMask, false);
  HMQuickMaskToolCtrlr2* tool = tools->quickMaskController();
  ASSERT_NE(tool, nullptr);
  struct LetGo {
    HMQuickMaskToolCtrlr2* tool;
    ~LetGo() { tool->attachToView(nullptr); }
  } letGo{tool};
  ASSERT_TRUE(tool->running()) << tool->note().toStdString();
  auto* bar = qobject_cast<PCQuickMaskOptionsBar*>(edit.host.shown);
  ASSERT_NE(bar, nullptr);
  const int masking = tools->toolBrushSize(PCToolController::kToolMaskBrush);
  EXPECT_EQ(tool->brushSize(), PCQuickMaskOptionsBar::kDefaultSize) << "a fresh home";
  EXPECT_TRUE(tool->keep());
  EXPECT_TRUE(bar->keepButton()->isChecked());

  const struct {
    const char* what;
    std::function<void()> act;
    int size;
    bool keep;
  } cases[] = {
      {"] larger by a fifth", [&] { emit hub->brushSizeLarger(); }, 240, true},
      {"[ smaller by a sixth", [&] { emit hub->brushSizeSmaller(); }, 200, true},
      {"[ again", [&] { emit hub->brushSizeSmaller(); }, 166, true},
      {"the bar's size", [&] { bar->brushSizeWidget()->slider()->setValue(90); }, 90, true},
      {"a size past the largest", [&] { tools->setToolBrushSize(PCToolController::kToolQuickMask, 900); },
       HMQuickMaskToolCtrlr2::kSizeMax, true},
      {"] at the largest", [&] { emit hub->brushSizeLarger(); }, HMQuickMaskToolCtrlr2::kSizeMax, true},
      {"the mode key: drop", [&] { emit hub->toggleBrushMode(); }, HMQuickMaskToolCtrlr2::kSizeMax, false},
      {"the mode key: keep", [&] { emit hub->toggleBrushMode(); }, HMQuickMaskToolCtrlr2::kSizeMax, true},
      {"the bar's Drop", [&] { bar->dropButton()->click(); }, HMQuickMaskToolCtrlr2::kSizeMax, false},
      {"the bar's Keep", [&] { bar->keepButton()->click(); }, HMQuickMaskToolCtrlr2::kSizeMax, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    c.act();
    EXPECT_EQ(tool->brushSize(), c.size);
    EXPECT_EQ(tools->toolBrushSize(PCToolController::kToolQuickMask), c.size);
    EXPECT_EQ(bar->brushSizeWidget()->slider()->value(), c.size);
    EXPECT_EQ(tool->keep(), c.keep);
    EXPECT_EQ(bar->keepButton()->isChecked(), c.keep);
    EXPECT_EQ(bar->dropButton()->isChecked(), !c.keep);
    EXPECT_EQ(tools->toolBrushSize(PCToolController::kToolMaskBrush), masking) << "the masking brush's own";
  }

  // The mode key's drop is what the next stroke paints.
  emit hub->toggleBrushMode();
  ASSERT_FALSE(tool->keep());
  tools->setToolBrushSize(PCToolController::kToolQuickMask, 30);
  penstroke::Stroke(&shown.view, {QPointF(200, 200), QPointF(400, 200)}, false, {1, 1});
  const QImage marks = tool->marks();
  bool dropped = false, kept = false;
  for (int y = 0; y < marks.height(); ++y)
    for (int x = 0; x < marks.width(); ++x) {
      dropped = dropped || marks.constScanLine(y)[x] == 0;
      kept = kept || marks.constScanLine(y)[x] == 255;
    }
  EXPECT_TRUE(dropped);
  EXPECT_FALSE(kept);
  // Left and picked again, the tool has the quick mask's brush as it was left.
  tools->setCurrentTool(PCToolController::kToolPanZoom, false);
  tools->setCurrentTool(PCToolController::kToolQuickMask, false);
  EXPECT_EQ(tool->brushSize(), 30);
  EXPECT_FALSE(tool->keep());
  tools->setCurrentTool(PCToolController::kToolPanZoom, false);
  edit.stop();
}

}  // namespace
