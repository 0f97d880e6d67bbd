// The sub-view base: the pane controller's binding, the overall-settings pane, single panes.
#include "PCSubView.h"

#include "IQVModuleCtrlr.h"
#include "PCController.h"
#include "PCEditDocsLog.h"
#include "PCStackCtrlr.h"
#include "QVCoreStackBundle.h"
#include "QVCoreStackBundleInfo.h"
#include "QVCoreStackCtrlr.h"
#include "QVCoreStackGroup.h"
#include "QVCoreStackPaneCtrlr.h"
#include "QVCoreStackPaneOverallSettings.h"
#include "ZarvoPanes.h"

// Keeps one personality's column of panes and its overall-settings pane in step with the
// controller's stack. initialize hands the controller's stack and undo stack to a pane controller
// that lives as long as this object, and the pane calls are forwarded to it. The overall pane is
// made on the first createPanels and rebound afterwards from a freshly built record. Subclasses
// with movable columns fill them through createPanesOfGroup, whose fPanelsCreated flag decides
// whether reloadMovableColumn goes on to follow the stack. initialize has to come first, since the
// other calls use what it stores.
PCSubView::PCSubView(const QString& personalityID, const QString& groupID, KTZOverallSettingsPane kind)
    : fPaneCtrlr(new QVCoreStackPaneCtrlr()), fKind(kind), fPersonalityID(personalityID), fGroupID(groupID) {}

PCSubView::~PCSubView() {
  fPaneCtrlr->Release();
  // The pane lives in its column, which the view's widget tree owns; one never shown goes here.
  if (fOverallPane && !fOverallPane->parent()) delete fOverallPane;
}

int PCSubView::initialize(ZarvoPanes* overallSettings, ZarvoPanes* panes, IQVModuleCtrlr* controller) {
  fOverallColumn = overallSettings;
  fPanes = panes;
  fController = controller;
  fPaneCtrlr->mStackCtrlr = controller ? controller->stackCtrlr() : nullptr;
  fPaneCtrlr->mUndoStack = controller ? controller->undoStack() : nullptr;
  fPaneCtrlr->mGroupID = fGroupID;
  fPaneCtrlr->mPanes = panes;
  fPaneCtrlr->mPluginID = fPersonalityID;
  fPaneCtrlr->setController(controller);
  return 0;
}

int PCSubView::showPanels() {
  fPaneCtrlr->showPanels();
  if (fOverallPane) fOverallPane->enableDisableControls();
  fPanelsShown = true;
  return 0;
}

int PCSubView::hidePanels() {
  fPaneCtrlr->hidePanels();
  fPanelsShown = false;
  return 0;
}

// A null from createOverallSettingsPane, as in the base, is no failure: the sub-view just has no
// overall pane. Without an overall column the new pane is kept but placed nowhere, and the
// destructor then deletes it.
int PCSubView::createPanels(bool open) {
  (void)open;
  if (fOverallPane) {
    reinitializeOverallSettingsPane(fPaneCtrlr);
    return 0;
  }
  fOverallPane = createOverallSettingsPane(fPaneCtrlr);
  if (!fOverallPane) return 0;
  if (fOverallColumn) fOverallColumn->addControlsWidget(fOverallPane);
  return 0;
}

// fOverallPane is not cleared here, so while the widget exists the next createPanels rebinds it
// and makes no second one. Clearing fPanelsCreated stops reloadMovableColumn from syncing panes
// until the column is filled again.
int PCSubView::destroyPanels() {
  fPaneCtrlr->destroyPanels();
  if (fOverallPane) fOverallPane->shutdown();
  fPanelsCreated = false;
  return 0;
}

// Runs initialize again with the stored columns, reading the stack from the controller and not
// from the argument. The overall pane is not rebound here; reload or another createPanels does
// that.
int PCSubView::stackChanged(PCStackCtrlr* stack) {
  (void)stack;
  return initialize(fOverallColumn, fPanes, fController);
}

int PCSubView::reload(bool rebuild) {
  if (const int err = fPaneCtrlr->reinitializePanes()) {
    PC_LOG_FAILURE(err);
    return err;
  }
  reinitializeOverallSettingsPane(fPaneCtrlr);
  if (rebuild) {
    // Cleared before the virtual createPanels, so a filling that fails halfway leaves the column
    // marked as not made. The base createPanels does not set it again; createPanesOfGroup does.
    fPanelsCreated = false;
    if (const int err = createPanels(true)) {
      PC_LOG_FAILURE(err);
      return err;
    }
  }
  return 0;
}

int PCSubView::createPane(QVCoreStackBundle* bundle, int index, bool open) {
  if (!bundle) {
    PC_LOG_FAILURE(1026);
    return 1026;
  }
  if (const int err = fPaneCtrlr->createPane(bundle, index, open)) {
    PC_LOG_FAILURE(err);
    return err;
  }
  // The overall pane's controls are refreshed only after the pane controller has succeeded; on an
  // error they stay as they were.
  if (fOverallPane) fOverallPane->enableDisableControls();
  return 0;
}

int PCSubView::destroyPane(QVCoreStackBundle* bundle) {
  if (!bundle) {
    PC_LOG_FAILURE(1026);
    return 1026;
  }
  if (const int err = fPaneCtrlr->destroyPane(bundle)) {
    PC_LOG_FAILURE(err);
    return err;
  }
  if (fOverallPane) fOverallPane->enableDisableControls();
  return 0;
}

void PCSubView::reloadPane(QVCoreStackBundle* bundle) { fPaneCtrlr->reloadPane(bundle); }

int PCSubView::movePane(QVCoreStackBundle* bundle, int index) {
  if (!bundle) {
    PC_LOG_FAILURE(1026);
    return 1026;
  }
  return fPaneCtrlr->movePane(bundle, index);
}

int PCSubView::deactivate() {
  if (fOverallPane) fOverallPane->setEnabled(false);
  return 0;
}

int PCSubView::activate() {
  if (fOverallPane) fOverallPane->setEnabled(true);
  return 0;
}

void PCSubView::setSoloMode(bool solo) {
  if (fPanes) fPanes->setSoloPaneEnabled(solo);
}

// Does nothing when the controller is null or not a PCController, when it has no stack, or when
// the stack has no valid info for the bundle's class in this group.
void PCSubView::showFilterCategoryOf(QVCoreStackBundle* bundle) {
  auto* controller = dynamic_cast<PCController*>(fController);
  QVCoreStackCtrlr* stack = controller ? controller->stackCtrlr() : nullptr;
  if (!stack || !bundle) return;
  const QVCoreStackBundleInfo info = stack->bundleInfoWithClassID(fGroupID, bundle->classID());
  if (info.valid) controller->showFilterCategory(info.styleCategoryName);
}

// Stops at the first failure and keeps the panes already made. With bundles A, B and C and a
// failure at B, A keeps its pane and fPanelsCreated is not set; the next call skips A and resumes
// at B. A null group makes no pane but still counts as filled.
int PCSubView::createPanesOfGroup(QVCoreStackGroup* group, bool open) {
  for (int i = 0; group && i < group->numBundles(); ++i) {
    QVCoreStackBundle* bundle = group->bundleAtIndex(i);
    if (!bundle || paneController()->paneForBundle(bundle)) continue;
    if (const int err = paneController()->createPane(bundle, -1, open)) {
      PC_LOG_FAILURE(err);
      return err;
    }
  }
  if (overallSettingsPane()) overallSettingsPane()->enableDisableControls();
  fPanelsCreated = true;
  return 0;
}

int PCSubView::reloadMovableColumn(bool rebuild) {
  // The qualified call skips a subclass's own reload, which could otherwise call back into this
  // method without end. createPanels inside it is still virtual, so a rebuild can refill the
  // column and set fPanelsCreated before the test below.
  if (const int err = PCSubView::reload(rebuild)) {
    PC_LOG_FAILURE(err);
    return err;
  }
  if (!fPanelsCreated) return 0;
  if (const int err = paneController()->syncWithStack()) {
    PC_LOG_FAILURE(err);
    return err;
  }
  if (overallSettingsPane()) overallSettingsPane()->enableDisableControls();
  return 0;
}

int PCSubView::createPaneShowingCategory(QVCoreStackBundle* bundle, int index, bool open, bool placeholderShowsAll) {
  auto* controller = dynamic_cast<PCController*>(fController);
  if (!controller) {
    PC_LOG_FAILURE(1026);
    return 0;
  }
  // This also guards the lines below: a null bundle comes back as 1026 here, before isPlaceholder
  // is called on it.
  if (const int err = PCSubView::createPane(bundle, index, open)) {
    PC_LOG_FAILURE(err);
    return err;
  }
  if (bundle->isPlaceholder()) {
    if (placeholderShowsAll) controller->showFilterCategories();
  } else {
    showFilterCategoryOf(bundle);
  }
  return 0;
}

_QVCoreStackPaneOverallSettingsParams PCSubView::overallSettingsParams(QVCoreStackPaneCtrlr* panes) {
  _QVCoreStackPaneOverallSettingsParams params;
  params.filtersMode = true;
  params.undoStack = fController ? fController->undoStack() : nullptr;
  params.moduleCtrlr = fController;
  params.paneRegistry = panes;
  params.stackCtrlr = fController ? fController->stackCtrlr() : nullptr;
  return params;
}

// The record comes from the virtual overallSettingsParams, so a subclass's override takes effect
// here too. The pane has no parent yet; createPanels puts it in the column.
QVCoreStackPaneOverallSettings* PCSubView::newOverallSettingsPane(QVCoreStackPaneCtrlr* panes) {
  auto* pane = new QVCoreStackPaneOverallSettings();
  pane->initialize(overallSettingsParams(panes));
  return pane;
}

void PCSubView::reinitializeOverallSettingsPane(QVCoreStackPaneCtrlr* panes) {
  if (fOverallPane) fOverallPane->reinitialize(overallSettingsParams(panes));
}
