// The tool factory: the class behind each tool code, and the codes' names for the log. The tool
// controller adds the other tools itself: the level, move and centring tools, the magic dropper,
// the crop and transform tools whose sessions it drives, and the retouch brushes, whose strokes it
// paints (its own instances, held once); the text and liquify tools have no place here.
#include <QString>

#include "HMBlurBrushToolCtrlr2.h"
#include "HMChiselBrushToolCtrlr2.h"
#include "HMEyeDropperToolCtrlr2.h"
#include "HMFaceToolCtrlr2.h"
#include "HMGridToolCtrlr.h"
#include "HMKeystoneToolCtrlr2.h"
#include "HMMaskBrushToolCtrlr2.h"
#include "HMAIQuickMaskToolCtrlr.h"
#include "HMSuperSelectToolCtrlr.h"
#include "HMLineMaskToolCtrlr.h"
#include "HMMaskBugToolCtrlr2.h"
#include "HMQuickMaskToolCtrlr2.h"
#include "HMRefineBrushToolCtrlr2.h"
#include "HMPanToolCtrlr2.h"
#include "HMPanZoomToolCtrlr.h"
#include "HMToolManager.h"
#include "HMToolZoomTrace.h"

namespace {
// One row of the factory's table. The function pointer is a plain one, so a row can hold a
// template instance or a lambda without captures, but nothing that carries state.
struct ToolClass {
  KTZPreviewerToolName name;
  const char* objectName;
  // Yields a new tool at each call, and the caller takes over the reference it is born with.
  KTZToolCtrlrBase* (*make)();
};

// Gives the classes one common signature, so that their constructors fit in the table. T must
// derive from KTZToolCtrlrBase and be constructible without arguments; a class that needs an
// argument gets a lambda in its row instead.
template <class T>
KTZToolCtrlrBase* Make() {
  return new T();
}

// Searched from the top by CreateToolInstance, so a code listed twice would give its first row's
// class. The two eye dropper codes share one class, told apart by the constructor's argument. That
// row's lambda casts to the base because its return type must match the pointer's exactly: a
// lambda returning the derived pointer would not convert.
const ToolClass kToolClasses[] = {
    {kKTZPreviewerToolPan2, "Pan Tool", &Make<HMPanToolCtrlr2>},
    {kKTZPreviewerToolPanZoom, "Pan/Zoom Tool", &Make<HMPanZoomToolCtrlr>},
    {kKTZPreviewerToolMaskBrush2, "Mask Brush Tool", &Make<HMMaskBrushToolCtrlr2>},
    {kKTZPreviewerToolChiselBrush2, "Chisel Brush Tool", &Make<HMChiselBrushToolCtrlr2>},
    {kKTZPreviewerToolBlurBrush2, "Blur Brush Tool", &Make<HMBlurBrushToolCtrlr2>},
    {kKTZPreviewerToolRefineBrush2, "Refine Brush Tool", &Make<HMRefineBrushToolCtrlr2>},
    {kKTZPreviewerToolMaskBug2, "Mask Bug Tool", &Make<HMMaskBugToolCtrlr2>},
    {kKTZPreviewerToolQuickMask2, "Quick Mask Tool", &Make<HMQuickMaskToolCtrlr2>},
    {kKTZPreviewerToolLineMask, "Line Mask Tool", &Make<HMLineMaskToolCtrlr>},
    {kKTZPreviewerToolAIQuickMask, "AI Quick Mask Tool", &Make<HMAIQuickMaskToolCtrlr>},
    {kKTZPreviewerToolSuperSelect, "Super Select Tool", &Make<HMSuperSelectToolCtrlr>},
    {kKTZPreviewerToolKeystone2, "Keystone Tool", &Make<HMKeystoneToolCtrlr2>},
    {kKTZPreviewerToolFace2, "Portrait Eye Tool", &Make<HMFaceToolCtrlr2>},
    {kKTZPreviewerToolGrid, "Grid Tool", &Make<HMGridToolCtrlr>},
    {kKTZPreviewerToolEyeDropper2, "Eye Dropper Tool", &Make<HMEyeDropperToolCtrlr2>},
    {kKTZPreviewerToolCompositeEyeDropper2, "Composite Eye Dropper Tool",
     [] { return static_cast<KTZToolCtrlrBase*>(new HMEyeDropperToolCtrlr2(true)); }},
};

// Kept apart from the class table: a code may have a name here and no class there, as
// kKTZPreviewerToolCrop2 does, and a new row there adds no name here.
const struct {
  KTZPreviewerToolName name;
  const char* text;
} kToolNames[] = {{kKTZPreviewerToolBlurBrush2, "kKTZPreviewerToolBlurBrush2"},
                  {kKTZPreviewerToolBlemishBrush2, "kKTZPreviewerToolBlemishBrush2"},
                  {kKTZPreviewerToolChiselBrush2, "kKTZPreviewerToolChiselBrush2"},
                  {kKTZPreviewerToolCrop2, "kKTZPreviewerToolCrop2"},
                  {kKTZPreviewerToolCloneStamp2, "kKTZPreviewerToolCloneStamp2"},
                  {kKTZPreviewerToolCompositeEyeDropper2, "kKTZPreviewerToolCompositeEyeDropper2"},
                  {kKTZPreviewerToolEyeDropper2, "kKTZPreviewerToolEyeDropper2"},
                  {kKTZPreviewerToolFace2, "kKTZPreviewerToolFace2"},
                  {kKTZPreviewerToolHealingBrush, "kKTZPreviewerToolHealingBrush"},
                  {kKTZPreviewerToolKeystone2, "kKTZPreviewerToolKeystone2"},
                  {kKTZPreviewerToolLevel2, "kKTZPreviewerToolLevel2"},
                  {kKTZPreviewerToolMove2, "kKTZPreviewerToolMove2"},
                  {kKTZPreviewerToolPan2, "kKTZPreviewerToolPan2"},
                  {kKTZPreviewerToolDovraEraser2, "kKTZPreviewerToolDovraEraser2"},
                  {kKTZPreviewerToolRefineBrush2, "kKTZPreviewerToolRefineBrush2"},
                  {kKTZPreviewerToolCentering2, "kKTZPreviewerToolCentering2"},
                  {kKTZPreviewerToolGrid, "kKTZPreviewerToolGrid"},
                  {kKTZPreviewerToolMagicDropper2, "kKTZPreviewerToolMagicDropper2"},
                  {kKTZPreviewerToolMaskBug2, "kKTZPreviewerToolMaskBug2"},
                  {kKTZPreviewerToolChiselBrush, "kKTZPreviewerToolChiselBrush"},
                  {kKTZPreviewerToolLiquify, "kKTZPreviewerToolLiquify"},
                  {kKTZPreviewerToolMaskBrush2, "kKTZPreviewerToolMaskBrush2"},
                  {kKTZPreviewerToolPanZoom, "kKTZPreviewerToolPanZoom"},
                  {kKTZPreviewerToolUnknown, "kKTZPreviewerToolUnknown"}};
}  // namespace

// Makes a fresh object even when the manager already lists a tool of this code, and does not add
// it to that list; the caller must keep or release it.
KTZToolCtrlrBase* HMToolManager::CreateToolInstance(KTZPreviewerToolName name) {
  for (const ToolClass& entry : kToolClasses)
    if (entry.name == name) {
      KTZToolCtrlrBase* tool = entry.make();
      // Set after the constructor has run, so this name replaces one given there, and the
      // constructor cannot rely on it.
      tool->setObjectName(QString::fromLatin1(entry.objectName));
      return tool;
    }
  // Reached by codes without a row, such as kKTZPreviewerToolCrop2, so callers must check for null
  // before using the tool.
  return nullptr;
}

// kKTZPreviewerToolUnknown has a row of its own and comes back as that name; the fallback text is
// for codes absent from the table.
QString HMToolManager::toolNameToString(KTZPreviewerToolName name) {
  for (const auto& entry : kToolNames)
    if (entry.name == name) return QString::fromLatin1(entry.text);
  // Carries the code itself, so that a log line still tells unnamed tools apart.
  return QStringLiteral("UNKNOWN selector: '%1'").arg(HMToolZoomTrace::codeText(name));
}
