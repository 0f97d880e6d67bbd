// The develop sub-view.
#include "DPSubView.h"

#include <QCoreApplication>

#include "HMConstants.h"
#include "IQVModuleCtrlr.h"
#include "PCEditDocsLog.h"
#include "PCStackCtrlr.h"
#include "QVCoreStackBundle.h"
#include "QVCoreStackBundleColorTone.h"
#include "QVCoreStackGroup.h"
#include "QVCoreStackPane.h"
#include "QVCoreStackPaneCtrlr.h"
#include "QVCoreStackPaneRegistrations.h"
#include "QVCoreStatics.h"
#include "ZarvoPanes.h"

DPSubView::DPSubView()
    : PCSubView(HMConstants::kQVKTZPluginIDDevelop, PCModel::groupClassID(PCModel::kGroupDevelop),
                kKTZOverallSettingsPaneDevelop) {}

DPSubView::DPSubView(const QString& personalityID, const QString& groupID, KTZOverallSettingsPane kind)
    : PCSubView(personalityID, groupID, kind) {}

int DPSubView::initialize(ZarvoPanes* overallSettings, ZarvoPanes* panes, IQVModuleCtrlr* controller) {
  if (const int err = PCSubView::initialize(overallSettings, panes, controller)) {
    PC_LOG_FAILURE(err);
    return err;
  }
  paneController()->mOtherGroupIDs = {PCModel::groupClassID(PCModel::kGroupTransform),
                                      PCModel::groupClassID(PCModel::kGroupDenoiseAI)};
  if (panes)
    panes->setPanesMoveable(QVCoreStackPaneRegistrations::panesMoveable(QVCoreStackPaneRegistrations::kDevelop));
  return 0;
}

namespace {
// The develop column's kinds in their fixed order, with the titles their panes stand under
// before a bundle binds them.
struct Kind {
  const QString& classID;
  const char* title;
};
const Kind kKinds[] = {{PCModel::kBundleColorTone, QT_TRANSLATE_NOOP("DPSubView", "Tone & Color")},
                       {PCModel::kBundleTransform, QT_TRANSLATE_NOOP("DPSubView", "Transform")},
                       {PCModel::kBundleDetails, QT_TRANSLATE_NOOP("DPSubView", "Details")},
                       {PCModel::kBundleLensCorrection, QT_TRANSLATE_NOOP("DPSubView", "Lens Correction")}};
}  // namespace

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
  // The registry goes with destroyPanels: the kinds are registered again each time.
  QVCoreStackPaneRegistrations::registerPanes(paneController(), QVCoreStackPaneRegistrations::kDevelop);
  // The transform pane edits the photo's transform bundle: one at its defaults (the identity) is
  // made for a photo that has none, so the pane's controls have something to change.
  QVCoreStackBundle* transform = nullptr;
  if (const int err = stack->makeTransformBundle(transform)) PC_LOG_FAILURE(err);
  for (QVCoreStackGroup* group : {stack->developGroup(), stack->transformGroup()}) {
    if (const int err = createPanelsForGroup(group, open)) {
      PC_LOG_FAILURE(err);
      return err;
    }
  }
  // The develop column is fixed: a kind whose bundle the photo does not hold yet (or that this
  // stack model cannot make yet) stands in it unbound, so the order is always the same.
  for (const Kind& kind : kKinds)
    paneController()->createUnboundPane(kind.classID, QCoreApplication::translate("DPSubView", kind.title), open);
  // The details are the tone and colour bundle's raw decode keys: their pane views that bundle.
  if (const int err = paneController()->bindViewPane(PCModel::kBundleDetails, stack->colorToneBundle()))
    PC_LOG_FAILURE(err);
  // So are the lens corrections, with the lens profile the bundle's state names.
  if (const int err = paneController()->bindViewPane(PCModel::kBundleLensCorrection, stack->colorToneBundle()))
    PC_LOG_FAILURE(err);
  fPanelsCreated = true;
  if (overallSettingsPane()) overallSettingsPane()->enableDisableControls();
  return 0;
}

int DPSubView::createPanelsForGroup(QVCoreStackGroup* group, bool open) {
  if (!group) return 0;
  for (int i = 0; i < group->numBundles(); ++i) {
    QVCoreStackBundle* bundle = group->bundleAtIndex(i);
    if (!bundle || !bundle->visible()) continue;
    int err = 0;
    if (QVCoreStackPane* pane = paneController()->paneWithBundleClassID(bundle->classID()))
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
    if (QVCoreStackPane* pane = paneController()->paneWithBundleClassID(bundle->classID()))
      return paneController()->reinitializePane(pane, bundle);
  return PCSubView::createPane(bundle, index, open);
}

int DPSubView::destroyPane(QVCoreStackBundle* bundle) {
  if (QVCoreStackPane* pane = paneController()->paneForBundle(bundle)) pane->shutdown();
  return 0;
}

bool DPSubView::hasGroupID(const QString& groupID) const {
  return groupID == PCModel::groupClassID(PCModel::kGroupDevelop) ||
         groupID == PCModel::groupClassID(PCModel::kGroupTransform) ||
         groupID == PCModel::groupClassID(PCModel::kGroupDenoiseAI);
}

QVCoreStackPaneOverallSettings* DPSubView::createOverallSettingsPane(QVCoreStackPaneCtrlr* panes) {
  return newOverallSettingsPane(panes);
}
