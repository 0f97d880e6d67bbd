// The tool controller's enable slots: the hub tells whether a tool can work on the document's
// state (the mask tools need a target to mask); its button follows, and a tool that can no longer
// work while it is current gives way to pan and zoom.
#include <QVariant>

#include "IQVModuleCtrlr.h"
#include "PCEmitter.h"
#include "PCToolController.h"
#include "ZarvoToolButton.h"

void PCToolController::enableToolButton(toolEnumerations tool, bool enable) {
  // Only the buttons with a working tool carry its number; the others stay disabled.
  for (const QPointer<ZarvoToolButton>& button : fToolButtons)
    if (button && button->property("toolNumber").toInt() == tool) button->setEnabled(enable);
  if (!enable && fCurrentTool == tool) setCurrentTool(kToolPanZoom, true);
}

void PCToolController::connectEnableSlots(PCEmitter* hub) {
  if (!hub) return;
  const struct {
    void (PCEmitter::*signal)(bool);
    void (PCToolController::*slot)(bool);
  } kSlots[] = {{&PCEmitter::enableMaskBrushTool, &PCToolController::onEnableMaskBrushTool},
                {&PCEmitter::enableMaskBugTool, &PCToolController::onEnableMaskBugTool},
                {&PCEmitter::enableQuickMaskTool, &PCToolController::onEnableQuickMaskTool},
                {&PCEmitter::enableAIQuickMaskTool, &PCToolController::onEnableAIQuickMaskTool},
                {&PCEmitter::enableRefineBrushTool, &PCToolController::onEnableRefineBrushTool},
                {&PCEmitter::enableLineMaskTool, &PCToolController::onEnableLineMaskTool},
                {&PCEmitter::enableChiselBrushTool, &PCToolController::onEnableChiselBrushTool},
                {&PCEmitter::enableBlurBrushTool, &PCToolController::onEnableBlurBrushTool},
                {&PCEmitter::enableSuperSelectMaskTool, &PCToolController::onEnableSuperSelectMaskTool}};
  for (const auto& pair : kSlots) connect(hub, pair.signal, this, pair.slot, Qt::UniqueConnection);
}

void PCToolController::onEnableMaskBrushTool(bool enable) { enableToolButton(kToolMaskBrush, enable); }
void PCToolController::onEnableMaskBugTool(bool enable) { enableToolButton(kToolMaskBug, enable); }
void PCToolController::onEnableQuickMaskTool(bool enable) { enableToolButton(kToolQuickMask, enable); }
void PCToolController::onEnableAIQuickMaskTool(bool enable) { enableToolButton(kToolAIQuickMask, enable); }
void PCToolController::onEnableRefineBrushTool(bool enable) { enableToolButton(kToolRefineBrush, enable); }
void PCToolController::onEnableLineMaskTool(bool enable) { enableToolButton(kToolLineMask, enable); }
void PCToolController::onEnableChiselBrushTool(bool enable) { enableToolButton(kToolChiselBrush, enable); }
void PCToolController::onEnableBlurBrushTool(bool enable) { enableToolButton(kToolBlurBrush, enable); }
void PCToolController::onEnableSuperSelectMaskTool(bool enable) { enableToolButton(kToolSuperSelect, enable); }
