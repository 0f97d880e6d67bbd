// The Settings menu's Apply Preset submenu: the presets the preset service holds, by name, each
// applied to the photos the view works on, and the reset of those photos' settings.
#include <QMenu>

#include "BRController.h"
#include "BRMenuView.h"
#include "QVNDPresetWrapper.h"
#include "QVNDService.h"

void BRMenuView::fillPresetMenu(QMenu* menu) {
  menu->clear();
  BRController* controller = fController;
  QList<QVNDPresetWrapper*> presets;
  if (QVNDService* service = QVNDService::sharedInstance()) service->getPresetsCopy(presets);
  for (QVNDPresetWrapper* preset : presets) {
    const QString id = preset->uuid();
    const QString name = preset->name().isEmpty() ? id : preset->name();
    QAction* item = menu->addAction(name);
    item->setProperty("presetId", id);
    connect(item, &QAction::triggered, this, [controller, id] { controller->applyPreset(id); });
    preset->Release();
  }
  if (presets.isEmpty()) menu->addAction(tr("No Presets"))->setEnabled(false);
  menu->addSeparator();
  addItem(menu, kSettingsResetPreset, tr("Reset Settings"), QKeySequence(),
          [controller] { controller->resetPreset(controller->getSelectedGuidsForView(false, false)); });
}
