// The tool controller's mask bug: its events on the preview, its overlay and its bar.
#include <QKeyEvent>
#include <QMouseEvent>

#include "HMMaskBugToolCtrlr2.h"
#include "HMSettings.h"
#include "HMToolManager.h"
#include "IQVModuleCtrlr.h"
#include "KTZHost.h"
#include "PCMaskBugOptionsBar.h"
#include "PCToolController.h"
#include "QVCoreView.h"
#include "QVCoreViewController.h"

KTZToolCtrlrBase* PCToolController::previewToolOf(KTZPreviewerToolName code) const {
  return fToolManager ? fToolManager->GetTool(code) : nullptr;
}

HMMaskBugToolCtrlr2* PCToolController::maskBugController() const {
  return previewTool<HMMaskBugToolCtrlr2>(kKTZPreviewerToolMaskBug2);
}

void PCToolController::showMaskBugTool(bool current) {
  HMMaskBugToolCtrlr2* tool = maskBugController();
  if (!tool) return;
  if (!current) {
    tool->setShown(false);
    return;
  }
  QVCoreView* view = preview();
  tool->setEditController(fController);
  tool->attachToView(view ? view->controller() : nullptr);
  KTZHost* host = fController ? fController->host() : nullptr;
  if (!fMaskBugBar) {
    fMaskBugBar = new PCMaskBugOptionsBar();
    fToolBars.append(fMaskBugBar.data());
    PCMaskBugOptionsBar* bar = fMaskBugBar.data();
    const auto with = [this](auto call) { return withTool<HMMaskBugToolCtrlr2>(kKTZPreviewerToolMaskBug2, call); };
    connect(bar, &PCMaskBugOptionsBar::bugPresetChanged, this,
            with([](HMMaskBugToolCtrlr2* t, int preset) { t->setPreset(preset); }));
    connect(bar, &PCMaskBugOptionsBar::opacityChanging, this,
            with([](HMMaskBugToolCtrlr2* t, int value) { t->setMaskOpacity(value, false); }));
    connect(bar, &PCMaskBugOptionsBar::opacityChanged, this,
            with([](HMMaskBugToolCtrlr2* t, int value) { t->setMaskOpacity(value); }));
    connect(bar, &PCMaskBugOptionsBar::featherChanging, this,
            with([](HMMaskBugToolCtrlr2* t, int value) { t->setFeatherSize(value, false); }));
    connect(bar, &PCMaskBugOptionsBar::featherChanged, this,
            with([](HMMaskBugToolCtrlr2* t, int value) { t->setFeatherSize(value); }));
    connect(bar, &PCMaskBugOptionsBar::bugShapeChanged, this,
            with([](HMMaskBugToolCtrlr2* t, QVPreviewBugShape shape) { t->setShape(shape); }));
    connect(bar, &PCMaskBugOptionsBar::addBugClicked, this, with([](HMMaskBugToolCtrlr2* t) { t->addBugAtCentre(); }));
    connect(bar, &PCMaskBugOptionsBar::deleteBugClicked, this,
            with([](HMMaskBugToolCtrlr2* t) { t->deleteSelectedBug(); }));
    connect(bar, &PCMaskBugOptionsBar::stampPresetClicked, this,
            with([](HMMaskBugToolCtrlr2* t) { t->stampPreset(); }));
    connect(bar, &PCMaskBugOptionsBar::resetClicked, this, with([](HMMaskBugToolCtrlr2* t) { t->resetBugs(); }));
    connect(bar, &PCMaskBugOptionsBar::invertClicked, this, with([](HMMaskBugToolCtrlr2* t) { t->invertBug(); }));
    connect(bar, &PCMaskBugOptionsBar::colorRangeEnabledChanged, this,
            with([](HMMaskBugToolCtrlr2* t, bool on) { t->setColorRangeEnabled(on); }));
    connect(bar, &PCMaskBugOptionsBar::colorRangeValueChanging, this,
            with([](HMMaskBugToolCtrlr2* t, int value) { t->colorRangeValueChanging(value); }));
    connect(bar, &PCMaskBugOptionsBar::colorRangeValueChanged, this,
            with([](HMMaskBugToolCtrlr2* t, int value) { t->colorRangeValueChanged(value); }));
  }
  tool->setOptionsBar(fMaskBugBar.data());
  tool->changed = [this] { syncMaskBugBar(); };
  tool->setShown(true);
  if (host) host->setToolOptionsBar(fMaskBugBar);
}

void PCToolController::syncMaskBugBar() {
  HMMaskBugToolCtrlr2* tool = maskBugController();
  if (!tool || !fMaskBugBar) return;
  fMaskBugBar->updateBugPresetPopup(tool->currentPreset());
  fMaskBugBar->updateBugOpacitySlider(tool->maskOpacity());
  fMaskBugBar->updateBugFeatherSlider(tool->featherSize());
  fMaskBugBar->updateBugShapePopup(tool->shape());
  fMaskBugBar->updateButtonStates(tool->bugCount(), tool->selectedBug() >= 0);
  fMaskBugBar->setColorRangeVisible(tool->colorRangeShown());
  fMaskBugBar->updateColorRange(tool->colorRangeEnabled(), tool->colorRangeValue());
  fMaskBugBar->setStampVisible(HMSettings::sharedInstance()->isMaskingBugStampPresetButtonVisible());
}

bool PCToolController::maskBug(QEvent* event) {
  HMMaskBugToolCtrlr2* tool = maskBugController();
  if (!tool) return false;
  switch (event->type()) {
    case QEvent::MouseButtonPress: {
      auto* mouse = static_cast<QMouseEvent*>(event);
      if (mouse->button() != Qt::LeftButton) return false;
      QVCoreView* view = preview();
      tool->attachToView(view ? view->controller() : nullptr);
      return tool->mousePress(mouse->position(), mouse->modifiers());
    }
    case QEvent::MouseMove: {
      auto* mouse = static_cast<QMouseEvent*>(event);
      return tool->mouseMove(mouse->position(), mouse->modifiers());
    }
    case QEvent::MouseButtonRelease:
      return tool->mouseRelease(static_cast<QMouseEvent*>(event)->position());
    case QEvent::KeyPress:
      return tool->keyPress(static_cast<QKeyEvent*>(event)->key());
    default:
      return false;
  }
}

void PCToolController::maskBugTargetChanged() {
  HMMaskBugToolCtrlr2* tool = maskBugController();
  if (!tool) return;
  tool->targetChanged();
}
