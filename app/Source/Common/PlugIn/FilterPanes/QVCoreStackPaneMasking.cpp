// The filter pane's masking and blending options: the options widget above the controls, its masking sliders editing
// the bundle's mask record (live, then one undo step), invert, reset and the colour range.
#include "QVCoreStackPane.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QColorDialog>
#include <QFont>
#include <QFormLayout>
#include <QMenu>
#include <QPoint>
#include <QSignalBlocker>
#include <QStyle>
#include <QTimer>
#include <QToolButton>

#include <functional>
#include <vector>

#include "HMPlaceTrace.h"
#include "HMUtils.h"
#include "IQVModuleCtrlr.h"
#include "IQVModuleToolCtrlr.h"
#include "KTZUndoStack.h"
#include "PCConfig.h"
#include "PCEmitter.h"
#include "PCMaskClipboard.h"
#include "QVColor.h"
#include "QVCoreStackBundle.h"
#include "QVCoreStackCmdBundleChange.h"
#include "QVCoreStackGroup.h"
#include "QVCoreStackItem.h"
#include "QVCoreStackMaskGroup.h"
#include "QVCoreStackOptionsWidget.h"
#include "QVCoreStackPaneThread.h"
#include "QVCoreStatics.h"
#include "QVLog.h"
#include "QVWidgets.h"
#include "ZarvoHSliderEditWidget.h"
#include "ZarvoLabel.h"

namespace {
// The colour range's alpha: at most 255 puts the colour in force, anything above none.
constexpr int kMaskColorInForce = 255;
// Any alpha above 255 means no colour range. This value is the largest a 32-bit int can hold, so
// it cannot be mistaken for a real alpha of 0 to 255.
constexpr int kMaskColorNone = 2147483647;

// The function lives in a local static, built on first use and shared by every pane in the
// process. It is returned by reference so the setter can replace it. While it is empty, the picker
// opens Qt's own colour dialog.
std::function<QColor(const QColor&)>& PaneMaskColorDialog() {
  static std::function<QColor(const QColor&)> dialog;
  return dialog;
}

// Indexed by the control numbers of QVCoreStackOptionsWidget, so the order here must follow that
// enum. A control added there needs its name at the same position, or the history shows the wrong
// caption.
const char* const kMaskHistoryNames[] = {
    "Mask Density",     "Mask Feather",    "Mask Levels",      "Mask Levels Low",
    "Mask Levels High", "Mask Window Low", "Mask Window High", "Mask Color Range Tolerance"};
}  // namespace

// Either reason is enough: a bundle without blending options still gets the widget when its mask
// keeps pixels. Without a bundle the answer is false.
bool QVCoreStackPane::hasMaskingOptions() const {
  return fBundle && (fBundle->hasBlendingOptions() || fBundle->maskKeepsPixels());
}

// Writes nothing to the mask itself: it asks the module, through its emitter, to select the tool
// that fits the bundle's group. Nothing happens while the pane is hidden, without a module, or for
// a bundle that does not support a mask. Groups not listed leave the current tool alone.
void QVCoreStackPane::makeMask(QVCoreStackBundle* bundle) {
  QVCoreStackPaneAssertMainThread();
  PCEmitter* hub = fModuleCtrlr ? fModuleCtrlr->emitter() : nullptr;
  const QVCoreStackGroup* group = bundle && bundle->supportsMask() ? bundle->group() : nullptr;
  if (!hub || !group || !isVisible()) return;
  switch (PCModel::groupWithClassID(group->classID())) {
    case PCModel::kGroupEffects:
    case PCModel::kGroupOverallSettings:
    case PCModel::kGroupLayer:
    case PCModel::kGroupPortrait:
    case PCModel::kGroupSky:
      emit hub->selectMaskBrushTool();
      break;
    case PCModel::kGroupAdjustment:
      emit hub->selectAdjustmentTool();
      break;
    default:
      break;
  }
}

// Meant to run once per pane, since each call makes a new widget and connects everything again.
// The connections use the pane as their context object, so Qt drops them when the pane is
// destroyed, including the one to the process-wide clipboard.
void QVCoreStackPane::insertMaskingAndBlendingOptionsWidget() {
  fOptionsWidget = new QVCoreStackOptionsWidget(this);
  // Above the pane's own controls.
  if (auto* box = qobject_cast<QBoxLayout*>(layout()))
    box->insertWidget(0, fOptionsWidget);
  else if (auto* form = qobject_cast<QFormLayout*>(layout()))
    form->insertRow(0, fOptionsWidget);
  connect(fOptionsWidget, &QVCoreStackOptionsWidget::maskValueChanging, this,
          [this](int control, int value) { maskValueChanging(control, value); });
  connect(fOptionsWidget, &QVCoreStackOptionsWidget::maskValueChanged, this,
          [this](int control, int value) { maskValueChanged(control, value); });
  connect(fOptionsWidget, &QVCoreStackOptionsWidget::maskingOptionsInvertButtonClicked, this, [this] {
    QVCoreStackMaskGroup* mask = fBundle ? fBundle->maskGroup() : nullptr;
    if (!mask) return;
    auto* command = newCommand();
    // The snapshot has to be taken before the mask changes. pushMaskCommand compares it with the
    // bundle afterwards, and a late snapshot would look like no change, so the step would be
    // dropped.
    command->loadOrigInfoFromBundle(fBundle);
    mask->setInvert(!mask->invert());
    pushMaskCommand(command, tr("Invert Mask"));
  });
  connect(fOptionsWidget, &QVCoreStackOptionsWidget::maskingOptionsResetButtonClicked, this, [this] {
    QVCoreStackMaskGroup* mask = fBundle ? fBundle->maskGroup() : nullptr;
    if (!mask || mask->isDefault()) return;
    auto* command = newCommand();
    command->loadOrigInfoFromBundle(fBundle);
    mask->reset();
    pushMaskCommand(command, tr("Reset Mask"));
  });
  connect(fOptionsWidget->maskingOptionsColorRangeCheckBox(), &QCheckBox::toggled, this,
          &QVCoreStackPane::onMaskingOptionsColorRangeCheckBoxChanged);
  connect(fOptionsWidget->maskingOptionsColorRangePicker(), &QToolButton::clicked, this,
          &QVCoreStackPane::onMaskingOptionsColorRangePickerClicked);
  // Copy and paste carry the mask record between bundles through the process's clipboard; every
  // pane's paste button follows the clipboard, not only the copying pane's.
  connect(fOptionsWidget, &QVCoreStackOptionsWidget::maskingOptionsCopyButtonClicked, this,
          &QVCoreStackPane::onMaskingOptionsCopyButtonClicked);
  connect(fOptionsWidget, &QVCoreStackOptionsWidget::maskingOptionsPasteButtonClicked, this,
          &QVCoreStackPane::onMaskingOptionsPasteButtonClicked);
  connect(PCMaskClipboard::shared(), &PCMaskClipboard::changed, this, &QVCoreStackPane::enableDisablePasteButton);
  // The range dropper needs the edit module's tools; a pane shown without them does not offer it.
  QToolButton* dropper = fOptionsWidget->rangeDropperButton();
  // These are the same three things startRangeDropper needs before it begins a session. They are
  // looked at once, here, so a tool controller that turned up later would not make the buttons
  // appear.
  const bool tools = fModuleCtrlr && fModuleCtrlr->toolController() && fModuleCtrlr->emitter();
  dropper->setVisible(tools);
  // Connected to clicked, not toggled, so only the user's click starts or stops a session.
  // Unchecking the button from code, as endRangeDropper does, does not come back here.
  connect(dropper, &QToolButton::clicked, this, &QVCoreStackPane::onBlendingOptionsRangeDropperClicked);
  QToolButton* maskDropper = fOptionsWidget->maskingOptionsRangeDropperButton();
  maskDropper->setVisible(tools);
  connect(maskDropper, &QToolButton::clicked, this, &QVCoreStackPane::onMaskingOptionsRangeDropperClicked);
  // The captions of the masking options reset them (double-click) or show them reset while held.
  const struct {
    const char* label;
    MaskOption option;
  } captions[] = {{"maskingOptionsDensityLabel", kMaskOptionDensity},
                  {"maskingOptionsFeatherLabel", kMaskOptionFeather},
                  {"maskingOptionsLevelsLabel", kMaskOptionLevels},
                  {"maskingOptionsWindowLabel", kMaskOptionWindow},
                  {"maskingOptionsColorRangeLabel", kMaskOptionTolerance}};
  for (const auto& caption : captions) {
    // The captions are found by object name. One that is missing or renamed in the widget is
    // skipped silently and just loses its double-click and hold.
    auto* label = fOptionsWidget->findChild<ZarvoLabel*>(QString::fromLatin1(caption.label));
    if (!label) continue;
    const MaskOption option = caption.option;
    label->setPressHoldEnabled(true);
    connect(label, &ZarvoLabel::doubleClicked, this, [this, option] { onMaskingOptionLabelDoubleClicked(option); });
    connect(label, &ZarvoLabel::holdLabelPressed, this, [this, option] { onMaskingOptionLabelHoldPressed(option); });
    // All captions share one release handler, because the pane keeps a single fHoldCommand
    // whichever option is being held.
    connect(label, &ZarvoLabel::holdLabelReleased, this, &QVCoreStackPane::onLabelHoldReleased);
  }
  // Luminosity and the view act on the module's target mask, the pane's bundle made the target
  // first; they are offered where the mask keeps pixels (updateMaskingOptionsSliders).
  connect(fOptionsWidget, &QVCoreStackOptionsWidget::maskingOptionsLumenButtonClicked, this, [this] {
    if (!fModuleCtrlr || !fBundle) return;
    // createLuminosityMask takes no bundle, so the target must be set first or the mask of another
    // pane's bundle would be the one changed.
    fModuleCtrlr->setTargetBundle(fBundle);
    fModuleCtrlr->createLuminosityMask();
  });
  connect(fOptionsWidget, &QVCoreStackOptionsWidget::maskingOptionsViewButtonClicked, this, [this] {
    if (!fModuleCtrlr || !fBundle) return;
    fModuleCtrlr->setTargetBundle(fBundle);
    fModuleCtrlr->toggleShowMask();
  });
  connect(fOptionsWidget, &QVCoreStackOptionsWidget::maskingContextMenu, this, &QVCoreStackPane::onMaskingContextMenu);
  for (const char* name : {"maskingOptionsLumenButton", "maskingOptionsViewButton", "maskingOptionsInvertButton",
                           "maskingOptionsResetButton"})
    if (auto* button = fOptionsWidget->findChild<QToolButton*>(name))
      HMPlaceTrace::watch(button, QStringLiteral("pane: button ") + QString::fromLatin1(name));
  insertQuickMaskPicker();
  updateMaskingOptionsSliders();
  enableDisablePasteButton();
}

// With a module its own rule decides whether a paste is possible, and without one the clipboard is
// asked directly. The clipboard's changed signal calls this too, so it must cope with a pane whose
// options widget was not made.
void QVCoreStackPane::enableDisablePasteButton() {
  if (!fOptionsWidget) return;
  const bool can = fModuleCtrlr ? fModuleCtrlr->canPasteMask(fBundle) : PCMaskClipboard::shared()->canPaste(fBundle);
  fOptionsWidget->setPasteButtonEnabled(can);
}

void QVCoreStackPane::onMaskingContextMenu(const QPoint& global) {
  QVCoreStackPaneAssertMainThread();
  QMenu* menu = fModuleCtrlr ? fModuleCtrlr->getMaskMenu() : nullptr;
  if (!menu || !fBundle) {
    enableDisablePasteButton();
    return;
  }
  // The menu acts on the module's target: this pane's bundle.
  fModuleCtrlr->setTargetBundle(fBundle);
  // Shown in the widget set's look, then given back the look it had in the menu bar.
  struct Look {
    QMenu* menu;
    QStyle* style;
    QString sheet;
    QFont font;
  };
  // The menu belongs to the module and is used elsewhere, so its look is recorded before
  // QVWidgetsInitStyledMenu changes it. findChildren searches recursively, which covers submenus
  // at every depth.
  std::vector<Look> looks;
  looks.push_back({menu, menu->style(), menu->styleSheet(), menu->font()});
  for (QMenu* below : menu->findChildren<QMenu*>())
    looks.push_back({below, below->style(), below->styleSheet(), below->font()});
  QVWidgetsInitStyledMenu(menu);
  // exec blocks in its own event loop until the menu closes, so the restoring below runs only
  // after the user has chosen or cancelled.
  menu->exec(global);
  for (const Look& look : looks) {
    look.menu->setStyleSheet(look.sheet);
    // setStyle gives a widget a style of its own instead of the inherited one, so it is called
    // only where the style really differs after the sheet is back. It does not take ownership of
    // the style.
    if (look.menu->style() != look.style) look.menu->setStyle(look.style);
    look.menu->setFont(look.font);
  }
  enableDisablePasteButton();
}

void QVCoreStackPane::onMaskingOptionsCopyButtonClicked() {
  QVCoreStackPaneAssertMainThread();
  QVCoreStackMaskGroup* mask = fBundle ? fBundle->maskGroup() : nullptr;
  if (!mask) return;
  if (fModuleCtrlr) fModuleCtrlr->setTargetBundle(fBundle);
  PCMaskClipboard::shared()->copy(mask);
}

void QVCoreStackPane::onMaskingOptionsPasteButtonClicked() {
  QVCoreStackPaneAssertMainThread();
  QVCoreStackMaskGroup* mask = fBundle ? fBundle->maskGroup() : nullptr;
  PCMaskClipboard* clipboard = PCMaskClipboard::shared();
  if (!mask || !clipboard->canPaste(fBundle)) return;
  if (fModuleCtrlr) fModuleCtrlr->setTargetBundle(fBundle);
  auto* command = newCommand();
  command->loadOrigInfoFromBundle(fBundle);
  // paste answers zero for success. On an error the code is logged and the command, still owned
  // here, is deleted without reaching the undo stack.
  if (const int err = clipboard->paste(mask)) {
    QV_LOG_EVENT(err);
    delete command;
    return;
  }
  pushMaskCommand(command, tr("Paste Mask"));
}

// Carries the mask record into the widget, never the other way. It runs after each pushed step,
// when a caption is held and when an unfinished colour pick is taken back. Without a mask the
// widget keeps what it shows.
void QVCoreStackPane::updateMaskingOptionsSliders() {
  QVCoreStackMaskGroup* mask = fBundle ? fBundle->maskGroup() : nullptr;
  if (!mask || !fOptionsWidget) return;
  // Luminosity and the view need a mask that keeps pixels: a local adjustment's or an effect's.
  const bool pixels = fBundle->maskKeepsPixels() && fModuleCtrlr;
  for (const char* name : {"maskingOptionsLumenButton", "maskingOptionsViewButton"})
    if (auto* button = fOptionsWidget->findChild<QToolButton*>(name)) button->setVisible(pixels);
  updateQuickMaskRow();
  fOptionsWidget->setMaskDensitySliderValue(mask->density());
  fOptionsWidget->setMaskFeatherSliderValue(mask->feather());
  fOptionsWidget->setMaskLevelsSliderValue(mask->levelsMid());
  fOptionsWidget->setMaskLevelsUpperValue(mask->levelsHigh());
  fOptionsWidget->setMaskLevelsLowerValue(mask->levelsLow());
  fOptionsWidget->setMaskWindowUpperValue(mask->windowHigh());
  fOptionsWidget->setMaskWindowLowerValue(mask->windowLow());
  // The window, the tolerance and the colour controls matter only while a colour range is in
  // force, so they are enabled and disabled together with it.
  fOptionsWidget->setMaskWindowSliderEnabled(mask->hasColorRange());
  fOptionsWidget->setMaskColorRangeSliderValue(mask->colorRangeTolerance());
  fOptionsWidget->setMaskColorRangeCheckBox(mask->hasColorRange());
  fOptionsWidget->enableColorRangeControls(mask->hasColorRange());
  int red = 0, green = 0, blue = 0, alpha = 0;
  mask->colorRangeColor(red, green, blue, alpha);
  fOptionsWidget->setMaskColorRangePickerColor(red, green, blue, alpha);
}

// Writes one control's value into the mask and passes on the setter's answer, which
// maskValueChanging uses to decide whether to redraw. An unknown control writes nothing and
// answers false.
bool QVCoreStackPane::writeMaskValue(int control, int value) {
  QVCoreStackMaskGroup* mask = fBundle ? fBundle->maskGroup() : nullptr;
  if (!mask) return false;
  switch (control) {
    case QVCoreStackOptionsWidget::kDensity:
      return mask->setDensity(value);
    case QVCoreStackOptionsWidget::kFeather:
      return mask->setFeather(value);
    case QVCoreStackOptionsWidget::kLevels:
      // The setter takes all three levels at once, so the two not being moved are read back from
      // the mask. With levels 0, 50, 100, moving the middle to 70 calls setLevels(0, 70, 100).
      return mask->setLevels(mask->levelsLow(), value, mask->levelsHigh());
    case QVCoreStackOptionsWidget::kLevelsLower:
      return mask->setLevels(value, mask->levelsMid(), mask->levelsHigh());
    case QVCoreStackOptionsWidget::kLevelsUpper:
      return mask->setLevels(mask->levelsLow(), mask->levelsMid(), value);
    case QVCoreStackOptionsWidget::kWindowLower:
      return mask->setWindow(value, mask->windowHigh());
    case QVCoreStackOptionsWidget::kWindowUpper:
      return mask->setWindow(mask->windowLow(), value);
    case QVCoreStackOptionsWidget::kTolerance:
      return mask->setColorRangeTolerance(value);
    default:
      return false;
  }
}

// Handles each step while a slider moves. Only the first step takes the snapshot, and later ones
// keep it, so dragging density from 100 through 80 to 60 still remembers 100 and the release
// records one step from 100 to 60.
void QVCoreStackPane::maskValueChanging(int control, int value) {
  QVCoreStackPaneAssertMainThread();
  if (!fBundle || !fBundle->maskGroup()) return;
  beginLiveUpdate();
  if (!fMaskCommand) {
    fMaskCommand = newCommand();
    fMaskCommand->loadOrigInfoFromBundle(fBundle);
  }
  if (writeMaskValue(control, value)) docModelChanged(fLiveRefreshAll);
}

// Ends a slider gesture, or handles a value that arrives without one. In the second case there is
// no snapshot yet, so one is taken here before the write.
void QVCoreStackPane::maskValueChanged(int control, int value) {
  QVCoreStackPaneAssertMainThread();
  if (!fBundle || !fBundle->maskGroup()) return;
  QVCoreStackCmdBundleChange* command = fMaskCommand;
  // The command leaves the member before anything else runs. From here this method owns it, and
  // the next gesture starts with a fresh snapshot.
  fMaskCommand = nullptr;
  if (!command) {
    command = newCommand();
    command->loadOrigInfoFromBundle(fBundle);
  }
  endLiveUpdate();
  writeMaskValue(control, value);
  // The control number indexes the name table directly, so it must be one of the table's
  // positions. A density of 60 gives "Mask Density 60".
  pushMaskCommand(command, QStringLiteral("%1 %2").arg(tr(kMaskHistoryNames[control])).arg(value));
}

// Takes ownership of the command: the undo stack gets it, or it is deleted here. The caller must
// have loaded the original info, changed the mask and checked that fBundle is not null. Without an
// undo stack the change stays in the bundle but cannot be undone.
void QVCoreStackPane::pushMaskCommand(QVCoreStackCmdBundleChange* command, const QString& text) {
  // A gesture that leaves the record as it was is no step.
  if (fBundle->compareInfo(command->origInfo()) || !fUndoStack) {
    delete command;
    docModelChanged(false);
    return;
  }
  command->loadInfoFromBundle(fBundle);
  command->setLabelText(text);
  // The bundle already holds the new values, and the flag tells the command so when it is pushed.
  command->setAlreadyApplied(true);
  fUndoStack->pushCommand(command);
  updateMaskingOptionsSliders();
  docModelChanged(false);
}

// Passing an empty function brings the real colour dialog back.
void QVCoreStackPane::setMaskColorDialogForTesting(std::function<QColor(const QColor&)> dialog) {
  PaneMaskColorDialog() = std::move(dialog);
}

void QVCoreStackPane::onMaskingOptionsColorRangeCheckBoxChanged(bool checked) {
  QVCoreStackPaneAssertMainThread();
  QVCoreStackMaskGroup* mask = fBundle ? fBundle->maskGroup() : nullptr;
  if (!mask) return;
  int red = 0, green = 0, blue = 0, alpha = 0;
  mask->colorRangeColor(red, green, blue, alpha);
  auto* command = newCommand();
  command->loadOrigInfoFromBundle(fBundle);
  // Only the alpha says whether the range is on, so the colour survives switching off. A range of
  // 200, 30, 30 keeps those numbers with alpha kMaskColorNone, and checking the box again brings
  // the same colour back.
  mask->setColorRangeColor(red, green, blue, checked ? kMaskColorInForce : kMaskColorNone);
  pushMaskCommand(command, checked ? tr("Mask Color Range On") : tr("Mask Color Range Off"));
}

void QVCoreStackPane::onMaskingOptionsColorRangePickerClicked() {
  QVCoreStackPaneAssertMainThread();
  QVCoreStackMaskGroup* mask = fBundle ? fBundle->maskGroup() : nullptr;
  if (!mask) return;
  int red = 0, green = 0, blue = 0, alpha = 0;
  mask->colorRangeColor(red, green, blue, alpha);
  // A stored component outside 0 to 255 would make an invalid QColor, so the dialog then starts
  // from white.
  const QColor current = red <= 255 && green <= 255 && blue <= 255 && red >= 0 && green >= 0 && blue >= 0
                             ? QColor(red, green, blue)
                             : QColor(Qt::white);
  const std::function<QColor(const QColor&)>& answer = PaneMaskColorDialog();
  const QColor chosen =
      answer ? answer(current) : QColorDialog::getColor(current, this, tr("Select a color used as a mask"));
  // A cancelled dialog returns an invalid colour. Leaving before the command is made means there
  // is nothing to clean up.
  if (!chosen.isValid()) return;
  auto* command = newCommand();
  command->loadOrigInfoFromBundle(fBundle);
  // Choosing a colour also switches the range on, even if the box was unchecked. Picking 200, 30,
  // 30 is recorded as "Mask Color #c81e1e".
  mask->setColorRangeColor(chosen.red(), chosen.green(), chosen.blue(), kMaskColorInForce);
  pushMaskCommand(command, tr("Mask Color %1").arg(chosen.name()));
}

void QVCoreStackPane::onMaskingOrBlendingOptionsClicked() {
  if (!fOptionsWidget) return;
  // What the module's mask tools and commands act on is this pane's bundle from now on.
  if (fModuleCtrlr && fBundle) fModuleCtrlr->setTargetBundle(fBundle);
  setExpanded(true);
  // sender() is set only when a signal made the call. Called directly, the method still sets the
  // target and expands the pane, then stops before touching the options. Checking one button
  // unchecks the other, though both may be off.
  QObject* from = sender();
  if (from == fMaskButton && fMaskButton && fMaskButton->isChecked() && fBlendButton) fBlendButton->setChecked(false);
  if (from == fBlendButton && fBlendButton && fBlendButton->isChecked() && fMaskButton) fMaskButton->setChecked(false);
  if (from != fMaskButton && from != fBlendButton) return;
  if (from == fMaskButton && fMaskButton && fMaskButton->isChecked()) makeMask(fBundle);
  fOptionsWidget->setBlendingOptionsVisible(fBlendButton && fBlendButton->isChecked());
  fOptionsWidget->setMaskingOptionsVisible(fMaskButton && fMaskButton->isChecked());
  if (fMaskButton && fMaskButton->isChecked()) loadQuickMaskPicker();
  // The controls moved: their places again once the column is laid out (test tooling).
  if (HMUtils::startupTraceEnabled()) QTimer::singleShot(0, this, [this] { traceWidgets(); });
}

QSize QVCoreStackPane::maskingOptionsThumbnailSize() const {
  return fOptionsWidget ? fOptionsWidget->maskingOptionsThumbnailSize() : QSize();
}

void QVCoreStackPane::updateMaskingOptionsThumbnail() {
  if (!PCConfig::sPaneThumbnails || !fOptionsWidget || !fBundle || !fBundle->maskGroup()) return;
  // An empty size means there is nowhere to draw yet, and a pixmap of that size would be null.
  const QSize size = maskingOptionsThumbnailSize();
  if (size.isEmpty()) return;
  // The painted pixels where the mask keeps some, else the plain white of a mask over everything.
  const QImage pixels = fBundle->maskGroup()->pixels();
  QPixmap thumbnail(size);
  if (pixels.isNull())
    thumbnail.fill(Qt::white);
  else
    thumbnail = QPixmap::fromImage(pixels.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
  fOptionsWidget->setMaskingOptionsThumbnail(thumbnail);
  if (fMaskButton) fMaskButton->setIcon(QIcon(thumbnail.scaled(16, 16)));
}

// --- The blending range's dropper ---

bool QVCoreStackPane::setBlendingOptionsApplyColor(QVCoreStackBundle* bundle, const QVColor& color) {
  QVCoreStackItem* blending = bundle ? bundle->stackItemWithClassID(QStringLiteral("blending_options")) : nullptr;
  if (!blending) return false;
  // Colour and type are written together: the type makes the custom colour the one in use. A
  // bundle without a blending item answers false and is left unchanged.
  blending->setParamQVVec3F(CFSTR("BlendingOptionsApplyColor"), _QVVec3F{color.redF(), color.greenF(), color.blueF()});
  blending->setParamInt(CFSTR("BlendingOptionsApplyType"), QVCoreStackOptionsWidget::kApplyTypeCustomColor);
  return true;
}

// Shared by both droppers, which differ only in their handlers and connection list. Checking the
// button begins an eyedropper session, and unchecking ends it and runs the clear handler directly.
void QVCoreStackPane::startRangeDropper(bool checked, QList<QMetaObject::Connection>& connections, DropperPick changing,
                                        DropperPick changed, DropperEnd clear) {
  IQVModuleToolCtrlr* tools = fModuleCtrlr ? fModuleCtrlr->toolController() : nullptr;
  PCEmitter* hub = fModuleCtrlr ? fModuleCtrlr->emitter() : nullptr;
  if (!tools || !hub) return;
  if (!checked) {
    tools->endOneShotToolSession();
    (this->*clear)();  // when no session ran, the end tells nobody
    return;
  }
  tools->beginOneShotToolSession(IQVModuleToolCtrlr::kToolEyedropper, this);
  // Connected after the session has begun, so a clear sent out while it begins does not reach
  // these new connections. They are kept in the list so that endRangeDropper can cut exactly
  // these.
  connections << connect(hub, &PCEmitter::dropperColorChanging, this, changing)
              << connect(hub, &PCEmitter::dropperColorChanged, this, changed)
              << connect(hub, &PCEmitter::clearOneShotToolSession, this, clear);
}

void QVCoreStackPane::onBlendingOptionsRangeDropperClicked(bool checked) {
  QVCoreStackPaneAssertMainThread();
  startRangeDropper(checked, fDropperConnections, &QVCoreStackPane::onBlendingOptionsRangeDropperChanging,
                    &QVCoreStackPane::onBlendingOptionsRangeDropperChanged,
                    &QVCoreStackPane::onBlendingOptionsRangeDropperClear);
}

void QVCoreStackPane::onBlendingOptionsRangeDropperChanging(const QVColor& color) {
  QVCoreStackPaneAssertMainThread();
  QToolButton* button = fOptionsWidget ? fOptionsWidget->rangeDropperButton() : nullptr;
  if (!button || !button->isChecked() || !fBundle) return;
  if (!fBlendingCommand) {
    fBlendingCommand = newCommand();
    fBlendingCommand->loadOrigInfoFromBundle(fBundle);
    // Marks the command as the dropper's own. If another blending gesture had already begun one,
    // the flag stays false and the dropper neither finishes nor undoes it.
    fDropperCommand = true;
  }
  if (!setBlendingOptionsApplyColor(fBundle, color)) return;
  beginLiveUpdate();
  reload();
  docModelChanged(fLiveRefreshAll);
}

void QVCoreStackPane::onBlendingOptionsRangeDropperChanged(const QVColor& color) {
  QVCoreStackPaneAssertMainThread();
  QToolButton* button = fOptionsWidget ? fOptionsWidget->rangeDropperButton() : nullptr;
  if (!button || !button->isChecked()) return;
  if (fBlendingCommand && fDropperCommand && fBundle) {
    QVCoreStackCmdBundleChange* command = fBlendingCommand;
    // Both fields are cleared before the session ends below. The end can call the clear handler,
    // which would otherwise take the pick for an unfinished one and undo it.
    fBlendingCommand = nullptr;
    fDropperCommand = false;
    setBlendingOptionsApplyColor(fBundle, color);
    fOptionsWidget->setApplyToColorCustomEnabled(true);
    endLiveUpdate();
    command->loadInfoFromBundle(fBundle);
    command->setAlreadyApplied(true);
    command->setLabelText(tr("Blend Range Color"));
    pushOrDrop(command);
    reload();
    docModelChanged(false);
    if (HMUtils::startupTraceEnabled())
      HMUtils::extraLoggingForStartupCrash(
          QStringLiteral("pane: dropper picked %1 %2 %3").arg(color.red()).arg(color.green()).arg(color.blue()));
  }
  // A pick without a moving step before it changes nothing; the session ends either way.
  if (IQVModuleToolCtrlr* tools = fModuleCtrlr ? fModuleCtrlr->toolController() : nullptr)
    tools->endOneShotToolSession();
  // A second run is harmless: the button is already unchecked, the list is empty and no command is
  // left.
  onBlendingOptionsRangeDropperClear();  // also where the tools tell nobody of the end
}

// The command and flag come in by reference, so clearing them here clears the pane's own fields.
// It serves a finished pick, where only the button and connections remain, and an abandoned one,
// which it undoes.
void QVCoreStackPane::endRangeDropper(QToolButton* button, QList<QMetaObject::Connection>& connections,
                                      QVCoreStackCmdBundleChange*& command, bool& picking,
                                      const std::function<void()>& refresh) {
  if (button) {
    const QSignalBlocker quiet(button);
    button->setChecked(false);
  }
  for (const QMetaObject::Connection& connection : connections) disconnect(connection);
  connections.clear();
  // A pick the session's end left unfinished (Escape, another tool) is taken back.
  if (command && picking) {
    QVCoreStackCmdBundleChange* unfinished = command;
    // The fields are emptied before the undo, so a call that comes back here meanwhile finds
    // nothing to undo or delete twice.
    command = nullptr;
    picking = false;
    endLiveUpdate();
    unfinished->undo();
    delete unfinished;
    refresh();
    docModelChanged(false);
  }
}

void QVCoreStackPane::onBlendingOptionsRangeDropperClear() {
  QVCoreStackPaneAssertMainThread();
  endRangeDropper(fOptionsWidget ? fOptionsWidget->rangeDropperButton() : nullptr, fDropperConnections,
                  fBlendingCommand, fDropperCommand, [this] { reload(); });
}

// --- The masking options' captions ---

QVCoreStackCmdBundleChange* QVCoreStackPane::resetMaskOption(MaskOption option, QString& text) {
  // Puts one option back to its default and returns a command holding only the state before, which
  // the caller then owns. The answer is null without a mask. The text is filled in for the
  // double-click, and a hold ignores it.
  QVCoreStackMaskGroup* mask = fBundle ? fBundle->maskGroup() : nullptr;
  if (!mask) return nullptr;
  auto* command = newCommand();
  command->loadOrigInfoFromBundle(fBundle);
  switch (option) {
    case kMaskOptionDensity:
      mask->setDensity(100);
      text = QStringLiteral("%1 %2").arg(tr(kMaskHistoryNames[QVCoreStackOptionsWidget::kDensity])).arg(100);
      break;
    case kMaskOptionFeather:
      mask->setFeather(0);
      text = QStringLiteral("%1 %2").arg(tr(kMaskHistoryNames[QVCoreStackOptionsWidget::kFeather])).arg(0);
      break;
    case kMaskOptionLevels:
      mask->setLevels(0, 50, 100);
      text = tr("Reset Mask Levels");
      break;
    case kMaskOptionWindow:
      mask->setWindow(0, 100);
      text = tr("Reset Mask Window");
      break;
    case kMaskOptionTolerance:
      mask->setColorRangeTolerance(40);
      text = QStringLiteral("%1 %2").arg(tr(kMaskHistoryNames[QVCoreStackOptionsWidget::kTolerance])).arg(40);
      break;
  }
  return command;
}

// Double-clicking a caption whose option is already at its default adds no history step, because
// pushMaskCommand finds the record unchanged.
void QVCoreStackPane::onMaskingOptionLabelDoubleClicked(MaskOption option) {
  QVCoreStackPaneAssertMainThread();
  QString text;
  if (QVCoreStackCmdBundleChange* command = resetMaskOption(option, text)) pushMaskCommand(command, text);
}

void QVCoreStackPane::onMaskingOptionLabelHoldPressed(MaskOption option) {
  QVCoreStackPaneAssertMainThread();
  QString text;
  QVCoreStackCmdBundleChange* command = resetMaskOption(option, text);
  if (!command) return;
  // Shown while held; the release takes it back (onLabelHoldReleased), no step.
  command->loadInfoFromBundle(fBundle);
  command->setAlreadyApplied(true);
  delete fHoldCommand;
  // The pane owns this command until the label is released. It is kept apart from fMaskCommand so
  // that a hold and a slider gesture do not share a snapshot.
  fHoldCommand = command;
  updateMaskingOptionsSliders();
  docModelChanged(false);
}

// --- The colour range's dropper ---

void QVCoreStackPane::onMaskingOptionsRangeDropperClicked(bool checked) {
  QVCoreStackPaneAssertMainThread();
  startRangeDropper(checked, fMaskDropperConnections, &QVCoreStackPane::onMaskingOptionsRangeDropperChanging,
                    &QVCoreStackPane::onMaskingOptionsRangeDropperChanged,
                    &QVCoreStackPane::onMaskingOptionsRangeDropperClear);
}

void QVCoreStackPane::onMaskingOptionsRangeDropperChanging(const QVColor& color) {
  QVCoreStackPaneAssertMainThread();
  QToolButton* button = fOptionsWidget ? fOptionsWidget->maskingOptionsRangeDropperButton() : nullptr;
  QVCoreStackMaskGroup* mask = fBundle ? fBundle->maskGroup() : nullptr;
  if (!button || !button->isChecked() || !mask) return;
  beginLiveUpdate();
  // fMaskCommand is shared with the masking sliders. The flag is set only when the dropper made
  // the command, so ending the session does not undo a slider's gesture.
  if (!fMaskCommand) {
    fMaskCommand = newCommand();
    fMaskCommand->loadOrigInfoFromBundle(fBundle);
    fMaskDropperCommand = true;
  }
  // The alpha comes from the picked colour here, whereas the checkbox and the colour dialog pass
  // kMaskColorInForce.
  mask->setColorRangeColor(color.red(), color.green(), color.blue(), color.alpha());
  fOptionsWidget->setMaskColorRangePickerColor(color.red(), color.green(), color.blue(), color.alpha());
  docModelChanged(fLiveRefreshAll);
}

void QVCoreStackPane::onMaskingOptionsRangeDropperChanged(const QVColor& color) {
  QVCoreStackPaneAssertMainThread();
  QToolButton* button = fOptionsWidget ? fOptionsWidget->maskingOptionsRangeDropperButton() : nullptr;
  if (!button || !button->isChecked()) return;
  QVCoreStackMaskGroup* mask = fBundle ? fBundle->maskGroup() : nullptr;
  if (mask) {
    QVCoreStackCmdBundleChange* command = fMaskCommand;
    fMaskCommand = nullptr;
    fMaskDropperCommand = false;
    // Unlike the blending dropper, a pick with no moving step before it still counts: it takes its
    // own snapshot here and becomes a step.
    if (!command) {
      command = newCommand();
      command->loadOrigInfoFromBundle(fBundle);
    }
    endLiveUpdate();
    mask->setColorRangeColor(color.red(), color.green(), color.blue(), color.alpha());
    pushMaskCommand(command, tr("Mask Color %1").arg(QColor(color.red(), color.green(), color.blue()).name()));
    if (HMUtils::startupTraceEnabled())
      HMUtils::extraLoggingForStartupCrash(
          QStringLiteral("pane: mask dropper picked %1 %2 %3").arg(color.red()).arg(color.green()).arg(color.blue()));
  }
  if (IQVModuleToolCtrlr* tools = fModuleCtrlr ? fModuleCtrlr->toolController() : nullptr)
    tools->endOneShotToolSession();
  onMaskingOptionsRangeDropperClear();
}

// Differs from the blending dropper's clear in its refresh: the change lies in the mask record, so
// the masking controls are filled again rather than the whole pane reloaded.
void QVCoreStackPane::onMaskingOptionsRangeDropperClear() {
  QVCoreStackPaneAssertMainThread();
  endRangeDropper(fOptionsWidget ? fOptionsWidget->maskingOptionsRangeDropperButton() : nullptr,
                  fMaskDropperConnections, fMaskCommand, fMaskDropperCommand,
                  [this] { updateMaskingOptionsSliders(); });
}
