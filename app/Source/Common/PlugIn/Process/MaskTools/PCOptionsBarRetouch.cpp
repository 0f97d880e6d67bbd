// The blemish brush's and the clone stamp's option bar.
#include "PCOptionsBarRetouch.h"

#include <QBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QShowEvent>
#include <QSignalBlocker>

#include <algorithm>
#include <initializer_list>

#include "HMPlaceTrace.h"
#include "HMUtils.h"
#include "IQVModuleCtrlr.h"
#include "PCEmitter.h"
#include "ZarvoCheckBox.h"
#include "ZarvoIntLineEditBase.h"
#include "ZarvoPopupSliderEditWidget.h"
#include "ZarvoSteppedPopupSliderEditWidget.h"

namespace {
// Keeps a retouch tool's bar in step with the tool controller, which holds the values; fTool says
// whose values are read and written. A moved slider runs a slot that writes to fTools. Emitter
// signals, connected between orderIn() and orderOut(), run the update methods, which read fTools
// and set the widgets without signals, so the two directions do not feed each other. Showing the
// bar refreshes it through setToMatchControllerState(). The name chosen here is P2cs for the clone
// stamp and P2bl for any other tool.
QString CodeOf(IQVModuleToolCtrlr::toolEnumerations tool) {
  return tool == IQVModuleToolCtrlr::kToolCloneStamp ? QStringLiteral("P2cs") : QStringLiteral("P2bl");
}
}  // namespace

// A null module is accepted: fTools and fEmitter are then null too, and the code that uses them is
// skipped. fTool already holds the blemish brush from its member initialiser, so the bar is named
// P2bl until setToolNumber() is called.
PCOptionsBarRetouch::PCOptionsBarRetouch(IQVModuleCtrlr* module, QWidget* parent)
    : ZarvoRetouchBrushOptionsBar(parent),
      fModule(module),
      fTools(module ? module->toolController() : nullptr),
      fEmitter(module ? module->emitter() : nullptr),
      fSourceHint(new QLabel(this)) {
  setObjectName(CodeOf(fTool));
  // Before the stretch that ends the row: the hint follows the switches.
  fSourceHint->setObjectName(QStringLiteral("retouchSourceHint"));
  fSourceHint->setText(tr("%1 the spot to copy from").arg(sourceClickText()));
  fSourceHint->setVisible(false);
  // The stretch is the row's last item, so count - 1 is the place just before it: index 7 in a row
  // of 8. max() keeps an empty row from giving -1.
  if (auto* row = qobject_cast<QBoxLayout*>(layout())) row->insertWidget(std::max(0, row->count() - 1), fSourceHint);
  // The changing and changed signals of a slider share one slot, so a value under way and a
  // settled one reach the controller by the same path.
  connect(this, &ZarvoRetouchBrushOptionsBar::brushSizeChanging, this, &PCOptionsBarRetouch::onBrushSizeChanged);
  connect(this, &ZarvoRetouchBrushOptionsBar::brushSizeChanged, this, &PCOptionsBarRetouch::onBrushSizeChanged);
  connect(this, &ZarvoRetouchBrushOptionsBar::brushFeatherChanging, this, &PCOptionsBarRetouch::onBrushFeatherChanged);
  connect(this, &ZarvoRetouchBrushOptionsBar::brushFeatherChanged, this, &PCOptionsBarRetouch::onBrushFeatherChanged);
  connect(this, &ZarvoRetouchBrushOptionsBar::brushOpacityChanging, this, &PCOptionsBarRetouch::onBrushOpacityChanged);
  connect(this, &ZarvoRetouchBrushOptionsBar::brushOpacityChanged, this, &PCOptionsBarRetouch::onBrushOpacityChanged);
  connect(this, &ZarvoRetouchBrushOptionsBar::brushSizeWacomStateChanged, this,
          &PCOptionsBarRetouch::onBrushSizeWacomStateChanged);
  connect(this, &ZarvoRetouchBrushOptionsBar::visualizeDustStateChanged, this,
          &PCOptionsBarRetouch::onVisualizeDustStateChanged);
  // A value typed and entered gives the keys back to the module (undo, the brush keys).
  for (QLineEdit* edit : std::initializer_list<QLineEdit*>{
           brushSizeWidget()->lineEdit(), brushFeatherWidget()->lineEdit(), brushOpacityWidget()->lineEdit()})
    connect(edit, &QLineEdit::editingFinished, edit, &QWidget::clearFocus);
}

// Cuts the bar's connections to itself and from the emitter while this class still exists, so a
// signal sent during the base classes' teardown cannot reach a slot whose members are gone.
PCOptionsBarRetouch::~PCOptionsBarRetouch() {
  disconnect(this, nullptr, this, nullptr);
  if (fEmitter) disconnect(fEmitter, nullptr, this, nullptr);
}

// Changes the tool, the name and the hint only. The sliders go on showing the former tool's values
// until setToMatchControllerState() or another update runs.
void PCOptionsBarRetouch::setToolNumber(IQVModuleToolCtrlr::toolEnumerations tool) {
  fTool = tool;
  setObjectName(CodeOf(tool));
  fSourceHint->setVisible(tool == IQVModuleToolCtrlr::kToolCloneStamp);
}

// The plus sign comes from Qt with the key's name, so the translated text holds none: "Ctrl+" put
// into "%1click" gives "Ctrl+click".
QString PCOptionsBarRetouch::sourceClickText() {
  // "Ctrl+" here; the tool takes Alt+click too where the window manager leaves it.
  return tr("%1click").arg(QKeySequence(Qt::CTRL).toString(QKeySequence::NativeText));
}

void PCOptionsBarRetouch::setupBrushSizes(int minimum, int maximum, int size, int feather, int opacity) {
  ZarvoRetouchBrushOptionsBar::setupBrushSizes();
  setMaximumBrushSize(maximum);
  setMinimumBrushSize(minimum);
  // The default size is one of the table's, so that it shows as it is.
  QList<int> steps = brushSizeWidget()->steppedValues();
  // A default already in the table, or outside the limits, leaves the table as it is.
  if (!steps.contains(size) && size >= minimum && size <= maximum) {
    // lower_bound finds the first step not below size, which keeps the table ascending, provided
    // it was so before: 25 put into 10, 20, 30 goes to index 2 and gives 10, 20, 25, 30.
    steps.insert(int(std::lower_bound(steps.begin(), steps.end(), size) - steps.begin()), size);
    // Read before the table is replaced and set again afterwards without signals, so the bar shows
    // the same size whatever value the new table starts on.
    const int shown = brushSizeWidget()->value();
    brushSizeWidget()->setSteppedValues(steps, 0);
    setBrushSizeAndBlockSignals(shown);
  }
  brushSizeWidget()->setDefaultValue(size);
  brushFeatherWidget()->setDefaultValue(feather);
  brushOpacityWidget()->setDefaultValue(opacity);
}

// The value is meant for the current tool, so the other tool's bar ignores it: while the clone
// stamp is current, the blemish brush's bar keeps its size.
void PCOptionsBarRetouch::updateToolSizeSlider(int value) {
  if (fTools && fTools->currentTool() == fTool) setBrushSizeAndBlockSignals(value);
}

void PCOptionsBarRetouch::updateToolFeatherSlider(int value) {
  if (fTools && fTools->currentTool() == fTool) setBrushFeatherAndBlockSignals(value);
}

void PCOptionsBarRetouch::updateToolOpacitySlider(int value) {
  if (fTools && fTools->currentTool() == fTool) setBrushOpacityAndBlockSignals(value);
}

// Asks for the bar's own tool instead of taking a value, so it holds whether or not that tool is
// current, and it can serve emitter signals that carry no number.
void PCOptionsBarRetouch::updateBrushSize() {
  if (fTools) setBrushSizeAndBlockSignals(fTools->toolBrushSize(fTool));
}

void PCOptionsBarRetouch::updateBrushFeather() {
  if (fTools) setBrushFeatherAndBlockSignals(fTools->toolBrushFeatherSize(fTool));
}

void PCOptionsBarRetouch::updateBrushOpacity() {
  if (fTools) setBrushOpacityAndBlockSignals(fTools->toolBrushOpacity(fTool));
}

// Written under fTool and not under the controller's current tool, so a bar changes its own tool's
// size only.
void PCOptionsBarRetouch::onBrushSizeChanged(int value) {
  if (fTools) fTools->setToolBrushSize(fTool, value);
}

// Only Qt::Checked turns the pressure on; a partly checked box counts as off here, but as on in
// onVisualizeDustStateChanged().
void PCOptionsBarRetouch::onBrushSizeWacomStateChanged(int state) {
  if (fTools) fTools->setToolWacomPressureBrushSize(fTool, state == Qt::Checked);
}

void PCOptionsBarRetouch::onBrushFeatherChanged(int value) {
  if (fTools) fTools->setToolBrushFeatherSize(fTool, value);
}

void PCOptionsBarRetouch::onBrushOpacityChanged(int value) {
  if (fTools) fTools->setToolBrushOpacity(fTool, value);
}

// The dust view goes to the module and not to a tool, so bars on the same module share one
// setting.
void PCOptionsBarRetouch::onVisualizeDustStateChanged(int state) {
  if (fModule) fModule->setVisualizeDust(state != Qt::Unchecked);
}

// Without a tool controller the sliders and the pen switch keep what they show; without a module
// the dust box is shown unchecked.
void PCOptionsBarRetouch::setToMatchControllerState() {
  if (fTools) {
    updateBrushSize();
    updateBrushFeather();
    updateBrushOpacity();
    setBrushSizeWacomStateAndBlockSignals(fTools->toolWacomPressureBrushSize(fTool) ? Qt::Checked : Qt::Unchecked);
  }
  // Showing the module's state sends nothing back to it.
  const QSignalBlocker blocker(visualizeDustCheckBox());
  setVisualizeDustState(fModule && fModule->visualizeDust() ? Qt::Checked : Qt::Unchecked);
  setOpacityAndFeatherVisible(true);
  if (HMUtils::startupTraceEnabled()) {
    const QString line = QStringLiteral("edit: retouch bar %1 size %2 feather %3 opacity %4")
                             .arg(objectName())
                             .arg(brushSizeWidget()->value())
                             .arg(brushFeatherWidget()->value())
                             .arg(brushOpacityWidget()->value());
    // Each show of the bar and updateControls() come through here, so a line equal to the last one
    // is dropped.
    if (line != fShownLine) HMUtils::extraLoggingForStartupCrash(line);
    fShownLine = line;
  }
}

void PCOptionsBarRetouch::orderIn() {
  if (fEmitter) {
    // Connected once however often ordered in.
    disconnect(fEmitter, nullptr, this, nullptr);
    // The size signals share one slot, which reads the size from the controller instead of working
    // out a step. The new size must therefore be in the controller by the time the slot runs.
    void (PCEmitter::*const sizes[])() = {&PCEmitter::brushSizeChanged, &PCEmitter::brushSizeLarger,
                                          &PCEmitter::brushSizeSmaller};
    for (auto signal : sizes) connect(fEmitter, signal, this, &PCOptionsBarRetouch::updateBrushSize);
    for (auto signal : {&PCEmitter::brushFeatherSofter, &PCEmitter::brushFeatherHarder})
      connect(fEmitter, signal, this, &PCOptionsBarRetouch::updateBrushFeather);
    // The fixed opacities and the steps work the same way: updateBrushOpacity() reads the result,
    // so no percentage is repeated here.
    void (PCEmitter::*const opacities[])() = {
        &PCEmitter::brushOpacityChanged, &PCEmitter::brushOpacity10,     &PCEmitter::brushOpacity20,
        &PCEmitter::brushOpacity30,      &PCEmitter::brushOpacity40,     &PCEmitter::brushOpacity50,
        &PCEmitter::brushOpacity60,      &PCEmitter::brushOpacity70,     &PCEmitter::brushOpacity80,
        &PCEmitter::brushOpacity90,      &PCEmitter::brushOpacity100,    &PCEmitter::brushOpacityHarder,
        &PCEmitter::brushOpacitySofter};
    for (auto signal : opacities) connect(fEmitter, signal, this, &PCOptionsBarRetouch::updateBrushOpacity);
  }
  // Only the dust box is refreshed at this point; the tool's own values follow in showEvent() or
  // updateControls().
  const QSignalBlocker blocker(visualizeDustCheckBox());
  setVisualizeDustState(fModule && fModule->visualizeDust() ? Qt::Checked : Qt::Unchecked);
}

// Cuts the emitter only. The bar's own controls stay connected and still write to the controller.
void PCOptionsBarRetouch::orderOut() {
  if (fEmitter) disconnect(fEmitter, nullptr, this, nullptr);
}

void PCOptionsBarRetouch::showEvent(QShowEvent* event) {
  ZarvoRetouchBrushOptionsBar::showEvent(event);
  // The watches wait for the first show because their labels carry the object name, which
  // setToolNumber() may change after construction. With tracing off fTraced stays false, so a
  // later show can still place them.
  if (!fTraced && HMUtils::startupTraceEnabled()) {
    fTraced = true;
    const QString bar = objectName();
    HMPlaceTrace::watch(this, QStringLiteral("tools: bar %1 shown").arg(bar));
    HMPlaceTrace::watch(brushSizeWidget()->lineEdit(), QStringLiteral("edit: brush bar %1SizeEdit").arg(bar));
    HMPlaceTrace::watch(brushFeatherWidget()->lineEdit(), QStringLiteral("edit: brush bar %1FeatherEdit").arg(bar));
    HMPlaceTrace::watch(brushOpacityWidget()->lineEdit(), QStringLiteral("edit: brush bar %1OpacityEdit").arg(bar));
    HMPlaceTrace::watch(brushSizeWacomCheckBox(), QStringLiteral("edit: brush bar %1WacomSize").arg(bar));
    HMPlaceTrace::watch(visualizeDustCheckBox(), QStringLiteral("edit: brush bar %1VisualizeDust").arg(bar));
    // isVisibleTo() tells whether the hint would show along with the bar, so it is watched only if
    // the tool is the clone stamp at the first traced show.
    if (fSourceHint->isVisibleTo(this))
      HMPlaceTrace::watch(fSourceHint, QStringLiteral("edit: brush bar %1 hint %2").arg(bar, fSourceHint->text()));
  }
  // Done at each show, not just the first, as the controller's values may have changed while the
  // bar was hidden.
  setToMatchControllerState();
}
