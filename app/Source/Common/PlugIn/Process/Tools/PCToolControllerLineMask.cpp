// The tool controller's line mask: its clicks and keys on the preview, its overlay and its bar.
#include <QKeyEvent>
#include <QMouseEvent>

#include "HMLineMaskToolCtrlr.h"
#include "HMToolManager.h"
#include "IQVModuleCtrlr.h"
#include "KTZHost.h"
#include "PCOptionsBarLineMask.h"
#include "PCToolController.h"
#include "QVCoreView.h"
#include "QVCoreViewController.h"

// Connects the line mask tool to the preview's events and to its options bar. When the tool
// becomes current it is handed the edit controller, the view, the bar and the stored feather and
// opacity, and only then shown. From there the bar's signals go to the tool, and the tool's
// changed callback writes its state back to the bar. Mouse and key events are passed on by type,
// and the tool's own answer says whether the event was used. The entry points look the tool up
// afresh and do nothing when there is none.
HMLineMaskToolCtrlr* PCToolController::lineMaskController() const {
  return previewTool<HMLineMaskToolCtrlr>(kKTZPreviewerToolLineMask);
}

void PCToolController::showLineMaskTool(bool current) {
  HMLineMaskToolCtrlr* tool = lineMaskController();
  if (!tool) return;
  if (!current) {
    // Leaving the tool gives a shape under way up: only Done makes a step.
    tool->setShown(false);
    return;
  }
  QVCoreView* view = preview();
  tool->setEditController(fController);
  tool->attachToView(view ? view->controller() : nullptr);
  // The bar is made at the first showing and kept, so its signals are connected once. Connecting
  // them at each showing would run an action several times for one click.
  if (!fLineMaskBar) {
    fLineMaskBar = new PCOptionsBarLineMask();
    fToolBars.append(fLineMaskBar.data());
    PCOptionsBarLineMask* bar = fLineMaskBar.data();
    // The connections carry the tool's name, not the pointer found above, because they outlive
    // this call.
    const auto with = [this](auto call) { return withTool<HMLineMaskToolCtrlr>(kKTZPreviewerToolLineMask, call); };
    connect(bar, &PCOptionsBarLineMask::paintModeChanged, this,
            with([](HMLineMaskToolCtrlr* t, int mode) { t->setPaintMode(mode); }));
    connect(bar, &PCOptionsBarLineMask::curvedChanged, this,
            with([](HMLineMaskToolCtrlr* t, bool on) { t->setCurved(on); }));
    // Feather and opacity are the tool's brush values, kept for the next session.
    connect(bar, &PCOptionsBarLineMask::featherChanged, this,
            [this](int v) { setToolBrushFeatherSize(kToolLineMask, v); });
    connect(bar, &PCOptionsBarLineMask::opacityChanged, this, [this](int v) { setToolBrushOpacity(kToolLineMask, v); });
    connect(bar, &PCOptionsBarLineMask::deletePointClicked, this,
            with([](HMLineMaskToolCtrlr* t) { t->deletePoint(); }));
    connect(bar, &PCOptionsBarLineMask::cancelClicked, this, with([](HMLineMaskToolCtrlr* t) { t->cancel(); }));
    connect(bar, &PCOptionsBarLineMask::doneClicked, this, with([](HMLineMaskToolCtrlr* t) { t->done(); }));
  }
  tool->setOptionsBar(fLineMaskBar.data());
  // Set ahead of the values below, so that a change the tool reports while taking them already
  // reaches the bar.
  tool->changed = [this] { syncLineMaskBar(); };
  tool->setFeather(fBrushes.entry(kToolLineMask).feather);
  tool->setOpacity(fBrushes.entry(kToolLineMask).opacity);
  tool->setShown(true);
  if (KTZHost* host = fController ? fController->host() : nullptr) host->setToolOptionsBar(fLineMaskBar);
}

void PCToolController::syncLineMaskBar() {
  HMLineMaskToolCtrlr* tool = lineMaskController();
  if (!tool || !fLineMaskBar) return;
  fLineMaskBar->updateLineMaskControls(tool->paintMode(), tool->curved(), tool->feather(), tool->opacity(), tool->editing(),
                                       tool->canComplete());
}

bool PCToolController::lineMask(QEvent* event) {
  HMLineMaskToolCtrlr* tool = lineMaskController();
  if (!tool) return false;
  switch (event->type()) {
    case QEvent::MouseButtonPress: {
      auto* mouse = static_cast<QMouseEvent*>(event);
      if (mouse->button() != Qt::LeftButton) return false;
      QVCoreView* view = preview();
      // Attached again at each press, so a shape is drawn on the view the preview has now. Moves
      // and releases go to the tool without attaching.
      tool->attachToView(view ? view->controller() : nullptr);
      return tool->mousePress(mouse->position());
    }
    case QEvent::MouseMove:
      return tool->mouseMove(static_cast<QMouseEvent*>(event)->position());
    case QEvent::MouseButtonRelease:
      return tool->mouseRelease(static_cast<QMouseEvent*>(event)->position());
    case QEvent::KeyPress:
      return tool->keyPress(static_cast<QKeyEvent*>(event)->key());
    default:
      return false;
  }
}
