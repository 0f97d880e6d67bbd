// The sky persona.
#include "JXPersona.h"

#include <QCoreApplication>

#include "HMConstants.h"
#include "JXSubView.h"
#include "KTZHost.h"
#include "KTZPluginInfo.h"
#include "KTZPluginPersonality.h"
#include "PCController.h"
#include "QVKeySequence.h"
#include "QVProductNames.h"
#include "QVQtCF.h"

// Describes the sky persona to the host, supplies its sub-view, and passes a reset on to the edit
// controller if there is one of the expected class. The left tabs are first set up by the base and
// then adjusted through the host.
JXPersona::JXPersona() : PCPersona(HMConstants::kQVKTZPluginIDZandrel) {}

PCSubView* JXPersona::createSubView() { return new JXSubView(); }

void JXPersona::info(KTZPluginInfo& info, KTZPluginPersonality& personality) {
  (void)info;
  personality.moduleID = HMConstants::kQVKTZPluginIDProcess;
  personality.personalityID = personalityID();
  personality.shortcut = QVKeySequence::kModuleZandrel();
  // The sky's button carries shortcut id 6, so the user can give it another key.
  personality.shortcutKey = 6;
  personality.name = displayName();
  personality.buttonText = QCoreApplication::translate("PCPersona", "Sky");
  // Reads the shortcut stored above, so it has to follow that assignment. The text names this
  // default key.
  personality.toolTip = switchToolTip(personality.shortcut.toString(QKeySequence::PortableText));
  // Higher than the 0.0 of DPPersona, so the sky comes after develop; a fraction leaves room to
  // stand between whole-numbered entries.
  personality.order = 1.5f;
}

QString JXPersona::displayName() const { return QVQtCF::toQString(kQVProductZandrel); }
QString JXPersona::productKey() const { return QVQtCF::toQString(kQVProductZandrel); }

void JXPersona::reset() {
  if (auto* controller = dynamic_cast<PCController*>(this->controller())) controller->resetSky();
}

int JXPersona::updatePresetTabs() {
  PCPersona::updatePresetTabs();
  if (KTZHost* host = this->host()) {
    host->setLeftTabWidgetVisible(HMConstants::kFiltersTabName, false);
    host->selectLeftTabWidget(HMConstants::kPresetsTabName);
  }
  return 0;
}
