// The main window's strip's context menu and metadata actions over the real catalogue and the
// browse module: the menu as data (entries, texts, enabled per selection), the rating, label and
// like each one command on the browse module's undo stack reaching the selected photos (undone
// again), acting on the most selected one only, no menu without an active module, the selected
// photos to the trash, and a drag inside the strip reordering the grid.
#include <gtest/gtest.h>

#include <QAction>
#include <QFileInfo>
#include <QHash>
#include <QMenu>
#include <QSignalSpy>

#include <memory>

#include "BRController.h"
#include "BREditMetaDataMsg.h"
#include "BRFileOpUndoCmdProxy.h"
#include "BRGridController.h"
#include "BRModelAdaptor.h"
#include "BRPlugin.h"
#include "BRUtils.h"
#include "BrowseFixtures.h"
#include "HMSettings.h"
#include "KTZPluginBase.h"
#include "KTZPluginInterface.h"
#include "KTZUndoStack.h"
#include "QVExploreMetadataLocker.h"
#include "QVExploreService.h"
#include "QVExploreSortParams.h"
#include "QVMenuText.h"
#include "SettingsTestSupport.h"
#include "StripBrowse.h"
#include "ZarvoFilmstripController.h"
#include "ZarvoMessageBox.h"

namespace {

using viewswitchtest::StripBrowse;

class StripMenu : public viewswitchtest::StripTest {
 protected:
  void SetUp() override {
    StripTest::SetUp();
    HMSettings::sharedInstance()->setBrowseDoAutoAdvance(false);
    undo()->clear();
  }
  void TearDown() override {
    undo()->clear();
    BRPlugin::sharedInstance()->testController = nullptr;
    StripTest::TearDown();
  }
  static KTZUndoStack* undo() { return BRPlugin::sharedInstance()->undoStack(); }
  // The photo's rating, label and like flag as the catalogue holds them now (the marks kept on
  // its item, which an edit writes).
  struct Marks {
    int rating = -1;
    QString label;
    int flag = -1;
  };
  static Marks marksOf(BRController&, const QVExploreKey& key) {
    Marks marks;
    int rc = 0;
    QVExploreMetadataProperties* record =
        BREditMetaDataMsg::itemRecordCopy(QVExploreService::sharedInstance(), key, &rc);
    EXPECT_EQ(rc, 0);
    if (!record) return marks;
    {
      QVExploreMetadataLocker lock(record);
      marks.rating = record->rating();
      marks.label = record->label();
      marks.flag = record->userFlag();
    }
    record->Release();
    return marks;
  }
  // The actions of a menu by their entry number.
  static QMap<int, QAction*> entries(QMenu* menu) {
    QMap<int, QAction*> out;
    for (QAction* action : menu->actions()) {
      const QVariant entry = action->property(HMFilmstrip::kEntryProperty);
      if (entry.isValid()) out.insert(entry.toInt(), action);
    }
    return out;
  }
  // The action of a sub-menu whose property name has value.
  static QAction* subEntry(QAction* menu, const char* property, const QVariant& value) {
    for (QAction* action : menu->menu()->actions())
      if (action->property(property) == value) return action;
    return nullptr;
  }
  static QAction* subEntry(QAction* menu, const QString& text) {
    for (QAction* action : menu->menu()->actions())
      if (action->text() == text) return action;
    return nullptr;
  }
};

QVExploreKey Folder(BRController& controller) {
  for (const QVExploreKey& key : controller.gridController()->keys())
    if (controller.browseModel()->isContainer(key)) return key;
  return QVExploreKey();
}

// The menu as data: every entry present in order with its text; the module commands no module
// carries yet disabled; the rating, colour and like menus enabled for a selection with a photo
// (also beside a folder), not for a folder alone; the capture date never beside a folder.
TEST_F(StripMenu, TheMenuAsData) {
  StripBrowse browse;
  BRController& controller = *browse.controller;
  BRPlugin::sharedInstance()->testController = &controller;
  ASSERT_EQ(controller.openPath(QVQtPath(fRoot, true)), 0);
  HMFilmstrip* strip = browse.host.stripObject();
  const QList<QVExploreKey> photos = browsetest::PhotoKeys(controller);
  const QVExploreKey folder = Folder(controller);
  ASSERT_TRUE(folder.isValid());
  strip->selectPhoto(photos[2]);

  std::unique_ptr<QMenu> menu(strip->createContextMenu());
  ASSERT_NE(menu, nullptr);
  QMap<int, QAction*> items = entries(menu.get());
  const struct {
    int entry;
    const QString* text;
  } texts[] = {{HMFilmstrip::kResetAll, &QVMenuText::kSettingsMenuResetAllSettings},
               {HMFilmstrip::kCopySettings, &QVMenuText::kSettingsMenuCopySettings},
               {HMFilmstrip::kDelete, &QVMenuText::kEditMenuDelete},
               {HMFilmstrip::kCreatePanorama, &QVMenuText::kFileMenuCreatePanorama},
               {HMFilmstrip::kEditCaptureDate, &QVMenuText::kPhotoMenuEditCaptureDate},
               {HMFilmstrip::kRatingMenu, &QVMenuText::kRatingMenu},
               {HMFilmstrip::kColorMenu, &QVMenuText::kColorMenu},
               {HMFilmstrip::kLikeMenu, &QVMenuText::kLikeMenu}};
  for (const auto& row : texts) {
    ASSERT_TRUE(items.contains(row.entry)) << row.entry;
    EXPECT_EQ(items[row.entry]->text(), *row.text) << row.entry;
  }
  ASSERT_TRUE(items.contains(HMFilmstrip::kRotateMenu));
  EXPECT_EQ(items.lastKey(), int(HMFilmstrip::kRotateMenu)) << "the rotate menu ends the menu";
  EXPECT_LT(menu->actions().indexOf(items[HMFilmstrip::kResetAll]),
            menu->actions().indexOf(items[HMFilmstrip::kRatingMenu]));
  for (int entry = HMFilmstrip::kResetAll; entry <= HMFilmstrip::kEditCaptureDate; ++entry)
    if (items.contains(entry)) EXPECT_FALSE(items[entry]->isEnabled()) << "entry " << entry << " belongs to a module";
  EXPECT_FALSE(items[HMFilmstrip::kRotateMenu]->isEnabled());

  const struct {
    const char* what;
    QList<QVExploreKey> selection;
    bool metadata;
  } rows[] = {{"one photo", {photos[2]}, true},
              {"a folder and a photo", {folder, photos[1]}, true},
              {"a folder alone", {folder}, false}};
  for (const auto& row : rows) {
    strip->clearAndSetBrowserSelection(row.selection.first(), row.selection.mid(1));
    menu.reset(strip->createContextMenu());
    items = entries(menu.get());
    for (int entry : {HMFilmstrip::kRatingMenu, HMFilmstrip::kColorMenu, HMFilmstrip::kLikeMenu})
      EXPECT_EQ(items[entry]->isEnabled(), row.metadata) << row.what << " entry " << entry;
    EXPECT_FALSE(items[HMFilmstrip::kEditCaptureDate]->isEnabled()) << row.what;
  }

  // The single photo's marks are checked in its menus.
  strip->selectPhoto(photos[4]);  // p05: five stars, purple... as the fixture wrote them
  const int rating = marksOf(controller, photos[4]).rating;
  menu.reset(strip->createContextMenu());
  items = entries(menu.get());
  QAction* checked = subEntry(items[HMFilmstrip::kRatingMenu], BRUtils::kStarsPropertyName, rating);
  ASSERT_NE(checked, nullptr);
  EXPECT_TRUE(checked->isChecked());

  // Without an active module there is no menu.
  strip->setActivePlugin(nullptr, nullptr, nullptr);
  EXPECT_EQ(strip->createContextMenu(), nullptr);
}

// Rating, label and like from the menu: each one command on the browse module's stack reaching
// every selected photo; undo puts the old marks back; "None" clears the label.
TEST_F(StripMenu, MetadataActionsAreOneCommandEach) {
  StripBrowse browse;
  BRController& controller = *browse.controller;
  BRPlugin::sharedInstance()->testController = &controller;
  ASSERT_EQ(controller.openPath(QVQtPath(fRoot, true)), 0);
  HMFilmstrip* strip = browse.host.stripObject();
  ASSERT_EQ(strip->undoStack(), undo()) << "the browse module's stack while browse is active";
  const QList<QVExploreKey> photos = browsetest::PhotoKeys(controller);
  strip->clearAndSetBrowserSelection(photos[0], {photos[6]});
  const Marks before0 = marksOf(controller, photos[0]);
  const Marks before6 = marksOf(controller, photos[6]);

  std::unique_ptr<QMenu> menu(strip->createContextMenu());
  ASSERT_NE(menu, nullptr);
  QMap<int, QAction*> items = entries(menu.get());
  struct Row {
    const char* what;
    QAction* action;
    int rating;
    QString label;
    int flag;
  };
  const Row rows[] = {
      {"three stars", subEntry(items[HMFilmstrip::kRatingMenu], BRUtils::kStarsPropertyName, 3), 3, QString(), -1},
      {"red", subEntry(items[HMFilmstrip::kColorMenu], BRUtils::kLabelPropertyName, QStringLiteral("Red")), -1,
       QStringLiteral("Red"), -1},
      {"like", subEntry(items[HMFilmstrip::kLikeMenu], QVMenuText::kLikeMenuLike), -1, QString(), 4},
      {"dislike", subEntry(items[HMFilmstrip::kLikeMenu], QVMenuText::kLikeMenuDislike), -1, QString(), 2},
      {"no label", subEntry(items[HMFilmstrip::kColorMenu], BRUtils::kLabelPropertyName, QStringLiteral("None")), -1,
       QStringLiteral(""), -1},
  };
  // Each action: one command pushed; its undo puts the marks back (the browse history keeps one step).
  QSignalSpy pushed(undo(), &KTZUndoStack::undoCommandPushed);
  for (const Row& row : rows) {
    ASSERT_NE(row.action, nullptr) << row.what;
    pushed.clear();
    row.action->trigger();
    EXPECT_EQ(pushed.count(), 1) << row.what << ": one command";
    for (const QVExploreKey& key : {photos[0], photos[6]}) {
      const Marks now = marksOf(controller, key);
      if (row.rating >= 0) EXPECT_EQ(now.rating, row.rating) << row.what;
      if (!row.label.isNull()) EXPECT_EQ(now.label, row.label) << row.what;
      if (row.flag >= 0) EXPECT_EQ(now.flag, row.flag) << row.what;
    }
    ASSERT_TRUE(undo()->canUndo()) << row.what;
    undo()->undo();
    for (const auto& [key, before] : {std::pair{photos[0], before0}, std::pair{photos[6], before6}}) {
      const Marks now = marksOf(controller, key);
      EXPECT_EQ(now.rating, before.rating) << row.what << " undone";
      EXPECT_EQ(now.label, before.label) << row.what << " undone";
      EXPECT_EQ(now.flag, before.flag) << row.what << " undone";
    }
  }

  // Acting on the most selected photo only.
  strip->setMetadataChangesActOnMultiselect(false);
  EXPECT_EQ(strip->setSelectionRating(undo(), 1), 0);
  EXPECT_EQ(marksOf(controller, photos[0]).rating, 1);
  EXPECT_EQ(marksOf(controller, photos[6]).rating, before6.rating);
  EXPECT_EQ(strip->setSelectionColor(undo(), 99), 1005) << "a colour outside the list";
}

// A module that answers the strip's Delete entry (23) as told and counts its deletes.
class DeletingModule : public KTZPluginBase {
 public:
  int info(KTZPluginInfo&) override { return 0; }
  int startup(KTZHost*, KTZSettings*) override { return 0; }
  int shutdown() override { return 0; }
  int activate(KTZRunInfo&) override { return 0; }
  int deactivate(KTZRunInfo&, KTZExitMode) override { return 0; }
  void deletePhotos() override { ++deletes; }
  void menuItemEnabledState(KTZMenuItemStateMap& items) override {
    if (KTZMenuItemStatus* status = items.value(23)) status->enabled = canDelete;
  }
  bool canDelete = true;
  int deletes = 0;
};

// The menu's Delete entry is the active module's delete: on as the module answers, and chosen
// it asks the module once.
TEST_F(StripMenu, DeleteEntryAsksTheActiveModule) {
  StripBrowse browse;
  BRController& controller = *browse.controller;
  BRPlugin::sharedInstance()->testController = &controller;
  ASSERT_EQ(controller.openPath(QVQtPath(fRoot, true)), 0);
  HMFilmstrip* strip = browse.host.stripObject();
  const QList<QVExploreKey> photos = browsetest::PhotoKeys(controller);
  ASSERT_FALSE(photos.isEmpty());
  strip->selectPhoto(photos[0]);
  DeletingModule module;
  strip->setActivePlugin(&module, nullptr, nullptr);
  for (const bool can : {true, false}) {
    SCOPED_TRACE(can ? "the module can delete" : "the module cannot delete");
    module.canDelete = can;
    module.deletes = 0;
    std::unique_ptr<QMenu> menu(strip->createContextMenu());
    ASSERT_NE(menu, nullptr);
    QAction* remove = entries(menu.get()).value(HMFilmstrip::kDelete);
    ASSERT_NE(remove, nullptr);
    EXPECT_EQ(remove->text(), QVMenuText::kEditMenuDelete);
    EXPECT_EQ(remove->isEnabled(), can);
    if (can) remove->trigger();
    EXPECT_EQ(module.deletes, can ? 1 : 0);
  }
  strip->setActivePlugin(nullptr, nullptr, nullptr);
}

// A module that answers every entry of the strip as on and records the settings commands run.
class SettingsModule : public KTZPluginBase {
 public:
  int info(KTZPluginInfo&) override { return 0; }
  int startup(KTZHost*, KTZSettings*) override { return 0; }
  int shutdown() override { return 0; }
  int activate(KTZRunInfo&) override { return 0; }
  int deactivate(KTZRunInfo&, KTZExitMode) override { return 0; }
  void menuItemEnabledState(KTZMenuItemStateMap& items) override {
    for (KTZMenuItemStatus* status : items)
      if (status) status->enabled = true;
  }
  void resetAll() override { ran << "reset all"; }
  void resetDevelopPhotoSettings() override { ran << "develop"; }
  void resetEffectsPhotoSettings() override { ran << "effects"; }
  void resetSkyPhotoSettings() override { ran << "sky"; }
  void resetPortraitPhotoSettings() override { ran << "portrait"; }
  void resetRetouchingPhotoSettings() override { ran << "retouching"; }
  void resetLocalAdjustments() override { ran << "local"; }
  void resetLiquify() override { ran << "liquify"; }
  void resetCrop() override { ran << "crop"; }
  void resetText() override { ran << "text"; }
  void copyPhotoSettings() override { ran << "copy"; }
  void pastePhotoSettings() override { ran << "paste"; }
  void pastePhotoSettingsFromPrevious() override { ran << "previous"; }
  void createPhotoVersion() override { ran << "version"; }
  QStringList ran;
};

// Each settings entry of the menu is on as the active module answers and runs the module's own
// command of that name, once.
TEST_F(StripMenu, TheSettingsEntriesRunTheModulesCommands) {
  StripBrowse browse;
  BRController& controller = *browse.controller;
  BRPlugin::sharedInstance()->testController = &controller;
  ASSERT_EQ(controller.openPath(QVQtPath(fRoot, true)), 0);
  HMFilmstrip* strip = browse.host.stripObject();
  const QList<QVExploreKey> photos = browsetest::PhotoKeys(controller);
  ASSERT_FALSE(photos.isEmpty());
  strip->selectPhoto(photos[0]);
  SettingsModule module;
  strip->setActivePlugin(&module, nullptr, nullptr);
  const struct {
    int entry;
    const char* command;
  } rows[] = {{HMFilmstrip::kResetAll, "reset all"},
              {HMFilmstrip::kResetDevelop, "develop"},
              {HMFilmstrip::kResetEffects, "effects"},
              {HMFilmstrip::kResetSky, "sky"},
              {HMFilmstrip::kResetPortrait, "portrait"},
              {HMFilmstrip::kResetRetouching, "retouching"},
              {HMFilmstrip::kResetLocalAdjustments, "local"},
              {HMFilmstrip::kResetLiquify, "liquify"},
              {HMFilmstrip::kResetCrop, "crop"},
              {HMFilmstrip::kResetText, "text"},
              {HMFilmstrip::kCopySettings, "copy"},
              {HMFilmstrip::kPasteSettings, "paste"},
              {HMFilmstrip::kPasteFromPrevious, "previous"},
              {HMFilmstrip::kCreateVersion, "version"}};
  for (const auto& r : rows) {
    std::unique_ptr<QMenu> menu(strip->createContextMenu());
    ASSERT_NE(menu, nullptr);
    QAction* action = entries(menu.get()).value(r.entry);
    ASSERT_NE(action, nullptr) << r.command;
    EXPECT_TRUE(action->isEnabled()) << r.command;
    module.ran.clear();
    action->trigger();
    EXPECT_EQ(module.ran, QStringList{QString::fromLatin1(r.command)});
  }
  strip->setActivePlugin(nullptr, nullptr, nullptr);
}

// Delete hands the selected photos' files to the file operations' trash, the most selected one
// with the others (or alone), never a folder; a step on the given stack follows a success only.
TEST_F(StripMenu, DeleteHandsTheSelectedPhotosFilesToTheTrash) {
  StripBrowse browse;
  BRController& controller = *browse.controller;
  BRPlugin::sharedInstance()->testController = &controller;
  ASSERT_EQ(controller.openPath(QVQtPath(fRoot, true)), 0);
  HMFilmstrip* strip = browse.host.stripObject();
  const QList<QVExploreKey> photos = browsetest::PhotoKeys(controller);
  const QVExploreKey folder = Folder(controller);
  ASSERT_TRUE(folder.isValid());
  ASSERT_GE(photos.size(), 7);
  QHash<QVExploreKey, QString> paths;
  for (const QVExploreKey& key : photos) paths.insert(key, controller.browseModel()->getObjectPathByID(key).path());
  // The one question before the Trash, answered yes.
  int asked = 0;
  ZarvoMessageBox::setResponder([&](const ZarvoMessageBoxRecord&) {
    ++asked;
    return QStringLiteral("Move to Trash");
  });
  KTZUndoStack stack;  // keeps every step (the browse module's keeps one)
  const struct {
    const char* what;
    QList<QVExploreKey> selection;  // the most selected first
    bool mostOnly;
    QList<QVExploreKey> trashed;
  } rows[] = {
      {"three photos", {photos[1], photos[0], photos[3]}, false, {photos[0], photos[1], photos[3]}},
      {"the most selected of three", {photos[4], photos[2], photos[5]}, true, {photos[4]}},
      {"a photo beside a folder", {photos[2], folder}, false, {photos[2]}},
      {"a folder alone", {folder}, false, {}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    strip->clearAndSetBrowserSelection(row.selection.first(), row.selection.mid(1));
    const int steps = stack.count();
    const int questions = asked;
    EXPECT_EQ(strip->deleteSelection(&stack, row.mostOnly), 0);
    if (row.trashed.isEmpty()) {
      EXPECT_EQ(asked, questions) << "nothing asked";
      EXPECT_EQ(stack.count(), steps);
      continue;
    }
    EXPECT_EQ(asked, questions + 1) << "one question";
    for (const QVExploreKey& key : row.selection)
      if (paths.contains(key))
        EXPECT_EQ(QFileInfo::exists(paths[key]), !row.trashed.contains(key)) << paths[key].toStdString();
    ASSERT_EQ(stack.count(), steps + 1) << "one step for the file operation";
    EXPECT_NE(dynamic_cast<const BRFileOpUndoCmdProxy*>(stack.command(steps)), nullptr);
  }
  // Without a stack the files still go, and nothing is pushed.
  strip->selectPhoto(photos[6]);
  const int steps = stack.count();
  EXPECT_EQ(strip->deleteSelection(nullptr, false), 0);
  EXPECT_FALSE(QFileInfo::exists(paths[photos[6]]));
  EXPECT_EQ(stack.count(), steps);
  ZarvoMessageBox::setResponder({});
}

// A drag inside the strip reorders the browse grid's folder as a drag in the grid does: the grid
// switches to the custom order with the photo moved; a drop onto one of the moved photos, and one
// while no browse runs, does nothing.
TEST_F(StripMenu, ADragInTheStripReordersTheGrid) {
  StripBrowse browse;
  BRController& controller = *browse.controller;
  BRPlugin::sharedInstance()->testController = &controller;
  ASSERT_EQ(controller.openPath(QVQtPath(fRoot, true)), 0);
  ZarvoFilmstripController* strip = browse.host.strip();
  const QList<QVExploreKey> photos = browsetest::PhotoKeys(controller);
  QSignalSpy pushed(undo(), &KTZUndoStack::undoCommandPushed);
  emit strip->browserItemOrderChange({photos[4]}, photos[1], true);
  EXPECT_EQ(pushed.count(), 1);
  EXPECT_EQ(controller.browseModel()->sortParams().sortType, int(QVExploreSortParams::kSortCustom));
  const QList<QVExploreKey> moved = browsetest::PhotoKeys(controller);
  ASSERT_GE(moved.size(), 5);
  EXPECT_EQ(moved[1], photos[4]);
  EXPECT_EQ(moved[2], photos[1]);
  EXPECT_EQ(strip->keys(), controller.gridController()->keys()) << "the strip follows the grid's new order";

  emit strip->browserItemOrderChange({photos[4], photos[2]}, photos[2], true);
  EXPECT_EQ(pushed.count(), 1) << "a drop onto one of the moved photos";
  BRPlugin::sharedInstance()->testController = nullptr;
  emit strip->browserItemOrderChange({photos[6]}, photos[0], true);
  EXPECT_EQ(pushed.count(), 1) << "no browse controller";
  EXPECT_EQ(browsetest::PhotoKeys(controller), moved);
}

}  // namespace
