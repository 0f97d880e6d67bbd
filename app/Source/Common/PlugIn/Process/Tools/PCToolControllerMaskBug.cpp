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

HMMaskBugToolCtrlr2* PCToolController::maskBugController() const {
  return fToolManager ? qobject_cast<HMMaskBugToolCtrlr2*>(fToolManager->GetTool(kKTZPreviewerToolMaskBug2)) : nullptr;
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
    connect(bar, &PCMaskBugOptionsBar::bugPresetChanged, this, [this](int preset) {
      if (HMMaskBugToolCtrlr2* t = maskBugController()) t->setPreset(preset);
    });
    connect(bar, &PCMaskBugOptionsBar::opacityChanging, this, [this](int value) {
      if (HMMaskBugToolCtrlr2* t = maskBugController()) t->setMaskOpacity(value, false);
    });
    connect(bar, &PCMaskBugOptionsBar::opacityChanged, this, [this](int value) {
      if (HMMaskBugToolCtrlr2* t = maskBugController()) t->setMaskOpacity(value);
    });
    connect(bar, &PCMaskBugOptionsBar::featherChanging, this, [this](int value) {
      if (HMMaskBugToolCtrlr2* t = maskBugController()) t->setFeatherSize(value, false);
    });
    connect(bar, &PCMaskBugOptionsBar::featherChanged, this, [this](int value) {
      if (HMMaskBugToolCtrlr2* t = maskBugController()) t->setFeatherSize(value);
    });
    connect(bar, &PCMaskBugOptionsBar::bugShapeChanged, this, [this](QVPreviewBugShape shape) {
      if (HMMaskBugToolCtrlr2* t = maskBugController()) t->setShape(shape);
    });
    connect(bar, &PCMaskBugOptionsBar::addBugClicked, this, [this] {
      if (HMMaskBugToolCtrlr2* t = maskBugController()) t->addBugAtCentre();
    });
    connect(bar, &PCMaskBugOptionsBar::deleteBugClicked, this, [this] {
      if (HMMaskBugToolCtrlr2* t = maskBugController()) t->deleteSelectedBug();
    });
    connect(bar, &PCMaskBugOptionsBar::stampPresetClicked, this, [this] {
      if (HMMaskBugToolCtrlr2* t = maskBugController()) t->stampPreset();
    });
    connect(bar, &PCMaskBugOptionsBar::resetClicked, this, [this] {
      if (HMMaskBugToolCtrlr2* t = maskBugController()) t->resetBugs();
    });
    connect(bar, &PCMaskBugOptionsBar::invertClicked, this, [this] {
      if (HMMaskBugToolCtrlr2* t = maskBugController()) t->invertBug();
    });
    connect(bar, &PCMaskBugOptionsBar::colorRangeEnabledChanged, this, [this](bool on) {
      if (HMMaskBugToolCtrlr2* t = maskBugController()) t->setColorRangeEnabled(on);
    });
    connect(bar, &PCMaskBugOptionsBar::colorRangeValueChanging, this, [this](int value) {
      if (HMMaskBugToolCtrlr2* t = maskBugController()) t->colorRangeValueChanging(value);
    });
    connect(bar, &PCMaskBugOptionsBar::colorRangeValueChanged, this, [this](int value) {
      if (HMMaskBugToolCtrlr2* t = maskBugController()) t->colorRangeValueChanged(value);
    });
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
