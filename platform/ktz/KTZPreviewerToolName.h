// The four-character codes the tool manager names its preview tools by, and the flags of a tool
// switch.
#pragma once

#include <cstdint>

// A four-character code as one 32-bit number, first character in the high byte.
constexpr uint32_t KTZToolCode(const char (&code)[5]) {
  return (uint32_t(uint8_t(code[0])) << 24) | (uint32_t(uint8_t(code[1])) << 16) | (uint32_t(uint8_t(code[2])) << 8) |
         uint32_t(uint8_t(code[3]));
}

// A preview tool: 'PTun' is no tool.
enum KTZPreviewerToolName : uint32_t {
  kKTZPreviewerToolUnknown = KTZToolCode("PTun"),
  kKTZPreviewerToolAIQuickMask = KTZToolCode("AIqm"),
  kKTZPreviewerToolBlurBrush2 = KTZToolCode("P2bb"),
  kKTZPreviewerToolBlemishBrush2 = KTZToolCode("P2bl"),
  kKTZPreviewerToolChiselBrush2 = KTZToolCode("P2ch"),
  kKTZPreviewerToolCrop2 = KTZToolCode("P2cr"),
  kKTZPreviewerToolCloneStamp2 = KTZToolCode("P2cs"),
  kKTZPreviewerToolCompositeEyeDropper2 = KTZToolCode("P2ec"),
  kKTZPreviewerToolEyeDropper2 = KTZToolCode("P2ey"),
  kKTZPreviewerToolFace2 = KTZToolCode("P2fc"),
  kKTZPreviewerToolHealingBrush = KTZToolCode("P2he"),
  kKTZPreviewerToolKeystone2 = KTZToolCode("P2ke"),
  kKTZPreviewerToolLevel2 = KTZToolCode("P2le"),
  kKTZPreviewerToolLineMask = KTZToolCode("P2lm"),
  kKTZPreviewerToolMove2 = KTZToolCode("P2mo"),
  kKTZPreviewerToolPan2 = KTZToolCode("P2pa"),
  kKTZPreviewerToolDovraEraser2 = KTZToolCode("P2pe"),
  kKTZPreviewerToolRefineBrush2 = KTZToolCode("P2rf"),
  kKTZPreviewerToolSuperSelect = KTZToolCode("P2ss"),
  kKTZPreviewerToolTransform2 = KTZToolCode("P2tr"),
  kKTZPreviewerToolCentering2 = KTZToolCode("P2uc"),
  kKTZPreviewerToolGrid = KTZToolCode("TWgr"),
  kKTZPreviewerToolMagicDropper2 = KTZToolCode("TWmd"),
  kKTZPreviewerToolMaskBug2 = KTZToolCode("PTb2"),
  kKTZPreviewerToolChiselBrush = KTZToolCode("PTch"),
  kKTZPreviewerToolLiquify = KTZToolCode("PTlq"),
  kKTZPreviewerToolMaskBrush2 = KTZToolCode("PTm2"),
  kKTZPreviewerToolPanZoom = KTZToolCode("PTpz"),
  kKTZPreviewerToolQuickMask2 = KTZToolCode("PTq2"),
  kKTZPreviewerToolText = KTZToolCode("PTte")
};

// Flags of a tool switch: kKTZToolManagerNoOrdering switches without ordering the option bars out
// and in (the space bar's temporary hand).
enum KTZToolManagerFlags : uint32_t { kKTZToolManagerNone = 0, kKTZToolManagerNoOrdering = 1 };
