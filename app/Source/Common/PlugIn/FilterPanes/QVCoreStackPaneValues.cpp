// The filter pane's value handlers: moving changes write and preview at once (live update),
// the settled change turns the gesture into one bundle-change command on the module's undo stack.
#include "QVCoreStackPane.h"
#include "QVCoreStackPaneThread.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QThread>
#include <QVariant>

#include <atomic>
#include <chrono>

#include "HMUtils.h"
#include "KTZUndoStack.h"
#include "QVCoreStackBundle.h"
#include "QVCoreStackCmdBundleChange.h"
#include "QVCoreStackCtrlr.h"
#include "QVCoreStackDocCtrlr.h"
#include "QVCoreStackItem.h"
#include "QVCoreStackOptionsWidget.h"
#include "QVCoreStackPaneItemDesc.h"
#include "QVCoreStackPaneTable.h"
#include "QVLog.h"
#include "QVQtCF.h"
#include "ZarvoLabel.h"

using namespace QVCoreStackPaneTable;

namespace {
// One counter for all panes, so serials order inputs across them. It is incremented before use:
// the first input gets 1, and 0 means none yet.
std::atomic<quint64> sInputSerial{0};

}  // namespace

namespace {
// Reads the value back from the item, so the trace shows what the item holds and not what the
// control sent. Six significant digits hide float noise: 0.1f prints as 0.1.
QString ModelValueText(QVCoreStackItem* item, CFStringRef key, QVCoreStackPaneItemType type) {
  if (!item || !key) return QString();
  if (type == kQVPaneItemSliderInt || type == kQVPaneItemCombo || type == kQVPaneItemBlendModeCombo)
    return QString::number(item->paramInt(key));
  if (type == kQVPaneItemCheckbox) return item->paramBool(key) ? QStringLiteral("1") : QStringLiteral("0");
  return QString::number(double(item->paramFloat(key)), 'g', 6);
}
}  // namespace

quint64 QVCoreStackPane::inputSerial() { return sInputSerial.load(); }

// sender() is valid only inside a slot called by a signal, so handlers must call this themselves
// and early. A sender that is not a bound widget gives null.
QVCoreStackPaneItemDesc* QVCoreStackPane::bindingOfSender() const {
  return fBindings.value(qobject_cast<QWidget*>(sender()), nullptr);
}

// Bindings are keyed by the control and not by its caption, so a label is found by walking the
// descriptors.
QVCoreStackPaneItemDesc* QVCoreStackPane::bindingOfLabel(QObject* label) const {
  if (!label) return nullptr;
  for (QVCoreStackPaneItemDesc* desc : fOrder)
    if (desc->label == label) return desc;
  return nullptr;
}

// The caller owns the command until it goes to pushOrDrop or is deleted. The start and end
// settings still have to be loaded.
QVCoreStackCmdBundleChange* QVCoreStackPane::newCommand() const {
  return new QVCoreStackCmdBundleChange(fStackCtrlr, fGroup, fBundle);
}

// A caller passes the text itself when the parameter is a string, since the read-back above only
// knows numbers and switches.
void QVCoreStackPane::traceInput(QVCoreStackPaneItemDesc* desc, bool live, const QString* given) const {
  if (!desc) return;
  traceInput(desc->stackItemID, QVQtCF::toQString(desc->key),
             given ? *given : ModelValueText(desc->stackItem, desc->key, desc->itemType), live);
}

void QVCoreStackPane::traceInput(const QString& item, const QString& key, const QString& value, bool live) const {
  // The serial advances and reaches the document even when tracing is off; only the log line below
  // depends on the trace.
  const quint64 serial = ++sInputSerial;
  // Every render asked from now on carries this input (the view's latency trace).
  if (QVCoreStackDocCtrlr* doc = fStackCtrlr ? fStackCtrlr->docCtrlr() : nullptr)
    doc->noteInput(serial, std::chrono::duration_cast<std::chrono::nanoseconds>(
                               std::chrono::steady_clock::now().time_since_epoch())
                               .count());
  if (!HMUtils::startupTraceEnabled()) return;
  HMUtils::extraLoggingForStartupCrash(
      QStringLiteral("pane: input %1 %2 %3 %4 %5")
          .arg(serial)
          .arg(item, key, value, live ? QStringLiteral("live") : QStringLiteral("settled")));
}

// --- Live update ---

void QVCoreStackPane::beginLiveUpdate() {
  // Each move of a gesture calls this, so only the first one may open the update.
  if (fInLiveUpdate) return;
  fInLiveUpdate = true;
  if (fStackCtrlr) {
    fStackCtrlr->beginLiveUpdate(fBundle);
    if (fLiveRefreshAll) fStackCtrlr->markAllDirty(true);
  }
}

// The result tells the caller whether everything was marked dirty and a model change still has to
// be announced. Callers that announce one anyway ignore it.
bool QVCoreStackPane::endLiveUpdate() {
  if (!fInLiveUpdate || !fStackCtrlr) return false;
  fStackCtrlr->endLiveUpdate();
  fInLiveUpdate = false;
  if (fLiveRefreshAll) {
    fStackCtrlr->markAllDirty(true);
    return true;
  }
  return false;
}

void QVCoreStackPane::createInfoUndo(CFDictionaryRef& outInfo) {
  outInfo = nullptr;
  if (fBundle) fBundle->createInfoUndo(outInfo);
}

void QVCoreStackPane::itemDescSetupInfo(QVCoreStackPaneItemDesc* desc) {
  // The info is the bundle's state before the gesture and is captured once: the first move stores
  // it and later moves find it set. It therefore has to run before the write, and clearing it ends
  // the gesture.
  if (!desc || desc->info) return;
  CFDictionaryRef info = nullptr;
  createInfoUndo(info);
  desc->setInfo(info);
  // The local reference is dropped, so the descriptor lives on the one it holds itself.
  if (info) CFRelease(info);
}

// --- Writes ---

bool QVCoreStackPane::slider_valueChangedImpl(QVCoreStackPaneItemDesc* desc, int position) {
  if (!desc || !desc->stackItem || !desc->key) return false;
  switch (desc->itemType) {
    // The slider moves in whole positions and the scale turns them into the parameter: position 50
    // at scale 100 writes 0.5. A scale of 0 writes 0 instead of dividing by it.
    case kQVPaneItemSliderSteppedFloat:
    case kQVPaneItemSliderFloat:
      return desc->stackItem->setParamFloat(desc->key, desc->scale != 0 ? float(position) / desc->scale : 0.0f);
    case kQVPaneItemSliderInt:
      return desc->stackItem->setParamInt(desc->key, position);
    default:
      return false;
  }
}

// Takes only the stepped double kind, which the integer version above refuses, so a slot connected
// to the wrong kind of slider writes nothing.
bool QVCoreStackPane::slider_valueChangedDoubleImpl(QVCoreStackPaneItemDesc* desc, double value) {
  if (!desc || !desc->stackItem || !desc->key || desc->itemType != kQVPaneItemSliderSteppedDouble) return false;
  return desc->stackItem->setParamFloat(desc->key, float(value));
}

// --- Sliders ---

void QVCoreStackPane::sliderMoving(const std::function<bool(QVCoreStackPaneItemDesc*)>& write) {
  QVCoreStackPaneAssertMainThread();
  QVCoreStackPaneItemDesc* desc = bindingOfSender();
  if (!desc) return;
  beginLiveUpdate();
  // Before the write, so that the captured state still holds the old value.
  itemDescSetupInfo(desc);
  // A write that reports no change asks for no new rendering, but the hook below runs either way.
  if (write(desc)) {
    traceInput(desc, true);
    docModelChanged(fLiveRefreshAll);
  }
  sliderValueChanging(desc);
}

// Ends a gesture. The capture matters for a change that had no moving phase, where this is the
// first call to see the old value. The live update closes before the final write, and the undo
// step comes last because it compares the finished state with the captured one.
void QVCoreStackPane::sliderSettled(const std::function<bool(QVCoreStackPaneItemDesc*)>& write) {
  QVCoreStackPaneAssertMainThread();
  QVCoreStackPaneItemDesc* desc = bindingOfSender();
  if (!desc) return;
  itemDescSetupInfo(desc);
  endLiveUpdate();
  write(desc);
  traceInput(desc, false);
  docModelChanged(false);
  handleUndoRedo(desc);
}

void QVCoreStackPane::slider_valueChanging(int position) {
  sliderMoving([this, position](QVCoreStackPaneItemDesc* desc) { return slider_valueChangedImpl(desc, position); });
}

void QVCoreStackPane::slider_valueChangingDouble(double value) {
  sliderMoving([this, value](QVCoreStackPaneItemDesc* desc) { return slider_valueChangedDoubleImpl(desc, value); });
}

void QVCoreStackPane::slider_valueChanged(int position) {
  sliderSettled([this, position](QVCoreStackPaneItemDesc* desc) { return slider_valueChangedImpl(desc, position); });
}

void QVCoreStackPane::slider_valueChangedDouble(double value) {
  sliderSettled([this, value](QVCoreStackPaneItemDesc* desc) { return slider_valueChangedDoubleImpl(desc, value); });
}

void QVCoreStackPane::handleUndoRedo(QVCoreStackPaneItemDesc* desc) {
  if (!desc || !desc->info) return;
  // A gesture that ends where it began leaves no step.
  if (fBundle && fBundle->compareInfo(desc->info)) {
    desc->setInfo(nullptr);
    return;
  }
  QVCoreStackCmdBundleChange* command = newCommand();
  QString name;
  QString value;
  desc->itemText(name, value);
  command->setAlreadyApplied(true);
  // The start comes from the captured info, because the bundle already holds the new value.
  command->setOrigInfo(desc->info);
  command->loadInfoFromBundle(fBundle);
  command->setValueText(name, value);
  pushOrDrop(command);
  finishGesture(desc);
}

// Takes ownership in both cases: without a stack the command is deleted and the change simply
// stays in the bundle. Callers must not touch the command afterwards.
void QVCoreStackPane::pushOrDrop(QVCoreStackCmdBundleChange* command) {
  if (!fUndoStack) {
    delete command;
    return;
  }
  fUndoStack->pushCommand(command);
}

// Wraps a change in one step. The change reports whether it did anything; on false the command is
// discarded, and nothing the change may have altered is put back. The description runs after both
// states are loaded.
bool QVCoreStackPane::recordBundleStep(const std::function<bool()>& change,
                                       const std::function<void(QVCoreStackCmdBundleChange&)>& describe) {
  if (!fBundle || !fStackCtrlr) return false;
  QVCoreStackCmdBundleChange* command = newCommand();
  command->loadOrigInfoFromBundle(fBundle);
  if (!change()) {
    delete command;
    return false;
  }
  command->loadInfoFromBundle(fBundle);
  command->setAlreadyApplied(true);
  describe(*command);
  pushOrDrop(command);
  return true;
}

void QVCoreStackPane::finishGesture(QVCoreStackPaneItemDesc* desc) {
  // Must come after the command has taken the captured info. Clearing it lets the next gesture
  // capture its own start.
  desc->setInfo(nullptr);
  itemDescChanged(desc);
  emit modelChanged(desc);
}

// --- Check boxes ---

void QVCoreStackPane::checkbox_StateChanged(int state) {
  QVCoreStackPaneAssertMainThread();
  QVCoreStackPaneItemDesc* desc = bindingOfSender();
  if (!desc || !desc->stackItem || !desc->key) return;
  // Only the fully checked state counts as on; a partially checked box writes false.
  const bool checked = state == Qt::Checked;
  QVCoreStackCmdBundleChange* command = newCommand();
  // Runs before the start is recorded, so whatever this hook changes in the bundle belongs to the
  // state that undo returns to.
  checkBoxAboutToChange(desc, checked);
  command->setAlreadyApplied(true);
  command->loadOrigInfoFromBundle(fBundle);
  // Only an actual change makes a step. The item's followers are told in both cases.
  if (desc->stackItem->setParamBool(desc->key, checked)) {
    traceInput(desc, false);
    QString name;
    QString value;
    desc->itemText(name, value);
    command->setValueText(name, value);
    command->loadInfoFromBundle(fBundle);
    pushOrDrop(command);
    docModelChanged(false);
  } else {
    delete command;
  }
  itemDescChanged(desc);
  emit modelChanged(desc);
}

// --- Combo boxes ---

int QVCoreStackPane::comboBoxIndexToValue(QComboBox* combo, int index) const {
  // With a property "MenuEntry2" of 7 the item at index 2 writes 7. Without that property the
  // index itself is the value.
  if (!combo) return index;
  const QVariant property = combo->property((QByteArray(kMenuEntryKey) + QByteArray::number(index)).constData());
  return property.isValid() ? property.toInt() : index;
}

// The reverse of comboBoxIndexToValue. If no item has a property, the value is taken as the index.
// If some have one, only a matching item will do, and -1 selects none.
int QVCoreStackPane::comboBoxValueToIndex(QComboBox* combo, int value) const {
  if (!combo) return value;
  bool anyProperty = false;
  for (int index = 0; index < combo->count(); ++index) {
    const QVariant property = combo->property((QByteArray(kMenuEntryKey) + QByteArray::number(index)).constData());
    if (!property.isValid()) continue;
    anyProperty = true;
    bool ok = false;
    // A property that is not a number converts to 0, so without the ok test it would pass for the
    // value 0.
    if (property.toInt(&ok) == value && ok) return index;
  }
  if (!anyProperty) return value;
  // A value no item names selects nothing (rather than the item at that index).
  if (!fComboMismatchLogged) {
    // Logged once for the pane, since each reload would repeat the message.
    fComboMismatchLogged = true;
    QVLogUTF8("pane: combo %s has no item of value %d", combo->objectName().toUtf8().constData(), value);
  }
  return -1;
}

void QVCoreStackPane::comboBoxDidHighlight(QVCoreStackPaneItemDesc* desc, int value) {
  if (!desc || !desc->stackItem || !desc->key) return;
  if (desc->stackItem->setParamInt(desc->key, value)) traceInput(desc, true);
}

void QVCoreStackPane::comboBoxDidHighlight(QVCoreStackPaneItemDesc* desc, const QString& text) {
  if (!desc || !desc->stackItem || !desc->key) return;
  // The item is given a temporary string that is released when this method returns.
  QVQtCF::Ref<CFStringRef> value(QVQtCF::createString(text));
  if (desc->stackItem->setParamCFString(desc->key, value.get())) traceInput(desc, true, &text);
}

// Chooses the write by the descriptor's value type: a text for string parameters, otherwise a
// number mapped from the index.
void QVCoreStackPane::writeComboChoice(QComboBox* combo, QVCoreStackPaneItemDesc* desc, int index) {
  if (desc->itemValueType == QLatin1String(kItemValueTypeString)) {
    // The item's data when it is a text, else the text it shows.
    const QVariant data = combo->itemData(index, Qt::UserRole);
    comboBoxDidHighlight(desc, data.typeId() == QMetaType::QString ? data.toString() : combo->itemText(index));
  } else {
    comboBoxDidHighlight(desc, comboBoxIndexToValue(combo, index));
  }
}

void QVCoreStackPane::comboBoxHighlighted(int index) {
  QVCoreStackPaneAssertMainThread();
  auto* combo = qobject_cast<QComboBox*>(sender());
  QVCoreStackPaneItemDesc* desc = fBindings.value(combo, nullptr);
  if (!combo || !desc) return;
  beginLiveUpdate();
  // Captures the state before the first highlighted entry. That info also tells
  // comboBoxCurrentIndexChanged that the choice has been written already.
  itemDescSetupInfo(desc);
  writeComboChoice(combo, desc, index);
  docModelChanged(false);
}

// The same steps as a highlight, for a caller that already has the parameter value. The combo is
// passed in, so this does not depend on sender().
void QVCoreStackPane::comboBoxChanging(QComboBox* combo, int value) {
  QVCoreStackPaneItemDesc* desc = fBindings.value(combo, nullptr);
  if (!desc) return;
  beginLiveUpdate();
  itemDescSetupInfo(desc);
  comboBoxDidHighlight(desc, value);
  docModelChanged(false);
}

void QVCoreStackPane::comboBoxHidePopup() {
  QVCoreStackPaneAssertMainThread();
  comboBoxDidHide();
  // A model change is announced only if closing the update marked everything dirty.
  if (endLiveUpdate()) docModelChanged(false);
}

void QVCoreStackPane::comboBoxCurrentIndexChanged(int index) {
  QVCoreStackPaneAssertMainThread();
  auto* combo = qobject_cast<QComboBox*>(sender());
  QVCoreStackPaneItemDesc* desc = fBindings.value(combo, nullptr);
  if (!combo || !desc) return;
  // A choice made without the popup (keys, wheel) writes here; one that was highlighted is
  // already in the filter.
  if (!desc->info) {
    // Capture first, then write, as in a highlight, so the step below has the old value to return
    // to.
    itemDescSetupInfo(desc);
    writeComboChoice(combo, desc, index);
  }
  endLiveUpdate();
  comboBoxChanged(combo);
  docModelChanged(false);
}

// Makes the step from the captured info. The name comes from the descriptor's history text, else
// from the caption, else "Unknown", without its colon: "Mode:" with the entry "Soft" reads "Mode
// Soft".
void QVCoreStackPane::comboBoxChanged(QComboBox* combo) {
  QVCoreStackPaneItemDesc* desc = fBindings.value(combo, nullptr);
  if (!desc) return;
  QVCoreStackCmdBundleChange* command = newCommand();
  QString name = tr("Unknown");
  const QString history = desc->historyText();
  if (!history.isEmpty())
    name = QString(history).remove(QLatin1Char(':'));
  else if (desc->label)
    name = desc->label->text().remove(QLatin1Char(':'));
  command->setAlreadyApplied(true);
  command->setOrigInfo(desc->info);
  // This hook runs before the end state is loaded, so parameters it changes along with the choice
  // become part of the same step.
  comboBoxChanged(desc);
  command->loadInfoFromBundle(fBundle);
  command->setLabelText(tr("%1 %2").arg(name, combo->currentText()));
  pushOrDrop(command);
  finishGesture(desc);
  // The options' rows that follow the choice (the range row, the "Custom" entry).
  if (fOptionsWidget) fOptionsWidget->updateItem(desc);
}

// --- Labels ---

QVCoreStackPaneItemDesc* QVCoreStackPane::resetValueOfLabel(QObject* label) {
  // Captures the old state, then resets the parameter and shows it. The captured info stays on the
  // descriptor for the caller, which must turn it into a step or a held command.
  QVCoreStackPaneItemDesc* desc = bindingOfLabel(label);
  if (!desc || !fBundle) return nullptr;
  itemDescSetupInfo(desc);
  fBundle->resetStackItemKey(desc->stackItem, desc->key);
  reload();
  return desc;
}

// A double click makes the reset lasting: it goes through handleUndoRedo, so resetting a value
// already at its default leaves no step.
void QVCoreStackPane::onLabelDoubleClicked() {
  QVCoreStackPaneAssertMainThread();
  QVCoreStackPaneItemDesc* desc = resetValueOfLabel(sender());
  if (!desc) return;
  traceInput(desc, false);
  docModelChanged(false);
  handleUndoRedo(desc);
}

void QVCoreStackPane::onLabelHoldPressed() {
  QVCoreStackPaneAssertMainThread();
  QVCoreStackPaneItemDesc* desc = resetValueOfLabel(sender());
  if (!desc) return;
  docModelChanged(false);
  // A command left from an earlier press is deleted before its pointer is overwritten.
  delete fHoldCommand;
  fHoldCommand = newCommand();
  fHoldCommand->setAlreadyApplied(true);
  fHoldCommand->setOrigInfo(desc->info);
  // The command is kept and not pushed: holding a label only shows the reset value, and the
  // release takes it back.
  fHoldCommand->loadInfoFromBundle(fBundle);
  QString name;
  QString value;
  desc->itemText(name, value);
  fHoldCommand->setValueText(name, value);
  finishGesture(desc);
}

// Takes ownership and deletes the command held before, so the one passed in must not be the one
// already held.
void QVCoreStackPane::setHoldCommand(QVCoreStackCmdBundleChange* command) {
  delete fHoldCommand;
  fHoldCommand = command;
}

void QVCoreStackPane::onLabelHoldReleased() {
  QVCoreStackPaneAssertMainThread();
  QVCoreStackCmdBundleChange* command = fHoldCommand;
  // Cleared before the undo and the reload, so a second release finds nothing. A release without a
  // held command does nothing.
  fHoldCommand = nullptr;
  if (!command) return;
  command->undo();
  delete command;
  // Without an edit view to reload the pane on the stack's message, show the value again here.
  reload();
  docModelChanged(false);
}

// --- Look-ups ---

QVCoreStackPaneItemDesc* QVCoreStackPane::itemForWidget(QWidget* widget) const {
  return fBindings.value(widget, nullptr);
}

// Finds the first descriptor whose control has this object name. Descriptors without a control are
// passed over.
QVCoreStackPaneItemDesc* QVCoreStackPane::itemForKey(const QString& objectName) const {
  for (QVCoreStackPaneItemDesc* desc : fOrder)
    if (desc->widget && desc->widget->objectName() == objectName) return desc;
  return nullptr;
}

QVCoreStackPaneItemDesc* QVCoreStackPane::itemForStackItemAndKey(QVCoreStackItem* item, CFStringRef key) const {
  if (!key) return nullptr;
  // Keys are compared by content, as two CFStrings with the same text need not be the same object.
  // The item is compared by address.
  for (QVCoreStackPaneItemDesc* desc : fOrder)
    if (desc->stackItem == item && desc->key && CFEqual(desc->key, key)) return desc;
  return nullptr;
}
