// The persona base: its maker, identity queries, the tool groups handed back, the preset-tab base.
#include "PCPersona.h"

#include <QCoreApplication>

#include "HMConstants.h"
#include "HMHostConfig.h"
#include "KTZHost.h"

namespace {

// Makes personas through one replaceable function and gives them shared defaults for tools, tabs
// and activation. The maker must be set before the first make, which otherwise returns null. It
// sits in a function-local static, so it exists by the time anyone uses it, even during static
// initialisation.
PCPersona::Maker& PersonaMaker() {
  static PCPersona::Maker maker;
  return maker;
}

}  // namespace

void PCPersona::setMaker(Maker maker) { PersonaMaker() = std::move(maker); }

PCPersona* PCPersona::make(const QString& personalityID) {
  const Maker& maker = PersonaMaker();
  return maker ? maker(personalityID) : nullptr;
}

PCPersona::PCPersona(const QString& personalityID) : fPersonalityID(personalityID) {}

PCPersona::~PCPersona() {
  // The groups belong to whoever made them; the host is not called on the way out.
  fToolGroups.clear();
  fNestedToolGroups.clear();
}

int PCPersona::removeTools() {
  if (fHost) {
    // The host takes its groups back before the lists are emptied. Without a host they are simply
    // forgotten, so this must run while the host is still set. A second call finds empty lists and
    // does nothing.
    for (auto* group : fToolGroups) fHost->removeTools(group);
    for (auto* group : fNestedToolGroups) fHost->removeNestedTools(group);
  }
  fToolGroups.clear();
  fNestedToolGroups.clear();
  return 0;
}

int PCPersona::updatePresetTabs() {
  // Before a host is set this does nothing and still returns 0.
  if (fHost) fHost->setLeftPanelVisible(HMHostConfig::sharedInstance()->supportsLeftPanel());
  return 0;
}

int PCPersona::activate() {
  fActive = true;
  return 0;
}

int PCPersona::deactivate() {
  fActive = false;
  return 0;
}

bool PCPersona::isEffects() const { return fPersonalityID == HMConstants::kQVKTZPluginIDDovraEffects; }
bool PCPersona::isDevelop() const { return fPersonalityID == HMConstants::kQVKTZPluginIDDevelop; }
bool PCPersona::isPortrait() const { return fPersonalityID == HMConstants::kQVKTZPluginIDDovraPortrait; }

QString PCPersona::switchToolTip(const QString& shortcut) const {
  return QCoreApplication::translate("PCPersona", "Switch to %1 (%2)").arg(displayName(), shortcut);
}
