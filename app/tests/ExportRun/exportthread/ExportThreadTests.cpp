// The foreground export: the window's elapsed and remaining texts, the photo under way, a run
// to its end under the progress window, a cancel during the second photo, and photos exported
// side by side while the main thread reads the catalogue, then cancelled at points over the run.
#include "CatalogueSuite.h"
#include "ExportPhotoSupport.h"
#include "HMExportMgr.h"
#include "HMExportThread.h"
#include "QVExploreService.h"
#include "QVProgress.h"
#include "ZarvoProgressMgr.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

TEST(ExportThreadTexts, ElapsedAndRemaining) {
  const struct {
    int64_t ms;
    const char* text;
  } clocks[] = {{0, "00:00"}, {65000, "01:05"}, {3665000, "61:05"}, {36120000, "10:02:00"}};
  for (const auto& c : clocks) EXPECT_EQ(HMExportThread::elapsedText(c.ms), c.text) << c.ms;

  // One preset, ten photos, the first took 90 s: ten steps of 90 s are left, the one done too.
  HMExportThread thread;
  thread.computeProgress({{0, {90000}}}, 0, 0, 10, 1);
  EXPECT_EQ(thread.remainingText(), "(15:00 remaining)");
  EXPECT_EQ(thread.title(5000), "Exporting 00:05 (15:00 remaining)");
  // Minutes are not cut at 59 below ten hours.
  thread.computeProgress({{0, {3600000}}, {1, {7200000}}}, 1, 1, 4, 2);
  EXPECT_EQ(thread.remainingText(), "(480:00 remaining)");
  // Two presets of 5 h and 10 h, the second of four photos done: its second preset and two photos.
  thread.computeProgress({{0, {18000000}}, {1, {36000000}}}, 1, 1, 4, 2);
  EXPECT_EQ(thread.remainingText(), "(40:00:00 remaining)");
  // Nothing measured yet: the text stays.
  thread.computeProgress({}, 0, 0, 3, 1);
  EXPECT_EQ(thread.remainingText(), "(40:00:00 remaining)");

  // Under a minute the first estimate starts its clock and changes nothing.
  HMExportThread quick;
  int64_t now = 1000;
  quick.setClockForTesting([&now] { return now; });
  quick.computeProgress({{0, {45000}}}, 0, 0, 1, 1);
  EXPECT_EQ(quick.remainingText(), "");
  EXPECT_EQ(quick.title(0), "Exporting 00:00");
  now += 70000;
  quick.computeProgress({{0, {45000}}}, 0, 0, 1, 1);
  EXPECT_EQ(quick.remainingText(), "(less than a minute remaining)");
  now += 1;
  quick.computeProgress({{0, {45000}}}, 0, 0, 1, 1);
  EXPECT_EQ(quick.remainingText(), "(okay, it's taking longer than expected)");
}

class ExportThread : public apptest::CatalogueSuite {
 protected:
  void SetUp() override {
    ASSERT_TRUE(sStarted);
    fOut = fDir.path() + "/out";
    ASSERT_TRUE(QDir().mkpath(fOut));
  }
  QVRef<HMExportPhoto> Photo(const QString& name) {
    return exporttest::CataloguedPhoto(fDir.path() + "/" + name, 48, 32, QColor(90, 60, 200));
  }
  QVRef<HMExportJobData> Job(const std::vector<HMExportPhoto*>& photos, HMExportParams2* params) {
    QVRef<HMExportJobData> job(new HMExportJobData());
    QVRef<HMExportPhotoList> list(HMExportPhotoList::create(photos));
    job->setPhotoList(list.get());
    job->setExportParams({params});
    return job;
  }
  QVRef<HMExportParams2> Named() {
    QVRef<HMExportParams2> params(new HMExportParams2());
    params->setName("Web");
    params->setDest(HMExportParams2::kOtherFolder);
    params->setDestFolder(QVQtPath(fOut, true), true);
    params->renameRules()->setEnabled(true);
    params->renameRules()->setRename("{filename}-web");
    params->setCreateZIP(true);
    return params;
  }
  QString ReadLog(const QString& path) {
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return QString::fromUtf8(file.readAll());
  }

  QTemporaryDir fDir;
  QString fOut;
};

TEST_F(ExportThread, ARunUnderTheProgressWindowNamesThePhotoUnderWay) {
  QVRef<HMExportPhoto> a = Photo("a.jpg"), b = Photo("b.jpg");
  QVRef<HMExportParams2> params = Named();
  QVRef<HMExportJobData> job = Job({a.get(), b.get()}, params.get());
  QFile log(fDir.path() + "/ExportLog.txt");
  ASSERT_TRUE(log.open(QIODevice::WriteOnly));
  HMExportThread thread;
  HMExportRunner::RunCounts counts;
  EXPECT_EQ(thread.run(job.get(), &log, counts, nullptr), 0);
  log.close();
  EXPECT_EQ(counts.exported, 2);
  EXPECT_TRUE(QFile::exists(fOut + "/a-web.jpg"));
  EXPECT_TRUE(QFile::exists(fOut + "/b-web.jpg"));
  EXPECT_TRUE(QFile::exists(fOut + "/Zelk-Export.zip"));
  EXPECT_EQ(thread.stageName(), "b.jpg 2/2");
  EXPECT_FALSE(ZarvoProgressMgr::sharedInstance()->progressRunning());
  const QString text = ReadLog(log.fileName());
  EXPECT_TRUE(text.startsWith("Starting Export ")) << text.toStdString();
  EXPECT_TRUE(text.contains("Exporting 2 photos with 1 presets\n")) << text.toStdString();
  EXPECT_TRUE(text.contains("Ending Export ")) << text.toStdString();
}

// The progress window's answer: cancelled once the person pressed Cancel.
int AnswerCancel(QVProgressRef progress, QVProgressCmdType) { return QVProgressGetCancel(progress) ? 1007 : 0; }

TEST_F(ExportThread, ACancelDuringTheSecondPhotoEndsTheRunWithoutFinishActions) {
  QVRef<HMExportPhoto> a = Photo("c.jpg"), b = Photo("d.jpg"), c = Photo("e.jpg");
  QVRef<HMExportParams2> params = Named();
  QVRef<HMExportJobData> job = Job({a.get(), b.get(), c.get()}, params.get());
  QFile log(fDir.path() + "/CancelLog.txt");
  ASSERT_TRUE(log.open(QIODevice::WriteOnly));
  QVProgressRef progress = QVProgressCreate();
  QVProgressSetCB(progress, AnswerCancel, nullptr);
  QVProgressDoProgressBeginStage(progress, 0, nullptr, 4);
  HMExportRunner::RunCounts counts;
  // Cancel is pressed as the second photo begins.
  const auto press = [progress](const HMExportRunner::Step& step) {
    if (step.photo == 1 && !step.done) QVProgressSetCancel(progress, true);
  };
  EXPECT_EQ(HMExportRunner::runJob(job.get(), 1, progress, &log, counts, press), 1007);
  QVProgressRelease(progress);
  log.close();
  EXPECT_TRUE(QFile::exists(fOut + "/c-web.jpg"));
  EXPECT_FALSE(QFile::exists(fOut + "/d-web.jpg"));
  EXPECT_FALSE(QFile::exists(fOut + "/e-web.jpg"));
  EXPECT_FALSE(QFile::exists(fOut + "/Zelk-Export.zip"));
  EXPECT_TRUE(ReadLog(log.fileName()).contains("Ending Export ")) << ReadLog(log.fileName()).toStdString();
}

// Twenty photos with two presets, side by side on the processors, while the main thread reads
// the catalogue between the progress window's events; then the same job cancelled at points
// spread over it. Every file written is whole, nothing half-written is left behind a cancel, and
// a cancelled run makes no ZIP.
TEST_F(ExportThread, PhotosSideBySideWhileTheMainThreadReadsTheCatalogueAndCancelsAnywhere) {
  std::vector<QVRef<HMExportPhoto>> held;
  std::vector<HMExportPhoto*> photos;
  for (int i = 0; i < 20; ++i) {
    held.push_back(Photo(QStringLiteral("p%1.jpg").arg(i, 2, 10, QLatin1Char('0'))));
    photos.push_back(held.back().get());
  }
  QVRef<HMExportParams2> web = Named();
  QVRef<HMExportParams2> small = Named();
  small->setName("Small");
  small->renameRules()->setRename("{filename}-small");
  small->setCreateZIP(false);
  const auto job = [&] {
    QVRef<HMExportJobData> made = Job(photos, web.get());
    made->setExportParams({web.get(), small.get()});
    return made;
  };
  const auto outputs = [this](QDir::Filters filter) {
    return QDir(fOut).entryList(QDir::Files | filter, QDir::Name);
  };
  // What a run left: every visible file a whole picture, no hidden temporary file.
  const auto checkOutputs = [&](const char* what) {
    for (const QString& name : outputs(QDir::NoFilter))
      if (name.endsWith(".jpg")) EXPECT_FALSE(QImage(fOut + "/" + name).isNull()) << what << " " << name.toStdString();
    for (const QString& name : outputs(QDir::Hidden))
      EXPECT_FALSE(name.startsWith('.')) << what << " left " << name.toStdString();
  };

  QVExploreService* catalogue = QVExploreService::sharedInstance();
  int reads = 0;
  QTimer reader;
  reader.setInterval(0);
  QObject::connect(&reader, &QTimer::timeout, [&] {
    for (HMExportPhoto* photo : photos) {
      QVExploreBaseItem* item = nullptr;
      if (catalogue->readCopy(photo->exploreKey(), QVExploreService::kReadMetadata, &item) == 0 && item) {
        item->Release();
        ++reads;
      }
    }
  });
  reader.start();
  QFile log(fDir.path() + "/SideBySide.txt");
  ASSERT_TRUE(log.open(QIODevice::WriteOnly));
  HMExportThread thread;
  HMExportRunner::RunCounts counts;
  QVRef<HMExportJobData> whole = job();
  EXPECT_EQ(thread.run(whole.get(), &log, counts, nullptr), 0);
  reader.stop();
  log.close();
  EXPECT_EQ(counts.exported, 40);
  EXPECT_GT(reads, 0);
  for (int i = 0; i < 20; ++i)
    for (const char* suffix : {"web", "small"})
      EXPECT_TRUE(QFile::exists(QStringLiteral("%1/p%2-%3.jpg").arg(fOut).arg(i, 2, 10, QLatin1Char('0')).arg(suffix)))
          << i << suffix;
  EXPECT_TRUE(QFile::exists(fOut + "/Zelk-Export.zip"));
  checkOutputs("whole run");

  for (const size_t at : {size_t(0), size_t(7), size_t(19)}) {
    QDir(fOut).removeRecursively();
    ASSERT_TRUE(QDir().mkpath(fOut));
    QFile cancelled(fDir.path() + QStringLiteral("/Cancel%1.txt").arg(at));
    ASSERT_TRUE(cancelled.open(QIODevice::WriteOnly));
    QVProgressRef progress = QVProgressCreate();
    QVProgressSetCB(progress, AnswerCancel, nullptr);
    QVProgressDoProgressBeginStage(progress, 0, nullptr, 41);
    HMExportRunner::RunCounts some;
    const auto press = [progress, at](const HMExportRunner::Step& step) {
      if (step.photo == at && !step.done) QVProgressSetCancel(progress, true);
    };
    QVRef<HMExportJobData> again = job();
    EXPECT_EQ(HMExportRunner::runJob(again.get(), 4, progress, &cancelled, some, press), 1007) << at;
    QVProgressRelease(progress);
    cancelled.close();
    EXPECT_LT(some.exported, 40) << at;
    EXPECT_FALSE(QFile::exists(fOut + "/Zelk-Export.zip")) << at;
    EXPECT_TRUE(ReadLog(cancelled.fileName()).contains("Ending Export ")) << at;
    checkOutputs("cancelled run");
  }
}

}  // namespace
