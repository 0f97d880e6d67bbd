// The refine brush's option bar.
#include "PCRefineBrushOptionsBar.h"

#include <QLineEdit>
#include <QShowEvent>

#include "HMPlaceTrace.h"
#include "HMUtils.h"
#include "IQVModuleCtrlr.h"
#include "IQVModuleToolCtrlr.h"
#include "KTZSettings.h"
#include "PCEmitter.h"
#include "ZarvoIntLineEditBase.h"
#include "ZarvoSteppedPopupSliderEditWidget.h"
#include "ZarvoToolButton.h"

// Ties the refine brush's bar to the values the tool controller keeps under number 6. A control's
// change goes out through the on... handlers, and the update methods read the stored values back
// with signals blocked, so showing a value does not store it again. Size and pen switch need only
// the tool controller, while the mode also needs its refine brush controller. The controls are
// refreshed at construction and on each show, and between orderIn and orderOut the emitter's
// signals refresh size and mode too.
static_assert(ZarvoRefineBrushOptionsBar::kModeRefineIn == kQVBrushModePaintIn, "the bar's refine-in code");
static_assert(ZarvoRefineBrushOptionsBar::kModeRefineOut == kQVBrushModePaintOut, "the bar's refine-out code");

PCRefineBrushOptionsBar::PCRefineBrushOptionsBar(IQVModuleCtrlr* module, QWidget* parent)
    : ZarvoRefineBrushOptionsBar(parent),
      fModule(module),
      fTools(module ? module->toolController() : nullptr),
      fEmitter(module ? module->emitter() : nullptr) {
  setObjectName(QStringLiteral("P2rf"));
  // Comes before the size signals are connected, so nothing the slider emits while being set up
  // can reach the tool controller.
  PCRefineBrushOptionsBar::setupBrushSizes();
  connect(this, &ZarvoRefineBrushOptionsBar::brushSizeChanging, this, &PCRefineBrushOptionsBar::onBrushSizeChanged);
  connect(this, &ZarvoRefineBrushOptionsBar::brushSizeChanged, this, &PCRefineBrushOptionsBar::onBrushSizeChanged);
  connect(this, &ZarvoRefineBrushOptionsBar::brushSizeWacomStateChanged, this,
          &PCRefineBrushOptionsBar::onBrushSizeWacomStateChanged);
  connect(this, &ZarvoRefineBrushOptionsBar::brushModeChanged, this,
          [this](quint32 mode) { onBrushModeChanged(static_cast<QVBrushMode>(mode)); });
  if (KTZSettings* settings = fModule ? fModule->settings() : nullptr; settings && fTools)
    fTools->setToolWacomPressureBrushSize(kRefineTool,
                                          settings->value(QStringLiteral("MaskingBrushWacomSize"), false).toBool());
  if (HMUtils::startupTraceEnabled()) {
    HMPlaceTrace::watch(this, QStringLiteral("tools: bar %1 shown").arg(objectName()));
    HMPlaceTrace::watch(refineInButton(), QStringLiteral("edit: brush bar refineIn"));
    HMPlaceTrace::watch(refineOutButton(), QStringLiteral("edit: brush bar refineOut"));
    HMPlaceTrace::watch(brushSizeWidget()->lineEdit(), QStringLiteral("edit: brush bar refineSizeEdit"));
  }
  // A value typed and entered gives the keys back to the module (undo, the brush keys).
  connect(brushSizeWidget()->lineEdit(), &QLineEdit::editingFinished, brushSizeWidget()->lineEdit(),
          &QWidget::clearFocus);
  // Has to follow the pen switch being stored above, so that the box shows the value just set.
  updateControls();
}

PCRefineBrushOptionsBar::~PCRefineBrushOptionsBar() {
  disconnect(this, nullptr, this, nullptr);
  if (fEmitter) disconnect(fEmitter, nullptr, this, nullptr);
}

void PCRefineBrushOptionsBar::onBrushSizeChanged(int size) {
  if (fTools) fTools->setToolBrushSize(kRefineTool, size);
}

void PCRefineBrushOptionsBar::onBrushModeChanged(QVBrushMode mode) {
  // updateBrushMode tests the same two pointers, so the mode is neither stored nor shown while
  // there is no refine brush controller.
  if (!fTools || !fTools->refineBrushController()) return;
  fTools->setToolBrushMode(kRefineTool, mode);
  if (HMUtils::startupTraceEnabled())
    HMUtils::extraLoggingForStartupCrash(
        QStringLiteral("edit: refine mode %1").arg(mode == kQVBrushModePaintIn ? QStringLiteral("in") : QStringLiteral("out")));
}

void PCRefineBrushOptionsBar::onBrushSizeWacomStateChanged(int state) {
  if (fTools) fTools->setToolWacomPressureBrushSize(kRefineTool, state == Qt::Checked);
}

void PCRefineBrushOptionsBar::updateBrushSize() {
  if (fTools) setBrushSizeAndBlockSignals(fTools->toolBrushSize(kRefineTool));
}

void PCRefineBrushOptionsBar::updateBrushMode() {
  // The stored mode goes to the bar as a bare number; the assertions at the top make the two sets
  // of codes equal.
  if (fTools && fTools->refineBrushController()) setBrushModeAndBlockSignals(quint32(fTools->brushMode(kRefineTool)));
}

void PCRefineBrushOptionsBar::updateWacomStates() {
  if (fTools)
    setBrushSizeWacomStateAndBlockSignals(fTools->toolWacomPressureBrushSize(kRefineTool) ? Qt::Checked : Qt::Unchecked);
}

// With no tool controller all three calls do nothing and the controls keep what they last showed.
void PCRefineBrushOptionsBar::updateControls() {
  updateBrushSize();
  updateBrushMode();
  updateWacomStates();
}

void PCRefineBrushOptionsBar::orderIn() {
  if (!fEmitter) return;
  // Connected once however often ordered in.
  orderOut();
  void (PCEmitter::*const sizes[])() = {&PCEmitter::brushSizeChanged, &PCEmitter::brushSizeLarger,
                                        &PCEmitter::brushSizeSmaller};
  // The slot takes nothing from the signal: it reads the size afresh, so the bar shows what the
  // tool controller holds at that moment.
  for (auto signal : sizes) connect(fEmitter, signal, this, &PCRefineBrushOptionsBar::updateBrushSize);
  connect(fEmitter, &PCEmitter::toggleBrushMode, this, &PCRefineBrushOptionsBar::updateBrushMode);
  connect(fEmitter, &PCEmitter::brushModeChanged, this, &PCRefineBrushOptionsBar::updateBrushMode);
}

void PCRefineBrushOptionsBar::orderOut() {
  // Removes every link from the emitter to this bar, which is what lets orderIn call it first and
  // end up with one connection per signal.
  if (fEmitter) disconnect(fEmitter, nullptr, this, nullptr);
}

void PCRefineBrushOptionsBar::setupBrushSizes() {
  ZarvoRefineBrushOptionsBar::setupBrushSizes();
  brushSizeWidget()->setDefaultValue(kDefaultSize);
}

void PCRefineBrushOptionsBar::showEvent(QShowEvent* event) {
  ZarvoRefineBrushOptionsBar::showEvent(event);
  // Catches up with changes made while the bar was ordered out and not listening to the emitter.
  updateControls();
}
