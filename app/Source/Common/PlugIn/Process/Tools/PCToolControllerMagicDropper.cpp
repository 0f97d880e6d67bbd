// The tool controller's magic dropper: made with the tool manager, handed the preview's presses,
// moves and releases while it is current, and the warning for a spot without colour.
#include <QEvent>
#include <QMessageBox>
#include <QMouseEvent>

#include "HMToolManager.h"
#include "IQVModuleCtrlr.h"
#include "KTZPreviewerToolName.h"
#include "PCMagicDropperToolCtrlr.h"
#include "PCToolController.h"
#include "QVCoreView.h"
#include "QVCoreViewController.h"
#include "ZarvoMessageBox.h"

void PCToolController::setupMagicDropper() {
  // The module's own tool, not one the manager's factory makes.
  auto* magic = new PCMagicDropperToolCtrlr(fController);
  if (fToolManager->AddTool(magic, kKTZPreviewerToolMagicDropper2) == 0) {
    fMagicDropper = magic;
    connect(magic, &PCMagicDropperToolCtrlr::dropperOutOfRangeSignal, this,
            &PCToolController::magicDropperOutOfRangeSlot);
  }
  magic->Release();
}

bool PCToolController::magicDropper(QEvent* event) {
  const QEvent::Type type = event->type();
  if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove && type != QEvent::MouseButtonRelease)
    return false;
  QVCoreView* view = preview();
  if (!fMagicDropper || !view) return false;
  auto* mouse = static_cast<QMouseEvent*>(event);
  if (type == QEvent::MouseButtonPress) {
    if (mouse->button() != Qt::LeftButton) return false;
    // The dropper samples the view it is used on.
    if (fMagicDropper->viewController() != view->controller())
      fMagicDropper->Init(fToolManager->CursorChanger(), fController ? fController->host() : nullptr,
                          view->controller());
    fDragging = true;
    fMagicDropper->mousePressed(mouse->position());
    return true;
  }
  if (!fDragging) return false;
  if (type == QEvent::MouseMove) {
    fMagicDropper->mouseMoved(mouse->position());
  } else {
    fDragging = false;
    fMagicDropper->mouseReleased();
  }
  return true;
}

void PCToolController::magicDropperOutOfRangeSlot() {
  QVCoreView* view = preview();
  ZarvoMessageBox::question(view ? view->window() : nullptr, QString(),
                            tr("You have clicked on a color with low saturation in the original photo. Try clicking "
                               "on a more vivid area."),
                            QMessageBox::Ok, QMessageBox::NoButton);
}
