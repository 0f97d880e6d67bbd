// The noise-reduction sub-view.
#include "XKSubView.h"

#include <QCoreApplication>

#include "HMConstants.h"
#include "IQVModuleCtrlr.h"
#include "PCEditDocsLog.h"
#include "PCStackCtrlr.h"
#include "QVCoreStackBundleColorTone.h"
#include "QVCoreStackPaneCtrlr.h"
#include "QVCoreStackPaneRegistrations.h"
#include "QVCoreStatics.h"
#include "ZarvoPanes.h"

XKSubView::XKSubView()
    : DPSubView(HMConstants::kQVKTZPluginIDStelvo, PCModel::groupClassID(PCModel::kGroupDevelop),
                kKTZOverallSettingsPaneNoiseReduction) {}

int XKSubView::initialize(ZarvoPanes* overallSettings, ZarvoPanes* panes, IQVModuleCtrlr* controller) {
  // The develop sub-view's own set-up is not run: only the base binding.
  if (const int err = PCSubView::initialize(overallSettings, panes, controller)) {
    if (err != 1007) PC_LOG_FAILURE(err);
    return err;
  }
  if (panes) panes->setPanesMoveable(false);
  QVCoreStackPaneRegistrations::registerPanes(paneController(), QVCoreStackPaneRegistrations::kDenoise);
  return 0;
}

int XKSubView::createPanels(bool open) {
  auto* stack = controller() ? dynamic_cast<PCStackCtrlr*>(controller()->stackCtrlr()) : nullptr;
  if (!stack) {
    PC_LOG_FAILURE(1026);
    return 0;
  }
  if (const int err = PCSubView::createPanels(false)) {
    if (err != 1007) PC_LOG_FAILURE(err);
    return err;
  }
  if (fPanelsCreated) return 0;
  // The registry goes with destroyPanels: registered again (kept when present).
  QVCoreStackPaneRegistrations::registerPanes(paneController(), QVCoreStackPaneRegistrations::kDenoise);
  // The details are the tone and colour bundle's raw decode keys: the pane views that bundle,
  // made once and rebound after.
  paneController()->createUnboundPane(PCModel::kBundleDetails, QCoreApplication::translate("DPSubView", "Details"), open);
  if (const int err = paneController()->bindViewPane(PCModel::kBundleDetails, stack->colorToneBundle())) {
    if (err != 1007) PC_LOG_FAILURE(err);
    return err;
  }
  fPanelsCreated = true;
  return 0;
}

bool XKSubView::hasGroupID(const QString& groupID) const {
  return groupID == PCModel::groupClassID(PCModel::kGroupDenoiseAI);
}
