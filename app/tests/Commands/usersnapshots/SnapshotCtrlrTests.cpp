// The edit controller's user snapshots of the open photo's target layer: made under a name from
// the name dialog, updated and deleted only after OK, applied as one undo step named after the
// snapshot (a photo of several layers asks about each part that differs), the list told to read
// again; the name dialog's checks; versions made of snapshots; the snapshot kept of the photo as
// it was opened.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QTemporaryDir>

#include "EditModuleSupport.h"
#include "HMConstants.h"
#include "HMUndoCmdCreateVersion.h"
#include "KTZUndoStack.h"
#include "PCController.h"
#include "PCScratchDoc.h"
#include "PCStackCtrlr.h"
#include "PCStackDocCtrlr.h"
#include "PCStackUserSnapshot.h"
#include "PCUserSnapshotEditNameDlg.h"
#include "QVCoreStackBundleColorTone.h"
#include "QVCoreStackCropInfo.h"
#include "QVCoreStackItem.h"
#include "QVExploreService.h"
#include "QVNDPresetWrapper.h"
#include "QVNDService.h"
#include "QVQtCF.h"
#include "SaveTargets.h"

namespace {

using editmoduletest::ModuleTest;

// Looks the item up from the document on each call, so no test keeps a pointer to it across an
// apply, an undo or a new visit. Nothing is checked for null on the way: callers make sure of the
// document first.
QVCoreStackItem* CtrlrToneItem(PCStackDocCtrlr* doc) {
  return doc->targetStackCtrlr()->colorToneBundle()->stackItemAtIndex(0);
}

// The one value by which these tests tell the states of a layer apart.
float CtrlrContrast(PCStackDocCtrlr* doc) { return CtrlrToneItem(doc)->paramFloat(CFSTR("ToneEnhancerContrast")); }

// Keeps the run, the count of list reloads and the scripted answers in one place, so that a test
// only changes contrast or crop and looks at what the controller did.
class SnapshotCtrlr : public ModuleTest {
 protected:
  // The edit module open on one photo (a second one as a layer when asked).
  PCController* Open(bool twoLayers) {
    run.personalityID = HMConstants::kQVKTZPluginIDDevelop;
    AddPhoto(run, Photo("snap.jpg"), false);
    if (twoLayers) AddPhoto(run, Photo("snap_layer.jpg"), true);
    // EXPECT and not ASSERT, because a fatal assertion can only be used in a function that returns
    // nothing.
    EXPECT_EQ(module->activate(run), 0);
    EXPECT_TRUE(WaitForLoads());
    PCController* controller = module->controller();
    // Takes the place of the name dialog and accepts whatever name is proposed. A test that needs
    // a cancel replaces it with one returning an empty string.
    controller->askSnapshotName = [](const QString& proposed) { return proposed; };
    controller->setUserSnapshotReloadCB([this] { ++reloads; });
    return controller;
  }
  // Each call replaces the responder, so the latest button answers all boxes that follow. The
  // boxes themselves pile up in one list until a test clears it.
  void Answer(const QString& button) {
    ZarvoMessageBox::setResponder([this, button](const ZarvoMessageBoxRecord& box) {
      boxes << box;
      return button;
    });
  }
  // A member because deactivate() must be given the same run that the module was activated with.
  KTZRunInfo run;
  int reloads = 0;
};

TEST_F(SnapshotCtrlr, MadeUpdatedAppliedAndDeletedOnAOneLayerPhoto) {
  PCController* controller = Open(false);
  PCStackDocCtrlr* doc = controller->pcDocCtrlr();
  ASSERT_NE(doc, nullptr);
  CtrlrToneItem(doc)->setParamFloat(CFSTR("ToneEnhancerContrast"), 0.5f);
  EXPECT_EQ(controller->newUserSnapshot(), 0);
  ASSERT_EQ(controller->userSnapshotCount(), 1);
  PCStackUserSnapshot* snapshot = controller->userSnapshotAtIndex(0);
  EXPECT_TRUE(snapshot->name().startsWith(QStringLiteral("Snapshot ")));
  EXPECT_EQ(controller->userSnapshotWithName(snapshot->name()), snapshot);
  // One snapshot, one reload: the list is told exactly once, not once for the name and again for
  // the content.
  EXPECT_EQ(reloads, 1);
  // A cancelled name makes nothing.
  controller->askSnapshotName = [](const QString&) { return QString(); };
  // A cancelled name is no error, so the result is 0 and only the count shows that nothing was
  // made.
  EXPECT_EQ(controller->newUserSnapshot(), 0);
  EXPECT_EQ(controller->userSnapshotCount(), 1);

  // Moves the layer away from the snapshot's 0.5, so that applying it has a visible effect and the
  // undo has a different value to return to.
  CtrlrToneItem(doc)->setParamFloat(CFSTR("ToneEnhancerContrast"), 0.2f);
  boxes.clear();
  KTZUndoStack* history = controller->undoStack();
  // Counted first because the edits above may have left steps of their own; only the difference of
  // one matters.
  const int steps = history->count();
  EXPECT_EQ(controller->applyUserSnapshot(snapshot), 0);
  EXPECT_TRUE(boxes.isEmpty()) << "one layer: nothing is asked";
  ASSERT_EQ(history->count(), steps + 1);
  EXPECT_EQ(history->undoText(), QStringLiteral("Load Snapshot - ") + snapshot->name());
  EXPECT_FLOAT_EQ(CtrlrContrast(doc), 0.5f);
  history->undo();
  EXPECT_FLOAT_EQ(CtrlrContrast(doc), 0.2f);

  // Update: Cancel leaves the snapshot, OK overwrites it.
  Answer(QStringLiteral("Cancel"));
  EXPECT_EQ(controller->updateUserSnapshot(snapshot), 0);
  ASSERT_EQ(boxes.size(), 1);
  EXPECT_EQ(boxes[0].title, QStringLiteral("Update Snapshot"));
  EXPECT_EQ(boxes[0].text, QStringLiteral("Updating a snapshot with the current settings can not be undone.  Are you "
                                          "sure you want to update this snapshot?"));
  history->redo();
  EXPECT_FLOAT_EQ(CtrlrContrast(doc), 0.5f) << "the snapshot still holds 0.5";
  // Brings the layer back to 0.2, which is the value that the confirmed update below stores in the
  // snapshot.
  history->undo();
  Answer(QStringLiteral("OK"));
  EXPECT_EQ(controller->updateUserSnapshot(snapshot), 0);
  // A third value, so the 0.2 read after applying can come only from the updated snapshot: neither
  // the old 0.5 nor the layer's present 0.9.
  CtrlrToneItem(doc)->setParamFloat(CFSTR("ToneEnhancerContrast"), 0.9f);
  EXPECT_EQ(controller->applyUserSnapshot(snapshot), 0);
  EXPECT_FLOAT_EQ(CtrlrContrast(doc), 0.2f) << "the update holds the settings it was updated with";

  // Delete: Cancel keeps it, OK takes it away.
  Answer(QStringLiteral("Cancel"));
  EXPECT_EQ(controller->deleteUserSnapshot(snapshot), 0);
  EXPECT_EQ(controller->userSnapshotCount(), 1);
  // The list was not cleared since the updates, so it holds their two boxes before this one.
  EXPECT_EQ(boxes.last().title, QStringLiteral("Delete Snapshot"));
  Answer(QStringLiteral("OK"));
  EXPECT_EQ(controller->deleteUserSnapshot(snapshot), 0);
  EXPECT_EQ(controller->userSnapshotCount(), 0);
  // Making, updating and deleting each account for one reload; a lower bound leaves room for
  // others.
  EXPECT_GE(reloads, 3);
  module->deactivate(run, kKTZExitModeCancel);
}

TEST_F(SnapshotCtrlr, SeveralLayersAskAboutEachPartThatDiffers) {
  PCController* controller = Open(true);
  PCStackDocCtrlr* doc = controller->pcDocCtrlr();
  ASSERT_NE(doc, nullptr);
  // Guards the premise: with one layer the snapshot would be applied without asking and the box
  // checks below would be meaningless.
  ASSERT_GE(doc->numLayers(), 2);
  PCStackCtrlr* stack = doc->targetStackCtrlr();
  CtrlrToneItem(doc)->setParamFloat(CFSTR("ToneEnhancerContrast"), 0.5f);
  ASSERT_EQ(controller->newUserSnapshot(), 0);
  PCStackUserSnapshot* snapshot = controller->userSnapshotAtIndex(0);
  ASSERT_NE(snapshot, nullptr);
  CtrlrToneItem(doc)->setParamFloat(CFSTR("ToneEnhancerContrast"), 0.2f);
  QVCoreStackCropInfo crop;
  // Set after the snapshot was made, so the snapshot holds no such crop and the crop is a part
  // that differs.
  crop.applied = true;
  crop.angle = 3.0f;
  crop.rect = _QVRectF{2, 2, 20, 15};
  ASSERT_EQ(stack->setCropInfo(crop), 0);
  // Cancel answers only the question about the crop. It does not stop the apply, which is why the
  // contrast still changes to 0.5.
  Answer(QStringLiteral("Cancel"));
  EXPECT_EQ(controller->applyUserSnapshot(snapshot), 0);
  ASSERT_EQ(boxes.size(), 1) << "only the crop differs";
  EXPECT_EQ(boxes[0].title, QStringLiteral("Apply Snapshot"));
  EXPECT_EQ(boxes[0].text, QStringLiteral("Replace crop?\n\nThis snapshot has a different crop than the current "
                                          "settings. Do you want to replace the current crop?"));
  EXPECT_FLOAT_EQ(CtrlrContrast(doc), 0.5f);
  QVCoreStackCropInfo after;
  stack->cropInfo(after);
  EXPECT_TRUE(after == crop) << "Cancel keeps the layer's crop";
  // The step holds just what was applied: contrast returns to 0.2, and the crop, which was kept,
  // must come through the undo untouched.
  controller->undoStack()->undo();
  EXPECT_FLOAT_EQ(CtrlrContrast(doc), 0.2f);
  stack->cropInfo(after);
  EXPECT_TRUE(after == crop);
  module->deactivate(run, kKTZExitModeCancel);
}

TEST_F(SnapshotCtrlr, UndoingAResetLeavesTheSnapshotsAsTheyAre) {
  // Snapshots are not undone: undo and redo of a reset keep one made after it.
  PCController* controller = Open(false);
  PCStackDocCtrlr* doc = controller->pcDocCtrlr();
  ASSERT_NE(doc, nullptr);
  CtrlrToneItem(doc)->setParamFloat(CFSTR("ToneEnhancerContrast"), 0.5f);
  // Made on the document directly, which needs no name dialog and gives the snapshot a known name.
  ASSERT_EQ(doc->makeUserSnapshot(0, QStringLiteral("Before")), 0);
  module->resetPhotoSettings();
  KTZUndoStack* history = controller->undoStack();
  // Fatal, because the undo and redo below are meant to act on the reset and would otherwise move
  // some other step.
  ASSERT_EQ(history->undoText(), QStringLiteral("Reset Develop Settings"));
  EXPECT_FLOAT_EQ(CtrlrContrast(doc), 0.0f);
  // This one is missing from the state the reset recorded. An undo that put that state back whole,
  // snapshots included, would lose it.
  ASSERT_EQ(doc->makeUserSnapshot(0, QStringLiteral("After")), 0);
  history->undo();
  EXPECT_FLOAT_EQ(CtrlrContrast(doc), 0.5f);
  EXPECT_EQ(controller->userSnapshotCount(), 2);
  // The opposite direction has the same risk: the state after the reset was also recorded before
  // "After" existed.
  history->redo();
  EXPECT_EQ(controller->userSnapshotCount(), 2);
  EXPECT_NE(controller->userSnapshotWithName(QStringLiteral("After")), nullptr);
  module->deactivate(run, kKTZExitModeCancel);
}

TEST_F(SnapshotCtrlr, ASnapshotIsWrittenToTheFileChosen) {
  PCController* controller = Open(false);
  PCStackDocCtrlr* doc = controller->pcDocCtrlr();
  ASSERT_NE(doc, nullptr);
  // The name holds a slash and a colon, which cannot simply go into a file name.
  ASSERT_EQ(doc->makeUserSnapshot(0, QStringLiteral("A/B: one")), 0);
  PCStackUserSnapshot* snapshot = controller->userSnapshotAtIndex(0);
  QString proposed;
  const QString chosen = QDir(QString::fromLocal8Bit(qgetenv("ZELK_HOME"))).filePath(QStringLiteral("snap.plist"));
  // Notes the path offered and returns another, so the proposal and the place of writing can be
  // checked separately.
  controller->askSnapshotFile = [&](const QString& offered) {
    proposed = offered;
    return chosen;
  };
  EXPECT_EQ(controller->dumpUserSnapshot(snapshot), 0);
  ASSERT_TRUE(doc->path().endsWith(QStringLiteral("snap.jpg"))) << doc->path().toStdString();
  // Slash and colon each become a dash while the space stays: "A/B: one" turns into "A-B- one",
  // offered in the photo's own folder.
  EXPECT_EQ(proposed, QFileInfo(doc->path()).absolutePath() + QStringLiteral("/A-B- one"));
  QFile written(chosen);
  ASSERT_TRUE(written.open(QIODevice::ReadOnly));
  // The file must be the snapshot's archive and nothing else. The length is passed along because
  // the data is raw bytes with no end mark.
  EXPECT_EQ(written.readAll(), QByteArray(reinterpret_cast<const char*>(CFDataGetBytePtr(snapshot->data())),
                                          CFDataGetLength(snapshot->data())));
  // Cancelled: nothing written.
  controller->askSnapshotFile = [](const QString&) { return QString(); };
  // Takes the first file away, since the check below would otherwise find it and say nothing about
  // the cancelled save. QFile closes the file before removing it.
  written.remove();
  EXPECT_EQ(controller->dumpUserSnapshot(snapshot), 0);
  EXPECT_FALSE(QFile::exists(chosen));
  module->deactivate(run, kKTZExitModeCancel);
}

// The chosen file: a writable file is replaced with its mode kept, a link is itself replaced (its
// target untouched), a read-only file, a FIFO and a folder are refused before a byte, a name of
// 255 bytes is saved; nothing temporary is left.
TEST_F(SnapshotCtrlr, EachKindOfChosenFileIsReplacedAsANameOrRefused) {
  PCController* controller = Open(false);
  PCStackDocCtrlr* doc = controller->pcDocCtrlr();
  ASSERT_NE(doc, nullptr);
  ASSERT_EQ(doc->makeUserSnapshot(0, QStringLiteral("one")), 0);
  PCStackUserSnapshot* snapshot = controller->userSnapshotAtIndex(0);
  ASSERT_NE(snapshot, nullptr);
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  // The helper prepares the targets in the folder and calls back with the path to save to; the
  // controller's result goes back to it for judging.
  zelktest::ExpectSavesToEachTarget(folder.path().toStdString(), 1005, [&](const std::string& path) {
    // The path is captured by value, because the controller keeps this function after the callback
    // has returned.
    controller->askSnapshotFile = [path](const QString&) { return QString::fromStdString(path); };
    return controller->dumpUserSnapshot(snapshot);
  });
  module->deactivate(run, kKTZExitModeCancel);
}

TEST_F(SnapshotCtrlr, TheNameDialogRefusesBlankAndTakenNames) {
  PCController* controller = Open(false);
  ASSERT_EQ(controller->pcDocCtrlr()->makeUserSnapshot(0, QStringLiteral("Taken")), 0);
  // The two names with blanks in front show where blanks count. " Taken " is refused because it is
  // compared without them; " Free" is accepted and still handed out with its blank, so the
  // trimming serves the check only.
  const struct {
    const char* typed;
    const char* refusal;  // the warning's title, null when the dialog closes accepted
  } cases[] = {
      {"   ", "Not a valid name."},
      {" Taken ", "Snapshot already exists"},
      {" Free", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    boxes.clear();
    PCUserSnapshotEditNameDlg dialog(controller);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Snapshot Name"));
    dialog.setText(QString::fromUtf8(c.typed));
    // Shown first, because a dialog that was never visible would fail the "stays open" check for
    // the wrong reason.
    dialog.show();
    // Takes the path of the OK button without a click, so the dialog's own checks decide whether
    // it closes.
    dialog.accept();
    if (c.refusal) {
      ASSERT_EQ(boxes.size(), 1);
      EXPECT_EQ(boxes[0].title, QString::fromUtf8(c.refusal));
      EXPECT_TRUE(dialog.isVisible()) << "the dialog stays open";
      // The whole text stays selected, blanks included, so the next key typed replaces the refused
      // name.
      EXPECT_EQ(dialog.lineEdit()->selectedText(), QString::fromUtf8(c.typed));
    } else {
      EXPECT_TRUE(boxes.isEmpty());
      EXPECT_EQ(dialog.result(), int(QDialog::Accepted));
      EXPECT_EQ(dialog.text(), QString::fromUtf8(c.typed)) << "the name as typed";
    }
  }
  module->deactivate(run, kKTZExitModeCancel);
}

// The strip's current photo, alone selected.
class OnePhotoStrip : public KTZFilmstrip {
 public:
  void setCellStyle(const ZarvoBrowserTheme*) override {}
  const ZarvoBrowserTheme* getCellStyle() const override { return nullptr; }
  void setExpanded(bool) override {}
  bool isExpanded() const override { return true; }
  void horizontallyCenterSelection() override {}
  void setDisplayProfile(const QString&) override {}
  // Gives the current photo both as the primary one and as the whole selection, so the two cannot
  // disagree.
  void selectionKeys(QVExploreKey& primary, QList<QVExploreKey>& keys) const override {
    primary = current;
    keys = {current};
  }
  // Set by the test before the strip is given to the host; until then the selection is a default
  // key.
  QVExploreKey current;
};

// The stored settings record of a catalogued photo, as bytes (empty without one).
QByteArray StoredSettings(const QVExploreKey& key) {
  QString guid;
  QVExploreService::sharedInstance()->guidForKey(key, &guid);
  // The call hands the record back through this pointer together with a reference. The QVRef takes
  // that reference over and releases it only after the returned bytes have been made.
  QVNDPresetWrapper* stored = nullptr;
  QVNDService::sharedInstance()->getSettingForPhotoCopy(guid, HMConstants::currentNDESettingsKey(), false, stored);
  QVRef<QVNDPresetWrapper> held(stored);
  return stored ? stored->data() : QByteArray();
}

TEST_F(SnapshotCtrlr, EachSnapshotOfTheUserBecomesAVersionOfItsOwn) {
  run.previousNotLayers = false;
  PCController* controller = Open(false);
  PCStackDocCtrlr* doc = controller->pcDocCtrlr();
  ASSERT_NE(doc, nullptr);
  EXPECT_FALSE(controller->canCreateVersionFromUserSnapshot()) << "this run allows no versions";
  // The run's flag is changed between two visits, so the module is closed and opened again rather
  // than switched while it is running.
  module->deactivate(run, kKTZExitModeCancel);
  QVRef<OnePhotoStrip> strip(new OnePhotoStrip());
  // The strip names the same photo that the run has open.
  strip->current = run.photos().value(0).location->exploreKey();
  // The host gets a bare pointer while the test keeps the reference, so the host must be set back
  // to null before the strip goes away at the end.
  host->strip = strip.get();
  run.previousNotLayers = true;
  ASSERT_EQ(module->activate(run), 0);
  ASSERT_TRUE(WaitForLoads());
  // The second activation loads the photo again, so the controller and document from the first
  // visit must not be used any more.
  controller = module->controller();
  doc = controller->pcDocCtrlr();
  ASSERT_TRUE(controller->canCreateVersionFromUserSnapshot());
  const float contrasts[] = {0.5f, -0.3f};
  for (float contrast : contrasts) {
    CtrlrToneItem(doc)->setParamFloat(CFSTR("ToneEnhancerContrast"), contrast);
    ASSERT_EQ(doc->makeUserSnapshot(0, QStringLiteral("Contrast %1").arg(contrast)), 0);
  }
  // The open photo gets a value that neither snapshot has, so a version made by applying the
  // snapshot to the open photo would be noticed.
  CtrlrToneItem(doc)->setParamFloat(CFSTR("ToneEnhancerContrast"), 0.0f);
  KTZUndoStack* history = controller->undoStack();
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    const int steps = history->count();
    ASSERT_EQ(controller->createVersionFromUserSnapshot(controller->userSnapshotAtIndex(i)), 0);
    ASSERT_EQ(history->count(), steps + 1);
    EXPECT_EQ(history->undoText(), QStringLiteral("Create Version"));
    // The newest step sits at the end of the history. The cast reaches the keys of the versions
    // made, which the general command type does not offer here.
    auto* made = dynamic_cast<const HMUndoCmdCreateVersion*>(history->command(history->count() - 1));
    ASSERT_NE(made, nullptr);
    ASSERT_EQ(made->createdKeys().size(), 1);
    // The version opens with the snapshot's contrast; the open photo keeps its own.
    QVRef<PCStackDocCtrlr> version;
    // The version is not opened in the module. Its stored record is read into a scratch document,
    // which shows what was really saved for it.
    ASSERT_EQ(PCMakeScratchDoc(_QVRectF{0, 0, 64, 48}, StoredSettings(made->createdKeys()[0]), version), 0);
    EXPECT_FLOAT_EQ(CtrlrContrast(version.get()), contrasts[i]);
    EXPECT_FLOAT_EQ(CtrlrContrast(doc), 0.0f);
  }
  // None for no snapshot, or for the photo as it was opened.
  QVQtCF::Ref<CFDataRef> data(QVQtCF::createData(QByteArray("x")));
  // Its data is a single letter and no settings archive: the refusal has to come from the snapshot
  // being the photo as opened, not from reading its content.
  QVRef<PCStackUserSnapshot> opened(new PCStackUserSnapshot(QStringLiteral("Original"), data.get(), {}, true));
  const int steps = history->count();
  EXPECT_EQ(controller->createVersionFromUserSnapshot(nullptr), 1006);
  EXPECT_EQ(controller->createVersionFromUserSnapshot(opened.get()), 1006);
  // A refused request leaves no empty step behind.
  EXPECT_EQ(history->count(), steps);
  module->deactivate(run, kKTZExitModeCancel);
  // Ends the host's use of the strip before the test's reference is dropped.
  host->strip = nullptr;
}

TEST_F(SnapshotCtrlr, TheFirstVisitThatChangesAPhotoKeepsItAsItWasOpened) {
  // When the user has already taken "Original", the kept one becomes "Original 2" yet still comes
  // first. That is why the code below takes index 0 for the original in both cases.
  const struct {
    const char* file;
    bool userOriginal;  // the user made a snapshot named "Original" first
    QStringList names;  // after the visit, in the list's order
  } cases[] = {
      {"first.jpg", false, {QStringLiteral("Original")}},
      {"named.jpg", true, {QStringLiteral("Original 2"), QStringLiteral("Original")}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    // Each case has a run of its own, so the photo of the first does not appear in the second.
    KTZRunInfo visit;
    visit.personalityID = HMConstants::kQVKTZPluginIDDevelop;
    const QVExploreKey key = Photo(QString::fromUtf8(c.file));
    AddPhoto(visit, key, false);
    // A visit that changes nothing keeps no snapshot.
    ASSERT_EQ(module->activate(visit), 0);
    ASSERT_TRUE(WaitForLoads());
    // Leaving with Apply is the way by which edits are saved, so it is used here to show that
    // saving alone does not bring a snapshot.
    ASSERT_EQ(module->deactivate(visit, kKTZExitModeApply), 0);
    // Searches the stored text for the key, because opening the photo again to count snapshots
    // would be another visit.
    EXPECT_FALSE(StoredSettings(key).contains("<key>userSnapshots</key>"));
    // The first that changes it keeps the photo as it was opened.
    ASSERT_EQ(module->activate(visit), 0);
    ASSERT_TRUE(WaitForLoads());
    PCController* controller = module->controller();
    PCStackDocCtrlr* doc = controller->pcDocCtrlr();
    ASSERT_NE(doc, nullptr);
    // Made within the visit that changes the photo, before it is left, so the name is already
    // taken when the original is kept.
    if (c.userOriginal) ASSERT_EQ(doc->makeUserSnapshot(0, QStringLiteral("Original")), 0);
    CtrlrToneItem(doc)->setParamFloat(CFSTR("ToneEnhancerContrast"), 0.5f);
    ASSERT_EQ(module->deactivate(visit, kKTZExitModeApply), 0);
    // A later visit's change keeps the first original.
    for (float contrast : {0.7f, 0.9f}) {
      ASSERT_EQ(module->activate(visit), 0);
      ASSERT_TRUE(WaitForLoads());
      controller = module->controller();
      doc = controller->pcDocCtrlr();
      ASSERT_EQ(controller->userSnapshotCount(), c.names.size());
      for (int i = 0; i < c.names.size(); ++i) EXPECT_EQ(controller->userSnapshotAtIndex(i)->name(), c.names[i]);
      PCStackUserSnapshot* original = controller->userSnapshotAtIndex(0);
      EXPECT_TRUE(original->original());
      CtrlrToneItem(doc)->setParamFloat(CFSTR("ToneEnhancerContrast"), contrast);
      ASSERT_EQ(module->deactivate(visit, kKTZExitModeApply), 0);
    }
    ASSERT_EQ(module->activate(visit), 0);
    ASSERT_TRUE(WaitForLoads());
    controller = module->controller();
    doc = controller->pcDocCtrlr();
    // Confirms that the last visit's change was stored, so the 0 seen after applying the original
    // is a real step back.
    EXPECT_FLOAT_EQ(CtrlrContrast(doc), 0.9f);
    PCStackUserSnapshot* original = controller->userSnapshotAtIndex(0);
    // Neither written to a file nor made a version; applied, it gives the photo as first opened.
    bool asked = false;
    // An empty answer would also end in 0 with nothing written, so the flag is needed to tell a
    // refusal before the question from a cancelled one.
    controller->askSnapshotFile = [&](const QString&) {
      asked = true;
      return QString();
    };
    EXPECT_EQ(controller->dumpUserSnapshot(original), 0);
    EXPECT_FALSE(asked);
    EXPECT_EQ(controller->createVersionFromUserSnapshot(original), 1006);
    EXPECT_EQ(controller->applyUserSnapshot(original), 0);
    // 0 is the contrast before the first change. Had a later visit replaced the original, 0.5 or
    // 0.7 would appear here.
    EXPECT_FLOAT_EQ(CtrlrContrast(doc), 0.0f);
    // Applying the original is an ordinary step in the history, so one undo brings the stored 0.9
    // back.
    controller->undoStack()->undo();
    EXPECT_FLOAT_EQ(CtrlrContrast(doc), 0.9f);
    module->deactivate(visit, kKTZExitModeCancel);
  }
}

}  // namespace
