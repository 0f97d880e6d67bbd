// The styles manager over the real preset service: the menu's order and enabled commands, the
// modified mark, saving through the save dialog (empty, taken and case-differing names refused),
// deleting through the delete dialog (the user's styles only), a style's settings loaded by id,
// and a manager that found no service answering 1006.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTimer>

#include <map>

#include "IQVStyleMgrDelegate.h"
#include "IQVStylesMgr.h"
#include "PresetServiceSupport.h"
#include "QVCoreDeleteStyleDialog.h"
#include "QVCoreSaveStyleDialog.h"
#include "QVNDService.h"
#include "QVQtCF.h"
#include "QVStandInResults.h"
#include "QVStylesMgr.h"
#include "ZarvoMessageBox.h"
#include "ZarvoToolButtonGroup.h"
#include "ZarvoToolButtonItem.h"

namespace {

// Used both as the manager's category key and as the category of the styles made in AddFactory. If
// the two differed, the manager would not list those styles.
const QString kKind = QStringLiteral("teststyles");

// Settings as a one-key property list.
QByteArray Settings(int value) {
  // Equal values give identical bytes, which Owner relies on when it compares settings byte by
  // byte.
  return QStringLiteral(
             "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict><key>amount</key>"
             "<integer>%1</integer></dict></plist>\n")
      .arg(value)
      .toUtf8();
}

// An owner whose settings are one byte string.
class Owner : public IQVStyleMgrDelegate {
 public:
  QString currentStyleID() override { return current; }
  void setCurrentStyleID(const QString& id) override { current = id; }
  // Hands out newly created data through the reference and answers 0 for success, so the manager
  // works on a copy of the settings as they are at the call.
  int createCurrentStyleData(CFDataRef& outData) override {
    outData = QVQtCF::createData(settings);
    return 0;
  }
  // Plain byte equality: with settings of 4 against a stored 3 the style counts as modified, and
  // going back to 3 clears the mark.
  bool isEqualWithCurrent(CFDataRef data) override { return QVQtCF::toByteArray(data) == settings; }
  bool isStyleVisibleToUser() override { return true; }
  void updateStyleText(const QString& id, const QString& name, bool modified) override {
    // Records what the user would see: a modified Mine shows as "Mine*", and an empty name gives
    // empty text, never a lone star.
    shown = name.isEmpty() ? QString() : name + (modified ? "*" : "");
    Q_UNUSED(id);
  }
  // The id AddFactory("Alpha", ...) produces. A test that expects the default to become current
  // has to add that style first.
  QString defaultStyleID() override { return QStringLiteral("factory-Alpha"); }

  QString current;
  QByteArray settings = Settings(1);
  QString shown;
};

// Gives each test a running preset service and a manager bound to one Owner. Tests change the
// owner's fields directly and then look at what the manager reports or writes back to it.
class StylesMgrTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The service must run before initialize, because the manager looks it up there. One that
    // finds none stays without it, as the last test shows.
    ASSERT_EQ(presettest::StartPresetService(), 0);
    QVStyleMgrSetupInfo setup;
    setup.categoryKey = kKind;
    setup.categoryName = QStringLiteral("Test Styles");
    setup.pluginID = QStringLiteral("com.tesquali.test");
    ASSERT_EQ(styles.initialize(&owner, setup), 0);
  }
  void TearDown() override {
    // The responder and the forced results are static and would carry over into the next test. The
    // responders also refer to lists local to a test body, which are gone by now.
    ZarvoMessageBox::setResponder({});
    QVStandInResults::clear();
    presettest::StopPresetService();
  }
  // Adds a program style straight to the service, not through the manager. Its id is "factory-"
  // plus the name, so tests can write the id without looking it up.
  void AddFactory(const QString& name, int value) {
    QVRef<QVNDPresetWrapper> style(new QVNDPresetWrapper(Settings(value), QString()));
    style->setUsage(QVNDPresetWrapper::kUsageFilterPreset);
    style->setUuid("factory-" + name);
    style->setName(name);
    style->setCategories({kKind});
    // An ASSERT inside a helper leaves the helper, not the test that called it. The failure is
    // recorded, but the test body goes on.
    ASSERT_EQ(QVNDService::sharedInstance()->addFactoryPreset(style.get()), 0);
  }
  // Returns the new style's id, or an empty string on failure. It leaves the owner's settings at
  // the given value, and the saved style becomes current and unmodified.
  QString SaveUser(const QString& name, int value) {
    owner.settings = Settings(value);
    return styles.saveStyle(name);
  }
  // The menu as "text|on|checked" (separators "-").
  QStringList Menu() {
    QMenu menu;
    // EXPECT and not ASSERT, because ASSERT returns without a value and cannot be used in a
    // function that returns a list.
    EXPECT_EQ(styles.initStylesMenu(&menu), 0);
    QStringList rows;
    // An unchecked action leaves the last field empty, as in "Zeta|on|". The rows are copied out
    // because the local menu takes its actions with it when it goes.
    for (QAction* action : menu.actions())
      rows << (action->isSeparator() ? QStringLiteral("-")
                                     : QStringLiteral("%1|%2|%3")
                                           .arg(action->text(), action->isEnabled() ? "on" : "off",
                                                action->isChecked() ? "checked" : ""));
    return rows;
  }

  // Declared before the manager, so it is destroyed after it. The manager keeps calling the owner
  // it was given in SetUp.
  Owner owner;
  QVStylesMgr styles;
};

TEST_F(StylesMgrTest, TheMenuListsTheUsersStylesThenTheProgramsEachInNaturalOrderThenTheCommands) {
  // A category without styles: only the commands, Save alone enabled.
  EXPECT_EQ(Menu(), QStringList({"Update Style With Current Settings|off|", "Save New Style...|on|",
                                 "Delete a Style...|off|"}));
  AddFactory("Zeta", 5);
  AddFactory("Alpha", 6);
  // Saved as 10 before 2 and in mixed letter case, so neither the order of saving nor plain
  // character order would give the expected list.
  ASSERT_FALSE(SaveUser("style 10", 10).isEmpty());
  ASSERT_FALSE(SaveUser("Style 2", 2).isEmpty());
  std::deque<QVStylesMgr::StyleEntry> entries;
  ASSERT_EQ(styles.getStyleEntries(entries), 0);
  QStringList listed;
  for (const auto& entry : entries) listed << entry.name;
  // The entries put the program's styles first, while the menu below puts the user's first. Both
  // keep natural order within a group.
  EXPECT_EQ(listed, QStringList({"Alpha", "Zeta", "Style 2", "style 10"}));
  // "Style 2" was saved last: it is current and unchanged.
  EXPECT_EQ(Menu(),
            QStringList({"Style 2|on|checked", "style 10|on|", "-", "Alpha|on|", "Zeta|on|", "-",
                         "Update Style With Current Settings|off|", "Save New Style...|on|", "Delete a Style...|on|"}));
}

TEST_F(StylesMgrTest, TheModifiedMarkFollowsTheSettingsAndUpdateTakesThem) {
  AddFactory("Alpha", 6);
  const QString mine = SaveUser("Mine", 3);
  ASSERT_FALSE(mine.isEmpty());
  EXPECT_EQ(owner.shown, "Mine");
  const struct {
    const char* current;
    int settings;
    const char* shown;
    const char* entry;
    bool updateOn;
  } cases[] = {{"Mine", 3, "Mine", "Mine|on|checked", false},
               {"Mine", 4, "Mine*", "Mine*|on|checked", true},
               // The program's style is marked but never updated.
               {"Alpha", 7, "Alpha*", "Alpha*|on|checked", false},
               {"Alpha", 6, "Alpha", "Alpha|on|checked", false}};
  for (const auto& c : cases) {
    // The service gives user styles their ids, so Mine needs the id returned on saving, while the
    // program style's id is known from its name.
    owner.current = QString(c.current) == "Mine" ? mine : QStringLiteral("factory-Alpha");
    owner.settings = Settings(c.settings);
    // The owner's fields were changed directly, so the manager is asked to compare again before
    // the shown text is read.
    styles.updateStyleModifiedState();
    EXPECT_EQ(owner.shown, c.shown) << c.current << c.settings;
    EXPECT_EQ(styles.isCurrentStyleModified(), QString(c.shown).endsWith('*'));
    const QStringList menu = Menu();
    EXPECT_TRUE(menu.contains(c.entry)) << menu.join(", ").toStdString();
    // Update needs both a user style and changed settings. Of the four cases just Mine with 4
    // against the stored 3 has both; Alpha with 7 is marked, but the command stays off.
    EXPECT_EQ(menu.contains("Update Style With Current Settings|on|"), c.updateOn) << c.current << c.settings;
  }
  // Update, confirmed, stores the current settings: the mark goes.
  owner.current = mine;
  owner.settings = Settings(9);
  styles.updateStyleModifiedState();
  EXPECT_EQ(owner.shown, "Mine*");
  QStringList asked;
  // Stands in for the user: the responder keeps the question and answers with the text of the
  // button to press, here the one that confirms.
  ZarvoMessageBox::setResponder([&asked](const ZarvoMessageBoxRecord& record) {
    asked << record.informativeText;
    return QStringLiteral("Update");
  });
  EXPECT_EQ(styles.doUpdateStyle(), 0);
  EXPECT_EQ(asked, QStringList({"Would you like to update the Mine style with the current settings?"}));
  // No call to updateStyleModifiedState comes in between, so doUpdateStyle itself has told the
  // owner that the mark is gone.
  EXPECT_EQ(owner.shown, "Mine");
  QVRef<QVNDPresetWrapper> stored(styles.findStyleByIDCopy(mine));
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->data(), Settings(9));
  // The program's style is not the user's to update.
  owner.current = QStringLiteral("factory-Alpha");
  // The same 1016 answers deleting a program style and loading an id that no style has.
  EXPECT_EQ(styles.updateCurrentStyle(), 1016);
}

TEST_F(StylesMgrTest, TheSaveDialogRefusesEmptyTakenAndCaseDifferingNames) {
  AddFactory("Alpha", 6);
  ASSERT_FALSE(SaveUser("Punchy", 3).isEmpty());
  QVCoreSaveStyleDialog dialog;
  dialog.configureUI("Preset", "Save Preset", "Preset Name");
  // The dialog knows nothing of styles; this function tells it whether a name is free, true
  // meaning it may be used. isStyleExists counts user and program styles alike, whatever their
  // letter case.
  dialog.nameTest = [this](const QString& name) { return !styles.isStyleExists(name); };
  const QString invalid = "This name is not valid. Please enter another name.";
  const struct {
    const char* name;
    QString why;
  } cases[] = {{"", invalid},
               {"   ", invalid},
               {"PUNCHY", "Preset 'PUNCHY' already exists. Please enter another name."},
               {" alpha ", "Preset 'alpha' already exists. Please enter another name."},
               {"a/b: any text", QString()},
               {"Fresh", QString()}};
  // An empty reason means the name is accepted. Names are trimmed first: three spaces count as
  // empty, and " alpha " is compared and quoted as 'alpha'. The message keeps the typed letter
  // case, so Punchy is reported as 'PUNCHY'.
  for (const auto& c : cases) EXPECT_EQ(dialog.refusal(c.name), c.why) << c.name;
  // The field refuses "*" and keeps at most 100 characters.
  auto* field = dialog.findChild<QLineEdit*>("mStyleEditField");
  ASSERT_NE(field, nullptr);
  EXPECT_EQ(field->maxLength(), 100);
  int at = 0;
  QString starred = "Warm*";
  // validate takes both arguments by reference, hence the two variables instead of literals.
  EXPECT_NE(field->validator()->validate(starred, at), QValidator::Acceptable);

  // The flow: spaces, then a taken name in other letter case, are refused; "Warm 1" is saved
  // and current.
  QStringList refused;
  ZarvoMessageBox::setResponder([&refused](const ZarvoMessageBoxRecord& record) {
    refused << record.text;
    return QStringLiteral("OK");
  });
  // Queued before doSaveStyle, which blocks while its modal dialog is open. The timer fires inside
  // the dialog's event loop and plays the user's part there.
  QTimer::singleShot(0, [] {
    auto* shown = qobject_cast<QVCoreSaveStyleDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->windowTitle(), "Save Preset");
    auto* name = shown->findChild<QLineEdit*>("mStyleEditField");
    QPushButton* save = shown->findChild<QDialogButtonBox*>("mButtonBox")->button(QDialogButtonBox::Save);
    // The button is off just while the field is empty. Two spaces already enable it, so unsuitable
    // names are caught on the click, not while typing.
    EXPECT_FALSE(save->isEnabled());
    for (const char* typed : {"  ", "punchy", "Warm 1"}) {
      name->setText(typed);
      EXPECT_TRUE(save->isEnabled());
      // The first two clicks are refused with a message and leave the dialog open for the next
      // name; the third is accepted and closes it.
      save->click();
    }
    // If the last name were refused, the dialog would stay open and doSaveStyle would not return.
    // Rejecting it turns a hang into an ordinary failure.
    if (shown->isVisible()) shown->reject();
  });
  owner.settings = Settings(42);
  EXPECT_EQ(styles.doSaveStyle(), 0);
  EXPECT_EQ(refused, QStringList({invalid, "Preset 'punchy' already exists. Please enter another name."}));
  // Saved as "Warm 1" and found as "warm 1": this look-up ignores letter case too.
  QVRef<QVNDPresetWrapper> warm(styles.findStyleByNameCopy("warm 1", false));
  ASSERT_TRUE(warm);
  EXPECT_EQ(owner.current, warm->uuid());
  EXPECT_EQ(warm->data(), Settings(42));
  EXPECT_EQ(warm->pluginIDs(), QStringList({"com.tesquali.test"}));
}

TEST_F(StylesMgrTest, DeleteListsTheUsersStylesOnlyAndMakesTheDefaultCurrent) {
  AddFactory("Alpha", 6);
  const QString first = SaveUser("First", 1);
  // Saving makes a style current, so after this line Second is current and First is not.
  const QString second = SaveUser("Second", 2);
  ASSERT_FALSE(first.isEmpty());
  ASSERT_FALSE(second.isEmpty());
  QStringList listed;
  // Runs inside the modal dialog that doDeleteStyle opens. The list is captured by reference and
  // stays valid because that call returns before the test body ends.
  QTimer::singleShot(0, [&listed, first] {
    auto* shown = qobject_cast<QVCoreDeleteStyleDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(shown, nullptr);
    QComboBox* box = shown->findChild<QComboBox*>("mStylesComboBox");
    QPushButton* remove = shown->findChild<QDialogButtonBox*>("mButtonBox")->button(QDialogButtonBox::Ok);
    for (int i = 0; i < box->count(); ++i) listed << box->itemText(i);
    EXPECT_EQ(remove->text(), "Delete");
    EXPECT_FALSE(remove->isEnabled());
    // A combo box has no query for the state of a single entry, so its standard item model is
    // asked. Entry 0 is the prompt, which cannot be chosen.
    EXPECT_FALSE(qobject_cast<QStandardItemModel*>(box->model())->item(0)->isEnabled());
    // Chosen by the id kept as the entry's data, not by its text. An unknown id would give index
    // -1, no selection.
    box->setCurrentIndex(box->findData(first));
    EXPECT_TRUE(remove->isEnabled());
    remove->click();
  });
  // "Second" is current; deleting "First" still makes the default current.
  EXPECT_EQ(owner.current, second);
  EXPECT_EQ(styles.doDeleteStyle(), 0);
  // Alpha exists too but is missing here, because program styles cannot be deleted.
  EXPECT_EQ(listed, QStringList({" - Select Preset to Delete - ", "First", "Second"}));
  EXPECT_FALSE(QVRef<QVNDPresetWrapper>(styles.findStyleByIDCopy(first)));
  EXPECT_EQ(owner.current, "factory-Alpha");
  EXPECT_EQ(styles.deleteStyle("factory-Alpha"), 1016);
  EXPECT_EQ(styles.userStyles(), (QList<QPair<QString, QString>>{{"Second", second}}));
}

TEST_F(StylesMgrTest, TheDeleteDialogListsAMapInCodeUnitOrderAndAListWithItsSeparators) {
  // A std::map sorts QString keys by code unit, so the capital B (0x42) comes before the small a
  // (0x61). The dialog keeps that order and does not apply the natural one.
  const std::map<QString, QString> names{{"beta", "2"}, {"Beta", "1"}, {"alpha", "3"}};
  QVCoreDeleteStyleDialog byName(nullptr, names, "Search");
  QComboBox* box = byName.findChild<QComboBox*>("mStylesComboBox");
  QStringList texts;
  for (int i = 0; i < box->count(); ++i) texts << box->itemText(i);
  EXPECT_EQ(texts, QStringList({" - Select Search to Delete - ", "Beta", "alpha", "beta"}));
  EXPECT_EQ(byName.windowTitle(), "Delete Search");
  // Without a listing there is nothing to choose, not even the prompt.
  QVCoreDeleteStyleDialog none(nullptr, static_cast<const QList<QVNDPresetWrapper*>*>(nullptr), "Preset", true);
  EXPECT_EQ(none.findChild<QComboBox*>("mStylesComboBox")->count(), 0);
  // A pane's pairs: an empty name is a separator.
  QVCoreDeleteStyleDialog pairs(nullptr, QList<QPair<QString, QString>>{{"A", "1"}, {"", ""}, {"B", "2"}});
  QComboBox* listed = pairs.findChild<QComboBox*>("mStylesComboBox");
  // The prompt is entry 0, A is 1, the separator is 2 and B is 3. Separators take up an index, so
  // code that maps entries to styles should use the data, not the position.
  ASSERT_EQ(listed->count(), 4);
  EXPECT_EQ(listed->itemData(1).toString(), "1");
  EXPECT_EQ(listed->itemData(3).toString(), "2");
}

TEST_F(StylesMgrTest, AStylesSettingsAreLoadedByIdAndDamagedDataIsRefused) {
  const QString mine = SaveUser("Mine", 5);
  CFMutableDictionaryRef settings = nullptr;
  ASSERT_EQ(QVStylesMgr::createStyleWithID(mine, settings), 0);
  ASSERT_NE(settings, nullptr);
  int amount = 0;
  // The number is borrowed from the dictionary and must be read before the dictionary, which this
  // test owns, is released.
  CFNumberGetValue(static_cast<CFNumberRef>(CFDictionaryGetValue(settings, CFSTR("amount"))), kCFNumberIntType,
                   &amount);
  EXPECT_EQ(amount, 5);
  CFRelease(settings);
  EXPECT_EQ(QVStylesMgr::createStyleWithID("no-such-style", settings), 1016);
  // Saving does not look inside the settings, so bytes that are no property list are stored
  // without complaint and are refused with 1005 when loaded.
  owner.settings = "not a property list";
  const QString damaged = styles.saveStyle("Damaged");
  ASSERT_FALSE(damaged.isEmpty());
  EXPECT_EQ(QVStylesMgr::createStyleWithID(damaged, settings), 1005);
  // The variable still held the released dictionary's address after the first load. Null here
  // shows that a failed call does not leave an old pointer behind.
  EXPECT_EQ(settings, nullptr);
}

// A row of style buttons bound by the manager: a button named (letter case aside) by one of the
// program's styles stands for it and its hover and click become the manager's; one named by no
// program style shows the styles menu when it has a menu, else it is disabled.
TEST_F(StylesMgrTest, ToolButtonsStandForTheProgramsStylesOfTheirNames) {
  AddFactory("Subtle", 2);
  ASSERT_FALSE(SaveUser("Mine", 3).isEmpty());
  ZarvoToolButtonGroup group;
  ZarvoToolButtonItem* subtle = group.addButton("subtle");
  ZarvoToolButtonItem* mine = group.addButton("Mine");  // a user style's name: no button of it
  ZarvoToolButtonItem* more = group.addButton("More");
  // The provider adds nothing itself; it just gives the button a menu. The styles found in the
  // popup below therefore come from the manager.
  more->setMenuProvider([](QMenu*) {});
  EXPECT_EQ(styles.initStylesToolButtons(&group), 0);
  // The button's value becomes the style's id, not its label, and that id is what the manager's
  // signals carry.
  EXPECT_EQ(subtle->value(), "factory-Subtle");
  EXPECT_TRUE(subtle->isEnabled());
  EXPECT_TRUE(mine->value().isEmpty());
  EXPECT_FALSE(mine->isEnabled());
  EXPECT_TRUE(more->isEnabled());
  QSignalSpy changing(&styles, &QVStylesMgr::valueChanging);
  QSignalSpy changed(&styles, &QVStylesMgr::valueChanged);
  // Emitting the button's own signals plays the hover and the click. Each has to come out of the
  // manager exactly once, so a button connected twice would fail the counts.
  emit subtle->valueChanging(subtle->value());
  emit subtle->valueChanged(subtle->value());
  ASSERT_EQ(changing.size(), 1);
  EXPECT_EQ(changing.first().first().toString(), "factory-Subtle");
  ASSERT_EQ(changed.size(), 1);
  EXPECT_EQ(changed.first().first().toString(), "factory-Subtle");
  // The menu button's menu is the styles menu, filled as it opens.
  ASSERT_TRUE(more->hasMenuProvider());
  QMenu* popup = more->popupMenu();
  ASSERT_NE(popup, nullptr);
  // Emitted by hand so that the menu fills without being opened on screen.
  emit popup->aboutToShow();
  QStringList listed;
  for (QAction* action : popup->actions()) listed << action->text();
  EXPECT_TRUE(listed.contains("Mine")) << listed.join('|').toStdString();
  EXPECT_TRUE(listed.contains("Subtle")) << listed.join('|').toStdString();
  // A null group is accepted as nothing to do and answers 0.
  EXPECT_EQ(styles.initStylesToolButtons(nullptr), 0);
}

// Held as the interface its users see, the manager answers the same.
TEST_F(StylesMgrTest, TheInterfaceReachesTheManagersCommandsAndLookUps) {
  const QString mine = SaveUser("Mine", 3);
  ASSERT_FALSE(mine.isEmpty());
  IQVStylesMgr* held = &styles;
  const struct {
    const char* text;
    bool save, update, remove;
  } cases[] = {{"save_style_menu_command", true, false, false},
               {"update_style_menu_command", false, true, false},
               {"delete_style_menu_command", false, false, true},
               {"Save_style_menu_command", false, false, false},
               {"", false, false, false}};
  // Commands are matched exactly, letter case included, unlike style names:
  // "Save_style_menu_command" is no command. An empty text is none either.
  for (const auto& c : cases) {
    EXPECT_EQ(held->isSaveStyleCommand(c.text), c.save) << c.text;
    EXPECT_EQ(held->isUpdateStyleCommand(c.text), c.update) << c.text;
    EXPECT_EQ(held->isDeleteStyleCommand(c.text), c.remove) << c.text;
    EXPECT_EQ(QVStylesMgr::isEditingStyleMenuCommand(c.text), c.save || c.update || c.remove) << c.text;
  }
  EXPECT_TRUE(held->userStyleExists("Mine"));
  EXPECT_FALSE(held->userStyleExists("Theirs"));
  QVRef<QVNDPresetWrapper> found(held->findStyleByIDCopy(mine));
  ASSERT_TRUE(found);
  EXPECT_EQ(found->name(), "Mine");
  QVQtCF::Ref<CFDataRef> data(QVQtCF::createData(Settings(7)));
  // The data is lent by its holder for the call, and the returned style is taken over by a QVRef
  // that releases it.
  QVRef<QVNDPresetWrapper> made(held->createNewUserStyle("Made", data.get()));
  ASSERT_TRUE(made);
  EXPECT_TRUE(held->userStyleExists("Made"));
  QMenu menu;
  EXPECT_EQ(held->initStylesMenu(&menu), 0);
  EXPECT_FALSE(menu.actions().isEmpty());
}

TEST_F(StylesMgrTest, WithoutAServiceAtInitialisationEveryOperationAnswers1006) {
  // Saved through the fixture's manager first, so the service really holds a style. The empty list
  // further down then comes from the manager's lack of a service, not from an empty category.
  ASSERT_FALSE(SaveUser("Kept", 1).isEmpty());
  // Makes the service look-up fail while the service itself keeps running. It stays in force until
  // cleared near the end of this test.
  QVStandInResults::force("QVNDService::sharedInstanceAddRef", 1006);
  Owner other;
  QVStylesMgr lonely;
  QVStyleMgrSetupInfo setup;
  setup.categoryKey = kKind;
  setup.categoryName = QStringLiteral("Test Styles");
  // Initialising without a service still answers 0. The lack shows in hasService and in the 1006
  // of later calls, so a caller cannot rely on this result alone.
  EXPECT_EQ(lonely.initialize(&other, setup), 0);
  EXPECT_FALSE(lonely.hasService());
  QMenu menu;
  EXPECT_EQ(lonely.initStylesMenu(&menu), 1006);
  // Not even the commands are added, unlike a category without styles, whose menu still has its
  // three.
  EXPECT_TRUE(menu.actions().isEmpty());
  EXPECT_TRUE(lonely.userStyles().isEmpty());
  // The answer comes before any dialog opens. No timer is queued here to close one, so an opened
  // dialog would block the test.
  EXPECT_EQ(lonely.doSaveStyle(), 1006);
  EXPECT_EQ(lonely.doUpdateStyle(), 1006);
  EXPECT_EQ(lonely.doDeleteStyle(), 1006);
  EXPECT_EQ(lonely.updateCurrentStyle(), 1006);
  EXPECT_EQ(lonely.deleteStyle("anything"), 1006);
  EXPECT_TRUE(lonely.saveStyle("New").isEmpty());
  CFMutableDictionaryRef settings = nullptr;
  EXPECT_EQ(QVStylesMgr::createStyleWithID("anything", settings), 1006);
  // Empty set-up strings are refused.
  QVStandInResults::clear();
  // The forced result is lifted first, so 1005 can come from nothing but the default set-up, whose
  // strings are empty.
  EXPECT_EQ(lonely.initialize(&other, QVStyleMgrSetupInfo()), 1005);
}

}  // namespace
