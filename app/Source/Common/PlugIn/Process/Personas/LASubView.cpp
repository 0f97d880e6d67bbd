// The local persona's sub-view.
#include "LASubView.h"

#include "HMConstants.h"
#include "IQVModuleCtrlr.h"
#include "IQVModuleToolCtrlr.h"
#include "LAStackPaneOverallSettings.h"
#include "PCController.h"
#include "PCEditDocsLog.h"
#include "PCEmitter.h"
#include "PCStackCtrlr.h"
#include "QVCoreStackBundle.h"
#include "QVCoreStackGroup.h"
#include "QVCoreStackPaneCtrlr.h"
#include "QVCoreStackPaneRegistrations.h"
#include "QVCoreStatics.h"
#include "ZarvoPanes.h"

// Ties the local adjustment column to the edit stack and to the current tool. Setup registers the
// adjustment panes, createPanels then fills the column from the adjustment group, and later
// bundles come and go through createPane and destroyPane. Those two let the base change the column
// first and then ask the emitter for a matching tool. The overall-settings pane gets this column's
// pane controller as its registry, which is how its add button reaches the stack.
LASubView::LASubView()
    : PCSubView(HMConstants::kQVKTZPluginIDLocalAdjustments, PCModel::groupClassID(PCModel::kGroupAdjustment),
                kKTZOverallSettingsPaneLocalAdjustments) {}

int LASubView::initialize(ZarvoPanes* overallSettings, ZarvoPanes* panes, IQVModuleCtrlr* controller) {
  if (const int err = PCSubView::initialize(overallSettings, panes, controller)) {
    PC_LOG_FAILURE(err);
    return err;
  }
  // The column may be null; the pane controller is used below without a check, so the base must
  // have set it up by then.
  if (panes) panes->setPanesMoveable(true);
  QVCoreStackPaneRegistrations::registerPanes(paneController(), QVCoreStackPaneRegistrations::kAdjustment);
  paneController()->mOrderByPaneID = false;
  return 0;
}

int LASubView::createPanels(bool open) {
  if (const int err = PCSubView::createPanels(open)) {
    PC_LOG_FAILURE(err);
    return err;
  }
  // Tested after the base call, so a repeated call still runs the base's part but does not fill
  // the column twice.
  if (fPanelsCreated) return 0;
  auto* controller = dynamic_cast<PCController*>(this->controller());
  PCStackCtrlr* stack = controller ? controller->pcStackCtrlr() : nullptr;
  // Zero is returned although nothing was filled. fPanelsCreated is still false at this point, so
  // a later call can try again.
  if (!stack) {
    PC_LOG_FAILURE(1003);
    return 0;
  }
  QVCoreStackPaneRegistrations::registerPanes(paneController(), QVCoreStackPaneRegistrations::kAdjustment);
  paneController()->mOrderByPaneID = false;
  return createPanesOfGroup(stack->adjustmentGroup(), open);
}

int LASubView::reload(bool rebuild) { return reloadMovableColumn(rebuild); }

int LASubView::createPane(QVCoreStackBundle* bundle, int index, bool open) {
  if (const int err = PCSubView::createPane(bundle, index, open)) {
    PC_LOG_FAILURE(err);
    return err;
  }
  IQVModuleCtrlr* module = controller();
  IQVModuleToolCtrlr* tools = module ? module->toolController() : nullptr;
  PCEmitter* hub = module ? module->emitter() : nullptr;
  // The visibility test keeps panes made while the persona is hidden from switching the user's
  // tool. An adjustment tool already in use is kept, so adding a second layer does not reset it to
  // the brush.
  if (tools && hub && overallSettingsPane() && overallSettingsPane()->isVisible() && paneController() &&
      !tools->isSuperSelectToolSelected() && !tools->isAdjustmentToolSelected())
    emit hub->selectAdjustmentBrushTool();
  return 0;
}

int LASubView::destroyPane(QVCoreStackBundle* bundle) {
  if (const int err = PCSubView::destroyPane(bundle)) {
    PC_LOG_FAILURE(err);
    return err;
  }
  IQVModuleCtrlr* module = controller();
  IQVModuleToolCtrlr* tools = module ? module->toolController() : nullptr;
  PCEmitter* hub = module ? module->emitter() : nullptr;
  // The count is read after the base's removal. With two panes, removing one leaves 1 and the tool
  // stays; removing the other leaves 0 and pan and zoom is requested.
  if (tools && hub && paneController() && paneController()->panesCount() == 0 && !tools->isSuperSelectToolSelected())
    emit hub->selectPanAndZoomTool();
  return 0;
}

_QVCoreStackPaneOverallSettingsParams LASubView::overallSettingsParams(QVCoreStackPaneCtrlr* panes) {
  _QVCoreStackPaneOverallSettingsParams params = PCSubView::overallSettingsParams(panes);
  params.filtersMode = false;
  params.filterButtonShown = true;
  auto* controller = dynamic_cast<PCController*>(this->controller());
  // Without a stack the bundle stays as the base set it.
  if (PCStackCtrlr* stack = controller ? controller->pcStackCtrlr() : nullptr)
    params.bundle = stack->overallSettingsBundle();
  return params;
}

QVCoreStackPaneOverallSettings* LASubView::createOverallSettingsPane(QVCoreStackPaneCtrlr* panes) {
  auto* pane = new LAStackPaneOverallSettings();
  // Bound before initialize, because the pane's first show reads the controller for its picker
  // from this registry.
  pane->setPaneRegistry(panes);
  pane->initialize(overallSettingsParams(panes));
  return pane;
}

void LASubView::reinitializeOverallSettingsPane(QVCoreStackPaneCtrlr* panes) {
  // The new registry goes in before the base reinitializes the pane, so a picker refresh during
  // that step works on the new column and not the old one.
  if (auto* pane = dynamic_cast<LAStackPaneOverallSettings*>(overallSettingsPane())) pane->setPaneRegistry(panes);
  PCSubView::reinitializeOverallSettingsPane(panes);
  if (overallSettingsPane()) overallSettingsPane()->reload();
}
