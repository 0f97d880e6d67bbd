// The edit module's context of the preset browser's own context menu: installed in the window's
// preset browser for a visit and withdrawn after it, the commands it offers and leaves out, use
// and insert reaching the edit controller with their hints, the update keeping the parts chosen,
// and the module's history it pushes on.
#include <QAction>
#include <QMenu>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>
#include <QUndoCommand>

#include "EditMenusSupport.h"
#include "HMSettingsMenu.h"
#include "PCNDMenuContext.h"
#include "PCPresetBrowserContextMenuContext.h"
#include "PCScratchDoc.h"
#include "PCUndoCmdApplyPreset.h"
#include "QVCoreStackBundle.h"
#include "QVCoreStackGroup.h"
#include "QVCoreStatics.h"
#include "QVMenuText.h"
#include "QVNDModelAdapter.h"
#include "QVNDPresetWrapper.h"
#include "QVNDService.h"
#include "QVQtCF.h"
#include "ZarvoGraphicsView.h"
#include "ZarvoPresetBrowser.h"
#include "ZarvoPresetBrowserController.h"
#include "ZarvoPresetBrowserFacade.h"

namespace {

using editmenustest::EditMenusTest;

// Its undo() and redo() are the empty defaults and it does not merge, so a push shows in the
// history's count and nowhere else.
class BrowserStep : public QUndoCommand {
 public:
  BrowserStep() : QUndoCommand(QStringLiteral("Step")) {}
};

// A window whose left panel holds a preset browser and that records the preset commands.
class BrowserHost : public editmenustest::RecordingHost {
 public:
  // Returns the facade over this window's own browser, through which the edit module reaches it;
  // tests then look at the browser directly.
  KTZPresetBrowser* presetBrowser() override { return &facade; }
  void importPresets() override { calls << QStringLiteral("import"); }
  // Writes nothing and reports success; the call is kept as text, such as "export cat-1 /tmp/out",
  // for the tests to compare.
  int exportPresetCategory(const std::string& category, const QVQtPath& destination) override {
    calls << QStringLiteral("export %1 %2").arg(QString::fromStdString(category), destination.path());
    return 0;
  }
  // Declared before the facade, which takes its address, and so destroyed after it.
  ZarvoPresetBrowser browser{nullptr, 0};
  ZarvoPresetBrowserFacade facade{&browser, nullptr};
};

// The vibrance a stored preset's settings hold (0 without one).
float PresetVibrance(const QString& uuid) {
  QVNDPresetWrapper* preset = nullptr;
  // A preset that cannot be fetched gives 0 as well, and so do settings that do not load below. An
  // expected 0.5 therefore also proves that the preset was found and read.
  if (QVNDService::sharedInstance()->getPresetCopy(uuid, preset) != 0 || !preset) return 0;
  QVRef<QVNDPresetWrapper> held(preset);
  QVRef<PCStackDocCtrlr> doc;
  // The stored settings are loaded into a scratch document, so the value is read from the loaded
  // settings and not searched for in the raw bytes.
  if (PCMakeScratchDoc(_QVRectF{0, 0, 64, 48}, preset->data(), doc) != 0) return 0;
  QVCoreStackItem* color =
      doc->localImageStackCtrlr(0)->colorToneBundle()->stackItemWithClassID("QVCoreFilterColorEnhancer");
  // Without the colour item there is nothing to ask, and the null value skips the reading below.
  QVQtCF::Ref<CFTypeRef> value(color ? color->createParamValue(CFSTR("ColorEnhancerVibrance")) : nullptr);
  float out = 0;
  // The type is checked before the cast, since the parameter comes back as a general CFTypeRef.
  // CFNumberGetValue() converts the number to a float whatever its stored type.
  if (value && CFGetTypeID(value.get()) == CFNumberGetTypeID())
    CFNumberGetValue(static_cast<CFNumberRef>(value.get()), kCFNumberFloatType, &out);
  return out;
}

// Fixture with a window that has a preset browser. A test stores presets in the shared service,
// starts a visit with ActivateInBrowserHost(), and then goes through the context, the settings
// menus or clicks in the grid. Results are read from the undo history, the stored presets, the
// browser's signals and the window's recorded calls.
class PresetBrowserContext : public EditMenusTest {
 protected:
  void SetUp() override {
    EditMenusTest::SetUp();
    // The service is shared by the whole process, so presets stored by one test would still be
    // there in the next. They are cleared before and after.
    QVNDService::clearStoredSettingsForTesting();
  }
  void TearDown() override {
    // The base fixture is torn down first, so the presets are cleared after its work is done and
    // not under it.
    EditMenusTest::TearDown();
    QVNDService::clearStoredSettingsForTesting();
  }
  // Starts the visit on this fixture's window instead of the plain recording host, with a fresh
  // document of 60 by 40. A failed ASSERT leaves just this helper, and active then stays as it
  // was.
  void ActivateInBrowserHost() {
    doc = QVRef<PCStackDocCtrlr>(new PCStackDocCtrlr());
    doc->setCanvasRect100(_QVRectF{0, 0, 60, 40});
    ASSERT_EQ(controller->activate(&window, run, nullptr, false, doc.get(), false), 0);
    active = true;
  }
  // A stored preset of the settings of an empty photo (usage 3).
  void StorePreset(const QString& uuid) {
    // The settings come from an untouched scratch document, so a stored preset starts with a
    // vibrance of 0; the update tests rely on that to see a change. The id serves as the name too.
    QVRef<PCStackDocCtrlr> scratch;
    ASSERT_EQ(PCMakeScratchDoc(_QVRectF{0, 0, 64, 48}, {}, scratch), 0);
    QByteArray bytes;
    ASSERT_EQ(PCScratchDocBytes(scratch.get(), bytes), 0);
    QVRef<QVNDPresetWrapper> preset(new QVNDPresetWrapper(bytes, QStringLiteral("presets")));
    preset->setUsage(QVNDPresetWrapper::kUsageFilterPreset);
    preset->setUuid(uuid);
    preset->setName(uuid);
    ASSERT_EQ(QVNDService::sharedInstance()->setSettingForPhoto(QStringLiteral("presets"), uuid, preset.get(), false,
                                                                false, QString()),
              0);
  }
  // Null outside a visit, so tests use it between activation and Deactivate().
  IQVPresetBrowserMenuContext* context() const { return controller->presetBrowserMenuContext(); }
  // As a member of the derived fixture it is destroyed before the base fixture's members, so the
  // visit has to be over once TearDown() returns.
  BrowserHost window;
};

TEST_F(PresetBrowserContext, InstalledInTheBrowserForAVisitAndWithdrawnAfterIt) {
  ActivateInBrowserHost();
  ASSERT_NE(context(), nullptr);
  // The browser must hold the very object the controller answers with, not another context of the
  // same kind.
  EXPECT_EQ(window.browser.menuContext(), context());
  EXPECT_EQ(window.browser.menuContextPreparations(), 1) << "the menu is made ready before the context goes in";
  EXPECT_EQ(context()->menuContextID(), 2);
  EXPECT_EQ(context()->parent(), window.hostWindow());
  EXPECT_EQ(context()->makeProgressProvider(), nullptr);
  EXPECT_TRUE(context()->menuItemEnabledState(QString::fromLatin1(IQVPresetBrowserMenuContext::kUpdatePreset)));
  Deactivate();
  // Both ends are checked: the controller gives up its context, and the browser no longer points
  // to it.
  EXPECT_EQ(controller->presetBrowserMenuContext(), nullptr);
  EXPECT_EQ(window.browser.menuContext(), nullptr) << "the browser no longer asks the edit module";
}

TEST_F(PresetBrowserContext, OffersUseUpdateImportAndCategoryExportOnly) {
  ActivateInBrowserHost();
  // The flags are taken from the context while the table is built, so the visit has to be running
  // by then. Turning a callback into a bool runs nothing.
  const struct {
    const char* command;
    bool offered;
  } cases[] = {
      {"delete", bool(context()->deletePresetCallback())},
      {"update", bool(context()->updatePresetCallback())},
      {"use", bool(context()->usePresetCallback())},
      {"insert", bool(context()->insertPresetCallback())},
      {"rename", bool(context()->renamePresetCallback())},
      {"move", bool(context()->movePresetCallback())},
      {"import", bool(context()->importPresetCallback())},
      {"export", bool(context()->exportPresetCallback())},
      {"export category", bool(context()->exportPresetCategoryCallback())},
      {"category preview", bool(context()->setPresetCategoryPreviewCallback())},
  };
  // Commands not named here must be refused, so "rename" fails the test as soon as it is offered.
  // "insert" is missing because its extra condition, an effects filter under the effects persona,
  // is not met here.
  const QStringList offered = {"update", "use", "import", "export category"};
  for (const auto& c : cases) EXPECT_EQ(c.offered, offered.contains(c.command)) << c.command;
  // The first parentheses fetch the callback, the second run it. The list compared below also
  // fixes the order of the two calls.
  context()->importPresetCallback()();
  context()->exportPresetCategoryCallback()(QStringLiteral("cat-1"), QStringLiteral("/tmp/out"));
  EXPECT_EQ(window.calls, QStringList({"import", "export cat-1 /tmp/out"}));
}

TEST_F(PresetBrowserContext, UseMergesAndInsertAddsEffectsWhileTheEffectsPersonaHasAFilter) {
  ASSERT_EQ(controller->setupPersonas({HMConstants::kQVKTZPluginIDDovraEffects}), 0);
  StorePreset(QStringLiteral("p1"));
  // Insert needs both conditions: the first row has the filter but not the persona, the second the
  // persona but not the filter, and the third has both.
  const struct {
    const char* name;
    bool effectsPersona;
    bool effectsFilter;
    bool insertOffered;
  } cases[] = {
      {"develop", false, true, false},
      {"effects without a filter", true, false, false},
      {"effects with a filter", true, true, true},
  };
  for (const auto& c : cases) {
    // The persona is part of the run data handed to activate(), so it is set before the visit
    // starts.
    run.personalityID = c.effectsPersona ? HMConstants::kQVKTZPluginIDDovraEffects : HMConstants::kQVKTZPluginIDDevelop;
    ActivateInBrowserHost();
    // Builds the filter by hand: an effects group in the target layer, a curves bundle placed in
    // it, and that bundle made the document's target.
    if (c.effectsFilter) {
      PCStackCtrlr* layer = doc->targetStackCtrlr();
      QVCoreStackGroup* effects = nullptr;
      ASSERT_EQ(layer->makeEffectsGroup(effects), 0);
      QVRef<QVCoreStackBundle> curves(QVCoreStackBundle::createWithClassID(PCModel::kBundleCurves));
      ASSERT_EQ(layer->insertBundleAtIndex(effects, curves.get(), 0), 0);
      ASSERT_EQ(doc->setTargetBundle(curves.get()), 0);
    }
    EXPECT_EQ(controller->isInsertPresetContextMenuAvailable(), c.insertOffered) << c.name;
    // Asked for after the filter was added, although the visit began before it, so the offer must
    // follow the document's present state.
    const auto insert = context()->insertPresetCallback();
    // An ASSERT, because the callback is called further down and an empty one must not get that
    // far.
    ASSERT_EQ(bool(insert), c.insertOffered) << c.name;
    // Use merges: one step, not inserted.
    const int steps = stack.count();
    context()->usePresetCallback()(QStringLiteral("p1"));
    ASSERT_EQ(stack.count(), steps + 1) << c.name;
    // The count alone would accept any command; the cast shows that the step applies a preset, and
    // insert() which of the two ways it was asked for.
    auto* used = dynamic_cast<const PCUndoCmdApplyPreset*>(stack.command(stack.count() - 1));
    ASSERT_NE(used, nullptr) << c.name;
    EXPECT_FALSE(used->insert()) << c.name;
    if (insert) {
      insert(QStringLiteral("p1"));
      ASSERT_EQ(stack.count(), steps + 2) << c.name;
      auto* inserted = dynamic_cast<const PCUndoCmdApplyPreset*>(stack.command(stack.count() - 1));
      ASSERT_NE(inserted, nullptr) << c.name;
      EXPECT_TRUE(inserted->insert()) << c.name;
    }
    // Ends the visit inside the loop, since the next case starts its own with another persona and
    // a fresh document.
    Deactivate();
  }
}

// The cancelled case has to run first: it expects the stored 0, and once the second case has
// written 0.5 that value could not be told from a failed cancel.
TEST_F(PresetBrowserContext, UpdateOverwritesThePresetWithThePartsKept) {
  StorePreset(QStringLiteral("p2"));
  ActivateInBrowserHost();
  EditPhoto();
  const struct {
    const char* name;
    int answer;  // -1 cancelled, 0 the parts offered
    float vibrance;
  } cases[] = {{"cancelled", -1, 0.f}, {"every part kept", 0, 0.5f}};
  for (const auto& c : cases) {
    // Stands in for the question about which parts to keep: -1 cancels, while giving back the
    // available parts unchanged keeps them all. EditPhoto() has set the vibrance that then shows
    // up as 0.5.
    controller->askPasteParts = [&c](int available) { return c.answer < 0 ? -1 : available; };
    context()->updatePresetCallback()(QStringLiteral("p2"));
    EXPECT_FLOAT_EQ(PresetVibrance(QStringLiteral("p2")), c.vibrance) << c.name;
  }
  // An empty id falls back to the browser's selection; with nothing selected here there is no
  // preset to update.
  EXPECT_EQ(controller->updateCurrentPreset(QString()), 1016) << "no preset named";
  EXPECT_EQ(controller->updateCurrentPreset(QStringLiteral("gone")), 1016) << "a preset the service does not have";
}

TEST_F(PresetBrowserContext, PushesOnTheModulesHistoryAndWithoutAPushKeepsNothing) {
  ActivateInBrowserHost();
  const int steps = stack.count();
  context()->pushUndoCommand(new BrowserStep());
  EXPECT_EQ(stack.count(), steps + 1);
  // A context made without a push or a browser: the command is let go (the sanitizer sees no leak).
  auto* bare = new PCPresetBrowserContextMenuContext(controller.get(), nullptr, nullptr);
  // With no push to pass it to, the context has to free the command itself, and the history's
  // count must stay as it was.
  bare->pushUndoCommand(new BrowserStep());
  EXPECT_EQ(stack.count(), steps + 1);
  // The context is reference counted and was made with a plain new, so its one reference is
  // dropped by hand.
  bare->Release();
}

// The settings menus' preset commands in the edit module act on the preset selected in the
// window's preset browser, and are enabled only while one is.
TEST_F(PresetBrowserContext, TheSettingsMenusPresetCommandsActOnTheBrowsersSelection) {
  StorePreset(QStringLiteral("p1"));
  ActivateInBrowserHost();
  EditPhoto();
  // This is the settings menus' context, a different object from the browser's own; the two meet
  // in the browser's selection.
  PCNDMenuContext* nd = PCMenuController::of(controller.get())->ndMenuContext();
  ASSERT_NE(nd, nullptr);
  EXPECT_FALSE(nd->exportPresetCallback()) << "exporting one preset is not offered";
  const QList<int> items = {kQVNDMenuItemApplyPreset, kQVNDMenuItemUpdatePreset, kQVNDMenuItemDeletePreset,
                            kQVNDMenuItemRenamePreset};
  const auto states = [&] {
    // Sized before the addresses are taken, since the map points into the list. The results are
    // then read in the order of the items.
    QList<NDMenuItemStatus> records(items.size());
    NDMenuItemStatusMap map;
    for (int i = 0; i < items.size(); ++i) map.insert(items[i], &records[i]);
    nd->menuItemEnabledState(map);
    QList<int> out;
    for (const NDMenuItemStatus& record : records) out << record.state;
    return out;
  };
  const struct {
    const char* name;
    const char* selected;
    QList<int> enabled;  // apply, update, delete, rename
  } cases[] = {{"nothing selected", "", {0, 0, 0, 0}}, {"a preset selected", "p1", {1, 1, 1, 1}}};
  // The visit stays the same and just the selection changes, so the enabled states must follow the
  // browser at the time of asking.
  for (const auto& c : cases) {
    window.browser.setSelectedPreset(QString::fromLatin1(c.selected));
    EXPECT_EQ(nd->selectedPreset(), QString::fromLatin1(c.selected)) << c.name;
    EXPECT_EQ(states(), c.enabled) << c.name;
  }
  // Update keeps the open photo's settings in the selected preset.
  controller->askPasteParts = [](int available) { return available; };
  // No id is passed: the command finds p1 through the selection left by the last case.
  nd->updateWithCurrentSettingsCallback()(nd);
  EXPECT_FLOAT_EQ(PresetVibrance(QStringLiteral("p1")), 0.5f);
  // Apply: one step on the module's history that applies the selected preset.
  const int steps = stack.count();
  nd->applyPresetCallback()(nd);
  ASSERT_EQ(stack.count(), steps + 1);
  auto* used = dynamic_cast<const PCUndoCmdApplyPreset*>(stack.command(stack.count() - 1));
  ASSERT_NE(used, nullptr);
  EXPECT_FALSE(used->insert());
  // Rename asks the window for a new name of the selection, which stays selected.
  QSignalSpy renamed(&window.browser, &ZarvoPresetBrowser::renamePresetRequested);
  ASSERT_TRUE(nd->renamePresetCallback());
  nd->renamePresetCallback()(nd);
  ASSERT_EQ(renamed.count(), 1);
  // First emission, first argument: the id of the preset to rename.
  EXPECT_EQ(renamed.at(0).at(0).toString(), QStringLiteral("p1"));
  EXPECT_EQ(nd->selectedPreset(), QStringLiteral("p1"));
  // Delete asks the window to delete the selection, which is then gone; apply then does nothing.
  QSignalSpy deleted(&window.browser, &ZarvoPresetBrowser::deletePresetRequested);
  // Comes after the other selection commands because it empties the selection, which they need.
  nd->deletePresetCallback()(nd);
  ASSERT_EQ(deleted.count(), 1);
  EXPECT_EQ(deleted.at(0).at(0).toString(), QStringLiteral("p1"));
  EXPECT_TRUE(nd->selectedPreset().isEmpty());
  nd->applyPresetCallback()(nd);
  // Still one above the starting count: that one is the earlier apply, and the call without a
  // selection adds none.
  EXPECT_EQ(stack.count(), steps + 1) << "no preset selected: nothing applied";
  // Import needs no selection and still works after the delete.
  nd->importPresetCallback()(nd);
  EXPECT_EQ(window.calls, QStringList({"import"}));
}

// The texts of a menu's commands, in order.
QStringList Texts(const QMenu* menu) {
  QStringList texts;
  // Without a menu the list stays empty, so a comparison with expected texts fails instead of
  // crashing. Separators are left out.
  if (menu)
    for (const QAction* action : menu->actions())
      if (!action->isSeparator()) texts << action->text();
  return texts;
}

TEST_F(PresetBrowserContext, ARightClickOnTheGridShowsTheCommandsTheContextOffersAndAChoiceRunsIt) {
  StorePreset(QStringLiteral("p1"));
  QVNDModelAdapter model;
  auto* grid = new ZarvoPresetBrowserController(1, window.browser.view(), &model, false, &window.browser);
  window.browser.setController(grid);
  window.browser.addModel(&model, 0, false, false, QString(), QVExploreKey());
  window.browser.resize(300, 400);
  window.browser.setListsPresets(true);
  window.browser.show();
  ASSERT_EQ(grid->count(), 1);
  // A cell has an empty rectangle until the grid has been laid out, and the click position is
  // computed from it, so the test waits up to five seconds.
  ASSERT_TRUE(QTest::qWaitFor([&] { return !grid->cellRect(0).isEmpty(); }, 5000));
  QWidget* viewport = window.browser.view()->viewport();
  const QPoint onPreset = grid->cellRect(0).center();
  // Three pixels in from the bottom right corner; with a single cell in a 300 by 400 browser this
  // point should be free, which the ASSERT below confirms.
  const QPoint onNothing(viewport->width() - 3, viewport->height() - 3);
  ASSERT_FALSE(grid->getItemAtPosition(onNothing).isValid()) << "the corner lies outside every cell";
  // Sends the press straight to the viewport, so the browser has handled it by the time the lambda
  // returns.
  const auto rightClick = [viewport](QPoint at) {
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(at), QPointF(viewport->mapToGlobal(at)), Qt::RightButton,
                      Qt::RightButton, Qt::NoModifier);
    QCoreApplication::sendEvent(viewport, &press);
  };
  // The spy stores the signal's argument as a variant, which needs the pointer type to be known to
  // Qt's meta type system.
  qRegisterMetaType<QMenu*>();
  QSignalSpy shown(&window.browser, &ZarvoPresetBrowser::contextMenuShown);
  // Without a module's context the browser shows no menu.
  rightClick(onPreset);
  EXPECT_EQ(shown.count(), 0);

  ActivateInBrowserHost();
  // The wording is taken from the browser itself, so the test does not depend on the texts or on
  // their translation.
  const QString apply = ZarvoPresetBrowser::applyPresetText();
  const QString update = ZarvoPresetBrowser::updatePresetText();
  const QString import = ZarvoPresetBrowser::importPresetsText();
  const struct {
    const char* name;
    QPoint at;
    // Apply and Update act on a preset and so are missing between the cells, where Import remains.
    // Rename and Delete appear in neither list because the context does not offer them.
    QStringList texts;
  } cases[] = {{"on a preset", onPreset, {apply, update, import}}, {"between the cells", onNothing, {import}}};
  for (const auto& c : cases) {
    const int before = shown.count();
    rightClick(c.at);
    // The count must be right before the last emission is read; otherwise the menu of an earlier
    // click could be taken for this one.
    ASSERT_EQ(shown.count(), before + 1) << c.name;
    auto* menu = shown.last().at(0).value<QMenu*>();
    EXPECT_EQ(Texts(menu), c.texts) << c.name;
    // Closed before the next right click, so no two menus are open at once.
    menu->hide();
  }
  // Apply Preset on the preset's menu applies it: one step on the module's history.
  rightClick(onPreset);
  auto* menu = shown.last().at(0).value<QMenu*>();
  EXPECT_EQ(window.browser.selectedPreset(), QStringLiteral("p1")) << "the preset right-clicked is the selected one";
  const int steps = stack.count();
  for (QAction* action : menu->actions())
    if (action->text() == apply) action->trigger();
  ASSERT_EQ(stack.count(), steps + 1);
  auto* used = dynamic_cast<const PCUndoCmdApplyPreset*>(stack.command(stack.count() - 1));
  ASSERT_NE(used, nullptr);
  EXPECT_FALSE(used->insert());
  menu->hide();
  Deactivate();
}

// A stored preset takes a new name and keeps its settings; names of spaces, the program's styles and
// unknown ids are refused and change nothing.
TEST_F(PresetBrowserContext, ARenameKeepsThePresetsSettingsAndRefusesEmptyNames) {
  // The preset gets a vibrance of 0.5 before it is renamed, because a fresh one holds 0 and lost
  // settings would go unnoticed.
  StorePreset(QStringLiteral("p1"));
  ActivateInBrowserHost();
  EditPhoto();
  controller->askPasteParts = [](int available) { return available; };
  window.browser.setSelectedPreset(QStringLiteral("p1"));
  // The empty id means the selected preset, p1. The return code is not looked at; the vibrance
  // check that follows shows whether the update took place.
  controller->updateCurrentPreset(QString());
  ASSERT_FLOAT_EQ(PresetVibrance(QStringLiteral("p1")), 0.5f);
  QVNDService* service = QVNDService::sharedInstance();
  const auto nameOf = [service](const QString& id) {
    QVNDPresetWrapper* preset = nullptr;
    if (service->getPresetCopy(id, preset) != 0 || !preset) return QStringLiteral("<none>");
    QVRef<QVNDPresetWrapper> held(preset);
    return held->name();
  };
  // The order matters: the first row renames the preset, with the spaces around the name trimmed,
  // and the refused rows must then leave "Warm Evening" in place. The last row aims at an unknown
  // id but still looks at p1's name.
  const struct {
    const char* id;
    const char* name;
    int code;
    const char* after;  // the name p1 then has
  } cases[] = {{"p1", "  Warm Evening ", 0, "Warm Evening"},
               {"p1", "   ", 1005, "Warm Evening"},
               {"p1", "", 1005, "Warm Evening"},
               {"nobody", "X", 1016, "Warm Evening"}};
  for (const auto& c : cases) {
    EXPECT_EQ(service->renamePreset(QString::fromLatin1(c.id), QString::fromLatin1(c.name)), c.code) << c.name;
    EXPECT_EQ(nameOf(QStringLiteral("p1")), QString::fromLatin1(c.after)) << c.name;
  }
  EXPECT_FLOAT_EQ(PresetVibrance(QStringLiteral("p1")), 0.5f) << "the settings stay";
}

// The edit module's Settings menu lists the preset commands; each row reaches its command on the
// browser's selection and is enabled only while there is one.
TEST_F(PresetBrowserContext, TheSettingsMenuHasRowsForTheSelectedPresetsCommands) {
  StorePreset(QStringLiteral("p1"));
  ActivateInBrowserHost();
  EditPhoto();
  QMenu* settings = Menu(PCMenuView::kSettingsMenu);
  ASSERT_NE(settings, nullptr);
  const struct {
    QVNDMenuItemId item;
    // A reference to the menu's own constant, so the entry is compared with the very text the menu
    // is meant to use.
    const QString& text;
  } rows[] = {{kQVNDMenuItemApplyPreset, QVMenuText::kSettingsMenuApplySelectedPreset},
              {kQVNDMenuItemUpdatePreset, QVMenuText::kSettingsMenuUpdatePreset},
              {kQVNDMenuItemRenamePreset, QVMenuText::kSettingsMenuRenamePreset},
              {kQVNDMenuItemDeletePreset, QVMenuText::kSettingsMenuDeletePreset},
              {kQVNDMenuItemImportPresets, QVMenuText::kSettingsMenuImportPresets}};
  // The empty selection goes first, so p1 is still selected when the entries are triggered after
  // the loop.
  for (const char* selected : {"", "p1"}) {
    window.browser.setSelectedPreset(QString::fromLatin1(selected));
    // Sends the signal that precedes showing the menu, so the entries are brought up to date
    // without a popup on screen.
    emit settings->aboutToShow();
    for (const auto& row : rows) {
      QAction* entry = HMSettingsMenu::entry(settings, row.item);
      ASSERT_NE(entry, nullptr) << row.text.toStdString();
      EXPECT_EQ(entry->text(), row.text);
      // The dereference looks at the first character: "" gives the terminating zero and so false,
      // "p1" gives true. Import is wanted either way.
      const bool wanted = row.item == kQVNDMenuItemImportPresets || *selected;
      EXPECT_EQ(entry->isEnabled(), wanted) << row.text.toStdString() << " selected: " << selected;
    }
  }
  const int steps = stack.count();
  HMSettingsMenu::entry(settings, kQVNDMenuItemApplyPreset)->trigger();
  EXPECT_EQ(stack.count(), steps + 1) << "the selected preset applied as one step";
  QSignalSpy renamed(&window.browser, &ZarvoPresetBrowser::renamePresetRequested);
  HMSettingsMenu::entry(settings, kQVNDMenuItemRenamePreset)->trigger();
  EXPECT_EQ(renamed.count(), 1);
  HMSettingsMenu::entry(settings, kQVNDMenuItemImportPresets)->trigger();
  EXPECT_EQ(window.calls, QStringList({"import"}));
  QSignalSpy deleted(&window.browser, &ZarvoPresetBrowser::deletePresetRequested);
  // Triggered last, since deleting takes away the selection that the entries before it act on.
  HMSettingsMenu::entry(settings, kQVNDMenuItemDeletePreset)->trigger();
  EXPECT_EQ(deleted.count(), 1);
}

}  // namespace
