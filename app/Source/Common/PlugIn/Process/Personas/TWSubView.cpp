// The effects sub-view.
#include "TWSubView.h"

#include <QToolButton>

#include "HMConstants.h"
#include "HMPlaceTrace.h"
#include "HMUtils.h"
#include "PCController.h"
#include "PCEditDocsLog.h"
#include "PCModalFilters.h"
#include "PCStackCtrlr.h"
#include "QVCoreStackBundle.h"
#include "QVCoreStackBundleInfo.h"
#include "QVCoreStackGroup.h"
#include "QVCoreStackPaneCtrlr.h"
#include "QVCoreStackPaneOverallSettings.h"
#include "QVCoreStackPaneRegistrations.h"
#include "QVCoreStatics.h"
#include "ZarvoPanes.h"

// Specializes the shared edit sub-view for the effects group. The stack controller makes that
// group, createPanels turns its bundles into panes, and the overall-settings pane above them leads
// to the filter picker. Initialization comes first; createPanels then repeats the pane
// registration and the ordering flag, because destroying the panels drops the registry. The stack
// is reached through a cast of the controller to PCController at each use, so nothing here caches
// it.
TWSubView::TWSubView()
    : PCSubView(HMConstants::kQVKTZPluginIDDovraEffects, PCModel::groupClassID(PCModel::kGroupEffects),
                kKTZOverallSettingsPaneEffects) {}

int TWSubView::initialize(ZarvoPanes* overallSettings, ZarvoPanes* panes, IQVModuleCtrlr* controller) {
  if (const int err = PCSubView::initialize(overallSettings, panes, controller)) {
    PC_LOG_FAILURE(err);
    return err;
  }
  if (panes) panes->setPanesMoveable(true);
  QVCoreStackPaneRegistrations::registerPanes(paneController(), QVCoreStackPaneRegistrations::kEffects);
  // New panes go where they are asked to go.
  paneController()->mOrderByPaneID = false;
  return 0;
}

int TWSubView::createPanels(bool open) {
  if (const int err = PCSubView::createPanels(open)) {
    PC_LOG_FAILURE(err);
    return err;
  }
  auto* controller = dynamic_cast<PCController*>(this->controller());
  // The 1003 is only logged and the caller gets 0; this return leaves fPanelsCreated untouched, so
  // a later call can still fill the column.
  if (!controller) {
    PC_LOG_FAILURE(1003);
    return 0;
  }
  // A filled column stops here, before the kinds are registered or the group is asked for again;
  // the base call above has already run.
  if (fPanelsCreated) return 0;
  PCStackCtrlr* stack = controller->pcStackCtrlr();
  if (!stack) {
    PC_LOG_FAILURE(1003);
    return 0;
  }
  // The registry goes with destroyPanels: the kinds are registered again (kept when present).
  QVCoreStackPaneRegistrations::registerPanes(paneController(), QVCoreStackPaneRegistrations::kEffects);
  paneController()->mOrderByPaneID = false;
  QVCoreStackGroup* group = nullptr;
  if (const int err = stack->makeEffectsGroup(group)) {
    PC_LOG_FAILURE(err);
    return err;
  }
  return createPanesOfGroup(group, open);
}

int TWSubView::reload(bool rebuild) { return reloadMovableColumn(rebuild); }

int TWSubView::createPane(QVCoreStackBundle* bundle, int index, bool open) {
  return createPaneShowingCategory(bundle, index, open, true);
}

_QVCoreStackPaneOverallSettingsParams TWSubView::overallSettingsParams(QVCoreStackPaneCtrlr* panes) {
  // Starting from the base record means that only the fields set below differ for effects.
  _QVCoreStackPaneOverallSettingsParams params = PCSubView::overallSettingsParams(panes);
  params.maskingButtonShown = true;
  params.ownBundle = true;
  params.filterButtonShown = true;
  auto* controller = dynamic_cast<PCController*>(this->controller());
  // With no PCController or no stack, the bundle and stack controller of the base record stay in
  // place. A failed make is logged, and the record still gets the pointer, which is null unless
  // the call wrote to it.
  if (PCStackCtrlr* stack = controller ? controller->pcStackCtrlr() : nullptr) {
    QVCoreStackBundle* overall = nullptr;
    if (const int err = stack->makeOverallSettingsBundle(overall)) PC_LOG_FAILURE(err);
    params.bundle = overall;
    params.stackCtrlr = stack;
  }
  return params;
}

QVCoreStackPaneOverallSettings* TWSubView::createOverallSettingsPane(QVCoreStackPaneCtrlr* panes) {
  if (!dynamic_cast<PCController*>(controller())) {
    PC_LOG_FAILURE(1003);
    return nullptr;
  }
  QVCoreStackPaneOverallSettings* pane = newOverallSettingsPane(panes);
  // The sub-view lives as long as the controller, longer than its panes.
  pane->setFiltersAction([this] { runAddFilterPicker(); });
  if (HMUtils::startupTraceEnabled()) {
    HMPlaceTrace::watch(pane->filtersButton(), QStringLiteral("edit: filters button"));
    HMPlaceTrace::watch(pane->maskingButton(), QStringLiteral("edit: overall mask button"));
  }
  return pane;
}

void TWSubView::reinitializeOverallSettingsPane(QVCoreStackPaneCtrlr* panes) {
  if (!dynamic_cast<PCController*>(controller())) {
    PC_LOG_FAILURE(1003);
    return;
  }
  PCSubView::reinitializeOverallSettingsPane(panes);
}

void TWSubView::runAddFilterPicker() {
  auto* controller = dynamic_cast<PCController*>(this->controller());
  if (!controller || !paneController()) return;
  // The effects group takes the new filter: it is made when the photo has none yet.
  if (PCStackCtrlr* stack = controller->pcStackCtrlr()) {
    // The pointer is not used afterwards: the call is made for its effect on the stack. Its
    // failure keeps the picker closed, while a null stack skips the step and lets the picker open.
    QVCoreStackGroup* group = nullptr;
    if (const int err = stack->makeEffectsGroup(group)) {
      PC_LOG_FAILURE(err);
      return;
    }
  }
  PCModalFilters picker(overallSettingsPane());
  picker.runDialog(paneController());
}
