// The browse Edit menu: the browse history's undo and redo, the selection, and the file and
// settings commands, each enabled only where it can act.
#include <QAction>

#include "BRController.h"
#include "BRMenuView.h"
#include "BRPlugin.h"
#include "HMFileOpService.h"
#include "HMUtils.h"
#include "KTZHost.h"
#include "QVKeySequence.h"
#include "QVMenuText.h"
#include "QVShortcutManager.h"

// Routes the edit commands to their owners: the plugin singleton for undo, redo, deselecting and
// the clipboard, the controller for selecting and renaming, the host for preferences and
// shortcuts. Building fixes the items, keys and handlers; the validator then decides which can be
// used from the undo history, the selection, the clipboard and whether text is being typed. Both
// work through the controller, so it must be set before the menu is used.
int BRMenuView::buildEditMenu() {
  QMenu* menu = makeMenu(kEdit, QVMenuText::kEditMenu, &BRMenuView::validateEditMenu);
  BRController* controller = fController;
  addItem(menu, kEditUndo, QVMenuText::kEditMenuUndo, QVKeySequence::kUndo(),
          [] { BRPlugin::sharedInstance()->onUndoMenuSlot(); });
  addItem(menu, kEditRedo, QVMenuText::kEditMenuRedo, QVKeySequence::kRedo(),
          [] { BRPlugin::sharedInstance()->onRedoMenuSlot(); });
  menu->addSeparator();
  addItem(menu, kEditSelectAll, QVMenuText::kEditMenuSelectAll, QVKeySequence::kSelectAll(),
          [controller] { controller->selectAll(); });
  addItem(menu, kEditSelectNone, QVMenuText::kEditMenuSelectNone, QVKeySequence::kSelectNone(),
          [controller] { controller->selectNone(); });
  addItem(menu, kEditDeselect, QVMenuText::kEditMenuDeselect, QVKeySequence::kDeselect(),
          [controller] { BRPlugin::sharedInstance()->onDeselectItem(controller); });
  addItem(menu, kEditCopy, QVMenuText::kEditMenuCopy, QVKeySequence::kCopy(),
          [] { BRPlugin::sharedInstance()->onCopyMenuSlot(); });
  addItem(menu, kEditPaste, QVMenuText::kEditMenuPaste, QVKeySequence::kPaste(),
          [] { BRPlugin::sharedInstance()->onPasteMenuSlot(); });
  // The other file commands come with the file operations: shown, disabled until then.
  QVShortcutManager::instance()->attachShortcutKey(
      addItem(menu, kEditDuplicate, QVMenuText::kEditMenuDuplicate, QKeySequence(), nullptr), 102);
  // Of the three items attached to the shortcut manager here, only this one has a handler.
  QVShortcutManager::instance()->attachShortcutKey(addItem(menu, kEditRename, tr("Rename..."), QKeySequence(), [controller] { controller->onRenameClicked(); }),
                                                   103);
  QVShortcutManager::instance()->attachShortcutKey(
      addItem(menu, kEditDelete, QVMenuText::kEditMenuDelete, QVKeySequence::kDelete(), nullptr), 104);
  addItem(menu, kEditAddSubfolder, QVMenuText::kEditMenuAddSubfolder, QKeySequence(), nullptr);
  QAction* preferences =
      addItem(menu, kEditPreferences, QVMenuText::kEditMenuPreferences, QVKeySequence::kPreferences(), [controller] {
        // A controller without a host makes the command do nothing.
        if (KTZHost* host = controller->host()) host->doPreferences(kKTZPrefsTabDefault);
      });
  // On macOS this role moves the item into the application menu, where users expect it; elsewhere
  // it stays in place.
  preferences->setMenuRole(QAction::PreferencesRole);
  menu->addSeparator();
  addItem(menu, kEditKeyboardShortcuts, QVMenuText::kEditMenuKeyboardShortcuts, QKeySequence(), [controller] {
    if (KTZHost* host = controller->host()) host->doEditShortcuts();
  });
  return 0;
}

void BRMenuView::validateEditMenu() {
  // Without the menu there are no items to switch, so the history and the selection are not read.
  if (!menu(kEdit)) return;
  // Read once so the whole pass agrees. Qt does not fire the key of a disabled action, so while
  // typing the keys of Select All, Deselect, Copy, Paste and Rename do not trigger the browse
  // commands. Undo and Redo ignore this flag.
  const bool editing = typing();
  // Undo and Redo are also held back while the history is pushing: canUndo() true with pushing()
  // true still gives a disabled Undo.
  KTZUndoStack* history = BRPlugin::sharedInstance()->undoStack();
  auto set = [this](int id, bool enabled) {
    if (QAction* item = action(id)) item->setEnabled(enabled);
  };
  set(kEditUndo, history->canUndo() && !history->pushing());
  set(kEditRedo, history->canRedo() && !history->pushing());
  set(kEditSelectAll, !editing);
  set(kEditDeselect, fController->canDeselect() && !editing);
  set(kEditCopy, !editing && !fController->getSelectedKeys(false).isEmpty());
  set(kEditPaste, !editing && HMUtils::hasPasteItems());
  // Rename: one file or folder, or several files (the batch rename dialog).
  QString renameText;
  set(kEditRename, !editing && HMFileOpService::sharedInstance()->getMenuRenameStatus(
                                   fController->getSelectedKeysForView(true, false), renameText));
  // Not built yet: Duplicate, Delete and New Subfolder stay disabled.
  for (int id : {kEditDuplicate, kEditDelete, kEditAddSubfolder}) set(id, false);
}
