// The apply preset command on an open document: a preset merged over the target layer or its
// filters inserted into the effects group, each one undo step whose undo and redo only apply the
// snapshots taken around the first application (the preset is not read again).
#include <gtest/gtest.h>

#include "KTZUndoStack.h"
#include "PCUndoCmdApplyPreset.h"
#include "QVCoreStackSettingsFlags.h"
#include "SettingsCmdsSupport.h"

using namespace settingscmdstest;

namespace {

// An open document of one layer holding the edits.
QVRef<PCStackDocCtrlr> OpenDoc(const Edits& edits) {
  QVRef<PCStackDocCtrlr> doc;
  // A non-fatal EXPECT, because gtest's ASSERT macros need a function that returns void. On
  // failure the test is marked failed and the caller still gets whatever doc holds.
  EXPECT_EQ(PCMakeScratchDoc(_QVRectF{0, 0, 64, 48}, MakeSettings(edits), doc), 0);
  return doc;
}

// Reads the edits back from the document's serialized bytes rather than from live stack objects,
// so the comparisons cover what the document would write out after an apply, undo or redo.
Edits DocEdits(PCStackDocCtrlr* doc) {
  QByteArray bytes;
  EXPECT_EQ(PCScratchDocBytes(doc, bytes), 0);
  return ReadSettings(bytes);
}

// The uuid is the same for every preset made here. It matters only where a command is given an id
// and has to look the preset up; WithRecord hands over the wrapper itself, so there the id plays
// no part in finding it.
QVRef<QVNDPresetWrapper> Preset(const Edits& edits, int usage, const QString& name = QStringLiteral("Bright")) {
  QVRef<QVNDPresetWrapper> preset(new QVNDPresetWrapper(MakeSettings(edits), QStringLiteral("presets")));
  preset->setUsage(usage);
  preset->setName(name);
  preset->setUuid(QStringLiteral("bright-preset"));
  return preset;
}

// Builds the command around a preset already in memory, with no store lookup by id. The layer
// index is taken when this is called, so a test that needs another target must set it first.
PCUndoCmdApplyPreset* WithRecord(PCStackDocCtrlr* doc, QVNDPresetWrapper* preset, bool insert) {
  auto* command = new PCUndoCmdApplyPreset();
  command->setDocCtrlr(doc);
  command->setLayerIndex(doc->targetLayerIndex());
  command->setPresetWrapper(preset);
  command->setInsert(insert);
  return command;
}

void ExpectEdits(const Edits& got, const Edits& want, const char* step) {
  EXPECT_FLOAT_EQ(got.vibrance, want.vibrance) << step;
  EXPECT_FLOAT_EQ(got.curveOpacity, want.curveOpacity) << step;
  EXPECT_EQ(got.cropped, want.cropped) << step;
}

class PresetCmds : public editdocstest::ServicesTest {};

TEST_F(PresetCmds, APresetIsMergedOverTheLayerAndUndoneWhole) {
  // The values run vibrance, curve opacity, cropped. Both differ from each photo below, so a value
  // left over from the photo would show: in the second case 0.2 and 0.1 must become 0.5 and 0.4,
  // neither kept nor added up.
  const Edits preset{0.5f, 0.4f, false};
  const struct {
    const char* name;
    // Outside insert mode the usage picks the noun of the undo text, "Filter" for a filter preset
    // and "Preset" for full photo settings; the merged values come out the same here.
    int usage;
    Edits photo;
    const char* text;
    Edits applied;
  } cases[] = {
      {"a style over a photo at its defaults",
       QVNDPresetWrapper::kUsageFilterPreset,
       {},
       "Replace Filter 'Bright'",
       {0.5f, 0.4f, false}},
      {"a full preset over an edited photo",
       QVNDPresetWrapper::kUsagePhotoSettings,
       {0.2f, 0.1f, false},
       "Replace Preset 'Bright'",
       {0.5f, 0.4f, false}},
  };
  for (const auto& c : cases) {
    QVRef<PCStackDocCtrlr> doc = OpenDoc(c.photo);
    QVRef<QVNDPresetWrapper> record = Preset(preset, c.usage);
    KTZUndoStack history;
    auto* command = WithRecord(doc.get(), record.get(), false);
    // The push itself runs the first application, which is why result() and the edits can be
    // checked without a redo call. The raw pointer is still used after the push, while history
    // keeps the command.
    history.pushCommand(command);
    EXPECT_EQ(command->result(), 0) << c.name;
    EXPECT_EQ(history.undoText(), QString::fromUtf8(c.text)) << c.name;
    ExpectEdits(DocEdits(doc.get()), c.applied, c.name);
    history.undo();
    // Undo has to return to this photo's own edits, not to defaults; the second case tells the two
    // apart with 0.2 and 0.1.
    ExpectEdits(DocEdits(doc.get()), c.photo, c.name);
    history.redo();
    ExpectEdits(DocEdits(doc.get()), c.applied, c.name);
  }
}

TEST_F(PresetCmds, APresetWithoutACropOfItsOwnLeavesThePhotosCrop) {
  // The preset is made from a photo that was never cropped: its transform group carries the crop
  // bundle at its defaults, which is no crop of its own.
  QVCoreStackCropInfo presetCrop;
  // Angle and rectangle differ from those of each photo below, so the later comparison shows which
  // crop won.
  presetCrop.applied = true;
  presetCrop.angle = -3.0f;
  presetCrop.rect = _QVRectF{10, 8, 24, 16};
  const struct {
    const char* name;
    bool cropped;
    float angle;
    _QVRectF rect;
    bool presetCropped;  // the preset holds a crop of its own
  } cases[] = {
      {"a cropped photo", true, 0.0f, {4, 4, 30, 20}, false},
      {"a photo cropped at an angle", true, 12.5f, {8, 6, 40, 30}, false},
      {"an uncropped photo", false, 0.0f, {0, 0, 0, 0}, false},
      {"a cropped photo, the preset's own crop", true, 0.0f, {4, 4, 30, 20}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    QVRef<PCStackDocCtrlr> doc = OpenDoc({0.2f, 0, false});
    PCStackCtrlr* stack = doc->targetStackCtrlr();
    if (c.cropped) {
      QVCoreStackCropInfo crop;
      crop.applied = true;
      crop.angle = c.angle;
      crop.rect = c.rect;
      ASSERT_EQ(stack->setCropInfo(crop), 0);
    }
    // The expected crop is read back from the stack instead of taken from the table. For the
    // uncropped photo no crop is set at all, so its zero rectangle is never used and the stack's
    // own default is what must survive.
    QVCoreStackCropInfo before;
    stack->cropInfo(before);
    QByteArray bytesBefore;
    ASSERT_EQ(PCScratchDocBytes(doc.get(), bytesBefore), 0);
    const QByteArray presetData =
        c.presetCropped ? WithCrop(MakeSettings({0.5f, 0.4f, false}), presetCrop) : MakeSettings({0.5f, 0.4f, false});
    // Both usages run on the same document, so each pass has to end undone: bytesBefore and before
    // are taken once, ahead of the loop, and must still hold when the second pass starts.
    for (int usage : {QVNDPresetWrapper::kUsagePhotoSettings, QVNDPresetWrapper::kUsageFilterPreset}) {
      QVRef<QVNDPresetWrapper> record(new QVNDPresetWrapper(presetData, QStringLiteral("presets")));
      record->setUsage(usage);
      record->setName(QStringLiteral("Bright"));
      KTZUndoStack history;
      history.pushCommand(WithRecord(doc.get(), record.get(), false));
      // Proves the preset really took effect, 0.2 becoming 0.5. Without it, an application that
      // did nothing would pass the check for a kept crop.
      EXPECT_FLOAT_EQ(DocEdits(doc.get()).vibrance, 0.5f) << usage;
      QVCoreStackCropInfo after;
      stack->cropInfo(after);
      EXPECT_EQ(after, c.presetCropped ? presetCrop : before) << usage;
      // The canvas keeps the scratch document's width of 64 even when a crop is in force, such as
      // the preset's, which is 24 wide.
      EXPECT_FLOAT_EQ(doc->canvasRect100().width, 64.0f) << usage;
      history.undo();
      QByteArray bytesUndone;
      ASSERT_EQ(PCScratchDocBytes(doc.get(), bytesUndone), 0);
      EXPECT_EQ(bytesUndone, bytesBefore) << usage << ": undo gives the photo back byte for byte";
      history.redo();
      stack->cropInfo(after);
      EXPECT_EQ(after, c.presetCropped ? presetCrop : before) << usage;
      // Takes the redo back so that the next usage starts from the untouched photo.
      history.undo();
    }
  }
}

TEST_F(PresetCmds, AnEffectAddedToAPhotoWithoutEffectsIsTakenOutAgainByUndo) {
  // A full preset in insert mode brings its effects alone; the photo had no effects group.
  QVRef<PCStackDocCtrlr> doc = OpenDoc({0.2f, 0, false});
  ASSERT_EQ(doc->targetStackCtrlr()->effectsGroup(), nullptr);
  // The preset also carries a vibrance of 0.5 and a crop, to show that insert mode leaves them
  // behind: the photo keeps 0.2 and stays uncropped, and only the curve's 0.4 arrives.
  QVRef<QVNDPresetWrapper> record = Preset({0.5f, 0.4f, true}, QVNDPresetWrapper::kUsagePhotoSettings);
  KTZUndoStack history;
  history.pushCommand(WithRecord(doc.get(), record.get(), true));
  EXPECT_EQ(history.undoText(), QStringLiteral("Insert Preset 'Bright'"));
  ExpectEdits(DocEdits(doc.get()), {0.2f, 0.4f, false}, "inserted");
  history.undo();
  ExpectEdits(DocEdits(doc.get()), {0.2f, 0, false}, "undone");
  // The effects flag must be clear too, since the photo started with no effects group; matching
  // edit values alone are not taken as proof that it is gone.
  EXPECT_EQ(doc->availableSettings(0) & kQVSettingsEffects, 0);
  history.redo();
  ExpectEdits(DocEdits(doc.get()), {0.2f, 0.4f, false}, "redone");
}

TEST_F(PresetCmds, AStyleGoesInAtTheTargetsPlaceInTheEffectsOrFirst) {
  // The photo's effects: a curves filter at 0.3, then an aged look; the style a curves filter at 0.9.
  QVRef<QVNDPresetWrapper> record = Preset({0, 0.9f, false}, QVNDPresetWrapper::kUsageFilterPreset, QString());
  const struct {
    const char* name;
    bool targetInEffects;  // the aged look (index 1), else the develop group's tone and colour
    // From [curves 0.3, aged], a target outside the effects gives [curves 0.9, curves 0.3, aged].
    // With the aged look at index 1 as target, the style takes that index and pushes it down:
    // [curves 0.3, curves 0.9, aged].
    int insertedAt;
  } cases[] = {{"target outside the effects", false, 0}, {"target in the effects", true, 1}};
  for (const auto& c : cases) {
    QVRef<PCStackDocCtrlr> doc = OpenDoc({0, 0.3f, false});
    PCStackCtrlr* stack = doc->targetStackCtrlr();
    QVCoreStackGroup* effects = stack->effectsGroup();
    ASSERT_NE(effects, nullptr);
    QVRef<QVCoreStackBundle> aged(QVCoreStackBundle::createWithClassID(PCModel::kBundleAntique));
    // Index -1 appends, which puts the aged look after the curves filter at index 1.
    ASSERT_EQ(stack->insertBundleAtIndex(effects, aged.get(), -1), 0);
    ASSERT_EQ(doc->setTargetBundle(c.targetInEffects ? aged.get() : stack->colorToneBundle()), 0);
    KTZUndoStack history;
    history.pushCommand(WithRecord(doc.get(), record.get(), true));
    // An empty preset name keeps its quotes.
    EXPECT_EQ(history.undoText(), QStringLiteral("Insert Filter ''")) << c.name;
    ASSERT_EQ(effects->numBundles(), 3) << c.name;
    QVCoreStackBundle* inserted = effects->bundleAtIndex(c.insertedAt);
    EXPECT_EQ(inserted->classID(), PCModel::kBundleCurves) << c.name;
    // The class alone can't identify the inserted filter, because the photo's own filter is a
    // curves bundle as well; the opacity of 0.9 against 0.3 does.
    EXPECT_FLOAT_EQ(GetFloat(inserted->stackItemWithClassID("blending_options"), CFSTR("BlendingOptionsOpacity")), 0.9f)
        << c.name;
    history.undo();
    EXPECT_EQ(stack->effectsGroup()->numBundles(), 2) << c.name;
  }
}

TEST_F(PresetCmds, RedoAfterUndoDoesNotReadThePresetAgain) {
  QVRef<QVNDPresetWrapper> stored = Preset({0.5f, 0, false}, QVNDPresetWrapper::kUsageFilterPreset);
  QVNDService* service = QVNDService::sharedInstance();
  // The preset is stored and removed under the name "bright" but looked up by its uuid,
  // "bright-preset".
  ASSERT_EQ(service->setSettingForPhoto(QStringLiteral("presets"), QStringLiteral("bright"), stored.get(), false, false,
                                        QString()),
            0);
  QVRef<PCStackDocCtrlr> doc = OpenDoc({});
  KTZUndoStack history;
  // This constructor gets only the id, so the first application has to fetch the preset from the
  // store, unlike the commands built by WithRecord.
  history.pushCommand(new PCUndoCmdApplyPreset(doc.get(), 0, QStringLiteral("bright-preset"), false));
  ExpectEdits(DocEdits(doc.get()), {0.5f, 0, false}, "applied");
  history.undo();
  ASSERT_EQ(service->removeSettingForPhoto(QStringLiteral("presets"), QStringLiteral("bright"), QString()), 0);
  QVNDPresetWrapper* gone = nullptr;
  // A missing id is not an error for this call: it returns 0 and leaves the pointer null. The
  // check makes sure the redo below has nothing left to read, so 0.5 can only come from the
  // snapshot.
  ASSERT_EQ(service->getPresetCopy(QStringLiteral("bright-preset"), gone), 0);
  ASSERT_EQ(gone, nullptr);
  history.redo();
  ExpectEdits(DocEdits(doc.get()), {0.5f, 0, false}, "redone");
}

TEST_F(PresetCmds, APresetThatIsNotStoredChangesNothing) {
  QVRef<PCStackDocCtrlr> doc = OpenDoc({0.2f, 0, false});
  for (bool insert : {false, true}) {
    // Run directly, without a history, so that redo and undo can be called in turn on a command
    // that failed.
    PCUndoCmdApplyPreset command(doc.get(), 0, QStringLiteral("no-such-preset"), insert);
    command.redo();
    EXPECT_EQ(command.result(), 1005) << insert;
    EXPECT_FALSE(command.applied()) << insert;
    EXPECT_TRUE(command.text().isEmpty()) << insert;
    // Undo after a failed redo must do nothing: no application took place, and the photo keeps its
    // vibrance of 0.2.
    command.undo();
    ExpectEdits(DocEdits(doc.get()), {0.2f, 0, false}, "unchanged");
  }
}

}  // namespace
