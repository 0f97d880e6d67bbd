// The super select tool's add-filter command on an open document: the prepared record's effects or
// local-adjustment group inserted into the layer at the tool's place as one undo step, named after
// the filter, whose undo and redo only apply the snapshots of the first insertion.
#include <gtest/gtest.h>

#include "KTZUndoStack.h"
#include "PCUndoCmdSuperSelectAddFilter.h"
#include "QVCoreStackSettingsFlags.h"
#include "SettingsCmdsSupport.h"

using namespace settingscmdstest;

namespace {

constexpr float kPickedOpacity = 0.9f;  // the record's filter, told apart from the photo's

// The photo: an effects group of a curves filter at 0.3 and an aged look.
QVRef<PCStackDocCtrlr> PhotoWithEffects() {
  QVRef<PCStackDocCtrlr> doc;
  EXPECT_EQ(PCMakeScratchDoc(_QVRectF{0, 0, 64, 48}, MakeSettings({0.2f, 0.3f, false}), doc), 0);
  PCStackCtrlr* stack = doc->targetStackCtrlr();
  QVRef<QVCoreStackBundle> aged(QVCoreStackBundle::createWithClassID(PCModel::kBundleAntique));
  EXPECT_EQ(stack->insertBundleAtIndex(stack->effectsGroup(), aged.get(), -1), 0);
  return doc;
}

// The tool's record: a copy of the layer holding one curves filter in the group asked for.
QVRef<QVNDPresetWrapper> PickedRecord(bool adjustment, const QString& name, int usage) {
  QVRef<PCStackDocCtrlr> doc;
  EXPECT_EQ(PCMakeScratchDoc(_QVRectF{0, 0, 64, 48}, {}, doc), 0);
  PCStackCtrlr* stack = doc->localImageStackCtrlr(0);
  QVCoreStackGroup* group = nullptr;
  EXPECT_EQ(
      stack->makeGroup(PCModel::groupClassID(adjustment ? PCModel::kGroupAdjustment : PCModel::kGroupEffects), group),
      0);
  QVRef<QVCoreStackBundle> curves(QVCoreStackBundle::createWithClassID(PCModel::kBundleCurves));
  EXPECT_EQ(stack->insertBundleAtIndex(group, curves.get(), 0), 0);
  EXPECT_EQ(SetFloat(curves->stackItemWithClassID("blending_options"), CFSTR("BlendingOptionsOpacity"), kPickedOpacity),
            0);
  QByteArray bytes;
  EXPECT_EQ(PCScratchDocBytes(doc.get(), bytes), 0);
  QVRef<QVNDPresetWrapper> record(new QVNDPresetWrapper(bytes, QStringLiteral("superselect")));
  record->setUsage(usage);
  record->setName(name);
  return record;
}

PCUndoCmdSuperSelectAddFilter* Command(PCStackDocCtrlr* doc, QVNDPresetWrapper* record, bool adjustment, int position) {
  auto* command = new PCUndoCmdSuperSelectAddFilter();
  command->setDocCtrlr(doc);
  command->setLayerIndex(doc->targetLayerIndex());
  command->setPresetWrapper(record);
  command->setFilterName(QStringLiteral("Curves"));
  command->setAdjustment(adjustment);
  command->setInsertPosition(position);
  return command;
}

QVCoreStackGroup* Group(PCStackDocCtrlr* doc, bool adjustment) {
  return doc->targetStackCtrlr()->groupWithClassID(adjustment ? int(PCModel::kGroupAdjustment)
                                                              : int(PCModel::kGroupEffects));
}

int Count(PCStackDocCtrlr* doc, bool adjustment) {
  QVCoreStackGroup* group = Group(doc, adjustment);
  return group ? group->numBundles() : 0;
}

// The picked filter at the index of the group (its class and the record's opacity).
bool PickedAt(PCStackDocCtrlr* doc, bool adjustment, int index) {
  QVCoreStackGroup* group = Group(doc, adjustment);
  QVCoreStackBundle* bundle = group && index < group->numBundles() ? group->bundleAtIndex(index) : nullptr;
  return bundle && bundle->classID() == PCModel::kBundleCurves &&
         GetFloat(bundle->stackItemWithClassID("blending_options"), CFSTR("BlendingOptionsOpacity")) == kPickedOpacity;
}

class SuperSelectAddFilter : public editdocstest::ServicesTest {};

TEST_F(SuperSelectAddFilter, TheFilterGoesInAtTheToolsPlaceAsOneStep) {
  const struct {
    const char* name;
    bool adjustment;
    QString recordName;
    int usage;
    int position;
    const char* text;
    int insertedAt;
  } cases[] = {
      {"a plain filter inside the effects", false, QString(), QVNDPresetWrapper::kUsageFilterPreset, 1, "Add Curves",
       1},
      {"a style at the effects' end goes first", false, QStringLiteral("Soft Glow"),
       QVNDPresetWrapper::kUsageFilterPreset, 2, "Curves - Soft Glow", 0},
      {"a negative place goes first", false, QString(), QVNDPresetWrapper::kUsagePhotoSettings, -1, "Add Curves", 0},
      {"a local adjustment, no place set", true, QString(), QVNDPresetWrapper::kUsagePhotoSettings, 0, "Add Curves", 0},
  };
  for (const auto& c : cases) {
    QVRef<PCStackDocCtrlr> doc = PhotoWithEffects();
    QVRef<QVNDPresetWrapper> record = PickedRecord(c.adjustment, c.recordName, c.usage);
    const int before = Count(doc.get(), c.adjustment);
    KTZUndoStack history;
    auto* command = Command(doc.get(), record.get(), c.adjustment, c.position);
    history.pushCommand(command);
    EXPECT_EQ(command->result(), 0) << c.name;
    EXPECT_EQ(history.count(), 1) << c.name;
    EXPECT_EQ(history.undoText(), QString::fromUtf8(c.text)) << c.name;
    EXPECT_EQ(Count(doc.get(), c.adjustment), before + 1) << c.name;
    EXPECT_TRUE(PickedAt(doc.get(), c.adjustment, c.insertedAt)) << c.name;
    // The other group is left as it was.
    EXPECT_EQ(Count(doc.get(), !c.adjustment), c.adjustment ? 2 : 0) << c.name;
    history.undo();
    EXPECT_EQ(Count(doc.get(), c.adjustment), before) << c.name;
    if (c.adjustment) EXPECT_EQ(doc->availableSettings(0) & kQVSettingsLocal, 0) << c.name;
    // Redo applies the after snapshot: the record is not read again.
    command->setPresetWrapper(nullptr);
    history.redo();
    EXPECT_EQ(command->result(), 0) << c.name;
    EXPECT_EQ(Count(doc.get(), c.adjustment), before + 1) << c.name;
    EXPECT_TRUE(PickedAt(doc.get(), c.adjustment, c.insertedAt)) << c.name;
  }
}

TEST_F(SuperSelectAddFilter, ARecordItCannotUseChangesNothing) {
  const struct {
    const char* name;
    bool record;
    int usage;
  } cases[] = {
      {"no record", false, 0},
      {"a record of another usage", true, 2},
  };
  for (const auto& c : cases) {
    QVRef<PCStackDocCtrlr> doc = PhotoWithEffects();
    QVRef<QVNDPresetWrapper> record = c.record ? PickedRecord(false, QString(), c.usage) : QVRef<QVNDPresetWrapper>();
    PCUndoCmdSuperSelectAddFilter* command = Command(doc.get(), record.get(), false, 0);
    command->redo();
    EXPECT_EQ(command->result(), 1005) << c.name;
    EXPECT_FALSE(command->applied()) << c.name;
    EXPECT_EQ(command->text(), QStringLiteral("Add Curves")) << c.name;
    EXPECT_EQ(Count(doc.get(), false), 2) << c.name;
    command->undo();
    EXPECT_EQ(Count(doc.get(), false), 2) << c.name;
    delete command;
  }
}

}  // namespace
