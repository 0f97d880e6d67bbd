// The wizard's runs through the edit placeholder: every file in turn, a cancel, the first file
// then the batch, where results are written (write paths, over the handed file, never over a raw
// file), refused write paths, files that do not open, a second start, and the HDR run.
#include <QCryptographicHash>
#include <QFile>
#include <QPushButton>

#include "BRHDRMgr.h"
#include "HMSendToAddAsLayerDlg.h"
#include "QVStandInResults.h"
#include "WizardTestSupport.h"

namespace wizardtest {
namespace {

using Descs = HMPluginWizardFileDescs;

void Append(Descs& descs, const QString& path, const QString& writePath = QString()) {
  QVQtCF::Ref<CFStringRef> read(QVQtCF::createString(path));
  QVQtCF::Ref<CFStringRef> write(writePath.isEmpty() ? nullptr : QVQtCF::createString(writePath));
  descs.append(read.get(), write.get());
}

QByteArray Sha256(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return QByteArray();
  return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

using RunTest = WizardTest;

TEST_F(RunTest, EveryFileInTurnWritesEachToItsWritePathInTheHostsFormat) {
  Descs files;
  QStringList outs;
  for (int i = 1; i <= 3; ++i) {
    outs << HomePath(QStringLiteral("out%1.psd").arg(i));
    Append(files, Photo(QStringLiteral("in%1.jpg").arg(i), 32 + i, 20), outs.last());
  }
  wizard->fileOptions.format = 4;
  answers = {kKTZExitModeApply, kKTZExitModeApply, kKTZExitModeApply};
  QSignalSpy complete(wizard, &HMPluginWizard::pluginWizardComplete);
  ASSERT_EQ(wizard->startBatchPauseOnEveryFile(files, kEdit, HMConstants::kQVKTZPluginIDDevelop), 0);
  EXPECT_EQ(WaitForCompletion(complete), 1);
  EXPECT_EQ(Paths(wizard->completedFiles()), outs);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(FileType(outs[i]), 4);
    EXPECT_EQ(OpenedSize(outs[i]), QSize(33 + i, 20)) << i;
  }
  // Back where the run started, buttons enabled, nothing left open.
  EXPECT_EQ(manager->curPluginID(), kBrowse);
  EXPECT_EQ(HMDocMgr::sharedInstance()->count(), 0);
  // The journal of each file: the switch with the request, deactivation, then the next.
  EXPECT_EQ(journal().count("activate"), 3 + 1);  // three edits and browse again
  EXPECT_EQ(journal().count("deactivate"), 1 + 3);
}

TEST_F(RunTest, CancelOnTheSecondFileWritesOnlyTheFirstAndOpensNoThird) {
  Descs files;
  for (int i = 1; i <= 3; ++i) Append(files, Photo(QStringLiteral("in%1.jpg").arg(i)));
  const QByteArray second = Sha256(HomePath("in2.jpg"));
  answers = {kKTZExitModeApply, kKTZExitModeCancel};
  QSignalSpy complete(wizard, &HMPluginWizard::pluginWizardComplete);
  ASSERT_EQ(wizard->startBatchPauseOnEveryFile(files, kEdit, QString()), 0);
  EXPECT_EQ(WaitForCompletion(complete), 1);
  // Without a write path a JPEG is saved over itself, as a JPEG.
  EXPECT_EQ(Paths(wizard->completedFiles()), QStringList{HomePath("in1.jpg")});
  EXPECT_EQ(QImageReader(HomePath("in1.jpg")).format(), QByteArray("jpeg"));
  EXPECT_EQ(Sha256(HomePath("in2.jpg")), second);
  EXPECT_EQ(opened, (QStringList{HomePath("in1.jpg"), HomePath("in2.jpg")}));
  QStringList requested;
  for (const HMOpenInfo& request : recorder.loaded)
    for (const _KTZRunInfoPhoto& photo : request.photos) requested.append(photo.location->path().path());
  EXPECT_FALSE(requested.contains(HomePath("in3.jpg")));
}

TEST_F(RunTest, RefusedWritePathsWriteNothing) {
  const QString folder = HomePath("folder");
  QDir().mkpath(folder);
  const QString target = HomePath("target.psd");
  QFile::link(target, HomePath("link.psd"));
  struct Case {
    const char* name;
    QString writePath;
    QString mustNotExist;
  } cases[] = {
      {"relative", QStringLiteral("out.psd"), QDir::current().filePath(QStringLiteral("out.psd"))},
      {"parent", HomePath("folder/../escape.psd"), HomePath("escape.psd")},
      {"folder", folder, QString()},
      {"trailing separator", HomePath("named.psd/"), HomePath("named.psd")},
      {"link", HomePath("link.psd"), target},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Descs files;
    const QString in = Photo(QStringLiteral("in.jpg"));
    const QByteArray before = Sha256(in);
    Append(files, in, c.writePath);
    answers = {kKTZExitModeApply};
    QSignalSpy complete(wizard, &HMPluginWizard::pluginWizardComplete);
    ASSERT_EQ(wizard->startBatchPauseOnEveryFile(files, kEdit, QString()), 0);
    EXPECT_EQ(WaitForCompletion(complete), 1);
    EXPECT_TRUE(wizard->completedFiles().isEmpty());
    if (!c.mustNotExist.isEmpty()) {
      EXPECT_FALSE(QFileInfo::exists(c.mustNotExist));
    }
    EXPECT_TRUE(QFileInfo(folder).isDir());
    EXPECT_EQ(Sha256(in), before);
  }
}

TEST_F(RunTest, WritePathChecks) {
  EXPECT_TRUE(HMPluginWizard::writePathAllowed(HomePath("new.psd")));
  EXPECT_TRUE(HMPluginWizard::writePathAllowed(Photo("existing.jpg")));
  EXPECT_FALSE(HMPluginWizard::writePathAllowed(QString()));
  EXPECT_FALSE(HMPluginWizard::writePathAllowed(QStringLiteral("rel/out.psd")));
  EXPECT_FALSE(HMPluginWizard::writePathAllowed(HomePath("a/../b.psd")));
  EXPECT_FALSE(HMPluginWizard::writePathAllowed(HomePath("./b.psd")));
  EXPECT_FALSE(HMPluginWizard::writePathAllowed(QStringLiteral("/dev/null")));
  EXPECT_FALSE(HMPluginWizard::writePathAllowed(QString::fromStdString(widgettest::HomePath())));
}

TEST_F(RunTest, ATiffWithoutWritePathStaysATiff) {
  Descs files;
  const QString tiff = Photo("in.tif", 24, 16);
  Append(files, tiff);
  wizard->fileOptions.format = 4;  // the host's format is for write paths and raw files only
  answers = {kKTZExitModeApply};
  QSignalSpy complete(wizard, &HMPluginWizard::pluginWizardComplete);
  ASSERT_EQ(wizard->startBatchPauseOnEveryFile(files, kEdit, QString()), 0);
  EXPECT_EQ(WaitForCompletion(complete), 1);
  EXPECT_EQ(Paths(wizard->completedFiles()), QStringList{tiff});
  EXPECT_TRUE(IsTiff(tiff));
  EXPECT_EQ(OpenedSize(tiff), QSize(24, 16));
}

// A file that does not open (gone, or unreadable) is counted as failed and skipped: the run goes
// on with the next files, and ends once with both written and the failure listed.
TEST_F(RunTest, AFileThatDoesNotOpenIsSkippedAndCountedAndTheRunGoesOn) {
  Descs files;
  Append(files, Photo("in1.jpg"));
  Append(files, HomePath("gone.jpg"));
  Append(files, HomePath("unreadable.jpg"));
  {
    QFile text(HomePath("unreadable.jpg"));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("not a photo");
  }
  Append(files, Photo("in3.jpg"));
  answers = {kKTZExitModeApply, kKTZExitModeApply, kKTZExitModeApply};
  QSignalSpy complete(wizard, &HMPluginWizard::pluginWizardComplete);
  ASSERT_EQ(wizard->startBatchPauseOnEveryFile(files, kEdit, QString()), 0);
  EXPECT_EQ(WaitForCompletion(complete), 1);
  EXPECT_EQ(Paths(wizard->completedFiles()), (QStringList{HomePath("in1.jpg"), HomePath("in3.jpg")}));
  EXPECT_EQ(Paths(wizard->failedFiles()), (QStringList{HomePath("gone.jpg"), HomePath("unreadable.jpg")}));
  EXPECT_EQ(opened, (QStringList{HomePath("in1.jpg"), HomePath("in3.jpg")}));
  EXPECT_EQ(manager->curPluginID(), kBrowse);
}

TEST_F(RunTest, ASecondStartIsRefusedAndStopWithoutARunEmitsNothing) {
  QSignalSpy complete(wizard, &HMPluginWizard::pluginWizardComplete);
  wizard->stop(false);
  EXPECT_EQ(complete.count(), 0);
  Descs files;
  Append(files, Photo("in1.jpg"));
  answers.clear();  // the user stays in the module
  ASSERT_EQ(wizard->startBatchPauseOnEveryFile(files, kEdit, QString()), 0);
  ASSERT_TRUE(wizard->isRunning());
  Descs other;
  Append(other, Photo("in2.jpg"));
  EXPECT_EQ(wizard->startBatchPauseOnEveryFile(other, kEdit, QString()), 1003);
  EXPECT_EQ(wizard->startEditSingleImage(other, kEdit, QString()), 1003);
  QList<QVQtPath> paths;
  EXPECT_EQ(wizard->startBatchUseAIAutoForAllFoundFaces(other, paths), 1003);
  EXPECT_EQ(wizard->fileDescs().paths(), QList<QVQtPath>{QVQtPath(HomePath("in1.jpg"))});
  // The browse button is off while the run lasts, and on again after it.
  ASSERT_NE(manager->browseButton(), nullptr);
  EXPECT_FALSE(manager->browseButton()->isEnabled());
  wizard->stop(false);
  EXPECT_EQ(complete.count(), 1);
  EXPECT_FALSE(wizard->isRunning());
  EXPECT_EQ(manager->curPluginID(), kBrowse);
  EXPECT_TRUE(manager->browseButton()->isEnabled());
}

TEST_F(RunTest, AnUnknownModuleEndsTheRunWithOneCompletion) {
  Descs files;
  Append(files, Photo("in1.jpg"));
  QSignalSpy complete(wizard, &HMPluginWizard::pluginWizardComplete);
  EXPECT_NE(wizard->startEditSingleImage(files, QStringLiteral("com.example.none"), QString()), 0);
  EXPECT_EQ(WaitForCompletion(complete), 1);
  EXPECT_TRUE(wizard->completedFiles().isEmpty());
}

// Left with apply, or with done in a non-destructive module (the edit module's Done), the first
// file is written and its edit goes with the rest through the simple batch.
TEST_F(RunTest, TheFirstFileIsEditedAndTheRestGoThroughTheSimpleBatch) {
  for (const KTZExitMode exit : {kKTZExitModeApply, kKTZExitModeNonDestructive}) {
    SCOPED_TRACE(int(exit));
    HMSimpleBatchMgr::sCalls.clear();
    opened.clear();
    Descs files;
    QStringList outs;
    for (int i = 1; i <= 3; ++i) {
      outs << HomePath(QStringLiteral("out%1-%2.tif").arg(i).arg(int(exit)));
      Append(files, Photo(QStringLiteral("in%1.jpg").arg(i)), outs.last());
    }
    wizard->fileOptions.format = 3;
    answers = {exit};
    QSignalSpy complete(wizard, &HMPluginWizard::pluginWizardComplete);
    ASSERT_EQ(wizard->startBatchPauseOnFirstFile(files, kEdit, HMConstants::kQVKTZPluginIDDevelop), 0);
    EXPECT_EQ(WaitForCompletion(complete), 1);
    EXPECT_EQ(Paths(wizard->completedFiles()), outs);  // the first file first
    for (const QString& out : outs) EXPECT_TRUE(IsTiff(out)) << out.toStdString();
    EXPECT_EQ(opened.size(), 1);
    ASSERT_EQ(HMSimpleBatchMgr::sCalls.size(), 2);
    EXPECT_EQ(HMSimpleBatchMgr::sCalls[1].section(' ', 0, 2),
              QStringLiteral("applyPresetCopy 2 ") + HMConstants::kQVKTZPluginIDDevelop);
  }
}

TEST_F(RunTest, TheRawFileStaysAsItWasAndTheResultLandsBesideIt) {
  const QString fixture = QStringLiteral(ZELK_WIZARD_RAW_FIXTURE);
  ASSERT_TRUE(QFileInfo::exists(fixture)) << "the build writes it before this binary (wizard_raw_fixture)";
  const QString raw = HomePath("photo.nef");
  ASSERT_TRUE(QFile::copy(fixture, raw));
  // A file already holds the plain name: the result takes another.
  Photo("photo.psd");
  const QByteArray before = Sha256(raw);
  Descs files;
  Append(files, raw);
  wizard->fileOptions.format = 4;
  answers = {kKTZExitModeApply};
  QSignalSpy complete(wizard, &HMPluginWizard::pluginWizardComplete);
  ASSERT_EQ(wizard->startBatchPauseOnEveryFile(files, kEdit, QString()), 0);
  EXPECT_EQ(WaitForCompletion(complete), 1);
  EXPECT_EQ(Sha256(raw), before);
  ASSERT_EQ(wizard->completedFiles().size(), 1);
  const QString written = wizard->completedFiles()[0].path();
  EXPECT_NE(written, raw);
  EXPECT_NE(written, HomePath("photo.psd"));
  EXPECT_EQ(QFileInfo(written).path(), QFileInfo(raw).path());
  EXPECT_TRUE(written.endsWith(QLatin1String(".psd")));
  EXPECT_EQ(FileType(written), 4);
  EXPECT_FALSE(OpenedSize(written).isEmpty());
}

// The host's two brackets are merged into "<key frame>_HDR.qvphoto" beside them (of two of one
// exposure the later, b), edited and saved to the output; the run then removes the merged photo
// and its sidecar and nothing else.
TEST_F(RunTest, AnHDRRunSavesToItsOutputAndRemovesOnlyItsTemporaryFiles) {
  const QString merged = HomePath("b_HDR.qvphoto");
  const QString sidecar = HomePath("b_HDR.zelk");
  QFile file(sidecar);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("settings");
  file.close();
  const QString neighbour = Photo("neighbour.jpg");
  Descs files;
  Append(files, Photo("a.jpg"));
  Append(files, Photo("b.jpg"));
  const QString output = HomePath("hdr-out.tif");
  answers = {kKTZExitModeApply};
  QSignalSpy complete(wizard, &HMPluginWizard::pluginWizardComplete);
  ASSERT_EQ(wizard->startEditHDR(files, kEdit, HMConstants::kQVKTZPluginIDDevelop, QVQtPath(output)), 0);
  EXPECT_EQ(opened, QStringList{merged}) << "the merged photo is what the edit module got";
  EXPECT_EQ(WaitForCompletion(complete), 1);
  EXPECT_EQ(Paths(wizard->completedFiles()), QStringList{output});
  EXPECT_EQ(OpenedSize(output), QSize(32, 20));
  EXPECT_FALSE(QFileInfo::exists(merged));
  EXPECT_FALSE(QFileInfo::exists(sidecar));
  EXPECT_TRUE(QFileInfo::exists(neighbour));
  EXPECT_TRUE(QFileInfo::exists(HomePath("a.jpg")));
  EXPECT_TRUE(QFileInfo::exists(HomePath("b.jpg")));
  EXPECT_TRUE(boxes.isEmpty());
  EXPECT_FALSE(BLCtrlr::sharedInstance()->hasHDRModelAdaptor());
}

// A run the merge refuses stops the wizard with the merge's code: one photo (too few, 1007 with
// the box), a cancelled dialog (1007, no box) and a failed merge (its code, with the box).
TEST_F(RunTest, AnHDRRunThatDoesNotMergeStops) {
  const struct {
    int photos;
    const char* forced;
    int forcedCode;
    int result;
    const char* box;
  } rows[] = {
      {1, "", 0, 1007, "Not Enough Photos to Create an HDR"},
      {2, BRHDRMgr::kDialogRun, 1007, 1007, ""},
      {2, BRHDRMgr::kMergeRun, 1112, 1112, "HDR Error"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.result);
    QVStandInResults::clear();
    if (*row.forced) QVStandInResults::force(row.forced, row.forcedCode);
    boxes.clear();
    Descs files;
    for (int i = 0; i < row.photos; ++i) Append(files, Photo(QStringLiteral("s%1.jpg").arg(i)));
    QSignalSpy complete(wizard, &HMPluginWizard::pluginWizardComplete);
    EXPECT_EQ(wizard->startEditHDR(files, kEdit, QString(), QVQtPath(HomePath("out.tif"))), row.result);
    EXPECT_EQ(complete.count(), 1);
    EXPECT_FALSE(wizard->isRunning());
    ASSERT_EQ(boxes.size(), *row.box ? 1 : 0);
    if (*row.box) { EXPECT_EQ(boxes.first().title, QString::fromLatin1(row.box)); }
    EXPECT_FALSE(QFileInfo::exists(HomePath("s0_HDR.qvphoto")));
    EXPECT_FALSE(QFileInfo::exists(HomePath("s1_HDR.qvphoto")));
    EXPECT_FALSE(QFileInfo::exists(HomePath("out.tif")));
  }
}

TEST_F(RunTest, TheHDRModuleEndsARunAtOnce) {
  Descs files;
  Append(files, Photo("a.jpg"));
  QSignalSpy complete(wizard, &HMPluginWizard::pluginWizardComplete);
  ASSERT_EQ(wizard->startBatchPauseOnEveryFile(files, HMConstants::kQVKTZPluginIDHDR, QString()), 0);
  EXPECT_EQ(complete.count(), 1);
  EXPECT_TRUE(opened.isEmpty());
}

// Several files ask first whether they become one photo's layers: Add as Layer hands the first
// file as the target and the rest as its layers in one request; New Photo opens each file alone,
// in turn, each written when left with done; Cancel starts nothing.
TEST_F(RunTest, OpenAsLayersAsksWhetherTheFilesBecomeLayersOrPhotosOfTheirOwn) {
  struct Case {
    const char* name;
    const char* button;
    int started;
    QList<KTZExitMode> exits;
    QList<int> photosPerRequest;
    int written;
  } cases[] = {
      {"add as layer", "layer", 0, {kKTZExitModeCancel}, {3}, 0},
      {"new photo", "new", 0, {kKTZExitModeApply, kKTZExitModeApply, kKTZExitModeApply}, {1, 1, 1}, 3},
      {"cancel", "cancel", 1007, {}, {}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The placeholder leaves a document it was cancelled over in the manager; the next case
    // starts with none open.
    while (HMDocMgr::sharedInstance()->count() > 0) HMDocMgr::sharedInstance()->close(0);
    recorder.loaded.clear();
    opened.clear();
    Descs files;
    for (int i = 1; i <= 3; ++i) Append(files, Photo(QStringLiteral("l%1.jpg").arg(i)));
    QStringList asked;
    HMSendToAddAsLayerDlg::setResponder([&](HMSendToAddAsLayerDlg& dialog) {
      asked.append(dialog.question());
      const QLatin1String button(c.button);
      (button == QLatin1String("layer") ? dialog.addAsLayerButton()
       : button == QLatin1String("new") ? dialog.newPhotoButton()
                                        : dialog.cancelButton())
          ->click();
      return dialog.result();
    });
    answers = c.exits;
    QSignalSpy complete(wizard, &HMPluginWizard::pluginWizardComplete);
    ASSERT_EQ(wizard->startOpenAsLayers(files), c.started);
    HMSendToAddAsLayerDlg::setResponder({});
    // Nothing open: the question without the open document.
    EXPECT_EQ(asked, QStringList{QStringLiteral("Do you want to add this photo as a layer, or open it as a new photo?")});
    if (c.started != 0) {
      EXPECT_FALSE(wizard->isRunning());
      EXPECT_EQ(complete.count(), 0);
      EXPECT_TRUE(recorder.loaded.isEmpty());
      EXPECT_TRUE(opened.isEmpty());
      EXPECT_EQ(manager->curPluginID(), kBrowse);
      continue;
    }
    EXPECT_EQ(WaitForCompletion(complete), 1);
    EXPECT_EQ(wizard->pluginID(), kEdit);
    QList<int> counts;
    for (const HMOpenInfo& request : recorder.loaded) counts.append(int(request.photos.size()));
    EXPECT_EQ(counts, c.photosPerRequest);
    if (c.photosPerRequest == QList<int>{3}) {
      for (const _KTZRunInfoPhoto& photo : recorder.loaded[0].photos) {
        const bool first = photo.location->path().path() == HomePath("l1.jpg");
        EXPECT_EQ(photo.target, first);
        EXPECT_EQ(photo.asLayer, !first);
      }
    }
    EXPECT_EQ(wizard->completedFiles().size(), c.written);
    EXPECT_EQ(manager->curPluginID(), kBrowse);
  }
}

TEST_F(RunTest, ASinglePhotoEditedAndDoneIsSavedOverItself) {
  Descs files;
  const QString photo = Photo("single.jpg", 40, 30);
  Append(files, photo);
  answers = {kKTZExitModeApply};
  QSignalSpy complete(wizard, &HMPluginWizard::pluginWizardComplete);
  ASSERT_EQ(wizard->startEditSingleImage(files, kEdit, HMConstants::kQVKTZPluginIDDevelop), 0);
  EXPECT_EQ(WaitForCompletion(complete), 1);
  EXPECT_EQ(Paths(wizard->completedFiles()), QStringList{photo});
  EXPECT_EQ(OpenedSize(photo), QSize(40, 30));
  // The journal of the run: the switch with the file, the module left with done, back to browse.
  EXPECT_TRUE(journal().containsInOrder({"deactivate", "activate", "deactivate", "pluginDeactivated", "activate"}));
  EXPECT_EQ(journal().entriesOf("activate").last().moduleID, kBrowse);
  // The document was closed without the window's save (option 0): the wizard saved it itself.
  ASSERT_EQ(recorder.closed.size(), 1);
  EXPECT_EQ(recorder.closed[0].second, 0);
  EXPECT_TRUE(recorder.saved.isEmpty());
}

TEST_F(RunTest, LeavingWithApplyStillWritesTheResult) {
  // A module left with apply hands no controller back: the current document is the work.
  Descs files;
  const QString out = HomePath("applied.psd");
  Append(files, Photo("in.jpg", 30, 18), out);
  wizard->fileOptions.format = 4;
  answers = {kKTZExitModeNonDestructive};
  QSignalSpy complete(wizard, &HMPluginWizard::pluginWizardComplete);
  ASSERT_EQ(wizard->startBatchPauseOnEveryFile(files, kEdit, QString()), 0);
  EXPECT_EQ(WaitForCompletion(complete), 1);
  EXPECT_EQ(Paths(wizard->completedFiles()), QStringList{out});
  EXPECT_EQ(OpenedSize(out), QSize(30, 18));
}

}  // namespace
}  // namespace wizardtest
