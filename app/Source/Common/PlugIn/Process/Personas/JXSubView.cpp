// The sky sub-view.
#include "JXSubView.h"

#include <QCoreApplication>

#include "HMConstants.h"
#include "HMUtils.h"
#include "IQVModuleCtrlr.h"
#include "PCEditDocsLog.h"
#include "PCEmitter.h"
#include "PCModalRun.h"
#include "PCStackCtrlr.h"
#include "QVCoreStackBundleSky.h"
#include "QVCoreStackGroupSky.h"
#include "QVCoreStackPane.h"
#include "QVCoreStackPaneCtrlr.h"
#include "QVCoreStackPaneRegistrations.h"
#include "QVCoreStatics.h"
#include "ZarvoPane.h"
#include "ZarvoPanes.h"

// Fills the sky column of the edit view and makes a sky bundle for a photo that has none. The
// column is set up by initialize, then createPanels gets the sky group from the stack and gives
// its bundles their panes; reload may take all this down and run it again. Code 1007 ends a step
// and is returned like any failure, but is not logged here.
JXSubView::JXSubView()
    : PCSubView(HMConstants::kQVKTZPluginIDZandrel, PCModel::groupClassID(PCModel::kGroupSky),
                kKTZOverallSettingsPaneSkyReplacement) {}

int JXSubView::initialize(ZarvoPanes* overallSettings, ZarvoPanes* panes, IQVModuleCtrlr* controller) {
  if (const int err = PCSubView::initialize(overallSettings, panes, controller)) {
    if (err != 1007) PC_LOG_FAILURE(err);
    return err;
  }
  // Both columns are kept because reload has to pass them to initialize again.
  fOverallColumn = overallSettings;
  fColumn = panes;
  if (panes) panes->setPanesMoveable(false);
  paneController()->mOrderByPaneID = false;
  QVCoreStackPaneRegistrations::registerPanes(paneController(), QVCoreStackPaneRegistrations::kSky);
  return 0;
}

int JXSubView::createPanels(bool open) {
  // The base always gets false; the caller's open applies only to the panes made further down.
  if (const int err = PCSubView::createPanels(false)) {
    if (err != 1007) PC_LOG_FAILURE(err);
    return err;
  }
  if (fPanelsCreated) return 0;
  auto* stack = controller() ? dynamic_cast<PCStackCtrlr*>(controller()->stackCtrlr()) : nullptr;
  if (!stack) {
    PC_LOG_FAILURE(1026);
    // Reports success after logging, but leaves fPanelsCreated unset, so a later call can still
    // fill the column.
    return 0;
  }
  // The registry goes with destroyPanels: registered again (kept when present).
  QVCoreStackPaneRegistrations::registerPanes(paneController(), QVCoreStackPaneRegistrations::kSky);
  QVCoreStackGroupSky* group = nullptr;
  if (const int err = stack->makeSkyGroup(group)) {
    if (err != 1007) PC_LOG_FAILURE(err);
    return err;
  }
  for (int i = 0; i < group->numBundles(); ++i) {
    QVCoreStackBundle* bundle = group->bundleAtIndex(i);
    // Keeps a bundle from getting a second pane. After a failure part way through, fPanelsCreated
    // is still unset, so the next call runs this loop again and makes only the panes that are
    // lacking.
    if (paneController()->paneForBundle(bundle)) continue;
    if (const int err = paneController()->createPane(bundle, -1, open)) {
      if (err != 1007) PC_LOG_FAILURE(err);
      return err;
    }
  }
  // Remembered for reload, which chooses between a full rebuild and the base's reload by it.
  fGroupWasPreset = group->isPreset();
  fPanelsCreated = true;
  return 0;
}

// If the group was a preset when the panels were last made, the column is hidden, destroyed, set
// up, filled and shown again before the base reloads. The order matters, since each step works on
// what the one before left. Any code other than 0 ends the reload at once, 1007 included, and the
// base's reload is then not reached.
int JXSubView::reload(bool rebuild) {
  if (fGroupWasPreset) {
    const auto step = [](int err) {
      if (err != 0 && err != 1007) PC_LOG_FAILURE(err);
      return err;
    };
    if (const int err = step(hidePanels())) return err;
    if (const int err = step(destroyPanels())) return err;
    if (const int err = step(initialize(fOverallColumn, fColumn, controller()))) return err;
    if (const int err = step(createPanels(false))) return err;
    if (const int err = step(showPanels())) return err;
  }
  if (const int err = PCSubView::reload(rebuild)) {
    if (err != 1007) PC_LOG_FAILURE(err);
    return err;
  }
  return 0;
}

int JXSubView::createPane(QVCoreStackBundle* bundle, int index, bool open) {
  const int err = PCSubView::createPane(bundle, index, open);
  QVCoreStackPaneCtrlr* panes = paneController();
  // When the column holds exactly one pane after the call, the selected pane is scrolled into
  // view. The base's code is returned unchanged either way.
  if (panes && panes->panesCount() == 1)
    if (QVCoreStackPane* selected = panes->getSelectedPane()) panes->ensurePaneVisible(selected->pane());
  return err;
}

int JXSubView::destroyPane(QVCoreStackBundle* bundle) {
  if (const int err = PCSubView::destroyPane(bundle)) {
    if (err != 1007) PC_LOG_FAILURE(err);
    return err;
  }
  // Counted after the base has removed the pane: going from one to none selects the pan and zoom
  // tool, going from two to one leaves the tool alone.
  if (paneController() && paneController()->panesCount() == 0 && controller())
    if (PCEmitter* hub = controller()->emitter()) emit hub->selectPanAndZoomTool();
  return 0;
}

bool JXSubView::swappingProgress(int command) {
  // Keeps its value between calls and is shared by all sky sub-views. The trace below tests it
  // before this step is carried out, so it sees what earlier steps left.
  static int run = 0;
  if (command == 1 && run != 0 && HMUtils::startupTraceEnabled())
    HMUtils::extraLoggingForStartupCrash(QStringLiteral("edit: progress Swapping Sky..."));
  return PCModalRun::stepProgress(command, QCoreApplication::translate("QObject", "Swapping Sky..."), run);
}

int JXSubView::initalizeSkyIfNecessary(IQVModuleCtrlr* controller) {
  QVCoreStackPaneCtrlr* panes = paneController();
  auto* stack = controller ? dynamic_cast<PCStackCtrlr*>(controller->stackCtrlr()) : nullptr;
  if (!panes || !stack) return 0;
  QVCoreStackGroupSky* group = stack->skyGroup();
  // A group that already has a bundle is left alone, so repeated calls do not add a second sky.
  if (group && group->numBundles() > 0) return 0;
  // A photo opened before its column was filled has no sky group yet: made here.
  if (!group)
    if (const int err = stack->makeSkyGroup(group)) {
      if (err != 1007) PC_LOG_FAILURE(err);
      return err;
    }
  QVCoreStackBundleSky* made = nullptr;
  const int err = group->zandrel(stack, 0, made, &JXSubView::swappingProgress);
  if (err != 0) {
    if (err != 1007) PC_LOG_FAILURE(err);
    // A bundle can have been handed out even though the call failed, so its reference is released
    // on this path too.
    if (made) made->Release();
    return err;
  }
  const int inserted = made ? panes->insertBundle(PCModel::kBundleSky, group, made) : 0;
  // Released only after insertBundle has had the bundle, because this reference keeps it alive
  // until then.
  if (made) made->Release();
  if (inserted != 0 && inserted != 1007) PC_LOG_FAILURE(inserted);
  if (HMUtils::startupTraceEnabled())
    HMUtils::extraLoggingForStartupCrash(
        QStringLiteral("sky: swapped %1 panes %2").arg(inserted).arg(panes->panesCount()));
  // The code of the insertion, 1007 included; 0 also when no bundle was made.
  return inserted;
}
