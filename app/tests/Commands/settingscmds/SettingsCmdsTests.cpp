// The settings commands over catalogued photos: the pass on the command's thread, paste in merge
// and sync mode over one and three photos with undo giving back every record byte for byte, a
// failing or cancelled pass put back whole, the settings read once, and the resets.
#include <gtest/gtest.h>

#include <QThread>

#include <atomic>

#include "HMToggleLensCorrectionCmd.h"
#include "KTZUndoStack.h"
#include "QVPreviewSvcEntry.h"
#include "PCUndoCmdDeleteBundle.h"
#include "PCUndoCmdPaste.h"
#include "PCUndoCmdResetPhotoSettings.h"
#include "QVCoreStackSettingsFlags.h"
#include "QVProgress.h"
#include "QVStandInResults.h"
#include "SettingsCmdsSupport.h"

using namespace settingscmdstest;

namespace {

// A pass that only notes the thread it ran on.
class ThreadNoting : public PCUndoCmdMultiPhoto {
 public:
  // No photos, no provider and no completion: the pass has only its own override to run, so
  // nothing but the thread handling is exercised.
  ThreadNoting() : PCUndoCmdMultiPhoto({}, nullptr, {}) {}
  // The command is itself the thread, and that thread calls the overrides below and writes ranOn.
  // Waiting here, while this class's part still exists, keeps a running pass from using members
  // that are already destroyed.
  ~ThreadNoting() override { wait(); }
  // Written on the pass's thread and read by the test without a lock, which holds only because
  // redo() returns after the pass has ended.
  QThread* ranOn = nullptr;

 protected:
  QString progressTitle() const override { return QStringLiteral("Noting"); }
  int doRedoPersistedPhotos() override {
    ranOn = QThread::currentThread();
    QThread::msleep(50);  // the caller must still be waiting when this returns
    return 0;
  }
  int doUndoPersistedPhotos() override { return 0; }
};

// One source photo supplies what is pasted, and each part of the settings is followed by one
// value: vibrance for develop, the curve's opacity for effects, the crop flag for crop. A wrong
// value therefore names the part that was handled wrongly.
class SettingsCmds : public editdocstest::ServicesTest {
 protected:
  void SetUp() override {
    ServicesTest::SetUp();
    // A fatal assertion in the base SetUp returns only from that function, so without this check
    // the lines below would go on with services that may not have started.
    if (HasFatalFailure()) return;
    source = GuidOf(Photo("source.jpg"));
    // All three values differ from a photo without edits (0, 0, no crop) and from the targets' own
    // (-0.3, 0, no crop), so a result shows which side each part came from.
    sourceSettings = MakeSettings({0.5f, 0.25f, true});
    StoreSettings(source, sourceSettings);
  }
  void TearDown() override {
    // Forced results are dropped here as well, because a failed ASSERT leaves a test before its
    // own clear() and the failure would carry over into the next one.
    QVStandInResults::clear();
    ServicesTest::TearDown();
  }
  // n catalogued photos; the ones flagged get settings of their own (vibrance -0.3, no curve).
  QStringList Targets(int n, const QList<bool>& withSettings) {
    QStringList guids;
    for (int i = 0; i < n; ++i) {
      guids.append(GuidOf(Photo(QStringLiteral("t%1.jpg").arg(i))));
      // A flag list shorter than n counts as false for the rest, so those photos stay without a
      // settings record.
      if (withSettings.value(i, false)) StoreSettings(guids.last(), MakeSettings({-0.3f, 0, false}));
    }
    return guids;
  }
  // Makes new data on each call, which the caller owns. The tests put it straight into a
  // QVQtCF::Ref and hand the command the bare pointer.
  CFDataRef Copy() { return QVQtCF::createData(sourceSettings); }
  QString source;
  QByteArray sourceSettings;
};

TEST_F(SettingsCmds, APassWithoutProviderRunsOnItsThreadAndTheCallerWaits) {
  ThreadNoting command;
  // Called directly rather than through an undo stack, so that what is observed is the command's
  // own waiting and not the stack's.
  command.redo();
  EXPECT_NE(command.ranOn, nullptr);
  // Inside the pass currentThread() is the command's thread. A redo that simply ran the pass
  // inline would give the test's own thread and fail here.
  EXPECT_NE(command.ranOn, QThread::currentThread());
  // Read straight after redo() with no wait in between: with the 50 ms sleep in the pass, a caller
  // that did not wait would still find it running.
  EXPECT_TRUE(command.isFinished());
  EXPECT_EQ(command.result(), 0);
}

TEST_F(SettingsCmds, TheProviderRunsOnePassWindowPerStepAndCancelIsOfferedOnlyOnDo) {
  const QStringList targets = Targets(1, {false});
  auto* provider = new CountingProvider(0);
  // The test's own reference, given back by Release() at the end. It keeps the counters readable
  // whatever the command does with its reference.
  provider->AddRef();
  QVQtCF::Ref<CFDataRef> copy(Copy());
  {
    // The history lives in an inner block so that it, and the command it owns, are gone before the
    // test lets go of the provider.
    KTZUndoStack history;
    // Pushing also runs the do pass, so the provider has already been through one window when this
    // line returns.
    history.pushCommand(new PCUndoCmdPaste(copy.get(), true, kQVSettingsAll, nullptr, 0, targets, provider, {}));
    history.undo();
    EXPECT_EQ(provider->titles, (QStringList{"Pasting settings", "Pasting settings"}));
    // In the order of the passes: the do may be cancelled, the undo may not, so an undo is not
    // left with some photos restored and others not.
    EXPECT_EQ(provider->cancelOffered, (QList<bool>{true, false}));
    EXPECT_EQ(provider->runs, 2);
    // Ended by the thread and by the caller: twice a pass.
    EXPECT_EQ(provider->ends.load(), 4);
    // With its only step undone the history has nothing left to undo, and the step's name has
    // moved to the redo side.
    EXPECT_EQ(history.undoText(), QString());
    EXPECT_EQ(history.redoText(), QStringLiteral("Apply Settings"));
  }
  provider->Release();
}

TEST_F(SettingsCmds, PasteTableOverOneAndThreePhotos) {
  struct Case {
    const char* name;
    int photos;
    QList<bool> withSettings;
    bool merge;
    int32_t mask;
    Edits expected;  // what every target holds after the paste
  };
  // One expected value serves all targets of a case, so the starting settings must allow it. With
  // develop only, -0.3 and "no settings" both end at vibrance 0.5 with no curve and no crop. With
  // effects only the target's vibrance survives, so all three need settings: one without would end
  // at 0 and not at -0.3.
  const Case cases[] = {
      {"all parts onto a photo without settings", 1, {false}, true, kQVSettingsAll, {0.5f, 0.25f, true}},
      {"develop only onto three, one without settings", 3, {true, false, true}, true, kQVSettingsDevelop,
       {0.5f, 0, false}},
      {"effects only keeps the targets' develop", 3, {true, true, true}, true, kQVSettingsEffects, {-0.3f, 0.25f, false}},
      {"crop only", 1, {true}, true, kQVSettingsCrop, {-0.3f, 0, true}},
      {"sync brings every part over", 3, {true, false, true}, false, kQVSettingsAll, {0.5f, 0.25f, true}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QStringList targets = Targets(c.photos, c.withSettings);
    // Taken after the targets got their settings and before the command exists; this is the state
    // that both undos must reproduce.
    const QMap<QString, QByteArray> before = DumpRecords(targets);
    QVQtCF::Ref<CFDataRef> copy(Copy());
    KTZUndoStack history;
    // The history owns the command once it is pushed. The pointer is kept for the questions below
    // and stays usable because the history outlives them in each round.
    auto* command = new PCUndoCmdPaste(copy.get(), c.merge, c.mask, nullptr, 0, targets, nullptr, {});
    history.pushCommand(command);
    // Fatal, since after a failed pass the stored settings would say nothing about which parts
    // were merged.
    ASSERT_EQ(command->result(), 0);
    EXPECT_EQ(history.undoText(), QStringLiteral("Apply Settings"));
    QMap<QString, QByteArray> pasted;
    for (const QString& guid : targets) {
      const Edits got = ReadSettings(StoredSettings(guid));
      EXPECT_FLOAT_EQ(got.vibrance, c.expected.vibrance);
      EXPECT_FLOAT_EQ(got.curveOpacity, c.expected.curveOpacity);
      EXPECT_EQ(got.cropped, c.expected.cropped);
      EXPECT_TRUE(command->pasted(guid));
      // Kept as bytes and not as Edits, so that the redo is compared with the whole archive and
      // not just with the three values read from it.
      pasted.insert(guid, StoredSettings(guid));
    }
    history.undo();
    EXPECT_EQ(DumpRecords(targets), before);
    history.redo();
    for (const QString& guid : targets) EXPECT_EQ(StoredSettings(guid), pasted.value(guid));
    // The redo started from what was recorded: the service was read once.
    EXPECT_EQ(command->settingsReads(), 1);
    // The second undo follows a redo that did not read the service again, so it shows that the
    // recorded originals survive a full round.
    history.undo();
    EXPECT_EQ(DumpRecords(targets), before);
    // The source photo is no target: untouched throughout.
    EXPECT_EQ(StoredSettings(source), sourceSettings);
  }
}

TEST_F(SettingsCmds, APhotoWithoutSettingsGetsOneLayerOfItsOwnSizeAndLosesItOnUndo) {
  // 90 by 30 gives the photo a shape of its own, unlike the 64 by 48 used for scratch documents
  // elsewhere in these tests.
  const QString wide = GuidOf(Photo("wide.jpg", 90, 30));
  QVQtCF::Ref<CFDataRef> copy(Copy());
  KTZUndoStack history;
  // Merge is off and only develop is named: on a photo with no settings to replace, the mask still
  // decides, so the source's curve and crop must not arrive.
  history.pushCommand(new PCUndoCmdPaste(copy.get(), false, kQVSettingsDevelop, nullptr, 0, {wide}, nullptr, {}));
  QVRef<PCStackDocCtrlr> doc;
  // Read into a document of no layers: the archive's one layer and its canvas come back.
  ASSERT_EQ(PCMakeScratchDoc(_QVRectF{0, 0, 0, 0}, StoredSettings(wide), doc), 0);
  EXPECT_EQ(doc->numLayers(), 1);
  // A sync onto a photo without settings merges only the parts the mask names, like a paste.
  const Edits got = ReadSettings(StoredSettings(wide));
  EXPECT_FLOAT_EQ(got.vibrance, 0.5f);
  EXPECT_FLOAT_EQ(got.curveOpacity, 0);
  EXPECT_FALSE(got.cropped);
  history.undo();
  EXPECT_TRUE(StoredSettings(wide).isEmpty());
  // Empty bytes alone could also come from a record with nothing in it; asking the service shows
  // that the record itself is gone.
  EXPECT_FALSE(QVNDService::sharedInstance()->hasPhotoSettings(wide, HMConstants::currentNDESettingsKey()));
}

TEST_F(SettingsCmds, NothingToPasteChangesNothing) {
  const QStringList targets = Targets(2, {true, false});
  const QMap<QString, QByteArray> before = DumpRecords(targets);
  QVQtCF::Ref<CFDataRef> copy(Copy());
  // Each row takes away one of the two things a paste needs and leaves the other valid: an archive
  // with no parts named, then all parts named with no archive.
  struct Case {
    const char* name;
    CFDataRef archive;
    int32_t mask;
  } cases[] = {{"mask 0", copy.get(), 0}, {"no archive", nullptr, kQVSettingsAll}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    KTZUndoStack history;
    auto* command = new PCUndoCmdPaste(c.archive, true, c.mask, nullptr, 0, targets, nullptr, {});
    history.pushCommand(command);
    EXPECT_EQ(DumpRecords(targets), before);
    // No read at all means that the command gives up before it records the photos, not that it
    // pastes and finds no difference.
    EXPECT_EQ(command->settingsReads(), 0);
  }
}

TEST_F(SettingsCmds, AnUndoBeforeAnyDoPassAnswers1003AndChangesNothing) {
  const QStringList targets = Targets(1, {true});
  const QMap<QString, QByteArray> before = DumpRecords(targets);
  QVQtCF::Ref<CFDataRef> copy(Copy());
  // Built on the stack and not pushed, because pushing would run the do pass and there would then
  // be something recorded to undo.
  PCUndoCmdPaste paste(copy.get(), true, kQVSettingsAll, nullptr, 0, targets, nullptr, {});
  paste.undo();
  EXPECT_EQ(paste.result(), 1003);
  // The reset follows the same rule as the paste: without a recorded state an undo has nothing to
  // write back and must not take that for "no settings".
  PCUndoCmdResetPhotoSettings reset(kPCResetDevelop, nullptr, targets, nullptr, {});
  reset.undo();
  EXPECT_EQ(reset.result(), 1003);
  EXPECT_EQ(DumpRecords(targets), before);
}

TEST_F(SettingsCmds, EverySettingsKeyOfAPhotoComesBackOnUndo) {
  const QStringList targets = Targets(1, {true});
  // A second record of the same photo under another key, which the paste itself does not write.
  StoreSettings(targets.first(), MakeSettings({0.9f, 0, false}), QStringLiteral("ResizeSettings"));
  const QMap<QString, QByteArray> before = DumpRecords(targets);
  // One photo, two keys, so two entries. Without this check a dump that missed the second key
  // would let the final comparison pass for nothing.
  ASSERT_EQ(before.size(), 2);
  QVQtCF::Ref<CFDataRef> copy(Copy());
  KTZUndoStack history;
  history.pushCommand(new PCUndoCmdPaste(copy.get(), false, kQVSettingsAll, nullptr, 0, targets, nullptr, {}));
  // Someone else changes the other key meanwhile; the undo gives back what the photo had.
  StoreSettings(targets.first(), MakeSettings({-0.9f, 0, false}), QStringLiteral("ResizeSettings"));
  // The other key's vibrance went from 0.9 to -0.9 after the do pass. The undo must bring back
  // 0.9, so it writes the recorded value over the later change.
  history.undo();
  EXPECT_EQ(DumpRecords(targets), before);
}

TEST_F(SettingsCmds, AFailingPhotoRollsTheWholePassBack) {
  for (bool sync : {false, true}) {
    SCOPED_TRACE(sync ? "sync" : "paste");
    const QStringList targets = Targets(3, {true, false, true});
    const QMap<QString, QByteArray> before = DumpRecords(targets);
    // The guid in the name limits the failure to saving the middle photo. The first one is already
    // written by then, so there is something to roll back.
    QVStandInResults::force(QStringLiteral("QVNDService::setSettingForPhoto:") + targets[1], 1009);
    QVQtCF::Ref<CFDataRef> copy(Copy());
    KTZUndoStack history;
    // Atomic so that the count holds whichever thread the completion is called on.
    std::atomic<int> callbacks{0};
    // The third-from-front choice is inverted here: merge is true for a paste and false for a
    // sync, and both must roll back alike.
    auto* command = new PCUndoCmdPaste(copy.get(), !sync, kQVSettingsAll, nullptr, 0, targets, nullptr,
                                       [&callbacks] { callbacks.fetch_add(1); });
    history.pushCommand(command);
    EXPECT_EQ(DumpRecords(targets), before);
    // The pass stopped at the failing photo: the one after it was never reached.
    EXPECT_FALSE(command->pasted(targets[1]));
    EXPECT_FALSE(command->pasted(targets[2]));
    // The roll-back succeeded: the pass's code is its, and the completion ran once.
    EXPECT_EQ(command->result(), 0);
    EXPECT_EQ(callbacks.load(), 1);
    // The entry stays; an undo now runs over what was recorded and still changes nothing.
    EXPECT_EQ(history.count(), 1);
    // The forced failure is still in place during this undo, because it is cleared only
    // afterwards.
    history.undo();
    EXPECT_EQ(DumpRecords(targets), before);
    QVStandInResults::clear();
  }
}

TEST_F(SettingsCmds, CancellingAfterThreeOfTenLeavesAllTenAsTheyWere) {
  QList<bool> withSettings;
  // Even photos have settings and odd ones have none, so the three that get pasted cover both ways
  // back: writing the old record (0 and 2) and removing a new one (1).
  for (int i = 0; i < 10; ++i) withSettings.append(i % 2 == 0);
  const QStringList targets = Targets(10, withSettings);
  const QMap<QString, QByteArray> before = DumpRecords(targets);
  QVQtCF::Ref<CFDataRef> copy(Copy());
  KTZUndoStack history;
  // The provider cancels after three photos. It is handed over without a reference of the test's
  // own, since nothing is read from it later.
  auto* command = new PCUndoCmdPaste(copy.get(), true, kQVSettingsAll, nullptr, 0, targets, new CountingProvider(3), {});
  history.pushCommand(command);
  EXPECT_EQ(DumpRecords(targets), before);
  // Three were pasted (then put back); the fourth was never reached.
  EXPECT_TRUE(command->pasted(targets[2]));
  EXPECT_FALSE(command->pasted(targets[3]));
}

TEST_F(SettingsCmds, SyncAllIsOneStepThatOneUndoRestoresWhole) {
  const QStringList targets = Targets(3, {true, true, false});
  const QMap<QString, QByteArray> before = DumpRecords(targets);
  QVQtCF::Ref<CFDataRef> copy(Copy());
  KTZUndoStack history;
  history.pushCommand(new PCUndoCmdPaste(copy.get(), false, kQVSettingsAll, nullptr, 0, targets, nullptr, {}));
  EXPECT_EQ(history.count(), 1);
  // Shows that the sync did change the records; otherwise the comparison after the undo would hold
  // even if neither pass had done anything.
  EXPECT_NE(DumpRecords(targets), before);
  history.undo();
  EXPECT_EQ(DumpRecords(targets), before);
}

TEST_F(SettingsCmds, ResetsOfCataloguedPhotos) {
  struct Case {
    const char* name;
    PCUndoCmdResetPhotoSettingsType kind;
    Edits expected;  // the photos with settings after the reset
    bool removed;    // no record left
  };
  // Every row starts from the source's 0.5, 0.25 and crop, and only the named part falls back:
  // resetting develop gives 0, 0.25 and crop. The last two rows read the same but differ in the
  // store: "all" leaves a record with nothing set, the removal leaves no record.
  const Case cases[] = {
      {"develop keeps the effects and the crop", kPCResetDevelop, {0, 0.25f, true}, false},
      {"effects keeps the develop settings", kPCResetEffects, {0.5f, 0, true}, false},
      {"crop alone", kPCResetCrop, {0.5f, 0.25f, false}, false},
      {"all", kPCResetAll, {0, 0, false}, false},
      {"every setting removed", kPCResetRemoveAll, {0, 0, false}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QStringList targets = Targets(3, {true, false, true});
    // The settings from Targets() have neither curve nor crop, so resetting those would show
    // nothing. The source's settings give each part something to lose.
    for (const QString& guid : {targets[0], targets[2]}) StoreSettings(guid, sourceSettings);
    const QMap<QString, QByteArray> before = DumpRecords(targets);
    KTZUndoStack history;
    auto* command = new PCUndoCmdResetPhotoSettings(c.kind, nullptr, targets, nullptr, {});
    history.pushCommand(command);
    ASSERT_EQ(command->result(), 0);
    for (const QString& guid : {targets[0], targets[2]}) {
      if (c.removed) {
        EXPECT_TRUE(StoredSettings(guid).isEmpty());
        // With the record removed there is no archive to read values from, so the remaining checks
        // do not apply.
        continue;
      }
      const Edits got = ReadSettings(StoredSettings(guid));
      EXPECT_FLOAT_EQ(got.vibrance, c.expected.vibrance);
      EXPECT_FLOAT_EQ(got.curveOpacity, c.expected.curveOpacity);
      EXPECT_EQ(got.cropped, c.expected.cropped);
    }
    // A photo without settings is neither changed nor restored.
    EXPECT_TRUE(StoredSettings(targets[1]).isEmpty());
    // Without a document the history text stays the creator's (none).
    EXPECT_EQ(history.undoText(), QString());
    history.undo();
    EXPECT_EQ(DumpRecords(targets), before);
    // A further round on the same recorded state: the redo must reset again and the undo must
    // still find the originals.
    history.redo();
    history.undo();
    EXPECT_EQ(DumpRecords(targets), before);
    // Two do passes and two undos have run by now, yet only the first do asked the service.
    EXPECT_EQ(command->settingsReads(), 1);
  }
}

TEST_F(SettingsCmds, AFailingPhotoOfAPartialResetRollsThePassBack) {
  const QStringList targets = Targets(3, {true, true, true});
  const QMap<QString, QByteArray> before = DumpRecords(targets);
  // The last of three fails, so two photos have already been reset and saved when the pass turns
  // back.
  QVStandInResults::force(QStringLiteral("QVNDService::setSettingForPhoto:") + targets[2], 1009);
  KTZUndoStack history;
  history.pushCommand(new PCUndoCmdResetPhotoSettings(kPCResetDevelop, nullptr, targets, nullptr, {}));
  // Can follow the push directly because the pass has ended when pushCommand returns, and the
  // comparison then runs without a forced result.
  QVStandInResults::clear();
  EXPECT_EQ(DumpRecords(targets), before);
}

// Calls the document's merge without a command around it, so a fault in the mask handling shows
// here apart from passes, records and undo.
TEST_F(SettingsCmds, TheFilteredMergeTakesOnlyTheMaskedParts) {
  QVQtCF::Ref<CFDataRef> copy(Copy());
  // The document starts at -0.3, no curve, no crop in each round. With develop and crop together
  // it must end at 0.5, 0 and crop: the curve between them stays out, so the bits are judged one
  // by one.
  struct Case {
    int32_t mask;
    Edits expected;
  } cases[] = {{0, {-0.3f, 0, false}},
               {kQVSettingsDevelop, {0.5f, 0, false}},
               {kQVSettingsEffects, {-0.3f, 0.25f, false}},
               {kQVSettingsCrop, {-0.3f, 0, true}},
               {kQVSettingsDevelop | kQVSettingsCrop, {0.5f, 0, true}},
               {kQVSettingsAll, {0.5f, 0.25f, true}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mask);
    QVRef<PCStackDocCtrlr> doc;
    ASSERT_EQ(PCMakeScratchDoc(_QVRectF{0, 0, 64, 48}, MakeSettings({-0.3f, 0, false}), doc), 0);
    // Remembered because the orientation belongs to the photo and not to the pasted look; even the
    // full mask must leave it alone.
    const QVMetaDataOrientation orientation = doc->orientation();
    ASSERT_EQ(doc->mergeArchiveFiltered(0, c.mask, copy.get()), 0);
    QByteArray bytes;
    // The result is read from the document's archived bytes and not from its live layer, so what
    // is checked is also what would be stored.
    ASSERT_EQ(PCScratchDocBytes(doc.get(), bytes), 0);
    const Edits got = ReadSettings(bytes);
    EXPECT_FLOAT_EQ(got.vibrance, c.expected.vibrance);
    EXPECT_FLOAT_EQ(got.curveOpacity, c.expected.curveOpacity);
    EXPECT_EQ(got.cropped, c.expected.cropped);
    EXPECT_EQ(doc->orientation(), orientation);
  }
  // What a copy holds, part by part.
  QVRef<PCStackDocCtrlr> held;
  ASSERT_EQ(PCMakeScratchDoc(_QVRectF{0, 0, 64, 48}, sourceSettings, held), 0);
  // Compared for equality, so a part reported in excess fails as well as a missing one.
  EXPECT_EQ(held->availableSettings(0), kQVSettingsDevelop | kQVSettingsEffects | kQVSettingsCrop);
}

TEST_F(SettingsCmds, DeletingAFilterFromTheOpenLayerAndFromCataloguedPhotos) {
  // Two photos with a curves filter, one without.
  const QStringList targets = Targets(3, {false, true, false});
  // Replaces the settings of the first photo by ones with a curve and gives the third its first;
  // the middle one keeps -0.3 and no curve.
  for (const QString& guid : {targets[0], targets[2]}) StoreSettings(guid, sourceSettings);
  const QMap<QString, QByteArray> before = DumpRecords(targets);
  QVRef<PCStackDocCtrlr> open;
  ASSERT_EQ(PCMakeScratchDoc(_QVRectF{0, 0, 64, 48}, sourceSettings, open), 0);
  PCStackCtrlr* stack = open->localImageStackCtrlr(0);
  QVCoreStackGroup* effects = stack->effectsGroup();
  ASSERT_NE(Curves(stack), nullptr);
  // Taken before the deletion, since the undo must put the filter back at its old place among the
  // effects and not just at the end.
  const int position = effects->indexOfBundle(Curves(stack));
  KTZUndoStack history;
  // One command covers both kinds of target: the open layer is changed through its controller, the
  // catalogued photos through their stored records. The last name is only for the history text,
  // which becomes "Deleting Curves".
  auto* command = new PCUndoCmdDeleteBundle(QStringLiteral("effects"), PCModel::kBundleCurves, QStringLiteral("Curves"),
                                            stack, targets, nullptr, {});
  history.pushCommand(command);
  EXPECT_EQ(command->result(), 0);
  EXPECT_EQ(history.undoText(), QStringLiteral("Deleting Curves"));
  EXPECT_EQ(Curves(stack), nullptr);
  for (const QString& guid : {targets[0], targets[2]}) {
    const Edits got = ReadSettings(StoredSettings(guid));
    EXPECT_FLOAT_EQ(got.curveOpacity, 0);
    EXPECT_FLOAT_EQ(got.vibrance, 0.5f);  // the rest stays
  }
  // The photo without the filter is left as it was.
  EXPECT_EQ(StoredSettings(targets[1]), before.value(targets[1] + "/" + HMConstants::currentNDESettingsKey()));
  history.undo();
  EXPECT_EQ(DumpRecords(targets), before);
  ASSERT_NE(Curves(stack), nullptr);
  // The filter is looked up again rather than compared with an earlier pointer, because only its
  // place is promised, not the same object.
  EXPECT_EQ(effects->indexOfBundle(Curves(stack)), position);
  // A redo finds the filter again by its class ids.
  history.redo();
  EXPECT_EQ(Curves(stack), nullptr);
  EXPECT_FLOAT_EQ(ReadSettings(StoredSettings(targets[0])).curveOpacity, 0);
  history.undo();
  EXPECT_EQ(DumpRecords(targets), before);
}

// The lens-correction switch forgets the previews of raw photos only: a JPEG's cached entry stays.
TEST_F(SettingsCmds, TheLensCorrectionSwitchLeavesPhotosThatAreNoRawAlone) {
  const QVExploreKey jpeg = Photo("plain.jpg");
  QVPreviewSvc* previews = QVPreviewSvc::sharedInstance();
  QVRef<QVPreviewSvcEntry> entry(previews->makeCacheCopy(QVQtPath(photos + "/plain.jpg"), jpeg));
  // Without a cached entry to begin with, finding that nothing was dropped would prove nothing.
  ASSERT_TRUE(entry);
  HMToggleLensCorrectionCmd command;
  EXPECT_EQ(command.toggle(true), 0);
  // Zero dropped entries goes with the lookup below: the first shows that the command did not
  // touch the cache, the second that the JPEG's entry is still found.
  EXPECT_EQ(command.droppedForTesting(), 0);
  QVRef<QVPreviewSvcEntry> after(previews->checkCacheCopy(jpeg));
  EXPECT_TRUE(after);
  // Skipping the photo does not skip the switch itself, which is still noted as the latest one.
  EXPECT_EQ(HMToggleLensCorrectionCmd::sToggles.back(), true);
}

}  // namespace
