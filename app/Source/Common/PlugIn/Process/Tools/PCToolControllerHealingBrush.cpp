// The tool controller's healing brush: its bar's mode and Delete, its keys on the preview, and a
// heal's source or destination dragged, each edit one step through the edit controller.
#include <QKeyEvent>
#include <QMouseEvent>

#include "HMHealingBrushToolCtrlr.h"
#include "HMUtils.h"
#include "IQVModuleCtrlr.h"
#include "IPCMaskEditing.h"
#include "PCOptionsBarRetouchHeal.h"
#include "PCToolController.h"
#include "QVCoreView.h"

int PCToolController::healMode() const { return int(fHealing->healMode()); }

void PCToolController::setHealMode(int mode) {
  if (fController) fHealing->setSettings(fController->settings());
  fHealing->setHealMode(mode);
}

bool PCToolController::healKey(QEvent* event) {
  auto* key = static_cast<QKeyEvent*>(event);
  const bool deleting = key->key() == Qt::Key_Delete || key->key() == Qt::Key_Backspace;
  if (!deleting && key->key() != Qt::Key_Escape) return false;
  if (fHealing->dragging()) return false;
  refreshHeal();
  const int target = fHealing->target();
  if (target < 0) return false;
  // The key is the tool's while a heal is selected, before any shortcut of the window takes it.
  if (event->type() == QEvent::ShortcutOverride) {
    event->accept();
    return true;
  }
  if (!deleting) {
    // Escape: none selected until a press or a stroke selects one.
    fHealing->selectNone();
    if (fHealBar) fHealBar->setDeleteEnabled(false);
  } else {
    deleteHeal();
    return true;
  }
  if (QVCoreView* view = preview()) view->update();
  return true;
}

QVCoreStackBundle* PCToolController::selectedHealBundle() const {
  auto* controller = dynamic_cast<IPCMaskEditing*>(fController);
  if (!controller || fHealing->dragging()) return nullptr;
  refreshHeal();
  const void* target = fHealing->targetId();
  if (!target) return nullptr;
  for (const IPCMaskEditing::HealOnCanvas& on : controller->heals())
    if (on.bundle.get() == target) return on.bundle.get();
  return nullptr;
}

void PCToolController::deleteHeal() {
  auto* controller = dynamic_cast<IPCMaskEditing*>(fController);
  if (!controller || fHealing->dragging()) return;
  refreshHeal();
  if (!fHealing->targetId()) return;
  QVCoreStackBundle* bundle = selectedHealBundle();
  if (int err = bundle ? controller->deleteHeal(bundle) : 1026; err && HMUtils::startupTraceEnabled())
    HMUtils::extraLoggingForStartupCrash(QStringLiteral("edit: heal delete failed %1").arg(err));
  // The newest heal left becomes the one selected.
  syncHeal(true);
}

void PCToolController::flipHeal(bool horizontal) {
  auto* controller = dynamic_cast<IPCMaskEditing*>(fController);
  QVCoreStackBundle* bundle = controller ? selectedHealBundle() : nullptr;
  if (!bundle) return;
  if (int err = controller->flipHeal(bundle, horizontal); err && HMUtils::startupTraceEnabled())
    HMUtils::extraLoggingForStartupCrash(QStringLiteral("edit: heal flip failed %1").arg(err));
  syncHeal();
}

void PCToolController::restartHeal() {
  auto* controller = dynamic_cast<IPCMaskEditing*>(fController);
  QVCoreStackBundle* bundle = controller ? selectedHealBundle() : nullptr;
  if (!bundle) return;
  if (int err = controller->restartHeal(bundle); err && HMUtils::startupTraceEnabled())
    HMUtils::extraLoggingForStartupCrash(QStringLiteral("edit: heal restart failed %1").arg(err));
  // The source shown where it was picked.
  syncHeal();
}

bool PCToolController::canDeleteHeal() const {
  refreshHeal();
  return fHealing->shown();
}

void PCToolController::refreshHeal(bool takeLast) const {
  auto* controller = dynamic_cast<IPCMaskEditing*>(fController);
  std::vector<HMHealingBrushToolCtrlr::Heal> heals;
  int last = -1;
  if (controller)
    for (const IPCMaskEditing::HealOnCanvas& on : controller->heals(&last))
      heals.push_back({on.destination, on.source, on.radius, on.bundle.get()});
  fHealing->update(heals, last, takeLast);
  if (fHealBar) fHealBar->setDeleteEnabled(fHealing->shown());
}

void PCToolController::syncHeal(bool takeLast) {
  refreshHeal(takeLast);
  if (QVCoreView* view = preview()) view->update();
}

bool PCToolController::healSourceDrag(const BrushEvent& brushed, double slop) {
  const QEvent::Type type = brushed.mouse ? brushed.mouse->type() : QEvent::None;
  // An undo or redo since the last look may have taken the heal away or moved its source.
  if (!fHealing->dragging()) refreshHeal();
  if (type == QEvent::MouseButtonPress) {
    // Alt or Ctrl with the press sets a source for the next stroke instead.
    if (brushed.mouse->button() != Qt::LeftButton ||
        (brushed.mouse->modifiers() & (Qt::AltModifier | Qt::ControlModifier)))
      return false;
    if (!fHealing->press(brushed.canvas, slop)) return false;
    if (HMUtils::startupTraceEnabled())
      HMUtils::extraLoggingForStartupCrash(
          QStringLiteral("edit: heal drag %1")
              .arg(fHealing->draggedPart() == HMHealingBrushToolCtrlr::Part::kSource ? QStringLiteral("source")
                                                                                      : QStringLiteral("destination")));
    return true;
  }
  if (!fHealing->dragging()) return false;
  if (type == QEvent::MouseMove) {
    fHealing->move(brushed.canvas);
    if (QVCoreView* view = preview()) view->update();
    return true;
  }
  HMHealingBrushToolCtrlr::Heal moved;
  const void* target = fHealing->targetId();
  if (fHealing->release(brushed.canvas, moved) && target) {
    // The heal dragged, found again by its bundle (compared, never followed, until found).
    QVCoreStackBundle* bundle = nullptr;
    for (const IPCMaskEditing::HealOnCanvas& on : brushed.controller->heals())
      if (on.bundle.get() == target) bundle = on.bundle.get();
    const int err = bundle ? brushed.controller->moveHeal(bundle, moved.destination, moved.source) : 1026;
    if (err && HMUtils::startupTraceEnabled())
      HMUtils::extraLoggingForStartupCrash(QStringLiteral("edit: heal move failed %1").arg(err));
  }
  syncHeal();
  return true;
}
