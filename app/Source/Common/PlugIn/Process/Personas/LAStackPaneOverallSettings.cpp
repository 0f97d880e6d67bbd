// The local persona's overall-settings pane.
#include "LAStackPaneOverallSettings.h"

#include <QShowEvent>
#include <QToolButton>

#include "HMPlaceTrace.h"
#include "HMUtils.h"
#include "KTZUndoStack.h"
#include "PCStackCtrlr.h"
#include "QVCoreStackPaneCtrlr.h"
#include "QVLog.h"

LAStackPaneOverallSettings::LAStackPaneOverallSettings(QWidget* parent) : QVCoreStackPaneOverallSettings(parent) {}

LAStackPaneOverallSettings::~LAStackPaneOverallSettings() = default;

void LAStackPaneOverallSettings::showEvent(QShowEvent* event) {
  QVCoreStackPaneOverallSettings::showEvent(event);
  if (fFirstShown) return;
  fFirstShown = true;
  // Once: the add button adds a layer (its shared handler settles the toggles first).
  connect(addButton(), &QToolButton::clicked, this, &LAStackPaneOverallSettings::onAddButtonClicked);
  if (HMUtils::startupTraceEnabled()) HMPlaceTrace::watch(addButton(), QStringLiteral("edit: add adjustment button"));
}

void LAStackPaneOverallSettings::onAddButtonClicked() { addAdjustmentLayer(); }

int LAStackPaneOverallSettings::addAdjustmentLayer() {
  QVCoreStackPaneCtrlr* registry = fRegistryOfPanes;
  auto* stack = registry ? dynamic_cast<PCStackCtrlr*>(registry->mStackCtrlr) : nullptr;
  if (!stack) {
    QV_LOG_EVENT(1026);
    return 1026;
  }
  QVCoreStackGroup* group = nullptr;
  if (const int err = stack->makeAdjustmentGroup(group)) {
    QV_LOG_EVENT(err);
    return err;
  }
  const int err = registry->insertBundle(stack->newAdjustmentBundleID(), nullptr, nullptr);
  if (err != 0 && err != 1007) QV_LOG_EVENT(err);
  KTZUndoStack* undo = registry->mUndoStack;
  if (err == 0 && undo && HMUtils::startupTraceEnabled())
    HMUtils::extraLoggingForStartupCrash(QStringLiteral("edit: history ") + undo->text(undo->index() - 1));
  return err;
}

int LAStackPaneOverallSettings::reinitialize(_QVCoreStackPaneParams& params) {
  const int err = QVCoreStackPaneOverallSettings::reinitialize(params);
  if (err != 0 && err != 1007) QV_LOG_EVENT(err);
  return err;
}
