// The shared Settings menu: its entries from the context's callbacks and visible states, their
// enabled states from the context as the menu opens.
#include "HMSettingsMenu.h"

#include <QAction>
#include <QMenu>

#include "QVMenuText.h"

namespace {

// Builds a menu from a fixed table of rows, each pairing an item id and a text with the context's
// getter for its callback. Creation decides once which rows become entries; each opening then asks
// the context again for enabled states and texts. The property named here carries the item id on
// each entry and links the two phases, and it is also how entry() finds an action. The context is
// captured as a plain pointer, so it must stay alive as long as the menu can open or trigger.
constexpr char kSettingsMenuItemProperty[] = "ndMenuItem";

struct SettingsMenuRow {
  QVNDMenuItemId item;  // 0: a separator
  const QString* text;
  // A pointer to the getter, not to the command: calling it on the context returns the function to
  // run, or null when the context does not offer the command.
  IQVNDPluginMenuContext::Callback (IQVNDPluginMenuContext::*callback)();
};

}  // namespace

QMenu* HMSettingsMenu::create(IQVNDPluginMenuContext* context) {
  auto* menu = new QMenu(QVMenuText::kSettingsMenu);
  // Without a context the caller still gets a titled menu, but an empty one.
  if (!context) return menu;
  using C = IQVNDPluginMenuContext;
  const SettingsMenuRow rows[] = {
      {kQVNDMenuItemCopySettings, &QVMenuText::kSettingsMenuCopySettings, &C::copySettingsCallback},
      {kQVNDMenuItemPasteSettings, &QVMenuText::kSettingsMenuPasteSettings, &C::pasteSettingsCallback},
      {kQVNDMenuItemPastePrevious, &QVMenuText::kSettingsMenuPasteSettingsFromPreviousEdit,
       &C::pastePreviousSettingsCallback},
      {kQVNDMenuItemSyncSettings, &QVMenuText::kSettingsMenuSyncSettings, &C::syncSettingsCallback},
      {kQVNDMenuItemSyncAllSettings, &QVMenuText::kSettingsMenuSyncAllSettings, &C::syncAllSettingsCallback},
      {QVNDMenuItemId(0), nullptr, nullptr},
      {kQVNDMenuItemResetAll, &QVMenuText::kSettingsMenuResetAllSettings, &C::resetAllCallback},
      {kQVNDMenuItemResetDevelop, &QVMenuText::kSettingsMenuResetDevelopSettings, &C::resetDevelopCallback},
      {kQVNDMenuItemResetEffects, &QVMenuText::kSettingsMenuEffectsSettings, &C::resetEffectsCallback},
      {kQVNDMenuItemResetPortrait, &QVMenuText::kSettingsMenuPortraitAISettings, &C::resetPortraitCallback},
      {kQVNDMenuItemResetSky, &QVMenuText::kSettingsMenuSkySettings, &C::resetSkyCallback},
      {kQVNDMenuItemResetLocalAdjustments, &QVMenuText::kSettingsMenuResetLocalAdjustments,
       &C::resetLocalAdjustmentsCallback},
      {kQVNDMenuItemResetRetouch, &QVMenuText::kSettingsMenuAllRetouchingTools, &C::resetRetouchCallback},
      {kQVNDMenuItemResetLiquify, &QVMenuText::kSettingsMenuResetLiquify, &C::resetLiquifyCallback},
      {kQVNDMenuItemResetCrop, &QVMenuText::kSettingsMenuResetCrop, &C::resetCropCallback},
      {kQVNDMenuItemResetText, &QVMenuText::kSettingsMenuResetText, &C::resetTextCallback},
      {QVNDMenuItemId(0), nullptr, nullptr},
      {kQVNDMenuItemCreateVersion, &QVMenuText::kSettingsMenuCreateVersion, &C::createVersionCallback},
      {kQVNDMenuItemSaveAsPreset, &QVMenuText::kSettingsMenuCreatePreset, &C::saveSettingsAsPresetCallback},
      // The preset selected in the window's preset browser, and presets from files.
      {QVNDMenuItemId(0), nullptr, nullptr},
      {kQVNDMenuItemApplyPreset, &QVMenuText::kSettingsMenuApplySelectedPreset, &C::applyPresetCallback},
      {kQVNDMenuItemUpdatePreset, &QVMenuText::kSettingsMenuUpdatePreset, &C::updateWithCurrentSettingsCallback},
      {kQVNDMenuItemRenamePreset, &QVMenuText::kSettingsMenuRenamePreset, &C::renamePresetCallback},
      {kQVNDMenuItemDeletePreset, &QVMenuText::kSettingsMenuDeletePreset, &C::deletePresetCallback},
      {kQVNDMenuItemImportPresets, &QVMenuText::kSettingsMenuImportPresets, &C::importPresetCallback},
  };
  // The items the edition shows.
  NDMenuItemStatusMap visible;
  // Sized in full before the map takes addresses of its elements, since growing the list later
  // could move them. Separator rows leave their record unused, which keeps the indexes equal to
  // those of the table.
  QList<NDMenuItemStatus> records(int(std::size(rows)));
  for (int i = 0; i < int(std::size(rows)); ++i)
    if (rows[i].item) visible.insert(rows[i].item, &records[i]);
  context->menuItemVisibleState(visible);
  bool separatorDue = false;
  for (const SettingsMenuRow& row : rows) {
    if (!row.item) {
      // A separator is only noted here and added before the next entry that appears. If every
      // reset row is left out, the separators on both sides of them collapse into one; none can
      // open or close the menu.
      separatorDue = !menu->isEmpty();
      continue;
    }
    C::Callback run = (context->*row.callback)();
    // The lookup cannot give null, because each row with a nonzero id was put in the map above.
    if (!run || visible.value(row.item)->state == 0) continue;  // not offered here
    if (separatorDue) menu->addSeparator();
    separatorDue = false;
    QAction* entry = menu->addAction(*row.text);
    // Separators get no such property, which is how the opening handler tells them from entries.
    entry->setProperty(kSettingsMenuItemProperty, int(row.item));
    // With the menu as the connection's context object, the handler goes when the menu does.
    QObject::connect(entry, &QAction::triggered, menu, [context, run] { run(context); });
  }
  QObject::connect(menu, &QMenu::aboutToShow, menu, [menu, context] {
    NDMenuItemStatusMap states;
    QList<NDMenuItemStatus> stored;
    const QList<QAction*> entries = menu->actions();
    // The map keeps pointers into this list, so room for every action is reserved first; an append
    // that reallocated would leave the earlier pointers dangling.
    stored.reserve(entries.size());
    for (QAction* entry : entries) {
      const QVariant item = entry->property(kSettingsMenuItemProperty);
      if (!item.isValid()) continue;
      stored.append(NDMenuItemStatus());
      states.insert(item.toInt(), &stored.last());
    }
    // The context fills the records through the map's pointers, so this call has to come between
    // collecting the entries and applying their states.
    context->menuItemEnabledState(states);
    for (QAction* entry : entries) {
      const QVariant item = entry->property(kSettingsMenuItemProperty);
      if (!item.isValid()) continue;
      const NDMenuItemStatus* status = states.value(item.toInt());
      entry->setEnabled(status->state != 0);
      // An empty text leaves the entry as it reads now, so a text set at an earlier opening stays
      // until another one replaces it.
      if (!status->text.isEmpty()) entry->setText(status->text);
    }
  });
  return menu;
}

QAction* HMSettingsMenu::entry(QMenu* menu, QVNDMenuItemId item) {
  if (!menu) return nullptr;
  // An action without the property reads as 0, so a nonzero id matches only an entry that carries
  // it.
  for (QAction* entry : menu->actions())
    if (entry->property(kSettingsMenuItemProperty).toInt() == int(item)) return entry;
  return nullptr;
}
