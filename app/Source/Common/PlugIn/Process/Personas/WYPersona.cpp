// The portrait persona.
#include "WYPersona.h"

#include <QCoreApplication>

#include "HMConstants.h"
#include "KTZHost.h"
#include "KTZPluginPersonality.h"
#include "PCController.h"
#include "QVKeySequence.h"
#include "QVProductNames.h"
#include "QVQtCF.h"
#include "WYSubView.h"

// Presents the portrait module to the host: its IDs, shortcut, texts and place in the order, plus
// the sub-view that does the work. The display name and the product key come from the same
// constant.
WYPersona::WYPersona() : PCPersona(HMConstants::kQVKTZPluginIDDovraPortrait) {}

PCSubView* WYPersona::createSubView() { return new WYSubView(); }

void WYPersona::info(KTZPluginInfo& info, KTZPluginPersonality& personality) {
  (void)info;
  personality.moduleID = HMConstants::kQVKTZPluginIDProcess;
  personality.personalityID = personalityID();
  personality.shortcut = QVKeySequence::kModulePortrait();
  personality.name = displayName();
  personality.buttonText = QCoreApplication::translate("PCPersona", "Portrait AI");
  personality.toolTip = switchToolTip(personality.shortcut.toString(QKeySequence::PortableText));
  personality.order = 2.0f;
}

QString WYPersona::displayName() const { return QVQtCF::toQString(kQVProductDovraPortrait); }
QString WYPersona::productKey() const { return QVQtCF::toQString(kQVProductDovraPortrait); }

void WYPersona::reset() {
  // With a controller of another type, or none, the reset does nothing and reports nothing.
  if (auto* controller = dynamic_cast<PCController*>(this->controller())) controller->resetPortrait();
}

int WYPersona::updatePresetTabs() {
  // The base runs first so that the tab choices below have the last word; its result is dropped,
  // and a null host still gives 0.
  PCPersona::updatePresetTabs();
  if (KTZHost* host = this->host()) {
    host->setLeftTabWidgetVisible(HMConstants::kFiltersTabName, false);
    host->selectLeftTabWidget(HMConstants::kPresetsTabName);
  }
  return 0;
}
