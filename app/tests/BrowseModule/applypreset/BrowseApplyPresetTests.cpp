// Presets applied from the browse Settings menu: the Apply Preset submenu lists the stored
// presets by name, an entry applies its preset to the selected photos and Edit > Undo gives them
// their settings back; its Reset Settings asks first, then removes every setting of the selected
// photos, clears their processing errors, and is undone like any step.
#include <gtest/gtest.h>

#include "BrowseEditSupport.h"
#include "QVExplorePhoto.h"
#include "PresetTestSupport.h"
#include "ZarvoMessageBox.h"

namespace {

using namespace settingscmdstest;
using namespace presettest;

const Edits kPreset{0.6f, 0.3f, false};
const Edits kOwn{-0.2f, 0, true};


class BrowseApplyPreset : public browsetest::BrowseEditsTest {
 protected:
  void SetUp() override {
    BrowseEditsTest::SetUp();
    if (HasFatalFailure()) return;
    QVNDService::clearStoredSettingsForTesting();
    // Two presets, stored under names that sort the other way round from their ids.
    StorePreset(QStringLiteral("B-id"), QStringLiteral("Bright"), {HMConstants::currentNDESettingsKey()}, MakePreset(kPreset));
    StorePreset(QStringLiteral("A-id"), QStringLiteral("Warm"), {HMConstants::currentNDESettingsKey()}, MakePreset({0.1f, 0, false}));
  }
  void TearDown() override {
    ZarvoMessageBox::setResponder({});
    QVNDService::clearStoredSettingsForTesting();
    BrowseEditsTest::TearDown();
  }
  // The submenu as the user opens it: Settings first (its validation), then Apply Preset.
  QMenu* openPresets() {
    emit menus()->menu(BRMenuView::kSettings)->aboutToShow();
    QMenu* presets = menus()->subMenu(BRMenuView::kSettingsApplyPresetMenu);
    if (presets) emit presets->aboutToShow();
    return presets;
  }
  QAction* entry(QMenu* menu, const QString& text) {
    for (QAction* action : menu->actions())
      if (action->text() == text) return action;
    return nullptr;
  }
  QString guid(int i) { return GuidOf(photo(i)); }
};

TEST_F(BrowseApplyPreset, ThePresetOfTheMenuAppliesToTheSelectionAndUndoTakesItBack) {
  StoreSettings(guid(3), MakeSettings(kOwn));
  const QStringList targets{guid(2), guid(3)};
  const QMap<QString, QByteArray> before = DumpRecords(targets);
  select({});
  QMenu* presets = openPresets();
  ASSERT_NE(presets, nullptr);
  EXPECT_FALSE(presets->isEnabled()) << "nothing selected";
  select({2, 3});
  presets = openPresets();
  EXPECT_TRUE(presets->isEnabled());
  QStringList texts;
  for (QAction* action : presets->actions())
    if (!action->isSeparator()) texts << action->text();
  EXPECT_EQ(texts, (QStringList{"Bright", "Warm", "Reset Settings"}));
  QAction* bright = entry(presets, QStringLiteral("Bright"));
  ASSERT_NE(bright, nullptr);
  EXPECT_EQ(bright->property("presetId").toString(), QStringLiteral("B-id"));
  bright->trigger();
  for (const QString& g : targets) {
    const Edits got = ReadSettings(StoredSettings(g));
    EXPECT_FLOAT_EQ(got.vibrance, kPreset.vibrance);
    EXPECT_FLOAT_EQ(got.curveOpacity, kPreset.curveOpacity);
  }
  EXPECT_TRUE(StoredSettings(guid(4)).isEmpty()) << "a photo not selected is not touched";
  menus()->action(BRMenuView::kEditUndo)->trigger();
  EXPECT_EQ(DumpRecords(targets), before);
  menus()->action(BRMenuView::kEditRedo)->trigger();
  EXPECT_FLOAT_EQ(ReadSettings(StoredSettings(guid(2))).vibrance, kPreset.vibrance);
}

TEST_F(BrowseApplyPreset, ResetSettingsAsksThenClearsSettingsAndProcessingErrorsWithUndo) {
  // Photo 2 failed its processing once and holds settings; photo 3 holds settings too.
  {
    QVExploreBaseItem* read = nullptr;
    ASSERT_EQ(QVExploreService::sharedInstance()->readCopy(photo(2), 0, &read), 0);
    QVRef<QVExploreBaseItem> held(read);
    auto* failed = dynamic_cast<QVExplorePhoto*>(read);
    ASSERT_NE(failed, nullptr);
    {
      QVExploreItemLocker lock(failed);
      failed->setProcessingErrors(2);
      failed->setCorruptState(3);
    }
    ASSERT_EQ(QVExploreService::sharedInstance()->update(failed, 0, QString()), 0);
  }
  auto processing = [&](int i) {
    QVExploreBaseItem* read = nullptr;
    QVExploreService::sharedInstance()->readCopy(photo(i), 0, &read);
    QVRef<QVExploreBaseItem> held(read);
    auto* p = dynamic_cast<QVExplorePhoto*>(read);
    if (!p) return std::make_pair(-1, -1);
    QVExploreItemLocker lock(p);
    return std::make_pair(int(p->processingErrors()), int(p->corruptState()));
  };
  ASSERT_EQ(processing(2), std::make_pair(2, 3)) << "the catalogue keeps the processing record";
  for (int i : {2, 3}) StoreSettings(guid(i), MakeSettings(kOwn));
  StoreSettings(guid(3), QByteArray("other module"), QStringLiteral("resize"));
  const QStringList targets{guid(2), guid(3)};
  const QMap<QString, QByteArray> before = DumpRecords(targets);
  select({2, 3});
  QList<ZarvoMessageBoxRecord> asked;
  QString answer = QStringLiteral("Cancel");
  ZarvoMessageBox::setResponder([&](const ZarvoMessageBoxRecord& record) {
    asked.append(record);
    return answer;
  });
  openPresets();
  menus()->action(BRMenuView::kSettingsResetPreset)->trigger();
  ASSERT_EQ(asked.size(), 1);
  EXPECT_EQ(asked[0].title, QStringLiteral("Reset All"));
  EXPECT_EQ(DumpRecords(targets), before) << "Cancel changes nothing";
  EXPECT_EQ(processing(2), std::make_pair(2, 3));

  answer = QStringLiteral("OK");
  openPresets();
  menus()->action(BRMenuView::kSettingsResetPreset)->trigger();
  EXPECT_EQ(asked.size(), 2);
  // Every edit setting of both photos is gone; another module's record stays.
  EXPECT_EQ(DumpRecords(targets), (QMap<QString, QByteArray>{{guid(3) + "/resize", QByteArray("other module")}}));
  EXPECT_EQ(processing(2), std::make_pair(0, 0));
  menus()->action(BRMenuView::kEditUndo)->trigger();
  EXPECT_EQ(DumpRecords(targets), before);
}

}  // namespace
