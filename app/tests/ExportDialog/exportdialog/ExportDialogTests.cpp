// The export dialog over catalogued photos and the real preset service: what it opens on, its
// title, the presets Export hands back (several enabled, edited, the default one), the questions
// on leaving and cancelling, Save Preset under a checked name, the estimates and free space, and
// an export refused before it starts.
#include "CatalogueSuite.h"
#include "ExportPhotoSupport.h"
#include "HMExportDlg2.h"
#include "HMExportFileTypePane.h"
#include "HMExportLocationPane.h"
#include "HMExportMgr.h"
#include "HMExportPresetEntry.h"
#include "HMExportPresetListWidget.h"
#include "HMExportPresetNameDlg.h"
#include "HMExportWatermarkEntry.h"
#include "HMExportWatermarkPane.h"
#include "HMExportWatermarkParams.h"
#include "HMRenameRules.h"
#include "HMRenameWidget.h"
#include "HMSettings.h"
#include "QVNDPresetWrapper.h"
#include "ZarvoComboBox.h"
#include "ZarvoDisclosureButton.h"
#include "QVNDService.h"
#include "SettingsTestSupport.h"
#include "ZarvoButton.h"
#include "ZarvoCheckBox.h"
#include "ZarvoHSliderEditWidget.h"
#include "ZarvoLineEdit.h"
#include "ZarvoMessageBox.h"
#include "ZarvoModalBackground.h"
#include "ZarvoToolButton.h"
#include "ZelkTestSupport.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Opens the export dialog over three small photos in two folders and drives it from inside its own
// modal loop. SetUp builds the photo list and the context, and puts a responder in place of real
// message boxes; Stored saves presets through the shared manager, and Run shows the dialog, lets a
// test's lambda act on it and takes over the presets it returns. The lambda and the test body
// share state through the fixture: fAnswers is filled before a question comes up, fBoxes is read
// after it. The preset service, the settings and the manager's hooks are process-wide, so TearDown
// has to undo what a test put there.
class ExportDialog : public apptest::CatalogueSuite {
 protected:
  void SetUp() override {
    ASSERT_TRUE(sStarted);
    apptest::ConfigureEdition();
    ASSERT_TRUE(fDir.isValid());
    fOut = fDir.path() + "/out";
    ASSERT_TRUE(QDir().mkpath(fOut));
    ASSERT_TRUE(QDir().mkpath(fDir.path() + "/a"));
    ASSERT_TRUE(QDir().mkpath(fDir.path() + "/b"));
    // Switched off so that tests with two enabled presets export without an extra question; the
    // test about that warning turns it on itself.
    HMSettings::sharedInstance()->setExportShowMultiplePresetWarning(false);
    // Stands in for the person at each message box. It records "title: text", ticks the box's
    // check box when fTick is set, then gives the next queued answer. With the queue empty it
    // presses the first button, so a test needs to queue answers only where another button
    // matters.
    ZarvoMessageBox::setResponder([this](const ZarvoMessageBoxRecord& box) {
      fBoxes << box.title + ": " + box.text;
      if (fTick && box.checkBox) box.checkBox->setChecked(true);
      if (!fAnswers.isEmpty()) return fAnswers.takeFirst();
      return box.buttons.isEmpty() ? QString() : box.buttons.first();
    });
    fPhotos = QVRef<HMExportPhotoList>(new HMExportPhotoList());
    // Two photos go into a and one into b, which gives the 3 photos in 2 folders that the titles
    // and counts below expect. The loop's own reference to a photo ends with its pass, so the list
    // is what keeps it alive.
    for (const char* name : {"a/p1.jpg", "a/p2.jpg", "b/p3.jpg"}) {
      QVRef<HMExportPhoto> photo = exporttest::CataloguedPhoto(fDir.path() + "/" + name, 3000, 2000, QColor(90, 140, 200));
      fPhotos->addPhoto(photo.get());
    }
    // The context takes a plain pointer, so fPhotos must stay alive as long as a dialog uses it.
    // The counts are set by hand and are independent of the list, which lets a test change them
    // without touching the photos.
    fContext.photoList = fPhotos.get();
    fContext.photoCount = 3;
    fContext.folderCount = 2;
    fContext.volumeCount = 1;
  }
  // The hooks capture the fixture or locals of a test, so they are cleared before those go. Stored
  // presets would otherwise show up in the next test's list and change its row counts.
  void TearDown() override {
    ZarvoMessageBox::setResponder({});
    HMExportMgr::sharedInstance()->setFreeBytesForTesting({});
    HMExportMgr::sharedInstance()->setDialogRunner({});
    std::vector<HMExportParams2*> presets;
    HMExportMgr::sharedInstance()->getPresets(presets);
    for (HMExportParams2* preset : presets) {
      HMExportMgr::sharedInstance()->deletePreset(preset->presetUuid());
      // getPresets hands out references that the caller has to let go, hence the Release after
      // each deletion.
      preset->Release();
    }
  }
  // A stored JPEG preset writing into the output folder.
  QVRef<HMExportParams2> Stored(const QString& name, int quality = 90, const QString& folder = QString()) {
    // The result is the same object that was saved, and callers read the id from it with
    // presetUuid(); the uuid the save fills in is dropped. Saving is checked with EXPECT, so a
    // failure is reported but the preset still comes back.
    QVRef<HMExportParams2> preset(new HMExportParams2());
    preset->setName(name);
    preset->setQuality(quality);
    preset->setDest(HMExportParams2::kOtherFolder);
    // No folder given means the common output folder fOut, which SetUp has created; a preset that
    // should go elsewhere names its own.
    preset->setDestFolder(QVQtPath(folder.isEmpty() ? fOut : folder, true), true);
    std::string uuid;
    EXPECT_EQ(HMExportMgr::sharedInstance()->saveExportPreset(preset.get(), uuid), 0);
    return preset;
  }
  // Asks the service for a fresh copy, so the answer shows what was stored and not what a dialog
  // or a test still holds in memory. -1 stands for a preset that could not be read.
  int StoredQuality(const std::string& uuid) {
    HMExportParams2* stored = nullptr;
    EXPECT_EQ(HMExportMgr::sharedInstance()->getPresetCopy(uuid, stored), 0);
    QVRef<HMExportParams2> held(stored);
    return held ? held->quality() : -1;
  }
  // Runs the dialog; inside acts while it is up (it is cancelled afterwards if still open).
  bool Run(std::function<void(HMExportDlg2&)> inside, std::vector<QVRef<HMExportParams2>>& out) {
    // The result is what runDialog returns: true when the export was accepted, false when the
    // dialog was cancelled, be it by the test or by the reject below.
    HMExportDlg2 dialog(fContext, nullptr);
    // runDialog blocks until the dialog closes, so the action is queued first and fires once the
    // dialog's event loop turns. With the dialog as the timer's context, the call is dropped if
    // the dialog has gone.
    QTimer::singleShot(0, &dialog, [&] {
      inside(dialog);
      // Noted before the reject, since afterwards the dialog is closed in either case. This is how
      // a test tells an export that was refused from one that went through.
      fStillOpen = dialog.isVisible();
      if (dialog.isVisible()) dialog.reject();
    });
    std::vector<HMExportParams2*> presets;
    const bool accepted = dialog.runDialog(false, true, presets);
    out.clear();
    // The dialog returns raw pointers whose references the caller owns; each goes straight into a
    // QVRef, which releases it later. Clearing out first keeps a second Run in one test from
    // mixing in earlier results.
    for (HMExportParams2* preset : presets) out.emplace_back(preset);
    return accepted;
  }
  static QStringList Names(const std::vector<QVRef<HMExportParams2>>& presets) {
    QStringList names;
    for (const QVRef<HMExportParams2>& preset : presets) names << preset->name();
    return names;
  }
  // Must be called before the code that opens the name dialog, because that call blocks until the
  // dialog closes. The queued lambda then finds the dialog as the active modal widget. An empty
  // list presses Cancel; otherwise the names are tried in turn.
  static void AnswerNameDialog(const QStringList& names) {
    QTimer::singleShot(0, [names] {
      auto* dialog = qobject_cast<HMExportPresetNameDlg*>(QApplication::activeModalWidget());
      ASSERT_NE(dialog, nullptr);
      if (names.isEmpty()) return dialog->cancelButton()->click();
      dialog->nameField()->setText(names.first());
      // The next attempt is queued before Save is clicked, so it runs when control returns to the
      // dialog's loop. That needs every name but the last to be refused: with "WEB" and "Web
      // Small", the first leaves the dialog open for the second.
      if (names.size() > 1) AnswerNameDialog(names.mid(1));
      dialog->saveButton()->click();
    });
  }

  // Members are destroyed in reverse order, so fDrained goes while the temporary home still
  // exists. Keep fHome first.
  zelktest::TempHome fHome{"zelk-exportdialog"};
  apptest::SettingsWritesDrained fDrained;
  QTemporaryDir fDir;
  QString fOut;
  QVRef<HMExportPhotoList> fPhotos;
  _HMExportContextInfo fContext;
  // The boxes shown so far, oldest first. Tests often remove an entry with takeLast, so that a
  // later check for an empty or exact list covers new boxes alone.
  QStringList fBoxes;
  // Button texts for the coming boxes, used from the front and removed as they are used.
  QStringList fAnswers;
  bool fTick = false;
  bool fStillOpen = false;
};

// Replaces the dialog by a runner to see the context the manager works out from the photos itself:
// a/p1, a/p2 and b/p3 give 3 photos, 2 folders and 1 volume. A runner returning false counts as a
// cancel, reported as 1007.
TEST_F(ExportDialog, TheManagerOpensItOnThePhotosFoldersAndVolumes) {
  _HMExportContextInfo seen;
  HMExportMgr::sharedInstance()->setDialogRunner(
      [&](const _HMExportContextInfo& context, QWidget*, std::vector<QVRef<HMExportParams2>>&) {
        // The context arrives by reference, so it is copied for the checks after the call.
        seen = context;
        return false;
      });
  EXPECT_EQ(HMExportMgr::sharedInstance()->runExportDialog(fPhotos.get(), nullptr), 1007) << "Cancel";
  EXPECT_EQ(seen.photoCount, 3);
  EXPECT_EQ(seen.folderCount, 2);
  EXPECT_EQ(seen.volumeCount, 1);
  EXPECT_EQ(seen.photoList, fPhotos.get());

  const struct {
    int photos, folders;
    const char* title;
  } cases[] = {{3, 2, "Export - 3 Photos in 2 Folders"}, {1, 0, "Export - 1 Photo"}, {1, 1, "Export - 1 Photo in 1 Folder"}};
  // The photo list still holds three photos here, so the titles can follow the context's counts
  // alone. One photo and one folder take the singular, and a folder count of 0 leaves out the "in
  // ..." part.
  for (const auto& c : cases) {
    fContext.photoCount = c.photos;
    fContext.folderCount = c.folders;
    QString title;
    std::vector<QVRef<HMExportParams2>> out;
    Run([&](HMExportDlg2& dialog) { title = dialog.windowTitle(); }, out);
    EXPECT_EQ(title, c.title);
  }
}

// Needs a parent window, unlike the other tests, because the dimming layer covers the parent. Its
// visibility and geometry are copied inside the timer, as the layer no longer exists once
// runDialog has returned.
TEST_F(ExportDialog, TheWindowBehindIsDimmedWhileTheDialogRuns) {
  QWidget window;
  window.resize(800, 600);
  window.show();
  HMExportDlg2 dialog(fContext, &window);
  QRect covered;
  bool shown = false;
  QTimer::singleShot(0, &dialog, [&] {
    ASSERT_NE(dialog.modalBackground(), nullptr);
    shown = dialog.modalBackground()->isVisible();
    covered = dialog.modalBackground()->geometry();
    dialog.reject();
  });
  std::vector<HMExportParams2*> out;
  EXPECT_FALSE(dialog.runDialog(false, true, out));
  EXPECT_TRUE(shown);
  EXPECT_EQ(covered, window.rect());
  EXPECT_EQ(dialog.modalBackground(), nullptr) << "gone with the dialog's run";
}

// With nothing stored the list is empty, yet a current preset exists: the default one, which is
// not a row of the list. It is handed back although no row is enabled.
TEST_F(ExportDialog, WithoutPresetsItExportsWithTheDefaultPreset) {
  std::vector<QVRef<HMExportParams2>> out;
  const bool accepted = Run(
      [&](HMExportDlg2& dialog) {
        ASSERT_NE(dialog.currentPreset(), nullptr);
        EXPECT_TRUE(dialog.currentPreset()->isDefault());
        EXPECT_EQ(dialog.presetList()->count(), 0);
        EXPECT_EQ(dialog.currentPreset()->resizeParams()->width(), 3000) << "sized to the demo photo";
        // A new default writes into a folder that must be chosen first.
        dialog.onExport();
        // Taking the message off the list leaves fBoxes as it was before the refused export.
        EXPECT_EQ(fBoxes.takeLast(), "Export Warning: Please set the export destination.");
        ASSERT_TRUE(dialog.isVisible());
        ASSERT_TRUE(dialog.locationPane()->takeChosenFolder(fOut));
        // The same call as before now succeeds, the chosen folder being the one thing that changed
        // in between.
        dialog.onExport();
      },
      out);
  ASSERT_TRUE(accepted);
  ASSERT_EQ(out.size(), 1u);
  EXPECT_TRUE(out[0]->isDefault());
  EXPECT_EQ(out[0]->destFolder().path(), fOut);
}

// The example is traced from the first photo, a/p1.jpg: {foldername} gives "a" and {filename}
// gives "p1" without its extension, so the path ends in /a/p1. The rules are then read from the
// returned preset, which shows that they travelled with the export.
TEST_F(ExportDialog, GeneratedSubfoldersNameTheFirstPhotoAndGoWithThePreset) {
  std::vector<QVRef<HMExportParams2>> out;
  const bool accepted = Run(
      [&](HMExportDlg2& dialog) {
        // No help page in this build: the button does not offer itself, as the Help menu's entries.
        EXPECT_FALSE(dialog.helpButton()->isEnabled());
        EXPECT_EQ(dialog.helpButton()->toolTip(), "Open the Help Webpage");
        HMExportLocationPane* pane = dialog.locationPane();
        ASSERT_TRUE(pane->takeChosenFolder(fOut));
        pane->disclosureButton()->click();
        pane->generateSubfoldersBox()->click();
        pane->subfolderEditor()->templateEdit()->setText("{foldername}{filename}");
        EXPECT_EQ(pane->subfolderEditor()->exampleText(), fOut + "/a/p1") << "one level per field, the first photo's";
        EXPECT_TRUE(dialog.paramsChanged());
        dialog.onExport();
      },
      out);
  ASSERT_TRUE(accepted);
  ASSERT_EQ(out.size(), 1u);
  HMRenameRules* rules = out[0]->generateSubfolders();
  EXPECT_TRUE(rules->enabled());
  EXPECT_TRUE(rules->expanded());
  EXPECT_EQ(rules->rename(), "{foldername}{filename}");
}

// Natural order ignores case and compares numbers as numbers: "web 2" comes before "Web 10", where
// a plain text sort would put "10" ahead of "2". The enabled ids are given in the opposite order
// on purpose, to show that the list's order decides.
TEST_F(ExportDialog, ListsInNaturalOrderAndReturnsEveryEnabledPreset) {
  QVRef<HMExportParams2> web10 = Stored("Web 10"), web2 = Stored("web 2"), print = Stored("Print");
  fContext.enabledPresetIds = {web10->presetUuid(), web2->presetUuid()};
  fContext.lastPresetId = web10->presetUuid();
  HMSettings::sharedInstance()->setExportShowMultiplePresetWarning(true);
  std::vector<QVRef<HMExportParams2>> out;
  bool accepted = Run(
      [&](HMExportDlg2& dialog) {
        HMExportPresetListWidget* list = dialog.presetList();
        ASSERT_EQ(list->count(), 3);
        EXPECT_EQ(list->entryAt(0)->preset()->name(), "Print");
        EXPECT_EQ(list->entryAt(1)->preset()->name(), "web 2");
        EXPECT_EQ(list->entryAt(2)->preset()->name(), "Web 10");
        EXPECT_EQ(dialog.currentPreset()->presetUuid(), web10->presetUuid()) << "the last preset is current";
        EXPECT_EQ(list->currentRow(), 2);
        EXPECT_EQ(list->getEnabledPresetsCount(), 2);
        // Three photos times two enabled presets make 6 files.
        EXPECT_EQ(dialog.totalExportCount(), 6);
        // Two enabled: the warning, whose Cancel keeps the dialog open.
        fAnswers = {"Cancel"};
        dialog.onExport();
        EXPECT_EQ(fBoxes.takeLast(),
                  "Multiple Presets Enabled: You have multiple export presets enabled. All enabled presets will be "
                  "applied to the selected photos.");
        EXPECT_TRUE(dialog.isVisible());
        // The second attempt finds no queued answer, so the responder presses the first button,
        // which lets the export go on. The tick it sets as well is what turns the warning's
        // setting off.
        fTick = true;
        dialog.onExport();
      },
      out);
  ASSERT_TRUE(accepted);
  EXPECT_EQ(Names(out), (QStringList{"web 2", "Web 10"}));
  EXPECT_FALSE(HMSettings::sharedInstance()->exportShowMultiplePresetWarning()) << "ticked: not shown again";
  EXPECT_EQ(HMSettings::sharedInstance()->exportDialogLastPreset(), web10->presetUuid());
  // The enabled ids are stored in the order of the list too, not in the order the context gave
  // them.
  EXPECT_EQ(HMSettings::sharedInstance()->exportDialogEnabledPresets(),
            (std::vector<std::string>{web2->presetUuid(), web10->presetUuid()}));

  // Nothing enabled but a listed current preset: an empty list.
  fContext.enabledPresetIds = {};
  fContext.lastPresetId = print->presetUuid();
  accepted = Run(
      [&](HMExportDlg2& dialog) {
        dialog.onReset();
        EXPECT_EQ(dialog.presetList()->getEnabledPresetsCount(), 0);
        dialog.presetList()->selectPreset(print.get());
        // Print stays the current preset while its row is switched off. This separates "current"
        // from "enabled": the unlisted default is exported without being enabled, a listed preset
        // is not.
        dialog.presetList()->entryOf(print.get())->setPresetEnabled(false);
        dialog.onExport();
      },
      out);
  EXPECT_TRUE(accepted);
  EXPECT_TRUE(out.empty());
}

// Showing a preset must not count as editing it. If the defaults that the panes fill in were taken
// for changes, a person who only pressed Export would be asked to save, and fBoxes would not be
// empty.
TEST_F(ExportDialog, AnEnabledPresetNobodyChangedIsNotOfferedForSaving) {
  // Stored from a few keys: the panes show defaults for the rest and read them back.
  QVRef<HMExportParams2> web = Stored("Web", 90);
  fContext.enabledPresetIds = {web->presetUuid()};
  std::vector<QVRef<HMExportParams2>> out;
  const bool accepted = Run(
      [&](HMExportDlg2& dialog) {
        EXPECT_FALSE(dialog.paramsChanged());
        dialog.onExport();
      },
      out);
  ASSERT_TRUE(accepted);
  EXPECT_TRUE(fBoxes.isEmpty()) << fBoxes.join(" | ").toStdString();
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(out[0]->quality(), 90);
}

TEST_F(ExportDialog, EditsOfAnEnabledPresetAreOfferedForSavingBeforeTheExport) {
  QVRef<HMExportParams2> web = Stored("Web", 90);
  fContext.enabledPresetIds = {web->presetUuid()};
  std::vector<QVRef<HMExportParams2>> out;
  QStringList estimates;
  fAnswers = {"No"};
  const bool accepted = Run(
      [&](HMExportDlg2& dialog) {
        // The estimate is read on both sides of the edit, so the two texts can be compared after
        // the dialog has closed.
        estimates << dialog.fileSizeText();
        dialog.fileTypePane()->qualitySlider()->setValue(40);
        estimates << dialog.fileSizeText();
        EXPECT_TRUE(dialog.paramsChanged());
        dialog.onExport();
      },
      out);
  ASSERT_TRUE(accepted);
  // The whole list is compared, so any further question on the way out would fail the test as
  // well.
  EXPECT_EQ(fBoxes, (QStringList{"Save Preset: The settings for preset \"Web\" have changed. Do you want to save them?"}));
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(out[0]->quality(), 40) << "No exports with the changes";
  EXPECT_EQ(StoredQuality(web->presetUuid()), 90) << "and leaves the stored preset";
  ASSERT_EQ(estimates.size(), 2);
  EXPECT_TRUE(estimates[0].startsWith("Estimated File Size is ")) << estimates[0].toStdString();
  EXPECT_NE(estimates[0], estimates[1]) << "the estimate follows the quality";

  // Cancel after an edit asks to save it; Yes stores it; the last preset is forgotten.
  fBoxes.clear();
  fAnswers = {"Yes"};
  // The stored preset is still at 90 because of the earlier No, so 70 is an edit again. The lambda
  // does not close the dialog; Run's reject does, and that is the cancel which raises the
  // question.
  EXPECT_FALSE(Run([&](HMExportDlg2& dialog) { dialog.fileTypePane()->qualitySlider()->setValue(70); }, out));
  EXPECT_EQ(fBoxes, (QStringList{"Save Preset: Do you want to save these settings?"}));
  EXPECT_EQ(StoredQuality(web->presetUuid()), 70);
  EXPECT_EQ(HMSettings::sharedInstance()->exportDialogLastPreset(), std::string());
}

// One check box speaks for all the presets: both returned ones must carry its value. Running with
// true and then false shows that neither result is just the default.
TEST_F(ExportDialog, BackgroundExportGoesWithEveryPresetHandedBack) {
  QVRef<HMExportParams2> web = Stored("Web"), print = Stored("Print");
  fContext.enabledPresetIds = {web->presetUuid(), print->presetUuid()};
  for (bool background : {true, false}) {
    SCOPED_TRACE(background);
    std::vector<QVRef<HMExportParams2>> out;
    const bool accepted = Run(
        [&](HMExportDlg2& dialog) {
          dialog.backgroundBox()->setChecked(background);
          dialog.onExport();
        },
        out);
    ASSERT_TRUE(accepted);
    ASSERT_EQ(out.size(), 2u);
    QVRef<HMExportJobData> job(new HMExportJobData());
    std::vector<HMExportParams2*> handed;
    for (const QVRef<HMExportParams2>& preset : out) {
      EXPECT_EQ(preset->async(), background);
      handed.push_back(preset.get());
    }
    // A job is built from the returned presets as they are, to check that its background mode is
    // derived from them and needs no separate flag from the dialog.
    job->setExportParams(handed);
    EXPECT_EQ(job->exportInBackground(), background) << "the manager's run follows the box";
  }
}

// Goes through a cancelled name dialog, then a refused name and an accepted one. The edit to 60
// must end up in the new preset, with Web left at 90.
TEST_F(ExportDialog, SavePresetStoresACopyUnderANewName) {
  QVRef<HMExportParams2> web = Stored("Web", 90);
  fContext.enabledPresetIds = {web->presetUuid()};
  std::vector<QVRef<HMExportParams2>> out;
  Run(
      [&](HMExportDlg2& dialog) {
        // Cancelled: the current preset and its row stay.
        AnswerNameDialog({});
        dialog.onSavePreset();
        EXPECT_EQ(dialog.currentPreset()->presetUuid(), web->presetUuid());
        EXPECT_EQ(dialog.presetList()->count(), 1);

        dialog.fileTypePane()->qualitySlider()->setValue(60);
        AnswerNameDialog({"WEB", "Web Small"});  // the first is in use in another case
        // "OK" answers the message about the name in use. "No" stays queued for the next question,
        // so that a question about saving could not write the edit into Web.
        fAnswers = {"OK", "No"};
        dialog.onSavePreset();
        EXPECT_EQ(fBoxes.first(), "Save Preset: This preset name is already in use.");
        HMExportPresetListWidget* list = dialog.presetList();
        ASSERT_EQ(list->count(), 2);
        // "Web Small" sorts after "Web", so the new row is row 1. It becomes enabled, selected and
        // current in one go, and the dialog's current preset is the very object the row holds.
        HMExportPresetEntry* small = list->entryAt(1);
        EXPECT_EQ(small->preset()->name(), "Web Small");
        EXPECT_TRUE(small->presetEnabled());
        EXPECT_EQ(list->currentRow(), 1);
        EXPECT_EQ(dialog.currentPreset(), small->preset());
        EXPECT_EQ(StoredQuality(small->preset()->presetUuid()), 60);
      },
      out);
  EXPECT_EQ(StoredQuality(web->presetUuid()), 90);
}

TEST_F(ExportDialog, EstimatesAndTheSpaceAtTheDestination) {
  const struct {
    double megabytes;
    const char* file;
    // The two formats treat the same number differently. 12.6 is rounded to "13" for the file size
    // but cut to "12MB" for the space needed; 999.9 gives "1000" and "999MB". From 1000 upwards
    // the space is shown in GB, so 1000.1 becomes "1.0GB".
    const char* needed;
  } formats[] = {{0.42, "0.4", "0MB"}, {12.6, "13", "12MB"}, {999.9, "1000", "999MB"}, {1000.1, "1000", "1.0GB"}};
  for (const auto& c : formats) {
    EXPECT_EQ(HMExportDlg2::formatFileSize(c.megabytes), c.file);
    EXPECT_EQ(HMExportDlg2::formatNeeded(c.megabytes), c.needed);
  }
  QVRef<HMExportParams2> web = Stored("Web", 90);
  fContext.enabledPresetIds = {web->presetUuid()};
  int64_t free = 800000000;
  // The hook reads free by reference, so assigning to it changes the disk space while the dialog
  // is open; the next size estimate picks it up.
  HMExportMgr::sharedInstance()->setFreeBytesForTesting([&](const QString&) { return free; });
  std::vector<QVRef<HMExportParams2>> out;
  Run(
      [&](HMExportDlg2& dialog) {
        dialog.updateSizeEstimates(false);
        // Units are decimal: 800000000 bytes are 800.0MB and 1200000000 bytes are 1.2GB.
        EXPECT_TRUE(dialog.spaceText().endsWith(" (800.0MB Available)")) << dialog.spaceText().toStdString();
        EXPECT_TRUE(dialog.spaceText().startsWith("Estimated Space Needed ")) << dialog.spaceText().toStdString();
        free = 1200000000;
        dialog.updateSizeEstimates(false);
        EXPECT_TRUE(dialog.spaceText().endsWith(" (1.2GB Available)")) << dialog.spaceText().toStdString();
        // No room: warned once per free space, again for another.
        free = 1000;
        // Three edits with three different qualities recompute the estimate three times, but the
        // free space stays at 1000, so one warning is expected. Changing it to 2000 brings the
        // second.
        for (int edit = 0; edit < 3; ++edit) dialog.fileTypePane()->qualitySlider()->setValue(50 + edit);
        EXPECT_EQ(fBoxes, (QStringList{"Not Enough Space: The destination does not have enough space."}));
        free = 2000;
        dialog.fileTypePane()->qualitySlider()->setValue(60);
        EXPECT_EQ(fBoxes.size(), 2);
        // An unknown free space shows no figure and lets the export go.
        free = -1;
        dialog.updateSizeEstimates(true);
        EXPECT_TRUE(dialog.spaceText().endsWith(" (Not Available)")) << dialog.spaceText().toStdString();
      },
      out);
  // Photos on two volumes beside their originals: no figure.
  QVRef<HMExportParams2> beside = Stored("Beside");
  beside->setDest(HMExportParams2::kSameFolder);
  std::string uuid;
  // Stored saved this preset with a folder of its own; after the change of destination it is saved
  // again under the id it already has.
  ASSERT_EQ(HMExportMgr::sharedInstance()->saveExportPreset(beside.get(), uuid), 0);
  fContext.volumeCount = 2;
  fContext.enabledPresetIds = {beside->presetUuid()};
  fContext.lastPresetId = beside->presetUuid();
  // Plenty of room is reported, so "(Not Available)" has to come from the two volumes and not from
  // the free space lookup.
  free = 5000000000;
  Run([&](HMExportDlg2& dialog) { EXPECT_TRUE(dialog.spaceText().endsWith(" (Not Available)")); }, out);
}

// A has room and B has not, so one preset that does not fit is enough to hold back the whole
// export.
TEST_F(ExportDialog, AnExportThatDoesNotFitOrHasNoFolderIsRefused) {
  const QString small = fDir.path() + "/small";
  ASSERT_TRUE(QDir().mkpath(small));
  QVRef<HMExportParams2> a = Stored("A"), b = Stored("B", 90, small);
  fContext.enabledPresetIds = {a->presetUuid(), b->presetUuid()};
  HMExportMgr::sharedInstance()->setFreeBytesForTesting(
      [&](const QString& path) { return path == small ? int64_t(1000) : int64_t(50000000000); });
  std::vector<QVRef<HMExportParams2>> out;
  EXPECT_FALSE(Run([&](HMExportDlg2& dialog) { dialog.onExport(); }, out));
  EXPECT_TRUE(fStillOpen) << "the dialog stays open";
  ASSERT_FALSE(fBoxes.isEmpty());
  EXPECT_TRUE(fBoxes.last().startsWith("Not Enough Space! : The volume ")) << fBoxes.last().toStdString();
  EXPECT_TRUE(fBoxes.last().contains("does not have enough space. You need an additional "));

  // A folder removed while the dialog is open: the preflight's message, the dialog stays.
  HMExportMgr::sharedInstance()->setFreeBytesForTesting({});
  fBoxes.clear();
  EXPECT_FALSE(Run(
      [&](HMExportDlg2& dialog) {
        // Removed inside the lambda, when the dialog has already opened on an existing folder; the
        // check therefore has to look at the disk at export time. A's folder still exists, which
        // is why the message names B.
        ASSERT_TRUE(QDir(small).removeRecursively());
        dialog.onExport();
      },
      out));
  EXPECT_TRUE(fStillOpen);
  EXPECT_EQ(fBoxes, (QStringList{"Export Warning: The export destination path does not exist for preset \"B\"."}));
}

TEST_F(ExportDialog, ThePresetServiceSaysWhatChangedElsewhere) {
  QVRef<HMExportParams2> web = Stored("Web", 90), print = Stored("Print", 90);
  fContext.enabledPresetIds = {web->presetUuid()};
  std::vector<QVRef<HMExportParams2>> out;
  // Builds a notice as the preset service would send it. The test uses kind 202 for a changed
  // preset and 204 for a deleted one; presetID says that it is about an export preset, guid which
  // one.
  const auto message = [](int kind, const std::string& id, const char* context) {
    QVNDServiceMsg msg;
    msg.kind = kind;
    msg.guid = QString::fromStdString(id);
    msg.presetID = HMExportMgr::kBrowseExportPresetPluginID.toUtf8();
    msg.context = context;
    return msg;
  };
  // Notices are handled through the event loop, so this waits in steps of 10 ms, at most 200 of
  // them or about 2 seconds, and stops as soon as the condition holds. It reports nothing itself;
  // the checks after it decide.
  const auto settle = [](const std::function<bool()>& done) {
    for (int i = 0; i < 200 && !done(); ++i) QTest::qWait(10);
  };
  Run(
      [&](HMExportDlg2& dialog) {
        // Print changed by another program: its row shows the stored settings.
        QVRef<HMExportParams2> other(print->copy(true));
        // Giving the copy Print's own id makes the save replace the stored record instead of
        // adding a third preset.
        other->setPresetUuid(print->presetUuid());
        other->setQuality(33);
        std::string uuid;
        ASSERT_EQ(HMExportMgr::sharedInstance()->saveExportPreset(other.get(), uuid), 0);
        QVNDService::sharedInstance()->postMessagesForTesting({message(202, print->presetUuid(), "elsewhere")});
        // The test's print object still has quality 90, so a 33 in the row can have come only from
        // the store.
        settle([&] { return dialog.presetList()->entryOf(print.get())->preset()->quality() == 33; });
        EXPECT_EQ(dialog.presetList()->entryOf(print.get())->summaryLine(0), "JPEG, sRGB, 33");
        // The current preset deleted elsewhere: the default preset takes its place.
        ASSERT_EQ(HMExportMgr::sharedInstance()->deletePreset(web->presetUuid()), 0);
        QVNDService::sharedInstance()->postMessagesForTesting({message(204, web->presetUuid(), "elsewhere")});
        settle([&] { return dialog.presetList()->count() == 1; });
        EXPECT_EQ(dialog.presetList()->count(), 1);
        EXPECT_TRUE(dialog.currentPreset()->isDefault());
      },
      out);
}

TEST_F(ExportDialog, APresetWithWrongTypesIsShownWithItsReadDefaults) {
  QVRef<HMExportParams2> odd = Stored("Odd");
  QVNDPresetWrapper* stored = nullptr;
  ASSERT_EQ(QVNDService::sharedInstance()->getPresetCopy(QString::fromStdString(odd->presetUuid()), stored), 0);
  ASSERT_NE(stored, nullptr);
  // Written as raw JSON through the service, since the typed setters of HMExportParams2 could not
  // produce such values: a word for the quality, a list for the destination, a number for the
  // folder. A bad value must fall back on its own and leave the readable name "Odd" alone.
  stored->setData(R"({"name": "Odd", "fileType": "tiff", "quality": "high", "dest": [1], "resize": 5,
                      "destFolder": 7, "finishActions": {"x": 1}, "unknownKey": true})");
  ASSERT_EQ(QVNDService::sharedInstance()->savePreset(stored, false, "test"), 0);
  // getPresetCopy gave the caller a reference, which is let go once the altered data is saved.
  stored->Release();
  fContext.enabledPresetIds = {odd->presetUuid()};
  std::vector<QVRef<HMExportParams2>> out;
  Run(
      [&](HMExportDlg2& dialog) {
        ASSERT_EQ(dialog.presetList()->count(), 1);
        ASSERT_NE(dialog.currentPreset(), nullptr);
        EXPECT_EQ(dialog.currentPreset()->name(), "Odd");
        EXPECT_EQ(dialog.fileTypePane()->formatBox()->currentText(), "JPEG") << "an unreadable format shows JPEG";
        EXPECT_EQ(dialog.fileTypePane()->qualitySlider()->value(), 90) << "a quality that is no number reads a new record's 90";
        dialog.onExport();  // no folder to write to: refused with its message
        EXPECT_FALSE(fBoxes.isEmpty());
      },
      out);
}

TEST_F(ExportDialog, ADeletedCurrentPresetGivesWayToTheDefault) {
  QVRef<HMExportParams2> web = Stored("Web"), print = Stored("Print");
  fContext.enabledPresetIds = {web->presetUuid()};
  std::vector<QVRef<HMExportParams2>> out;
  Run(
      [&](HMExportDlg2& dialog) {
        ASSERT_EQ(dialog.currentPreset()->presetUuid(), web->presetUuid());
        // The preset is removed from the store before the dialog is told. onDeletePreset then has
        // to drop the row and find a new current preset; Print, though listed, is not chosen in
        // its place.
        ASSERT_EQ(HMExportMgr::sharedInstance()->deletePreset(web->presetUuid()), 0);
        dialog.onDeletePreset(web->presetUuid());
        EXPECT_TRUE(dialog.currentPreset()->isDefault());
        EXPECT_EQ(dialog.presetList()->count(), 1);
        EXPECT_EQ(dialog.presetList()->entryAt(0)->preset()->name(), "Print");
      },
      out);
}

// A preset whose watermarks are on: a white "PROOF" in the centre.
QVRef<HMExportParams2> WatermarkedPreset() {
  // Built in memory and not stored, so the preview tests hand it to the dialog directly. Both the
  // pane's switch and an entry are set up, and the entry's local reference ends with this
  // function.
  QVRef<HMExportParams2> preset(new HMExportParams2());
  preset->setName("Proofs");
  QVRef<HMExportWatermarkEntry> mark(new HMExportWatermarkEntry());
  mark->setType(HMExportWatermarkEntry::kText);
  mark->setText("PROOF");
  mark->setLocation(4);
  mark->setSize(60);
  mark->setTextColor(Qt::white);
  preset->watermarkParams()->setEnabled(true);
  preset->watermarkParams()->setExpanded(true);
  preset->watermarkParams()->addEntry(mark.get());
  return preset;
}

TEST_F(ExportDialog, TheWatermarkPreviewStampsTheDemoPhotoAt350Pixels) {
  HMExportDlg2 dialog(fContext, nullptr);
  QVRef<HMExportParams2> preset = WatermarkedPreset();
  dialog.setCurrentPreset(preset.get());
  HMExportWatermarkPane* pane = dialog.watermarkPane();
  ASSERT_NE(pane, nullptr);
  // The demo photo (3000 x 2000) is rendered on the pane's worker, then stamped.
  QTRY_VERIFY_WITH_TIMEOUT(!pane->previewImage().isNull(), 60000);
  const QImage shown = pane->previewImage();
  EXPECT_EQ(shown.width(), HMExportWatermarkPane::kPreviewSize);
  // The width is 350 and the height follows the photo's proportions: 350 x 2000 / 3000 = 233.3,
  // cut to 233.
  EXPECT_EQ(shown.height(), 233);
  const QColor photo = shown.pixelColor(3, 3);
  EXPECT_NEAR(photo.blue(), 200, 6) << "the photo's own colour at the corner";
  int white = 0;
  // Counts nearly white pixels along the middle row. The photo's own colour (90, 140, 200) has a
  // grey value of 132, far below 240, so what is counted comes from the stamped text.
  for (int x = 80; x < 270; ++x) white += qGray(shown.pixel(x, shown.height() / 2)) > 240 ? 1 : 0;
  EXPECT_GT(white, 10) << "the text across the middle";
}

TEST_F(ExportDialog, ADialogClosedWhileItsPreviewRendersIsNotReachedAfter) {
  // Closed at once, with the demo photo rendering and twenty composites asked for: the worker's
  // answer finds no pane (the sanitizers watch), and the next dialog previews as before.
  for (int round = 0; round < 2; ++round) {
    auto dialog = std::make_unique<HMExportDlg2>(fContext, nullptr);
    QVRef<HMExportParams2> preset = WatermarkedPreset();
    dialog->setCurrentPreset(preset.get());
    for (int i = 0; i < 20; ++i) dialog->watermarkPane()->recomputeWatermark(i % 2 == 0);
    // Destroyed with its work still under way; the event loop is then turned once, so that an
    // answer already queued is delivered while no pane is there to take it.
    dialog.reset();
    QCoreApplication::processEvents();
  }
  HMExportDlg2 dialog(fContext, nullptr);
  QVRef<HMExportParams2> preset = WatermarkedPreset();
  dialog.setCurrentPreset(preset.get());
  QTRY_VERIFY_WITH_TIMEOUT(!dialog.watermarkPane()->previewImage().isNull(), 60000);
  // A count of one shows that the requests made of the earlier dialogs did not carry over into
  // this one.
  EXPECT_EQ(dialog.watermarkPane()->compositeCount(), 1);
}

}  // namespace
