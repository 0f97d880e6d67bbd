// Placeholders for the edit module's personas other than develop.
#include "PendingPersonas.h"

#include <QCoreApplication>

#include "HMConstants.h"
#include "KTZHost.h"
#include "KTZPluginInfo.h"
#include "KTZPluginPersonality.h"
#include "LASubView.h"
#include "PCController.h"
#include "PendingSubView.h"
#include "QVCoreStatics.h"
#include "QVKeySequence.h"
#include "QVProductNames.h"
#include "QVQtCF.h"

namespace {
// Describes a persona by the plain values given to its constructor: they are copied into the
// host's personality record, while the id alone chooses the settings group, the pane kind and the
// reset call. PartOf and reset each branch on the same four ids and treat whatever is left as sky,
// so a further id has to be added to both. LAPersona supplies the values for local adjustments and
// replaces only the sub-view.
QString Text(CFStringRef text) { return QVQtCF::toQString(text); }

struct PersonaPart {
  int group;
  KTZOverallSettingsPane kind;
};

PersonaPart PartOf(const QString& id) {
  if (id == HMConstants::kQVKTZPluginIDDovraEffects) return {PCModel::kGroupEffects, kKTZOverallSettingsPaneEffects};
  if (id == HMConstants::kQVKTZPluginIDDovraPortrait) return {PCModel::kGroupPortrait, kKTZOverallSettingsPanePortrait};
  if (id == HMConstants::kQVKTZPluginIDLocalAdjustments)
    return {PCModel::kGroupAdjustment, kKTZOverallSettingsPaneLocalAdjustments};
  if (id == HMConstants::kQVKTZPluginIDStelvo) return {PCModel::kGroupDenoiseAI, kKTZOverallSettingsPaneNoiseReduction};
  return {PCModel::kGroupSky, kKTZOverallSettingsPaneSkyReplacement};
}
}  // namespace

PendingPersona::PendingPersona(const QString& personalityID, const QString& name, const QString& buttonText,
                               float order, const QKeySequence& shortcut, int shortcutKey)
    : PCPersona(personalityID),
      fName(name),
      fButtonText(buttonText),
      fOrder(order),
      fShortcut(shortcut),
      fShortcutKey(shortcutKey) {}

PCSubView* PendingPersona::createSubView() {
  // The id settles both values at once: the effects id, for instance, gives the class id of
  // kGroupEffects and the effects pane kind.
  const PersonaPart part = PartOf(personalityID());
  return new PendingSubView(personalityID(), PCModel::groupClassID(part.group), part.kind);
}

void PendingPersona::info(KTZPluginInfo& info, KTZPluginPersonality& personality) {
  (void)info;
  personality.moduleID = HMConstants::kQVKTZPluginIDProcess;
  personality.personalityID = personalityID();
  personality.name = fName;
  personality.buttonText = fButtonText;
  personality.shortcut = fShortcut;
  personality.shortcutKey = fShortcutKey;
  // PortableText spells the keys the same way on every platform, and an empty shortcut gives an
  // empty string.
  personality.toolTip = switchToolTip(fShortcut.toString(QKeySequence::PortableText));
  personality.order = fOrder;
}

void PendingPersona::reset() {
  // The cast gives null when no controller is set or it is of another class; the reset is then
  // skipped without a message.
  auto* controller = dynamic_cast<PCController*>(this->controller());
  if (!controller) return;
  const QString& id = personalityID();
  if (id == HMConstants::kQVKTZPluginIDDovraEffects)
    controller->resetEffects();
  else if (id == HMConstants::kQVKTZPluginIDDovraPortrait)
    controller->resetPortrait();
  else if (id == HMConstants::kQVKTZPluginIDLocalAdjustments)
    controller->resetLocalAdjustments();
  else if (id == HMConstants::kQVKTZPluginIDStelvo)
    controller->resetDevelop();
  else
    controller->resetSky();
}

int PendingPersona::updatePresetTabs() {
  // The base runs first, so the hiding and selecting below have the last word on the tabs.
  PCPersona::updatePresetTabs();
  // Local adjustments and sky: their presets only, no filters; the preview toggle stays as it is.
  if (KTZHost* host = this->host()) {
    host->setLeftTabWidgetVisible(HMConstants::kFiltersTabName, false);
    host->selectLeftTabWidget(HMConstants::kPresetsTabName);
  }
  // The answer is 0 even without a host, and the base's own result is not passed on.
  return 0;
}

LAPersona::LAPersona()
    : PendingPersona(HMConstants::kQVKTZPluginIDLocalAdjustments, Text(kQVProductLocalAdjustments),
                     QCoreApplication::translate("PCPersona", "Local"), 3.0f, QVKeySequence::kModuleLocalAdjustment(),
                     -1) {}

PCSubView* LAPersona::createSubView() { return new LASubView(); }
