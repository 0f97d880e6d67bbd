// Placeholders for the edit module's personas.
#include "PendingPersonas.h"

#include "HMConstants.h"
#include "KTZPluginInfo.h"
#include "KTZPluginPersonality.h"
#include "QVProductNames.h"
#include "QVQtCF.h"

PCPersona::PCPersona(const QString& personalityID, const QString& name, const QString& buttonText, float order)
    : fPersonalityID(personalityID), fName(name), fButtonText(buttonText), fOrder(order) {}

void PCPersona::info(KTZPluginInfo& info, KTZPluginPersonality& personality) {
  (void)info;
  personality.moduleID = HMConstants::kQVKTZPluginIDProcess;
  personality.personalityID = fPersonalityID;
  personality.name = fName;
  personality.buttonText = fButtonText;
  personality.toolTip = fName;
  personality.order = fOrder;
}

int PCPersona::finalConfiguration() {
  calls << QStringLiteral("finalConfiguration");
  return finalConfigurationResultForTesting;
}

void PCPersona::activate() {
  fActive = true;
  calls << QStringLiteral("activate");
}

void PCPersona::deactivate() {
  fActive = false;
  calls << QStringLiteral("deactivate");
}

bool PCPersona::isEffects() const { return fPersonalityID == HMConstants::kQVKTZPluginIDDovraEffects; }
bool PCPersona::isDevelop() const { return fPersonalityID == HMConstants::kQVKTZPluginIDDevelop; }

namespace {
QString Text(CFStringRef text) { return QVQtCF::toQString(text); }
}  // namespace

DPPersona::DPPersona()
    : PCPersona(HMConstants::kQVKTZPluginIDDevelop, Text(kQVProductDevelop), Text(kQVModuleButtonNameDevelop), 0.0f) {}
LAPersona::LAPersona()
    : PCPersona(HMConstants::kQVKTZPluginIDLocalAdjustments, Text(kQVModuleButtonNameLocalAdjustments),
                Text(kQVModuleButtonNameLocalAdjustments), 3.0f) {}
WYPersona::WYPersona()
    : PCPersona(HMConstants::kQVKTZPluginIDDovraPortrait, Text(kQVProductDovraPortrait),
                Text(kQVModuleButtonNamePortrait), 2.0f) {}
TWPersona::TWPersona()
    : PCPersona(HMConstants::kQVKTZPluginIDDovraEffects, Text(kQVProductDovraEffects),
                Text(kQVModuleButtonNameEffects), 1.0f) {}
XKPersona::XKPersona()
    : PCPersona(HMConstants::kQVKTZPluginIDStelvo, Text(kQVProductStelvo), Text(kQVModuleButtonNameStelvo), 2.0f) {}
JXPersona::JXPersona()
    : PCPersona(HMConstants::kQVKTZPluginIDZandrel, Text(kQVProductZandrel), Text(kQVModuleButtonNameZandrel), 1.5f) {}
