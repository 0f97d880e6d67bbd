// The edit controller's Create Preset: the open photo's settings, the parts chosen, kept as a new
// preset of the preset store in one undoable step; the preset then applies like any stored one.
// The form asks a name with a visible character and a part before OK. The preset browser lists the
// store again at the save, its undo and its redo, a hover on it ended first; with no preset left
// it says how one is made.
#include <gtest/gtest.h>

#include <QDialogButtonBox>
#include <QPushButton>

#include "EditModuleSupport.h"
#include "HMConstants.h"
#include "KTZUndoStack.h"
#include "PCController.h"
#include "PCSavePresetDialog.h"
#include "PCStackCtrlr.h"
#include "PCStackDocCtrlr.h"
#include "QVCoreStackBundleColorTone.h"
#include "QVCoreStackItem.h"
#include "QVCoreStackSettingsFlags.h"
#include "QVNDPresetWrapper.h"
#include "QVNDService.h"

namespace {

using editmoduletest::ModuleTest;

QVCoreStackItem* PresetTone(PCStackDocCtrlr* doc) {
  return doc->targetStackCtrlr()->colorToneBundle()->stackItemAtIndex(0);
}

// The stored presets' names and ids.
QList<std::pair<QString, QString>> StoredPresets() {
  QList<QVNDPresetWrapper*> stored;
  EXPECT_EQ(QVNDService::sharedInstance()->getPresetsCopy(stored), 0);
  QList<std::pair<QString, QString>> out;
  for (QVNDPresetWrapper* preset : stored) {
    out.append({preset->name(), preset->uuid()});
    preset->Release();
  }
  return out;
}

// A preset browser that counts what it is asked.
class CountingPresets : public KTZPresetBrowser {
 public:
  void setColorProfileName(const QString&) override {}
  QString colorProfileName() const override { return QString(); }
  bool enterPresetCategory(int, const QVExploreKey&) override { return false; }
  QVExploreKey currentCategory() const override { return QVExploreKey(); }
  int reloadPresets() override {
    ++reloads;
    return int(StoredPresets().size());
  }
  void endHoverPreview(bool) override { ++hoverEnds; }
  void setNoticeText(const QString& text) override { notice = text; }
  int reloads = 0, hoverEnds = 0;
  QString notice;
};

class SavePreset : public ModuleTest {};

TEST_F(SavePreset, TheSettingsKeptAsAPresetApplyAgainAndUndoTakesThePresetAway) {
  KTZRunInfo run;
  run.personalityID = HMConstants::kQVKTZPluginIDDevelop;
  AddPhoto(run, Photo("look.jpg"), false);
  ASSERT_EQ(module->activate(run), 0);
  ASSERT_TRUE(WaitForLoads());
  PCController* controller = module->controller();
  PCStackDocCtrlr* doc = controller->pcDocCtrlr();
  ASSERT_NE(doc, nullptr);
  PresetTone(doc)->setParamFloat(CFSTR("ToneEnhancerContrast"), 0.5f);
  KTZUndoStack* history = controller->undoStack();
  CountingPresets browser;
  host->presets = &browser;
  // Cancelled, or without a name or a part: nothing kept.
  const struct {
    bool ok;
    const char* name;
    int32_t parts;
  } refused[] = {{false, "Punch", kQVSettingsDevelop}, {true, "  ", kQVSettingsDevelop}, {true, "Punch", 0}};
  for (const auto& r : refused) {
    controller->askSavePreset = [&](int32_t, PCSavePresetDialog::Answer& answer) {
      answer.name = QString::fromUtf8(r.name);
      answer.parts = r.parts;
      return r.ok;
    };
    const int steps = history->index();
    controller->savePhotoSettingsAsPreset();
    EXPECT_EQ(history->index(), steps) << r.name;
    EXPECT_TRUE(StoredPresets().isEmpty()) << r.name;
  }
  int32_t offered = 0;
  controller->askSavePreset = [&](int32_t available, PCSavePresetDialog::Answer& answer) {
    offered = available;
    answer.name = QStringLiteral(" Punch ");
    answer.parts = kQVSettingsDevelop;
    return true;
  };
  controller->savePhotoSettingsAsPreset();
  EXPECT_NE(offered & kQVSettingsDevelop, 0) << "the parts the layer holds are offered";
  EXPECT_EQ(history->undoText(), QStringLiteral("Save Preset 'Punch'"));
  EXPECT_EQ(browser.reloads, 1) << "the browser lists the new preset at once";
  EXPECT_TRUE(browser.notice.isEmpty());
  const auto stored = StoredPresets();
  ASSERT_EQ(stored.size(), 1);
  EXPECT_EQ(stored[0].first, QStringLiteral("Punch"));
  // Applied to the photo at other settings, it brings the contrast back.
  PresetTone(doc)->setParamFloat(CFSTR("ToneEnhancerContrast"), -0.4f);
  ASSERT_EQ(controller->applyPreset(stored[0].second), 0);
  EXPECT_FLOAT_EQ(PresetTone(doc)->paramFloat(CFSTR("ToneEnhancerContrast")), 0.5f);
  history->undo();
  EXPECT_FLOAT_EQ(PresetTone(doc)->paramFloat(CFSTR("ToneEnhancerContrast")), -0.4f);
  // Undo takes the preset away, redo keeps it again under the same id.
  history->undo();
  EXPECT_TRUE(StoredPresets().isEmpty());
  EXPECT_EQ(browser.reloads, 2) << "the undone preset's cell goes at once";
  EXPECT_TRUE(browser.notice.contains(QStringLiteral("Create Preset"))) << "an empty tab says how a preset is made";
  EXPECT_GE(browser.hoverEnds, 2);
  history->redo();
  EXPECT_EQ(StoredPresets(), stored);
  EXPECT_EQ(browser.reloads, 3);
  module->deactivate(run, kKTZExitModeCancel);
  host->presets = nullptr;
}

TEST_F(SavePreset, TheFormWaitsForANameAndAPart) {
  PCSavePresetDialog dialog(kQVSettingsDevelop | kQVSettingsCrop);
  EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Create Preset"));
  QPushButton* ok = dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
  ASSERT_NE(ok, nullptr);
  EXPECT_FALSE(ok->isEnabled()) << "no name yet";
  dialog.nameEdit()->setText(QStringLiteral("  "));
  EXPECT_FALSE(ok->isEnabled()) << "blanks are no name";
  dialog.nameEdit()->setText(QStringLiteral(" Warm "));
  EXPECT_TRUE(ok->isEnabled());
  EXPECT_EQ(dialog.presetName(), QStringLiteral("Warm"));
  EXPECT_EQ(dialog.settingsFlags(), kQVSettingsDevelop | kQVSettingsCrop) << "the held parts ticked at first";
  for (QCheckBox* box : dialog.findChildren<QCheckBox*>()) box->setChecked(false);
  EXPECT_FALSE(ok->isEnabled()) << "no part";
}

}  // namespace
