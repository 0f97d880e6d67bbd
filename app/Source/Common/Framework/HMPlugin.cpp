// The module record: description, buttons and kind tests.
#include "HMPlugin.h"

#include <QCoreApplication>
#include <QSizePolicy>

#include <algorithm>

#include "HMConstants.h"
#include "HMPluginConfig.h"
#include "KTZPluginInterface.h"
#include "QVShortcutManager.h"
#include "ZarvoModuleButton.h"

// Builds a module record in steps around fInfo, the description that the buttons and kind tests
// read. setInstance must come first, since it lets the module fill fInfo; loadInternal then makes
// the buttons from it. Every button made is registered with the shortcut manager and kept in
// fButtons, which the destructor walks to unregister them. The configuration is created here and
// its reference is given up in the destructor.
HMPlugin::HMPlugin() : fConfig(new HMPluginConfig()) {}

HMPlugin::~HMPlugin() {
  for (ZarvoModuleButton* button : fButtons) QVShortcutManager::instance()->unregisterButton(button);
  fConfig->Release();
}

void HMPlugin::setInstance(KTZPluginInterface* instance) {
  fInstance = instance;
  if (fInstance) (void)fInstance->info(fInfo);
}

void HMPlugin::initPluginConfig() { fConfig->setVisibleModuleSelector(true); }

void HMPlugin::loadPersonalityButtons() {
  // Sorts a copy, so fInfo keeps the module's own sequence. Equal orders stay as listed: A, B, C
  // with orders 2, 1, 1 become B, C, A.
  QList<KTZPluginPersonality> personalities = fInfo.personalities;
  std::stable_sort(personalities.begin(), personalities.end(),
                   [](const KTZPluginPersonality& a, const KTZPluginPersonality& b) { return a.order < b.order; });
  for (const KTZPluginPersonality& personality : personalities) {
    // A personality without an id or a text gets no button, so the list can be non-empty and still
    // yield none.
    if (personality.personalityID.isEmpty() || personality.buttonText.isEmpty()) continue;
    auto* button = new ZarvoModuleButton(personality.moduleID, personality.personalityID);
    button->setText(personality.buttonText);
    button->setShortcut(personality.shortcut);
    button->setToolTip(personality.toolTip);
    // -1 means no shortcut key; the property is then left unset.
    if (personality.shortcutKey != -1)
      button->setProperty(kShortcutManagerShortcutKeyProperty, personality.shortcutKey);
    QVShortcutManager::instance()->registerButton(button);
    fButtons.append(button);
  }
}

void HMPlugin::loadButton() {
  if (fInfo.buttonName.isEmpty()) return;
  auto* button = new ZarvoModuleButton(fInfo.pluginID, QString());
  button->setText(fInfo.buttonName);
  button->setShortcut(fInfo.shortcut);
  button->setMinimumHeight(48);
  button->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::MinimumExpanding);
  QVShortcutManager::instance()->registerButton(button);
  // A product key of Resize with the shortcut Ctrl+R gives "Switch to Resize (Ctrl+R)"; without a
  // shortcut the brackets are left out.
  QString tip = QCoreApplication::translate("HMPlugin", "Switch to %1").arg(fInfo.productKey);
  if (!fInfo.shortcut.isEmpty())
    tip += QStringLiteral(" (") + fInfo.shortcut.toString(QKeySequence::PortableText) + QStringLiteral(")");
  button->setToolTip(tip);
  fButtons.append(button);
}

// The result is 0 even when no button was made. Each call appends to fButtons, so it belongs once
// per record.
int HMPlugin::loadInternal() {
  initPluginConfig();
  if (hasPersonalities()) loadPersonalityButtons();
  loadButton();
  return 0;
}

bool HMPlugin::isLayers() const { return fInfo.pluginID == HMConstants::kQVKTZPluginIDDovraLayers; }
bool HMPlugin::isBrowse() const { return fInfo.pluginID == HMConstants::kQVKTZPluginIDBrowse; }
bool HMPlugin::isBrowseLite() const { return fInfo.pluginID == HMConstants::kQVKTZPluginIDBrowseLight; }
bool HMPlugin::isResize() const { return fInfo.pluginID == HMConstants::kQVKTZPluginIDResize; }
bool HMPlugin::isProcess() const { return fInfo.pluginID == HMConstants::kQVKTZPluginIDProcess; }
bool HMPlugin::isEffects() const { return fInfo.pluginID == HMConstants::kQVKTZPluginIDDovraEffects; }
bool HMPlugin::isHDR() const { return fInfo.pluginID == HMConstants::kQVKTZPluginIDHDR; }
bool HMPlugin::isPortrait() const { return fInfo.pluginID == HMConstants::kQVKTZPluginIDDovraPortrait; }

// Compares by character code, so capitals sort before small letters: "Zoom" against "adjust" is
// negative. Neither record may be null.
int HMPlugin::compareByName(HMPlugin* a, HMPlugin* b, void* context) {
  (void)context;
  return a->fInfo.productKey.compare(b->fInfo.productKey, Qt::CaseSensitive);
}
