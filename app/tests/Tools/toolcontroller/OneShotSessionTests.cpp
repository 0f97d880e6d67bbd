// A tool lent for one pick to a pane that goes away before the pick: the session ends and the tool
// before comes back once the pane is gone (the dying pane never hears the end), and a pane gone
// later ends no other pane's session.
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>
#include <QWidget>

#include "KTZUndoStack.h"
#include "PCController.h"
#include "PCEmitter.h"
#include "PCToolController.h"

namespace {

struct SessionModule {
  KTZUndoStack stack;
  QVRef<PCController> controller{new PCController(stack)};
  PCToolController* tools = nullptr;
  SessionModule() {
    tools = controller->pcToolController();
    tools->initialize(controller.get());
  }
};

TEST(OneShotSession, APaneGoneEndsItsSessionAndGivesTheToolBack) {
  SessionModule module;
  PCToolController* tools = module.tools;
  tools->setCurrentTool(PCToolController::kToolMaskBrush, false);
  QSignalSpy cleared(module.controller->emitter(), &PCEmitter::clearOneShotToolSession);
  auto* pane = new QWidget;
  int heardWhileGoing = 0;
  QObject::connect(module.controller->emitter(), &PCEmitter::clearOneShotToolSession, pane,
                   [&heardWhileGoing] { ++heardWhileGoing; });
  tools->beginOneShotToolSession(PCToolController::kToolCenterPoint, pane);
  ASSERT_EQ(tools->currentTool(), PCToolController::kToolCenterPoint);
  heardWhileGoing = 0;
  const int before = cleared.size();
  delete pane;
  EXPECT_TRUE(QTest::qWaitFor([tools] { return !tools->oneShotSessionRunning(); }, 2000));
  EXPECT_EQ(tools->currentTool(), PCToolController::kToolMaskBrush);
  EXPECT_GT(cleared.size(), before);
  EXPECT_EQ(heardWhileGoing, 0);
}

TEST(OneShotSession, APaneGoneAfterItsSessionEndsNoOtherSession) {
  SessionModule module;
  PCToolController* tools = module.tools;
  tools->setCurrentTool(PCToolController::kToolMaskBrush, false);
  struct Case {
    const char* how;  // how the first pane's session ends before the second begins
  } cases[] = {{"ended"}, {"another tool"}, {"replaced"}};
  for (const Case& c : cases) {
    auto* first = new QObject;
    auto* second = new QObject;
    tools->beginOneShotToolSession(PCToolController::kToolCenterPoint, first);
    if (QByteArray(c.how) == "ended") tools->endOneShotToolSession();
    if (QByteArray(c.how) == "another tool") tools->setCurrentTool(PCToolController::kToolMaskBrush, false);
    tools->beginOneShotToolSession(IQVModuleToolCtrlr::kToolEyedropper, second);
    delete first;
    QTest::qWait(20);
    EXPECT_TRUE(tools->oneShotSessionRunning()) << c.how;
    EXPECT_EQ(tools->currentTool(), IQVModuleToolCtrlr::kToolEyedropper) << c.how;
    delete second;
    EXPECT_TRUE(QTest::qWaitFor([tools] { return !tools->oneShotSessionRunning(); }, 2000)) << c.how;
    EXPECT_EQ(tools->currentTool(), PCToolController::kToolMaskBrush) << c.how;
  }
  // A session asked for without a pane runs until it is ended.
  tools->beginOneShotToolSession(PCToolController::kToolCenterPoint);
  QTest::qWait(20);
  EXPECT_TRUE(tools->oneShotSessionRunning());
  tools->endOneShotToolSession();
  EXPECT_EQ(tools->currentTool(), PCToolController::kToolMaskBrush);
}

}  // namespace
