// The develop persona.
#include "DPPersona.h"

#include <QCoreApplication>

#include "DPSubView.h"
#include "HMConstants.h"
#include "KTZHost.h"
#include "KTZPluginPersonality.h"
#include "PCController.h"
#include "QVKeySequence.h"
#include "QVProductNames.h"
#include "QVQtCF.h"

// Describes the develop persona to the host, supplies its sub-view, and handles its reset and left
// tabs. The persona holds no settings itself: a reset is passed to the edit controller, and does
// nothing when the controller is missing or of another class. The names shown and the product key
// come from the same product constant.
DPPersona::DPPersona() : PCPersona(HMConstants::kQVKTZPluginIDDevelop) {}

PCSubView* DPPersona::createSubView() { return new DPSubView(); }

void DPPersona::info(KTZPluginInfo& info, KTZPluginPersonality& personality) {
  (void)info;
  personality.moduleID = HMConstants::kQVKTZPluginIDProcess;
  personality.personalityID = personalityID();
  personality.shortcut = QVKeySequence::kModuleDevelop();
  personality.name = displayName();
  personality.buttonText = QCoreApplication::translate("PCPersona", "Develop");
  // Built from the shortcut, so the shortcut must be set before this line. The portable text form
  // is the same on every platform.
  personality.toolTip = switchToolTip(personality.shortcut.toString(QKeySequence::PortableText));
  personality.order = 0.0f;
}

QString DPPersona::displayName() const { return QVQtCF::toQString(kQVProductDevelop); }
QString DPPersona::productKey() const { return QVQtCF::toQString(kQVProductDevelop); }

void DPPersona::reset() {
  if (auto* controller = dynamic_cast<PCController*>(this->controller())) controller->resetDevelop();
}

int DPPersona::updatePresetTabs() {
  // The base runs first, so the tab choices below have the last word.
  PCPersona::updatePresetTabs();
  if (KTZHost* host = this->host()) {
    host->setLeftTabWidgetVisible(HMConstants::kFiltersTabName, false);
    host->setLeftTabWidgetVisible(HMConstants::kPreviewToggleTabName, false);
    host->selectLeftTabWidget(HMConstants::kPresetsTabName);
  }
  return 0;
}

int DPPersona::finalConfiguration() {
  auto* controller = dynamic_cast<PCController*>(this->controller());
  if (!controller || !host()) return 0;
  if (host()->applyLensCorrectionByDefault()) return 0;
  // This build's stack model makes no lens-correction bundle: there is no switch to turn off.
  return 0;
}
