// The effects persona.
#include "TWPersona.h"

#include <QCoreApplication>

#include "HMConstants.h"
#include "IQVPlugin.h"
#include "IQVPreferences.h"
#include "KTZHost.h"
#include "KTZPluginPersonality.h"
#include "PCController.h"
#include "PCStackDocCtrlr.h"
#include "QVKeySequence.h"
#include "QVPreferenceKeys.h"
#include "QVProductNames.h"
#include "QVQtCF.h"
#include "TWStylePreviewCtrlr.h"
#include "TWStylePreviewRenderer.h"
#include "TWStyleSource.h"
#include "TWSubView.h"

// Connects the effects personality with the host's left tabs and the style previews. On the way
// in, activate selects the remembered tab, runs the base's activation and, if that succeeds,
// offers the previews a picture of the open photo; on the way out, deactivate stores which tab was
// open. Storing and restoring use the same preference key, and both do nothing without a host or
// its preferences.
TWPersona::TWPersona() : PCPersona(HMConstants::kQVKTZPluginIDDovraEffects) {}

PCSubView* TWPersona::createSubView() { return new TWSubView(); }

void TWPersona::info(KTZPluginInfo& info, KTZPluginPersonality& personality) {
  (void)info;
  personality.moduleID = HMConstants::kQVKTZPluginIDProcess;
  personality.personalityID = personalityID();
  personality.shortcut = QVKeySequence::kModuleEffects();
  personality.name = displayName();
  personality.buttonText = QCoreApplication::translate("PCPersona", "Effects");
  // Reads the shortcut back from the record, so it has to come after the line that sets it.
  personality.toolTip = switchToolTip(personality.shortcut.toString(QKeySequence::PortableText));
  personality.order = 1.0f;
}

QString TWPersona::displayName() const { return QVQtCF::toQString(kQVProductDovraEffects); }
QString TWPersona::productKey() const { return QVQtCF::toQString(kQVProductDovraEffects); }

void TWPersona::reset() {
  if (auto* controller = dynamic_cast<PCController*>(this->controller())) controller->resetEffects();
}

int TWPersona::updatePresetTabs() {
  PCPersona::updatePresetTabs();
  if (KTZHost* host = this->host()) {
    host->setLeftTabWidgetVisible(HMConstants::kFiltersTabName, true);
    host->setLeftTabWidgetVisible(HMConstants::kPreviewToggleTabName, true);
    host->selectLeftTabWidget(HMConstants::kFiltersTabName);
    // Selected after Filters, so Presets is the last tab the host is asked for.
    host->selectLeftTabWidget(HMConstants::kPresetsTabName);
  }
  return 0;
}

int TWPersona::activate() {
  // Comes before the base's activation, so the tab is selected even when that activation fails.
  restoreBrowserTabInfo();
  const int result = PCPersona::activate();
  if (result == 0) handStyleSource();
  return result;
}

void TWPersona::handStyleSource() {
  TWStylePreviewCtrlr* previews = TWStylePreviewCtrlr::ofMainWindow();
  auto* controller = dynamic_cast<PCController*>(this->controller());
  if (!previews || !controller) return;
  // Through the module's record of what the pictures show: coming back to a photo unchanged since
  // they were made keeps them.
  if (controller->plugin() && controller->plugin()->resetFilterCache(controller->pcDocCtrlr(), false)) return;
  // Asks for the same side length that setSourceImage and the renderer take as their upper limit,
  // so no larger picture than they use is requested.
  previews->setSourceImage(TWStyleSource::render(controller->pcDocCtrlr(), TWStylePreviewRenderer::kPictureSide));
}

int TWPersona::deactivate() {
  // The tab is read before the base deactivates, while the persona's tabs are still as the user
  // left them.
  persistBrowserTabInfo();
  PCPersona::deactivate();
  return 0;
}

void TWPersona::restoreBrowserTabInfo() {
  KTZHost* host = this->host();
  // A missing host also gives null preferences, so the one test below covers both.
  IQVPreferences* prefs = host ? host->getSharedPreferences() : nullptr;
  if (!prefs) return;
  QString name;
  if (prefs->getStringPref(QString::fromLatin1(QVPreferenceKeys::kEffectsModuleTabNameSelected), name) == 0 &&
      !name.isEmpty())
    host->selectLeftTabWidget(name);
}

void TWPersona::persistBrowserTabInfo() {
  QString name = HMConstants::kPresetsTabName;
  KTZHost* host = this->host();
  IQVPreferences* prefs = host ? host->getSharedPreferences() : nullptr;
  if (!prefs) return;
  // Anything other than Presets is stored as Filters, even a third tab. The host needs no test of
  // its own here, since preferences can only have come from one.
  if (!host->isLeftTabWidgetSelected(HMConstants::kPresetsTabName)) name = HMConstants::kFiltersTabName;
  prefs->setPref(QString::fromLatin1(QVPreferenceKeys::kEffectsModuleTabNameSelected), name);
}
