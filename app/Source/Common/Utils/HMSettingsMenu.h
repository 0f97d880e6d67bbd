// The shared Settings menu of a module: copy, paste, sync and resets of the photos its menu
// context names, an entry for each command the context offers and the edition shows, enabled as
// the context answers each time the menu opens.
#pragma once

#include "IQVNDPluginMenuContext.h"

class QAction;
class QMenu;

namespace HMSettingsMenu {
// A new menu titled "Settings" driven by context (borrowed: it outlives the menu); the caller owns
// the menu.
QMenu* create(IQVNDPluginMenuContext* context);
// The entry of an item in such a menu; null when the menu has none.
QAction* entry(QMenu* menu, QVNDMenuItemId item);
}  // namespace HMSettingsMenu
