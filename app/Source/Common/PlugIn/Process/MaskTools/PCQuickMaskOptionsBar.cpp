// The quick mask tool's option bar.
#include "PCQuickMaskOptionsBar.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QShowEvent>
#include <QSignalBlocker>

#include <utility>

#include "HMPlaceTrace.h"
#include "HMUtils.h"
#include "IQVModuleCtrlr.h"
#include "IPCQuickMask.h"
#include "IQVModuleToolCtrlr.h"
#include "KTZSettings.h"
#include "PCEmitter.h"
#include "ZarvoCheckBox.h"
#include "ZarvoHSliderEditWidget.h"
#include "ZarvoIntLineEditBase.h"
#include "ZarvoToolButton.h"

// Carries values both ways between the bar's controls and two holders: the tool controller, which
// keeps size, mode and pen switch under tool number 5, and the quick mask, which takes the
// commands, switches and opacity. The handlers push a control's change outward; the update methods
// pull state back with signals blocked, so a value merely shown does not return as a user's
// change. The quick mask is looked up anew for each use and no pointer to it is kept. A full
// refresh runs at construction, on a new lookup and on each show; between orderIn and orderOut the
// emitter also refreshes size and mode.
static_assert(ZarvoQuickMaskOptionsBar2::kModeKeep == kQVBrushModePaintIn, "the bar's keep code");
// The mode signal carries a plain quint32 that the constructor's lambda casts straight to
// QVBrushMode, with no translation table, so both codes must agree here or the build stops.
static_assert(ZarvoQuickMaskOptionsBar2::kModeDrop == kQVBrushModePaintOut, "the bar's drop code");

PCQuickMaskOptionsBar::PCQuickMaskOptionsBar(IQVModuleCtrlr* module, QWidget* parent)
    : ZarvoQuickMaskOptionsBar2(parent),
      fModule(module),
      fTools(module ? module->toolController() : nullptr),
      fEmitter(module ? module->emitter() : nullptr),
      fHost(module ? module->host() : nullptr),
      fDoc(module ? module->doc() : nullptr) {
  setObjectName(QStringLiteral("PTq2"));
  // Runs before the size signals are connected, so the default of 200 only shows on the control
  // and does not overwrite the size the tool controller holds.
  PCQuickMaskOptionsBar::setupBrushSizes();
  fNote = new QLabel(this);
  fNote->setObjectName(QStringLiteral("quickMaskNote"));
  // Whatever room is left is the note's, on two lines where one is too short.
  fNote->setWordWrap(true);
  fNote->setVisible(false);
  row()->addWidget(fNote, 2);

  // The size follows the control on every step of a drag, not only where it settles.
  connect(this, &ZarvoQuickMaskOptionsBar2::brushSizeChanging, this, &PCQuickMaskOptionsBar::onBrushSizeChanged);
  // Both size signals share one handler, so the end of a drag sends its last size again; the
  // handler must stay harmless when repeated.
  connect(this, &ZarvoQuickMaskOptionsBar2::brushSizeChanged, this, &PCQuickMaskOptionsBar::onBrushSizeChanged);
  connect(this, &ZarvoQuickMaskOptionsBar2::brushSizeWacomStateChanged, this,
          &PCQuickMaskOptionsBar::onBrushSizeWacomStateChanged);
  connect(this, &ZarvoQuickMaskOptionsBar2::brushModeChanged, this,
          [this](quint32 mode) { onBrushModeChanged(static_cast<QVBrushMode>(mode)); });
  // The module's "MaskingBrushWacomSize", where it is set, starts the pen switch; otherwise the
  // switch stays as the user last left it (off in a fresh home): nothing writes that key, and a
  // missing one read as off would turn the user's switch off at every start.
  if (KTZSettings* settings = fModule ? fModule->settings() : nullptr;
      settings && fTools && settings->contains(QStringLiteral("MaskingBrushWacomSize")))
    fTools->setToolWacomPressureBrushSize(kQuickMaskTool,
                                          settings->value(QStringLiteral("MaskingBrushWacomSize")).toBool());
  connect(resetButton(), &ZarvoToolButton::clicked, this, &PCQuickMaskOptionsBar::onReset);
  connect(applyButton(), &ZarvoToolButton::clicked, this, &PCQuickMaskOptionsBar::onApply);
  connect(doneButton(), &ZarvoToolButton::clicked, this, &PCQuickMaskOptionsBar::onDone);
  connect(this, &ZarvoQuickMaskOptionsBar2::showHUDStateChanged, this, &PCQuickMaskOptionsBar::showHUDStateChanged);
  connect(this, &ZarvoQuickMaskOptionsBar2::refineEdgeStateChanged, this,
          &PCQuickMaskOptionsBar::onRefineEdgeStateChanged);
  connect(this, &ZarvoQuickMaskOptionsBar2::overlayOpacityChanging, this,
          &PCQuickMaskOptionsBar::onOverlayOpacityChanging);
  connect(this, &ZarvoQuickMaskOptionsBar2::overlayOpacityChanged, this,
          &PCQuickMaskOptionsBar::onOverlayOpacityChanged);
  // The overlay's caption double-clicked gives its default, half strength.
  connect(overlayOpacitySlider(), &ZarvoHSliderEditWidget::labelDoubleClicked, this,
          [this] { overlayOpacitySlider()->setValue(50); });

  for (ZarvoHSliderEditWidget* slider : {brushSizeWidget(), overlayOpacitySlider()}) {
    // A value typed and entered gives the keys back to the module (undo, the brush keys).
    connect(slider->lineEdit(), &QLineEdit::editingFinished, slider->lineEdit(), &QWidget::clearFocus);
    if (HMUtils::startupTraceEnabled()) {
      HMPlaceTrace::watch(slider, QStringLiteral("edit: quick mask bar %1").arg(slider->objectName()));
      HMPlaceTrace::watch(static_cast<QWidget*>(slider->lineEdit()),
                          QStringLiteral("edit: quick mask bar %1Edit").arg(slider->objectName()));
    }
  }
  if (HMUtils::startupTraceEnabled()) {
    HMPlaceTrace::watch(this, QStringLiteral("tools: bar %1 shown").arg(objectName()));
    for (QWidget* w : std::initializer_list<QWidget*>{keepButton(), dropButton(), resetButton(), applyButton(),
                                                      doneButton(), brushSizeWacomCheckBox(), refineEdgeCheckbox(),
                                                      showHUDCheckbox()})
      HMPlaceTrace::watch(w, QStringLiteral("edit: quick mask bar %1").arg(w->objectName()));
  }
  // No lookup is set yet, so this shows the tool controller's size and pen switch but the neutral
  // state for the quick mask: three disabled buttons, both boxes ticked, opacity 100.
  // setQuickMaskLookup refreshes it.
  updateControls();
}

PCQuickMaskOptionsBar::~PCQuickMaskOptionsBar() {
  // Cuts the bar's connections to itself before the base destructor runs, so that a signal sent
  // during teardown cannot reach a slot whose members are already gone.
  disconnect(this, nullptr, this, nullptr);
  if (fEmitter) disconnect(fEmitter, nullptr, this, nullptr);
}

void PCQuickMaskOptionsBar::setQuickMaskLookup(QuickMaskLookup lookup) {
  fLookup = std::move(lookup);
  // Shows the newly reachable mask at once instead of waiting for the next show event.
  updateControls();
}

// Calling an empty std::function throws, hence the test. An unset lookup and one that finds
// nothing both come out as null, so callers need a single check.
IPCQuickMask* PCQuickMaskOptionsBar::localCtrlr() const { return fLookup ? fLookup() : nullptr; }

void PCQuickMaskOptionsBar::onBrushSizeChanged(int size) {
  if (fTools) fTools->setToolBrushSize(kQuickMaskTool, size);
}

// Only Qt::Checked counts as on; a partially checked state would be stored as off.
void PCQuickMaskOptionsBar::onBrushSizeWacomStateChanged(int state) {
  if (fTools) fTools->setToolWacomPressureBrushSize(kQuickMaskTool, state == Qt::Checked);
}

void PCQuickMaskOptionsBar::onBrushModeChanged(QVBrushMode mode) {
  // The mode is the quick mask's brush value, which the mode key turns over too; the tool
  // controller hands it to the tool.
  if (fTools && localCtrlr()) fTools->setToolBrushMode(kQuickMaskTool, mode);
}

void PCQuickMaskOptionsBar::onReset() {
  if (IPCQuickMask* tool = localCtrlr()) tool->reset();
}

void PCQuickMaskOptionsBar::onApply() {
  if (IPCQuickMask* tool = localCtrlr()) tool->apply();
}

void PCQuickMaskOptionsBar::onDone() {
  if (IPCQuickMask* tool = localCtrlr()) tool->done();
}

void PCQuickMaskOptionsBar::showHUDStateChanged(int state) {
  if (IPCQuickMask* tool = localCtrlr()) tool->setShowHUD(state == Qt::Checked);
}

void PCQuickMaskOptionsBar::onRefineEdgeStateChanged(int state) {
  if (IPCQuickMask* tool = localCtrlr()) tool->setRefineEdge(state == Qt::Checked);
}

// The slider counts in percent and the mask in fractions: 35 is handed over as 0.35.
// updateControls does the reverse.
void PCQuickMaskOptionsBar::onOverlayOpacityChanging(int value) {
  if (IPCQuickMask* tool = localCtrlr()) tool->setOverlayOpacity(float(value) / 100.0f);
}

void PCQuickMaskOptionsBar::onOverlayOpacityChanged(int value) { onOverlayOpacityChanging(value); }

// Without a tool controller the control keeps what it shows, which at the start is the default
// size.
void PCQuickMaskOptionsBar::updateBrushSize() {
  if (fTools) setBrushSizeAndBlockSignals(fTools->toolBrushSize(kQuickMaskTool));
}

// Reads the mode from the quick mask's keep(), although onBrushModeChanged writes it through the
// tool controller. With no mask the mode buttons stay as they were.
void PCQuickMaskOptionsBar::updateBrushMode() {
  if (IPCQuickMask* tool = localCtrlr())
    setBrushModeAndBlockSignals(tool->keep() ? kQVBrushModePaintIn : kQVBrushModePaintOut);
}

void PCQuickMaskOptionsBar::updateWacomStates() {
  if (fTools)
    setBrushSizeWacomStateAndBlockSignals(fTools->toolWacomPressureBrushSize(kQuickMaskTool) ? Qt::Checked
                                                                                            : Qt::Unchecked);
}

void PCQuickMaskOptionsBar::updateControls() {
  // The blockers hold until the method returns, so nothing these three controls would emit during
  // the refresh reaches the handlers and is written back to the mask.
  const QSignalBlocker hud(showHUDCheckbox()), refine(refineEdgeCheckbox()), opacity(overlayOpacitySlider());
  updateBrushSize();
  updateBrushMode();
  updateWacomStates();
  IPCQuickMask* tool = localCtrlr();
  resetButton()->setEnabled(tool && tool->canReset());
  applyButton()->setEnabled(tool && tool->canApply());
  doneButton()->setEnabled(tool && tool->canComplete());
  // With no mask the left side of the test decides and the box is ticked; with one, its own value
  // does. The refine edge box below follows the same pattern.
  setShowHUDAndBlockSignals(!tool || tool->showHUD());
  setRefineEdgeAndBlockSignals(!tool || tool->refineEdge());
  // Whole percents, truncated; the allowance keeps a stored 0.35 from showing as 34.
  setOverlayOpacityAndBlockSignals(tool ? int(tool->overlayOpacity() * 100.0f + 0.001f) : 100);
  const QString note = tool ? tool->note() : QString();
  // An empty note hides the label as well as clearing it.
  fNote->setText(note);
  fNote->setVisible(!note.isEmpty());
}

void PCQuickMaskOptionsBar::orderIn() {
  if (!fEmitter) return;
  // Connected once however often ordered in.
  orderOut();
  // These signals carry no arguments, so the slots ask the tool controller for the size when they
  // run and one slot can serve all three.
  void (PCEmitter::*const sizes[])() = {&PCEmitter::brushSizeChanged, &PCEmitter::brushSizeLarger,
                                        &PCEmitter::brushSizeSmaller};
  for (auto signal : sizes) connect(fEmitter, signal, this, &PCQuickMaskOptionsBar::updateBrushSize);
  connect(fEmitter, &PCEmitter::toggleBrushMode, this, &PCQuickMaskOptionsBar::updateBrushMode);
  connect(fEmitter, &PCEmitter::brushModeChanged, this, &PCQuickMaskOptionsBar::updateBrushMode);
}

void PCQuickMaskOptionsBar::orderOut() {
  // With signal and slot both null, this drops every connection from the emitter to the bar,
  // including any made outside orderIn.
  if (fEmitter) disconnect(fEmitter, nullptr, this, nullptr);
}

void PCQuickMaskOptionsBar::setupBrushSizes() {
  ZarvoQuickMaskOptionsBar2::setupBrushSizes();
  // Comes after the base call, which sets the range the default is shown in.
  setBrushSizeAndBlockSignals(kDefaultSize);
}

void PCQuickMaskOptionsBar::showEvent(QShowEvent* event) {
  ZarvoQuickMaskOptionsBar2::showEvent(event);
  // Emitter signals are not followed while the bar is ordered out, so the controls may be behind
  // by the time it is shown.
  updateControls();
}
