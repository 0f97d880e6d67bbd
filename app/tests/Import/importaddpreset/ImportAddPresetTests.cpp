// The import dialog's Develop Preset pane: the popup of preset categories and presets (a category
// no choice, "None" a reset), the switch into the import's parameters, an id no longer stored,
// the previous-edit box of a tethered download, and its kept state.
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QMenu>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QToolButton>

#include "BRImportAddPresetPane.h"
#include "BRImportParams.h"
#include "BRImportPreset.h"
#include "BRImportPrefs.h"
#include "IAddPhotosPrefs.h"
#include "QVNDPresetCategory.h"
#include "QVNDPresetWrapper.h"
#include "QVNDService.h"
#include "QVNDServiceParams.h"

namespace {

// These tests drive the Develop Preset pane against a preset store of their own. The fixture fills
// a fresh store with one user category holding two presets, and the tests refer to these by their
// ids. State goes into a pane through choose, setParams or setUIPrefs and is read back with
// getParams or getUIPrefs, mostly into a new record so that no earlier value can pass for a
// result. The store has to be initialized before a pane is built or a preset chosen.
class ImportAddPreset : public ::testing::Test {
 protected:
  void SetUp() override {
    // The service is a shared instance, so what an earlier test left in it is dropped before it is
    // pointed at this test's directory.
    QVNDService::sharedInstance()->resetForTesting();
    QVRef<QVNDServiceParams> service(new QVNDServiceParams());
    service->fDatastoreLocation = QVQtPath(fDir.path() + "/NDService");
    ASSERT_EQ(QVNDService::sharedInstance()->initialize(service.get()), 0);
    QVRef<QVNDPresetCategory> category(new QVNDPresetCategory());
    category->setUsage(QVNDPresetCategory::kUsagePreset);
    category->setUuid("cat-Looks");
    category->setName("Looks");
    category->setType(QVNDPresetCategory::kTypeUser);
    // A fatal failure here ends SetUp, and gtest then skips the test body.
    ASSERT_EQ(QVNDService::sharedInstance()->saveCategory(category.get(), QString()), 0);
    // Saved as Warm then Cool, the reverse of the order the popup is expected to show. Each id
    // comes from the name, so Warm is stored as "preset-Warm".
    for (const QString name : {"Warm", "Cool"}) {
      QVRef<QVNDPresetWrapper> preset(new QVNDPresetWrapper(QByteArray("settings of ") + name.toUtf8(), QString()));
      preset->setUsage(QVNDPresetCategory::kUsagePreset);
      preset->setUuid("preset-" + name);
      preset->setName(name);
      preset->setCategories({"cat-Looks"});
      ASSERT_EQ(QVNDService::sharedInstance()->savePreset(preset.get(), false, QString()), 0);
    }
  }
  // Runs before fDir is destroyed, so the service is shut down while its datastore directory still
  // exists.
  void TearDown() override {
    QVNDService::shutdown();
    QVNDService::sharedInstance()->resetForTesting();
  }
  QTemporaryDir fDir;
};

// The menu's rows as "name" and "category(rows)".
QStringList Rows(QMenu* menu) {
  QStringList rows;
  for (QAction* action : menu->actions()) {
    if (action->isSeparator()) continue;
    rows << (action->menu() ? action->text() + "(" + Rows(action->menu()).join(",") + ")" : action->text());
  }
  return rows;
}

}  // namespace

TEST_F(ImportAddPreset, ThePopupListsCategoriesAndTheirPresets) {
  BRImportAddPresetPane pane;
  EXPECT_EQ(pane.headerName(), "Develop Preset");
  EXPECT_EQ(pane.buttonText(), "None");
  EXPECT_FALSE(pane.onOffChecked());
  // Looks for the one row instead of comparing the whole list, so other categories in the popup do
  // not matter.
  EXPECT_TRUE(Rows(pane.presetsMenu()).contains("Looks(Cool,Warm)")) << Rows(pane.presetsMenu()).join(" ").toStdString();
  EXPECT_EQ(Rows(pane.presetsMenu()).first(), "None");
  QSignalSpy changed(&pane, &BRImportAddPresetPane::paramsChanged);
  ASSERT_TRUE(pane.choose("preset-Warm"));
  EXPECT_EQ(changed.count(), 1);
  EXPECT_EQ(pane.buttonText(), "Warm");
  EXPECT_EQ(pane.presetId(), "preset-Warm");
  EXPECT_FALSE(pane.choose("cat-Looks")) << "a category is no choice";
  EXPECT_EQ(pane.presetId(), "preset-Warm");
  // "None" resets at once.
  pane.presetsMenu()->actions().first()->trigger();
  EXPECT_EQ(pane.buttonText(), "None");
  EXPECT_TRUE(pane.presetId().empty());
  // One signal from choosing Warm and one from "None"; the refused category added none.
  EXPECT_EQ(changed.count(), 2);
}

TEST_F(ImportAddPreset, TheSwitchDecidesWhatTheImportCarries) {
  BRImportAddPresetPane pane;
  pane.choose("preset-Cool");
  QVRef<BRImportParams> off(new BRImportParams());
  pane.getParams(off.get());
  // Cool is still chosen in the pane; with the switch off neither its id nor the flag reaches the
  // record.
  EXPECT_TRUE(off->presetId.empty());
  EXPECT_FALSE(off->photoSettingsEnabled);
  pane.setOnOffChecked(true);
  QVRef<BRImportParams> on(new BRImportParams());
  pane.getParams(on.get());
  EXPECT_EQ(on->presetId, "preset-Cool");
  EXPECT_TRUE(on->photoSettingsEnabled);
  // From a preset with an id and the flag off: the switch ends off (the flag last).
  QVRef<BRImportParams> stored(new BRImportParams());
  stored->presetId = "preset-Warm";
  stored->photoSettingsEnabled = false;
  BRImportAddPresetPane shown;
  shown.setParams(stored.get(), true);
  EXPECT_EQ(shown.buttonText(), "Warm");
  EXPECT_FALSE(shown.onOffChecked());
  // An id no longer stored: "None", and the import carries none.
  stored->presetId = "preset-Gone";
  stored->photoSettingsEnabled = true;
  shown.setParams(stored.get(), true);
  EXPECT_EQ(shown.buttonText(), "None");
  // The flag was stored as true, so the missing id is not explained by a record that had presets
  // turned off.
  QVRef<BRImportParams> read(new BRImportParams());
  shown.getParams(read.get());
  EXPECT_TRUE(read->presetId.empty());
}

TEST_F(ImportAddPreset, ThePreviousEditBoxIsATetheredDownloadsOnly) {
  BRImportAddPresetPane pane;
  pane.setOnOffChecked(true);
  // The pane is never shown, so isVisible would be false either way; isHidden tells whether the
  // box itself was put away.
  EXPECT_TRUE(pane.useSettingsFromLastEdit()->isHidden());
  pane.useSettingsFromLastEdit()->setChecked(true);
  QVRef<BRImportParams> plain(new BRImportParams());
  pane.getParams(plain.get());
  EXPECT_FALSE(plain->useSettingsFromLastEdit) << "not offered: not carried";
  pane.enableInheritSettings(true);
  EXPECT_FALSE(pane.useSettingsFromLastEdit()->isHidden());
  // The box was ticked while hidden and keeps its tick, so offering it disables the preset button
  // at once.
  EXPECT_FALSE(pane.presetsButton()->isEnabled());
  pane.useSettingsFromLastEdit()->setChecked(false);
  EXPECT_TRUE(pane.presetsButton()->isEnabled());
  pane.useSettingsFromLastEdit()->setChecked(true);
  QVRef<BRImportParams> tethered(new BRImportParams());
  pane.getParams(tethered.get());
  EXPECT_TRUE(tethered->useSettingsFromLastEdit);
}

TEST_F(ImportAddPreset, TheStateComesBack) {
  QVRef<BRImportPreset> kept(new BRImportPreset());
  BRImportPrefs prefs(kept.get());
  {
    BRImportAddPresetPane pane;
    pane.choose("preset-Warm");
    pane.setOnOffChecked(true);
    pane.setExpanded(false);
    pane.getUIPrefs(&prefs);
  }
  BRImportAddPresetPane again;
  again.setUIPrefs(&prefs);
  EXPECT_EQ(again.presetId(), "preset-Warm");
  EXPECT_EQ(again.buttonText(), "Warm");
  EXPECT_TRUE(again.onOffChecked());
  EXPECT_FALSE(again.isExpanded());
}
