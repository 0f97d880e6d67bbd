// The edit module's context of the shared settings menus: its id, the commands it offers and the
// ones it leaves out, the items the edition shows, the enabled states from the open photo, the
// history it pushes on, and no photos without a current one in the filmstrip.
#include <QUndoCommand>

#include "EditMenusSupport.h"
#include "HMCopyPasteBuffer.h"
#include "HMSettingsMenu.h"
#include "PCNDMenuContext.h"
#include "QVQtCF.h"

namespace {

using editmenustest::EditMenusTest;

// A command without effect: it keeps QUndoCommand's empty undo() and redo() and its default id of
// -1, which prevents merging. Pushing one therefore adds exactly one entry to the history and
// changes nothing else.
class Step : public QUndoCommand {
 public:
  Step() : QUndoCommand(QStringLiteral("Step")) {}
};

// Fixture for the context that the edit module gives the shared settings menus. Tests open a photo
// with Activate(), change the document or the controller, and then ask the context directly
// through States() or look at the menu entries built from it. The context is fetched from the
// controller at each use.
class EditMenuContext : public EditMenusTest {
 protected:
  PCNDMenuContext* context() const { return PCMenuController::of(controller.get())->ndMenuContext(); }
  // The state words the context gives the items.
  QMap<int, int> States(bool visible, const QList<int>& items) {
    // The list gets its full size before any address is taken. The map keeps pointers to its
    // elements and the context writes the states through them, so growing the list afterwards
    // would leave them dangling.
    QList<NDMenuItemStatus> records(items.size());
    NDMenuItemStatusMap map;
    for (int i = 0; i < items.size(); ++i) map.insert(items[i], &records[i]);
    // The two questions share one record type; the flag picks whether the states mean shown or
    // enabled.
    visible ? context()->menuItemVisibleState(map) : context()->menuItemEnabledState(map);
    QMap<int, int> out;
    for (int i = 0; i < items.size(); ++i) out.insert(items[i], records[i].state);
    return out;
  }
};

TEST_F(EditMenuContext, AnswersAsTheEditModuleWithTheCommandsItOffers) {
  Activate();
  ASSERT_NE(context(), nullptr);
  EXPECT_EQ(context()->menuContextID(), 2);
  // The way back must work too: from the context alone the controller it serves can be found.
  EXPECT_EQ(PCNDMenuContext::getPCController(context()), controller.get());
  using C = IQVNDPluginMenuContext;
  // Each row points to the getter of a command, not to the command itself. The getter returns a
  // callable that is empty when the command is not offered.
  struct Case {
    const char* item;
    C::Callback (C::*callback)();
    bool offered;
  } cases[] = {
      {"reset all", &C::resetAllCallback, true},
      {"reset develop", &C::resetDevelopCallback, true},
      {"reset crop", &C::resetCropCallback, true},
      {"reset text", &C::resetTextCallback, true},
      {"copy", &C::copySettingsCallback, true},
      {"paste", &C::pasteSettingsCallback, true},
      {"sync", &C::syncSettingsCallback, true},
      {"sync all", &C::syncAllSettingsCallback, true},
      {"reset resize", &C::resetResizeCallback, false},
      {"paste from preview", &C::pasteSettingsFromPreviewCallback, false},
      {"export preset", &C::exportPresetCallback, false},
  };
  // Just the getter runs here and its result is turned into a bool, so no row resets, copies or
  // pastes anything.
  for (const Case& c : cases) EXPECT_EQ(bool((context()->*c.callback)()), c.offered) << c.item;
  // The Settings menu leaves out what the context does not offer.
  QMenu* settings = Menu(PCMenuView::kSettingsMenu);
  EXPECT_EQ(HMSettingsMenu::entry(settings, kQVNDMenuItemResetResize), nullptr);
  EXPECT_EQ(HMSettingsMenu::entry(settings, kQVNDMenuItemPasteFromPreview), nullptr);
  // An entry that is offered must be found, which shows that the two nulls above do not come from
  // a lookup that finds nothing at all.
  EXPECT_NE(HMSettingsMenu::entry(settings, kQVNDMenuItemCopySettings), nullptr);
  // A callback runs the edit controller's command: a reset is one step on the module's history.
  const int steps = stack.count();
  // The first pair of parentheses fetches the callback, the second runs it with the context as its
  // argument.
  context()->resetDevelopCallback()(context());
  EXPECT_EQ(stack.count(), steps + 1);
}

// Expected states are taken from the shared configuration at the time of each case rather than
// written out, so the first case holds for whichever edition is configured. Copy and Reset Sky
// must show in both cases.
TEST_F(EditMenuContext, TheEditionDecidesWhichResetsShow) {
  const QList<int> items = {kQVNDMenuItemResetDevelop, kQVNDMenuItemResetPortrait, kQVNDMenuItemResetText,
                            kQVNDMenuItemCopySettings, kQVNDMenuItemResetSky};
  struct Case {
    const char* edition;
    // Null leaves the configuration as it is. That case must come first, because the other one
    // changes the shared configuration.
    const char* descriptor;
  } cases[] = {{"this build's", nullptr}, {"resize", "<------,20,03,00,------>"}};
  Activate();
  for (const Case& c : cases) {
    if (c.descriptor) {
      QVQtCF::Ref<CFStringRef> text(QVQtCF::createString(c.descriptor));
      // The configuration changes after Activate(), so the context has to consult it when asked
      // and not keep what it read when the visit began.
      ASSERT_EQ(HMHostConfig::sharedInstance()->initializeWithDescriptor(text.get()), 0);
    }
    HMHostConfig* config = HMHostConfig::sharedInstance();
    const QMap<int, int> shown = States(true, items);
    EXPECT_EQ(shown[kQVNDMenuItemResetDevelop], int(config->supportsDevelopMenu())) << c.edition;
    EXPECT_EQ(shown[kQVNDMenuItemResetPortrait], int(config->supportsPortraitMenu())) << c.edition;
    EXPECT_EQ(shown[kQVNDMenuItemResetText], int(config->supportsTextMenu())) << c.edition;
    EXPECT_EQ(shown[kQVNDMenuItemCopySettings], 1) << c.edition;
    EXPECT_EQ(shown[kQVNDMenuItemResetSky], 1) << c.edition;
  }
  // The resize edition has no text menu: its reset is hidden there.
  EXPECT_FALSE(HMHostConfig::sharedInstance()->supportsTextMenu());
}

TEST_F(EditMenuContext, EnabledStatesFollowTheOpenPhoto) {
  // Paste depends on what the buffer holds, so it is set up for this test and shut down at its
  // end.
  ASSERT_EQ(HMCopyPasteBuffer::initialize(), 0);
  const QList<int> items = {kQVNDMenuItemCopySettings, kQVNDMenuItemPasteSettings, kQVNDMenuItemSyncSettings,
                            kQVNDMenuItemResetAll};
  Activate();
  // The cases build on one another: each act runs on the state left by the one before. The edit
  // enables Copy and Reset All, the copy then enables Paste, and a selection of several photos
  // enables Sync. Reordering the rows would change the expected states.
  struct Case {
    const char* after;
    std::function<void()> act;
    QMap<int, int> states;
  } cases[] = {
      // A photo at its defaults has nothing to copy, reset or sync.
      {"opening",
       [] {},
       {{kQVNDMenuItemCopySettings, 0},
        {kQVNDMenuItemPasteSettings, 0},
        {kQVNDMenuItemSyncSettings, 0},
        {kQVNDMenuItemResetAll, 0}}},
      {"an edit",
       [this] { EditPhoto(); },
       {{kQVNDMenuItemCopySettings, 1},
        {kQVNDMenuItemPasteSettings, 0},
        {kQVNDMenuItemSyncSettings, 0},
        {kQVNDMenuItemResetAll, 1}}},
      {"copy",
       [this] { context()->copySettingsCallback()(context()); },
       {{kQVNDMenuItemCopySettings, 1},
        {kQVNDMenuItemPasteSettings, 1},
        {kQVNDMenuItemSyncSettings, 0},
        {kQVNDMenuItemResetAll, 1}}},
      {"several photos",
       [this] { controller->setMoreThanOnePhoto(true); },
       {{kQVNDMenuItemCopySettings, 1},
        {kQVNDMenuItemPasteSettings, 1},
        {kQVNDMenuItemSyncSettings, 1},
        {kQVNDMenuItemResetAll, 1}}},
      {"a modal tool",
       [this] { controller->setModal(kKTZModalTool); },
       {{kQVNDMenuItemCopySettings, 0},
        {kQVNDMenuItemPasteSettings, 0},
        {kQVNDMenuItemSyncSettings, 0},
        {kQVNDMenuItemResetAll, 0}}},
  };
  for (const Case& c : cases) {
    // The action runs first and the states are asked for afterwards. Whole maps are compared, so a
    // state that changed without being expected fails as well.
    c.act();
    EXPECT_EQ(States(false, items), c.states) << c.after;
  }
  // The last case leaves the modal tool on; it is switched off before the fixture ends the visit.
  controller->setModal(kKTZModalNone);
  HMCopyPasteBuffer::shutdown();
}

TEST_F(EditMenuContext, EachResetFollowsThePartTheTargetLayerHolds) {
  const QList<int> items = {kQVNDMenuItemResetDevelop, kQVNDMenuItemResetEffects, kQVNDMenuItemResetCrop,
                            kQVNDMenuItemResetLiquify, kQVNDMenuItemResetText,    kQVNDMenuItemSaveAsPreset};
  Activate();
  // Cumulative again. The develop edit turns on its own reset and Save as Preset while the four
  // other resets stay off. In the last case the edit is still there, so the zeros come from the
  // menus being off.
  struct Case {
    const char* after;
    std::function<void()> act;
    QMap<int, int> states;
  } cases[] = {
      {"opening",
       [] {},
       {{kQVNDMenuItemResetDevelop, 0},
        {kQVNDMenuItemResetEffects, 0},
        {kQVNDMenuItemResetCrop, 0},
        {kQVNDMenuItemResetLiquify, 0},
        {kQVNDMenuItemResetText, 0},
        {kQVNDMenuItemSaveAsPreset, 0}}},
      {"a develop edit",
       [this] { EditPhoto(); },
       {{kQVNDMenuItemResetDevelop, 1},
        {kQVNDMenuItemResetEffects, 0},
        {kQVNDMenuItemResetCrop, 0},
        {kQVNDMenuItemResetLiquify, 0},
        {kQVNDMenuItemResetText, 0},
        {kQVNDMenuItemSaveAsPreset, 1}}},
      {"the menus off",
       [this] { controller->setMenusEnabled(false); },
       {{kQVNDMenuItemResetDevelop, 0},
        {kQVNDMenuItemResetEffects, 0},
        {kQVNDMenuItemResetCrop, 0},
        {kQVNDMenuItemResetLiquify, 0},
        {kQVNDMenuItemResetText, 0},
        {kQVNDMenuItemSaveAsPreset, 0}}},
  };
  for (const Case& c : cases) {
    c.act();
    EXPECT_EQ(States(false, items), c.states) << c.after;
  }
  // Undoes the last case, so the visit ends with the menus on.
  controller->setMenusEnabled(true);
}

TEST_F(EditMenuContext, ResetAllNamesTheLayerOfALayeredDocument) {
  Activate();
  // Gives Reset All something to reset; a photo at its defaults would leave the entry disabled.
  EditPhoto();
  QMenu* settings = Menu(PCMenuView::kSettingsMenu);
  editmenustest::Open(settings);
  EXPECT_EQ(HMSettingsMenu::entry(settings, kQVNDMenuItemResetAll)->text(), QStringLiteral("Reset All Settings"));
  Item(PCMenuView::kLayerDuplicate)->trigger();
  ASSERT_EQ(doc->numLayers(), 2);
  // The menu is opened again before the text is read, because the entry's wording has to follow
  // the layer count: one layer gives "Reset All Settings", two give "Reset Layer".
  editmenustest::Open(settings);
  EXPECT_EQ(HMSettingsMenu::entry(settings, kQVNDMenuItemResetAll)->text(), QStringLiteral("Reset Layer"));
  EXPECT_TRUE(HMSettingsMenu::entry(settings, kQVNDMenuItemResetAll)->isEnabled());
}

// With n as the index after the push, it must go n while loading, n - 1 after the undo, n - 1
// while loading again, and n after the redo.
TEST_F(EditMenuContext, UndoAndRedoWaitWhileADocumentLoads) {
  Activate();
  context()->pushUndoCommand(new Step());
  // The history itself could undo at this point, so the refusals that follow come from the
  // controller.
  ASSERT_TRUE(stack.canUndo());
  controller->setLoadingDoc(true);
  EXPECT_FALSE(controller->canUndo());
  const int index = stack.index();
  // The slot is called directly, without a menu entry in between, so the refusal has to sit in the
  // slot and not just in a disabled entry.
  controller->onUndoMenuSlot();
  EXPECT_EQ(stack.index(), index);
  controller->setLoadingDoc(false);
  EXPECT_TRUE(controller->canUndo());
  controller->onUndoMenuSlot();
  EXPECT_EQ(stack.index(), index - 1);
  // Loading starts again with a step waiting to be redone; without one canRedo() would be false
  // anyway.
  controller->setLoadingDoc(true);
  EXPECT_FALSE(controller->canRedo());
  controller->onRedoMenuSlot();
  EXPECT_EQ(stack.index(), index - 1);
  controller->setLoadingDoc(false);
  controller->onRedoMenuSlot();
  EXPECT_EQ(stack.index(), index);
}

TEST_F(EditMenuContext, PushesOnTheModulesHistoryAndNamesNoPhotoWithoutACurrentOne) {
  Activate();
  const int steps = stack.count();
  // A QUndoStack takes ownership of what is pushed, so the test does not delete the step.
  context()->pushUndoCommand(new Step());
  EXPECT_EQ(stack.count(), steps + 1);
  // The text on top shows that the command handed over was stored, not merely that the count grew.
  EXPECT_EQ(stack.command(stack.count() - 1)->text(), "Step");
  // The filmstrip has no current photo: nothing to act on.
  EXPECT_TRUE(context()->photos().isEmpty());
  EXPECT_TRUE(context()->mostSelectedPhoto().isEmpty());
  EXPECT_EQ(context()->parent(), host.hostWindow());
}

}  // namespace
