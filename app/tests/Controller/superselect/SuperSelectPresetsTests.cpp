// Super select over the preset browser, through the edit controller as the browser reaches it:
// with parts picked, the preset under the pointer shows its effects that take a mask on them only
// (never a step; the layer exactly as before once the pointer leaves), a click inserts them
// masked as one step and begins a fresh selection; with none picked nothing changes and the bar
// says why; a record that is neither a preset nor a style, or one without an effect that takes a
// mask, changes nothing.
#include <gtest/gtest.h>

#include <QImage>

#include "HMSettings.h"
#include "HMSuperSelectToolCtrlr.h"
#include "KTZUndoStack.h"
#include "PCController.h"
#include "PCScratchDoc.h"
#include "PCStackCtrlr.h"
#include "PCStackDocCtrlr.h"
#include "QVCoreStackBundle.h"
#include "QVCoreStackGroup.h"
#include "QVCoreStackMaskGroup.h"
#include "QVCoreStatics.h"
#include "QVNDPresetWrapper.h"
#include "QVNDService.h"
#include "QVQtCF.h"
#include "SuperSelectFixture.h"

namespace {

class SuperSelectPresets : public superselecttest::Halves {
 protected:
  void SetUp() override {
    Halves::SetUp();
    if (HasFatalFailure()) return;
    HMSettings::sharedInstance()->setPresetBrowserPreview(true);
    // Loaded in full, as the module has it once the photo shows.
    ASSERT_EQ(edit.controller->reload(false), 0);
    ASSERT_EQ(tool.start(), 0);
    edit.controller->setPresetBrowserListenerOverride(&tool);
    ASSERT_TRUE(edit.controller->PresetPreviewEnabled());
  }
  void TearDown() override {
    edit.controller->setPresetBrowserListenerOverride(nullptr);
    Halves::TearDown();
  }
  // A record of the preset store holding the effects named, in order, as the browser lists it.
  static QString Stored(const QString& id, const QStringList& effects, int usage) {
    QVRef<PCStackDocCtrlr> scratch;
    EXPECT_EQ(PCMakeScratchDoc(_QVRectF{0, 0, 60, 40}, QByteArray(), scratch), 0);
    PCStackCtrlr* stack = scratch ? scratch->localImageStackCtrlr(0) : nullptr;
    QVCoreStackGroup* group = nullptr;
    EXPECT_TRUE(stack && stack->makeGroup(PCModel::groupClassID(PCModel::kGroupEffects), group) == 0 && group);
    for (int i = 0; group && i < effects.size(); ++i) {
      QVRef<QVCoreStackBundle> bundle(QVCoreStackBundle::createWithClassID(effects[i]));
      EXPECT_TRUE(bundle && stack->insertBundleAtIndex(group, bundle.get(), i) == 0) << effects[i].toStdString();
    }
    QByteArray bytes;
    EXPECT_EQ(PCScratchDocBytes(scratch.get(), bytes), 0);
    QVRef<QVNDPresetWrapper> preset(new QVNDPresetWrapper(bytes, QStringLiteral("presets")));
    preset->setUsage(usage);
    preset->setUuid(id);
    preset->setName(id);
    EXPECT_EQ(QVNDService::sharedInstance()->setSettingForPhoto(QStringLiteral("presets"), id, preset.get(), false,
                                                                false, QString()),
              0);
    return id;
  }
  QVCoreStackGroup* Effects() const { return Stack()->groupWithClassID(int(PCModel::kGroupEffects)); }
  int EffectsCount() const { return Effects() ? Effects()->numBundles() : 0; }
  // Whether the bundle's mask is on the left (blue) half picked and off the right.
  static void ExpectOnTheLeftHalf(QVCoreStackBundle* bundle) {
    ASSERT_TRUE(bundle && bundle->maskGroup() && bundle->maskGroup()->hasPixels());
    const QImage mask = bundle->maskGroup()->pixels().convertToFormat(QImage::Format_Grayscale8);
    EXPECT_GT(qGray(mask.pixel(mask.width() / 5, mask.height() / 2)), 200);
    EXPECT_LT(qGray(mask.pixel(mask.width() * 4 / 5, mask.height() / 2)), 50);
    EXPECT_TRUE(bundle->maskGroup()->hasColorBundle()) << "a colour mask";
  }
  static QByteArray LayerArchive(PCStackDocCtrlr* doc) {
    CFDataRef data = nullptr;
    EXPECT_EQ(doc->createPresetArchive(doc->targetLayerIndex(), data), 0);
    const QVQtCF::Ref<CFDataRef> held(data);
    return data ? QVQtCF::toByteArray(data) : QByteArray();
  }
};

// Glow takes no mask (it would change the whole photo): only the vignette is shown, on the part.
TEST_F(SuperSelectPresets, ThePresetUnderThePointerShowsItsMaskedEffectsAndLeavesTheLayerAsItWas) {
  const QString framed = Stored(QStringLiteral("framed"), {QStringLiteral("glow"), QStringLiteral("vignette")}, 3);
  const QString grain = Stored(QStringLiteral("grain"), {QStringLiteral("film_grain")}, 2);
  const QString settings = Stored(QStringLiteral("settings"), {QStringLiteral("vignette")}, 1);
  ASSERT_TRUE(tool.clickAt(At(0.2, 0.5)));
  const QByteArray before = LayerArchive(edit.doc.get());
  const int steps = tool.undoStack()->count();
  const int first = edit.stack.count();

  edit.controller->PresetPreview(framed, true, 0);
  EXPECT_TRUE(tool.previewing());
  EXPECT_EQ(tool.browserPreset(), framed);
  EXPECT_TRUE(edit.controller->superSelectPreviewShown());
  ASSERT_EQ(EffectsCount(), 1);
  EXPECT_EQ(Effects()->bundleAtIndex(0)->classID(), QStringLiteral("vignette"));
  ExpectOnTheLeftHalf(Effects()->bundleAtIndex(0));
  EXPECT_FALSE(tool.clickAt(At(0.8, 0.5))) << "no picking while the preview shows";
  // Another preset: the one shown before gives way.
  edit.controller->PresetPreview(grain, true, 0);
  ASSERT_EQ(EffectsCount(), 1);
  EXPECT_EQ(Effects()->bundleAtIndex(0)->classID(), QStringLiteral("film_grain"));
  ExpectOnTheLeftHalf(Effects()->bundleAtIndex(0));
  // A photo's settings record is no preset: the preview before it stays.
  edit.controller->PresetPreview(settings, true, 0);
  ASSERT_EQ(EffectsCount(), 1);
  EXPECT_EQ(Effects()->bundleAtIndex(0)->classID(), QStringLiteral("film_grain"));

  edit.controller->PresetLeave();
  EXPECT_FALSE(tool.previewing());
  EXPECT_FALSE(edit.controller->superSelectPreviewShown());
  EXPECT_EQ(LayerArchive(edit.doc.get()), before) << "the layer as it was";
  EXPECT_EQ(edit.stack.count(), first);
  EXPECT_EQ(tool.undoStack()->count(), steps);
  EXPECT_EQ(tool.picked().size(), 1u) << "the selection kept";

  // Shown when the picture ends (the document going away): the effects put back with it.
  edit.controller->PresetPreview(framed, true, 0);
  ASSERT_EQ(EffectsCount(), 1);
  edit.controller->endQuickMaskStrokes();
  EXPECT_FALSE(edit.controller->superSelectPreviewShown());
  EXPECT_EQ(EffectsCount(), 0);
}

TEST_F(SuperSelectPresets, WithNothingPickedThePresetChangesNothingAndTheBarSaysWhy) {
  const QString framed = Stored(QStringLiteral("framed"), {QStringLiteral("vignette")}, 3);
  const QByteArray before = LayerArchive(edit.doc.get());
  const int first = edit.stack.count();
  edit.controller->PresetPreview(framed, true, 0);
  EXPECT_FALSE(tool.previewing());
  EXPECT_EQ(EffectsCount(), 0);
  edit.controller->PresetChanged(framed, 0);
  EXPECT_EQ(edit.stack.count(), first);
  EXPECT_EQ(LayerArchive(edit.doc.get()), before);
  EXPECT_FALSE(tool.note().isEmpty());
  // A click on the photo afterwards is what the bar follows again.
  ASSERT_TRUE(tool.clickAt(At(0.2, 0.5)));
  EXPECT_TRUE(tool.note().isEmpty());
}

TEST_F(SuperSelectPresets, APresetClickedInsertsItsMaskedEffectsAsOneStep) {
  const QString framed = Stored(QStringLiteral("framed"), {QStringLiteral("glow"), QStringLiteral("vignette")}, 3);
  const QString glow = Stored(QStringLiteral("glow only"), {QStringLiteral("glow")}, 2);
  KTZUndoStack& document = edit.stack;
  const int first = document.count();
  ASSERT_TRUE(tool.clickAt(At(0.2, 0.5)));
  edit.controller->PresetPreview(framed, true, 0);
  ASSERT_EQ(EffectsCount(), 1);
  edit.controller->PresetChanged(framed, 0);
  ASSERT_EQ(document.count(), first + 1);
  EXPECT_EQ(document.text(document.count() - 1), QStringLiteral("Insert Filter 'framed'"));
  ASSERT_EQ(EffectsCount(), 1) << "the preview gone, the step's vignette alone";
  EXPECT_EQ(Effects()->bundleAtIndex(0)->classID(), QStringLiteral("vignette"));
  ExpectOnTheLeftHalf(Effects()->bundleAtIndex(0));
  EXPECT_FALSE(tool.previewing());
  EXPECT_TRUE(tool.running());
  EXPECT_TRUE(tool.picked().empty()) << "a fresh selection";
  EXPECT_EQ(tool.applyInfo().classID, PCModel::kBundleAdjustmentNew);
  document.undo();
  EXPECT_EQ(EffectsCount(), 0);
  document.redo();
  ASSERT_EQ(EffectsCount(), 1);
  ExpectOnTheLeftHalf(Effects()->bundleAtIndex(0));

  // A preset of nothing that takes a mask: no step; the bar says so.
  ASSERT_TRUE(tool.clickAt(At(0.2, 0.5)));
  edit.controller->PresetChanged(glow, 0);
  EXPECT_EQ(document.count(), first + 1);
  EXPECT_EQ(EffectsCount(), 1);
  EXPECT_FALSE(tool.note().isEmpty());
}

}  // namespace
