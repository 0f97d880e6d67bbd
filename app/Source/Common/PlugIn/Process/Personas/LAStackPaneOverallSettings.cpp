// The local persona's overall-settings pane.
#include "LAStackPaneOverallSettings.h"

#include <QShowEvent>
#include <QToolButton>

#include "HMPlaceTrace.h"
#include "HMUtils.h"
#include "IQVModuleCtrlr.h"
#include "KTZUndoStack.h"
#include "PCAIQuickMaskCategoryViewCtrlr.h"
#include "PCStackCtrlr.h"
#include "QVCoreStackBundle.h"
#include "QVCoreStackPaneCtrlr.h"
#include "QVCoreStatics.h"
#include "QVLog.h"

// Adds local adjustment layers from the pane's add button, either plain on a click or masked
// through a popup picker. Both routes first have adjustmentStack find the edit stack and make its
// adjustment group, then insert through the pane registry, so setPaneRegistry has to come before
// either can succeed. The picker is built at the first show, and a change of registry or a
// successful reinitialize refreshes it.
LAStackPaneOverallSettings::LAStackPaneOverallSettings(QWidget* parent) : QVCoreStackPaneOverallSettings(parent) {}

// The picker goes before the button that holds its popup.
LAStackPaneOverallSettings::~LAStackPaneOverallSettings() = default;

void LAStackPaneOverallSettings::setPaneRegistry(QVCoreStackPaneCtrlr* registry) {
  fRegistryOfPanes = registry;
  if (fPicker) fPicker->reinitialize();
}

void LAStackPaneOverallSettings::showEvent(QShowEvent* event) {
  QVCoreStackPaneOverallSettings::showEvent(event);
  // The base handles the event at each show, but what follows runs once: a second connect would
  // add two layers per click.
  if (fFirstShown) return;
  fFirstShown = true;
  // Once: the add button adds a layer (its shared handler settles the toggles first).
  connect(addButton(), &QToolButton::clicked, this, &LAStackPaneOverallSettings::onAddButtonClicked);
  if (HMUtils::startupTraceEnabled()) HMPlaceTrace::watch(addButton(), QStringLiteral("edit: add adjustment button"));
  // Its popup: a new adjustment masked by the picker's choice.
  IQVModuleCtrlr* controller = fRegistryOfPanes ? fRegistryOfPanes->controller() : nullptr;
  fPicker = std::make_unique<PCAIQuickMaskCategoryViewCtrlr>();
  if (fPicker->initializeOverallSettings(controller, addButton(), [this] { return addAdjustmentFromPicker(); }) != 0)
    return;
  if (const int err = fPicker->load(); err != 0 && err != 1007) QV_LOG_EVENT(err);
}

void LAStackPaneOverallSettings::onAddButtonClicked() { addAdjustmentLayer(); }

int LAStackPaneOverallSettings::adjustmentStack(PCStackCtrlr*& outStack) {
  QVCoreStackPaneCtrlr* registry = fRegistryOfPanes;
  // A missing registry, a missing stack and a stack of another kind all end as null here, so the
  // caller gets 1026 for the three alike.
  outStack = registry ? dynamic_cast<PCStackCtrlr*>(registry->mStackCtrlr) : nullptr;
  if (!outStack) {
    QV_LOG_EVENT(1026);
    return 1026;
  }
  QVCoreStackGroup* group = nullptr;
  const int err = outStack->makeAdjustmentGroup(group);
  if (err) QV_LOG_EVENT(err);
  return err;
}

int LAStackPaneOverallSettings::addAdjustmentLayer() {
  QVCoreStackPaneCtrlr* registry = fRegistryOfPanes;
  PCStackCtrlr* stack = nullptr;
  if (const int err = adjustmentStack(stack)) return err;
  // The registry needs no check: adjustmentStack has already returned 1026 for a null one. The two
  // null arguments leave the group and a ready-made bundle unnamed.
  const int err = registry->insertBundle(stack->newAdjustmentBundleID(), nullptr, nullptr);
  if (err != 0 && err != 1007) QV_LOG_EVENT(err);
  return err;
}

int LAStackPaneOverallSettings::addAdjustmentFromPicker() {
  QVCoreStackPaneCtrlr* registry = fRegistryOfPanes;
  if (!fPicker) {
    QV_LOG_EVENT(1026);
    return 1026;
  }
  PCStackCtrlr* stack = nullptr;
  if (const int err = adjustmentStack(stack)) return err;
  QVCoreStackBundle* made = nullptr;
  if (const int err = fPicker->createBundle(PCModel::groupClassID(PCModel::kGroupAdjustment),
                                            PCModel::kBundleAdjustmentNew, made)) {
    if (err != 1007) QV_LOG_EVENT(err);
    return err;
  }
  if (!made) return 0;
  // The holder spans the insertion, so the bundle stays alive until insertBundle has returned,
  // whatever its code.
  const QVRef<QVCoreStackBundle> held(made);
  const int err = registry->insertBundle(PCModel::kBundleAdjustmentNew, nullptr, made);
  if (err != 0 && err != 1007) QV_LOG_EVENT(err);
  return err;
}

int LAStackPaneOverallSettings::reinitialize(_QVCoreStackPaneParams& params) {
  const int err = QVCoreStackPaneOverallSettings::reinitialize(params);
  if (err != 0 && err != 1007) QV_LOG_EVENT(err);
  // After a failure, or 1007, the picker keeps its former state, as the pane was not rebound.
  if (err == 0 && fPicker) fPicker->reinitialize();
  return err;
}
