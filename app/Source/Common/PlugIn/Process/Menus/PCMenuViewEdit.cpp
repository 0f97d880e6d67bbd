// The edit module's Edit and Photo menus: undo and redo of the module's history and of deletions,
// delete, revert, the keyboard shortcuts and preferences; auto advance and the quarter turns.
#include <QAction>

#include "HMHostConfig.h"
#include "KTZHost.h"
#include "PCController.h"
#include "PCMenuView.h"
#include "QVKeySequence.h"
#include "QVMenuText.h"
#include "QVShortcutManager.h"

namespace {
// The remappable id of deleting photos.
constexpr int kDeleteShortcutId = 104;
}  // namespace

// Fills the Edit menu in its display order. The handlers capture the controller pointer by value,
// so the controller must outlive the entries. The deletion entries exist only where the host
// configuration supports them, and validateEditMenu asks the same question before it updates them.
void PCMenuView::buildEditMenu() {
  QMenu* edit = makeMenu(kEditMenu, QVMenuText::kEditMenu);
  PCController* c = fController;
  addItem(edit, kEditUndo, QVMenuText::kEditMenuUndo, QVKeySequence::kUndo(), [c] { c->onUndoMenuSlot(); });
  addItem(edit, kEditRedo, QVMenuText::kEditMenuRedo, QVKeySequence::kRedo(), [c] { c->onRedoMenuSlot(); });
  const bool deletes = HMHostConfig::sharedInstance()->supportsDeleteMenuItems();
  if (deletes) {
    addItem(edit, kEditUndoDelete, QVMenuText::kEditMenuUndoDelete, QKeySequence(), [c] { c->onUndoDeleteMenuSlot(); });
    addItem(edit, kEditRedoDelete, QVMenuText::kEditMenuRedoDelete, QKeySequence(), [c] { c->onRedoDeleteMenuSlot(); });
  }
  edit->addSeparator();
  // The clipboard's entries serve text fields; on a photo they stay disabled.
  addItem(edit, kEditCut, QVMenuText::kEditMenuCut, QVKeySequence::kCut(), nullptr);
  addItem(edit, kEditCopy, QVMenuText::kEditMenuCopy, QVKeySequence::kCopy(), nullptr);
  addItem(edit, kEditPaste, QVMenuText::kEditMenuPaste, QVKeySequence::kPaste(), nullptr);
  edit->addSeparator();
  if (deletes) {
    // The key is the user's, under the photo deletion's remappable id.
    QAction* remove = addItem(edit, kEditDelete, QVMenuText::kEditMenuDelete, QKeySequence(), [c] { c->onDelete(); });
    QVShortcutManager::instance()->attachShortcutKey(remove, kDeleteShortcutId);
  }
  addItem(edit, kEditRevert, QVMenuText::kEditMenuRevert, QKeySequence(), [c] { c->onRevert(); });
  edit->addSeparator();
  addItem(edit, kEditKeyboardShortcuts, QVMenuText::kEditMenuKeyboardShortcuts, QKeySequence(), [c] {
    // The host is looked up when the entry is chosen, not when the menu is built, and without one
    // the command does nothing.
    if (KTZHost* host = c->host()) host->doEditShortcuts();
  });
  edit->addSeparator();
  addItem(edit, kEditPreferences, QVMenuText::kEditMenuPreferences, QVKeySequence::kPreferences(),
          [c] { c->onPreferences(); });
}

// Runs when the menu opens, on the emitter's signal, and whenever the undo stack gets a command or
// moves its index. It thus keeps Undo and Redo right for their shortcuts while the menu stays
// closed.
void PCMenuView::validateEditMenu() {
  if (!menu(kEditMenu)) return;
  // Refused while a document loads.
  const bool u = fController->canUndo(), r = fController->canRedo();
  for (int key : {kEditCut, kEditCopy, kEditPaste})
    if (QAction* entry = action(key)) entry->setEnabled(false);
  // Only ever switches the menu on; with nothing to undo or redo its state is left alone. With u
  // false and r true, for example, the menu and Redo are on while Undo and Revert are off.
  if (u || r) menu(kEditMenu)->setEnabled(true);
  if (QAction* undo = action(kEditUndo)) undo->setEnabled(u);
  if (QAction* redo = action(kEditRedo)) redo->setEnabled(r);
  if (HMHostConfig::sharedInstance()->supportsDeleteMenuItems()) {
    if (QAction* entry = action(kEditUndoDelete)) entry->setEnabled(fController->canUndoDelete());
    if (QAction* entry = action(kEditRedoDelete)) entry->setEnabled(fController->canRedoDelete());
    if (QAction* entry = action(kEditDelete)) entry->setEnabled(fController->canDelete());
  }
  // Revert follows undo: it is offered as long as there is a step to take back.
  if (QAction* revert = action(kEditRevert)) revert->setEnabled(u);
}

void PCMenuView::buildPhotoMenu() {
  QMenu* photo = makeMenu(kPhotoMenu, QVMenuText::kPhotoMenu);
  PCController* c = fController;
  if (HMHostConfig::sharedInstance()->supportsAutoAdvance()) {
    QAction* advance = addCheckItem(photo, kPhotoAutoAdvance, QVMenuText::kPhotoMenuAutoAdvance, QKeySequence(),
                                    [c](bool) { c->onAutoAdvanceChanged(); });
    // Off only until the hand-over: its key, 46, lies in the range that enableMenusAndActions
    // switches on. validatePhotoMenu then sets its check mark but not its enabled state.
    advance->setEnabled(false);
    photo->addSeparator();
  }
  addItem(photo, kPhotoRotateCW, QVMenuText::kPhotoMenuRotate90DegreesCW, QVKeySequence::kRotate90DegreesCW(),
          [c] { c->rotate90CW(); });
  addItem(photo, kPhotoRotateCCW, QVMenuText::kPhotoMenuRotate90DegreesCCW, QVKeySequence::kRotate90DegreesCCW(),
          [c] { c->rotate90CCW(); });
}

// Brings the check mark and the quarter turns up to date as the menu opens. Setting the check mark
// does not emit triggered, so onAutoAdvanceChanged is not called from here.
void PCMenuView::validatePhotoMenu() {
  const bool rotate = canRotate();
  if (QAction* advance = action(kPhotoAutoAdvance)) advance->setChecked(fController->isAutoAdvanceEnabled());
  // Replaces the bulk state that connectMenus gave both entries, keys 47 and 48, with the module's
  // present answer.
  for (int key : {kPhotoRotateCW, kPhotoRotateCCW})
    if (QAction* entry = action(key)) entry->setEnabled(rotate);
}
