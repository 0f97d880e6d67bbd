// The pane base's one-shot tool sessions: a pane's tool button begins and ends the module's
// session of a tool that reports its picks through the signal hub, and a centring session's
// drag made one step.
#include <QAbstractButton>

#include "IQVModuleCtrlr.h"
#include "IQVModuleToolCtrlr.h"
#include "PCEmitter.h"
#include "PCMagicDropperToolCtrlr.h"
#include "QVCoreStackCmdBundleChange.h"
#include "QVCoreStackPane.h"

// Returns the hub only when a session has begun, so the caller connects to its signals exactly
// then. Null means that the session was ended or could not begin.
PCEmitter* QVCoreStackPane::toggleToolSession(QAbstractButton* button, bool checked, int tool) {
  IQVModuleCtrlr* module = moduleCtrlr();
  IQVModuleToolCtrlr* tools = module ? module->toolController() : nullptr;
  PCEmitter* hub = module ? module->emitter() : nullptr;
  if (!tools || !hub) {
    // The button had already switched itself on; it is put back so that it does not show a session
    // that never began.
    if (button) button->setChecked(false);
    return nullptr;
  }
  if (!checked) {
    tools->endOneShotToolSession();
    return nullptr;
  }
  tools->beginOneShotToolSession(tool, this);
  return hub;
}

// The hub is written in every case, but it can be set although the dropper is missing. The caller
// has to test the returned controller.
PCMagicDropperToolCtrlr* QVCoreStackPane::beginBandDropper(QAbstractButton* button, PCEmitter** hub) {
  *hub = toggleToolSession(button, button->isChecked(), IQVModuleToolCtrlr::kToolMagicDropper);
  if (!*hub) return nullptr;
  // No null test is needed: a hub was returned, so the module and its tools exist.
  IQVModuleToolCtrlr* tools = moduleCtrlr()->toolController();
  PCMagicDropperToolCtrlr* magic = tools->magicDropperToolController();
  if (!magic) {
    // The session had already begun, so it is ended again.
    tools->endOneShotToolSession();
    button->setChecked(false);
    return nullptr;
  }
  magic->tuneColors = false;
  magic->setSampleBelow(bundle());
  return magic;
}

// Called for each move of a drag. The first one records the bundle before place() changes it; the
// later ones reuse that command.
void QVCoreStackPane::moveCenterPoint(const std::function<void()>& place, QVCoreStackCmdBundleChange*& pending) {
  QVCoreStackBundle* target = bundle();
  if (!target) return;
  if (!pending) {
    pending = new QVCoreStackCmdBundleChange(stackCtrlr(), group(), target);
    pending->loadOrigInfoFromBundle(target);
  }
  place();
  reload();
  docModelChanged(true);
}

void QVCoreStackPane::settleCenterPoint(QVCoreStackCmdBundleChange*& pending, const QString& label,
                                        QAbstractButton* button) {
  settleCenterPoint(pending, [&](QVCoreStackCmdBundleChange& command) { command.setLabelText(label); }, button);
}

// The pending command is taken by reference and cleared before the push, so the caller no longer
// holds a pointer it does not own.
void QVCoreStackPane::settleCenterPoint(QVCoreStackCmdBundleChange*& pending,
                                        const std::function<void(QVCoreStackCmdBundleChange&)>& describe,
                                        QAbstractButton* button) {
  if (QVCoreStackCmdBundleChange* command = pending) {
    pending = nullptr;
    command->loadInfoFromBundle(bundle());
    command->setAlreadyApplied(true);
    describe(*command);
    pushOrDrop(command);
    reload();
    docModelChanged(false);
  }
  // Reached without a pending command too: a pick without a drag still ends the session.
  IQVModuleCtrlr* module = moduleCtrlr();
  if (IQVModuleToolCtrlr* tools = module ? module->toolController() : nullptr)
    if (button && button->isChecked()) tools->endOneShotToolSession();
}

// Puts the start of the drag back and leaves no step.
void QVCoreStackPane::takeBackCenterPoint(QVCoreStackCmdBundleChange*& pending) {
  QVCoreStackCmdBundleChange* command = pending;
  if (!command) return;
  pending = nullptr;
  command->undo();
  delete command;
  reload();
  docModelChanged(false);
}

void QVCoreStackPane::endCenterSession(QAbstractButton* button) {
  if (button) button->setChecked(false);
  IQVModuleCtrlr* module = moduleCtrlr();
  if (PCEmitter* hub = module ? module->emitter() : nullptr) {
    // A null slot removes every connection from this signal to the pane, lambdas included.
    disconnect(hub, &PCEmitter::centerPointChanging, this, nullptr);
    disconnect(hub, &PCEmitter::centerPointChanged, this, nullptr);
    disconnect(hub, &PCEmitter::clearOneShotToolSession, this, nullptr);
  }
}
