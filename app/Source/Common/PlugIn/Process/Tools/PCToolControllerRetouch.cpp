// The placeholder tool controller's retouch brushes: a press, drag and release on the preview
// made one heal, blemish, clone or erase stroke of the target layer through the edit controller.
#include <QKeyEvent>
#include <QMetaObject>
#include <QMouseEvent>

#include <cmath>

#include "HMHealingBrushToolCtrlr.h"
#include "HMHostConfig.h"
#include "HMRetouchToolCtrlrBase2.h"
#include "HMRetouchToolCtrlrClone2.h"
#include "HMUtils.h"
#include "IPCMaskEditing.h"
#include "IQVModuleCtrlr.h"
#include "PCMaskBrushOptionsBar.h"
#include "PCOptionsBarDovraEraser.h"
#include "PCOptionsBarRetouchHeal.h"
#include "PCToolController.h"
#include "QVCoreStatics.h"
#include "QVCoreView.h"
#include "QVCoreViewController.h"
#include "ZarvoMainWindow.h"
#include "ZarvoMessageBox.h"

bool PCToolController::visualizeDust() const { return fController && fController->visualizeDust(); }

void PCToolController::setVisualizeDust(bool on) {
  if (fController) fController->setVisualizeDust(on);
}

void PCToolController::didChangeVisualizeDust(bool on) {
  syncRetouchBars();
  if (HMUtils::startupTraceEnabled())
    HMUtils::extraLoggingForStartupCrash(QStringLiteral("edit: visualize dust %1").arg(on ? 1 : 0));
}

void PCToolController::syncRetouchBars() {
  if (fRetouchBrushBar) fRetouchBrushBar->sync();
  if (fHealBar) fHealBar->sync();
}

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
    fHealNoneSelected = true;
    fHealing->setHeals(fHealing->heals(), -1);
    if (fHealBar) fHealBar->setDeleteEnabled(false);
  } else {
    deleteHeal();
    return true;
  }
  if (QVCoreView* view = preview()) view->update();
  return true;
}

void PCToolController::deleteHeal() {
  auto* controller = dynamic_cast<IPCMaskEditing*>(fController);
  if (!controller || fHealing->dragging()) return;
  refreshHeal();
  const int target = fHealing->target();
  if (target < 0) return;
  QVCoreStackBundle* bundle = nullptr;
  for (const IPCMaskEditing::HealOnCanvas& on : controller->heals())
    if (size_t(target) < fHealIds.size() && on.bundle.get() == fHealIds[size_t(target)]) bundle = on.bundle.get();
  if (int err = bundle ? controller->deleteHeal(bundle) : 1026; err && HMUtils::startupTraceEnabled())
    HMUtils::extraLoggingForStartupCrash(QStringLiteral("edit: heal delete failed %1").arg(err));
  // The newest heal left becomes the one selected.
  syncHeal(true);
}

bool PCToolController::canDeleteHeal() const {
  refreshHeal();
  return fHealing->shown();
}

HMRetouchToolCtrlrBase2& PCToolController::retouchStroke(toolEnumerations tool) {
  if (tool == kToolCloneStamp) return *fClone;
  return *fRetouchStroke;
}

bool PCToolController::retouchBrush(QEvent* event) {
  if (fCurrentTool == kToolHealingBrush &&
      (event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride))
    return healKey(event);
  BrushEvent brushed;
  if (!brushEvent(event, brushed)) return false;
  const QEvent::Type type = event->type();
  IPCMaskEditing* controller = brushed.controller;
  QVCoreViewController* viewController = brushed.view;
  QMouseEvent* mouse = brushed.mouse;
  const QPointF canvas = brushed.canvas;
  const float mag = viewController->effectiveMag() > 0.0f ? viewController->effectiveMag() : 1.0f;
  // The size is on the screen: at 50 % a stroke covers twice as many of the photo's pixels.
  const double radius = 0.5 * double(fRetouchBrushSize) / double(mag);
  const bool sourced = fCurrentTool == kToolCloneStamp || fCurrentTool == kToolHealingBrush;
  // The healing brush's handles stay a few screen pixels wide at any scale.
  if (fCurrentTool == kToolHealingBrush && healSourceDrag(brushed, 4.0 / double(mag))) return true;
  HMRetouchToolCtrlrBase2& stroke = retouchStroke(fCurrentTool);
  if (type == QEvent::MouseButtonPress) {
    if (mouse->button() != Qt::LeftButton) return false;
    // Alt+click, or Ctrl+click where the window manager takes Alt with the mouse.
    const bool anchorPick = sourced && (mouse->modifiers() & (Qt::AltModifier | Qt::ControlModifier));
    if (fCurrentTool == kToolCloneStamp) {
      // The clone stamp copies from the source the user set, never one of its own choosing.
      QPointF from;
      const HMRetouchToolCtrlrClone2::Press press = fClone->startCloneStroke(canvas, anchorPick, from);
      if (press == HMRetouchToolCtrlrClone2::Press::kNeedsAnchor) askCloneSource();
    } else if (anchorPick) {
      stroke.setAnchor(canvas);
    } else {
      stroke.beginStroke(canvas);
    }
    if (anchorPick && HMUtils::startupTraceEnabled())
      HMUtils::extraLoggingForStartupCrash(
          QStringLiteral("edit: retouch source %1 %2").arg(int(canvas.x())).arg(int(canvas.y())));
    return true;
  }
  if (!stroke.stroking()) return type != QEvent::MouseMove;
  if (type == QEvent::MouseMove) {
    stroke.addPoint(canvas, radius);
    return true;
  }
  const QVector<QPointF> path = stroke.endStroke(canvas, radius);
  QString kind = PCModel::kBundleRetouchBlemish;
  if (fCurrentTool == kToolCloneStamp) kind = PCModel::kBundleRetouchClone;
  if (fCurrentTool == kToolHealingBrush) kind = PCModel::kBundleRetouchHeal;
  if (fCurrentTool == kToolEraseBrush) kind = PCModel::kBundleRetouchErase;
  // The source set by Alt+click is the first stroke's; the strokes after it keep its offset.
  QPointF source;
  const bool hasSource = sourced && stroke.sourceFor(path.front(), source);
  IPCMaskEditing::RetouchBrush brush;
  brush.radius = float(radius);
  brush.feather = float(fRetouchBrushFeather) / 100.0f;
  brush.opacity = float(fRetouchBrushOpacity) / 100.0f;
  if (fCurrentTool == kToolHealingBrush) {
    fHealing->setSettings(fController->settings());
    brush.healMode = int(fHealing->healMode());
  }
  if (fCurrentTool == kToolEraseBrush) brush.inpaintType = fEraseBar && fEraseBar->legacyInpaint() ? 0 : 1;
  const int err = controller->applyRetouchStroke(kind, path, brush, hasSource ? &source : nullptr);
  if (err && HMUtils::startupTraceEnabled())
    HMUtils::extraLoggingForStartupCrash(QStringLiteral("edit: retouch %1 failed %2").arg(kind).arg(err));
  if (fCurrentTool == kToolHealingBrush) syncHeal(err == 0);
  return true;
}

void PCToolController::refreshHeal(bool takeLast) const {
  auto* controller = dynamic_cast<IPCMaskEditing*>(fController);
  std::vector<HMHealingBrushToolCtrlr::Heal> heals;
  fHealIds.clear();
  int last = -1;
  if (controller)
    for (const IPCMaskEditing::HealOnCanvas& on : controller->heals(&last)) {
      heals.push_back({on.destination, on.source, on.radius});
      fHealIds.push_back(on.bundle.get());
    }
  // The heal selected stays so while it is there; else the one painted last, unless Escape left
  // none selected since.
  int target = -1;
  const int kept = fHealing->target();
  if (takeLast || kept >= 0) fHealNoneSelected = false;
  if (!takeLast && kept >= 0 && size_t(kept) < fHealSelected.size())
    for (size_t i = 0; i < fHealIds.size(); ++i)
      if (fHealIds[i] == fHealSelected[size_t(kept)]) target = int(i);
  if (target < 0 && !fHealNoneSelected) target = last;
  fHealing->setHeals(heals, target);
  fHealSelected = fHealIds;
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
  const int target = fHealing->target();
  if (fHealing->release(brushed.canvas, moved) && target >= 0 && size_t(target) < fHealIds.size()) {
    // The heal dragged, found again by its bundle (compared, never followed, until found).
    QVCoreStackBundle* bundle = nullptr;
    for (const IPCMaskEditing::HealOnCanvas& on : brushed.controller->heals())
      if (on.bundle.get() == fHealIds[size_t(target)]) bundle = on.bundle.get();
    const int err = bundle ? brushed.controller->moveHeal(bundle, moved.destination, moved.source) : 1026;
    if (err && HMUtils::startupTraceEnabled())
      HMUtils::extraLoggingForStartupCrash(QStringLiteral("edit: heal move failed %1").arg(err));
  }
  syncHeal();
  return true;
}

void PCToolController::askCloneSource() {
  if (HMUtils::startupTraceEnabled())
    HMUtils::extraLoggingForStartupCrash(QStringLiteral("edit: retouch clone needs a source"));
  // After the press has been handled: the box's own event loop does not run inside the filter.
  QMetaObject::invokeMethod(
      this,
      [] {
        ZarvoMessageBox::warning(
            ZarvoMainWindow::activeWindow(), HMHostConfig::sharedInstance()->productName(),
            tr("The clone brush requires an anchor point. Please (option-click) to select an anchor point first."),
            ZarvoMessageBox::Ok, ZarvoMessageBox::NoButton);
      },
      Qt::QueuedConnection);
}
