// The edit module's Mask menu: the target layer's mask inverted, reset, copied, pasted and made
// from luminosity, shown, and how it shows (one of three view modes).
#include <QAction>
#include <QActionGroup>

#include "HMHostConfig.h"
#include "PCController.h"
#include "PCMenuView.h"
#include "QVKeySequence.h"
#include "QVMenuText.h"

// Builds the Mask menu and keeps it in step with the controller through two validation passes, one
// for the main entries and one for the view modes. The handlers pass the user's choice on to the
// controller, and the passes read the resulting state back, so the menu keeps no mask state of its
// own. Entries are looked up by key and skipped when absent, as the sky mask entry is when the
// host config doesn't support it. The view mode pass takes its enabled state from the Mask menu,
// so that menu's own state has to be settled first.
void PCMenuView::buildMaskMenu() {
  QMenu* mask = makeMenu(kMaskMenu, QVMenuText::kMaskMenu);
  PCController* c = fController;
  addItem(mask, kMaskInvert, QVMenuText::kMaskMenuInvertMask, QVKeySequence::kInvertMask(), [c] { c->invertMask(); });
  addItem(mask, kMaskReset, QVMenuText::kMaskMenuResetMask, QKeySequence(), [c] { c->resetAllMasks(); });
  mask->addSeparator();
  addItem(mask, kMaskCopy, QVMenuText::kMaskMenuCopyMask, QKeySequence(), [c] { c->copyMask(); });
  addItem(mask, kMaskPaste, QVMenuText::kMaskMenuPasteMask, QKeySequence(), [c] { c->pasteMask(); });
  mask->addSeparator();
  addItem(mask, kMaskLuminosity, QVMenuText::kMaskMenuCreateLuminosityMask, QKeySequence(),
          [c] { c->createLuminosityMask(); });
  if (HMHostConfig::sharedInstance()->supportsZandrel())
    addItem(mask, kMaskSky, QVMenuText::kMaskMenuCreateSkyMask, QKeySequence(), [c] { c->createSkyMask(); });
  mask->addSeparator();
  // Its key is the window's own show-mask shortcut (one owner, so the key is never ambiguous).
  addCheckItem(mask, kMaskShow, QVMenuText::kMaskMenuShowMask, QKeySequence(), [c](bool) { c->toggleShowMask(); });
  QMenu* modes = makeSubMenu(mask, kMaskViewModeMenu, QVMenuText::kViewModeMenu);
  // Parented to the submenu, so the group is destroyed along with the actions it ties together.
  auto* group = new QActionGroup(modes);
  group->setExclusive(true);
  group->addAction(addCheckItem(modes, kMaskViewRedOverlay, QVMenuText::kMaskViewModeMenuRedOverlay, QKeySequence(),
                                [c](bool on) { c->showRedOverlayMask(on); }));
  group->addAction(addCheckItem(modes, kMaskViewRedWhileBrushing, QVMenuText::kMaskViewModeMenuRedOverlayWhileBrushing,
                                QKeySequence(), [c](bool on) { c->showRedOverlayMaskWhileBrushing(on); }));
  group->addAction(addCheckItem(modes, kMaskViewGrayscale, QVMenuText::kMaskViewModeMenuGrayscale, QKeySequence(),
                                [c](bool) { c->showGrayscaleMask(); }));
}

void PCMenuView::validateMaskMenu() {
  // Each flag below is combined with this one, so without a document, or while menus are disabled,
  // the entries in the table all go off together.
  const bool open = documentOpen() && fController->menusEnabled();
  // A local adjustment as the target always has its mask (without pixels it covers the photo).
  const bool local = open && fController->maskPixelsBundle();
  // A local adjustment counts as maskable and as having a mask even if both layer queries say no:
  // Invert, Reset and Copy are then enabled. Paste gets no such exception and still depends on
  // canPasteLayerMask.
  const bool can = open && (fController->canMaskLayer() || local);
  const bool has = open && (fController->targetLayerHasMask() || local);
  const bool paste = open && fController->canPasteLayerMask();
  // A layer that could take a mask but has none gives can = true and has = false, so Invert,
  // Luminosity, Sky and Show are enabled while Reset and Copy are not.
  const struct {
    int key;
    bool enabled;
  } rules[] = {{kMaskInvert, can}, {kMaskLuminosity, can}, {kMaskSky, can},    {kMaskShow, can},
               {kMaskReset, has},  {kMaskCopy, has},       {kMaskPaste, paste}};
  for (const auto& rule : rules)
    if (QAction* entry = action(rule.key)) entry->setEnabled(rule.enabled);
  // With no document open the check is cleared, whatever the controller's show-mask setting is.
  if (QAction* show = action(kMaskShow)) show->setChecked(open && fController->isShowMaskEnabled());
  // The view modes need an existing mask, unlike Show, which needs only a layer that can take one.
  if (QMenu* modes = menu(kMaskViewModeMenu)) modes->setEnabled(has);
}

// Checks the entry whose code equals the controller's content mode. A mode that matches none of
// the three codes leaves them all unchecked, which setChecked allows even in an exclusive group.
void PCMenuView::validateMaskViewModeMenu() {
  const bool enabled = menu(kMaskMenu) && menu(kMaskMenu)->isEnabled();
  const int mode = fController->contentMode();
  const struct {
    int key;
    int mode;
  } entries[] = {
      {kMaskViewRedOverlay, 0x7265644d}, {kMaskViewRedWhileBrushing, 0x72656442}, {kMaskViewGrayscale, 0x6772614d}};
  for (const auto& entry : entries)
    if (QAction* item = action(entry.key)) {
      item->setEnabled(enabled);
      item->setChecked(mode == entry.mode);
    }
}
