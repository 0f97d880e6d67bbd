// Export runs: the preflight's checks and warnings, the foreground run with its log and report,
// a cancelled run, the background run on the task manager and its report of failures, the finish
// actions with the ZIP archive, the script's arguments and templated text, the edit cache's picture
// written instead of a render when it serves, the metadata section's template and removal of
// unmanaged XMP, a source the user may not read, the run's memory caches, output road and step
// times as its log tells them, and the catalogue's texts in a copied original.
#include "BREmbedMetadata.h"
#include "BRMetaDataPresets.h"
#include "CatalogueSuite.h"
#include "ExportPhotoSupport.h"
#include "HMConstants.h"
#include "HMExportMgr.h"
#include "HMExportParams2.h"
#include "HMExportResult.h"
#include "HMExportRunner.h"
#include "HMExportWatermarkEntry.h"
#include "HMExportWatermarkParams.h"
#include "HMExternalEditorMgr.h"
#include "HMPlugin.h"
#include "HMSettings.h"
#include "PCStackDocCtrlr.h"
#include "QVBackgroundTaskMgr.h"
#include "QVCoreStackDocBuilder.h"
#include "QVCoreStackSettingsForTextElement.h"
#include "QVExploreMediaItem.h"
#include "QVExploreMetadataProperties.h"
#include "QVExploreService.h"
#include "QVExportCacheMgr.h"
#include "QVImage.h"
#include "QVNDPresetWrapper.h"
#include "QVNDService.h"
#include "QVProcess.h"
#include "QVQtCF.h"
#include "RawEngineTestSupport.h"
#include "ReadTestFile.h"
#include "SettingsTestSupport.h"
#include "ZarvoMessageBox.h"
#include "ZelkTestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <mutex>

// The thread checker of this toolchain (clang 14) fails inside its own fork hook when this
// many-threaded process starts a child (a CHECK of its runtime, not a finding): the cases that run
// a script run in the other trees only.
#if defined(__SANITIZE_THREAD__)
#define ZELK_EXPORT_NO_CHILDREN 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
// GCC announces the thread sanitizer with a macro of its own, Clang through __has_feature. The
// feature test is nested, because a compiler without __has_feature could not parse it in one
// condition with the defined() check.
#define ZELK_EXPORT_NO_CHILDREN 1
#endif
#endif
#if defined(ZELK_EXPORT_NO_CHILDREN)
// GTEST_SKIP returns from the function it stands in, so this has to be used directly in a test
// body and before the first child process starts. Inside a helper it would leave the helper alone
// and the test would go on.
#define SKIP_WHERE_A_CHILD_CANNOT_BE_CHECKED() GTEST_SKIP() << "the thread checker fails in its fork hook"
#else
// An empty statement, so that the semicolon after each use stays valid in both builds.
#define SKIP_WHERE_A_CHILD_CANNOT_BE_CHECKED() (void)0
#endif

namespace {

// Fixture of the runs: sources lie in the temporary folder's root, exports go to its "out" folder,
// and a message box is answered at once by its first button and recorded. Photo, Web and Job build
// a run's parts, and a test changes the preset before or between runs. The export manager is a
// shared instance, so what a test sets on it has to be undone, here in TearDown or at the test's
// own end.
class ExportRuns : public apptest::CatalogueSuite {
 protected:
  // A fatal failure in here keeps the test body from running, but TearDown still runs, so TearDown
  // may do nothing that needs a complete set-up.
  void SetUp() override {
    ASSERT_TRUE(sStarted);
    ASSERT_TRUE(fDir.isValid());
    fOut = fDir.path() + "/out";
    ASSERT_TRUE(QDir().mkpath(fOut));
    // Stands in for the user: the box is recorded as "title: text" and answered with its first
    // button, or with a null string when it has none. The function holds this fixture's address,
    // so it must not outlive the fixture.
    ZarvoMessageBox::setResponder([this](const ZarvoMessageBoxRecord& box) {
      fBoxes << box.title + ": " + box.text;
      return box.buttons.isEmpty() ? QString() : box.buttons.first();
    });
  }
  // The responder points into this fixture and the manager outlives it. A hook left set would
  // reach a destroyed object or answer for a later test.
  void TearDown() override {
    ZarvoMessageBox::setResponder({});
    HMExportMgr::sharedInstance()->setFreeBytesForTesting({});
    HMExportMgr::sharedInstance()->setFolderPromptForTesting({});
  }

  // A catalogued JPEG of one colour.
  QVRef<HMExportPhoto> Photo(const QString& name, int width, int height) {
    // The name may hold subfolders, as "trip/day/b.jpg" does, if the test has made them first.
    // Tests rely on the colour: red well above green and blue tells a render from the green cached
    // picture and from a white band.
    return exporttest::CataloguedPhoto(fDir.path() + "/" + name, width, height, QColor(200, 120, 40));
  }
  // A preset writing JPEGs with their long edge at edge pixels into the output folder.
  QVRef<HMExportParams2> Web(int edge) {
    // Each call makes a separate preset, so changing one leaves the others alone, but all share
    // the name "Web" that the expected box texts quote. File type and collision policy stay at
    // their defaults, which give JPEGs and keep both files.
    QVRef<HMExportParams2> params(new HMExportParams2());
    params->setName("Web");
    params->setDest(HMExportParams2::kOtherFolder);
    params->setDestFolder(QVQtPath(fOut, true), true);
    params->resizeParams()->setEnabled(true);
    // The longer side gets the edge and the other follows: at 200 a 400 x 300 photo becomes 200 x
    // 150 and a 300 x 600 one 100 x 200.
    params->resizeParams()->setType(HMExportResizeParams::kLongEdge);
    params->resizeParams()->setResizeByLongEdge(edge);
    return params;
  }
  // Takes plain pointers, in the order the run is to follow. The tests hold their own references
  // to the photos and presets until the run has ended, which for a background run means until the
  // wait for it has returned.
  QVRef<HMExportJobData> Job(const std::vector<HMExportPhoto*>& photos, const std::vector<HMExportParams2*>& sets) {
    QVRef<HMExportJobData> job(new HMExportJobData());
    QVRef<HMExportPhotoList> list(HMExportPhotoList::create(photos));
    job->setPhotoList(list.get());
    job->setExportParams(sets);
    return job;
  }

  // Removed with all it holds when the fixture goes, so tests can use fixed names such as
  // ExportLog.txt without meeting one another's files.
  QTemporaryDir fDir;
  QString fOut;
  // One entry for each box shown, in order. Only the preflight test empties it between its cases,
  // so elsewhere a count covers the whole test up to that point.
  QStringList fBoxes;
};

// The preflight answers with a general code and leaves the particular cause in
// lastPreflightReason, so both are compared. The box is what the user sees of it, and a case that
// passes must show none.
TEST_F(ExportRuns, ThePreflightSaysWhyARunCannotStart) {
  HMExportMgr* manager = HMExportMgr::sharedInstance();
  QVRef<HMExportPhoto> photo = Photo("big.jpg", 4000, 3000);
  QVRef<HMExportParams2> gone = Web(500);
  // This folder is never made, so the preset names a destination that does not exist.
  gone->setDestFolder(QVQtPath(fDir.path() + "/gone", true), false);
  QVRef<HMExportParams2> logo = Web(500);
  logo->watermarkParams()->setEnabled(true);
  QVRef<HMExportWatermarkEntry> entry(new HMExportWatermarkEntry());
  entry->setType(HMExportWatermarkEntry::kImage);
  entry->setLogo(fDir.path() + "/missing-logo.png", true);
  logo->watermarkParams()->addEntry(entry.get());
  QVRef<HMExportParams2> offLogo = Web(500);
  // Copied, so that switching the watermark off leaves the other preset's on. The entry with the
  // missing logo is still in the copy: that this case passes shows that a logo is only required
  // while its watermark is on.
  QVRef<HMExportWatermarkParams> off(logo->watermarkParams()->copy());
  off->setEnabled(false);
  offLogo->setWatermarkParams(off.get());
  // Uncompressed 16-bit TIFF with transparency: 96 MB, 105.6 MB with the margin.
  QVRef<HMExportParams2> tiff = Web(500);
  // With the resize off the full 4000 x 3000 pixels count: 12 million of 8 bytes each (four
  // channels of 16 bits) make the 96 MB. Against the 100 MB reported as free below, 105.6 MB are
  // 5.6 MB too many, which the box tells as 5MB.
  tiff->resizeParams()->setEnabled(false);
  tiff->setFileType(3);
  tiff->setCompressionType(0);
  // Replaces the volume's real free space, so that the outcome does not depend on the machine. The
  // value holds for all four cases: the 500 pixel JPEG fits into it, the full-size TIFF does not.
  manager->setFreeBytesForTesting([](const QString&) { return int64_t(100) * 1000000; });
  const struct {
    const char* what;
    HMExportParams2* params;
    int code, reason;
    const char* box;
  } cases[] = {
      {"missing folder", gone.get(), 1115, 1113,
       "Export Warning: The export destination path does not exist for preset \"Web\"."},
      {"missing logo", logo.get(), 1115, 1122,
       "Missing Watermark: The watermark missing-logo.png is missing. Export will not run."},
      {"logo of a watermark that is off", offLogo.get(), 0, 0, nullptr},
      {"too little space", tiff.get(), 1115, 1115,
       "Not Enough Space!: The volume / does not have enough space. You need an additional 5MB."},
  };
  for (const auto& c : cases) {
    // Emptied for each case, so that the size of 1 below counts this case's box alone.
    fBoxes.clear();
    QVRef<HMExportJobData> job = Job({photo.get()}, {c.params});
    EXPECT_EQ(manager->preflight(job.get()), c.code) << c.what;
    EXPECT_EQ(manager->lastPreflightReason(), c.reason) << c.what;
    if (c.box) {
      ASSERT_EQ(fBoxes.size(), 1) << c.what;
      // The volume's root depends on where the temporary folder lies.
      const QString shown = fBoxes.front();
      // section(':', 0, 0) is the part before the first colon, so this compares the title alone,
      // such as "Missing Watermark". The whole text is compared next, except for the space case,
      // where the volume's name stands in the middle.
      EXPECT_TRUE(shown.startsWith(QString(c.box).section(':', 0, 0))) << c.what << ": " << shown.toStdString();
      if (c.reason != 1115)
        EXPECT_EQ(shown, QString(c.box)) << c.what;
      else
        EXPECT_TRUE(shown.endsWith("You need an additional 5MB.")) << shown.toStdString();
    } else {
      EXPECT_TRUE(fBoxes.isEmpty()) << c.what;
    }
  }
  // A preflight only looks: neither the refused cases nor the one that passes may leave a log or a
  // picture behind.
  EXPECT_TRUE(QDir(fOut).isEmpty()) << "nothing written";
}

TEST_F(ExportRuns, AProfileThatIsNotInstalledStopsTheExportBeforeItStarts) {
  HMExportMgr* manager = HMExportMgr::sharedInstance();
  QVRef<HMExportPhoto> photo = Photo("profile.jpg", 64, 48);
  QVRef<HMExportParams2> missing = Web(32), adobe = Web(32);
  missing->setColorProfileName("No Such Profile");
  adobe->setColorProfileName("Adobe RGB (1998)");
  QVRef<HMExportJobData> refused = Job({photo.get()}, {missing.get()});
  EXPECT_EQ(manager->preflight(refused.get()), HMExportMgr::kPreflightFailed);
  // A reason of its own, apart from 1113 for a missing folder and 1122 for a missing logo, so a
  // caller can tell the causes apart behind the one failure code.
  EXPECT_EQ(manager->lastPreflightReason(), 1005);
  ASSERT_EQ(fBoxes.size(), 1);
  EXPECT_EQ(
      fBoxes.front(),
      "Export Warning: The color profile \"No Such Profile\" of preset \"Web\" is not installed. Export will not run.");
  QVRef<HMExportJobData> passes = Job({photo.get()}, {adobe.get()});
  EXPECT_EQ(manager->preflight(passes.get()), 0);
}

TEST_F(ExportRuns, OneFolderAnswersEveryPresetThatAsks) {
  HMExportMgr* manager = HMExportMgr::sharedInstance();
  QVRef<HMExportPhoto> photo = Photo("ask.jpg", 64, 48);
  QVRef<HMExportParams2> a = Web(32), b = Web(16);
  a->setDest(HMExportParams2::kAskWhenExporting);
  b->setDest(HMExportParams2::kAskWhenExporting);
  int asked = 0;
  manager->setFolderPromptForTesting([&] {
    ++asked;
    // The first question is answered with an empty path, which stands for a cancelled dialog, and
    // the later ones with the output folder.
    return asked == 1 ? QString() : fOut;
  });
  QVRef<HMExportJobData> job = Job({photo.get()}, {a.get(), b.get()});
  EXPECT_EQ(manager->promptForExportLocation(job.get()), 1007) << "cancelled";
  // A cancelled question changes nothing in the preset, so the next call finds it still asking and
  // puts the question again.
  EXPECT_EQ(a->dest(), HMExportParams2::kAskWhenExporting);
  EXPECT_EQ(manager->promptForExportLocation(job.get()), 0);
  // One question from the cancelled call and one from the second, although two presets were asking
  // in it: a single answer serves both.
  EXPECT_EQ(asked, 2);
  for (HMExportParams2* set : {a.get(), b.get()}) {
    // The answer is written into the presets themselves, which turns them into ordinary presets
    // with a fixed folder.
    EXPECT_EQ(set->dest(), HMExportParams2::kOtherFolder);
    EXPECT_EQ(set->destFolder().path(), fOut);
  }
}

TEST_F(ExportRuns, AForegroundRunWritesTheFilesItsLogAndReportsFailures) {
  QVRef<HMExportPhoto> wide = Photo("wide.jpg", 400, 300), tall = Photo("tall.jpg", 300, 600),
                       lost = Photo("lost.jpg", 100, 100);
  // Removed after it was catalogued: the photo's key still names the file, so the loss shows only
  // when the run comes to load it.
  ASSERT_TRUE(QFile::remove(fDir.path() + "/lost.jpg"));
  QVRef<HMExportParams2> web = Web(200);
  // The lost photo stands in the middle, so the file of the tall one proves that the run goes on
  // after a failure.
  QVRef<HMExportJobData> job = Job({wide.get(), lost.get(), tall.get()}, {web.get()});
  // 0 although one photo fails: a photo's failure is told by the log and the report box, not by
  // the code of the run. The same holds in the tests below that expect a failed photo.
  EXPECT_EQ(HMExportMgr::sharedInstance()->runJobs(job.get()), 0);
  EXPECT_EQ(QImage(fOut + "/wide.jpg").size(), QSize(200, 150));
  EXPECT_EQ(QImage(fOut + "/tall.jpg").size(), QSize(100, 200));
  EXPECT_FALSE(QFile::exists(fOut + "/lost.jpg"));
  QFile log(fOut + "/ExportLog.txt");
  ASSERT_TRUE(log.open(QIODevice::ReadOnly));
  const QString text = QString::fromUtf8(log.readAll());
  // A vanished source: 1059, the next photo goes on.
  EXPECT_TRUE(text.contains("File is missing " + fDir.path() + "/lost.jpg")) << text.toStdString();
  EXPECT_TRUE(text.contains("Source file " + fDir.path() + "/lost.jpg is missing.\n")) << text.toStdString();
  // A missing source has its own sentence in the export log, so the general line with the error
  // number must not come on top of it.
  EXPECT_FALSE(text.contains("Error 1059")) << text.toStdString();
  EXPECT_TRUE(text.contains("Exported " + fDir.path() + "/tall.jpg")) << text.toStdString();
  // Each file's size in decimal megabytes, two decimals.
  const QString size = QString::number(double(QFileInfo(fOut + "/tall.jpg").size()) / 1000000.0, 'f', 2);
  EXPECT_TRUE(text.contains(fOut + "/tall.jpg is " + size + " MB.\n")) << text.toStdString();
  // One report for the whole run, with the written and the failed photos counted apart.
  ASSERT_EQ(fBoxes.size(), 1);
  EXPECT_EQ(fBoxes.front(),
            "Export Report: 2 Photos Exported.\n\nThere were 1 errors. Press the Show Log button to see the errors.");

  // The same names again: "Keep Both" takes free names, "Skip" writes nothing, "Replace" the same.
  const struct {
    // The counts build on one another, so the order of the rows matters. The run above left
    // wide.jpg, tall.jpg and ExportLog.txt, three files; "Keep Both" adds "wide 1.jpg" as the
    // fourth, and the other two policies add none.
    int policy;
    const char* name;
    int files;
  } policies[] = {{HMExportParams2::kKeepBoth, "wide 1.jpg", 4},
                  {HMExportParams2::kSkip, nullptr, 4},
                  {HMExportParams2::kReplace, nullptr, 4}};
  for (const auto& p : policies) {
    web->setCollisionAction(p.policy);
    QVRef<HMExportJobData> again = Job({wide.get()}, {web.get()});
    EXPECT_EQ(HMExportMgr::sharedInstance()->runJobs(again.get()), 0) << p.policy;
    if (p.name) EXPECT_TRUE(QFile::exists(fOut + "/" + p.name)) << QDir(fOut).entryList().join(",").toStdString();
    EXPECT_EQ(QDir(fOut).entryList(QDir::Files).size(), p.files) << p.policy;
  }
}

// Photos rendered side by side: as many as the processors and the memory allow; the files take
// their names and numbers in the run's order and the results keep it, whatever finishes first.
TEST_F(ExportRuns, PhotosRenderedSideBySideKeepTheRunsOrder) {
  // The workers are limited by the threads, by the photos and by how many photos of that size the
  // memory holds. Eight threads with 3 photos give 3, and 24 million pixels in 2 GiB give 2.
  // Almost no memory, a negative amount or no threads at all still give one, so that a run can
  // proceed.
  const struct {
    int threads;
    size_t photos;
    int64_t pixels, available;
    int workers;
  } fits[] = {{8, 20, 24'000'000, 16LL << 30, 8}, {8, 20, 24'000'000, 2LL << 30, 2}, {8, 3, 1'000'000, 16LL << 30, 3},
              {8, 20, 24'000'000, 100, 1},        {8, 20, 24'000'000, -1, 1},        {0, 20, 1'000, 16LL << 30, 1}};
  for (const auto& f : fits)
    EXPECT_EQ(HMExportRunner::parallelPhotos(f.threads, f.photos, f.pixels, f.available), f.workers)
        << f.threads << " threads, " << f.available << " bytes";

  // Twelve photos of three names in four folders, one preset numbering them and one keeping both.
  std::vector<QVRef<HMExportPhoto>> held;
  // Plain pointers into held, which owns the photos; they are good for as long as held lives.
  std::vector<HMExportPhoto*> photos;
  // Photo i lies in folder in(i % 2)/r(i / 6) and is named p(i / 2 % 3).jpg. Photos 0, 1, 6 and 7
  // are therefore p0.jpg in four different folders: twelve distinct sources whose names collide
  // only where they are written together.
  for (int i = 0; i < 12; ++i) {
    const QString folder = QString("%1/in%2/r%3").arg(fDir.path()).arg(i % 2).arg(i / 6);
    ASSERT_TRUE(QDir().mkpath(folder));
    held.push_back(exporttest::CataloguedPhoto(QString("%1/p%2.jpg").arg(folder).arg(i / 2 % 3), 96 + 8 * i, 64,
                                               QColor(200, 120, 40)));
    photos.push_back(held.back().get());
  }
  QVRef<HMExportParams2> numbered = Web(48);
  numbered->renameRules()->setEnabled(true);
  // {seq_nn} becomes the photo's number in the run, counted from 1 and padded to two digits: photo
  // 0 gives shot-01 and photo 11 shot-12.
  numbered->renameRules()->setRename("shot-{seq_nn}");
  // A text watermark with the same number: each photo's own, though the photos share the engine.
  QVRef<HMExportWatermarkEntry> stamp(new HMExportWatermarkEntry());
  stamp->setType(HMExportWatermarkEntry::kText);
  stamp->setText("No. {seq_nn}");
  stamp->setFontFamily("No Such Family Zq");  // drawn in the system's family, said once an export
  stamp->setSize(20);
  stamp->setOpacity(100);
  numbered->watermarkParams()->setEnabled(true);
  numbered->watermarkParams()->addEntry(stamp.get());
  const QString kept = fDir.path() + "/kept";
  // A folder of its own for the second preset, so that the two presets' names cannot meet and the
  // file count at the end is of one preset.
  ASSERT_TRUE(QDir().mkpath(kept));
  // No collision policy is set here: the numbered names expected below come from the default one.
  QVRef<HMExportParams2> keepBoth = Web(64);
  keepBoth->setDestFolder(QVQtPath(kept, true), true);
  QVRef<HMExportJobData> job = Job(photos, {numbered.get(), keepBoth.get()});
  HMExportRunner::RunCounts counts;
  QVProgressRef progress = QVProgressCreate();
  zelktest::LogCapture log;
  // Called on the runner itself, so that the test sets the 6 threads and gets the counts and the
  // results back. The null is the run's log file, which this run does without.
  ASSERT_EQ(HMExportRunner::runJob(job.get(), 6, progress, nullptr, counts), 0);
  QVProgressRelease(progress);
  EXPECT_EQ(log.Count("\"No Such Family Zq\" is not installed"), 1);
  // Twelve photos times two presets: a result stands for one file, not for one photo.
  EXPECT_EQ(counts.exported, 24);
  EXPECT_EQ(counts.failed, 0);
  ASSERT_EQ(counts.results.size(), size_t(24));
  for (size_t i = 0; i < 12; ++i) {
    // Photo i's file of the numbering preset is number i + 1 and has photo i's width.
    const HMExportResult& first = counts.results[i * 2];
    EXPECT_EQ(first.fileName, QString("shot-%1.jpg").arg(i + 1, 2, 10, QChar('0'))) << i;
    // The texts drawn are kept by their template, so the number in the stamp can be compared
    // without reading the picture. A number taken from a neighbour rendering at the same time
    // would show here.
    EXPECT_EQ(first.watermarkTexts.value("No. {seq_nn}"), QString("No. %1").arg(i + 1, 2, 10, QChar('0'))) << i;
    EXPECT_EQ(QImage(fOut + "/" + first.fileName).width(), 48) << i;
    EXPECT_EQ(QImage(kept + "/" + counts.results[i * 2 + 1].fileName).width(), 64) << i;
  }
  // The second preset's names: each name's first photo keeps it, the next ones " 1", " 2" ... in
  // the order of the photos.
  QStringList names;
  for (size_t i = 0; i < 12; ++i) names << counts.results[i * 2 + 1].fileName;
  // Photos 0 and 1 are both p0.jpg and become p0.jpg and "p0 1.jpg"; photos 6 and 7 meet the name
  // again and become "p0 2.jpg" and "p0 3.jpg". Names handed out as photos finish would change
  // from run to run.
  EXPECT_EQ(names.join(",").toStdString(),
            "p0.jpg,p0 1.jpg,p1.jpg,p1 1.jpg,p2.jpg,p2 1.jpg,p0 2.jpg,p0 3.jpg,p1 2.jpg,p1 3.jpg,p2 2.jpg,p2 3.jpg");
  EXPECT_EQ(QDir(kept).entryList(QDir::Files).size(), 12);
}

// Photos start in the run's order as their estimated peaks fit the memory budget beside those in
// flight: a budget that fits one photo (and not two) exports them one at a time, one that fits two
// at most two at once, each file as it should be; the first photo starts whatever its peak.
TEST_F(ExportRuns, PhotosStartAsTheirPeaksFitTheMemoryBudget) {
  // An unedited JPEG developed into a smaller box is decoded reduced: under four times the box's pixels.
  const struct {
    // The estimate takes the smaller of the photo's pixels and four times the box's, times the
    // bytes per pixel. A 2048 x 2048 box gives 16,777,216 pixels, less than 24 million, so the box
    // counts; a photo of 1 million is below it and counts itself. A box of 0 x 0 sets no limit,
    // and no pixels need no bytes.
    int64_t pixels;
    _QVSize box;
    int64_t bytes;
  } peaks[] = {{24'000'000, {0, 0}, 24'000'000 * HMExportRunner::kPeakBytesPerPixel},
               {24'000'000, {2048, 2048}, 4LL * 2048 * 2048 * HMExportRunner::kPeakBytesPerPixel},
               {1'000'000, {2048, 2048}, 1'000'000 * HMExportRunner::kPeakBytesPerPixel},
               {0, {2048, 2048}, 0}};
  for (const auto& p : peaks)
    EXPECT_EQ(HMExportRunner::estimatedPeakBytes(p.pixels, p.box), p.bytes) << p.pixels << " pixels";
  EXPECT_GT(HMExportRunner::memoryBudget(), 0) << "the machine's budget";

  std::vector<QVRef<HMExportPhoto>> held;
  std::vector<HMExportPhoto*> photos;
  for (int i = 0; i < 6; ++i) {
    held.push_back(Photo(QString("budget%1.jpg").arg(i), 120, 80));
    photos.push_back(held.back().get());
  }
  // One photo has 9,600 pixels, fewer than the 16,384 that four times the 64 x 64 box would allow,
  // so its own size decides its share.
  const int64_t one = HMExportRunner::estimatedPeakBytes(120 * 80, {64, 64});
  const struct {
    int64_t budget;
    // The most photos that may be in flight. One and a half shares admit one photo and two and a
    // half admit two. A budget of a single byte still admits one, since otherwise the run could
    // not begin.
    int most;
  } budgets[] = {{one + one / 2, 1}, {2 * one + one / 2, 2}, {1, 1}};
  for (const auto& b : budgets) {
    SCOPED_TRACE(::testing::Message() << "a budget of " << b.budget << " bytes");
    // Emptied for each budget: the names of the round before would still be taken, and the default
    // policy would write "budget0 1.jpg" where budget0.jpg is expected.
    ASSERT_TRUE(QDir(fOut).removeRecursively() && QDir().mkpath(fOut));
    HMExportRunner::setMemoryBudgetForTesting(b.budget);
    QVRef<HMExportParams2> web = Web(64);
    QVRef<HMExportJobData> job = Job(photos, {web.get()});
    std::mutex lock;
    int inFlight = 0, most = 0;
    // The runner reports a start with done unset and an end with it set, so the running sum is the
    // number in flight and most its peak. Reports may come from several workers at once, hence the
    // lock around both numbers.
    const HMExportRunner::StepWatch watch = [&](const HMExportRunner::Step& step) {
      std::lock_guard<std::mutex> hold(lock);
      inFlight += step.done ? -1 : 1;
      most = std::max(most, inFlight);
    };
    HMExportRunner::RunCounts counts;
    const int ran = HMExportRunner::runJob(job.get(), 6, nullptr, nullptr, counts, watch);
    // Taken back right after the run and before the assertion, which could leave the test and hand
    // the tiny budget to the tests that follow.
    HMExportRunner::setMemoryBudgetForTesting(0);
    ASSERT_EQ(ran, 0);
    EXPECT_EQ(counts.exported, 6);
    // An upper limit, not an exact number: whether two photos really overlap depends on how the
    // threads are scheduled.
    EXPECT_LE(most, b.most);
    ASSERT_EQ(counts.results.size(), size_t(6));
    for (int i = 0; i < 6; ++i) {
      EXPECT_EQ(counts.results[size_t(i)].fileName, QString("budget%1.jpg").arg(i));
      const QImage written(fOut + QString("/budget%1.jpg").arg(i));
      // 120 x 80 with its long edge at 64 is 42.67 pixels high, rounded to 43. The pixel in the
      // middle must then have the source's colour, within 3 for what JPEG and the colour
      // conversion change.
      ASSERT_EQ(written.size(), QSize(64, 43)) << i;
      const QColor middle = written.pixelColor(32, 21);
      EXPECT_NEAR(middle.red(), 200, 3) << i;
      EXPECT_NEAR(middle.green(), 120, 3) << i;
      EXPECT_NEAR(middle.blue(), 40, 3) << i;
    }
  }
}

// A progress callback that returns something other than 0 cancels the work, and the run gives that
// value back as its own code. 1007 is also what a cancelled folder question and a refused script
// return.
int CancelAtOnce(QVProgressRef, QVProgressCmdType) { return 1007; }

TEST_F(ExportRuns, ACancelledRunStopsAndRunsNoFinishActions) {
  QVRef<HMExportPhoto> photo = Photo("cancel.jpg", 64, 48);
  QVRef<HMExportParams2> web = Web(32);
  // Gives the run a finish action that would leave a trace: had it run, an archive would lie in
  // the output folder, which is checked to be empty.
  web->setCreateZIP(true);
  QVRef<HMExportJobData> job = Job({photo.get()}, {web.get()});
  QVProgressRef progress = QVProgressCreate();
  QVProgressSetCB(progress, CancelAtOnce, nullptr);
  HMExportRunner::RunCounts counts;
  QFile log(fDir.path() + "/cancel-log.txt");
  ASSERT_TRUE(log.open(QIODevice::WriteOnly));
  EXPECT_EQ(HMExportRunner::runJob(job.get(), 1, progress, &log, counts), 1007);
  // Opened for writing only, so it is closed here and opened again below to be read.
  log.close();
  QVProgressRelease(progress);
  EXPECT_EQ(counts.exported, 0);
  EXPECT_TRUE(QDir(fOut).isEmpty());
  // The log says so once.
  ASSERT_TRUE(log.open(QIODevice::ReadOnly));
  EXPECT_EQ(QString::fromUtf8(log.readAll()).count("Export cancelled.\n"), 1);
}

TEST_F(ExportRuns, ABackgroundRunGoesOnTheTaskManager) {
  HMExportMgr* manager = HMExportMgr::sharedInstance();
  // Owned by this test, while the export manager uses it from initialize on. It therefore has to
  // be taken from the manager again before the test ends.
  QVRef<QVBackgroundTaskMgr> tasks(new QVBackgroundTaskMgr());
  ASSERT_EQ(HMExportMgr::initialize(tasks.get()), 0);
  std::vector<QVRef<HMExportPhoto>> photos;
  std::vector<HMExportPhoto*> handed;
  for (int i = 0; i < 4; ++i) {
    photos.push_back(Photo(QString("bg%1.jpg").arg(i), 120, 80));
    handed.push_back(photos.back().get());
  }
  QVRef<HMExportParams2> web = Web(60);
  // The job has just this one preset, and its flag is enough to send the whole job to the
  // background, as the check on the job confirms.
  web->setAsync(true);
  QVRef<HMExportJobData> job = Job(handed, {web.get()});
  ASSERT_TRUE(job->exportInBackground());
  // 0 here means that the run was accepted. The files may be looked at only after the wait below.
  EXPECT_EQ(manager->runJobs(job.get()), 0);
  manager->waitForBackgroundJobsForTesting();
  for (int i = 0; i < 4; ++i) EXPECT_EQ(QImage(fOut + QString("/bg%1.jpg").arg(i)).size(), QSize(60, 40)) << i;
  EXPECT_TRUE(QFile::exists(fOut + "/ExportLog.txt"));
  // A second run while the manager shuts down: it ends with the manager, never after it.
  QVRef<HMExportJobData> second = Job(handed, {web.get()});
  web->setCollisionAction(HMExportParams2::kReplace);
  EXPECT_EQ(manager->runJobs(second.get()), 0);
  // The second run may be waiting, working or done when the shutdown comes. In each of these cases
  // no job may be left running after the wait, so what files it wrote is not asked.
  tasks->shutdown();
  manager->waitForBackgroundJobsForTesting();
  EXPECT_EQ(manager->runningJobCount(), 0u);
  // Takes the task manager away from the export manager, which is shared and lives on, before
  // tasks releases it at the end of this test.
  HMExportMgr::initialize(nullptr);
}

// A background run with a photo that failed reports it once it has ended, as a foreground run does
// (the user may be working elsewhere meanwhile); one without failures says nothing.
TEST_F(ExportRuns, ABackgroundRunWithFailuresReportsThemWhenItEnds) {
  HMExportMgr* manager = HMExportMgr::sharedInstance();
  QVRef<QVBackgroundTaskMgr> tasks(new QVBackgroundTaskMgr());
  ASSERT_EQ(HMExportMgr::initialize(tasks.get()), 0);
  QVRef<HMExportPhoto> kept = Photo("bgkept.jpg", 120, 80), lost = Photo("bglost.jpg", 120, 80);
  QVRef<HMExportParams2> web = Web(60);
  web->setAsync(true);
  // Runs the photos in the background, waits for the end of the run and then for a report box, up
  // to waitMs. When no box is expected the full time passes, so the first call uses a short 300
  // ms; the loop ends as soon as a box is there, so the second can afford 5000.
  const auto runAndWait = [&](const std::vector<HMExportPhoto*>& photos, int waitMs) {
    QVRef<HMExportJobData> job = Job(photos, {web.get()});
    EXPECT_EQ(manager->runJobs(job.get()), 0);
    manager->waitForBackgroundJobsForTesting();
    // The report comes on the main thread's next turn.
    for (int waited = 0; fBoxes.isEmpty() && waited < waitMs; waited += 10) {
      // Nothing else turns the event loop while the test is in its body, so without this call a
      // report posted to the main thread would not arrive.
      QCoreApplication::processEvents();
      QThread::msleep(10);
    }
  };
  runAndWait({kept.get()}, 300);
  EXPECT_TRUE(fBoxes.isEmpty()) << fBoxes.join("|").toStdString();
  ASSERT_TRUE(QFile::remove(fDir.path() + "/bglost.jpg"));
  // The first call has already written bgkept.jpg, which this one is to write over.
  web->setCollisionAction(HMExportParams2::kReplace);
  runAndWait({kept.get(), lost.get()}, 5000);
  ASSERT_EQ(fBoxes.size(), 1);
  EXPECT_EQ(fBoxes.front(),
            "Export Report: 1 Photos Exported.\n\nThere were 1 errors. Press the Show Log button to see the errors.");
  tasks->shutdown();
  manager->waitForBackgroundJobsForTesting();
  HMExportMgr::initialize(nullptr);
}

TEST_F(ExportRuns, AScriptOfAPresetMadeElsewhereAsksOnce) {
  SKIP_WHERE_A_CHILD_CANNOT_BE_CHECKED();
  HMExportMgr* manager = HMExportMgr::sharedInstance();
  QVRef<HMExportPhoto> photo = Photo("script.jpg", 64, 48);
  // The script only makes this file, so whether the file exists tells whether the script ran.
  const QString marker = fDir.path() + "/ran.txt";
  // Saved here by this user: its script runs without a question.
  QVRef<HMExportParams2> mine = Web(32);
  mine->setRunScript(true, "/usr/bin/touch " + marker);
  std::string uuid;
  // Saving here is what makes the script known as this user's own; it also fills in the uuid by
  // which the preset is deleted at the end.
  ASSERT_EQ(manager->saveExportPreset(mine.get(), uuid), 0);
  QVRef<HMExportJobData> job = Job({photo.get()}, {mine.get()});
  EXPECT_EQ(manager->confirmScripts(job.get()), 0);
  EXPECT_TRUE(fBoxes.isEmpty());
  // The same preset from elsewhere (another script text): asked, refused, asked again, allowed, then never again.
  QVRef<HMExportParams2> foreign = Web(32);
  foreign->setName("Imported");
  // An identifier that was not saved here, so nothing vouches for the preset's script.
  foreign->setPresetUuid("made-elsewhere");
  foreign->setRunScript(true, "/usr/bin/touch " + marker);
  QVRef<HMExportJobData> other = Job({photo.get()}, {foreign.get()});
  for (const char* answer : {"No", "Yes"}) {
    // Replaces the fixture's responder with one that gives the answer of this round. It records
    // the title alone, so the list compared below holds just the two questions.
    ZarvoMessageBox::setResponder([this, answer](const ZarvoMessageBoxRecord& box) {
      fBoxes << box.title;
      return QString(answer);
    });
    EXPECT_EQ(manager->runJobs(other.get()), QString(answer) == "Yes" ? 0 : 1007) << answer;
    // After "No" the script must not have run; after "Yes" it has. "No" has to come first, because
    // the file would stay and the permission is remembered.
    EXPECT_EQ(QFile::exists(marker), QString(answer) == "Yes") << answer;
  }
  EXPECT_EQ(fBoxes, (QStringList{"Run Script?", "Run Script?"}));
  // The earlier "Yes" is remembered for this preset, so the check passes without a third question.
  EXPECT_EQ(manager->confirmScripts(other.get()), 0);
  EXPECT_EQ(fBoxes.size(), 2) << "asked once";
  // The saved preset lives in the catalogue that the suite's tests share, so it is removed for the
  // next ones.
  manager->deletePreset(uuid);
}

// "Rotate to Match": the tall photo is turned into the wide box and fills it; without it the
// photo is fitted upright, between white bands.
TEST_F(ExportRuns, ATallPhotoTurnsToMatchAWideBox) {
  QVRef<HMExportPhoto> tall = Photo("turn.jpg", 300, 600);
  // The edge of 0 is not used: the type set on the next line makes the width and the height count
  // instead.
  QVRef<HMExportParams2> box = Web(0);
  box->resizeParams()->setType(HMExportResizeParams::kDimensions);
  box->resizeParams()->setCrop(HMExportResizeParams::kFitInDimensions);
  box->resizeParams()->setWidth(200);
  box->resizeParams()->setHeight(100);
  for (bool rotate : {true, false}) {
    box->resizeParams()->setRotateToMatch(rotate);
    box->setCollisionAction(HMExportParams2::kReplace);
    QVRef<HMExportJobData> job = Job({tall.get()}, {box.get()});
    EXPECT_EQ(HMExportMgr::sharedInstance()->runJobs(job.get()), 0);
    const QImage written(fOut + "/turn.jpg");
    EXPECT_EQ(written.size(), QSize(200, 100)) << rotate;
    // Turned, the 300 x 600 photo is 600 x 300 and fills the 200 x 100 box exactly. Upright it is
    // fitted to 50 x 100, which leaves 75 pixels on each side, so column 10 lies in the white
    // band.
    const QColor left = written.pixelColor(10, 50);
    // The photo's orange has little blue, so red and blue both above 240 mean the band and not the
    // picture.
    EXPECT_EQ(left.red() > 240 && left.blue() > 240, !rotate) << rotate << " " << left.name().toStdString();
  }
}

TEST_F(ExportRuns, MetadataIsWrittenUnlessThePresetKeepsNone) {
  SKIP_WHERE_A_CHILD_CANNOT_BE_CHECKED();
  ASSERT_FALSE(QStandardPaths::findExecutable("exiftool").isEmpty()) << "exiftool is not installed";
  const QString source = fDir.path() + "/tagged.jpg";
  QImage image(80, 60, QImage::Format_RGB32);
  image.fill(QColor(30, 90, 150));
  ASSERT_TRUE(image.save(source, "JPEG"));
  // Tagged before the file is catalogued, so the catalogue reads a file that already names the
  // artist.
  ASSERT_EQ(QProcess::execute("exiftool", {"-q", "-overwrite_original", "-Artist=Ann Example", source}), 0);
  QVExploreKey key;
  ASSERT_EQ(QVExploreService::sharedInstance()->catalogFileSync(QVQtPath(source), &key), 0);
  QVRef<HMExportPhoto> photo(new HMExportPhoto());
  photo->setExploreKey(key);
  // With -s3 exiftool prints the bare value, and nothing when the tag is absent, so an empty
  // string stands for "no artist in the file".
  const auto artist = [&] {
    QProcess tool;
    tool.start("exiftool", {"-s3", "-Artist", fOut + "/tagged.jpg"});
    tool.waitForFinished();
    return QString::fromUtf8(tool.readAllStandardOutput()).trimmed();
  };
  const struct {
    const char* what;
    // keepNone empties the filter and filterOn decides whether it is used. The last case has an
    // empty filter that is off, and the artist must still be written.
    bool embed, filterOn, keepNone;
    const char* expected;
  } cases[] = {{"embedded", true, false, false, "Ann Example"},
               {"not embedded", false, false, false, ""},
               {"a filter that keeps no block", true, true, true, ""},
               {"a filter that is off", true, false, true, "Ann Example"}};
  for (const auto& c : cases) {
    QVRef<HMExportParams2> web = Web(40);
    web->setCollisionAction(HMExportParams2::kReplace);
    web->setEmbedMetadata(c.embed);
    web->metadataParams()->setEnabled(c.filterOn);
    // all(false) is the selection with each block left out; all() without an argument, as in the
    // next test, has them all in.
    if (c.keepNone) web->metadataParams()->filter() = QVExploreMetadataBlocks::all(false);
    QVRef<HMExportJobData> job = Job({photo.get()}, {web.get()});
    ASSERT_EQ(HMExportMgr::sharedInstance()->runJobs(job.get()), 0) << c.what;
    EXPECT_EQ(artist(), QString(c.expected)) << c.what;
  }
}

// A preset whose metadata filter leaves a block out writes none of it, not even what the photo's
// own file carries in its EXIF, its IPTC block or its XMP packet; one that keeps it writes it;
// the other blocks stay either way.
TEST_F(ExportRuns, ABlockLeftOutIsInNoExportedFile) {
  SKIP_WHERE_A_CHILD_CANNOT_BE_CHECKED();
  const QString source = fDir.path() + "/placed.jpg";
  QImage image(80, 60, QImage::Format_RGB32);
  image.fill(QColor(30, 90, 150));
  ASSERT_TRUE(image.save(source, "JPEG"));
  // The source gets the same facts in several places, such as the city in both XMP and IPTC. A
  // block that is filtered in one of them and copied along in another would then show in the
  // exported file.
  ASSERT_EQ(QProcess::execute("exiftool", {"-q",
                                           "-overwrite_original",
                                           "-GPSLatitude=48.85",
                                           "-GPSLatitudeRef=N",
                                           "-GPSLongitude=2.35",
                                           "-GPSLongitudeRef=E",
                                           "-XMP-exif:GPSLatitude=48.85 N",
                                           "-XMP-exif:GPSLongitude=2.35 E",
                                           "-Make=Zelk",
                                           "-Model=Z1",
                                           "-XMP-tiff:Make=Zelk",
                                           "-ISO=400",
                                           "-UserComment=secret note",
                                           "-XMP-exif:UserComment=secret note",
                                           "-Copyright=C Ann",
                                           "-XMP-dc:Rights=C Ann",
                                           "-IPTC:CopyrightNotice=C Ann",
                                           "-Artist=Ann Example",
                                           "-XMP-dc:Creator=Ann Example",
                                           "-IPTC:By-line=Ann Example",
                                           "-XMP-iptcCore:CreatorWorkEmail=ann@example.org",
                                           "-XMP-dc:Subject=beach",
                                           "-IPTC:Keywords=beach",
                                           "-XMP-photoshop:City=Paris",
                                           "-IPTC:City=Paris",
                                           "-XMP-photoshop:Headline=Low tide",
                                           "-IPTC:Headline=Low tide",
                                           "-XMP-dc:Title=Dawn",
                                           "-XMP-dc:Description=Boats at dawn",
                                           "-IPTC:Caption-Abstract=Boats at dawn",
                                           "-XMP-xmp:Rating=4",
                                           "-XMP-xmp:Label=Red",
                                           source}),
            0);
  QVExploreKey key;
  ASSERT_EQ(QVExploreService::sharedInstance()->catalogFileSync(QVQtPath(source), &key), 0);
  QVRef<HMExportPhoto> photo(new HMExportPhoto());
  photo->setExploreKey(key);
  using B = QVExploreMetadataBlocks;
  const struct {
    const char* what;
    // A pointer to the block's flag, so that one loop can switch any row's block and also
    // recognise, below, which row is the one being tested.
    bool B::*block;
    // The list holds more than the source was given: XMP-tiff:Model and IFD0:Rating, for instance,
    // are not set above and come into the file by the export itself.
    QStringList tags;  // exiftool's group:name of each place the block was written to
  } blocks[] = {
      {"position", &B::EXIF_GPS, {"GPS:GPSLatitude", "GPS:GPSLongitude", "XMP-exif:GPSLatitude"}},
      {"camera",
       &B::cameraInfo,
       {"IFD0:Make", "IFD0:Model", "ExifIFD:ISO", "XMP-tiff:Make", "XMP-tiff:Model", "XMP-exif:ISO"}},
      {"comment", &B::EXIF_UserComments, {"ExifIFD:UserComment", "XMP-exif:UserComment"}},
      {"rights", &B::IPTC_Copyright, {"IFD0:Copyright", "XMP-dc:Rights", "IPTC:CopyrightNotice"}},
      {"creator and contact",
       &B::IPTC_Contact,
       {"IFD0:Artist", "XMP-dc:Creator", "IPTC:By-line", "XMP-iptcCore:CreatorWorkEmail"}},
      {"keywords", &B::keywords, {"XMP-dc:Subject", "IPTC:Keywords"}},
      {"place", &B::IPTC_Image, {"XMP-photoshop:City", "IPTC:City"}},
      {"content", &B::IPTC_Content, {"XMP-photoshop:Headline", "IPTC:Headline"}},
      {"descriptions",
       &B::descriptions,
       {"XMP-dc:Title", "XMP-dc:Description", "XMP-iptcCore:Caption", "IFD0:ImageDescription", "IPTC:ObjectName",
        "IPTC:Caption-Abstract"}},
      {"ratings and labels", &B::ratingsLabels, {"XMP-xmp:Rating", "XMP-xmp:Label", "IFD0:Rating"}},
  };
  for (const auto& b : blocks)
    for (const bool keep : {false, true}) {
      SCOPED_TRACE(std::string(b.what) + (keep ? " kept" : " left out"));
      QVRef<HMExportParams2> web = Web(40);
      web->setCollisionAction(HMExportParams2::kReplace);
      web->metadataParams()->setEnabled(true);
      web->metadataParams()->filter() = QVExploreMetadataBlocks::all();
      // Starting from all blocks, just this row's flag is set to keep, so each export differs from
      // the full one in a single block at most.
      web->metadataParams()->filter().*(b.block) = keep;
      QVRef<HMExportJobData> job = Job({photo.get()}, {web.get()});
      ASSERT_EQ(HMExportMgr::sharedInstance()->runJobs(job.get()), 0);
      QProcess tool;
      tool.start("exiftool",
                 {"-j", "-a", "-G1", "-GPS:all", "-EXIF:all", "-IPTC:all", "-XMP:all", fOut + "/placed.jpg"});
      ASSERT_TRUE(tool.waitForFinished());
      const QByteArray text = tool.readAllStandardOutput();
      // Read with -j, exiftool gives an array with one object for each file, and with -G1 the keys
      // carry their group, such as "IFD0:Make". Only that form can tell one tag's EXIF, IPTC and
      // XMP copies apart.
      const QJsonObject read = QJsonDocument::fromJson(text).array().at(0).toObject();
      ASSERT_FALSE(read.isEmpty()) << text.toStdString();
      // All rows are compared after each export, not just the tested one: its tags must follow
      // keep, while those of the nine others must be there both times. This catches a block that
      // takes a neighbour's tags away with it.
      for (const auto& other : blocks)
        for (const QString& tag : other.tags)
          EXPECT_EQ(read.contains(tag), keep || other.block != b.block)
              << other.what << " " << tag.toStdString() << "\n"
              << text.toStdString();
    }
}

// A preset's metadata template: its fields land in the file over the photo's own (a block the
// filter leaves out stays out, a section that is off merges nothing); a template that is gone or
// whose record cannot be read fails the photo with 1016 and writes no file.
TEST_F(ExportRuns, ThePresetsMetadataTemplateLandsInTheFile) {
  SKIP_WHERE_A_CHILD_CANNOT_BE_CHECKED();
  ASSERT_FALSE(QStandardPaths::findExecutable("exiftool").isEmpty()) << "exiftool is not installed";
  // Tells the manager how a template is found by its identifier. The hook sits on the shared
  // manager, so the end of the test takes it away again.
  HMExportMgr::sharedInstance()->setMetadataTemplateLoader(
      [](const std::string& guid, QVExploreMetadataProperties*& out) {
        return BRMetaDataPresets().getPreset(guid, out);
      });
  const QString source = fDir.path() + "/templated.jpg";
  QImage image(80, 60, QImage::Format_RGB32);
  image.fill(QColor(30, 90, 150));
  ASSERT_TRUE(image.save(source, "JPEG"));
  ASSERT_EQ(QProcess::execute("exiftool", {"-q", "-overwrite_original", "-Artist=Ann Example",
                                           "-XMP-dc:Creator=Ann Example", "-XMP-photoshop:Headline=Low tide", source}),
            0);
  QVExploreKey key;
  ASSERT_EQ(QVExploreService::sharedInstance()->catalogFileSync(QVQtPath(source), &key), 0);
  QVRef<HMExportPhoto> photo(new HMExportPhoto());
  photo->setExploreKey(key);
  BRMetaDataPresets presets;
  QVRef<QVExploreMetadataProperties> fields(new QVExploreMetadataProperties());
  fields->fromJson(QJsonObject{{"artists", QJsonArray{"Tess Template"}}, {"copyright", "C Tess"}, {"city", "Lyon"}});
  std::string good, broken;
  ASSERT_EQ(presets.savePreset("Agency", fields.get(), good), 0);
  // Saved as a good template first, so that it has a valid identifier. Its stored text is then
  // overwritten with something that is no JSON: the record is found but cannot be read.
  ASSERT_EQ(presets.savePreset("Broken", fields.get(), broken), 0);
  QVNDPresetWrapper* stored = nullptr;
  ASSERT_EQ(presets.getPreset(broken, stored), 0);
  ASSERT_NE(stored, nullptr);
  stored->setData("{ not json");
  ASSERT_EQ(QVNDService::sharedInstance()->savePreset(stored, false, QString()), 0);
  // getPreset handed out a reference of its own through the pointer, which is given back here.
  stored->Release();
  // No template is saved under this identifier, so the lookup itself finds nothing.
  const std::string gone = "6B0C4D2E-0000-4000-8000-000000000000";
  const QString out = fOut + "/templated.jpg";
  const struct {
    const char* what;
    bool enabled;
    std::string guid;
    bool keepPlace;
    // 1016 stands both for a template that is not found and for one that cannot be read. In these
    // cases no file is written, so there is nothing to expect from exiftool.
    int code;              // 0: written
    QJsonObject expected;  // exiftool's tag: value ("" absent)
  } cases[] = {
      {"template",
       true,
       good,
       true,
       0,
       {{"XMP-dc:Creator", "Tess Template"},
        {"IFD0:Artist", "Tess Template"},
        {"IFD0:Copyright", "C Tess"},
        {"XMP-dc:Rights", "C Tess"},
        {"XMP-photoshop:City", "Lyon"},
        {"XMP-photoshop:Headline", "Low tide"}}},
      {"template, its place left out",
       true,
       good,
       false,
       0,
       {{"XMP-dc:Creator", "Tess Template"}, {"IFD0:Copyright", "C Tess"}, {"XMP-photoshop:City", ""}}},
      {"section off",
       false,
       good,
       true,
       0,
       {{"XMP-dc:Creator", "Ann Example"}, {"IFD0:Copyright", ""}, {"XMP-photoshop:City", ""}}},
      {"no template named", true, "", true, 0, {{"XMP-dc:Creator", "Ann Example"}, {"IFD0:Copyright", ""}}},
      {"template gone", true, gone, true, 1016, {}},
      {"template damaged", true, broken, true, 1016, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The cases share one output name. Without this the file of an earlier case would still lie
    // there when a failing case is checked for having written none.
    QFile::remove(out);
    QVRef<HMExportParams2> web = Web(40);
    web->setCollisionAction(HMExportParams2::kReplace);
    web->metadataParams()->setEnabled(c.enabled);
    web->metadataParams()->setPresetGuid(c.guid);
    web->metadataParams()->filter().IPTC_Image = c.keepPlace;
    QVRef<HMExportJobData> job = Job({photo.get()}, {web.get()});
    zelktest::LogCapture captured;
    // Even the cases that fail their one photo return 0 here, so the outcome is read from the file
    // and the logs.
    ASSERT_EQ(HMExportMgr::sharedInstance()->runJobs(job.get()), 0);
    QFile log(fOut + "/ExportLog.txt");
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(log.readAll());
    if (c.code) {
      EXPECT_FALSE(QFile::exists(out));
      EXPECT_TRUE(text.contains(QStringLiteral("Error 1016 exporting %1\n").arg(source))) << text.toStdString();
      // The export log gives the number and the source, the program's log the identifier of the
      // template. Someone looking for the cause needs both.
      EXPECT_TRUE(captured.Contains("Export: Could not find the metadata template: " + c.guid + ".\n"))
          << captured.All();
      continue;
    }
    // Also holds when no template is named or the section is off: these are ordinary exports and
    // may not warn.
    EXPECT_FALSE(captured.Contains("Could not find the metadata template")) << captured.All();
    QProcess tool;
    tool.start("exiftool", {"-j", "-a", "-G1", "-EXIF:all", "-XMP:all", out});
    ASSERT_TRUE(tool.waitForFinished());
    const QByteArray json = tool.readAllStandardOutput();
    const QJsonObject read = QJsonDocument::fromJson(json).array().at(0).toObject();
    ASSERT_FALSE(read.isEmpty()) << json.toStdString();
    for (auto it = c.expected.begin(); it != c.expected.end(); ++it) {
      const QJsonValue value = read.value(it.key());
      // exiftool gives a tag with several values as an array and may give others as numbers, so
      // both are brought to a string. An absent tag ends as an empty string, which is how the
      // table says "not in the file".
      const QString found = value.isArray() ? value.toArray().at(0).toString() : value.toVariant().toString();
      EXPECT_EQ(found.toStdString(), it.value().toString().toStdString()) << it.key().toStdString() << "\n"
                                                                          << json.toStdString();
    }
  }
  HMExportMgr::sharedInstance()->setMetadataTemplateLoader({});
  presets.deletePreset(good);
  presets.deletePreset(broken);
}

// "removeUnmanagedXMP": with the section on, the file's XMP is what the photo's fields give (the
// creator stays, another program's properties of the source's packet do not); otherwise the
// source's packet travels with the fields written over it.
TEST_F(ExportRuns, RemovingUnmanagedXMPLeavesOnlyTheFieldsXMP) {
  SKIP_WHERE_A_CHILD_CANNOT_BE_CHECKED();
  ASSERT_FALSE(QStandardPaths::findExecutable("exiftool").isEmpty()) << "exiftool is not installed";
  const QString source = fDir.path() + "/unmanaged.jpg";
  QImage image(80, 60, QImage::Format_RGB32);
  image.fill(QColor(30, 90, 150));
  ASSERT_TRUE(image.save(source, "JPEG"));
  // The creator is one of the photo's fields and so is written again from the catalogue. The other
  // three properties exist only in the source's own packet.
  ASSERT_EQ(QProcess::execute("exiftool",
                              {"-q", "-overwrite_original", "-XMP-dc:Creator=Ann Example", "-XMP-xmp:Nickname=Shell",
                               "-XMP-xmp:CreatorTool=Other Program", "-XMP-xmpMM:DocumentID=doc-17", source}),
            0);
  QVExploreKey key;
  ASSERT_EQ(QVExploreService::sharedInstance()->catalogFileSync(QVQtPath(source), &key), 0);
  QVRef<HMExportPhoto> photo(new HMExportPhoto());
  photo->setExploreKey(key);
  const QStringList unmanaged{"XMP-xmp:Nickname", "XMP-xmp:CreatorTool", "XMP-xmpMM:DocumentID"};
  const struct {
    const char* what;
    // Whether the three foreign properties are expected in the exported file. The request to
    // remove them counts only together with the switch of its section, as the last row shows.
    bool enabled, remove, kept;
  } cases[] = {{"removed", true, true, false},
               {"not asked", true, false, true},
               {"asked with the section off", false, true, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    QVRef<HMExportParams2> web = Web(40);
    web->setCollisionAction(HMExportParams2::kReplace);
    web->metadataParams()->setEnabled(c.enabled);
    web->metadataParams()->setRemoveUnmanagedXMP(c.remove);
    QVRef<HMExportJobData> job = Job({photo.get()}, {web.get()});
    ASSERT_EQ(HMExportMgr::sharedInstance()->runJobs(job.get()), 0);
    QProcess tool;
    tool.start("exiftool", {"-j", "-a", "-G1", "-XMP:all", fOut + "/unmanaged.jpg"});
    ASSERT_TRUE(tool.waitForFinished());
    const QByteArray json = tool.readAllStandardOutput();
    const QJsonObject read = QJsonDocument::fromJson(json).array().at(0).toObject();
    ASSERT_FALSE(read.isEmpty()) << json.toStdString();
    // Expected in all three cases, so a removal that simply wrote no XMP at all would not pass.
    EXPECT_EQ(read.value("XMP-dc:Creator").toVariant().toString(), "Ann Example") << json.toStdString();
    for (const QString& tag : unmanaged)
      EXPECT_EQ(read.contains(tag), c.kept) << tag.toStdString() << json.toStdString();
  }
}

TEST_F(ExportRuns, AFolderOfTheSelectionExportsItsPhotosAndThoseBelowIt) {
  // Made first, because Photo saves into these folders. The output folder lies beside "trip" and
  // not in it, so the exports do not become part of what is exported.
  ASSERT_TRUE(QDir().mkpath(fDir.path() + "/trip/day"));
  QVRef<HMExportPhoto> a = Photo("trip/a.jpg", 80, 60), b = Photo("trip/day/b.jpg", 60, 80);
  // A file that is no photo: it must be passed over without counting as a failure, which the check
  // for no box at the end covers.
  QFile note(fDir.path() + "/trip/notes.txt");
  ASSERT_TRUE(note.open(QIODevice::WriteOnly));
  note.write("not a photo");
  note.close();
  QVExploreKey folderKey;
  ASSERT_EQ(QVExploreService::sharedInstance()->keyFromPath(QVQtPath(fDir.path() + "/trip", true), &folderKey), 0);
  QVRef<HMExportPhoto> folder(new HMExportPhoto());
  // A photo object that holds a folder's key stands for the folder; the run replaces it by the
  // photos found in it and below it.
  folder->setExploreKey(folderKey);
  QVRef<HMExportParams2> web = Web(40);
  std::string uuid;
  // runExportPhotos takes presets by identifier, so this one has to be in the store first, and it
  // is deleted at the end.
  ASSERT_EQ(HMExportMgr::sharedInstance()->saveExportPreset(web.get(), uuid), 0);
  EXPECT_EQ(HMExportMgr::sharedInstance()->runExportPhotos({folder.get()}, {uuid}, false, true, nullptr), 0);
  EXPECT_EQ(QImage(fOut + "/a.jpg").size(), QSize(40, 30));
  // 60 x 80 with its long edge at 40 is 30 x 40. The photo from "day" lands directly in the output
  // folder: the source's subfolders are not made again there.
  EXPECT_EQ(QImage(fOut + "/b.jpg").size(), QSize(30, 40));
  EXPECT_TRUE(fBoxes.isEmpty()) << fBoxes.join('|').toStdString();
  HMExportMgr::sharedInstance()->deletePreset(uuid);
}

TEST_F(ExportRuns, TheCataloguesDefaultPresetAndTheBudgetOfBackgroundRuns) {
  HMExportMgr* manager = HMExportMgr::sharedInstance();
  QVRef<HMExportParams2> made(manager->createDefault());
  ASSERT_NE(made.get(), nullptr);
  // The identifier holds the catalogue's own guid, so each catalogue has a default preset of its
  // own.
  EXPECT_EQ(made->presetUuid(),
            "Export.Default." + QVExploreService::sharedInstance()->getDatabaseGuid().toStdString());
  EXPECT_TRUE(made->isDefault());
  // An export's own format and quality, not those of the copies made for editing (Photoshop).
  EXPECT_EQ(made->fileType(), 2);
  EXPECT_EQ(made->quality(), 90);
  EXPECT_EQ(made->colorProfileName(), HMSettings::sharedInstance()->docEditOptions().colorProfile);
  HMExportParams2* stored = nullptr;
  ASSERT_EQ(manager->getPresetCopy(made->presetUuid(), stored), 0);
  // A preset that is not stored gives code 0 and a null pointer. Callers therefore have to look at
  // the pointer and not at the code alone.
  EXPECT_EQ(stored, nullptr) << "made fresh, not stored";

  // Browsing leaves half of the processors to background exports, editing a quarter: with 8
  // processors that is 4 and 2. Below four processors the division could reach 0, so fixed values
  // of 2 and 1 take its place.
  const int processors = QVProcessGetNumProcessors();
  const struct {
    QString module;
    int budget;
  } cases[] = {{HMConstants::kQVKTZPluginIDBrowse, processors < 4 ? 2 : processors / 2},
               {HMConstants::kQVKTZPluginIDProcess, processors < 4 ? 1 : processors / 4}};
  for (const auto& c : cases) {
    QVRef<HMPlugin> module(new HMPlugin());
    module->info().pluginID = c.module;
    manager->pluginChanged(module.get());
    EXPECT_EQ(manager->jobThreadUsage(), c.budget) << c.module.toStdString();
  }
  manager->pluginChanged(nullptr);
  // This compares with the second row because the loop ended on it. A row added behind it would
  // change what has to stand here.
  EXPECT_EQ(manager->jobThreadUsage(), cases[1].budget) << "no module changes nothing";
}

// The edit cache: a photo's picture made from its current settings and file, no smaller than the
// file asked for, is written instead of a render (a green picture over an orange photo shows
// which); a larger file, other settings or a layered file render the photo.
TEST_F(ExportRuns, TheEditCachesPictureIsWrittenWhenItServes) {
  apptest::ConfigureEdition();  // the edition names the photo's current settings key
  QVRef<HMExportPhoto> photo = Photo("cached.jpg", 400, 300);
  const QString source = fDir.path() + "/cached.jpg";
  QString guid;
  // The settings record and the cached picture are both filed under this guid, which is how an
  // export finds the picture that belongs to the photo.
  ASSERT_EQ(QVExploreService::sharedInstance()->guidForKey(photo->exploreKey(), &guid), 0);
  // The photo's settings record: its edit's archive (a text area, so a render shows the edit).
  QVCoreStackDocBuilder builder;
  ASSERT_EQ(builder.loadDoc(source), 0);
  PCStackDocCtrlr* made = nullptr;
  ASSERT_EQ(builder.createDocCtrlr(made), 0);
  QVRef<PCStackDocCtrlr> edit(made);
  // Writes the data as the photo's current settings. What the cache compares against is this
  // record, so calling it again with other data is what makes a picture out of date.
  const auto store = [&](const QByteArray& data) {
    QVRef<QVNDPresetWrapper> record(new QVNDPresetWrapper(data, guid));
    record->setUsage(QVNDPresetWrapper::kUsagePhotoSettings);
    ASSERT_EQ(QVNDService::sharedInstance()->setSettingForPhoto(guid, HMConstants::currentNDESettingsKey(),
                                                               record.get(), true, false, "test"),
              0);
  };
  CFDataRef archive = nullptr;
  ASSERT_EQ(edit->createArchive(archive), 0);
  // createArchive hands over a reference, which this holder gives back when the test ends.
  QVQtCF::Ref<CFDataRef> settings(archive);
  // The very archive that is passed to the cache with the picture below, so that picture and
  // record agree until the case with other settings.
  store(QVQtCF::toByteArray(settings.get()));
  // The edit module's picture of it: 200 x 150 in the working profile, green with a blue band
  // across its lower quarter (the file shows it where it was, so rows and planes are read right).
  QVImageRef green = nullptr;
  ASSERT_EQ(QVImageCreateWithParams2(_QVRect{0, 0, 200, 150}, 16, 3, kQVColorSpaceRGB, 0, kQVImageDataSourceMemory,
                                     &green),
            0);
  std::vector<uint16_t> samples;
  // i / 200 is the row, so the blue band begins at row 112 of 150, about three quarters down. The
  // loop adds three samples for each pixel, in red, green, blue order.
  for (int i = 0; i < 200 * 150; ++i)
    if (i / 200 >= 112)
      samples.insert(samples.end(), {uint16_t(6000), uint16_t(6000), uint16_t(40000)});
    else
      samples.insert(samples.end(), {uint16_t(6000), uint16_t(40000), uint16_t(6000)});
  // 200 * 6 is the length of a row in bytes: three samples of two bytes for each of the 200
  // pixels.
  ASSERT_EQ(QVImageWrite(green, _QVRect{0, 0, 200, 150}, 0, -1, samples.data(), 200 * 6), 0);
  QVColorProfileRef pp22 = QVColorProfileCreateStandard(kQVColorProfileStandardProPhoto22);
  ASSERT_EQ(QVExportCacheMgr::initialize(QString(), 64), 0);
  const auto cache = [&] {
    ASSERT_EQ(QVExportCacheMgr::sharedInstance()->saveCachedImage(guid, green, pp22, nullptr, settings.get(), source),
              0);
  };
  cache();
  // The file's size, and whether it is the picture: green above, the blue band below, every row.
  const auto greenOut = [&](const QString& name) {
    const QImage out(fOut + "/" + name);
    bool picture = !out.isNull();
    for (int y = 0; picture && y < out.height(); ++y) {
      if (std::abs(y - out.height() * 3 / 4) <= 2) continue;  // the band's edge, filtered
      // Near the left edge, in the middle and near the right edge. Rows read with a wrong length
      // would shift the colours sideways, and a single column could miss it.
      for (int x : {2, out.width() / 2, out.width() - 3}) {
        const QColor c = out.pixelColor(x, y);
        // Green or blue must lead by more than 60, which leaves room for the profile conversion
        // and JPEG. A render of the orange photo fails at once, since its red is above its green.
        picture = y < out.height() * 3 / 4 ? c.green() > c.red() + 60 && c.green() > c.blue() + 60
                                           : c.blue() > c.red() + 60 && c.blue() > c.green() + 60;
        if (!picture) break;
      }
    }
    return std::make_pair(out.size(), picture);
  };
  const struct {
    const char* what;
    // The picture's long edge is 200, so 100 and 200 can be served from it, while 300 would mean
    // enlarging it and needs a render.
    int edge;
    bool stale;  // the record changed after the picture was made
    int type;
    QSize size;
    bool cached;
  } cases[] = {{"smaller than the picture", 100, false, 2, QSize(100, 75), true},
               {"as large as the picture", 200, false, 2, QSize(200, 150), true},
               {"larger than the picture", 300, false, 2, QSize(300, 225), false},
               {"a layered file", 100, false, 4, QSize(), false},
               {"other settings since", 100, true, 2, QSize(100, 75), false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Stored again before each case, so that a case which renders does so for its own reason and
    // not because the picture is gone.
    cache();
    if (c.stale) {
      // Changes the edit and the photo's record for good, and nothing puts them back. The stale
      // case therefore has to be the last row.
      edit->setTextSettings({QVCoreStackSettingsForTextElement()});
      CFDataRef other = nullptr;
      ASSERT_EQ(edit->createArchive(other), 0);
      QVQtCF::Ref<CFDataRef> held(other);
      store(QVQtCF::toByteArray(held.get()));
    }
    QVRef<HMExportParams2> web = Web(c.edge);
    web->setFileType(c.type);
    web->setCollisionAction(HMExportParams2::kReplace);
    QVRef<HMExportJobData> job = Job({photo.get()}, {web.get()});
    ASSERT_EQ(HMExportMgr::sharedInstance()->runJobs(job.get()), 0);
    if (c.type != 2) {
      // Type 4 writes a .psd, whose pixels are not looked at here; the file's existence shows that
      // the layered export went through without the flat picture.
      ASSERT_TRUE(QFile::exists(fOut + "/cached.psd"));
      continue;
    }
    const auto [size, isGreen] = greenOut("cached.jpg");
    EXPECT_EQ(size, c.size);
    EXPECT_EQ(isGreen, c.cached);
  }
  QVColorProfileRelease(pp22);
  QVImageRelease(green);
  QVExportCacheMgr::initialize(QString(), 0);
}

// A file kept by the "Skip" policy: the export log says so (an original without, a rendered file
// with a full stop) and, with the export logging on, the application log tells the run's steps.
TEST_F(ExportRuns, ASkippedPhotoIsSaidInBothLogs) {
  QVRef<HMExportPhoto> photo = Photo("kept.jpg", 80, 60);
  const struct {
    bool original;
    const char* exportLine;
    const char* appLine;
  } cases[] = {{false, "Skipping export of %1.\n", "Export: By policy, skipping export of file to kept.jpg.\n"},
               {true, "Skipping export of %1\n", "Export: By policy, skipping export of file kept.jpg.\n"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.original ? "original" : "rendered");
    QVRef<HMExportParams2> web = Web(40);
    web->setExportOriginal(c.original);
    // The first run makes sure that the file is there, and in the second case it writes over the
    // one left by the first. Without it the "Skip" run would have nothing to skip.
    web->setCollisionAction(HMExportParams2::kReplace);
    QVRef<HMExportJobData> first = Job({photo.get()}, {web.get()});
    ASSERT_EQ(HMExportMgr::sharedInstance()->runJobs(first.get()), 0);
    web->setCollisionAction(HMExportParams2::kSkip);
    QVRef<HMExportJobData> again = Job({photo.get()}, {web.get()});
    // Begins after the first run, so the lines found in it belong to the skipped export alone.
    zelktest::LogCapture captured;
    HMExportMgr::setLoggingLevel(2);
    const int err = HMExportMgr::sharedInstance()->runJobs(again.get());
    // Put back before the assertion, which could leave the test and keep the logging on for those
    // that follow.
    HMExportMgr::setLoggingLevel(0);
    ASSERT_EQ(err, 0);
    QFile log(fOut + "/ExportLog.txt");
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(log.readAll());
    // The export log names the source with its full path, the program's log only the file's name.
    EXPECT_TRUE(text.contains(QString::fromLatin1(c.exportLine).arg(fDir.path() + "/kept.jpg"))) << text.toStdString();
    EXPECT_TRUE(captured.Contains("Export: Starting export of kept.jpg.\n")) << captured.All();
    EXPECT_TRUE(captured.Contains(c.appLine)) << captured.All();
  }
}

// A source the user may not read: the export log says so and the photo fails with code 1; the
// report counts it and the next photo goes on.
TEST_F(ExportRuns, AnUnreadableSourceSaysItMayNotBeLoaded) {
  QVRef<HMExportPhoto> locked = Photo("locked.jpg", 80, 60), open = Photo("open.jpg", 80, 60);
  const QString source = fDir.path() + "/locked.jpg";
  // An empty set of permissions: the file exists and is catalogued, but its owner may not open it.
  // It is done after Photo, which has to write and read the file.
  ASSERT_TRUE(QFile::setPermissions(source, QFileDevice::Permissions()));
  struct Restore {
    QString path;
    // As a destructor this also runs when the test is left early by the skip or a failed
    // assertion, so the file does not stay unreadable.
    ~Restore() { QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner); }
  } restore{source};
  if (QFile probe(source); probe.open(QIODevice::ReadOnly))
    GTEST_SKIP() << "this process reads files without read permission (root outside scripts/unprivileged.sh)";
  QVRef<HMExportParams2> web = Web(40);
  QVRef<HMExportJobData> job = Job({locked.get(), open.get()}, {web.get()});
  ASSERT_EQ(HMExportMgr::sharedInstance()->runJobs(job.get()), 0);
  EXPECT_FALSE(QFile::exists(fOut + "/locked.jpg"));
  EXPECT_TRUE(QFile::exists(fOut + "/open.jpg"));
  QFile log(fOut + "/ExportLog.txt");
  ASSERT_TRUE(log.open(QIODevice::ReadOnly));
  const QString text = QString::fromUtf8(log.readAll());
  // (The two photos run side by side: their lines may interleave.)
  const qsizetype said = text.indexOf("Do not have permissions to load " + source + "\n");
  EXPECT_GE(said, 0) << text.toStdString();
  // The reason has to come before the line with the error number. The lines of the other photo may
  // stand between them, so only their order is compared.
  EXPECT_GT(text.indexOf("Error 1 exporting " + source + "\n"), said) << text.toStdString();
  // The source is refused before a render is tried, so the message of a failed render would be
  // misleading here.
  EXPECT_FALSE(text.contains("Failed to render")) << text.toStdString();
  ASSERT_EQ(fBoxes.size(), 1);
  EXPECT_EQ(fBoxes.front(),
            "Export Report: 1 Photos Exported.\n\nThere were 1 errors. Press the Show Log button to see the errors.");
}

// The memory caches of a run, as its log tells them at logging level 2: a photo's later presets
// that make the same document take the earlier one's render (or, unedited and written as decoded,
// its decoded pixels) instead of loading again; a watermark logo is read once for the export.
TEST_F(ExportRuns, TheRunsMemoryCachesAreLogged) {
  QImage logo(16, 16, QImage::Format_ARGB32);
  logo.fill(QColor(255, 255, 255, 200));
  const QString logoPath = fDir.path() + "/logo.png";
  ASSERT_TRUE(logo.save(logoPath));
  const struct {
    const char* what;
    bool rendered;  // resized and stamped (rendered), or written as decoded
    const char* later;
  } cases[] = {{"rendered", true, "Export: Rendered photo found in memory cache %1.\n"},
               {"decoded", false, "Export: Found photo in memory cache %1.\n"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The case is part of the name, so the second case neither meets the files of the first nor
    // counts its log lines.
    const QString a = QStringLiteral("%1-a.jpg").arg(c.what), b = QStringLiteral("%1-b.jpg").arg(c.what);
    QVRef<HMExportPhoto> first = Photo(a, 80, 60), second = Photo(b, 80, 60);
    std::vector<QVRef<HMExportParams2>> presets;
    for (int s = 0; s < 2; ++s) {
      // The second case uses a bare preset without resize or watermark, so the decoded pixels can
      // be written as they are. Any such step would make it a rendered photo and change the line
      // that is expected.
      QVRef<HMExportParams2> preset = c.rendered ? Web(40) : QVRef<HMExportParams2>(new HMExportParams2());
      preset->setDest(HMExportParams2::kOtherFolder);
      preset->setDestFolder(QVQtPath(fOut, true), true);
      if (c.rendered) {
        QVRef<HMExportWatermarkEntry> stamp(new HMExportWatermarkEntry());
        stamp->setType(HMExportWatermarkEntry::kImage);
        stamp->setLogo(logoPath, true);
        stamp->setOpacity(100);
        preset->watermarkParams()->setEnabled(true);
        preset->watermarkParams()->addEntry(stamp.get());
      }
      presets.push_back(preset);
    }
    // Both presets make the same document and write to the same folder. The default policy keeps
    // both files, so the second preset still has work to do and can show where it takes its pixels
    // from.
    QVRef<HMExportJobData> job = Job({first.get(), second.get()}, {presets[0].get(), presets[1].get()});
    zelktest::LogCapture captured;
    HMExportMgr::setLoggingLevel(2);
    const int err = HMExportMgr::sharedInstance()->runJobs(job.get());
    HMExportMgr::setLoggingLevel(0);
    ASSERT_EQ(err, 0);
    for (const QString& name : {a, b}) {
      // One miss for each photo: its first preset finds nothing in the memory cache, its second is
      // served from it. Two misses would mean that the photo was loaded again.
      EXPECT_EQ(captured.Count(QStringLiteral("Export: Photo not found in memory cache %1.\n").arg(name).toStdString()),
                1)
          << captured.All();
      EXPECT_EQ(captured.Count(QString::fromLatin1(c.later).arg(name).toStdString()), 1) << captured.All();
    }
    // Two photos and two presets stamp the logo four times, yet it is read once. The second case
    // has no watermark, so the file is not touched.
    EXPECT_EQ(captured.Count(("Export: Need to load asset " + logoPath + ".\n").toStdString()), c.rendered ? 1 : 0)
        << captured.All();
  }
}

// At logging level 1 the output's road is in the program's log: the generated subfolder's template
// and path, the folder made, the file's path, and for an original the temporary path and the copy.
TEST_F(ExportRuns, TheOutputsRoadIsLogged) {
  QVRef<HMExportPhoto> photo = Photo("road.jpg", 80, 60);
  QVRef<HMExportParams2> copy = Web(40);
  copy->setExportOriginal(true);
  copy->generateSubfolders()->setEnabled(true);
  // A template without variables, so the generated path equals the template and the lines below
  // can be compared word for word.
  copy->generateSubfolders()->setRename("Copies");
  QVRef<HMExportJobData> job = Job({photo.get()}, {copy.get()});
  zelktest::LogCapture captured;
  HMExportMgr::setLoggingLevel(1);
  const int err = HMExportMgr::sharedInstance()->runJobs(job.get());
  HMExportMgr::setLoggingLevel(0);
  ASSERT_EQ(err, 0);
  const std::string folder = (fOut + "/Copies").toStdString(), source = (fDir.path() + "/road.jpg").toStdString();
  EXPECT_TRUE(QFile::exists(fOut + "/Copies/road.jpg"));
  for (const std::string& line :
       {std::string("Export: Will generate dynamic subfolder path with:  <Copies>.\n"),
        std::string("Export: Generated subfolder path: Copies.\n"), "Export: Creating output folder  " + folder + ".\n",
        "Export: Computed output file path:  " + folder + "/road.jpg.\n"})
    EXPECT_EQ(captured.Count(line), 1) << line << captured.All();
  // The copy goes through the save writer's hidden temporary file beside the target.
  const std::string all = captured.All();
  // The temporary name goes on after the last full stop with a part that is not known beforehand,
  // so only the beginning of these lines is searched for.
  for (const std::string& start : {"Export: Using temporary path " + folder + "/.road.jpg.",
                                   "Export: Copying file from " + source + " to " + folder + "/.road.jpg."}) {
    const size_t at = all.find(start);
    EXPECT_NE(at, std::string::npos) << start << all;
    // Searching from one character further on finds a second occurrence, if there is one.
    EXPECT_EQ(all.find(start, at + 1), std::string::npos) << "said once: " << start;
  }
}

// A copied original carries what the catalogue says of the photo (its keywords and title, given
// in the catalogue only) when the preset embeds metadata, the filter's blocks only; not otherwise.
// A raw's go into a sidecar beside its copy; a PNG (no writer) is copied as it is.
TEST_F(ExportRuns, ACopiedOriginalCarriesTheCataloguesTexts) {
  SKIP_WHERE_A_CHILD_CANNOT_BE_CHECKED();
  ASSERT_FALSE(QStandardPaths::findExecutable("exiftool").isEmpty()) << "exiftool is not installed";
  // Tells the manager how metadata is written into a copied file. Like the other hooks it sits on
  // the shared manager and is taken away at the end of the test.
  HMExportMgr::sharedInstance()->setMetadataEmbedder(&BREmbedMetadata::embedBlocks);
  QVRef<HMExportPhoto> photo = Photo("original.jpg", 80, 60);
  {
    QVExploreBaseItem* read = nullptr;
    ASSERT_EQ(QVExploreService::sharedInstance()->readCopy(photo->exploreKey(), QVExploreService::kReadMetadata, &read),
              0);
    // readCopy hands out a reference, and this holder releases it at the end of the block.
    QVRef<QVExploreBaseItem> item(read);
    auto* media = dynamic_cast<QVExploreMediaItem*>(item.get());
    ASSERT_NE(media, nullptr);
    QVRef<QVExploreMetadataProperties> record(media->metadataCopy());
    // A photo may have no metadata record yet; then the texts go into a new one.
    if (!record) record = QVRef<QVExploreMetadataProperties>(new QVExploreMetadataProperties());
    record->setKeywords({QStringLiteral("Beach")});
    record->setTitle(QStringLiteral("Low tide"));
    media->setMetadata(record->toJson(true));
    // The item read above is a copy, so nothing of the change is in the catalogue before this
    // call.
    ASSERT_EQ(QVExploreService::sharedInstance()->update(item.get(), 0, QString()), 0);
    // The keyword the catalogue links the photo with (the one a file gets).
    ASSERT_EQ(QVExploreService::sharedInstance()->addKeyword({photo->exploreKey()}, QStringLiteral("Beach"), QString()),
              0);
  }
  const struct {
    const char* what;
    bool embed, keepKeywords;
    const char* keywords;
    const char* title;
  } cases[] = {{"embedded", true, true, "Beach", "Low tide"},
               {"keywords left out", true, false, "", "Low tide"},
               {"not embedded", false, true, "", ""}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    QVRef<HMExportParams2> copy = Web(40);
    copy->setExportOriginal(true);
    copy->setCollisionAction(HMExportParams2::kReplace);
    copy->setEmbedMetadata(c.embed);
    // The filter is switched on only to leave the keywords out. In the other two cases it is off,
    // and the selection set on the next line has no part in the result.
    copy->metadataParams()->setEnabled(!c.keepKeywords);
    copy->metadataParams()->filter().keywords = c.keepKeywords;
    QVRef<HMExportJobData> job = Job({photo.get()}, {copy.get()});
    ASSERT_EQ(HMExportMgr::sharedInstance()->runJobs(job.get()), 0);
    QProcess tool;
    tool.start("exiftool", {"-s3", "-XMP-dc:Subject", "-XMP-dc:Title", fOut + "/original.jpg"});
    ASSERT_TRUE(tool.waitForFinished());
    const QString read = QString::fromUtf8(tool.readAllStandardOutput());
    // An empty expectation is contained in any text, so for the cases without keywords this line
    // decides nothing; the next one checks that the keyword is absent.
    EXPECT_EQ(read.contains(c.keywords), true) << read.toStdString();
    if (!*c.keywords) EXPECT_FALSE(read.contains("Beach")) << read.toStdString();
    if (*c.title)
      EXPECT_TRUE(read.contains(c.title)) << read.toStdString();
    else
      EXPECT_FALSE(read.contains("Low tide")) << read.toStdString();
  }
  // A raw's copy gets its texts in an XMP sidecar beside it (the raw's bytes as they were).
  rawenginetest::UseRawEngineFiles();
  const QString raw = fDir.path() + "/raw.cr2";
  // A copy in the temporary folder, so that neither cataloguing nor exporting can leave anything
  // beside the test data.
  ASSERT_TRUE(QFile::copy(QStringLiteral(ZELK_SOURCE_DIR "/tests/data/exiftool-images/CanonRaw.cr2"), raw));
  QVExploreKey rawKey;
  ASSERT_EQ(QVExploreService::sharedInstance()->catalogFileSync(QVQtPath(raw), &rawKey), 0);
  {
    QVExploreBaseItem* read = nullptr;
    ASSERT_EQ(QVExploreService::sharedInstance()->readCopy(rawKey, QVExploreService::kReadMetadata, &read), 0);
    QVRef<QVExploreBaseItem> item(read);
    auto* media = dynamic_cast<QVExploreMediaItem*>(item.get());
    ASSERT_NE(media, nullptr);
    QVRef<QVExploreMetadataProperties> record(media->metadataCopy());
    if (!record) record = QVRef<QVExploreMetadataProperties>(new QVExploreMetadataProperties());
    record->setKeywords({QStringLiteral("Dune")});
    media->setMetadata(record->toJson(true));
    ASSERT_EQ(QVExploreService::sharedInstance()->update(item.get(), 0, QString()), 0);
    ASSERT_EQ(QVExploreService::sharedInstance()->addKeyword({rawKey}, QStringLiteral("Dune"), QString()), 0);
  }
  {
    QVRef<HMExportPhoto> rawPhoto(new HMExportPhoto());
    rawPhoto->setExploreKey(rawKey);
    QVRef<HMExportParams2> copy = Web(40);
    // setEmbedMetadata is not called: the sidecar expected below shows that a preset embeds
    // metadata by default.
    copy->setExportOriginal(true);
    QVRef<HMExportJobData> job = Job({rawPhoto.get()}, {copy.get()});
    zelktest::LogCapture captured;
    HMExportMgr::setLoggingLevel(1);
    const int err = HMExportMgr::sharedInstance()->runJobs(job.get());
    HMExportMgr::setLoggingLevel(0);
    ASSERT_EQ(err, 0);
    // Compared byte by byte, since an original raw must not be changed to hold the texts.
    EXPECT_TRUE(zelktest::ReadFile(fOut.toStdString() + "/raw.cr2") == zelktest::ReadFile(raw.toStdString()));
    // The sidecar takes the copy's name with the extension replaced: raw.cr2 gives raw.xmp, not
    // raw.cr2.xmp.
    EXPECT_EQ(captured.Count("Export: Writing xmp sidecar " + (fOut + "/raw.xmp").toStdString() + ".\n"), 1)
        << captured.All();
    QFile sidecar(fOut + "/raw.xmp");
    ASSERT_TRUE(sidecar.open(QIODevice::ReadOnly));
    EXPECT_TRUE(sidecar.readAll().contains("Dune"));
    // A sidecar that cannot be written (a folder has its name) fails the photo, after the line
    // that names it.
    const QString blocked = fDir.path() + "/blocked";
    // A folder in the place of the sidecar stops the writing whatever rights the process has,
    // which a file without write permission would not do for root.
    ASSERT_TRUE(QDir().mkpath(blocked + "/raw.xmp"));
    copy->setDestFolder(QVQtPath(blocked, true), true);
    HMExportRunner::Shared shared;
    HMExportResult result;
    QVProgressRef progress = QVProgressCreate();
    zelktest::LogCapture failing;
    HMExportMgr::setLoggingLevel(1);
    // Exports the one photo directly, because this returns the photo's own code. A whole run would
    // return 0 and tell the failure in its log and report only.
    const int failed = HMExportRunner::exportPhoto(copy.get(), rawPhoto.get(), shared, nullptr, progress, result);
    HMExportMgr::setLoggingLevel(0);
    QVProgressRelease(progress);
    EXPECT_NE(failed, 0);
    EXPECT_EQ(failing.Count("Export: Writing xmp sidecar " + (blocked + "/raw.xmp").toStdString() + ".\n"), 1)
        << failing.All();
  }

  // A kind no metadata writer takes (PNG) is copied as it is, not failed.
  const QString png = fDir.path() + "/original.png";
  QImage picture(40, 30, QImage::Format_RGB32);
  picture.fill(QColor(10, 200, 90));
  ASSERT_TRUE(picture.save(png, "PNG"));
  QVExploreKey key;
  ASSERT_EQ(QVExploreService::sharedInstance()->catalogFileSync(QVQtPath(png), &key), 0);
  QVRef<HMExportPhoto> flat(new HMExportPhoto());
  flat->setExploreKey(key);
  QVRef<HMExportParams2> copy = Web(40);
  copy->setExportOriginal(true);
  QVRef<HMExportJobData> job = Job({flat.get()}, {copy.get()});
  ASSERT_EQ(HMExportMgr::sharedInstance()->runJobs(job.get()), 0);
  EXPECT_EQ(QImage(fOut + "/original.png").size(), QSize(40, 30));
  // runJobs returns 0 even when a photo fails, so the copy itself and the absence of a report box
  // are what show that the PNG went through.
  EXPECT_TRUE(fBoxes.isEmpty()) << fBoxes.join("|").toStdString();
  HMExportMgr::sharedInstance()->setMetadataEmbedder({});
}

// At logging level 1 every photo's run ends with its steps' times in the program's log and in the
// run's own log (and its code before them when it failed); the whole is no shorter than its parts.
TEST_F(ExportRuns, EachRunsStepTimesAreLogged) {
  QVRef<HMExportPhoto> timed = Photo("timed.jpg", 400, 300), lost = Photo("gone.jpg", 80, 60);
  ASSERT_TRUE(QFile::remove(fDir.path() + "/gone.jpg"));
  QVRef<HMExportParams2> web = Web(200);
  web->setCollisionAction(HMExportParams2::kReplace);
  QVRef<HMExportJobData> job = Job({timed.get(), lost.get()}, {web.get()});
  zelktest::LogCapture captured;
  HMExportMgr::setLoggingLevel(1);
  const int err = HMExportMgr::sharedInstance()->runJobs(job.get());
  HMExportMgr::setLoggingLevel(0);
  ASSERT_EQ(err, 0);
  EXPECT_EQ(captured.Count("Export: Benchmarks for timed.jpg:\n"), 1) << captured.All();
  EXPECT_EQ(captured.Count("Export: Error 1059 for gone.jpg:\n"), 1) << captured.All();
  EXPECT_EQ(captured.Count("Export: Benchmarks for gone.jpg:\n"), 1) << captured.All();
  // Counts the error lines of both photos together: one in all, so the photo that was written has
  // none.
  EXPECT_EQ(captured.Count("Export: Error"), 1) << captured.All();
  // Each step is listed twice, once for each photo. The lost photo's block is complete too,
  // although it did not get beyond its load.
  for (const char* step : {" Load: ", " Render: ", " Metadata: ", " Resize: ", " Apply Color Profile: ",
                           " Watermarks: ", " Sharpen: ", " Save: ", " Finish Action: ", " Total: "})
    EXPECT_EQ(captured.Count(step), 2) << step << captured.All();
  // The written photo's run: its total holds its load, render and save.
  const std::string all = captured.All();
  // Finds the block of timed.jpg first and then the step behind it, because the other photo's
  // block has the same step names. stol stops at the blank before "ms"; a step that is not found
  // gives -1.
  const auto ms = [&](const std::string& step) {
    const size_t at = all.find(step, all.find("Export: Benchmarks for timed.jpg:"));
    return at == std::string::npos ? -1L : std::stol(all.substr(at + step.size()));
  };
  // Greater or equal, since the total also covers the remaining steps and the time between them.
  EXPECT_GE(ms(" Total: "), ms(" Load: ") + ms(" Render: ") + ms(" Save: ")) << all;
  // Needed beside the comparison above: if all the values were missing, -1 would still be no less
  // than the sum of three times -1.
  EXPECT_GE(ms(" Load: "), 0) << all;
  // The run's own log holds the same blocks, each whole.
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  QFile runLog(folder.filePath("ExportLog.txt"));
  ASSERT_TRUE(runLog.open(QIODevice::WriteOnly));
  // A result filled by hand, so that the whole text can be compared exactly. Times that are not
  // set count as 0 and are written all the same, in the fixed order of the steps.
  HMExportResult failed;
  failed.errorCode = 1059;
  failed.times.load = 12;
  failed.times.total = 34;
  HMExportRunner::finishLogging("gone.jpg", failed, &runLog);
  runLog.close();
  ASSERT_TRUE(runLog.open(QIODevice::ReadOnly));
  EXPECT_EQ(runLog.readAll().toStdString(),
            "Export: Error 1059 for gone.jpg:\nExport: Benchmarks for gone.jpg:\n Load: 12 ms\n Render: 0 ms\n"
            " Metadata: 0 ms\n Resize: 0 ms\n Apply Color Profile: 0 ms\n Watermarks: 0 ms\n Sharpen: 0 ms\n"
            " Save: 0 ms\n Finish Action: 0 ms\n Total: 34 ms\n");
}

TEST_F(ExportRuns, UnknownPresetsExportNothing) {
  QVRef<HMExportPhoto> photo = Photo("unknown.jpg", 64, 48);
  QVRef<HMExportParams2> web = Web(32);
  std::string uuid;
  ASSERT_EQ(HMExportMgr::sharedInstance()->saveExportPreset(web.get(), uuid), 0);
  // A known preset stands on either side of the unknown one. The call must refuse as a whole
  // before it starts, since the first preset would otherwise already have written its file.
  EXPECT_EQ(HMExportMgr::sharedInstance()->runExportPhotos({photo.get()}, {uuid, "no-such-preset", uuid}, false, true,
                                                           nullptr),
            1016);
  EXPECT_TRUE(QDir(fOut).isEmpty());
  HMExportMgr::sharedInstance()->deletePreset(uuid);
}

// Runs finish actions on results made by hand, so no catalogue and no real export are needed.
// Results writes the small files a run would have left, and Entries reads back what an archive
// holds.
class FinishActions : public ::testing::Test {
 protected:
  // count small files in the folder and their results.
  std::vector<HMExportResult> Results(int count, const QString& folder) {
    std::vector<HMExportResult> results;
    for (int i = 0; i < count; ++i) {
      // The number has two digits, so sorting by name is the same as sorting by number, and
      // f00.jpg comes first.
      const QString path = QString("%1/f%2.jpg").arg(folder).arg(i, 2, 10, QChar('0'));
      QFile file(path);
      // EXPECT and not ASSERT: a fatal assertion returns without a value, which a function that
      // returns results cannot do.
      EXPECT_TRUE(file.open(QIODevice::WriteOnly));
      file.write(QByteArray(100 + i, char('a' + i % 26)));
      HMExportResult result;
      result.outputFiles << path;
      result.outputFolder = folder;
      results.push_back(result);
    }
    return results;
  }
  static QStringList Entries(const QString& zip) {
    QProcess unzip;
    // -Z1 prints the bare names, one to a line. The list is sorted below, so tests do not depend
    // on the order inside the archive.
    unzip.start("unzip", {"-Z1", zip});
    unzip.waitForFinished();
    QStringList names = QString::fromUtf8(unzip.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    names.sort();
    return names;
  }
  QTemporaryDir fDir;
};

// "Open in an application": the application a path, a desktop file or a bare name gives starts
// with every written file; the image types' desktop files are the editors offered.
TEST_F(FinishActions, AnApplicationOpensEveryWrittenFile) {
  SKIP_WHERE_A_CHILD_CANNOT_BE_CHECKED();  // the application is a child
  const QString seen = fDir.path() + "/seen.txt", program = fDir.path() + "/viewer.sh";
  QFile script(program);
  ASSERT_TRUE(script.open(QIODevice::WriteOnly));
  // The script writes its arguments, one to a line, to a ".part" file and then renames it. The
  // test waits for the final name to appear, so it cannot read a list that is only half written.
  script.write(QString("#!/bin/sh\nprintf '%s\\n' \"$@\" > '%1.part' && mv '%1.part' '%1'\n").arg(seen).toUtf8());
  script.close();
  ASSERT_TRUE(script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
  // A desktop file naming the program, listed for JPEGs in the user's applications' cache.
  const QString applications = fDir.path() + "/data/applications";
  ASSERT_TRUE(QDir().mkpath(applications));
  QFile desktop(applications + "/viewer.desktop");
  ASSERT_TRUE(desktop.open(QIODevice::WriteOnly));
  // arg() fills in %1 and leaves %F alone, which in a desktop file stands for the list of files.
  // programOf must later return the program without it.
  desktop.write(QString("[Desktop Entry]\nType=Application\nName=Viewer\nExec=%1 %F\n").arg(program).toUtf8());
  desktop.close();
  QFile cache(applications + "/mimeinfo.cache");
  ASSERT_TRUE(cache.open(QIODevice::WriteOnly));
  cache.write(
      "[MIME "
      "Cache]\ntext/plain=editor.desktop;\nimage/jpeg=viewer.desktop;other.desktop;\nimage/png=viewer.desktop;\n");
  cache.close();
  // Kept so that the end of the test can restore it. A variable that was not set comes back empty,
  // which the XDG base directory rules treat as not set.
  const QByteArray was = qgetenv("XDG_DATA_HOME");
  qputenv("XDG_DATA_HOME", (fDir.path() + "/data").toUtf8());
  HMExternalEditorMgr::sharedInstance()->addEditor("/opt/picked/editor");
  const QStringList editors = HMExternalEditorMgr::sharedInstance()->editors();
  // The picture types' entries come first, in the order of the cache, and editor.desktop for plain
  // text is not among them. The machine's own applications may follow, so only the first two and
  // the last are compared.
  EXPECT_EQ(editors.mid(0, 2), QStringList({"viewer.desktop", "other.desktop"})) << editors.join(",").toStdString();
  EXPECT_EQ(editors.last(), "/opt/picked/editor");
  // A desktop file gives the program of its Exec line, a bare name is searched for on the PATH,
  // and a desktop file that is not there gives an empty string.
  EXPECT_EQ(HMExternalEditorMgr::programOf("viewer.desktop"), program);
  EXPECT_EQ(HMExternalEditorMgr::programOf("sh"), QStandardPaths::findExecutable("sh"));
  EXPECT_EQ(HMExternalEditorMgr::programOf("missing.desktop"), QString());

  QVRef<HMExportParams2> params(new HMExportParams2());
  for (const QString& application : {program, QString("viewer.desktop")}) {
    SCOPED_TRACE(application.toStdString());
    // Removed for each round, since the wait below would otherwise end at once on the list of the
    // round before.
    QFile::remove(seen);
    QVRef<HMExportAction> action(new HMExportAction(0, HMExportAction::kOpenInApp, HMExportAction::kPerExport,
                                                    HMExportAction::kAfterExport, application));
    std::vector<HMExportResult> results = Results(3, fDir.path());
    results[1].errorCode = 1002;  // a failed photo is not opened
    ASSERT_EQ(HMExportMgr::sharedInstance()->runFinishAction(params.get(), action.get(), results), 0);
    // The application runs on its own: its list of files appears when it is done.
    for (int waited = 0; !QFile::exists(seen) && waited < 600; ++waited) QThread::msleep(100);
    // The wait gives up after 600 rounds of 100 ms, a minute. If the application has not written
    // its list by then, opening it fails here.
    QFile got(seen);
    ASSERT_TRUE(got.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(got.readAll()),
              results[0].outputFiles.front() + "\n" + results[2].outputFiles.front() + "\n");
  }
  QVRef<HMExportAction> missing(new HMExportAction(0, HMExportAction::kOpenInApp, HMExportAction::kPerExport,
                                                   HMExportAction::kAfterExport, "no-such-viewer-anywhere"));
  // An application that cannot be found is reported as 1016 by the action itself, unlike one that
  // starts and then runs on its own.
  EXPECT_EQ(HMExportMgr::sharedInstance()->runFinishAction(params.get(), missing.get(), Results(1, fDir.path())), 1016);
  qputenv("XDG_DATA_HOME", was);
}

TEST_F(FinishActions, TheArchiveTakesEveryFileUnderAFreeName) {
  SKIP_WHERE_A_CHILD_CANNOT_BE_CHECKED();  // unzip lists the archive
  HMExportMgr* manager = HMExportMgr::sharedInstance();
  const std::vector<HMExportResult> results = Results(20, fDir.path());
  QVRef<HMExportParams2> params(new HMExportParams2());
  params->setCreateZIP(true);
  // A copy of the action that setCreateZIP added, so the archive's name can be changed below
  // without touching the preset.
  QVRef<HMExportAction> zip(params->findActionCopy(HMExportAction::kCreateZIP));
  ASSERT_EQ(manager->runFinishAction(params.get(), zip.get(), results), 0);
  const QStringList names = Entries(fDir.path() + "/Zelk-Export.zip");
  ASSERT_EQ(names.size(), 20);
  EXPECT_EQ(names.front(), "f00.jpg");
  ASSERT_EQ(manager->runFinishAction(params.get(), zip.get(), results), 0);
  ASSERT_EQ(manager->runFinishAction(params.get(), zip.get(), results), 0);
  // Three runs in a row take the plain name, then the one with 1 and then the one with 2. Finding
  // the last shows that the two before it were kept.
  EXPECT_TRUE(QFile::exists(fDir.path() + "/Zelk-Export 2.zip")) << "Keep Both";
  // The name already ends in .zip. The extension is not added again, and the number goes before
  // it.
  zip->setData1("Photos.zip");
  ASSERT_EQ(manager->runFinishAction(params.get(), zip.get(), results), 0);
  ASSERT_EQ(manager->runFinishAction(params.get(), zip.get(), results), 0);
  EXPECT_TRUE(QFile::exists(fDir.path() + "/Photos 1.zip")) << "the extension stays last";
  params->setCollisionAction(HMExportParams2::kReplace);
  const qint64 before = QFileInfo(fDir.path() + "/Photos.zip").size();
  // Fewer files than the archive holds: an archive that was added to instead of replaced would
  // still list 20 entries and would not shrink.
  std::vector<HMExportResult> fewer(results.begin(), results.begin() + 2);
  ASSERT_EQ(manager->runFinishAction(params.get(), zip.get(), fewer), 0);
  EXPECT_EQ(Entries(fDir.path() + "/Photos.zip").size(), 2) << "replaced";
  EXPECT_LT(QFileInfo(fDir.path() + "/Photos.zip").size(), before);
  EXPECT_FALSE(QFile::exists(fDir.path() + "/Photos 2.zip"));

  // Every photo skipped or failed: no archive.
  std::vector<HMExportResult> none = fewer;
  // One photo skipped and one failed. Their files are still on the disk and still listed in the
  // results, so it is these two marks that keep them out.
  none[0].skipped = true;
  none[1].errorCode = 1002;
  zip->setData1("Nothing");
  ASSERT_EQ(manager->runFinishAction(params.get(), zip.get(), none), 0);
  EXPECT_FALSE(QFile::exists(fDir.path() + "/Nothing.zip"));
}

TEST(ExportTemplates, VariablesAndTheScriptsArguments) {
  SKIP_WHERE_A_CHILD_CANNOT_BE_CHECKED();
  QVRef<HMExportParams2> params(new HMExportParams2());
  params->setName("Web");
  HMExportResult result;
  // The templated text needs only the path, so this file does not have to exist.
  result.outputFiles << "/tmp/out/My Photo.jpg";
  // A value that contains a blank is put in quotes, so that it stays one word in a command line.
  // Without a photo the rating is 0 and the flag empty, and an unknown or differently spelled
  // token such as %PRESET% stays as it is.
  const struct {
    const char* text;
    const char* expected;
  } cases[] = {{"%filename%-%preset%", "\"My Photo.jpg\"-Web"},
               {"no tokens at all", "no tokens at all"},
               {"%rating%/%userflag%", "0/"},
               {"%PRESET%", "%PRESET%"}};
  for (const auto& c : cases) {
    QString text = c.text;
    EXPECT_EQ(HMExportMgr::computeTemplatedString(nullptr, params.get(), result, text), 0);
    EXPECT_EQ(text, QString(c.expected)) << c.text;
  }
  // A hostile name is one argument, read once: its quotes and its token stay as they are.
  QTemporaryDir dir;
  // The file name holds a blank, quotes and a token. A line that was filled in first and split or
  // filled in again afterwards would break it up or replace the token in it.
  const QString hostile = dir.path() + "/a \"b\" %preset%.jpg";
  HMExportResult named;
  named.outputFiles << hostile;
  EXPECT_EQ(
      HMExportMgr::splitCommandLine("/bin/echo \"two words\" %filename% %preset% \\\"q", nullptr, params.get(), named),
      (QStringList{"/bin/echo", "two words", "a \"b\" %preset%.jpg", "Web", "\"q"}));
  const QString script = dir.path() + "/args.sh";
  QFile file(script);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  // Writes each argument in brackets on a line of its own, so the file shows where one argument
  // ends and the next begins.
  file.write(QString("#!/bin/sh\nfor a in \"$@\"; do echo \"[$a]\"; done > '%1/args.txt'\n").arg(dir.path()).toUtf8());
  file.close();
  file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  QVRef<HMExportAction> action(
      new HMExportAction(3, HMExportAction::kRunScript, 0, 2, script + " %filepath% %preset%"));
  // The script's result is read right after this call, so it has to return only when the script
  // has ended.
  EXPECT_EQ(HMExportRunner::runScript(params.get(), action.get(), nullptr, named, nullptr), 0);
  QFile out(dir.path() + "/args.txt");
  ASSERT_TRUE(out.open(QIODevice::ReadOnly));
  EXPECT_EQ(QString::fromUtf8(out.readAll()), "[" + hostile + "]\n[Web]\n");
  action->setData1(QString());
  // An action without a command is an error with its own code, not a script that succeeded.
  EXPECT_EQ(HMExportRunner::runScript(params.get(), action.get(), nullptr, named, nullptr), 1003);
  // A script that floods its output: the log keeps its first 64 KB and says how much more there was;
  // "100% done" is logged intact.
  QFile log(dir.path() + "/log.txt");
  ASSERT_TRUE(log.open(QIODevice::WriteOnly));
  // The output is "100% done" with its line end, 10 bytes, and 200,000 times the letter a. Of
  // these 200,010 bytes 65,536 are logged, which leaves the 134,474 that the log reports. The
  // percent sign would be damaged if the text were used as a format string.
  action->setData1("/bin/sh -c \"echo '100% done'; head -c 200000 /dev/zero | tr '\\000' a\"");
  EXPECT_EQ(HMExportRunner::runScript(params.get(), action.get(), nullptr, named, &log), 0);
  log.close();
  ASSERT_TRUE(log.open(QIODevice::ReadOnly));
  const QByteArray text = log.readAll();
  EXPECT_TRUE(text.startsWith("Export Script: 100% done\n")) << text.left(80).toStdString();
  // 64 KB of output plus the lines the log adds around it, with some room to spare; the full
  // output would be almost three times as long.
  EXPECT_LT(text.size(), 70 * 1024);
  EXPECT_TRUE(text.contains("Export: 134474 more bytes of the script's output were not logged."))
      << text.right(120).toStdString();
}

}  // namespace
