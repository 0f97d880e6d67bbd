// The browse menu bar over the real catalogue and grid: the Edit and Photo menus' tables (id,
// text, key, enabled per selection) as data, the rating, colour and like submenus checked from
// one photo's marks, their keys working on the window, and the table of remappable keys without
// a key two entries share.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QSet>

#include "BRUtils.h"
#include "BrowseEditSupport.h"
#include "QVCoreStackSettingsFlags.h"
#include "QVExploreItemLocker.h"
#include "QVExplorePhoto.h"
#include "SettingsCmdsSupport.h"
#include "QVExploreMetadataProperties.h"
#include "QVKeySequence.h"
#include "QVMenuText.h"
#include "QVShortcutManager.h"

namespace {

using browsetest::CatalogueMarks;

// Fixture for the tests that need the real window. They change the selection, call validate() so
// that the menu refreshes its entries, and then read the state through enabled() or trigger an
// action. A selection change must be followed by validate() before the states that depend on it
// are read.
class BrowseMenus : public browsetest::BrowseEditsTest {
 protected:
  // Opens the menu as the user does: its validation runs on aboutToShow.
  void validate(BRMenuView::Menu key) { emit menus()->menu(key)->aboutToShow(); }
  // An id may name a submenu or a plain action, so the submenu is looked up first. An id found in
  // neither gives false, the same as a disabled entry, which is why the table tests first assert
  // that the entry exists.
  bool enabled(int id) {
    if (QMenu* sub = menus()->subMenu(id)) return sub->isEnabled();
    QAction* item = menus()->action(id);
    return item && item->isEnabled();
  }
};

// The values are indexes into both the selections arrays and the enabled[3] columns, so the three
// orders must stay the same.
enum Selection { kNone, kOnePhoto, kSeveral };

// Each row: id, text, key, and whether it is enabled with no selection, one photo, three photos.
struct ItemRow {
  // For a row that names a submenu the key is not compared, so the empty key in such rows is only
  // a filler.
  int id;
  QString text;
  QKeySequence key;
  bool enabled[3];
};

TEST_F(BrowseMenus, TheEditAndPhotoMenusMatchTheirTables) {
  // Undo, Redo and Paste are disabled in every column because this test has pushed no edit and
  // copied nothing before the menu is opened. Select All and Select None stay enabled even with
  // nothing selected.
  const ItemRow edit[] = {
      {BRMenuView::kEditUndo, QVMenuText::kEditMenuUndo, QVKeySequence::kUndo(), {false, false, false}},
      {BRMenuView::kEditRedo, QVMenuText::kEditMenuRedo, QVKeySequence::kRedo(), {false, false, false}},
      {BRMenuView::kEditSelectAll, QVMenuText::kEditMenuSelectAll, QVKeySequence::kSelectAll(), {true, true, true}},
      {BRMenuView::kEditSelectNone, QVMenuText::kEditMenuSelectNone, QKeySequence(), {true, true, true}},
      {BRMenuView::kEditDeselect, QVMenuText::kEditMenuDeselect, QVKeySequence::kDeselect(), {false, true, true}},
      {BRMenuView::kEditCopy, QVMenuText::kEditMenuCopy, QVKeySequence::kCopy(), {false, true, true}},
      {BRMenuView::kEditPaste, QVMenuText::kEditMenuPaste, QVKeySequence::kPaste(), {false, false, false}},
      {BRMenuView::kEditDuplicate, QVMenuText::kEditMenuDuplicate, QKeySequence(), {false, false, false}},
      {BRMenuView::kEditRename, QStringLiteral("Rename..."), QKeySequence(), {false, true, true}},
      {BRMenuView::kEditDelete, QVMenuText::kEditMenuDelete, QVKeySequence::kDelete(), {false, false, false}},
      {BRMenuView::kEditAddSubfolder, QVMenuText::kEditMenuAddSubfolder, QKeySequence(), {false, false, false}},
      {BRMenuView::kEditPreferences,
       QVMenuText::kEditMenuPreferences,
       QVKeySequence::kPreferences(),
       {true, true, true}},
      {BRMenuView::kEditKeyboardShortcuts, QVMenuText::kEditMenuKeyboardShortcuts, QKeySequence(), {true, true, true}},
  };
  // The first three rows are submenus and the rest are plain actions. The like commands are in the
  // table twice over: once as the submenu that holds them and once as actions with their own keys.
  const ItemRow photo[] = {
      {BRMenuView::kPhotoRatingMenu, QVMenuText::kRatingMenu, QKeySequence(), {false, true, true}},
      {BRMenuView::kPhotoColorMenu, QVMenuText::kColorMenu, QKeySequence(), {false, true, true}},
      {BRMenuView::kPhotoLikeMenu, QVMenuText::kLikeMenu, QKeySequence(), {false, true, true}},
      {BRMenuView::kPhotoLike, QVMenuText::kLikeMenuLike, QVKeySequence::kLike(), {false, true, true}},
      {BRMenuView::kPhotoDislike, QVMenuText::kLikeMenuDislike, QVKeySequence::kDislike(), {false, true, true}},
      {BRMenuView::kPhotoClearLike,
       QVMenuText::kLikeMenuClear,
       QVKeySequence::kClearLikeDislike(),
       {false, true, true}},
      {BRMenuView::kPhotoAutoAdvance, QVMenuText::kPhotoMenuAutoAdvance, QKeySequence(), {true, true, true}},
      {BRMenuView::kPhotoRotateCW,
       QVMenuText::kPhotoMenuRotate90DegreesCW,
       QVKeySequence::kRotate90DegreesCW(),
       {false, true, true}},
      {BRMenuView::kPhotoRotateCCW,
       QVMenuText::kPhotoMenuRotate90DegreesCCW,
       QVKeySequence::kRotate90DegreesCCW(),
       {false, true, true}},
      {BRMenuView::kPhotoEditCaptureDate, QVMenuText::kPhotoMenuEditCaptureDate, QKeySequence(), {false, true, true}},
      {BRMenuView::kPhotoSetLocationFromGPS,
       QVMenuText::kPhotoMenuSetLocationFromGPSCoordinates,
       QKeySequence(),
       {false, true, true}},
      {BRMenuView::kPhotoEmbedMetadata, QVMenuText::kPhotoMenuEmbedMetadata, QKeySequence(), {false, true, true}},
      {BRMenuView::kPhotoReadMetadata,
       QVMenuText::kPhotoMenuReadMetadataFromPhoto,
       QKeySequence(),
       {false, true, true}},
      {BRMenuView::kPhotoSaveMetadataPreset,
       QVMenuText::kPhotoMenuSaveMetadataPreset,
       QKeySequence(),
       {false, false, false}},
      {BRMenuView::kPhotoDeleteMetadataPreset,
       QVMenuText::kPhotoMenuDeleteMetadataPreset,
       QKeySequence(),
       {false, false, false}},
      {BRMenuView::kPhotoRefreshPreview, QVMenuText::kPhotoMenuRefreshPreview, QKeySequence(), {false, true, true}},
  };
  // The numbers are the photo indexes that select() takes, and the position of each list is its
  // Selection value.
  const QList<int> selections[] = {{}, {2}, {2, 3, 4}};
  for (int s = kNone; s <= kSeveral; ++s) {
    select(selections[s]);
    // Both menus are validated again on every pass, since their states would otherwise still be
    // those of the previous selection.
    validate(BRMenuView::kEdit);
    validate(BRMenuView::kPhoto);
    for (const ItemRow& row : edit) {
      QAction* item = menus()->action(row.id);
      ASSERT_NE(item, nullptr) << row.id;
      EXPECT_EQ(item->text(), row.text) << row.id;
      EXPECT_EQ(item->shortcut(), row.key) << row.id;
      EXPECT_EQ(item->isEnabled(), row.enabled[s]) << "Edit item " << row.id << " selection " << s;
    }
    for (const ItemRow& row : photo) {
      QMenu* sub = menus()->subMenu(row.id);
      // A submenu is represented in its parent by its menuAction(), which gives both kinds of row
      // one pointer to test for null. The title is still read from the menu itself.
      QAction* item = sub ? sub->menuAction() : menus()->action(row.id);
      ASSERT_NE(item, nullptr) << row.id;
      EXPECT_EQ(sub ? sub->title() : item->text(), row.text) << row.id;
      if (!sub) EXPECT_EQ(item->shortcut(), row.key) << row.id;
      EXPECT_EQ(enabled(row.id), row.enabled[s]) << "Photo item " << row.id << " selection " << s;
    }
  }
  // Typing in a text field disables the selection commands that act on the grid.
  QLineEdit field(&fBrowse->view);
  field.show();
  field.setFocus();
  QApplication::processEvents();
  // Some platforms do not give focus to a window that is not active. The checks are then skipped,
  // since they mean something only while the field really has the focus.
  if (QApplication::focusWidget() == &field) {
    validate(BRMenuView::kEdit);
    EXPECT_FALSE(enabled(BRMenuView::kEditSelectAll));
    EXPECT_FALSE(enabled(BRMenuView::kEditDeselect));
    EXPECT_TRUE(enabled(BRMenuView::kEditSelectNone));
  }
}

// Opening the Photo menu checks one photo's stars, label and flag; two photos check nothing.
TEST_F(BrowseMenus, TheSubmenusAreCheckedFromOnePhotosMarks) {
  // The marks are saved straight through the controller, so the menu has to read them from the
  // photo and cannot know them from an earlier menu command.
  ASSERT_EQ(controller().saveRating({photo(2)}, 3), 1);
  ASSERT_EQ(controller().saveLabel({photo(2)}, QStringLiteral("Red")), 1);
  ASSERT_EQ(controller().saveUserFlag({photo(2)}, kBrowserItemUserFlagLike), 1);
  // Collects the texts in menu order. Comparing the whole list with a single text also proves that
  // no second entry is checked.
  auto checked = [&](int submenu) {
    QStringList texts;
    for (QAction* action : menus()->subMenu(submenu)->actions())
      if (action->isChecked()) texts << action->text();
    return texts;
  };
  select({2});
  validate(BRMenuView::kPhoto);
  EXPECT_EQ(checked(BRMenuView::kPhotoRatingMenu), QStringList{QVMenuText::kRatingMenuStars3});
  EXPECT_EQ(checked(BRMenuView::kPhotoColorMenu), QStringList{QVMenuText::kColorMenuRed});
  EXPECT_EQ(checked(BRMenuView::kPhotoLikeMenu), QStringList{QVMenuText::kLikeMenuLike});
  select({2, 3});
  // The same menu still has its checks from photo 2, so this pass also shows that opening it again
  // clears them.
  validate(BRMenuView::kPhoto);
  EXPECT_TRUE(checked(BRMenuView::kPhotoRatingMenu).isEmpty());
  EXPECT_TRUE(checked(BRMenuView::kPhotoColorMenu).isEmpty());
}

// Pushing an edit enables Undo without the menu being opened; Undo takes it back and enables Redo.
TEST_F(BrowseMenus, UndoFollowsTheHistory) {
  select({4});
  // The rating is read from the catalogue beforehand, so the test does not depend on what photo 4
  // starts with.
  const int before = CatalogueMarks(photo(4)).rating;
  // The key goes to the window itself and not to a menu, so it works only if the shortcut is
  // active while the menus are closed.
  QTest::keyClick(&fBrowse->view, Qt::Key_5);
  ASSERT_EQ(CatalogueMarks(photo(4)).rating, 5) << "the key of five stars on the window";
  EXPECT_TRUE(enabled(BRMenuView::kEditUndo));
  // trigger() does nothing on a disabled action, so this step relies on Undo having been enabled
  // by the edit. It was the only edit, so undoing it empties the undo side and fills the redo
  // side.
  menus()->action(BRMenuView::kEditUndo)->trigger();
  EXPECT_EQ(CatalogueMarks(photo(4)).rating, before);
  EXPECT_FALSE(enabled(BRMenuView::kEditUndo));
  EXPECT_TRUE(enabled(BRMenuView::kEditRedo));
}

// The Settings menu: copy with a photo, paste once a copy is held, sync with two or more; the
// copy of one photo's settings pasted onto others and undone; the Photo menu's turn and its undo.
TEST_F(BrowseMenus, SettingsCommandsActOnTheSelection) {
  // Paste is disabled in all three columns because nothing has been copied yet, and the test
  // checks it again after the copy. Sync needs a target besides the source, so one photo is not
  // enough.
  struct Row {
    int id;
    QString text;
    bool enabled[3];
  } rows[] = {{BRMenuView::kSettingsResetAll, QVMenuText::kSettingsMenuResetAllSettings, {false, true, true}},
              {BRMenuView::kSettingsCopy, QVMenuText::kSettingsMenuCopySettings, {false, true, true}},
              {BRMenuView::kSettingsPaste, QVMenuText::kSettingsMenuPasteSettings, {false, false, false}},
              {BRMenuView::kSettingsSync, QVMenuText::kSettingsMenuSyncSettings, {false, false, true}},
              {BRMenuView::kSettingsSyncAll, QVMenuText::kSettingsMenuSyncAllSettings, {false, false, true}},
              {BRMenuView::kSettingsCreateVersion, QVMenuText::kSettingsMenuCreateVersion, {false, true, true}}};
  const QList<int> selections[] = {{}, {2}, {2, 3, 4}};
  for (int s = kNone; s <= kSeveral; ++s) {
    select(selections[s]);
    validate(BRMenuView::kSettings);
    for (const Row& row : rows) {
      ASSERT_NE(menus()->action(row.id), nullptr) << row.id;
      EXPECT_EQ(menus()->action(row.id)->text(), row.text);
      EXPECT_EQ(enabled(row.id), row.enabled[s]) << "Settings item " << row.id << " selection " << s;
    }
  }
  const QString source = settingscmdstest::GuidOf(photo(2));
  settingscmdstest::StoreSettings(source, settingscmdstest::MakeSettings({0.5f, 0.25f, false}));
  select({2});
  // Copy takes the settings of the photo selected at this moment. The selection moves to the
  // targets only afterwards, and the menu must be validated once more before Paste is enabled.
  menus()->action(BRMenuView::kSettingsCopy)->trigger();
  select({3, 4});
  validate(BRMenuView::kSettings);
  ASSERT_TRUE(enabled(BRMenuView::kSettingsPaste));
  int offered = 0;
  // The hook answers in place of the paste dialog: it receives the groups that can be pasted and
  // returns the chosen ones. It is static and captures a local by reference, so it is reset right
  // after use and cannot be called once that local is gone.
  BRController::sPasteDialogHook = [&offered](int available) {
    offered = available;
    return int(kQVSettingsDevelop);
  };
  menus()->action(BRMenuView::kSettingsPaste)->trigger();
  BRController::sPasteDialogHook = nullptr;
  // Both groups are offered but only Develop is chosen. The targets therefore get the vibrance of
  // 0.5, while their curve opacity reads 0.
  EXPECT_EQ(offered, kQVSettingsDevelop | kQVSettingsEffects);
  for (int i : {3, 4}) {
    const settingscmdstest::Edits got = settingscmdstest::ReadSettings(settingscmdstest::StoredSettings(settingscmdstest::GuidOf(photo(i))));
    EXPECT_FLOAT_EQ(got.vibrance, 0.5f);
    EXPECT_FLOAT_EQ(got.curveOpacity, 0);
  }
  // The paste onto two photos is a single step in the history, so one Undo clears the stored
  // settings of both.
  menus()->action(BRMenuView::kEditUndo)->trigger();
  for (int i : {3, 4}) EXPECT_TRUE(settingscmdstest::StoredSettings(settingscmdstest::GuidOf(photo(i))).isEmpty());

  // Reads a fresh copy from the service on each call, so it sees what was stored and not what the
  // grid holds. A failed read or an item that is not media gives 0, which is no valid orientation,
  // so the comparisons below fail instead of crashing.
  auto orientation = [&](int i) {
    QVExploreBaseItem* read = nullptr;
    QVExploreService::sharedInstance()->readCopy(photo(i), 0, &read);
    QVRef<QVExploreBaseItem> held(read);
    auto* media = dynamic_cast<QVExploreMediaItem*>(read);
    if (!media) return 0;
    QVExploreItemLocker lock(media);
    return int(media->orientation());
  };
  select({3});
  validate(BRMenuView::kPhoto);
  menus()->action(BRMenuView::kPhotoRotateCW)->trigger();
  // Orientations follow the EXIF numbering, where 1 is upright and 6 is a quarter turn clockwise.
  // Photo 4 is not selected and must stay at 1.
  EXPECT_EQ(orientation(3), 6);
  EXPECT_EQ(orientation(4), 1);
  menus()->action(BRMenuView::kEditUndo)->trigger();
  EXPECT_EQ(orientation(3), 1);
}

// The remappable keys of the quick edits: ids 181-195, their default keys, no key two entries share.
TEST_F(BrowseMenus, TheShortcutTableHasNoKeyTwice) {
  // Ids 187 and 192 are listed with an empty key on purpose: they are part of the table but have
  // no key by default.
  const std::pair<int, QKeySequence> table[] = {{181, QVKeySequence::kClearStars()},
                                                {182, QVKeySequence::kStars1()},
                                                {183, QVKeySequence::kStars2()},
                                                {184, QVKeySequence::kStars3()},
                                                {185, QVKeySequence::kStars4()},
                                                {186, QVKeySequence::kStars5()},
                                                {187, QKeySequence()},
                                                {188, QVKeySequence::kRed()},
                                                {189, QVKeySequence::kYellow()},
                                                {190, QVKeySequence::kGreen()},
                                                {191, QVKeySequence::kBlue()},
                                                {192, QKeySequence()},
                                                {193, QVKeySequence::kLike()},
                                                {194, QVKeySequence::kDislike()},
                                                {195, QVKeySequence::kClearLikeDislike()}};
  for (const auto& row : table)
    EXPECT_EQ(QVShortcutManager::instance()->keySequenceForKey(row.first), row.second) << row.first;
  // One set serves all the menus, so a key used in two different menus is found as well as one
  // used twice in the same menu.
  QSet<QString> seen;
  for (QMenu* menu : menus()->menusInBarOrder())
    for (QAction* action : browsetest::MenuBarHost::AllActions(menu)) {
      // Many entries have no key, and their empty sequences would all count as the same one.
      if (action->shortcut().isEmpty()) continue;
      const QString key = action->shortcut().toString();
      EXPECT_FALSE(seen.contains(key)) << key.toStdString() << " twice (" << action->text().toStdString() << ")";
      seen.insert(key);
    }
}

// The menu builders' edge cases: what each entry carries and which one a record checks.
TEST(BrowseMenuBuilders, RatingAndColourMenusCarryTheirValuesAndFollowARecord) {
  auto checkedTexts = [](QMenu& menu) {
    QStringList texts;
    for (QAction* action : menu.actions())
      if (action->isChecked()) texts << action->text();
    return texts;
  };
  QVExploreMetadataProperties* three = new QVExploreMetadataProperties();
  three->setRating(3);
  QVExploreMetadataProperties* zero = new QVExploreMetadataProperties();
  zero->setRating(0);
  // In editing mode the record's rating is checked, while in filter mode the record is ignored.
  // Editing with no record and editing with a rating of 0 both leave every entry unchecked.
  struct Row {
    const char* what;
    QVExploreMetadataProperties* record;
    bool editing;
    QStringList checked;
  } rows[] = {{"editing, rated 3", three, true, {QVMenuText::kRatingMenuStars3}},
              {"editing, no record", nullptr, true, {}},
              {"editing, rated 0: the clear entry shows no check", zero, true, {}},
              {"filter, rated 3: nothing checked", three, false, {}}};
  for (const Row& row : rows) {
    QMenu menu;
    BRUtils::populateRatingMenu(&menu, nullptr, nullptr, row.record, row.editing, row.editing);
    // Six entries are the clear entry at index 0 and the five star entries after it, so the index
    // of an entry is also its number of stars. The lookups below with at(n) depend on that.
    ASSERT_EQ(menu.actions().size(), 6) << row.what;
    EXPECT_EQ(checkedTexts(menu), row.checked) << row.what;
    QAction* first = menu.actions().first();
    // When editing, the clear entry cannot be checked at all, which is why a rating of 0 shows no
    // mark. In filter mode it can be.
    EXPECT_EQ(first->isCheckable(), !row.editing) << row.what;
    EXPECT_EQ(first->property(BRUtils::kStarsPropertyName).toInt(), 0) << row.what << ": a missing property reads 0";
    for (int n = 1; n <= 5; ++n) EXPECT_EQ(menu.actions().at(n)->property(BRUtils::kStarsPropertyName).toInt(), n);
    // Only the editing menu carries the star keys. A filter menu with the same keys would compete
    // with it for them.
    EXPECT_EQ(menu.actions().at(3)->shortcut(), row.editing ? QVKeySequence::kStars3() : QKeySequence()) << row.what;
    BRUtils::updateRatingMenu(&menu, row.record);
    // Updating with the same record must leave the checks as populating set them. Filter menus are
    // left out of this comparison.
    if (row.editing) EXPECT_EQ(checkedTexts(menu), row.checked) << row.what << " (updated)";
  }
  QMenu colors;
  auto* red = new QVExploreMetadataProperties();
  red->setLabel(QStringLiteral("Red"));
  BRUtils::populateColorMenu(&colors, nullptr, nullptr, red, true, true);
  ASSERT_EQ(colors.actions().size(), 6);
  // The first colour entry carries the word "None" as its label, unlike the clear entry of the
  // rating menu, whose value simply reads as 0.
  EXPECT_EQ(colors.actions().first()->property(BRUtils::kLabelPropertyName).toString(), QStringLiteral("None"));
  EXPECT_EQ(checkedTexts(colors), QStringList{QVMenuText::kColorMenuRed});
  EXPECT_EQ(BRUtils::colorShortcut(QStringLiteral("Red")), QVKeySequence::kRed());
  // The lookup is case sensitive: "Red" has a key, "red" gives an empty sequence.
  EXPECT_TRUE(BRUtils::colorShortcut(QStringLiteral("red")).isEmpty());
  EXPECT_EQ(BRUtils::trFilterPanePresetDisplayName(QStringLiteral("Liked")), QStringLiteral("Liked"));
  // A name that differs from a preset only by a trailing space comes back unchanged, with the
  // space kept.
  EXPECT_EQ(BRUtils::trFilterPanePresetDisplayName(QStringLiteral("Liked ")), QStringLiteral("Liked "));
  // The records are reference counted and given back with Release, not delete. This comes last
  // because the rows and the colour menu use them up to here.
  red->Release();
  three->Release();
  zero->Release();
}

// A key a later action claims is reported and left off that action; the first keeps it.
TEST(ShortcutManager, ALaterClaimOfATakenKeyLosesIt) {
  QAction first(QStringLiteral("first"));
  QAction later(QStringLiteral("later"));
  first.setShortcut(QKeySequence(Qt::Key_F9));
  later.setShortcut(QKeySequence(Qt::Key_F9));
  // The order of these two calls decides who keeps the key. Both actions already have F9 set, and
  // it is attaching the second one that takes it off again.
  QVShortcutManager::instance()->attachShortcutKey(&first, 901);
  QVShortcutManager::instance()->attachShortcutKey(&later, 902);
  EXPECT_EQ(first.shortcut(), QKeySequence(Qt::Key_F9));
  EXPECT_TRUE(later.shortcut().isEmpty());
  // The manager's own table must agree with the action: id 901 still answers F9 after the second
  // claim was turned down.
  EXPECT_EQ(QVShortcutManager::instance()->keySequenceForKey(901), QKeySequence(Qt::Key_F9));
}

}  // namespace
