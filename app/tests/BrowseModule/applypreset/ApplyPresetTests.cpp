// The apply-preset command over catalogued photos: the preset merged into each photo's settings
// (a photo without settings gets a new record of one layer), one photo at once on
// the caller's thread and several on the command's thread under the progress window; undo gives
// back every record byte for byte, also after a second redo; a refused preset, a failing photo
// and a cancel leave every photo as it was; the check before the push.
#include <gtest/gtest.h>

#include <QThread>

#include <atomic>

#include "BRUndoCmdApplyPreset.h"
#include "KTZUndoStack.h"
#include "QVExplorePhoto.h"
#include "QVProgress.h"
#include "QVStandInResults.h"
#include "PresetTestSupport.h"
#include "ZarvoMessageBox.h"

using namespace settingscmdstest;
using namespace presettest;

namespace {

// The preset's archive: a develop vibrance and an effects curve, no crop.
const Edits kPresetEdits{0.7f, 0.4f, false};
// The vibrance differs from the preset's and the crop is one the preset lacks, so the checks can
// tell a merge from a replacement: after applying, such a photo must read vibrance 0.7 with its
// crop still on.
const Edits kOwnEdits{-0.3f, 0, true};  // what photos with settings hold before


class ApplyPreset : public editdocstest::ServicesTest {
 protected:
  // Forced results and the message box responder are static and would outlive the test. The
  // preflight test's responder also holds a reference to a local list of that test, so it has to
  // be gone before another box can be shown.
  void TearDown() override {
    QVStandInResults::clear();
    ZarvoMessageBox::setResponder({});
    ServicesTest::TearDown();
  }
  // n catalogued photos; the flagged ones hold settings of their own (and a second record under
  // another key, which the command must leave as it was).
  QStringList Targets(int n, const QList<bool>& withSettings) {
    // The flags go by place, and a list shorter than n leaves the remaining photos without
    // settings.
    QStringList guids;
    for (int i = 0; i < n; ++i) {
      guids.append(GuidOf(Photo(QStringLiteral("p%1.jpg").arg(i), 80, 60)));
      if (withSettings.value(i, false)) {
        StoreSettings(guids.last(), MakeSettings(kOwnEdits, 80, 60));
        StoreSettings(guids.last(), QByteArray("other module"), QStringLiteral("resize"));
      }
    }
    return guids;
  }
  // Stores the preset and hands back its id, so a test calls it once, before building a command
  // that names it.
  QString PresetID() {
    StorePreset(QStringLiteral("P1"), QStringLiteral("P1"), {HMConstants::currentNDESettingsKey()}, MakePreset(kPresetEdits));
    return QStringLiteral("P1");
  }
};

// Drives one command through push, undo, redo and undo for each case and compares the photos'
// records with a dump taken before the push.
TEST_F(ApplyPreset, ApplyUndoAndRedoOverOneAndThreePhotos) {
  struct Case {
    const char* name;
    int photos;
    QList<bool> withSettings;
    bool progress;  // a progress window for the pass (several photos only)
  };
  const Case cases[] = {
      {"one photo without settings", 1, {false}, false},
      {"one photo with settings", 1, {true}, false},
      {"three photos, mixed", 3, {true, false, true}, true},
  };
  const QString preset = PresetID();
  // The round goes into the file names, r0_0.jpg, r1_0.jpg, then r2_0.jpg to r2_2.jpg, so no case
  // meets a photo that an earlier one has edited.
  int round = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QStringList guids;
    for (int i = 0; i < c.photos; ++i) {
      guids.append(GuidOf(Photo(QStringLiteral("r%1_%2.jpg").arg(round).arg(i), 80, 60)));
      if (c.withSettings.value(i)) {
        StoreSettings(guids.last(), MakeSettings(kOwnEdits, 80, 60));
        StoreSettings(guids.last(), QByteArray("other module"), QStringLiteral("resize"));
      }
    }
    ++round;
    // Taken after the photos' own settings are stored, as this is the state both undos must return
    // to.
    const QMap<QString, QByteArray> before = DumpRecords(guids);
    auto* provider = new CountingProvider(0);
    // The test's own reference, which keeps the provider readable for the titles check whatever
    // the command does with its reference. It is given back after the history's scope has closed.
    provider->AddRef();
    // Atomic because the completion may run on the command's thread.
    std::atomic<int> completions{0};
    std::atomic<QThread*> completedOn{nullptr};
    {
      KTZUndoStack history;
      auto* command = new BRUndoCmdApplyPreset(preset.toStdString(), guids, provider, [&] {
        completions.fetch_add(1);
        completedOn.store(QThread::currentThread());
      });
      // Pushing runs the first do pass itself, and it must have finished when the push returns:
      // the result and the completion count are read straight after, with several photos too.
      history.pushCommand(command);
      EXPECT_EQ(command->result(), 0);
      EXPECT_EQ(command->presetPluginID(), HMConstants::currentNDESettingsKey());
      EXPECT_EQ(completions.load(), 1);
      // With one photo progress is false, so both sides are true. With three, the completion comes
      // on another thread and both sides are false.
      EXPECT_EQ(completedOn.load() == QThread::currentThread(), !c.progress) << "one photo runs on the caller's thread";
      EXPECT_EQ(provider->titles, c.progress ? QStringList{"Updating settings"} : QStringList{});
      for (int i = 0; i < c.photos; ++i) {
        const Edits got = ReadSettings(StoredSettings(guids[i]));
        EXPECT_FLOAT_EQ(got.vibrance, kPresetEdits.vibrance) << i;
        EXPECT_FLOAT_EQ(got.curveOpacity, kPresetEdits.curveOpacity) << i;
        // The preset holds no crop of its own: a photo's crop stays.
        EXPECT_EQ(got.cropped, c.withSettings.value(i)) << i;
        // The record under the other key must be neither merged into nor removed, and a photo that
        // had none must not gain one.
        EXPECT_EQ(StoredSettings(guids[i], QStringLiteral("resize")),
                  c.withSettings.value(i) ? QByteArray("other module") : QByteArray());
      }
      history.undo();
      EXPECT_EQ(DumpRecords(guids), before);
      history.redo();
      EXPECT_FLOAT_EQ(ReadSettings(StoredSettings(guids[0])).vibrance, kPresetEdits.vibrance);
      history.undo();
      EXPECT_EQ(DumpRecords(guids), before) << "undo after the second redo gives the state before the first";
      // One read after two do passes, also with three photos: the count is of loads, not of
      // photos, and the redo works from what the first pass loaded.
      EXPECT_EQ(command->settingsReads(), 1);
      // One completion per step: push, undo, redo, undo.
      EXPECT_EQ(completions.load(), 4);
    }
    provider->Release();
  }
}

// Compares the whole crop, angle and rectangle included, where the test above looks just at
// whether there is one.
TEST_F(ApplyPreset, APresetWithoutACropOfItsOwnLeavesEachPhotosCrop) {
  const struct {
    const char* name;
    bool cropped;
    float angle;
    _QVRectF rect;
  } cases[] = {
      {"a cropped photo", true, 0.0f, {6, 5, 50, 40}},
      {"a photo cropped at an angle", true, -8.0f, {10, 4, 44, 36}},
      {"an uncropped photo", false, 0.0f, {0, 0, 0, 0}},
  };
  QStringList guids;
  QList<QVCoreStackCropInfo> before;
  for (const auto& c : cases) {
    guids.append(GuidOf(Photo(QStringLiteral("crop%1.jpg").arg(guids.size()), 80, 60)));
    // Built without a crop, so that the cropped rows get theirs from WithCrop alone, with the
    // row's exact angle and rectangle.
    QByteArray settings = MakeSettings({kOwnEdits.vibrance, 0, false}, 80, 60);
    if (c.cropped) {
      QVCoreStackCropInfo crop;
      crop.applied = true;
      crop.angle = c.angle;
      crop.rect = c.rect;
      settings = WithCrop(settings, crop);
    }
    StoreSettings(guids.last(), settings);
    before.append(CropOf(settings));
  }
  const QMap<QString, QByteArray> records = DumpRecords(guids);
  // Each photo alone on the caller's thread, then all three on the command's thread.
  QList<QStringList> runs;
  // Makes four runs over the same photos: three of one photo, then one of three. Each run relies
  // on the undo of the one before to put the starting records back.
  for (const QString& guid : guids) runs.append(QStringList{guid});
  runs.append(guids);
  const QString preset = PresetID();
  for (const QStringList& targets : runs) {
    auto* provider = new CountingProvider(0);
    provider->AddRef();
    {
      KTZUndoStack history;
      history.pushCommand(new BRUndoCmdApplyPreset(preset.toStdString(), targets, provider, {}));
      for (const QString& guid : targets) {
        // A run of one photo has it at place 0 whatever its case, so the place is looked up in the
        // full list: the run of the second photo gives 1, the crop at an angle.
        const int at = int(guids.indexOf(guid));
        SCOPED_TRACE(cases[at].name);
        const QByteArray stored = StoredSettings(guid);
        EXPECT_FLOAT_EQ(ReadSettings(stored).vibrance, kPresetEdits.vibrance);
        EXPECT_EQ(CropOf(stored), before[at]);
      }
      history.undo();
      // Dumps the three photos even after a run of one, so a write to a photo outside the run's
      // targets shows as well.
      EXPECT_EQ(DumpRecords(guids), records) << "undo gives every record back byte for byte";
    }
    provider->Release();
  }
}

TEST_F(ApplyPreset, APhotoWithoutSettingsGetsANewRecordThatUndoRemoves) {
  const QString guid = GuidOf(Photo(QStringLiteral("wide.jpg"), 120, 40));
  KTZUndoStack history;
  // Neither a progress provider nor a completion callback is needed.
  history.pushCommand(new BRUndoCmdApplyPreset(PresetID().toStdString(), {guid}, nullptr, {}));
  const QByteArray stored = StoredSettings(guid);
  ASSERT_FALSE(stored.isEmpty());
  QVRef<PCStackDocCtrlr> doc;
  // Opening the stored bytes as a document shows that the new record is a whole archive and lets
  // its layers be counted.
  ASSERT_EQ(PCMakeScratchDoc(_QVRectF{0, 0, 0, 0}, stored, doc), 0);
  EXPECT_EQ(doc->numLayers(), 1);
  QVNDPresetWrapper* record = nullptr;
  ASSERT_EQ(QVNDService::sharedInstance()->getSettingForPhotoCopy(guid, HMConstants::currentNDESettingsKey(), false,
                                                                  record),
            0);
  QVRef<QVNDPresetWrapper> held(record);
  ASSERT_NE(record, nullptr);
  // The new record must be marked as a photo's settings and carry the one plug-in id, although its
  // content came from a preset.
  EXPECT_EQ(record->usage(), QVNDPresetWrapper::kUsagePhotoSettings);
  EXPECT_EQ(record->pluginIDs(), QStringList{HMConstants::currentNDESettingsKey()});
  history.undo();
  QStringList keys;
  // Asks for the keys, not the content, so a record left behind with empty content would still
  // fail the test.
  ASSERT_EQ(QVNDService::sharedInstance()->getSettingTypesForPhoto(guid, keys), 0);
  EXPECT_TRUE(keys.isEmpty()) << "undo takes the new settings away again";
}

TEST_F(ApplyPreset, APresetOfAnotherModuleIsUndoneWhereThePhotoHadNothing) {
  StorePreset(QStringLiteral("M1"), QStringLiteral("M1"), {QStringLiteral("module.other")}, MakePreset(kPresetEdits));
  const QString bare = GuidOf(Photo(QStringLiteral("bare.jpg")));
  const QString other = GuidOf(Photo(QStringLiteral("other.jpg")));
  StoreSettings(other, QByteArray("its own"), QStringLiteral("module.other"));
  KTZUndoStack history;
  // Two photos with no provider: the pass over several photos has to run without a progress window
  // too.
  history.pushCommand(new BRUndoCmdApplyPreset("M1", {bare, other}, nullptr, {}));
  EXPECT_FLOAT_EQ(ReadSettings(StoredSettings(bare)).vibrance, kPresetEdits.vibrance);
  history.undo();
  EXPECT_TRUE(DumpRecords({bare}).isEmpty());
  // A dump is keyed by the photo's guid, a slash and the plug-in id, so this also shows that undo
  // left no second record beside the photo's own.
  EXPECT_EQ(DumpRecords({other}), (QMap<QString, QByteArray>{{other + "/module.other", QByteArray("its own")}}));
}

TEST_F(ApplyPreset, RefusedPresetsAndFailuresLeaveEveryPhotoAsItWas) {
  struct Case {
    const char* name;
    QStringList pluginIDs;  // of the stored preset; "missing": no preset stored
    int failAt;             // the photo whose write fails (-1 none)
    int cancelAt;           // the stage value the progress cancels at (0 never)
    int expected;
  };
  const QString key = HMConstants::currentNDESettingsKey();
  const Case cases[] = {
      {"no plug-in id", {}, -1, 0, 1003},
      {"two plug-in ids", {key, QStringLiteral("other")}, -1, 0, 1003},
      {"no such preset", {QStringLiteral("missing")}, -1, 0, 1002},
      {"the third photo's write fails", {key}, 2, 0, 1003},
      {"cancelled at the second photo", {key}, -1, 2, 1007},
  };
  int round = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Rows get R0 to R4. The third row stores nothing, so its R2 names no preset.
    const QString uuid = QStringLiteral("R%1").arg(round++);
    if (c.pluginIDs != QStringList{QStringLiteral("missing")}) StorePreset(uuid, uuid, c.pluginIDs, MakePreset(kPresetEdits));
    QStringList guids;
    for (int i = 0; i < 4; ++i) {
      guids.append(GuidOf(Photo(QStringLiteral("f%1_%2.jpg").arg(uuid).arg(i))));
      // Photos 0 and 2 have settings, 1 and 3 have none. When the write to photo 2 fails, the
      // roll-back has both kinds behind it: a record to restore and a new one to remove.
      if (i % 2 == 0) StoreSettings(guids.last(), MakeSettings(kOwnEdits));
    }
    const QMap<QString, QByteArray> before = DumpRecords(guids);
    // The rule names one photo's guid, so the writes to the photos before it go through and leave
    // something to roll back.
    if (c.failAt >= 0) QVStandInResults::force(QStringLiteral("QVNDService::setSettingForPhoto:") + guids[c.failAt], 1003);
    auto* provider = new CountingProvider(c.cancelAt);
    int completions = 0;
    BRUndoCmdApplyPreset command(uuid.toStdString(), guids, provider, [&completions] { ++completions; });
    // Called directly, without an undo stack. The roll-back happens inside this call, while the
    // forced failure still stands, as it is cleared just afterwards.
    command.redo();
    QVStandInResults::clear();
    EXPECT_EQ(DumpRecords(guids), before);
    // A failed do pass is rolled back at once; the roll-back's success is the step's result.
    const bool refusedBeforeAnyPhoto = c.failAt < 0 && c.cancelAt == 0;
    // The first three rows have failAt -1 and cancelAt 0, which makes them refusals with result
    // 1003. The last two stop among the photos, with failAt 2 or cancelAt 2, and end on the
    // roll-back's 0.
    EXPECT_EQ(command.result(), refusedBeforeAnyPhoto ? 1003 : 0) << "the pass's code is " << c.expected;
    // A failed pass and its roll-back together report one completion, not two.
    EXPECT_EQ(completions, refusedBeforeAnyPhoto ? 0 : 1);
    EXPECT_EQ(command.settingsLoaded(), !refusedBeforeAnyPhoto) << "a refused preset reads no photo";
  }
}

TEST_F(ApplyPreset, ThePreflightKeepsPhotosAndWarnsWhenNoneCanTakeAPreset) {
  QList<ZarvoMessageBoxRecord> boxes;
  // Records each box and answers it, so that the test can count the boxes and read their text.
  ZarvoMessageBox::setResponder([&boxes](const ZarvoMessageBoxRecord& record) {
    boxes.append(record);
    return QStringLiteral("OK");
  });
  const QStringList photos = Targets(2, {false, false});
  // A folder is no photo: left out without being counted.
  QVExploreKey folderKey;
  // The local list hides the fixture's member of the same name, which holds the folder's path,
  // hence the explicit this.
  ASSERT_EQ(QVExploreService::sharedInstance()->keyFromPath(QVQtPath(this->photos, true), &folderKey), 0);
  const QString folder = GuidOf(folderKey);
  {
    // No preset P1 is stored in this test: the check looks at the targets alone. The folder sits
    // between the photos to show that the rest keep their order.
    BRUndoCmdApplyPreset command("P1", {photos[0], folder, photos[1]}, nullptr, {});
    EXPECT_TRUE(command.preflight(nullptr));
    EXPECT_EQ(command.photos(), photos);
    EXPECT_TRUE(boxes.isEmpty());
  }
  {
    BRUndoCmdApplyPreset command("P1", {}, nullptr, {});
    EXPECT_FALSE(command.preflight(nullptr));
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_EQ(boxes[0].title, QStringLiteral("Apply Preset"));
    EXPECT_EQ(boxes[0].text, BRUndoCmdApplyPreset::refusalText());
  }
}

}  // namespace
