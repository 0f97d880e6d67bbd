// The Settings menu's Apply Preset submenu: the user's preset categories as submenus in the
// preset tree's order, each with its presets, then the presets the preset service holds by name,
// each applied to the photos the view works on, and the reset of those photos' settings.
#include <QMenu>

#include <functional>

#include "BRController.h"
#include "BRMenuView.h"
#include "HMConstants.h"
#include "QVAssetModelCategory.h"
#include "QVAssetModelPreset.h"
#include "QVNDPresetWrapper.h"
#include "QVNDService.h"

void BRMenuView::fillPresetMenu(QMenu* menu) {
  menu->clear();
  BRController* controller = fController;
  // The preset tree: a submenu per category, its presets first, then its subcategories.
  QVAssetModelCategory tree;
  tree.preloadCategories();
  QVAssetModelPreset list;
  std::function<void(QMenu*, const QModelIndex&)> addCategories = [&](QMenu* into, const QModelIndex& parent) {
    for (int row = 0; row < tree.rowCount(parent); ++row) {
      const QModelIndex at = tree.index(row, 0, parent);
      QMenu* sub = into->addMenu(at.data().toString().replace(QLatin1Char('&'), QStringLiteral("&&")));
      sub->setProperty("categoryId", tree.uuid(at));
      list.initPresets(tree.uuid(at));
      for (int i = 0; i < list.rowCount(); ++i) {
        const QModelIndex preset = list.index(i, 0);
        const QString id = list.uuid(preset);
        QAction* item = sub->addAction(preset.data().toString().replace(QLatin1Char('&'), QStringLiteral("&&")));
        item->setProperty("presetId", id);
        connect(item, &QAction::triggered, this, [controller, id] { controller->applyPreset(id); });
      }
      addCategories(sub, at);
      if (sub->isEmpty()) sub->addAction(tr("No Presets"))->setEnabled(false);
    }
  };
  addCategories(menu, QModelIndex());
  if (tree.rowCount() > 0) menu->addSeparator();
  QList<QVNDPresetWrapper*> presets;
  // The develop presets alone (the service keeps other readers' records beside them).
  if (QVNDService* service = QVNDService::sharedInstance())
    service->getPresetsCopy(HMConstants::currentNDESettingsKey(), presets);
  for (QVNDPresetWrapper* preset : presets) {
    const QString id = preset->uuid();
    const QString name = preset->name().isEmpty() ? id : preset->name();
    QAction* item = menu->addAction(name);
    item->setProperty("presetId", id);
    connect(item, &QAction::triggered, this, [controller, id] { controller->applyPreset(id); });
    preset->Release();
  }
  if (presets.isEmpty() && tree.rowCount() == 0) menu->addAction(tr("No Presets"))->setEnabled(false);
  menu->addSeparator();
  addItem(menu, kSettingsResetPreset, tr("Reset Settings"), QKeySequence(),
          [controller] { controller->resetPreset(controller->getSelectedGuidsForView(false, false)); });
}
