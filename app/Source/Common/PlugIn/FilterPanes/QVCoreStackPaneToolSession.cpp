// The pane base's one-shot tool sessions: a pane's tool button begins and ends the module's
// session of a tool that reports its picks through the signal hub.
#include <QAbstractButton>

#include "IQVModuleCtrlr.h"
#include "IQVModuleToolCtrlr.h"
#include "PCEmitter.h"
#include "QVCoreStackPane.h"

PCEmitter* QVCoreStackPane::toggleToolSession(QAbstractButton* button, bool checked, int tool) {
  IQVModuleCtrlr* module = moduleCtrlr();
  IQVModuleToolCtrlr* tools = module ? module->toolController() : nullptr;
  PCEmitter* hub = module ? module->emitter() : nullptr;
  if (!tools || !hub) {
    if (button) button->setChecked(false);
    return nullptr;
  }
  if (!checked) {
    tools->endOneShotToolSession();
    return nullptr;
  }
  tools->beginOneShotToolSession(tool);
  return hub;
}
