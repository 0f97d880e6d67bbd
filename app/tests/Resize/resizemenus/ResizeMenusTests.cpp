// The resize module's menu bar: the seven menus in order, built once, every entry enabled by the
// validation table for each modal state (Help alone in a modal state, the preset entries too), a
// command refused when the table says so even when it arrives by its shortcut, and the check
// marks of the view; the preset browser's context menu offers the resize commands and no others.
#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QUndoCommand>

#include <memory>

#include "GDMenuController.h"
#include "GDMenuView.h"
#include "GDPresetBrowserContextMenuContext.h"
#include "HMUtils.h"
#include "ZarvoPresetBrowser.h"

namespace {

using View = GDMenuView;

// Initialising twice must leave the first menus in place. The second call succeeds and changes
// nothing, so pointers already handed out remain good.
TEST(ResizeMenus, SevenMenusInOrderBuiltOnce) {
  GDMenuController controller;
  ASSERT_EQ(controller.initializeMenus(QStringLiteral("Zelk Lumora"), true), 0);
  QList<QMenu*> first = controller.view()->menusInBarOrder();
  QStringList titles;
  for (QMenu* m : first) titles << m->title();
  EXPECT_EQ(titles, (QStringList{"File", "Edit", "Photo", "Settings", "View", "Window", "Help"}));
  ASSERT_EQ(controller.initializeMenus(QStringLiteral("Zelk Lumora"), true), 0);
  // Compares the menu pointers, not the titles: rebuilt menus would carry the same titles and go
  // unnoticed.
  EXPECT_EQ(controller.view()->menusInBarOrder(), first);
  // The name given to initializeMenus ends up in the text of the About entry.
  EXPECT_EQ(controller.view()->action(View::kHelpAbout)->text(), QStringLiteral("About Zelk Lumora"));
  EXPECT_EQ(controller.view()->action(View::kEditUndo)->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Z));
  // The crash-report test entry only where the debug entries are asked for, last in Help.
  EXPECT_EQ(controller.view()->action(View::kHelpTestCrashReport), nullptr);
  // Destroying the menus leaves the view object itself in place, so it can still be asked whether
  // it is built.
  controller.destroyMenus();
  EXPECT_FALSE(controller.view()->built());
  GDMenuController debug;
  ASSERT_EQ(debug.initializeMenus(QStringLiteral("Zelk Lumora"), false, true), 0);
  QAction* crash = debug.view()->action(View::kHelpTestCrashReport);
  // Stops the test here if the entry is absent, since the next line dereferences it.
  ASSERT_NE(crash, nullptr);
  EXPECT_EQ(crash->text(), QStringLiteral("Test Crash Report"));
  EXPECT_EQ(debug.view()->menu(View::kHelpMenu)->actions().last(), crash);
}

TEST(ResizeMenus, TheValidationTableOverModalStates) {
  // Nearly everything the entries depend on is present in this state. Redo and automatic updates
  // are left at their defaults, which is why those two entries are expected off even with no modal
  // state.
  View::State open;
  open.open = true;
  open.canUndo = true;
  open.canPaste = true;
  open.hasPrevious = true;
  open.othersSelected = true;
  open.hasPresets = true;
  struct Entry {
    int key;
    bool enabledWhenFree;
  } const entries[] = {
      {View::kFileApply, true},           {View::kFileQuickExport, true},     {View::kEditUndo, true},
      {View::kFileExport, true},          {View::kFileExportWithPrevious, false},
      {View::kEditRedo, false},           {View::kEditCopySettings, true},    {View::kEditPasteSettings, true},
      {View::kPhotoPastePrevious, true},  {View::kPhotoSyncSettings, true},   {View::kPhotoResetAll, true},
      {View::kPhotoRotateCW, true},       {View::kPhotoRotateCCW, true},
      {View::kViewZoomIn, true},          {View::kViewCompare, true},         {View::kSettingsSavePreset, true},
      {View::kSettingsPresetEntry, true}, {View::kSettingsImportPresets, true}, {View::kWindowFilmstrip, true},
      {View::kHelpAbout, true},           {View::kHelpShowLog, true},         {View::kHelpCheckForUpdates, false},
      {View::kHelpTestCrashReport, true},
  };
  // 0 stands for no modal state, and 1 to 5 are each tried against the whole list.
  for (int modal = 0; modal <= 5; ++modal) {
    View::State s = open;
    s.modal = modal;
    for (const Entry& e : entries) {
      // Relies on the order of the keys: the Help entries are numbered from kHelpOnlineHelp
      // upwards. A key of another menu placed after it would be taken for Help here.
      const bool help = e.key >= View::kHelpOnlineHelp;
      // Reads as (modal is 0, or help) ? enabledWhenFree : false. With modal 3, Undo is expected
      // off and About on, while Check for Updates stays off because its own condition is not met.
      const bool expected = modal == 0 || help ? e.enabledWhenFree : false;
      EXPECT_EQ(View::enabledFor(e.key, s), expected) << "modal " << modal << " key " << e.key;
    }
  }
  // Without a photo, or without what they act on.
  View::State none;
  // A default state has no photo open, and each of these commands has to be refused in it.
  for (int key : {int(View::kFileQuickExport), int(View::kEditCopySettings), int(View::kEditPasteSettings),
                  int(View::kPhotoRotateCW), int(View::kPhotoRotateCCW),
                  int(View::kPhotoSyncSettings), int(View::kSettingsPresetEntry)})
    EXPECT_FALSE(View::enabledFor(key, none)) << key;
  // Starts from the full state and takes one thing away, so the refusal can be put down to the
  // missing selection.
  View::State alone = open;
  alone.othersSelected = false;
  EXPECT_FALSE(View::enabledFor(View::kPhotoSyncSettings, alone));
  // Exporting is allowed by default: the table above expects Quick Export to be on without setting
  // this field.
  alone.exportAllowed = false;
  EXPECT_FALSE(View::enabledFor(View::kFileQuickExport, alone));
  // With automatic updates on, the entry is enabled even in a modal state, as Help entries are
  // exempt from the modal rule.
  alone.autoUpdate = true;
  alone.modal = 1;
  EXPECT_TRUE(View::enabledFor(View::kHelpCheckForUpdates, alone));
}

TEST(ResizeMenus, ACommandTheTableRefusesDoesNothingByShortcutEither) {
  GDMenuController controller;
  controller.initializeMenus(QStringLiteral("Zelk Lumora"), false);
  View* view = controller.view();
  View::State s;
  s.open = true;
  s.canUndo = true;
  // The provider asks the controller for its modal state at each call, so a later setModal is seen
  // without handing the view a new state.
  view->setStateProvider([&s, &controller] {
    View::State now = s;
    now.modal = controller.modal();
    return now;
  });
  int undone = 0;
  view->setHandler(View::kEditUndo, [&undone] { ++undone; });
  // Brings the enabled flags in line with the state before the first trigger, as a disabled
  // QAction does not emit when triggered.
  view->validate();
  view->action(View::kEditUndo)->trigger();
  EXPECT_EQ(undone, 1);
  // Changes the modal state without validating, so the action's enabled flag is now out of date on
  // purpose.
  controller.setModal(4);
  // No menu shows: the entry keeps its shortcut, and the table refuses the command now.
  EXPECT_TRUE(view->action(View::kEditUndo)->isEnabled());
  // The action is still enabled and does fire, so it is the check made when the command arrives
  // that keeps the count at 1.
  view->action(View::kEditUndo)->trigger();
  EXPECT_EQ(undone, 1);
  // Validation, which also runs the table, now turns Undo off and leaves About on.
  view->validate();
  EXPECT_FALSE(view->action(View::kEditUndo)->isEnabled());
  EXPECT_TRUE(view->action(View::kHelpAbout)->isEnabled());
  EXPECT_FALSE(view->menu(View::kApplyPresetMenu)->isEnabled());
  EXPECT_EQ(view->action(View::kHelpImprove), nullptr);  // no analytics: no entry
}

TEST(ResizeMenus, CheckMarksFollowTheView) {
  GDMenuController controller;
  controller.initializeMenus(QStringLiteral("Zelk Lumora"), false);
  View* view = controller.view();
  View::State s;
  s.open = true;
  s.compare = true;
  // Background 2 is white: that entry gets the check mark and grey does not.
  s.background = 2;
  view->setStateProvider([&s] { return s; });
  view->validate();
  EXPECT_TRUE(view->action(View::kViewCompare)->isChecked());
  EXPECT_TRUE(view->action(View::kViewBackgroundWhite)->isChecked());
  EXPECT_FALSE(view->action(View::kViewBackgroundGrey)->isChecked());
  // The preset submenus list what the service holds.
  view->setPresetsProvider([] { return QList<QPair<QString, QString>>{{"id-1", "Poster 200"}}; });
  // The submenu is filled when it is about to show. Emitting the signal by hand does this without
  // opening a window.
  emit view->menu(View::kApplyPresetMenu)->aboutToShow();
  // Exactly one row for the one preset; the row shows the second part of the pair, the name, and
  // not the id. Asserted because the next line indexes the list.
  ASSERT_EQ(view->menu(View::kApplyPresetMenu)->actions().size(), 1);
  EXPECT_EQ(view->menu(View::kApplyPresetMenu)->actions()[0]->text(), QStringLiteral("Poster 200"));
}

TEST(ResizeMenus, ThePresetBrowsersMenuOffersTheResizeCommandsOnly) {
  ZarvoPresetBrowser browser(nullptr, 0);
  int pushed = 0;
  // Whoever receives the command owns it, so the callback deletes it after counting.
  auto* context = new GDPresetBrowserContextMenuContext(nullptr, &browser, [&pushed](QUndoCommand* command) {
    ++pushed;
    delete command;
  }, {});
  // Constructing the context is enough to attach it to the browser; no separate call sets it.
  EXPECT_EQ(browser.menuContext(), context);
  EXPECT_EQ(context->menuContextID(), 2);
  // The three callbacks are empty, which means this module offers no inserting, moving or category
  // preview.
  EXPECT_FALSE(context->insertPresetCallback());
  EXPECT_FALSE(context->movePresetCallback());
  EXPECT_FALSE(context->setPresetCategoryPreviewCallback());
  context->pushUndoCommand(new QUndoCommand());
  EXPECT_EQ(pushed, 1);
  // The menu is made without a parent, so the test owns it and the pointer deletes it.
  std::unique_ptr<QMenu> menu(browser.makeContextMenu(QStringLiteral("some-preset"), nullptr));
  ASSERT_TRUE(menu);
  QStringList texts;
  // Separators are left out, so the comparison covers the commands and their order but not their
  // grouping.
  for (QAction* entry : menu->actions())
    if (!entry->isSeparator()) texts << entry->text();
  EXPECT_EQ(texts, (QStringList{ZarvoPresetBrowser::applyPresetText(), ZarvoPresetBrowser::updatePresetText(),
                                ZarvoPresetBrowser::renamePresetText(), ZarvoPresetBrowser::exportPresetText(),
                                ZarvoPresetBrowser::deletePresetText(), ZarvoPresetBrowser::importPresetsText()}))
      << texts.join('|').toStdString();
  // Without the module the commands do nothing.
  for (QAction* entry : menu->actions()) entry->trigger();
  // The context is given up through Release, not delete, and the browser must then hold no pointer
  // to it.
  context->Release();
  EXPECT_EQ(browser.menuContext(), nullptr);
}

TEST(ResizeMenus, TheSoftProofMenusShowTheProofAndChooseItsProfileAndIntent) {
  GDMenuController controller;
  controller.initializeMenus(QStringLiteral("Zelk Lumora"), false);
  View* view = controller.view();
  view->addSoftProofMenus();
  view->addSoftProofMenus();  // once
  View::State s;
  s.open = true;
  s.softProof = true;
  // The state is captured by reference, so changing s later in the test takes effect at the next
  // validation or command.
  view->setStateProvider([&s] { return s; });
  View::Proof proof;
  proof.profile = QStringLiteral("Press");
  proof.intent = 3;  // neither: shown as relative
  proof.iccProfiles = {"Adobe RGB (1998)", "Press"};
  // "Press" is in both lists on purpose: the menu must not check the same name twice.
  proof.printerProfiles = {"Press", "Photo Paper"};
  view->setProofProvider([&proof] { return proof; });
  // Both handlers write into this one list, so it records what was chosen and in which order.
  QStringList chosen;
  view->setProfileHandler([&chosen](const QString& name) { chosen << name; });
  view->setIntentHandler([&chosen](int intent) { chosen << QString::number(intent); });
  QMenu* profiles = view->menu(View::kProfilesMenu);
  ASSERT_NE(profiles, nullptr);
  // The rows are built from the proof at this moment, so the provider has to be set before the
  // signal.
  emit profiles->aboutToShow();
  QStringList rows;
  for (QAction* a : profiles->actions())
    rows << (a->isSeparator() ? QStringLiteral("-") : a->text() + (a->isChecked() ? QStringLiteral("*") : QString()));
  // The current name checked once, in the installed part.
  EXPECT_EQ(rows.join('|'), QStringLiteral("Adobe RGB (1998)|Press*|-|Press|Photo Paper|-|") +
                                HMUtils::kImportColorProfileMenuItemText)
      << rows.join('|').toStdString();
  // Row 4 is "Photo Paper": rows 0 and 1 are the installed profiles, 2 is a separator, and the
  // printer profiles start at 3.
  profiles->actions().at(4)->trigger();
  QMenu* intents = view->menu(View::kIntentMenu);
  emit intents->aboutToShow();
  // Two intents are offered. Row 1 is the relative one, checked here because 3 matches neither
  // row.
  ASSERT_EQ(intents->actions().size(), 2);
  EXPECT_FALSE(intents->actions().at(0)->isChecked());
  EXPECT_TRUE(intents->actions().at(1)->isChecked());
  // Row 0 passes intent 1 to the handler, which arrives in the list as "1" after the profile's
  // name.
  intents->actions().at(0)->trigger();
  EXPECT_EQ(chosen, (QStringList{"Photo Paper", "1"}));
  view->validate();
  EXPECT_TRUE(view->action(View::kViewSoftProof)->isChecked());
  EXPECT_FALSE(view->action(View::kViewGamutWarning)->isChecked());
  // A modal state refuses them, by the menu as by their entries.
  s.modal = 1;
  view->validate();
  EXPECT_FALSE(profiles->isEnabled());
  // Row 0 would report "Adobe RGB (1998)". The list staying at two items shows that the choice was
  // refused.
  profiles->actions().at(0)->trigger();
  EXPECT_EQ(chosen.size(), 2);
}

}  // namespace
