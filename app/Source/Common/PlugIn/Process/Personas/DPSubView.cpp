// The develop sub-view.
#include "DPSubView.h"

#include <QCoreApplication>

#include "HMConstants.h"
#include "IQVModuleCtrlr.h"
#include "PCEditDocsLog.h"
#include "PCStackCtrlr.h"
#include "PendingOverallSettingsPane.h"
#include "PendingPaneRegistry.h"
#include "PendingPlaceholderPane.h"
#include "QVCoreStackBundle.h"
#include "QVCoreStackGroup.h"
#include "QVCoreStatics.h"
#include "ZarvoPanes.h"

DPSubView::DPSubView()
    : PCSubView(HMConstants::kQVKTZPluginIDDevelop, PCModel::groupClassID(PCModel::kGroupDevelop),
                kKTZOverallSettingsPaneDevelop) {}

int DPSubView::initialize(ZarvoPanes* overallSettings, ZarvoPanes* panes, IQVModuleCtrlr* controller) {
  if (const int err = PCSubView::initialize(overallSettings, panes, controller)) {
    PC_LOG_FAILURE(err);
    return err;
  }
  paneController()->setPanesMoveable(false);
  paneController()->setSortedPlacement(true);
  auto title = [](const char* text) { return QCoreApplication::translate("DPSubView", text); };
  paneController()->registerPane(PCModel::kBundleColorTone, title("Tone & Color"));
  paneController()->registerPane(PCModel::kBundleTransform, title("Transform"));
  paneController()->registerPane(PCModel::kBundleDetails, title("Details"));
  paneController()->registerPane(PCModel::kBundleLensCorrection, title("Lens Correction"));
  return 0;
}

int DPSubView::createPanels(bool open) {
  auto* stack = controller() ? dynamic_cast<PCStackCtrlr*>(controller()->stackCtrlr()) : nullptr;
  if (!stack) {
    PC_LOG_FAILURE(1026);
    return 0;
  }
  if (const int err = PCSubView::createPanels(false)) {
    PC_LOG_FAILURE(err);
    return err;
  }
  if (fPanelsCreated) return 0;
  for (QVCoreStackGroup* group : {stack->developGroup(), stack->transformGroup()}) {
    if (const int err = createPanelsForGroup(group, open)) {
      PC_LOG_FAILURE(err);
      return err;
    }
  }
  // The develop column is fixed: a kind whose bundle the photo does not hold yet (or that this
  // stack model cannot make yet) stands in it unbound, so the order is always the same.
  for (const QString& classID : paneController()->registeredClassIDs()) paneController()->createUnboundPane(classID, open);
  fPanelsCreated = true;
  if (overallSettingsPane()) overallSettingsPane()->enableDisableControls(paneController()->panesCount());
  return 0;
}

int DPSubView::createPanelsForGroup(QVCoreStackGroup* group, bool open) {
  if (!group) return 0;
  for (int i = 0; i < group->numBundles(); ++i) {
    QVCoreStackBundle* bundle = group->bundleAtIndex(i);
    if (!bundle || !bundle->visible()) continue;
    int err = 0;
    if (PendingPlaceholderPane* pane = paneController()->paneWithBundleClassID(bundle->classID()))
      err = paneController()->reinitializePane(pane, bundle);
    else
      err = paneController()->createPane(bundle, -1, open);
    if (err) {
      PC_LOG_FAILURE(err);
      return err;
    }
  }
  return 0;
}

int DPSubView::createPane(QVCoreStackBundle* bundle, int index, bool open) {
  if (bundle)
    if (PendingPlaceholderPane* pane = paneController()->paneWithBundleClassID(bundle->classID()))
      return paneController()->reinitializePane(pane, bundle);
  return PCSubView::createPane(bundle, index, open);
}

int DPSubView::destroyPane(QVCoreStackBundle* bundle) {
  if (PendingPlaceholderPane* pane = paneController()->paneForBundle(bundle)) pane->setBundle(nullptr);
  return 0;
}

bool DPSubView::hasGroupID(const QString& groupID) const {
  return groupID == PCModel::groupClassID(PCModel::kGroupDevelop) ||
         groupID == PCModel::groupClassID(PCModel::kGroupTransform) ||
         groupID == PCModel::groupClassID(PCModel::kGroupDenoiseAI);
}

PendingOverallSettingsPane* DPSubView::createOverallSettingsPane(PendingPaneRegistry* panes) {
  (void)panes;
  return newResettingOverallSettingsPane();
}

void DPSubView::reinitializeOverallSettingsPane(PendingPaneRegistry* panes) {
  if (overallSettingsPane()) overallSettingsPane()->enableDisableControls(panes ? panes->panesCount() : 0);
}
