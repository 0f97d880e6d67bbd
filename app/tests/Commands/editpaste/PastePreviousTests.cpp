// The edit controller's paste of the settings saved last ("LastPhotoSetting"): every part in sync
// mode onto the open photo and the strip's selection as one "Apply Settings" step, with Shift the
// parts asked for, nothing without a record the settings service holds.
#include <gtest/gtest.h>

#include <cmath>

#include "EditModuleSupport.h"
#include "HMConstants.h"
#include "HMSettings.h"
#include "KTZUndoStack.h"
#include "PCController.h"
#include "PCScratchDoc.h"
#include "PCStackCtrlr.h"
#include "PCStackDocCtrlr.h"
#include "QVCoreStackBundleColorTone.h"
#include "QVCoreStackItem.h"
#include "QVCoreStackSettingsFlags.h"
#include "QVExploreService.h"
#include "QVNDPresetWrapper.h"
#include "QVNDService.h"

namespace {

using editmoduletest::ModuleTest;

float PreviousContrast(PCStackDocCtrlr* doc) {
  return doc->targetStackCtrlr()->colorToneBundle()->stackItemAtIndex(0)->paramFloat(CFSTR("ToneEnhancerContrast"));
}

// The stored contrast of a catalogued photo; nan without a record.
float StoredContrast(const QVExploreKey& key) {
  QString guid;
  QVExploreService::sharedInstance()->guidForKey(key, &guid);
  QVNDPresetWrapper* stored = nullptr;
  QVNDService::sharedInstance()->getSettingForPhotoCopy(guid, HMConstants::currentNDESettingsKey(), false, stored);
  QVRef<QVNDPresetWrapper> held(stored);
  if (!stored) return std::nanf("");
  QVRef<PCStackDocCtrlr> doc;
  EXPECT_EQ(PCMakeScratchDoc(_QVRectF{0, 0, 64, 48}, stored->data(), doc), 0);
  return doc ? PreviousContrast(doc.get()) : std::nanf("");
}

// The strip's current photo and its selection.
class PreviousStrip : public KTZFilmstrip {
 public:
  void setCellStyle(const ZarvoBrowserTheme*) override {}
  const ZarvoBrowserTheme* getCellStyle() const override { return nullptr; }
  void setExpanded(bool) override {}
  bool isExpanded() const override { return true; }
  void horizontallyCenterSelection() override {}
  void setDisplayProfile(const QString&) override {}
  void selectionKeys(QVExploreKey& primary, QList<QVExploreKey>& keys) const override {
    primary = selected.value(0);
    keys = selected;
  }
  QList<QVExploreKey> selected;
};

class PastePrevious : public ModuleTest {};

TEST_F(PastePrevious, TheSettingsSavedLastGoOntoTheOpenPhotoAndTheSelection) {
  const QVExploreKey first = Photo("first.jpg"), open = Photo("open.jpg"), other = Photo("other.jpg");
  HMSettings::sharedInstance()->setLastPhotoSetting(std::string());
  // The first photo edited and left: its record is the one saved last.
  KTZRunInfo edit;
  edit.personalityID = HMConstants::kQVKTZPluginIDDevelop;
  AddPhoto(edit, first, false);
  ASSERT_EQ(module->activate(edit), 0);
  ASSERT_TRUE(WaitForLoads());
  EXPECT_FALSE(module->controller()->canPastePreviousPhotoSettings()) << "no save yet";
  module->controller()->pcDocCtrlr()->targetStackCtrlr()->colorToneBundle()->stackItemAtIndex(0)->setParamFloat(
      CFSTR("ToneEnhancerContrast"), 0.5f);
  ASSERT_EQ(module->deactivate(edit, kKTZExitModeApply), 0);
  ASSERT_FALSE(HMSettings::sharedInstance()->getLastPhotoSetting().empty());

  QVRef<PreviousStrip> strip(new PreviousStrip());
  strip->selected = {open, other};
  host->strip = strip.get();
  KTZRunInfo run;
  run.personalityID = HMConstants::kQVKTZPluginIDDevelop;
  AddPhoto(run, open, false);
  ASSERT_EQ(module->activate(run), 0);
  ASSERT_TRUE(WaitForLoads());
  PCController* controller = module->controller();
  PCStackDocCtrlr* doc = controller->pcDocCtrlr();
  ASSERT_NE(doc, nullptr);
  ASSERT_TRUE(controller->canPastePreviousPhotoSettings());
  KTZUndoStack* history = controller->undoStack();
  const struct {
    bool shift;
    int answer;  // the part chooser's, with Shift
    bool pushed;
    float contrast;
  } cases[] = {
      {false, 0, true, 0.5f},
      {true, kQVSettingsDevelop, true, 0.5f},
      {true, kQVSettingsCrop, true, 0.0f},
      {true, -1, false, 0.0f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.shift << " " << c.answer);
    int asked = 0;
    controller->isShiftHeld = [&] { return c.shift; };
    controller->askPasteParts = [&](int) {
      ++asked;
      return c.answer;
    };
    const int steps = history->index();
    controller->pastePhotoSettingsFromPrevious();
    EXPECT_EQ(asked, c.shift ? 1 : 0) << "only Shift asks";
    ASSERT_EQ(history->index(), steps + (c.pushed ? 1 : 0));
    EXPECT_FLOAT_EQ(PreviousContrast(doc), c.contrast);
    if (!c.pushed) continue;
    EXPECT_EQ(history->undoText(), QStringLiteral("Apply Settings"));
    EXPECT_FLOAT_EQ(StoredContrast(other), c.contrast);
    history->undo();
    EXPECT_FLOAT_EQ(PreviousContrast(doc), 0.0f);
    EXPECT_TRUE(std::isnan(StoredContrast(other))) << "undo takes the new record away again";
  }
  // A record the service does not hold, or none named: not offered, nothing done.
  controller->isShiftHeld = [] { return false; };
  for (const char* id : {"no-such-record", ""}) {
    HMSettings::sharedInstance()->setLastPhotoSetting(id);
    EXPECT_FALSE(controller->canPastePreviousPhotoSettings()) << id;
    const int steps = history->index();
    controller->pastePhotoSettingsFromPrevious();
    EXPECT_EQ(history->index(), steps) << id;
  }
  module->deactivate(run, kKTZExitModeCancel);
  host->strip = nullptr;
}

}  // namespace
