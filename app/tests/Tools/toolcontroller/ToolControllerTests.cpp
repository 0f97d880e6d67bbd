// The tool numbers: the code each of the 40 numbers selects (several numbers share one tool, a
// number outside the table selects none and switches nothing) and the fixed sets of numbers the
// queries answer by.
#include <gtest/gtest.h>

#include <QSet>

#include "PCToolController.h"

namespace {

uint32_t Code(const char* c) {
  return (uint32_t(uint8_t(c[0])) << 24) | (uint32_t(uint8_t(c[1])) << 16) | (uint32_t(uint8_t(c[2])) << 8) |
         uint32_t(uint8_t(c[3]));
}

TEST(ToolNumbers, EachNumberSelectsTheCodeOfItsTool) {
  const char* const codes[40] = {"PTun", "PTm2", "PTb2", "PTm2", "PTb2", "PTq2", "P2rf", "P2ch", "P2bb", "PTpz",
                                 "P2uc", "P2ey", "P2ec", "TWmd", "P2ey", "P2lm", "P2bl", "P2pe", "P2cr", "P2ey",
                                 "P2uc", "PTun", "PTun", "PTun", "PTun", "P2cs", "P2he", "TWgr", "P2le", "P2mo",
                                 "P2ke", "PTun", "PTun", "P2fc", "PTm2", "P2tr", "PTte", "PTlq", "AIqm", "P2ss"};
  for (int n = 0; n < 40; ++n)
    EXPECT_EQ(PCToolController::toolCodeFor(n), Code(codes[n])) << n;
  for (const int n : {-1, 40, 41, 42, 1000})
    EXPECT_EQ(PCToolController::toolCodeFor(n), kKTZPreviewerToolUnknown) << n;
  // The numbers the panes and buttons use.
  EXPECT_EQ(PCToolController::kToolCenterPoint, 10);
  EXPECT_EQ(PCToolController::kToolGrayPoint, 20);
  EXPECT_EQ(PCToolController::kToolBlemishBrush, 16);
  EXPECT_EQ(PCToolController::kToolEraseBrush, 17);
}

TEST(ToolNumbers, ANumberOutsideTheTableSwitchesNothing) {
  PCToolController tools;
  const int before = tools.currentTool();
  for (const int n : {-1, 40, 41, 1000}) {
    EXPECT_EQ(tools.setCurrentTool(n, false), kKTZPreviewerToolUnknown) << n;
    EXPECT_EQ(tools.currentTool(), before) << n;
  }
}

TEST(ToolNumbers, TheFixedSetsHoldTheirNumbersOnly) {
  const QSet<int> overlays{1, 2, 3, 4, 5, 38, 6, 7, 8, 15, 16, 17, 25, 26, 21, 22, 23, 24, 34};
  const QSet<int> nudges{36, 18, 29, 35};
  const QSet<int> retouch{16, 17, 25, 26};
  const QSet<int> adjustment{1, 2};
  for (int n = -1; n <= 41; ++n) {
    EXPECT_EQ(PCToolController::hasMaskingToolOverlay(n), overlays.contains(n)) << n;
    EXPECT_EQ(PCToolController::isNudgeTool(n), nudges.contains(n)) << n;
    EXPECT_EQ(PCToolController::isRetouchTool(n), retouch.contains(n)) << n;
    EXPECT_EQ(PCToolController::isAdjustmentTool(n), adjustment.contains(n)) << n;
  }
}

}  // namespace
