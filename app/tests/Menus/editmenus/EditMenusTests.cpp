// The edit module's menu bar: built once in the bar's order as the edition allows and handed over
// once per visit; the enabling of many menus at once; each menu's entries enabled and checked
// from the open document and the host as it opens; the entries reaching the commands they name.
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QUndoCommand>

#include "EditMenusSupport.h"
#include "HMAssetMgr.h"
#include "HMConstants.h"
#include "HMCopyPasteBuffer.h"
#include "HMExportMgr.h"
#include "HMSettings.h"
#include "IQVNDPluginMenuContext.h"
#include "PCConfig.h"
#include "PCPhotoshopPluginMgr.h"
#include "PCView.h"
#include "PCViewLayers.h"
#include "QVCoreStackLayer.h"
#include "QVKeySequence.h"
#include "QVMenuText.h"
#include "QVQtCF.h"
#include "QVShortcutManager.h"
#include "ZarvoMessageBox.h"

namespace {

using editmenustest::EditMenusTest;
using editmenustest::Open;

// Keeps the order of the list it is given, so a comparison with expected titles checks the order
// of the menus as well as their presence.
QStringList Titles(const QList<QMenu*>& menus) {
  QStringList titles;
  for (QMenu* m : menus) titles << m->title();
  return titles;
}

// Reads the menu's actions as they stand and doesn't open it, so a menu filled on opening has to
// go through Open() first. Separators are left out: in a menu that has them, a position in this
// list is not the position in menu->actions().
QStringList Texts(QMenu* menu) {
  QStringList texts;
  for (QAction* a : menu->actions())
    if (!a->isSeparator()) texts << a->text();
  return texts;
}

// A step on the module's history that changes nothing.
class Step : public QUndoCommand {
 public:
  // QUndoCommand's own undo() and redo() do nothing beyond running child commands, and there are
  // none, so a push moves the stack's index and count and leaves the document alone. The stack
  // owns what is pushed, which is why the tests create steps with new and don't delete them.
  Step() : QUndoCommand(QStringLiteral("Step")) {}
};

TEST_F(EditMenusTest, BuiltOnceAndHandedOverOncePerVisitInTheBarsOrder) {
  Activate();
  // A copy, not a reference: host.added is cleared further down and the second visit is compared
  // with this list.
  const QList<QMenu*> first = host.added;
  EXPECT_EQ(Titles(first),
            QStringList({"File", "Edit", "Layer", "Mask", "Photo", "Settings", "View", "Window", "Help"}));
  // A second hand-over while the menus are in the bar changes nothing.
  EXPECT_EQ(PCMenuController::of(controller.get())->addMenus(), 0);
  // The return value of addMenus() doesn't tell whether the host was given anything, so the length
  // of its list is compared too.
  EXPECT_EQ(host.added.size(), first.size());
  Deactivate();
  // Compares pointers in order: the host gets back the very menus it was given, in the order in
  // which they were added.
  EXPECT_EQ(host.removed, first);
  host.added.clear();
  Activate();
  EXPECT_EQ(host.added, first) << "the second visit hands the same menus over";
  // Two visits but one build. Together with the equal pointers above this shows that the
  // controller keeps its menus between visits and doesn't make new ones with the same titles.
  EXPECT_EQ(PCMenuController::of(controller.get())->buildCount(), 1);
  ASSERT_NE(controller->getMaskMenu(), nullptr);
  EXPECT_EQ(controller->getMaskMenu(), Menu(PCMenuView::kMaskMenu));
}

// The edition is switched before Activate(), so that the menus are built under it. What the
// edition lacks is not built at all: the lookups give null, not a disabled menu or entry. Code
// that asks for a layer entry by key must therefore expect null.
TEST_F(EditMenusTest, AnEditionWithoutLayersHasNoLayerMenu) {
  QVQtCF::Ref<CFStringRef> resize(QVQtCF::createString("<------,20,03,00,------>"));
  ASSERT_EQ(HMHostConfig::sharedInstance()->initializeWithDescriptor(resize.get()), 0);
  ASSERT_FALSE(HMHostConfig::sharedInstance()->supportsLayerMenu());
  Activate();
  EXPECT_FALSE(Titles(host.added).contains("Layer"));
  EXPECT_EQ(Menu(PCMenuView::kLayerMenu), nullptr);
  for (int key : {PCMenuView::kLayerDelete, PCMenuView::kLayerMerge, PCMenuView::kLayerDuplicate})
    EXPECT_EQ(Item(key), nullptr) << key;
}

// With the menus disabled, Help stays usable, and File stays usable too when PCConfig::sDebugUI is
// set. For example, the Edit menu is off in both passes, while File is off in the first and on in
// the second.
TEST_F(EditMenusTest, DisabledMenusKeepHelpAndWithTheDeveloperFlagFile) {
  for (bool developer : {false, true}) {
    PCConfig::sDebugUI = developer;
    // The flag is set before the controller is made, and each pass gets its own controller, so no
    // menu state or build from the pass before can decide the result.
    controller = QVRef<PCController>(new PCController(stack));
    ASSERT_EQ(controller->setupPersonas({HMConstants::kQVKTZPluginIDDevelop}), 0);
    Activate();
    controller->setMenusEnabled(false);
    for (QMenu* m : host.added) {
      const bool kept = m->title() == "Help" || (developer && m->title() == "File");
      EXPECT_EQ(m->isEnabled(), kept) << m->title().toStdString() << " developer " << developer;
    }
    controller->setMenusEnabled(true);
    Deactivate();
    controller->cleanup(true);
    // The next pass goes over host.added again and must find its own menus there, not those of the
    // controller just cleaned up.
    host.added.clear();
  }
  // The flag is static and outlives the test, so it is put back for the tests that follow. The
  // last controller has been cleaned up, and the fixture is left holding a new one.
  PCConfig::sDebugUI = false;
  controller = QVRef<PCController>(new PCController(stack));
}

// Bulk enabling works on two levels, the menus and their entries, and spares some of both. Undo,
// Redo and Revert keep their own state although the Edit menu around them is disabled; the File
// menu and Exit are spared as well.
TEST_F(EditMenusTest, BulkEnablingLeavesFileAndTheFirstEntriesAlone) {
  Activate();
  view()->enableMenusAndActions(false);
  EXPECT_TRUE(Menu(PCMenuView::kFileMenu)->isEnabled());
  // These are still enabled because the Edit menu has not been opened yet: on this fresh visit
  // they have the state they were built with, and the bulk call doesn't touch it. The history
  // decides about the first three once the menu has opened.
  for (int key : {PCMenuView::kEditUndo, PCMenuView::kEditRedo, PCMenuView::kEditRevert, PCMenuView::kFileExit})
    EXPECT_TRUE(Item(key)->isEnabled()) << key;
  // One entry from each of several menus, Preferences among them: it shares the Edit menu with
  // Undo but is not spared.
  for (int key : {PCMenuView::kEditPreferences, PCMenuView::kPhotoRotateCW, PCMenuView::kViewZoomOut,
                  PCMenuView::kWindowMinimize, PCMenuView::kHelpAbout})
    EXPECT_FALSE(Item(key)->isEnabled()) << key;
  for (int key : {PCMenuView::kEditMenu, PCMenuView::kViewMenu, PCMenuView::kHelpMenu, PCMenuView::kLayerMenu})
    EXPECT_FALSE(Menu(key)->isEnabled()) << key;
  // Taking the menus back disables them the same way; handing them over enables them again.
  view()->enableMenusAndActions(true);
  // The enabling call just before matters: without it Preferences would already be disabled, and
  // the check after the hand-back would prove nothing.
  Deactivate();
  EXPECT_FALSE(Item(PCMenuView::kEditPreferences)->isEnabled());
  Activate();
  EXPECT_TRUE(Item(PCMenuView::kEditPreferences)->isEnabled());
}

TEST_F(EditMenusTest, TheEditMenuFollowsTheHistoryEvenWhileClosed) {
  Activate();
  // One row per action, with the state expected of Undo, Redo and Revert afterwards. The rows
  // build on each other, so their order can't change: "redo" needs the step that "undo" took back,
  // and that one needs the step pushed by "one change".
  struct Case {
    const char* after;
    std::function<void()> act;
    bool undo, redo, revert;
  } cases[] = {
      {"activation", [] {}, false, false, false},
      {"one change", [this] { stack.push(new Step()); }, true, false, true},
      {"undo", [this] { Item(PCMenuView::kEditUndo)->trigger(); }, false, true, false},
      {"redo", [this] { Item(PCMenuView::kEditRedo)->trigger(); }, true, false, true},
  };
  // Traced on the stack: activation leaves index 0 of 0 steps, so nothing is enabled. The push
  // gives index 1 of 1, so Undo and Revert are on. Undo gives index 0 of 1, so Redo alone is on.
  // Redo returns to index 1 of 1.
  for (const Case& c : cases) {
    c.act();
    // The menu is opened for the first row and not again. That first opening replaces the state
    // the entries were built with; from then on they have to follow the history by themselves,
    // which matters for their shortcuts while the menu is closed.
    if (std::string(c.after) == "activation") Open(Menu(PCMenuView::kEditMenu));
    EXPECT_EQ(Item(PCMenuView::kEditUndo)->isEnabled(), c.undo) << c.after;
    EXPECT_EQ(Item(PCMenuView::kEditRedo)->isEnabled(), c.redo) << c.after;
    EXPECT_EQ(Item(PCMenuView::kEditRevert)->isEnabled(), c.revert) << c.after;
    for (int key : {PCMenuView::kEditCut, PCMenuView::kEditCopy, PCMenuView::kEditPaste})
      EXPECT_FALSE(Item(key)->isEnabled()) << c.after << " " << key;
  }
  // Revert goes back to the photo as it was opened.
  stack.push(new Step());
  // The redo left the index at 1 and the push made it 2, so Revert has two steps to go back over,
  // not one. The index is compared and not the count, because a QUndoStack keeps undone steps for
  // redo.
  Item(PCMenuView::kEditRevert)->trigger();
  EXPECT_EQ(stack.index(), 0);
}

// With one layer there is nothing to merge and the last layer can't be deleted, so Duplicate alone
// is on. With three layers the four entries are on. The document is grown through Duplicate
// itself, which tests that command along the way.
TEST_F(EditMenusTest, LayerEntriesFollowTheLayerCount) {
  Activate();
  struct Case {
    int layers;
    bool merge, mergeVisible, remove, duplicate;
  } cases[] = {{1, false, false, false, true}, {3, true, true, true, true}};
  for (const Case& c : cases) {
    while (doc->numLayers() < c.layers) Item(PCMenuView::kLayerDuplicate)->trigger();
    // The loop above can add layers but not remove them. For the first row it does nothing, so
    // this also makes sure that the document starts with exactly one layer.
    ASSERT_EQ(doc->numLayers(), c.layers);
    Open(Menu(PCMenuView::kLayerMenu));
    EXPECT_EQ(Item(PCMenuView::kLayerMerge)->isEnabled(), c.merge) << c.layers;
    EXPECT_EQ(Item(PCMenuView::kLayerMergeVisible)->isEnabled(), c.mergeVisible) << c.layers;
    EXPECT_EQ(Item(PCMenuView::kLayerDelete)->isEnabled(), c.remove) << c.layers;
    EXPECT_EQ(Item(PCMenuView::kLayerDuplicate)->isEnabled(), c.duplicate) << c.layers;
  }
  // Delete takes the target layer out; it has no fixed key of its own.
  EXPECT_TRUE(Item(PCMenuView::kLayerDelete)->shortcut().isEmpty());
  Item(PCMenuView::kLayerDelete)->trigger();
  // Three layers from the last row less the one deleted.
  EXPECT_EQ(doc->numLayers(), 2);
}

TEST_F(EditMenusTest, MaskEntriesFollowTheTargetLayersMaskAndUndoThroughTheEditMenu) {
  Activate();
  // The pointer is kept through paste, invert, undo and reset. Those commands have to change the
  // mask of this layer object; if one of them put another layer in its place, the checks below
  // would read the wrong one.
  QVCoreStackLayer* layer = doc->targetLayer();
  ASSERT_NE(layer, nullptr);
  struct Entries {
    bool invert, reset, copy, paste, luminosity, modes;
  };
  // Opens the Mask menu first, since its entries are brought up to date as it opens, and then
  // compares them with the expected row. The text names the stage in a failure message.
  const auto expect = [this](const Entries& e, const char* when) {
    Open(Menu(PCMenuView::kMaskMenu));
    EXPECT_EQ(Item(PCMenuView::kMaskInvert)->isEnabled(), e.invert) << when;
    EXPECT_EQ(Item(PCMenuView::kMaskReset)->isEnabled(), e.reset) << when;
    EXPECT_EQ(Item(PCMenuView::kMaskCopy)->isEnabled(), e.copy) << when;
    EXPECT_EQ(Item(PCMenuView::kMaskPaste)->isEnabled(), e.paste) << when;
    EXPECT_EQ(Item(PCMenuView::kMaskLuminosity)->isEnabled(), e.luminosity) << when;
    EXPECT_EQ(Menu(PCMenuView::kMaskViewModeMenu)->isEnabled(), e.modes) << when;
  };
  // Invert and Luminosity are offered without a mask, while Reset, Copy and the view modes need
  // one. Paste depends on a copied mask, not on the layer's own.
  expect({true, false, false, false, true, false}, "no mask");
  // Left half 0, right half 200. Two different values, neither of them in the middle of the range,
  // let the inversion below be told from a fill or from no change. A width of 8 also fills the
  // scan line's four-byte alignment without padding.
  QImage half(8, 4, QImage::Format_Grayscale8);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 8; ++x) half.scanLine(y)[x] = x < 4 ? 0 : 200;
  ASSERT_EQ(controller->setTargetLayerMask(half, QStringLiteral("Paste Mask")), 0);
  expect({true, true, true, false, true, true}, "a mask");
  Item(PCMenuView::kMaskCopy)->trigger();
  expect({true, true, true, true, true, true}, "a mask copied");
  EXPECT_EQ(Item(PCMenuView::kMaskInvert)->shortcut(), QVKeySequence::kInvertMask());
  // Counted after the mask was set, so that the difference below belongs to Invert alone.
  const int steps = stack.count();
  Item(PCMenuView::kMaskInvert)->trigger();
  ASSERT_EQ(stack.count(), steps + 1);
  // Invert takes each value from 255: pixel 0 goes from 0 to 255, and pixel 7 goes from 200 to 55.
  EXPECT_EQ(qGray(layer->mask().pixel(0, 0)), 255);
  EXPECT_EQ(qGray(layer->mask().pixel(7, 0)), 55);
  Open(Menu(PCMenuView::kEditMenu));
  ASSERT_TRUE(Item(PCMenuView::kEditUndo)->isEnabled());
  Item(PCMenuView::kEditUndo)->trigger();
  EXPECT_EQ(layer->mask(), half);
  // Reset takes the mask off the layer altogether and doesn't merely fill it with one value:
  // hasMask() turns false. Its undo has to bring back the pixels, not just the presence of a mask.
  Item(PCMenuView::kMaskReset)->trigger();
  EXPECT_FALSE(layer->hasMask());
  Item(PCMenuView::kEditUndo)->trigger();
  EXPECT_EQ(layer->mask(), half);
  // The view modes: one checked at a time, the grey one remembered.
  Item(PCMenuView::kMaskViewRedOverlay)->trigger();
  Open(Menu(PCMenuView::kMaskViewModeMenu));
  EXPECT_TRUE(Item(PCMenuView::kMaskViewRedOverlay)->isChecked());
  EXPECT_FALSE(Item(PCMenuView::kMaskViewGrayscale)->isChecked());
  Item(PCMenuView::kMaskViewGrayscale)->trigger();
  // Opened again because the checks are set on opening. Choosing Grayscale must also have reached
  // the shared settings, where the mode is kept as a four-character code.
  Open(Menu(PCMenuView::kMaskViewModeMenu));
  EXPECT_TRUE(Item(PCMenuView::kMaskViewGrayscale)->isChecked());
  EXPECT_EQ(uint32_t(HMSettings::sharedInstance()->currentMaskMode()), 0x636d5347u);  // 'cmSG'
}

// No modal state and a modal dialog leave the commands on; a modal tool, either of the footer
// states and the right page being off turn them off. Help stays on throughout.
TEST_F(EditMenusTest, ModalStatesDisableTheCommandsOfTheOpenMenus) {
  Activate();
  struct Case {
    KTZModalState state;
    bool enabled;
  } cases[] = {
      {kKTZModalNone, true},     {kKTZModalTool, false},         {kKTZModalDialog, true},
      {kKTZModalFooters, false}, {kKTZModalFootersOther, false}, {kKTZModalRightPageOff, false},
  };
  for (const Case& c : cases) {
    controller->setModal(c.state);
    // File and Photo are opened so that their entries are refreshed. The View menu is not: its own
    // enabled state is expected to follow setModal() directly.
    Open(Menu(PCMenuView::kFileMenu));
    Open(Menu(PCMenuView::kPhotoMenu));
    EXPECT_EQ(Item(PCMenuView::kFileExit)->isEnabled(), c.enabled) << int(c.state);
    // Rotating needs a plugin as well as a permitting modal state, so the expectation takes both
    // into account and doesn't assume that the controller has one.
    EXPECT_EQ(Item(PCMenuView::kPhotoRotateCW)->isEnabled(), c.enabled && controller->plugin() != nullptr)
        << int(c.state);
    EXPECT_EQ(Menu(PCMenuView::kViewMenu)->isEnabled(), c.enabled) << int(c.state);
    EXPECT_TRUE(Menu(PCMenuView::kHelpMenu)->isEnabled()) << int(c.state);
  }
  // The last row leaves a state that disables commands; the controller is returned to none before
  // the fixture takes over.
  controller->setModal(kKTZModalNone);
}

TEST_F(EditMenusTest, TheFiltersSubmenuListsThePlugInsByCategory) {
  PCPhotoshopPluginMgr* plugins = PCPhotoshopPluginMgr::sharedInstance();
  Activate();
  QMenu* filters = Menu(PCMenuView::kFiltersMenu);
  ASSERT_NE(filters, nullptr);
  // Forgets what was read from the plug-in folder before, so that the next opening looks at the
  // folder as this test leaves it.
  plugins->resetForTests();
  const QString folder = plugins->defaultPluginFolderPath().path();
  // This must stop the test and not merely report. A QDir made from an empty string stands for the
  // current directory, and the next line would then delete its contents.
  ASSERT_FALSE(folder.isEmpty());
  QDir(folder).removeRecursively();
  QDir().mkpath(folder);
  Open(filters);
  // With an empty folder the submenu still shows something: one placeholder entry, which is
  // disabled so that it can't be chosen.
  ASSERT_EQ(Texts(filters), QStringList({"No Filters Found"}));
  EXPECT_FALSE(filters->actions().first()->isEnabled());

  // Descriptors in the plug-in folder, read when the menu first opens after the reset.
  const std::pair<const char*, const char*> descriptors[] = {
      {"oil.qvfilter", R"({"name": "Oil Paint", "category": "Stylize", "action": "invert"})"},
      {"chalk.qvfilter", R"({"name": "Chalk", "category": "Stylize", "action": "invert"})"},
      {"soft.qvfilter", R"({"name": "Soft Focus", "category": "Blur", "action": "blur:2"})"},
      {"zoom.qvfilter", R"({"name": "Zoom Lens", "category": "", "action": "invert"})"}};
  // Each QFile goes out of scope at the end of its pass, which closes it and writes out its
  // buffer. The descriptors are therefore complete on disk before the menu opens.
  for (const auto& [name, text] : descriptors) {
    QFile file(folder + QLatin1Char('/') + QLatin1String(name));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
  }
  plugins->resetForTests();
  Open(filters);
  // Four plug-ins give three entries: the two of Stylize share one submenu, Blur has its own, and
  // Zoom Lens, whose category is empty, stands in the menu itself after the categories.
  EXPECT_EQ(Texts(filters), QStringList({"Blur", "Stylize", "Zoom Lens"}));
  QMenu* stylize = filters->actions().at(1)->menu();
  ASSERT_NE(stylize, nullptr);
  QStringList members = Texts(stylize);
  members.sort();  // in the folder's own order
  EXPECT_EQ(members, QStringList({"Chalk", "Oil Paint"}));
  EXPECT_EQ(filters->actions().at(2)->menu(), nullptr) << "a plug-in without a category is an entry";
  plugins->runs.clear();
  // Which of the two comes second depends on the order of the folder, so the name is read from the
  // entry and not written down. It is read before the trigger, and the run list must then show the
  // same name.
  const QString chosen = stylize->actions().at(1)->text();
  stylize->actions().at(1)->trigger();
  filters->actions().at(2)->trigger();
  EXPECT_EQ(plugins->runs, QStringList({chosen, "Zoom Lens"}));
  // Opened again it lists them afresh, once.
  Open(filters);
  // Three again and not six: opening replaces the earlier entries and doesn't add to them.
  EXPECT_EQ(Texts(filters).size(), 3);
  // The plug-in manager is shared, so both the files and what was read from them are removed;
  // otherwise later tests would list these filters.
  QDir(folder).removeRecursively();
  plugins->resetForTests();
}

// The refresh on opening has two parts here. Without a document the menu is disabled, but the
// checks are left as they were and not read from the host.
TEST_F(EditMenusTest, WithoutADocumentTheViewMenuIsDisabledAndItsChecksStay) {
  Activate();
  // The host shows clipping from here on, but the View menu isn't opened while there is a
  // document. The check is thus still unset when the document goes, and a refresh without a
  // document would be seen as a check that appears.
  host.clipping = true;
  Deactivate();
  Activate();
  controller->deactivate(true);  // the document goes, the menus stay
  Open(Menu(PCMenuView::kViewMenu));
  EXPECT_FALSE(Menu(PCMenuView::kViewMenu)->isEnabled());
  EXPECT_FALSE(Item(PCMenuView::kViewShowClipping)->isChecked()) << "not refreshed without a document";
  // The controller is taken down directly here and not through Deactivate(), so the fixture's own
  // flag is cleared by hand to match.
  active = false;
  controller->deactivate(false);
}

// Loading is switched on and then off, so the test shows both that zooming is blocked and that it
// comes back. canZoom() is asked before the menu opens: it follows the loading state at once,
// while the menu and its entries are checked after opening.
TEST_F(EditMenusTest, TheViewMenuWaitsWhileADocumentLoads) {
  Activate();
  for (bool loading : {true, false}) {
    controller->setLoadingDoc(loading);
    EXPECT_EQ(controller->canZoom(), !loading);
    Open(Menu(PCMenuView::kViewMenu));
    EXPECT_EQ(Menu(PCMenuView::kViewMenu)->isEnabled(), !loading) << loading;
    for (int key : {PCMenuView::kViewZoomIn, PCMenuView::kViewZoomFit, PCMenuView::kViewCompare})
      EXPECT_EQ(Item(key)->isEnabled(), !loading) << loading << " " << key;
  }
}

TEST_F(EditMenusTest, ThePresetBrowserEntriesSetBothBrowsersColumnsAndThePreview) {
  ASSERT_TRUE(HMHostConfig::sharedInstance()->supportsPresetBrowserMenu())
      << "the test edition shows the preset browser menu";
  Activate();
  ASSERT_NE(Menu(PCMenuView::kPresetBrowserMenu), nullptr);
  // Two columns come first and one column last, so the second and third rows each change what the
  // row before has set, and a column count that stays put would be noticed.
  const struct {
    int key;
    int columns;
  } rows[] = {{PCMenuView::kViewPresetBrowserTwoColumns, 2},
              {PCMenuView::kViewPresetBrowserThreeColumns, 3},
              {PCMenuView::kViewPresetBrowserOneColumn, 1}};
  const int keys[] = {PCMenuView::kViewPresetBrowserOneColumn, PCMenuView::kViewPresetBrowserTwoColumns,
                      PCMenuView::kViewPresetBrowserThreeColumns};
  for (const auto& r : rows) {
    Item(r.key)->trigger();
    // One entry drives the preset browser and the filter browser alike, and the setting besides. A
    // change to the command must keep the three in step.
    EXPECT_EQ(host.presets.columns, r.columns);
    EXPECT_EQ(host.filters.columns, r.columns);
    EXPECT_EQ(HMSettings::sharedInstance()->lastBrowserColumnMode(), r.columns) << "remembered";
    Open(Menu(PCMenuView::kViewMenu));
    // Exactly one of the three column entries may be checked. For two columns, that means One and
    // Three have to be unchecked, not just Two checked.
    for (int key : keys) EXPECT_EQ(Item(key)->isChecked(), key == r.key) << r.columns << " " << key;
  }
  // Thumbnails or a list: both browsers, the stored mode, and the entry of the mode checked.
  const struct {
    int key;
    int mode;
  } views[] = {{PCMenuView::kViewPresetBrowserList, 1}, {PCMenuView::kViewPresetBrowserThumbnail, 0}};
  // The list comes first and the thumbnails second, so the second row has to undo the first in
  // both browsers and in the stored mode. The two entries are checked in turn, not together.
  for (const auto& v : views) {
    Item(v.key)->trigger();
    EXPECT_EQ(host.presets.viewModeShown, v.mode);
    EXPECT_EQ(host.filters.viewModeShown, v.mode);
    EXPECT_EQ(HMSettings::sharedInstance()->getPresetBrowserViewMode(), v.mode) << "remembered";
    Open(Menu(PCMenuView::kViewMenu));
    EXPECT_EQ(Item(PCMenuView::kViewPresetBrowserThumbnail)->isChecked(), v.mode == 0) << v.mode;
    EXPECT_EQ(Item(PCMenuView::kViewPresetBrowserList)->isChecked(), v.mode == 1) << v.mode;
  }
  // The preview follows the setting, which the entry turns over.
  for (bool on : {false, true}) {
    // The setting is put to the opposite first, so the entry has something to turn over. For on =
    // false it starts as true, the trigger makes it false, and the reopened menu must show no
    // check.
    HMSettings::sharedInstance()->setPresetBrowserPreview(!on);
    Item(PCMenuView::kViewPresetBrowserPreview)->trigger();
    EXPECT_EQ(HMSettings::sharedInstance()->presetBrowserPreview(), on);
    Open(Menu(PCMenuView::kViewMenu));
    EXPECT_EQ(Item(PCMenuView::kViewPresetBrowserPreview)->isChecked(), on);
  }
}

TEST_F(EditMenusTest, ViewChecksFollowTheHost) {
  Activate();
  QAction* zoomIn = Item(PCMenuView::kViewZoomIn);
  // Two keys for one command. The order counts: the first of the list is what QAction::shortcut()
  // returns and what a menu shows beside the entry.
  EXPECT_EQ(zoomIn->shortcuts(), QList<QKeySequence>({QVKeySequence::kZoomInEqual(), QVKeySequence::kZoomInPlus()}));
  struct Case {
    bool clipping, preview, proof, paper, gamut;
  } cases[] = {{true, false, true, true, false}, {false, true, false, false, true}};
  // The second row is the opposite of the first in each of the five flags. A check that is stuck,
  // or that is set on opening but not cleared again, therefore fails in one of the two.
  for (const Case& c : cases) {
    host.clipping = c.clipping;
    host.preview = c.preview;
    host.softProof = c.proof;
    host.paper = c.paper;
    host.gamut = c.gamut;
    Open(Menu(PCMenuView::kViewMenu));
    EXPECT_TRUE(Menu(PCMenuView::kViewMenu)->isEnabled());
    EXPECT_EQ(Item(PCMenuView::kViewShowClipping)->isChecked(), c.clipping);
    EXPECT_EQ(Item(PCMenuView::kViewShowPreview)->isChecked(), c.preview);
    EXPECT_EQ(Item(PCMenuView::kViewSoftProof)->isChecked(), c.proof);
    EXPECT_EQ(Item(PCMenuView::kViewSimulatePaper)->isChecked(), c.paper);
    EXPECT_EQ(Item(PCMenuView::kViewGamutWarning)->isChecked(), c.gamut);
    EXPECT_EQ(Menu(PCMenuView::kIntentMenu)->isEnabled(), !c.paper) << "paper simulation fixes the intent";
  }
}

// Intent 1 is Perceptual and the other values tried count as Relative, 5 among them, so a value
// without an entry of its own still leaves one entry checked. In the other direction the entries
// send 1 and 2.
TEST_F(EditMenusTest, TheIntentSubmenuChecksPerceptualOnlyForOne) {
  Activate();
  QMenu* intent = Menu(PCMenuView::kIntentMenu);
  for (const auto& [value, checked] :
       std::vector<std::pair<int, QString>>{{1, "Perceptual"}, {2, "Relative"}, {5, "Relative"}}) {
    host.intent = value;
    Open(intent);
    // Compared on each opening, so that a menu that gained entries from one opening to the next
    // would be noticed.
    ASSERT_EQ(Texts(intent), QStringList({"Perceptual", "Relative"}));
    QStringList on;
    for (QAction* a : intent->actions())
      if (a->isChecked()) on << a->text();
    EXPECT_EQ(on, QStringList({checked})) << value;
  }
  // The loop left the host at 5. Relative is checked for that value already, yet choosing it still
  // has to send 2.
  intent->actions().at(1)->trigger();
  EXPECT_EQ(host.intent, 2);
  intent->actions().at(0)->trigger();
  EXPECT_EQ(host.intent, 1);
}

TEST_F(EditMenusTest, AProfileInBothGroupsIsCheckedOnlyAmongTheInstalledOnes) {
  Activate();
  // Takes the place of the lookup of installed profiles, so the entries don't depend on the
  // machine. The same name is put into both groups on purpose: the host knows its profile by name
  // alone, and the name would match twice.
  view()->profileSource = [](QStringList& icc, QStringList& printer) {
    icc = {"sRGB", "Glossy Paper"};
    printer = {"Glossy Paper", "Matte Paper"};
  };
  host.profile = "Glossy Paper";
  QMenu* profiles = Menu(PCMenuView::kProfilesMenu);
  Open(profiles);
  // Taken with the separators, unlike Texts(), because the positions count here: 0 and 1 are the
  // installed profiles, 2 the separator, 3 and 4 the printer profiles.
  const QList<QAction*> entries = profiles->actions();
  QStringList texts;
  QList<int> checked;
  for (int i = 0; i < entries.size(); ++i) {
    texts << (entries[i]->isSeparator() ? QString("-") : entries[i]->text());
    if (entries[i]->isChecked()) checked << i;
  }
  // Compares the first five entries, so the test says nothing about what may follow them. The list
  // of checked positions below does cover the whole menu.
  EXPECT_EQ(texts.mid(0, 5), QStringList({"sRGB", "Glossy Paper", "-", "Glossy Paper", "Matte Paper"}));
  // Glossy Paper stands at positions 1 and 3, and the check belongs at 1 alone.
  EXPECT_EQ(checked, QList<int>({1}));
  // An entry of the printer group, to show that this group sets the host's profile as well, even
  // though it isn't checked for a name found in both.
  entries[4]->trigger();
  EXPECT_EQ(host.profile, "Matte Paper");
}

TEST_F(EditMenusTest, TheEntriesReachTheHost) {
  Activate();
  // Each row pairs an entry with a question to the host about its effect. The question is asked
  // before the trigger too and must be answered with no; a state that was there from the start
  // would make the row pass without the command.
  struct Case {
    int key;
    std::function<bool()> done;
    const char* what;
  } cases[] = {
      {PCMenuView::kViewSoftProof, [this] { return host.softProof; }, "soft proof on"},
      {PCMenuView::kViewGamutWarning, [this] { return host.gamut; }, "gamut warning on"},
      {PCMenuView::kViewSimulatePaper, [this] { return host.paper; }, "paper simulated"},
      {PCMenuView::kViewBackgroundWhite, [this] { return host.background == Qt::white; }, "white background"},
      {PCMenuView::kWindowHidePanels, [this] { return !host.left && !host.right; }, "panels hidden"},
      {PCMenuView::kEditKeyboardShortcuts, [this] { return host.calls.contains("shortcuts"); }, "shortcuts dialog"},
      {PCMenuView::kViewModeFilmstrip, [this] { return host.strip->expanded; }, "filmstrip expanded"},
      {PCMenuView::kWindowNavigator, [this] { return host.navigator.toggles == 1; }, "navigator toggled"},
  };
  for (const Case& c : cases) {
    ASSERT_NE(Item(c.key), nullptr) << c.what;
    EXPECT_FALSE(c.done()) << c.what;
    Item(c.key)->trigger();
    EXPECT_TRUE(c.done()) << c.what;
  }
  // The view mode submenu checks the filmstrip's state as it opens.
  auto* modes = qobject_cast<QMenu*>(Item(PCMenuView::kViewModePhoto)->parent());
  ASSERT_NE(modes, nullptr);
  for (bool expanded : {true, false}) {
    host.strip->expanded = expanded;
    Open(modes);
    EXPECT_EQ(Item(PCMenuView::kViewModeFilmstrip)->isChecked(), expanded);
    EXPECT_EQ(Item(PCMenuView::kViewModePhoto)->isChecked(), !expanded);
  }
  // The loop ended with the filmstrip folded, so this chooses Photo while it is in effect already.
  // It must leave the strip folded and not toggle it.
  Item(PCMenuView::kViewModePhoto)->trigger();
  EXPECT_FALSE(host.strip->expanded);
  // The background submenu checks the host's colour as it opens.
  Open(Menu(PCMenuView::kBackgroundMenu));
  // White was set by the background row of the table above and is still the host's colour here.
  EXPECT_TRUE(Item(PCMenuView::kViewBackgroundWhite)->isChecked());
  EXPECT_FALSE(Item(PCMenuView::kViewBackgroundDarkGray)->isChecked());
}

TEST_F(EditMenusTest, TheFileMenuReachesTheCanvasAndTheExports) {
  HMHostConfig* config = HMHostConfig::sharedInstance();
  ASSERT_TRUE(config->supportsCanvasChanges()) << "the tests' edition changes canvases";
  Activate();
  QMenu* file = Menu(PCMenuView::kFileMenu);
  Open(file);
  const QStringList texts = Texts(file);
  for (const char* text : {"New Canvas...", "Canvas Size...", "Quick Export", "Export...", "Export with Previous"})
    EXPECT_TRUE(texts.contains(QString::fromLatin1(text))) << text << " in " << texts.join(", ").toStdString();
  EXPECT_EQ(Item(PCMenuView::kFileCanvasSize)->shortcut(), QVKeySequence::kCanvasSize());
  EXPECT_EQ(Item(PCMenuView::kFileExport)->shortcut(), QKeySequence(Qt::SHIFT | Qt::Key_E));
  EXPECT_TRUE(Item(PCMenuView::kFileCanvasSize)->isEnabled());
  EXPECT_EQ(Item(PCMenuView::kFileExport)->isEnabled(), config->supportsExport());
  // No export with presets ran yet: nothing to repeat.
  EXPECT_FALSE(Item(PCMenuView::kFileExportWithPrevious)->isEnabled());
  // Canvas Size asks for the open document's canvas and makes the one step.
  _QVRectF asked{0, 0, 0, 0};
  // Answers in place of the dialog, as if 90 by 50 had been entered and accepted, and keeps the
  // rectangle the controller passed in, so that both directions of the exchange can be checked.
  controller->askCanvasSize = [&](const _QVRectF& canvas) {
    asked = canvas;
    PCController::CanvasSizeAnswer answer;
    answer.accepted = true;
    answer.width = 90;
    answer.height = 50;
    return answer;
  };
  Item(PCMenuView::kFileCanvasSize)->trigger();
  // The question has to start from the canvas of the open document, 60 by 40, and not from the
  // zeros that asked was given.
  EXPECT_EQ(asked.width, 60.0f);
  EXPECT_EQ(asked.height, 40.0f);
  // The history was empty until now, so a count of 1 means that resizing width and height together
  // is a single undo step.
  ASSERT_EQ(stack.count(), 1);
  EXPECT_EQ(stack.text(0), QStringLiteral("Resize Canvas"));
  EXPECT_EQ(doc->canvasRect100().width, 90.0f);
  // The export presets' submenu lists the presets as it opens, enabled as export is.
  if (!config->supportsPresets()) return;
  QMenu* presets = Menu(PCMenuView::kExportWithPresetMenu);
  ASSERT_NE(presets, nullptr);
  EXPECT_EQ(presets->title(), QStringLiteral("Export with Preset"));
  HMExportMgr* exports = HMExportMgr::sharedInstance();
  // The manager is shared, so the list is set for this test and emptied at the end. One preset
  // with a name and an id is enough to see that the name is what the entry shows.
  exports->setPresetsForTesting({{"Web", "id-web"}});
  Open(presets);
  ASSERT_EQ(presets->actions().size(), 1);
  EXPECT_EQ(presets->actions()[0]->text(), QStringLiteral("Web"));
  EXPECT_EQ(presets->actions()[0]->isEnabled(), config->supportsExport());
  // menuAction() is the entry that stands for the submenu in the File menu. It has to follow
  // export as the presets inside do, or the user could open a submenu in which nothing can be
  // chosen.
  EXPECT_EQ(presets->menuAction()->isEnabled(), config->supportsExport());
  exports->setPresetsForTesting({});
}

// Hide Panels is checked when both sides are gone and not when just one is: left off with right on
// leaves it unchecked. Show Control Panel follows the right side alone.
TEST_F(EditMenusTest, WindowChecksFollowThePanelsAndThePhoto) {
  Activate();
  // The text given at build time, before the menu has opened. Opening the menu in the loop below
  // replaces it, which the check after the loop relies on.
  EXPECT_EQ(Item(PCMenuView::kWindowPhotoName)->text(), "Photo Name goes here");
  struct Case {
    bool left, right, hidden;
  } cases[] = {{true, true, false}, {true, false, false}, {false, true, false}, {false, false, true}};
  for (const Case& c : cases) {
    host.left = c.left;
    host.right = c.right;
    Open(Menu(PCMenuView::kWindowMenu));
    EXPECT_EQ(Item(PCMenuView::kWindowHidePanels)->isChecked(), c.hidden) << c.left << c.right;
    EXPECT_EQ(Item(PCMenuView::kWindowShowControlPanel)->isChecked(), c.right) << c.left << c.right;
  }
  EXPECT_NE(Item(PCMenuView::kWindowPhotoName)->text(), "Photo Name goes here");
  // The submenu may be absent, and the checks are then skipped. Where it exists, it is disabled
  // while a single image is edited; the loop ends in that state, so the flag is put back
  // afterwards.
  if (QMenu* dual = Menu(PCMenuView::kDualModeMenu)) {
    for (bool single : {false, true}) {
      controller->setEditSingleImage(single);
      Open(Menu(PCMenuView::kWindowMenu));
      EXPECT_EQ(dual->isEnabled(), !single) << single;
    }
    controller->setEditSingleImage(false);
  }
}

// The quick view belongs to the browser of the selected left tab: offered while that browser has
// one, and the entry opens that browser's own.
TEST_F(EditMenusTest, OpenQuickViewBrowserFollowsTheBrowserOfTheSelectedTab) {
  ASSERT_TRUE(HMHostConfig::sharedInstance()->supportsLeftPanel()) << "the test edition has the left panel";
  Activate();
  QAction* entry = Item(PCMenuView::kWindowOpenQuickViewBrowser);
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->shortcut(), QVKeySequence::kOpenQuickViewBrowser());
  // The columns presets and filters say how many quick views each browser has; the last two say
  // which browser is expected to open one. In the second row the filter browser has one, but the
  // Presets tab is selected, so the entry is off.
  const struct {
    const char* tab;
    int presets, filters;
    bool enabled;
    int presetsShown, filtersShown;
  } cases[] = {{"Presets", 1, 0, true, 1, 0},
               {"Presets", 0, 1, false, 0, 0},
               {"Filters", 1, 0, false, 0, 0},
               {"Filters", 0, 1, true, 0, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.tab << " " << c.presets << c.filters);
    host.leftTab =
        QString::fromLatin1(c.tab) == "Presets" ? HMConstants::kPresetsTabName : HMConstants::kFiltersTabName;
    host.presets.quickView = c.presets;
    host.filters.quickView = c.filters;
    // The counters belong to the host and would add up over the rows, so they start from zero in
    // each one.
    host.presets.quickViewsShown = host.filters.quickViewsShown = 0;
    Open(Menu(PCMenuView::kWindowMenu));
    EXPECT_EQ(entry->isEnabled(), c.enabled);
    if (entry->isEnabled()) entry->trigger();
    // Both counters are checked, so a trigger that opens the other browser's quick view, or both,
    // fails as well.
    EXPECT_EQ(host.presets.quickViewsShown, c.presetsShown);
    EXPECT_EQ(host.filters.quickViewsShown, c.filtersShown);
  }
}

TEST_F(EditMenusTest, AboutWaitsForAModalDialog) {
  Activate();
  QMenu* help = Menu(PCMenuView::kHelpMenu);
  Open(help);
  EXPECT_EQ(Item(PCMenuView::kHelpAbout)->text(), "About ");
  EXPECT_TRUE(Item(PCMenuView::kHelpAbout)->isEnabled());
  // Shown and not run with exec(), which would block the test in its own event loop. setModal()
  // has to come before show() for the dialog to be modal while the test goes on.
  QDialog dialog;
  dialog.setModal(true);
  dialog.show();
  // The checks below mean something only while Qt itself reports a modal widget, so the test stops
  // here if it doesn't.
  ASSERT_NE(QApplication::activeModalWidget(), nullptr);
  Open(help);
  EXPECT_FALSE(Item(PCMenuView::kHelpAbout)->isEnabled());
  // The modal dialog holds back About and not the Help menu as a whole.
  EXPECT_TRUE(Item(PCMenuView::kHelpLearningHub)->isEnabled());
  dialog.hide();
  // Hiding the dialog doesn't update the entry by itself in this test; the state is read again
  // when the menu opens.
  Open(help);
  EXPECT_TRUE(Item(PCMenuView::kHelpAbout)->isEnabled());
}

TEST_F(EditMenusTest, SettingsEntriesFollowTheCopyBufferAndTheFilmstrip) {
  // The copy buffer is set up before the menu asks it whether there is something to paste, and
  // shut down at the end of the test to match.
  ASSERT_EQ(HMCopyPasteBuffer::initialize(), 0);
  Activate();
  QMenu* settings = Menu(PCMenuView::kSettingsMenu);
  struct Case {
    const char* after;
    std::function<void()> act;
    // The copy column stands for Reset All too, and sync for both sync entries, since they are
    // expected to change together.
    bool copy, paste, sync;
  } cases[] = {
      // A photo at its defaults has nothing to copy, reset or sync.
      {"activation", [] {}, false, false, false},
      {"an edit", [this] { EditPhoto(); }, true, false, false},
      {"copy", [this] { view()->settingsItem(kQVNDMenuItemCopySettings)->trigger(); }, true, true, false},
      {"several photos", [this] { controller->setMoreThanOnePhoto(true); }, true, true, true},
  };
  // The rows add up: the edit stays while its settings are copied, and both stay when several
  // photos are reported. That is why the last row expects the edit, the filled buffer and the
  // several photos to count at once.
  for (const Case& c : cases) {
    c.act();
    Open(settings);
    EXPECT_EQ(view()->settingsItem(kQVNDMenuItemCopySettings)->isEnabled(), c.copy) << c.after;
    EXPECT_EQ(view()->settingsItem(kQVNDMenuItemResetAll)->isEnabled(), c.copy) << c.after;
    EXPECT_EQ(view()->settingsItem(kQVNDMenuItemPasteSettings)->isEnabled(), c.paste) << c.after;
    EXPECT_EQ(view()->settingsItem(kQVNDMenuItemSyncSettings)->isEnabled(), c.sync) << c.after;
    EXPECT_EQ(view()->settingsItem(kQVNDMenuItemSyncAllSettings)->isEnabled(), c.sync) << c.after;
  }
  // A reset is one step on the module's history.
  const int steps = stack.count();
  view()->settingsItem(kQVNDMenuItemResetDevelop)->trigger();
  EXPECT_EQ(stack.count(), steps + 1);
  // Without a photo nothing of the menu acts.
  controller->deactivate(true);
  // The buffer still holds the copied settings, so Paste shows that a filled buffer is not enough
  // without a photo.
  Open(settings);
  for (int key : {kQVNDMenuItemCopySettings, kQVNDMenuItemPasteSettings, kQVNDMenuItemResetAll})
    EXPECT_FALSE(view()->settingsItem(key)->isEnabled()) << key;
  active = false;
  controller->deactivate(false);
  HMCopyPasteBuffer::shutdown();
}

TEST_F(EditMenusTest, AutoAdvanceKeepsItsCheckInStepWithTheSetting) {
  HMSettings* settings = HMSettings::sharedInstance();
  settings->setBrowseDoAutoAdvance(false);
  Activate();
  QAction* advance = Item(PCMenuView::kPhotoAutoAdvance);
  ASSERT_NE(advance, nullptr);
  for (bool on : {true, false}) {
    settings->setBrowseDoAutoAdvance(on);
    Open(Menu(PCMenuView::kPhotoMenu));
    EXPECT_EQ(advance->isChecked(), on);
  }
  // The loop ended with the setting off, so the trigger must turn it on. Here the direction is
  // reversed: the entry writes the setting, whereas in the loop the setting decided the check.
  advance->trigger();
  EXPECT_TRUE(settings->browseDoAutoAdvance());
  settings->setBrowseDoAutoAdvance(false);
}

TEST_F(EditMenusTest, BumperLabelsAreOfferedInEnglishOnly) {
  HMSettings* settings = HMSettings::sharedInstance();
  // The language is a shared setting and is restored at the end, so that later tests see the texts
  // they expect.
  const QLocale::Language was = settings->language();
  for (QLocale::Language language : {QLocale::English, QLocale::German}) {
    settings->setLanguage(language, true);
    // The entry is there or not depending on the language, so the language is set first and a new
    // controller then builds its menus under it.
    controller = QVRef<PCController>(new PCController(stack));
    ASSERT_EQ(controller->setupPersonas({HMConstants::kQVKTZPluginIDDevelop}), 0);
    host.calls.clear();
    Activate();
    EXPECT_EQ(Item(PCMenuView::kWindowShowBumperLabels) != nullptr, language == QLocale::English) << language;
    // Leaving the entry out is not enough: labels that were on would stay on with no way to turn
    // them off. In another language the host is therefore told to hide them. The calls are cleared
    // before Activate(), so this one belongs to the current pass.
    EXPECT_EQ(host.calls.contains("labels off"), language != QLocale::English) << "the labels hidden in " << language;
    Deactivate();
    controller->cleanup(true);
  }
  settings->setLanguage(was, true);
  controller = QVRef<PCController>(new PCController(stack));
}

// Two entries act on one section with two states. Layers folds or unfolds a visible section, and
// brings back a hidden one unfolded. Show Layers changes the visibility, and unfolds the section
// when it shows it.
TEST_F(EditMenusTest, TheLayersEntriesFoldShowAndHideTheLayersSection) {
  // The user interface is set up before the visit because this test needs the real view with its
  // layers section, which the two assertions below make sure of.
  ASSERT_EQ(controller->setupUI(&host), 0);
  Activate();
  ASSERT_TRUE(HMHostConfig::sharedInstance()->supportsLayerMenu());
  ASSERT_NE(PCView::of(controller.get()), nullptr);
  ASSERT_NE(PCView::of(controller.get())->layersView(), nullptr);
  EXPECT_EQ(Item(PCMenuView::kWindowLayers)->shortcut(), QVKeySequence::kTogglePane2());
  const struct {
    const char* name;
    bool visible, expanded;  // before
    int key;
    bool nowVisible, nowExpanded;
  } cases[] = {
      {"Layers folds an open section", true, true, PCMenuView::kWindowLayers, true, false},
      {"Layers unfolds a folded one", true, false, PCMenuView::kWindowLayers, true, true},
      {"Layers shows a hidden section unfolded", false, false, PCMenuView::kWindowLayers, true, true},
      {"Show Layers hides a shown one", true, true, PCMenuView::kWindowShowLayers, false, true},
      {"Show Layers shows a hidden one unfolded", false, false, PCMenuView::kWindowShowLayers, true, true},
  };
  for (const auto& c : cases) {
    // The starting state is set on the view directly, not by way of the menu, so that a row
    // doesn't depend on what the row before left behind.
    PCView::of(controller.get())->setLayersPaneVisible(c.visible);
    PCView::of(controller.get())->setLayersPaneExpanded(c.expanded);
    Open(Menu(PCMenuView::kWindowMenu));
    EXPECT_EQ(Item(PCMenuView::kWindowShowLayers)->isChecked(), c.visible) << c.name;
    Item(c.key)->trigger();
    // For the third row, hidden and folded, a single trigger has to change both states. For the
    // fourth the section is hidden but stays marked as unfolded.
    EXPECT_EQ(controller->layersPaneVisible(), c.nowVisible) << c.name;
    EXPECT_EQ(controller->layersPaneExpanded(), c.nowExpanded) << c.name;
    // Opened a second time, since the check has to show the state after the command and not the
    // one from before.
    Open(Menu(PCMenuView::kWindowMenu));
    EXPECT_EQ(Item(PCMenuView::kWindowShowLayers)->isChecked(), c.nowVisible) << c.name;
  }
  // A hidden section stays hidden on the next visit, and shown again likewise.
  for (bool shown : {false, true}) {
    // The state is written to the settings when the visit ends and read back when the next one
    // begins. Hidden comes first and shown second, so the section is left visible.
    controller->setLayersPaneVisible(shown);
    Deactivate();
    EXPECT_EQ(HMSettings::sharedInstance()->layersPaneVisible(), shown);
    Activate();
    EXPECT_EQ(controller->layersPaneVisible(), shown);
  }
}

TEST_F(EditMenusTest, CreateVersionFollowsTheVisitAndTheStripsCurrentPhoto) {
  const QVExploreKey photo(1, 4);
  const struct {
    const char* name;
    // Creating a version needs three things together: the visit didn't come from the layers
    // module, the document mode is 1, and the strip has a current photo. The first row meets them
    // all and each of the others breaks one.
    bool previousNotLayers;
    int docMode;
    bool current;
    bool enabled;
  } cases[] = {
      {"a catalogued photo", true, 1, true, true},
      {"no current photo in the strip", true, 1, false, false},
      {"opened for another application", true, 2, true, false},
      {"after the layers module", false, 1, true, false},
  };
  for (const auto& c : cases) {
    run.previousNotLayers = c.previousNotLayers;
    run.docMode = c.docMode;
    // A default key stands for no current photo. The selection holds the photo in every row, so
    // the second row also shows that a selected photo doesn't make up for a missing current one.
    host.strip->current = c.current ? photo : QVExploreKey();
    host.strip->selected = {photo};
    Activate();
    Open(Menu(PCMenuView::kSettingsMenu));
    QAction* version = view()->settingsItem(kQVNDMenuItemCreateVersion);
    ASSERT_NE(version, nullptr) << c.name;
    EXPECT_EQ(version->isEnabled(), c.enabled) << c.name;
    // The menu entry and the controller's own answer are compared with the same value, so that the
    // two can't drift apart.
    EXPECT_EQ(controller->canCreatePhotoVersion(), c.enabled) << c.name;
    // Each row is a visit of its own, with the run's values set before it begins.
    Deactivate();
  }
}

TEST_F(EditMenusTest, DeleteAndItsUndoFollowTheStripAndTheFileOperations) {
  Activate();
  EXPECT_EQ(Texts(Menu(PCMenuView::kEditMenu)),
            QStringList({"Undo", "Redo", "Undo Delete", "Redo Delete", "Cut", "Copy", "Paste", "Delete", "Revert",
                         "Keyboard Shortcuts...", "Preferences..."}));
  QAction* remove = Item(PCMenuView::kEditDelete);
  ASSERT_NE(remove, nullptr);
  EXPECT_TRUE(remove->shortcut().isEmpty()) << "the key is the user's";
  // The entry carries no key itself but a number under the shortcut manager's property. That
  // number ties it to the user's key, so it has to stay the same if entries are added or moved.
  EXPECT_EQ(remove->property(kShortcutManagerShortcutKeyProperty).toInt(), 104);
  const QVExploreKey photo(1, 4);
  // Delete needs an unfolded strip, a current photo and no modal state. A modal dialog turns it
  // off as well, unlike Exit in the File menu, which stays on in that state.
  const struct {
    const char* name;
    bool expanded;
    bool current;
    KTZModalState modal;
    bool enabled;
  } cases[] = {
      {"a photo in the shown strip", true, true, kKTZModalNone, true},
      {"the strip folded away", false, true, kKTZModalNone, false},
      {"no photo in the strip", true, false, kKTZModalNone, false},
      {"a modal tool", true, true, kKTZModalTool, false},
      {"a modal dialog", true, true, kKTZModalDialog, false},
  };
  for (const auto& c : cases) {
    host.strip->expanded = c.expanded;
    host.strip->current = c.current ? photo : QVExploreKey();
    controller->setModal(c.modal);
    Open(Menu(PCMenuView::kEditMenu));
    EXPECT_EQ(remove->isEnabled(), c.enabled) << c.name;
    // The file-operation service keeps no history here: nothing to undo or redo.
    EXPECT_FALSE(Item(PCMenuView::kEditUndoDelete)->isEnabled()) << c.name;
    EXPECT_FALSE(Item(PCMenuView::kEditRedoDelete)->isEnabled()) << c.name;
  }
  // The last row left a modal dialog set. It is cleared and the menu opened again, because the
  // entry would otherwise still be disabled and the trigger would do nothing. The strip is still
  // unfolded with its photo from that row.
  controller->setModal(kKTZModalNone);
  host.strip->deletions.clear();
  Open(Menu(PCMenuView::kEditMenu));
  remove->trigger();
  EXPECT_EQ(host.strip->deletions, QList<bool>({false})) << "Delete sends the whole selection";
}

// As with the layer entries, what the edition doesn't offer is not built, and the menu must still
// open without these entries.
TEST_F(EditMenusTest, AnEditionWithoutDeletionsHasNoDeleteEntries) {
  QVQtCF::Ref<CFStringRef> resize(QVQtCF::createString("<------,20,03,00,------>"));
  ASSERT_EQ(HMHostConfig::sharedInstance()->initializeWithDescriptor(resize.get()), 0);
  ASSERT_FALSE(HMHostConfig::sharedInstance()->supportsDeleteMenuItems());
  Activate();
  for (int key : {PCMenuView::kEditUndoDelete, PCMenuView::kEditRedoDelete, PCMenuView::kEditDelete})
    EXPECT_EQ(Item(key), nullptr) << key;
  Open(Menu(PCMenuView::kEditMenu));
  // contains() compares whole texts, so this looks for the Delete entry alone; the two entries for
  // its undo and redo are covered by the null checks above.
  EXPECT_FALSE(Texts(Menu(PCMenuView::kEditMenu)).contains("Delete"));
}

TEST_F(EditMenusTest, HelpPagesAreOfferedOnlyWithAnAddress) {
  Activate();
  QMenu* help = Menu(PCMenuView::kHelpMenu);
  EXPECT_EQ(Item(PCMenuView::kHelpOnlineHelp)->text(), "Help") << "until the menu first opens";
  EXPECT_EQ(Texts(help), QStringList({"Learning Hub...", "Help", "Video Tutorials", "Provide Feedback...",
                                      "Show Zelk Log", "About "}));
  // The pages for which the host has an address, from none to four. The middle row has two of
  // them, so an entry that looks at whether there is any address, and not at its own page, fails
  // there.
  const struct {
    const char* name;
    QList<int> pages;
  } cases[] = {
      {"no page has an address", {}},
      {"the learning hub and feedback", {kKTZHelpPageLearningHub, kKTZHelpPageFeedback}},
      {"every page",
       {kKTZHelpPageLearningHub, kKTZHelpPageOnlineHelp, kKTZHelpPageVideoTutorials, kKTZHelpPageFeedback}},
  };
  const std::pair<int, int> entries[] = {{PCMenuView::kHelpLearningHub, kKTZHelpPageLearningHub},
                                         {PCMenuView::kHelpOnlineHelp, kKTZHelpPageOnlineHelp},
                                         {PCMenuView::kHelpVideoTutorials, kKTZHelpPageVideoTutorials},
                                         {PCMenuView::kHelpProvideFeedback, kKTZHelpPageFeedback}};
  for (const auto& c : cases) {
    host.helpPages = c.pages;
    Open(help);
    for (const auto& [key, page] : entries)
      EXPECT_EQ(Item(key)->isEnabled(), c.pages.contains(page)) << c.name << " entry " << key;
    // The log is not a page, so its entry stays on even when the host has no address at all.
    EXPECT_TRUE(Item(PCMenuView::kHelpShowLog)->isEnabled()) << c.name;
  }
  // The plain text from the build has been replaced by the first opening. Just the ending is
  // compared, because what stands before it is not fixed here.
  EXPECT_TRUE(Item(PCMenuView::kHelpOnlineHelp)->text().endsWith(" Online Help..."));
}

TEST_F(EditMenusTest, CompareShowsBeforeAndAfterAndFollowsTheDisplayMode) {
  Activate();
  QAction* compare = Item(PCMenuView::kViewCompare);
  ASSERT_NE(compare, nullptr);
  EXPECT_EQ(compare->shortcut(), QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_Y));
  constexpr uint32_t kSingleView = 0x6453696e, kSplitLeftRight = 0x64537048;  // 'dSin', 'dSpH'
  const struct {
    const char* step;
    uint32_t mode;
    bool checked;
  } steps[] = {{"first", kSplitLeftRight, true}, {"second", kSingleView, false}};
  // The same entry is triggered twice: the first time it goes to the split view and is checked,
  // the second time back to the single view and is unchecked. The second step depends on the
  // first, so the order has to stay.
  for (const auto& step : steps) {
    Open(Menu(PCMenuView::kViewMenu));
    // A disabled action ignores trigger(), and the mode checked next would then be wrong for a
    // reason that is hard to see; the test stops here instead.
    ASSERT_TRUE(compare->isEnabled()) << step.step;
    compare->trigger();
    EXPECT_EQ(uint32_t(host.display), step.mode) << step.step;
    Open(Menu(PCMenuView::kViewMenu));
    EXPECT_EQ(compare->isChecked(), step.checked) << step.step;
  }
}

// Started for a host that shows its buttons (a round trip of the document with the buttons' texts),
// the File menu begins with the host's apply and cancel, each leaving the module its way, and makes
// or resizes no canvas; otherwise neither is there. A stand-alone edit carries its own Done and
// Cancel texts and keeps its canvas entries.
TEST_F(EditMenusTest, ForAHostWithItsButtonsFileBeginsWithApplyAndCancel) {
  struct Case {
    bool texts;
    int docMode;
    bool forHost;
  };
  // The four combinations of texts and document mode. Only texts together with mode 2 count as
  // started for a host: texts alone are a stand-alone edit, and mode 2 alone has no buttons to
  // show.
  for (const Case& c : {Case{true, 2, true}, Case{true, 1, false}, Case{false, 2, false}, Case{false, 1, false}}) {
    const bool forHost = c.forHost;
    SCOPED_TRACE(testing::Message() << "texts " << c.texts << " mode " << c.docMode);
    run.docMode = c.docMode;
    run.hostApplyText = c.texts ? QStringLiteral("Apply to Host") : QString();
    run.hostCancelText = c.texts ? QStringLiteral("Back to Host") : QString();
    // The run's values are set first, since they decide which entries the new controller builds
    // and with what texts.
    controller = QVRef<PCController>(new PCController(stack));
    ASSERT_EQ(controller->setupPersonas({HMConstants::kQVKTZPluginIDDevelop}), 0);
    Activate();
    QMenu* file = Menu(PCMenuView::kFileMenu);
    ASSERT_NE(file, nullptr);
    editmenustest::Open(file);
    QAction* apply = Item(PCMenuView::kFileApply);
    QAction* cancel = Item(PCMenuView::kFileCancel);
    EXPECT_EQ(apply != nullptr && cancel != nullptr, forHost);
    if (forHost) {
      // Stops before the three positions are read, as a shorter list would be read past its end.
      ASSERT_GE(file->actions().size(), 3);
      EXPECT_EQ(file->actions()[0], apply);
      EXPECT_EQ(file->actions()[1], cancel);
      EXPECT_TRUE(file->actions()[2]->isSeparator());
      EXPECT_EQ(apply->text(), QStringLiteral("Apply to Host"));
      EXPECT_EQ(cancel->text(), QStringLiteral("Back to Host"));
      EXPECT_EQ(apply->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Return));
      EXPECT_EQ(cancel->shortcut(), QKeySequence(Qt::ALT | Qt::Key_Escape));
    }
    for (int key : {PCMenuView::kFileNewCanvas, PCMenuView::kFileCanvasSize})
      if (QAction* entry = Item(key)) EXPECT_EQ(entry->isEnabled(), !forHost) << key << " for host " << forHost;
    if (forHost) {
      host.exits.clear();
      // Cancel is expected to leave with 1 and Apply with 2. They are triggered in turn and
      // compared as a list, so swapped exits would be noticed.
      cancel->trigger();
      apply->trigger();
      EXPECT_EQ(host.exits, QList<int>({1, 2})) << "cancel, then apply";
    }
    Deactivate();
    controller->cleanup(true);
    host.added.clear();
  }
  // The run belongs to the fixture, so the texts and the mode are put back before the final
  // controller is made from it.
  run.hostApplyText.clear();
  run.hostCancelText.clear();
  run.docMode = 1;
  controller = QVRef<PCController>(new PCController(stack));
}

// Manage Extras runs the Extras Manager on its first page, nothing said in a box.
TEST_F(EditMenusTest, ManageExtrasRunsTheExtrasManager) {
  ASSERT_TRUE(HMHostConfig::sharedInstance()->supportsManageExtras()) << "the test edition offers extras";
  Activate();
  QAction* extras = Item(PCMenuView::kFileManageExtras);
  ASSERT_NE(extras, nullptr);
  EXPECT_EQ(extras->text(), QVMenuText::kFileMenuManageExtras);
  QStringList shown;
  // Records any message box and answers it with OK, so that an unexpected one is reported by the
  // check at the end with its title and text.
  ZarvoMessageBox::setResponder([&](const ZarvoMessageBoxRecord& box) {
    shown << box.title + QStringLiteral(": ") + box.text;
    return QStringLiteral("OK");
  });
  static int sRuns, sHint;
  // Static variables are initialised once per process, so they are set again here for the case
  // that the test is repeated. The hint starts at -1 to tell a runner that wasn't called from one
  // that was called with 0.
  sRuns = 0, sHint = -1;
  HMAssetMgr::setDialogRunner([](QWidget*, KTZAssetMgr::KTZAssetMgrUIHint hint) {
    ++sRuns, sHint = hint;
    return false;
  });
  extras->trigger();
  // Both hooks are removed as soon as the command has run. The responder refers to a local list by
  // reference and must not be called after the test has returned.
  HMAssetMgr::setDialogRunner(nullptr);
  ZarvoMessageBox::setResponder({});
  EXPECT_EQ(sRuns, 1);
  EXPECT_EQ(sHint, 0);
  EXPECT_TRUE(shown.isEmpty());
}

}  // namespace
