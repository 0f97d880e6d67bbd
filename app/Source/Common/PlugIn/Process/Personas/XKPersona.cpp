// The noise-reduction persona.
#include "XKPersona.h"

#include <QCoreApplication>

#include "HMConstants.h"
#include "KTZPluginPersonality.h"
#include "PCController.h"
#include "QVKeySequence.h"
#include "QVProductNames.h"
#include "QVQtCF.h"
#include "XKSubView.h"

// Gives the host what it needs to offer noise reduction as a persona: the descriptive fields
// written into the caller's personality, a new sub-view per request, and a reset passed on to the
// controller.
XKPersona::XKPersona() : PCPersona(HMConstants::kQVKTZPluginIDStelvo) {}

PCSubView* XKPersona::createSubView() { return new XKSubView(); }

void XKPersona::info(KTZPluginInfo& info, KTZPluginPersonality& personality) {
  (void)info;
  personality.moduleID = HMConstants::kQVKTZPluginIDProcess;
  personality.personalityID = personalityID();
  personality.shortcut = QVKeySequence::kModuleNoiseReduction();
  personality.shortcutKey = -1;
  personality.name = displayName();
  // The noise reduction's own name, as it is marketed: not translated.
  personality.buttonText = QVQtCF::toQString(kQVModuleButtonNameStelvo);
  // Reads the shortcut assigned above, so that assignment has to come first.
  personality.toolTip = switchToolTip(personality.shortcut.toString(QKeySequence::PortableText));
  personality.order = 2.0f;
}

QString XKPersona::displayName() const { return QVQtCF::toQString(kQVProductStelvo); }
QString XKPersona::productKey() const { return QVQtCF::toQString(kQVProductStelvo); }

void XKPersona::reset() {
  // The cast yields null both for no controller and for one of another type; reset then does
  // nothing.
  if (auto* controller = dynamic_cast<PCController*>(this->controller())) controller->resetDevelop();
}
