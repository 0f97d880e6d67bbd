// The edit module's keys: the brush and mask keys (0 to 19) each firing its own hub signal and
// nothing else, made once per activation and gone at deactivation; which key presses belong to
// the filmstrip (its stars, like, dislike, clear and stepping keys, with no modifier but the
// keypad's); and no key that two of the module's commands share.
#include <gtest/gtest.h>

#include <QAction>
#include <QKeyEvent>
#include <QMenu>
#include <QShortcut>
#include <QSignalSpy>
#include <QTest>
#include <QWidget>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "EditMenusSupport.h"
#include "HMConstants.h"
#include "HMDoc.h"
#include "HMHostConfig.h"
#include "IQVModuleToolCtrlr.h"
#include "KTZHostTestBase.h"
#include "KTZPluginInfo.h"
#include "KTZPluginInterface.h"
#include "KTZPluginPersonality.h"
#include "KTZRunInfo.h"
#include "KTZUndoStack.h"
#include "PCController.h"
#include "PCEmitter.h"
#include "PCPlugin.h"
#include "PCStackDocCtrlr.h"
#include "PCToolController.h"
#include "QVExploreKey.h"
#include "QVKeySequence.h"
#include "QVProductNames.h"
#include "QVQtCF.h"
#include "QVShortcutManager.h"

namespace {

// Activates a real PCController against hosts that own a plain QWidget, then inspects the
// QShortcuts it makes in that window. A command is run either by emitting the shortcut's signal,
// which needs no focus, or by real key presses where Qt's handling of a shared key matters. The
// effect is observed at the far end: spies on the emitter for brush keys, a recording strip for
// filmstrip keys. Tests that activate the controller go through setupPersonas, activate,
// deactivate and cleanup in that order. HMHostConfig is a shared instance, so tests that switch
// the edition keep a copy of the old product key and set it back.
class WindowHost : public KTZHostTestBase {
 public:
  QWidget* hostWindow() override { return &window; }
  QWidget window;
};

TEST(EditShortcuts, EachBrushKeyFiresItsOwnSignal) {
  ASSERT_EQ(HMHostConfig::sharedInstance()->initialize(), 0);
  WindowHost host;
  KTZUndoStack stack;
  QVRef<PCController> controller(new PCController(stack));
  ASSERT_EQ(controller->setupPersonas({HMConstants::kQVKTZPluginIDDevelop}), 0);
  QVRef<PCStackDocCtrlr> doc(new PCStackDocCtrlr());
  doc->setCanvasRect100(_QVRectF{0, 0, 60, 40});
  KTZRunInfo run;
  run.personalityID = HMConstants::kQVKTZPluginIDDevelop;
  using Signal = void (PCEmitter::*)();
  // The row index is the shortcut number, so the order matters: brushSizeLarger is 0,
  // brushOpacity10 is 4, toggleBrushMode is 18. Number 19, the mask toggle, has no row here and
  // only its key is compared below.
  const std::vector<std::pair<Signal, QKeySequence>> rows = {
      {&PCEmitter::brushSizeLarger, QVKeySequence::kBrushSizeIncrement()},
      {&PCEmitter::brushSizeSmaller, QVKeySequence::kBrushSizeDecrement()},
      {&PCEmitter::brushFeatherSofter, QVKeySequence::kBrushFeatherIncrement()},
      {&PCEmitter::brushFeatherHarder, QVKeySequence::kBrushFeatherDecrement()},
      {&PCEmitter::brushOpacity10, QVKeySequence::kBrushOpacity10Percent()},
      {&PCEmitter::brushOpacity20, QVKeySequence::kBrushOpacity20Percent()},
      {&PCEmitter::brushOpacity30, QVKeySequence::kBrushOpacity30Percent()},
      {&PCEmitter::brushOpacity40, QVKeySequence::kBrushOpacity40Percent()},
      {&PCEmitter::brushOpacity50, QVKeySequence::kBrushOpacity50Percent()},
      {&PCEmitter::brushOpacity60, QVKeySequence::kBrushOpacity60Percent()},
      {&PCEmitter::brushOpacity70, QVKeySequence::kBrushOpacity70Percent()},
      {&PCEmitter::brushOpacity80, QVKeySequence::kBrushOpacity80Percent()},
      {&PCEmitter::brushOpacity90, QVKeySequence::kBrushOpacity90Percent()},
      {&PCEmitter::brushOpacity100, QVKeySequence::kBrushOpacity100Percent()},
      {&PCEmitter::brushOpacityHarder, QVKeySequence::kBrushOpacityIncrement()},
      {&PCEmitter::brushOpacitySofter, QVKeySequence::kBrushOpacityDecrement()},
      {&PCEmitter::brushAngleIncrement, QVKeySequence::kBrushAngleIncrement()},
      {&PCEmitter::brushAngleDecrement, QVKeySequence::kBrushAngleDecrement()},
      {&PCEmitter::toggleBrushMode, QVKeySequence::kBrushModeToggle()},
  };
  // The second visit shows that deactivation left nothing behind: a shortcut or registration
  // surviving the first one would make the counts below too high.
  for (int visit = 0; visit < 2; ++visit) {
    ASSERT_EQ(controller->activate(&host, run, nullptr, false, doc.get(), false), 0);
    const auto& keys = controller->shortcutKeys();
    // Checked with ASSERT because the at() calls further down throw on a missing number.
    for (int number = 0; number <= 19; ++number) ASSERT_EQ(keys.count(number), 1u) << number;
    EXPECT_EQ(keys.at(19)->key(), QVKeySequence::kMaskShowToggle());
    // The manager must hold exactly the controller's shortcuts, so one that is made but not
    // registered, or registered and never removed, shows up as a different size.
    EXPECT_EQ(QVShortcutManager::instance()->registeredShortcuts().size(), int(keys.size()));
    std::vector<std::unique_ptr<QSignalSpy>> spies;
    // Fresh spies on each visit start from zero, which the cumulative counts below rely on. All of
    // them exist before the first shortcut fires, so a signal sent by the wrong shortcut is seen
    // too.
    for (const auto& row : rows) spies.push_back(std::make_unique<QSignalSpy>(controller->emitter(), row.first));
    for (size_t number = 0; number < rows.size(); ++number) {
      QShortcut* shortcut = keys.at(int(number));
      EXPECT_EQ(shortcut->key(), rows[number].second) << number;
      EXPECT_EQ(shortcut->parent(), &host.window);
      EXPECT_EQ(shortcut->context(), Qt::WindowShortcut);
      // Emitting the signal directly tests the connection alone; the window is never shown and
      // needs no focus.
      emit shortcut->activated();
      // The spies are not reset between shortcuts, so counts build up: after number 3 has fired,
      // spies 0 to 3 must each read 1 and spies 4 to 18 still 0. A double signal, a missing one
      // and a crossed one all break this pattern.
      for (size_t other = 0; other < rows.size(); ++other)
        EXPECT_EQ(spies[other]->count(), other <= number ? 1 : 0) << number << " fired " << other;
    }
    controller->deactivate(false);
    EXPECT_TRUE(controller->shortcutKeys().empty());
    // An empty map alone would not prove the shortcuts were destroyed; the window is their parent,
    // so a leftover would still be found among its children.
    EXPECT_TRUE(host.window.findChildren<QShortcut*>().isEmpty());
  }
  controller->cleanup(true);
}

// A filmstrip that records what its selection was told, and with which history.
class RecordingStrip : public editmenustest::Strip {
 public:
  // These two calls carry no history, so they are noted by name only and add nothing to stacks.
  void selectAll() override { calls.push_back("all"); }
  void deselect() override { calls.push_back("deselect"); }
  int setSelectionRating(KTZUndoStack* stack, int rating) override { return note("rating", stack, rating); }
  int setSelectionColor(KTZUndoStack* stack, int color) override { return note("colour", stack, color); }
  int setUserFlag(KTZUndoStack* stack, int flag) override { return note("flag", stack, flag); }
  int deleteSelection(KTZUndoStack* stack, bool mostSelectedOnly) override {
    return note("delete", stack, mostSelectedOnly ? 1 : 0);
  }
  QVExploreKey mostSelectedKey() const override { return most; }
  // Reports the most selected photo as the primary key but an empty list of selected keys,
  // whatever the list held before.
  void selectionKeys(QVExploreKey& primary, QList<QVExploreKey>& keys) const override {
    primary = most;
    keys.clear();
  }
  QVExploreKey most;
  // Writes the call as its name and value, for example "rating 3", which is the exact text the
  // tests compare with. Returning 0 reports success to the caller, and the history goes into a
  // separate list so that it can be checked on its own.
  int note(const char* what, KTZUndoStack* stack, int value) {
    calls.push_back(std::string(what) + " " + std::to_string(value));
    stacks.push_back(stack);
    return 0;
  }
  std::vector<std::string> calls;
  std::vector<KTZUndoStack*> stacks;
};

class StripHost : public WindowHost {
 public:
  KTZFilmstrip* filmstrip() override { return strip.get(); }
  QVRef<RecordingStrip> strip{new RecordingStrip()};
};

TEST(EditShortcuts, FilmstripKeysReachTheStripsSelectionWithTheModulesHistory) {
  HMHostConfig* config = HMHostConfig::sharedInstance();
  ASSERT_EQ(config->initialize(), 0);
  // A copy is taken because the key is replaced on the next line; the Ref releases the copy when
  // the test ends.
  QVQtCF::Ref<CFStringRef> product(CFStringCreateCopy(nullptr, config->productKey()));
  config->setProductKey(kQVProductDovraPhotoPellora);
  ASSERT_TRUE(config->supportsMetadataShortcutsInEdit());
  StripHost host;
  KTZUndoStack stack;
  QVRef<PCController> controller(new PCController(stack));
  ASSERT_EQ(controller->setupPersonas({HMConstants::kQVKTZPluginIDDevelop}), 0);
  QVRef<PCStackDocCtrlr> doc(new PCStackDocCtrlr());
  doc->setCanvasRect100(_QVRectF{0, 0, 60, 40});
  KTZRunInfo run;
  run.personalityID = HMConstants::kQVKTZPluginIDDevelop;
  struct Row {
    int number;
    QKeySequence key;
    const char* call;  // what the strip is told; empty: nothing
  };
  // The expected texts fix the values passed on: stars send their own number and clearing sends 0,
  // the colours run from 0 to 4, and like, dislike and clear send the flags 4, 2 and 0. Deselect
  // expects nothing because the strip is not expanded at this point. Numbers 20 and 21, the delete
  // keys, have a test of their own.
  const Row rows[] = {
      {22, QVKeySequence::kSelectAll(), "all"},   {24, QVKeySequence::kDeselect(), ""},
      {27, QVKeySequence::kStars1(), "rating 1"}, {28, QVKeySequence::kStars2(), "rating 2"},
      {29, QVKeySequence::kStars3(), "rating 3"}, {30, QVKeySequence::kStars4(), "rating 4"},
      {31, QVKeySequence::kStars5(), "rating 5"}, {40, QVKeySequence::kClearStars(), "rating 0"},
      {32, QVKeySequence::kRed(), "colour 0"},    {33, QVKeySequence::kYellow(), "colour 1"},
      {34, QVKeySequence::kGreen(), "colour 2"},  {35, QVKeySequence::kBlue(), "colour 3"},
      {36, QVKeySequence::kPurple(), "colour 4"}, {37, QVKeySequence::kLike(), "flag 4"},
      {38, QVKeySequence::kDislike(), "flag 2"},  {39, QVKeySequence::kClearLikeDislike(), "flag 0"},
  };
  ASSERT_EQ(controller->activate(&host, run, nullptr, false, doc.get(), false), 0);
  const auto& keys = controller->shortcutKeys();
  for (const Row& row : rows) {
    ASSERT_EQ(keys.count(row.number), 1u) << row.number;
    EXPECT_EQ(keys.at(row.number)->key(), row.key) << row.number;
    // Only calls is cleared for each row; stacks keeps growing so that the loop after this one can
    // look at the history of every row together.
    host.strip->calls.clear();
    emit keys.at(row.number)->activated();
    // An empty text becomes an empty list, not a list holding one empty string, so such a row
    // demands that the strip was not called at all.
    const std::vector<std::string> expected =
        *row.call ? std::vector<std::string>{row.call} : std::vector<std::string>{};
    EXPECT_EQ(host.strip->calls, expected) << row.number;
  }
  // Fourteen of the sixteen rows pass a history; select all and deselect do not. Comparing
  // addresses proves it is the module's own stack and not another one or null.
  for (KTZUndoStack* used : host.strip->stacks) EXPECT_EQ(used, &stack);
  // Deselect reaches the strip only while it is expanded.
  host.strip->expanded = true;
  host.strip->calls.clear();
  emit keys.at(24)->activated();
  EXPECT_EQ(host.strip->calls, std::vector<std::string>{"deselect"});
  EXPECT_EQ(QVShortcutManager::instance()->registeredShortcuts().size(), int(keys.size()));
  controller->deactivate(false);
  EXPECT_TRUE(host.window.findChildren<QShortcut*>().isEmpty());
  // An edition without metadata keys in the edit module has none of them; the brush keys stay.
  config->setProductKey(kQVProductDovraEffects);
  // Guards the loops below: if this edition did support the metadata keys, their absence would be
  // the wrong thing to expect.
  ASSERT_FALSE(config->supportsMetadataShortcutsInEdit());
  // The same controller is activated again without new personas, which shows that the edition is
  // consulted at activation and not just when the controller is built.
  ASSERT_EQ(controller->activate(&host, run, nullptr, false, doc.get(), false), 0);
  for (int number = 20; number <= 40; ++number) EXPECT_EQ(controller->shortcutKeys().count(number), 0u) << number;
  for (int number = 0; number <= 19; ++number) EXPECT_EQ(controller->shortcutKeys().count(number), 1u) << number;
  controller->deactivate(false);
  controller->cleanup(true);
  config->setProductKey(product.get());
}

// Delete and Backspace-delete share the Delete key: each press trashes the open photo once (the
// most selected one only) with one step on the module's history, only while the strip is
// expanded and not with the healing brush; another command on the key makes the press do nothing.
TEST(EditShortcuts, DeleteKeysTrashTheOpenPhotoOncePerPress) {
  HMHostConfig* config = HMHostConfig::sharedInstance();
  ASSERT_EQ(config->initialize(), 0);
  QVQtCF::Ref<CFStringRef> product(CFStringCreateCopy(nullptr, config->productKey()));
  config->setProductKey(kQVProductDovraPhotoPellora);
  ASSERT_TRUE(config->supportsMetadataShortcutsInEdit());
  StripHost host;
  // Gives the strip an open photo to delete. An empty key here means no photo is selected, and
  // canDelete() then answers false, as the end of this test shows.
  host.strip->most = QVExploreKey(QVExploreKey::kOriginCatalogue, qint64(7));
  KTZUndoStack stack;
  QVRef<PCController> controller(new PCController(stack));
  ASSERT_EQ(controller->setupPersonas({HMConstants::kQVKTZPluginIDDevelop}), 0);
  QVRef<PCStackDocCtrlr> doc(new PCStackDocCtrlr());
  doc->setCanvasRect100(_QVRectF{0, 0, 60, 40});
  KTZRunInfo run;
  run.personalityID = HMConstants::kQVKTZPluginIDDevelop;
  ASSERT_EQ(controller->activate(&host, run, nullptr, false, doc.get(), false), 0);
  const auto& keys = controller->shortcutKeys();
  ASSERT_EQ(keys.count(20), 1u);
  ASSERT_EQ(keys.count(21), 1u);
  EXPECT_EQ(keys.at(20)->key(), QVKeySequence::kDelete());
  EXPECT_EQ(keys.at(21)->key(), QVKeySequence::kDeleteBackspace());
  host.window.show();
  host.window.activateWindow();
  // Qt delivers window shortcuts only to the active window, so without focus the presses below
  // would reach nothing and the empty expectations would pass for the wrong reason.
  if (!QTest::qWaitForWindowActive(&host.window)) GTEST_SKIP() << "this display gives the window no focus";
  PCToolController* tools = controller->pcToolController();
  ASSERT_NE(tools, nullptr);
  // "delete 1" means mostSelectedOnly was true. The other two rows each change one condition from
  // the first, so each shows that its condition alone is enough to stop the delete.
  const struct {
    const char* what;
    bool expanded;
    IQVModuleToolCtrlr::toolEnumerations tool;
    std::vector<std::string> calls;
  } rows[] = {
      {"expanded", true, IQVModuleToolCtrlr::kToolPanZoom, {"delete 1"}},
      {"collapsed", false, IQVModuleToolCtrlr::kToolPanZoom, {}},
      {"healing brush", true, IQVModuleToolCtrlr::kToolHealingBrush, {}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    host.strip->expanded = row.expanded;
    tools->setCurrentTool(row.tool, false);
    // With two shortcuts on one key Qt signals the ambiguity on one of them per press and takes
    // turns. Three presses therefore reach both holders and come round to the first again, and
    // each must delete exactly once.
    for (int press = 0; press < 3; ++press) {
      host.strip->calls.clear();
      host.strip->stacks.clear();
      QTest::keyClick(&host.window, Qt::Key_Delete);
      EXPECT_EQ(host.strip->calls, row.calls) << "press " << press;
      for (KTZUndoStack* used : host.strip->stacks) EXPECT_EQ(used, &stack);
    }
  }
  // A third command on the key: the press is ambiguous with it and deletes nothing.
  tools->setCurrentTool(IQVModuleToolCtrlr::kToolPanZoom, false);
  host.strip->expanded = true;
  {
    // The block limits the lifetime of this shortcut: its destructor takes it off the key before
    // the press that follows. Three presses give each of the three holders its turn at being
    // signalled.
    QShortcut other(QKeySequence(Qt::Key_Delete), &host.window);
    host.strip->calls.clear();
    for (int press = 0; press < 3; ++press) QTest::keyClick(&host.window, Qt::Key_Delete);
    EXPECT_TRUE(host.strip->calls.empty());
  }
  host.strip->calls.clear();
  // With the third holder gone a single press deletes again, so the ambiguous presses left no
  // state that blocks later ones.
  QTest::keyClick(&host.window, Qt::Key_Delete);
  EXPECT_EQ(host.strip->calls, std::vector<std::string>{"delete 1"});
  // The strip menu's Delete asks for the whole selection, and is on only when a delete may run.
  EXPECT_TRUE(controller->canDelete());
  host.strip->calls.clear();
  // Unlike the key, this passes false for mostSelectedOnly, hence "delete 0" where the key gave
  // "delete 1".
  EXPECT_EQ(controller->deletePhotos(false), 0);
  EXPECT_EQ(host.strip->calls, std::vector<std::string>{"delete 0"});
  tools->setCurrentTool(IQVModuleToolCtrlr::kToolText, false);
  EXPECT_FALSE(controller->canDelete()) << "the text tool's Delete is its own";
  // The two questions differ: canDelete() also takes the text tool into account, while
  // canDeletePhotos() still answers yes with the same tool and photo.
  EXPECT_TRUE(controller->canDeletePhotos());
  // Back to pan and zoom first, so that the missing photo is the only reason left for the next
  // answer to be false.
  tools->setCurrentTool(IQVModuleToolCtrlr::kToolPanZoom, false);
  host.strip->most = QVExploreKey();
  EXPECT_FALSE(controller->canDelete()) << "no photo selected";
  controller->deactivate(false);
  controller->cleanup(true);
  config->setProductKey(product.get());
}

// The edit module's answers to the strip menu: nothing without an open photo; with one, the
// rating, label and like sub-menus, and Delete only where the controller can delete (here no
// host strip); an entry the module has no command for is left as it was.
TEST(EditShortcuts, StripMenuStatesOfTheEditModule) {
  ASSERT_EQ(HMHostConfig::sharedInstance()->initialize(), 0);
  PCPlugin plugin;
  std::map<int, KTZMenuItemStatus> records;
  KTZMenuItemStateMap items;
  // The item map stores pointers to the records. That works while records is still growing because
  // std::map never moves its elements on insertion.
  for (const int id : {1, 23, 34, 35, 36}) items.insert(id, &records[id]);
  const struct {
    const char* what;
    bool open;
    std::map<int, bool> enabled;
  } rows[] = {
      {"no photo open", false, {{1, false}, {23, false}, {34, false}, {35, false}, {36, false}}},
      {"a photo open", true, {{1, false}, {23, false}, {34, true}, {35, true}, {36, true}}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    QVRef<HMDoc> doc(row.open ? new HMDoc() : nullptr);
    plugin.setActiveDoc(doc.get());
    // Every record starts as false on each round, so a true found afterwards was set by this call
    // and not left from an earlier row.
    for (auto& [id, record] : records) record.enabled = false;
    plugin.menuItemEnabledState(items);
    for (const auto& [id, on] : row.enabled) EXPECT_EQ(records[id].enabled, on) << id;
    // Done before doc goes out of scope at the end of the round, so the plugin is not left with a
    // document whose reference has been dropped.
    plugin.setActiveDoc(nullptr);
  }
}

TEST(EditShortcuts, FilmstripKeysAreThoseWithoutModifiersButTheKeypads) {
  struct Row {
    int key;
    Qt::KeyboardModifiers modifiers;
    bool strip;
  };
  // Many rows come in pairs that differ in one thing. Key 1 alone belongs to the strip but not
  // with Shift; the keypad modifier is accepted with 5 but does not excuse an added Shift on 2. 6
  // and 0 lie just outside the star keys 1 to 5, and Up is not a stepping key although Left and
  // Right are.
  const Row rows[] = {
      {Qt::Key_1, Qt::NoModifier, true},         {Qt::Key_5, Qt::KeypadModifier, true},
      {Qt::Key_P, Qt::NoModifier, true},         {Qt::Key_U, Qt::NoModifier, true},
      {Qt::Key_X, Qt::NoModifier, true},         {Qt::Key_Left, Qt::NoModifier, true},
      {Qt::Key_Right, Qt::KeypadModifier, true}, {Qt::Key_1, Qt::ShiftModifier, false},
      {Qt::Key_P, Qt::ControlModifier, false},   {Qt::Key_X, Qt::AltModifier, false},
      {Qt::Key_U, Qt::MetaModifier, false},      {Qt::Key_2, Qt::KeypadModifier | Qt::ShiftModifier, false},
      {Qt::Key_6, Qt::NoModifier, false},        {Qt::Key_0, Qt::NoModifier, false},
      {Qt::Key_Up, Qt::NoModifier, false},
  };
  KTZUndoStack stack;
  QVRef<PCController> controller(new PCController(stack));
  // The controller has no personas and is never activated here: the answer depends on the event
  // alone.
  for (const Row& row : rows) {
    QKeyEvent event(QEvent::KeyPress, row.key, row.modifiers);
    EXPECT_EQ(controller->isFilmStripShortCut(&event), row.strip) << row.key << " " << int(row.modifiers);
  }
  // A null event must be answered with false and not dereferenced.
  EXPECT_FALSE(controller->isFilmStripShortCut(nullptr));
}

// A key two commands share fires neither (Qt finds it ambiguous): every menu entry, window
// shortcut and personality key of the full edition's edit module, with every persona the module
// makes, has a key of its own.
class MenuWindowHost : public editmenustest::RecordingHost {
 public:
  QWidget* hostWindow() override { return &window; }
  QWidget window;
};

// Walks the menu and its sub-menus, adding each key with the path of its entry, such as "menu
// Title > Sub > Entry", so a failure names the command. All of an action's shortcuts are taken,
// not just the first. Empty ones are left out, since otherwise every entry without a key would
// appear to share the same one. The portable text makes equal keys equal strings.
void CollectMenuKeys(const QMenu* menu, const QString& path, std::multimap<QString, QString>& keys) {
  for (const QAction* action : menu->actions()) {
    const QString name = path + QStringLiteral(" > ") + action->text();
    if (action->menu()) CollectMenuKeys(action->menu(), name, keys);
    for (const QKeySequence& key : action->shortcuts())
      if (!key.isEmpty()) keys.emplace(key.toString(QKeySequence::PortableText), QStringLiteral("menu ") + name);
  }
}

TEST(EditShortcuts, NoTwoCommandsOfTheModuleShareAKey) {
  HMHostConfig* config = HMHostConfig::sharedInstance();
  ASSERT_EQ(config->initialize(), 0);
  QVQtCF::Ref<CFStringRef> product(CFStringCreateCopy(nullptr, config->productKey()));
  config->setProductKey(kQVProductDovraPhotoPellora);
  // These three checks make sure the edition offers its full set of commands; with fewer of them a
  // clash could go unseen and the test would still pass.
  ASSERT_TRUE(config->supportsCanvasChanges());
  ASSERT_TRUE(config->supportsMetadataShortcutsInEdit());
  ASSERT_TRUE(config->supportsDevelopSliders());
  MenuWindowHost host;
  KTZUndoStack stack;
  QVRef<PCController> controller(new PCController(stack));
  ASSERT_EQ(
      controller->setupPersonas({HMConstants::kQVKTZPluginIDDevelop, HMConstants::kQVKTZPluginIDLocalAdjustments,
                                 HMConstants::kQVKTZPluginIDDovraPortrait, HMConstants::kQVKTZPluginIDDovraEffects,
                                 HMConstants::kQVKTZPluginIDStelvo, HMConstants::kQVKTZPluginIDZandrel}),
      0);
  QVRef<PCStackDocCtrlr> doc(new PCStackDocCtrlr());
  doc->setCanvasRect100(_QVRectF{0, 0, 60, 40});
  KTZRunInfo run;
  run.personalityID = HMConstants::kQVKTZPluginIDDevelop;
  ASSERT_EQ(controller->activate(&host, run, nullptr, false, doc.get(), false), 0);
  std::multimap<QString, QString> keys;  // key, the command holding it
  // Without menus the loop below would collect nothing, so an empty list has to stop the test
  // here.
  ASSERT_FALSE(host.added.isEmpty());
  for (const QMenu* menu : host.added) CollectMenuKeys(menu, menu->title(), keys);
  ASSERT_FALSE(controller->shortcutKeys().empty());
  // Delete and Backspace-delete (20, 21) are one command with the same key here; the pair
  // answers its own ambiguity (DeleteKeysTrashTheOpenPhotoOncePerPress), so it counts once.
  const auto& windowKeys = controller->shortcutKeys();
  ASSERT_EQ(windowKeys.count(20), 1u);
  ASSERT_EQ(windowKeys.count(21), 1u);
  for (const auto& [number, shortcut] : windowKeys) {
    // The exception is narrow: 21 is skipped only when its key equals that of 20. Where the two
    // differ, 21 is collected like the rest and may not clash with anything.
    if (number == 21 && shortcut->key() == windowKeys.at(20)->key()) continue;
    if (!shortcut->key().isEmpty())
      keys.emplace(shortcut->key().toString(QKeySequence::PortableText),
                   QStringLiteral("window shortcut %1").arg(number));
  }
  KTZPluginInfo info;
  controller->info2(info);
  // One personality for each of the six personas set up above, so no personality's key is missing
  // from the comparison.
  ASSERT_EQ(info.personalities.size(), 6);
  for (const KTZPluginPersonality& personality : info.personalities)
    if (!personality.shortcut.isEmpty())
      keys.emplace(personality.shortcut.toString(QKeySequence::PortableText),
                   QStringLiteral("personality ") + personality.name);
  // The keys the fault was found on are among those looked at.
  EXPECT_EQ(keys.count(QVKeySequence::kQuickExport().toString(QKeySequence::PortableText)), 1u);
  EXPECT_EQ(keys.count(QVKeySequence::kModuleEffects().toString(QKeySequence::PortableText)), 1u);
  EXPECT_EQ(keys.count(QVKeySequence::kModuleNoiseReduction().toString(QKeySequence::PortableText)), 1u);
  // A floor against a hollow pass: if one of the three sources stopped yielding keys, there would
  // be fewer clashes to find.
  EXPECT_GT(keys.size(), 40u);
  // The multimap keeps equal keys next to each other, so each step handles one whole group and
  // then jumps to range.second. With entries A, B, B, C the groups have sizes 1, 2 and 1, and only
  // B is reported, once, with both holders named. A plain increment would report it twice.
  for (auto it = keys.begin(); it != keys.end();) {
    const auto range = keys.equal_range(it->first);
    if (std::distance(range.first, range.second) > 1) {
      QStringList holders;
      for (auto holder = range.first; holder != range.second; ++holder) holders << holder->second;
      // ADD_FAILURE does not end the test, so one run lists every shared key and the teardown
      // below is still reached.
      ADD_FAILURE() << it->first.toStdString() << " is shared by " << holders.join(QStringLiteral(", ")).toStdString();
    }
    it = range.second;
  }
  controller->deactivate(false);
  controller->cleanup(true);
  // Set back last, after the controller has been cleaned up, so the edition does not change while
  // the module is still in use.
  config->setProductKey(product.get());
}

}  // namespace
