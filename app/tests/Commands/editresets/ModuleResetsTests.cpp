// The bottom bar's Reset and Reset All through the edit module object: the current persona's
// part and everything, each one undo step on the module's stack.
#include <gtest/gtest.h>

#include "EditModuleSupport.h"
#include "HMConstants.h"
#include "KTZUndoStack.h"
#include "PCController.h"

namespace {

using editmoduletest::ModuleTest;

TEST_F(ModuleTest, BottomBarResetsReachTheController) {
  KTZRunInfo run;
  run.personalityID = HMConstants::kQVKTZPluginIDDevelop;
  AddPhoto(run, Photo("reset.jpg"), false);
  ASSERT_EQ(module->activate(run), 0);
  ASSERT_TRUE(WaitForLoads());
  KTZUndoStack* stack = module->controller()->undoStack();
  ASSERT_NE(stack, nullptr);
  module->resetPhotoSettings();
  ASSERT_GE(stack->count(), 1);
  EXPECT_EQ(stack->text(stack->count() - 1), "Reset Develop Settings");
  // Reset All asks first (the responder answers OK, as the fixture does).
  module->controller()->confirmResetAll = [] { return true; };
  module->resetAll();
  EXPECT_EQ(stack->text(stack->count() - 1), "Reset All Settings");
  module->deactivate(run, kKTZExitModeCancel);
}

}  // namespace
