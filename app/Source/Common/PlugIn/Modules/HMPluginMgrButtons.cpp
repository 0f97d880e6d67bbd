// The module manager's buttons: registering them with the tool bar, the tool well, the button
// group and the signal mapper, the browse shortcut, and which button shows as checked.
#include <QButtonGroup>
#include <QSignalMapper>

#include "HMBuiltInModules.h"
#include "HMPlugin.h"
#include "HMPluginMgr.h"
#include "HMPluginMgrInternal.h"
#include "KTZHost.h"
#include "ZarvoModuleButton.h"
#include "ZarvoVToolbar.h"

void HMPluginMgr::registerModuleButton(ZarvoModuleButton* button) {
  fButtonGroup->addButton(button);  // automatic id (-1 asks for one)
  if (!fSignalMapper) fSignalMapper = new QSignalMapper(this);
  // The unique connection keeps a button that is registered twice from mapping each click twice.
  connect(button, &QAbstractButton::clicked, fSignalMapper, qOverload<>(&QSignalMapper::map), Qt::UniqueConnection);
  // The same key goes into fPersonalities and the mapper, so the string a click emits leads back
  // to the module and personality. A button without a personality goes by its module id.
  const QString key = button->personalityID().isEmpty() ? button->moduleID() : button->personalityID();
  fPersonalities.insert(key, KTZPluginPersonality(button->moduleID(), button->personalityID()));
  fSignalMapper->setMapping(button, key);
}

void HMPluginMgr::addModuleButton(ZarvoModuleButton* button) {
  if (!button) return;
  if (fToolBar) fToolBar->addButton(button);
  registerModuleButton(button);
}

void HMPluginMgr::addModuleButtonToRightBottomUtilityToolWell(ZarvoModuleButton* button, int index) {
  if (!button) return;
  if (fHost) fHost->addUtilityToolAt(button, kKTZUtilityToolWellRightBottom, index);
  registerModuleButton(button);
}

void HMPluginMgr::addModuleButtons(const QList<ZarvoModuleButton*>& buttons) {
  for (ZarvoModuleButton* button : buttons) addModuleButton(button);
}

ZarvoModuleButton* HMPluginMgr::browseButton() const {
  HMPlugin* browse = pluginForID(HMConstants::kQVKTZPluginIDBrowse);
  return browse ? browse->buttons().value(0) : nullptr;
}

void HMPluginMgr::onBrowseShortcutActivated(ZarvoToolButton* /*button*/) {
  if (fIgnoreShortcut) return;
  ZarvoModuleButton* button = browseButton();
  if (!button) return;
  // With the browser's button already checked there is no module to switch to, so the shortcut
  // shows the grid view; otherwise click() takes the same path as the mouse.
  if (button->isChecked())
    HMBuiltInModules::showBrowseGridView();
  else
    button->click();
}

// Checks one button at most. A module with personalities needs the button of fCurPersonality, and
// if none matches the earlier check mark stays; any other module uses its first button.
// setChecked() doesn't emit clicked, so no new switch starts through the mapper.
void HMPluginMgr::updateModuleButtonCheckState() {
  if (!fCurPlugin) return;
  const bool personalities = fCurPlugin->hasPersonalities();
  for (ZarvoModuleButton* button : fCurPlugin->buttons()) {
    if (personalities && button->personalityID() != fCurPersonality) continue;
    if (fButtonGroup->checkedButton() != button) button->setChecked(true);
    return;
  }
}
