// The preset browser's commands in the browse module: a preset overwritten with the parts of the
// selected photo's settings the user keeps (the browse history emptied once accepted), a
// category's preview picture rendered from the most-selected photo at most 800 pixels on a side,
// the browser's selected preset read, offered and deleted, and the browser following a rotate.
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QSignalSpy>
#include <QUndoCommand>

#include "BRNDMenuContext.h"
#include "BRPresetBrowserContextMenuContext.h"
#include "BrowseEditSupport.h"
#include "KTZUndoStack.h"
#include "PCUndoCmdRotateItem.h"
#include "PresetTestSupport.h"
#include "QVCoreStackSettingsFlags.h"
#include "ZarvoPresetBrowser.h"
#include "ZarvoPresetBrowserFacade.h"

namespace {

using namespace settingscmdstest;
using namespace presettest;

// Carries no redo or undo of its own, so pushing it makes the browse history one step longer and
// changes no photo or preset.
class Step : public QUndoCommand {
 public:
  Step() : QUndoCommand(QStringLiteral("Step")) {}
};

class PresetBrowserCommands : public browsetest::BrowseEditsTest {
 protected:
  // A fatal failure in the base SetUp ends only that function, so it is checked here before
  // anything relies on the catalogue. The browser is made first because the facade is built on its
  // raw pointer, and the host then gets the facade's raw pointer.
  void SetUp() override {
    BrowseEditsTest::SetUp();
    if (HasFatalFailure()) return;
    QVNDService::clearStoredSettingsForTesting();
    browser = std::make_unique<ZarvoPresetBrowser>(nullptr, 0);
    facade = std::make_unique<ZarvoPresetBrowserFacade>(browser.get(), nullptr);
    fBrowse->host.presets = facade.get();
  }
  // The host lets go of the facade before the base class takes the module down, and only then are
  // the facade and the browser under it destroyed. fBrowse may still be null when SetUp stopped
  // early.
  void TearDown() override {
    // The hook is static and captures locals of a test's loop by reference, so it must not outlive
    // the test.
    BRController::sUpdatePresetDialogHook = nullptr;
    if (fBrowse) fBrowse->host.presets = nullptr;
    QVNDService::clearStoredSettingsForTesting();
    BrowseEditsTest::TearDown();
    facade.reset();
    browser.reset();
  }
  QString guid(int i) { return GuidOf(photo(i)); }
  // Reads the stored preset back as edits. When there is no preset it gives -1 for both numbers,
  // which no row expects, so a lost preset fails the comparison instead of passing for default
  // settings.
  Edits PresetEdits(const QString& uuid) {
    QVNDPresetWrapper* read = nullptr;
    EXPECT_EQ(QVNDService::sharedInstance()->getPresetCopy(uuid, read), 0);
    QVRef<QVNDPresetWrapper> preset(read);
    return preset ? ReadSettings(preset->data()) : Edits{-1, -1, false};
  }
  int steps() { return BRPlugin::sharedInstance()->undoStack()->count(); }
  // A JPEG of that size in the shown folder, catalogued and listed by the grid.
  QVExploreKey Photo(const QString& name, int width, int height) {
    const QString path = fRoot + QLatin1Char('/') + name;
    QImage picture(width, height, QImage::Format_RGB32);
    picture.fill(QColor(200, 120, 40));
    EXPECT_TRUE(picture.save(path, "JPEG", 80));
    QVExploreKey key;
    EXPECT_EQ(QVExploreService::sharedInstance()->catalogFileSync(QVQtPath(path), &key), 0);
    // The grid takes up a new file some time after it is catalogued, so the key is returned only
    // once the grid lists it, or after 20 seconds with a failure. The checks are EXPECT since
    // ASSERT cannot be used in a function that returns a value.
    EXPECT_TRUE(apptest::WaitFor([&] { return grid()->indexOfKey(key) >= 0; }, 20000));
    return key;
  }
  std::unique_ptr<ZarvoPresetBrowser> browser;
  std::unique_ptr<ZarvoPresetBrowserFacade> facade;
};

TEST_F(PresetBrowserCommands, UpdateKeepsThePartsChosenAndEmptiesTheHistoryOnceAccepted) {
  const QString key = HMConstants::currentNDESettingsKey();
  // Photo 2 holds both a develop value (0.7) and an effects value (0.3), and the preset starts at
  // 0.1 and 0. Keeping develop alone must therefore give 0.7 and 0, while keeping every part gives
  // 0.7 and 0.3.
  StoreSettings(guid(2), MakeSettings({0.7f, 0.3f, false}));
  const struct {
    const char* what;
    QList<int> selection;
    const char* id;        // asked for; empty: the browser's selected preset
    const char* selected;  // the browser's selection
    int answer;            // the part chooser's (-1 cancels)
    int result;
    Edits preset;  // the preset's settings after
    bool historyEmptied;
  } rows[] = {
      {"nothing selected", {}, "U-id", "", kQVSettingsDevelop, 0, {0.1f, 0, false}, false},
      {"no preset named or selected", {2}, "", "", kQVSettingsDevelop, 1016, {0.1f, 0, false}, false},
      {"a photo without settings", {3}, "U-id", "", kQVSettingsDevelop, 1016, {0.1f, 0, false}, false},
      {"cancelled", {2}, "U-id", "", -1, 1007, {0.1f, 0, false}, false},
      {"develop kept, the browser's selection", {2}, "", "U-id", kQVSettingsDevelop, 0, {0.7f, 0, false}, true},
      {"every part kept", {2}, "U-id", "", kQVSettingsAll, 0, {0.7f, 0.3f, false}, true},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    // Stored anew for each row, because an accepted update overwrites it: without this, the last
    // row would start from the 0.7 left by the row before.
    StorePreset(QStringLiteral("U-id"), QStringLiteral("Update me"), {key}, MakePreset({0.1f, 0, false}));
    select(row.selection);
    browser->setSelectedPreset(QString::fromLatin1(row.selected));
    // Puts at least one step on the history in each row; on an empty history a count of 0
    // afterwards would not show that the update had emptied it.
    BRPlugin::sharedInstance()->pushUndoAction(new Step());
    const int before = steps();
    ASSERT_GT(before, 0);
    int offered = -1;
    BRController::sUpdatePresetDialogHook = [&](int available) {
      offered = available;
      return row.answer;
    };
    // The code alone does not tell an update from doing nothing: an empty selection also returns
    // 0. That is why the preset's values and the step count are compared as well.
    EXPECT_EQ(controller().updatePresetWithCurrentSettings(QString::fromLatin1(row.id)), row.result);
    const Edits after = PresetEdits(QStringLiteral("U-id"));
    EXPECT_FLOAT_EQ(after.vibrance, row.preset.vibrance);
    EXPECT_FLOAT_EQ(after.curveOpacity, row.preset.curveOpacity);
    EXPECT_EQ(steps(), row.historyEmptied ? 0 : before);
    if (row.result == 0 && !row.selection.isEmpty())
      EXPECT_EQ(offered & (kQVSettingsDevelop | kQVSettingsEffects), kQVSettingsDevelop | kQVSettingsEffects)
          << "the parts the photo's settings hold are offered";
  }
}

TEST_F(PresetBrowserCommands, ACategoryPreviewIsStoredAtMost800PixelsOnItsLongerSide) {
  const struct {
    const char* name;
    int width, height;
    // The longer side decides the scale: 4000 goes down to 800, a fifth, so 3000 becomes 600. The
    // 640 by 480 picture is already within the limit and must not be enlarged.
    QSize stored;
  } rows[] = {{"big.jpg", 4000, 3000, {800, 600}}, {"small.jpg", 640, 480, {640, 480}}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    const QString category = QStringLiteral("cat-") + QLatin1String(row.name);
    controller().setSelection({Photo(QLatin1String(row.name), row.width, row.height)}, true);
    EXPECT_EQ(controller().setPresetCategoryPreview(category), 0);
    QImage stored;
    EXPECT_EQ(QVNDService::sharedInstance()->categoryPreview(category, stored), 0);
    EXPECT_EQ(stored.size(), row.stored);
  }
  // A folder or nothing selected stores nothing.
  controller().setSelection({}, true);
  EXPECT_EQ(controller().setPresetCategoryPreview(QStringLiteral("cat-none")), 0);
  QImage none;
  // Reading a category without a picture also returns 0, so only the null image shows that nothing
  // was stored.
  EXPECT_EQ(QVNDService::sharedInstance()->categoryPreview(QStringLiteral("cat-none"), none), 0);
  EXPECT_TRUE(none.isNull());
  // The preset browser's context menu offers the command and reaches the controller.
  ASSERT_NE(controller().presetBrowserMenuContext(), nullptr);
  EXPECT_TRUE(controller().presetBrowserMenuContext()->setPresetCategoryPreviewCallback());
}

TEST_F(PresetBrowserCommands, TheSelectedPresetIsOfferedToTheMenusAndDeletedThroughTheBrowser) {
  select({2});
  // The selected photo has its settings from the start, so the change of both items from 0 to 1
  // further down comes from the browser's selection alone.
  StoreSettings(guid(2), MakeSettings({0.7f, 0, false}));
  const QList<int> ids = {kQVNDMenuItemUpdatePreset, kQVNDMenuItemDeletePreset};
  // The map holds raw pointers that belong to this lambda: it makes one status for each id, lets
  // the menu context fill them in, then copies each state out and deletes the status.
  auto states = [&] {
    NDMenuItemStatusMap items;
    for (int id : ids) items.insert(id, new NDMenuItemStatus());
    controller().ndMenuContext()->menuItemEnabledState(items);
    std::map<int, int32_t> out;
    for (auto it = items.begin(); it != items.end(); ++it) {
      out[it.key()] = it.value()->state;
      delete it.value();
    }
    return out;
  };
  EXPECT_TRUE(controller().selectedPreset().isEmpty());
  EXPECT_EQ(states(), (std::map<int, int32_t>{{kQVNDMenuItemUpdatePreset, 0}, {kQVNDMenuItemDeletePreset, 0}}));
  // No preset is stored under this id; the selection is handled as a plain id throughout the test.
  browser->setSelectedPreset(QStringLiteral("D-id"));
  EXPECT_EQ(controller().selectedPreset(), QStringLiteral("D-id"));
  EXPECT_EQ(controller().ndMenuContext()->selectedPreset(), QStringLiteral("D-id"));
  EXPECT_EQ(states(), (std::map<int, int32_t>{{kQVNDMenuItemUpdatePreset, 1}, {kQVNDMenuItemDeletePreset, 1}}));
  // The spy records only what is emitted after it is made, so it has to come before the callback
  // runs.
  QSignalSpy deleted(browser.get(), &ZarvoPresetBrowser::deletePresetRequested);
  controller().ndMenuContext()->deletePresetCallback()(controller().ndMenuContext());
  ASSERT_EQ(deleted.count(), 1);
  EXPECT_EQ(deleted.at(0).at(0).toString(), QStringLiteral("D-id"));
  EXPECT_TRUE(controller().selectedPreset().isEmpty()) << "a deleted preset is selected no more";
  controller().deleteSelectedPreset();
  EXPECT_EQ(deleted.count(), 1) << "nothing selected: nothing deleted";
}

TEST_F(PresetBrowserCommands, APhotosOriginalIsQueuedForTheBrowserAndAFolderIsRefused) {
  const struct {
    const char* what;
    QVExploreKey key;
    int result;
  } rows[] = {{"a photo", photo(2), 0}, {"a folder", fRootKey, 1016}};
  // Only the returned code is compared; the test does not wait for a picture to reach the browser.
  for (const auto& row : rows)
    EXPECT_EQ(controller().loadOriginalImageForPresetBrowser(row.key), row.result) << row.what;
}

TEST_F(PresetBrowserCommands, TheBrowserFollowsTheTurnOfThePhotoItPreviews) {
  select({3});
  const QByteArray turned = MakeSettings({0.2f, 0, false});
  QVQtCF::Ref<CFDataRef> data(QVQtCF::createData(turned));
  // The other photo comes first in the list and has a different orientation, so code that simply
  // took the first item would report 8 instead of 6.
  PCUndoCmdRotateItem other(guid(2));
  other.newOrientation = 8;
  PCUndoCmdRotateItem shown(guid(3));
  shown.setSettings(data.get());
  shown.newOrientation = 6;
  controller().updatePresetBrowserOrientation({other, shown});
  EXPECT_EQ(browser->previewPhotoGuid(), guid(3));
  // The test stores no settings for photo 3, so these bytes must have come from the rotate item.
  EXPECT_EQ(browser->previewPhotoSettings(), turned);
  EXPECT_EQ(browser->previewOrientation(), 6) << "the photo it previews, not another one turned with it";
}

}  // namespace
