// The wheel set to resize the brush resizes the current brush, and nothing while another tool is
// current.
#include <gtest/gtest.h>

#include <QWheelEvent>

#include "HMSettings.h"
#include "HMToolManager.h"
#include "KTZUndoStack.h"
#include "PCController.h"
#include "PCToolController.h"

namespace {

// A tool controller without a host window or preview, initialised by the module controller that
// owns it. The stack is declared first so that it is built before the controller it is handed to
// and destroyed after it.
struct WheelModule {
  KTZUndoStack stack;
  QVRef<PCController> controller{new PCController(stack)};
  PCToolController* tools = nullptr;
  WheelModule() {
    tools = controller->pcToolController();
    tools->initialize(controller.get());
  }
};

TEST(WheelBrushSize, TheWheelResizesTheCurrentBrushOnly) {
  WheelModule module;
  PCToolController* tools = module.tools;
  HMToolManager* manager = tools->localToolManager();
  ASSERT_NE(manager, nullptr);
  HMSettings* settings = HMSettings::sharedInstance();
  // The settings object is shared by the whole process, so the old option is kept and put back at
  // the end. Past this point the test uses EXPECT only, as an ASSERT would return early and skip
  // that.
  const HMScrollingControlsOption was = settings->scrollingControlsOption();
  settings->setScrollingControlsOption(kHMScrollingBrushSize);
  // Hands the manager a wheel event directly, with no widget or event loop; a dy of 120 is one
  // notch away from the user.
  auto notch = [manager](int dy) {
    QWheelEvent event(QPointF(10, 10), QPointF(10, 10), QPoint(), QPoint(0, dy), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    manager->OnPreviewWidgetWheelEvent(&event);
  };
  using T = IQVModuleToolCtrlr::toolEnumerations;
  const T watched[] = {PCToolController::kToolMaskBrush, PCToolController::kToolChiselBrush,
                       PCToolController::kToolBlemishBrush};
  struct Case {
    T current;
    int dy;
    T grows;  // the brush whose size the notch changes (0: none)
  } cases[] = {
      {PCToolController::kToolMaskBrush, 120, PCToolController::kToolMaskBrush},
      {PCToolController::kToolMaskBrush, -120, PCToolController::kToolMaskBrush},
      {PCToolController::kToolChiselBrush, 120, PCToolController::kToolChiselBrush},
      {PCToolController::kToolBlemishBrush, -120, PCToolController::kToolBlemishBrush},
      {IQVModuleToolCtrlr::kToolPanZoom, 120, 0},
      {IQVModuleToolCtrlr::kToolEyedropper, -120, 0},
  };
  for (const Case& c : cases) {
    tools->setCurrentTool(c.current, true);
    // Every watched brush starts each case at 100, so no change carries over from the case before.
    // With the mask brush current and dy 120, the mask brush must end above 100 while the chisel
    // and blemish brushes stay at exactly 100.
    for (T brush : watched) tools->setToolBrushSize(brush, 100);
    notch(c.dy);
    for (T brush : watched) {
      const int size = tools->toolBrushSize(brush);
      if (brush != c.grows)
        EXPECT_EQ(size, 100) << c.current << " " << c.dy << " " << brush;
      else if (c.dy > 0)
        EXPECT_GT(size, 100) << c.current << " " << brush;
      else
        EXPECT_LT(size, 100) << c.current << " " << brush;
    }
  }
  settings->setScrollingControlsOption(was);
  tools->setCurrentTool(IQVModuleToolCtrlr::kToolPanZoom, true);
}

}  // namespace
