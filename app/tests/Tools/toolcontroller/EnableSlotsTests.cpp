// The tools the hub enables and disables by the document's state: each signal reaches its tool's
// button, a tool disabled while current gives way to pan and zoom, a button without a working
// tool stays disabled; a new target tells the mask tools whether they have something to mask.
#include <gtest/gtest.h>

#include <QSignalSpy>

#include "IQVModuleToolCtrlr.h"
#include "KTZHostTestBase.h"
#include "LayerOpsSupport.h"
#include "PCController.h"
#include "PCEmitter.h"
#include "PCToolController.h"
#include "PCView.h"
#include "QVCoreStackBundle.h"
#include "QVCoreStatics.h"
#include "ZarvoToolButton.h"

namespace {

// Finds the nth button, counted from zero, whose object name is the code. The && chain evaluates
// nth-- only after the name has matched, so other buttons do not use up the count: with nth 1 the
// first match lowers it to 0 and the second is returned. Entries without a button are skipped, and
// too few matches give null. The list itself must not be null.
ZarvoToolButton* ButtonOf(KTZToolList* tools, const char* code, int nth = 0) {
  for (const auto& pair : *tools)
    if (pair.first && pair.first->objectName() == QLatin1String(code) && nth-- == 0) return pair.first;
  return nullptr;
}

TEST(ToolEnableSlots, EachSignalEnablesItsButtonAndDisablingTheCurrentToolGivesPanAndZoom) {
  layeropssupport::EditOverOneLayer edit;
  edit.start(QStringLiteral("Base"));
  // A fatal assertion inside a helper returns from the helper only, so the test has to look for
  // the failure itself and leave before it uses a half-started edit.
  if (::testing::Test::HasFatalFailure()) return;
  PCToolController* tools = edit.controller->pcToolController();
  PCEmitter* hub = edit.controller->emitter();
  ASSERT_NE(hub, nullptr);
  using G = PCToolController::ToolGroup;
  // Each row ties a hub method to the group its button sits in, the button's object name and the
  // tool's number. A wrong pairing shows up as a button that does not react or a current tool that
  // does not give way.
  const struct {
    void (PCEmitter::*send)(bool);
    G group;
    const char* code;
    IQVModuleToolCtrlr::toolEnumerations number;
  } rows[] = {{&PCEmitter::emitEnableMaskBrushTool, G::kMask, "PTm2", PCToolController::kToolMaskBrush},
              {&PCEmitter::emitEnableMaskBugTool, G::kMask, "PTb2", PCToolController::kToolMaskBug},
              {&PCEmitter::emitEnableQuickMaskTool, G::kMask, "PTq2", PCToolController::kToolQuickMask},
              {&PCEmitter::emitEnableAIQuickMaskTool, G::kMask, "AIqm", PCToolController::kToolAIQuickMask},
              {&PCEmitter::emitEnableLineMaskTool, G::kMask, "P2lm", PCToolController::kToolLineMask},
              {&PCEmitter::emitEnableChiselBrushTool, G::kRefine, "P2ch", PCToolController::kToolChiselBrush},
              {&PCEmitter::emitEnableBlurBrushTool, G::kRefine, "P2bb", PCToolController::kToolBlurBrush},
              {&PCEmitter::emitEnableRefineBrushTool, G::kRefine, "P2rf", PCToolController::kToolRefineBrush}};
  // Every pass ends with the tool enabled again and pan and zoom current, so the switch in the
  // next pass is a real one.
  for (const auto& r : rows) {
    ZarvoToolButton* button = ButtonOf(tools->toolGroup(r.group), r.code);
    ASSERT_NE(button, nullptr) << r.code;
    ASSERT_TRUE(button->isEnabled()) << r.code;
    (hub->*r.send)(false);
    EXPECT_FALSE(button->isEnabled()) << r.code;
    (hub->*r.send)(true);
    EXPECT_TRUE(button->isEnabled()) << r.code;
    // Disabled while current: pan and zoom takes over.
    tools->setCurrentTool(r.number, true);
    // Without this check a switch that never happened could leave pan and zoom current, and the
    // expectation after the disabling would pass for the wrong reason.
    ASSERT_EQ(tools->currentTool(), r.number) << r.code;
    (hub->*r.send)(false);
    EXPECT_EQ(tools->currentTool(), IQVModuleToolCtrlr::kToolPanZoom) << r.code;
    (hub->*r.send)(true);
  }
  // Disabling a tool that is not current changes no tool.
  tools->setCurrentTool(PCToolController::kToolMaskBrush, true);
  hub->emitEnableQuickMaskTool(false);
  EXPECT_EQ(tools->currentTool(), PCToolController::kToolMaskBrush);
  hub->emitEnableQuickMaskTool(true);
  // Super select's own signal reaches its button.
  ZarvoToolButton* super = ButtonOf(tools->toolGroup(G::kSuper), "P2ss");
  ASSERT_NE(super, nullptr);
  // This signal is emitted directly, whereas the rows above go through the hub's emitEnable
  // methods.
  emit hub->enableSuperSelectMaskTool(false);
  EXPECT_FALSE(super->isEnabled());
  emit hub->enableSuperSelectMaskTool(true);
  EXPECT_TRUE(super->isEnabled());
  tools->setCurrentTool(IQVModuleToolCtrlr::kToolPanZoom, true);
  edit.stop();
}

// The answer depends on the bundle handed to the view: none and a colour tone bundle enable the
// mask tools, the empty placeholder disables them. The view announces it on the hub, where the
// spies listen.
TEST(ToolEnableSlots, ANewTargetTellsTheMaskToolsWhetherThereIsSomethingToMask) {
  layeropssupport::EditOverOneLayer edit;
  edit.start(QStringLiteral("Base"));
  if (::testing::Test::HasFatalFailure()) return;
  PCView* view = PCView::of(edit.controller.get());
  ASSERT_NE(view, nullptr);
  PCEmitter* hub = edit.controller->emitter();
  QSignalSpy brush(hub, &PCEmitter::enableMaskBrushTool);
  QSignalSpy line(hub, &PCEmitter::enableLineMaskTool);
  QVRef<QVCoreStackBundle> empty(QVCoreStackBundle::createWithClassID(PCModel::kBundleEmpty));
  QVRef<QVCoreStackBundle> tone(QVCoreStackBundle::createWithClassID(PCModel::kBundleColorTone));
  ASSERT_TRUE(empty && tone);
  // The rows hold plain pointers borrowed from the two references above, which therefore have to
  // outlive the loop.
  const struct {
    QVCoreStackBundle* bundle;
    bool can;
  } rows[] = {{nullptr, true}, {empty.get(), false}, {tone.get(), true}};
  for (const auto& r : rows) {
    // Cleared for each row, so the count of 1 below means exactly one signal for this target; a
    // repeated announcement fails too.
    brush.clear();
    line.clear();
    view->didChangeTargetBundle(r.bundle);
    // Fatal on purpose: at(0) on an empty spy would read past its end.
    ASSERT_EQ(brush.count(), 1);
    EXPECT_EQ(brush.at(0).at(0).toBool(), r.can) << (r.bundle ? qPrintable(r.bundle->classID()) : "none");
    ASSERT_EQ(line.count(), 1);
    EXPECT_EQ(line.at(0).at(0).toBool(), r.can);
  }
  // The masking brush current on the placeholder: pan and zoom takes over.
  PCToolController* tools = edit.controller->pcToolController();
  tools->toolGroup(PCToolController::ToolGroup::kMask);
  tools->setCurrentTool(PCToolController::kToolMaskBrush, true);
  // Joins both halves of the file: the view's announcement of false has to travel through the hub
  // to the tool controller, which then drops the current brush.
  view->didChangeTargetBundle(empty.get());
  EXPECT_EQ(tools->currentTool(), IQVModuleToolCtrlr::kToolPanZoom);
  // The target goes back to none before the edit stops and before the local reference to the
  // placeholder is released.
  view->didChangeTargetBundle(nullptr);
  edit.stop();
}

}  // namespace
