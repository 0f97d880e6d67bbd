// The tool controller's wiring to the hub while the module is active: the tools the hub selects
// (panes, personas and menus name them), and the brush keys on the brush in use; every connection
// made here is kept and taken away again when the module is left.
#include <QList>
#include <QVariant>

#include <algorithm>

#include "IQVModuleCtrlr.h"
#include "PCEmitter.h"
#include "PCToolBrushSettings.h"
#include "HMSuperSelectToolCtrlr.h"
#include "PCToolController.h"
#include "ZarvoToolButton.h"

void PCToolController::selectFromHub(toolEnumerations tool) {
  // A tool that cannot work on the document now (its button disabled) is not taken.
  for (const QPointer<ZarvoToolButton>& button : fToolButtons)
    if (button && button->property("toolNumber").toInt() == tool && !button->isEnabled()) return;
  setCurrentTool(tool, false);
}

void PCToolController::connectHub(PCEmitter* hub) {
  // Made once per activation: an activation without a leave between adds nothing.
  disconnectHub();
  if (!hub) return;
  QList<QMetaObject::Connection>& made = fHubConnections;
  made << connect(hub, &PCEmitter::selectPanAndZoomTool, this, &PCToolController::selectPanZoomTool);
  made << connect(hub, &PCEmitter::selectMaskBrushTool, this, [this] { selectFromHub(kToolMaskBrush); });
  // A pane's "paint a local adjustment" is the adjustment brush.
  made << connect(hub, &PCEmitter::selectAdjustmentTool, this, [this] {
    if (!isAdjustmentToolSelected()) selectFromHub(kToolAdjustmentBrush);
  });
  const struct {
    void (PCEmitter::*signal)();
    toolEnumerations tool;
  } kSelections[] = {{&PCEmitter::selectAdjustmentBrushTool, kToolAdjustmentBrush},
                     {&PCEmitter::selectAdjustableGradientTool, kToolAdjustableGradient},
                     {&PCEmitter::selectPortraitTool, kToolPortraitBrush},
                     {&PCEmitter::selectChiselBrushTool, kToolChiselBrush},
                     {&PCEmitter::selectRefineTool, kToolRefineBrush},
                     {&PCEmitter::selectCropTool, kToolCrop},
                     {&PCEmitter::selectTextTool, kToolText},
                     {&PCEmitter::selectBlemishTool, kToolBlemishBrush},
                     {&PCEmitter::selectEraseTool, kToolEraseBrush},
                     {&PCEmitter::selectCloneStampTool, kToolCloneStamp},
                     {&PCEmitter::selectHealingBrushTool, kToolHealingBrush}};
  for (const auto& selection : kSelections) {
    const toolEnumerations tool = selection.tool;
    made << connect(hub, selection.signal, this, [this, tool] { selectFromHub(tool); });
  }
  // The brush keys change the brush in use (a retouch brush or a brush on the mask, else the
  // masking brush): size by a fifth, feather by a tenth, opacity in tens.
  auto brush = [this] {
    return isRetouchTool(fCurrentTool) || isMaskStrokeTool(fCurrentTool) || fCurrentTool == kToolQuickMask
               ? fCurrentTool
               : kToolMaskBrush;
  };
  // With liquify current the size and opacity keys are its size's and strength's (and the stroke
  // picked by its mark's).
  made << connect(hub, &PCEmitter::brushSizeLarger, this, [this, brush] {
    if (fCurrentTool == kToolLiquify)
      return liquifyKeyed(std::max(fLiquifySize + 1, fLiquifySize * 6 / 5), fLiquifyStrength);
    const int size = toolBrushSize(brush());
    setToolBrushSize(brush(), std::max(size + 1, size * 6 / 5));
  });
  made << connect(hub, &PCEmitter::brushSizeSmaller, this, [this, brush] {
    if (fCurrentTool == kToolLiquify)
      return liquifyKeyed(std::min(fLiquifySize - 1, fLiquifySize * 5 / 6), fLiquifyStrength);
    const int size = toolBrushSize(brush());
    setToolBrushSize(brush(), std::min(size - 1, size * 5 / 6));
  });
  made << connect(hub, &PCEmitter::brushFeatherSofter, this,
                  [this, brush] { setToolBrushFeatherSize(brush(), toolBrushFeatherSize(brush()) + 10); });
  made << connect(hub, &PCEmitter::brushFeatherHarder, this,
                  [this, brush] { setToolBrushFeatherSize(brush(), toolBrushFeatherSize(brush()) - 10); });
  void (PCEmitter::*const opacities[])() = {
      &PCEmitter::brushOpacity10, &PCEmitter::brushOpacity20, &PCEmitter::brushOpacity30, &PCEmitter::brushOpacity40,
      &PCEmitter::brushOpacity50, &PCEmitter::brushOpacity60, &PCEmitter::brushOpacity70, &PCEmitter::brushOpacity80,
      &PCEmitter::brushOpacity90, &PCEmitter::brushOpacity100};
  for (int i = 0; i < 10; ++i)
    made << connect(hub, opacities[i], this, [this, i, brush] {
      if (fCurrentTool == kToolLiquify) return liquifyKeyed(fLiquifySize, 10 * (i + 1));
      setToolBrushOpacity(brush(), 10 * (i + 1));
    });
  made << connect(hub, &PCEmitter::brushOpacityHarder, this, [this, brush] {
    if (fCurrentTool == kToolLiquify) return liquifyKeyed(fLiquifySize, fLiquifyStrength + 5);
    setToolBrushOpacity(brush(), toolBrushOpacity(brush()) + 5);
  });
  made << connect(hub, &PCEmitter::brushOpacitySofter, this, [this, brush] {
    if (fCurrentTool == kToolLiquify) return liquifyKeyed(fLiquifySize, fLiquifyStrength - 5);
    setToolBrushOpacity(brush(), toolBrushOpacity(brush()) - 5);
  });
  made << connect(hub, &PCEmitter::brushAngleIncrement, this,
                  [this, brush] { setToolBrushAngle(brush(), std::min(180, toolBrushAngle(brush()) + 5)); });
  made << connect(hub, &PCEmitter::brushAngleDecrement, this,
                  [this, brush] { setToolBrushAngle(brush(), std::max(-180, toolBrushAngle(brush()) - 5)); });
  // The mode key: the masking brush family's and the refine brush's painting in becomes painting
  // out, anything else in; the quick mask's drop strokes become keep strokes, anything else drop.
  made << connect(hub, &PCEmitter::toggleBrushMode, this, [this] {
    // Super select's mode: the parts picked, or all but them.
    if (fCurrentTool == kToolSuperSelect) {
      if (HMSuperSelectToolCtrlr* tool = superSelectController(); tool && tool->running()) tool->setPaintOut(!tool->paintOut());
      return;
    }
    if (fCurrentTool == kToolQuickMask) {
      setToolBrushMode(kToolQuickMask,
                       brushMode(kToolQuickMask) == kQVBrushModePaintOut ? kQVBrushModePaintIn : kQVBrushModePaintOut);
      return;
    }
    if (!PCToolBrushSettings::isMaskingFamily(fCurrentTool) && fCurrentTool != kToolRefineBrush) return;
    setToolBrushMode(fCurrentTool,
                     brushMode(fCurrentTool) == kQVBrushModePaintIn ? kQVBrushModePaintOut : kQVBrushModePaintIn);
  });
}

void PCToolController::disconnectHub() {
  for (const QMetaObject::Connection& connection : std::as_const(fHubConnections)) disconnect(connection);
  fHubConnections.clear();
}
