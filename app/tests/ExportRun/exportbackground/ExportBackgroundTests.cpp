// The background export task: the preflight that keeps a job off the task manager, a run on the
// task manager's worker with each preset sized to half the processors (a higher stored count
// lowered and the preset marked changed), the task list's steps and time with the log's first
// line, and a job cancelled before its first photo, which writes no photo, runs no finish
// action and still ends its log.
#include "CatalogueSuite.h"
#include "ExportPhotoSupport.h"
#include "HMExportMgr.h"
#include "HMTaskMgrExportJob.h"
#include "IQVBackgroundTaskProgressWidget.h"
#include "QVBackgroundTaskMgr.h"
#include "QVBackgroundTaskMgrJobParams.h"
#include "QVProcess.h"
#include "QVProgress.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

namespace {

// What the task list hears of its jobs' steps: each report's done and total steps and its text.
class TaskListRecorder : public IQVBackgroundTaskProgressWidget {
 public:
  struct Report {
    int done, total;
    QString text;
  };
  void setTaskMgr(QVBackgroundTaskMgr*) override {}
  void addJob(const QString&, int, bool) override {}
  void removeJob(const QString&) override {}
  void progressUpdate(const QString&, int done, int total, const QString& text) override {
    std::lock_guard<std::mutex> hold(fLock);
    fReports.push_back({done, total, text});
  }
  std::vector<Report> reports() {
    std::lock_guard<std::mutex> hold(fLock);
    return fReports;
  }

 private:
  std::mutex fLock;
  std::vector<Report> fReports;
};

class ExportBackground : public apptest::CatalogueSuite {
 protected:
  void SetUp() override {
    ASSERT_TRUE(sStarted);
    ASSERT_TRUE(fDir.isValid());
    fOut = fDir.path() + "/out";
    ASSERT_TRUE(QDir().mkpath(fOut));
  }
  QVRef<HMExportPhoto> Photo(const QString& name, int width = 96, int height = 64) {
    return exporttest::CataloguedPhoto(fDir.path() + "/" + name, width, height, QColor(30, 140, 90));
  }
  // JPEGs with their long edge at 48 pixels into the output folder.
  QVRef<HMExportParams2> Web() {
    QVRef<HMExportParams2> params(new HMExportParams2());
    params->setName("Web");
    params->setDest(HMExportParams2::kOtherFolder);
    params->setDestFolder(QVQtPath(fOut, true), true);
    params->resizeParams()->setEnabled(true);
    params->resizeParams()->setType(HMExportResizeParams::kLongEdge);
    params->resizeParams()->setResizeByLongEdge(48);
    return params;
  }
  QVRef<HMExportJobData> Job(const std::vector<HMExportPhoto*>& photos, const std::vector<HMExportParams2*>& sets,
                             bool withList = true) {
    QVRef<HMExportJobData> job(new HMExportJobData());
    if (withList) {
      QVRef<HMExportPhotoList> list(HMExportPhotoList::create(photos));
      job->setPhotoList(list.get());
    }
    job->setExportParams(sets);
    return job;
  }
  // Adds the task to the manager as the export manager does (one worker thread, its size); done
  // is set when its completion has run.
  static void Queue(QVBackgroundTaskMgr* tasks, IQVBackgroundTaskMgrImplementation* task, int size,
                    std::atomic<bool>& done) {
    QVRef<QVBackgroundTaskMgrJobParams> params(new QVBackgroundTaskMgrJobParams());
    params->type = QStringLiteral("Export");
    params->name = QStringLiteral("Export Job %1").arg(quintptr(task));
    params->threadCount = 1;
    params->clientID = tasks->makeClientID();
    params->stepCount = size;
    params->completion = [&done](IQVBackgroundTaskMgrImplementation*) { done = true; };
    int id = 0;
    EXPECT_EQ(tasks->addJob(task, params.get(), &id), 0);
  }
  // Waits (at most two minutes) for a completion.
  static bool Wait(const std::atomic<bool>& done) {
    for (int waited = 0; !done.load() && waited < 120000; waited += 5)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return done.load();
  }

  QTemporaryDir fDir;
  QString fOut;
};

TEST_F(ExportBackground, ThePreflightKeepsAJobThatCannotRunOffTheQueue) {
  QVRef<HMExportPhoto> one = Photo("one.jpg"), two = Photo("two.jpg");
  QVRef<HMExportParams2> web = Web(), print = Web(), archive = Web();
  const struct {
    const char* what;
    QVRef<HMExportJobData> job;
    int code, size;
  } cases[] = {
      {"no job", QVRef<HMExportJobData>(), 1026, 0},
      {"no photo list", Job({one.get()}, {web.get()}, false), 1026, 0},
      {"no photos", Job({}, {web.get()}), 1005, 0},
      {"no presets", Job({one.get(), two.get()}, {}), 1005, 0},
      {"two photos, three presets", Job({one.get(), two.get()}, {web.get(), print.get(), archive.get()}), 0, 6},
  };
  for (const auto& c : cases) {
    QVRef<HMTaskMgrExportJob> task(new HMTaskMgrExportJob(c.job.get()));
    EXPECT_EQ(task->preflight(), c.code) << c.what;
    EXPECT_EQ(task->estimatedSize(), c.size) << c.what;
  }
}

TEST_F(ExportBackground, EachPresetRunsOnHalfTheProcessors) {
  const int half = std::max(1, QVProcessGetNumProcessors() / 2);
  QVRef<HMExportPhoto> one = Photo("a.jpg"), two = Photo("b.jpg");
  QVRef<HMExportParams2> web = Web();
  // Stored with more threads than the background may take.
  web->setThreads(QVProcessGetNumProcessors() * 2);
  web->setDirty(false);
  QVRef<HMExportJobData> job = Job({one.get(), two.get()}, {web.get()});
  QVRef<HMTaskMgrExportJob> task(new HMTaskMgrExportJob(job.get()));
  ASSERT_EQ(task->preflight(), 0);
  QVRef<QVBackgroundTaskMgr> tasks(new QVBackgroundTaskMgr());
  tasks->setThreads(1);
  std::atomic<bool> done{false};
  Queue(tasks.get(), task.get(), task->estimatedSize(), done);
  ASSERT_TRUE(Wait(done));
  tasks->shutdown();
  EXPECT_EQ(task->status(), 0);
  EXPECT_EQ(task->exportedCount(), 2);
  EXPECT_EQ(web->threads(), half);
  EXPECT_TRUE(web->dirty()) << "the lowered count marks the preset changed";
  for (const char* name : {"a.jpg", "b.jpg"}) EXPECT_EQ(QImage(fOut + "/" + name).size(), QSize(48, 32)) << name;
  QFile log(fOut + "/ExportLog.txt");
  ASSERT_TRUE(log.open(QIODevice::ReadOnly));
  EXPECT_TRUE(QString::fromUtf8(log.readAll()).contains("Ending Export"));
}

TEST_F(ExportBackground, TheTaskListShowsTheStepsAndTheTimeAndTheLogSaysBackground) {
  // Photos large enough that each step takes some milliseconds: the estimate needs a time.
  std::vector<QVRef<HMExportPhoto>> held;
  std::vector<HMExportPhoto*> photos;
  for (int i = 0; i < 4; ++i) {
    held.push_back(Photo(QStringLiteral("p%1.jpg").arg(i), 1200, 800));
    photos.push_back(held.back().get());
  }
  QVRef<HMExportParams2> web = Web();
  QVRef<HMExportJobData> job = Job(photos, {web.get()});
  QVRef<HMTaskMgrExportJob> task(new HMTaskMgrExportJob(job.get()));
  ASSERT_EQ(task->preflight(), 0);
  QVRef<QVBackgroundTaskMgr> tasks(new QVBackgroundTaskMgr());
  tasks->setThreads(1);
  QVRef<TaskListRecorder> list(new TaskListRecorder());
  tasks->setProggressWidget(list.get());
  std::atomic<bool> done{false};
  Queue(tasks.get(), task.get(), task->estimatedSize(), done);
  ASSERT_TRUE(Wait(done));
  tasks->shutdown();
  ASSERT_EQ(task->status(), 0);
  EXPECT_EQ(task->exportedCount(), 4);
  const std::vector<TaskListRecorder::Report> reports = list->reports();
  ASSERT_FALSE(reports.empty());
  // The bar counts photos x presets and reaches the end.
  for (const auto& report : reports) EXPECT_EQ(report.total, 4) << report.text.toStdString();
  EXPECT_EQ(reports.back().done, 4);
  // Once a step has taken time the row reads "Exporting ELAPSED REMAINING"; before, nothing of it.
  const QRegularExpression shown(QStringLiteral("^Exporting \\d\\d:\\d\\d( \\(.+\\))?$"));
  int timed = 0;
  for (const auto& report : reports) {
    if (report.text.isEmpty()) continue;
    EXPECT_TRUE(shown.match(report.text).hasMatch()) << report.text.toStdString();
    ++timed;
  }
  EXPECT_GT(timed, 0) << "the task list never showed the time";
  EXPECT_TRUE(reports.front().text.isEmpty()) << "no time before the first step ended";
  QFile log(fOut + "/ExportLog.txt");
  ASSERT_TRUE(log.open(QIODevice::ReadOnly));
  const QStringList lines = QString::fromUtf8(log.readAll()).split('\n');
  ASSERT_GE(lines.size(), 2);
  EXPECT_TRUE(lines[0].startsWith("Starting Background Export ")) << lines[0].toStdString();
  EXPECT_EQ(lines[1], "Exporting 4 photos with 1 presets");
}

TEST_F(ExportBackground, AJobCancelledBeforeItsFirstPhotoWritesNoneAndRunsNoFinishAction) {
  QVRef<QVBackgroundTaskMgr> tasks(new QVBackgroundTaskMgr());
  tasks->setThreads(1);
  // A job that holds the one worker until the export has been cancelled.
  struct Holder : IQVBackgroundTaskMgrImplementation {
    std::atomic<bool> started{false}, release{false};
    void run() override {
      started = true;
      while (!release.load() && !QVProgressGetCancel(progress()))
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  };
  QVRef<Holder> holder(new Holder());
  std::atomic<bool> held{false}, done{false};
  Queue(tasks.get(), holder.get(), 1, held);
  for (int waited = 0; !holder->started.load() && waited < 60000; waited += 1)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  ASSERT_TRUE(holder->started.load());

  QVRef<HMExportPhoto> one = Photo("c.jpg"), two = Photo("d.jpg");
  QVRef<HMExportParams2> web = Web();
  web->setCreateZIP(true);
  QVRef<HMExportJobData> job = Job({one.get(), two.get()}, {web.get()});
  QVRef<HMTaskMgrExportJob> task(new HMTaskMgrExportJob(job.get()));
  ASSERT_EQ(task->preflight(), 0);
  Queue(tasks.get(), task.get(), task->estimatedSize(), done);
  // The user's cancel reaches the run through its progress object.
  ASSERT_NE(task->progress(), nullptr);
  QVProgressSetCancel(task->progress(), true);
  holder->release = true;
  ASSERT_TRUE(Wait(done));
  tasks->shutdown();
  EXPECT_EQ(task->status(), 1007);
  EXPECT_EQ(task->exportedCount(), 0);
  EXPECT_FALSE(QFile::exists(fOut + "/c.jpg"));
  const QStringList zips = QDir(fOut).entryList({"*.zip"}, QDir::Files);
  EXPECT_TRUE(zips.isEmpty()) << zips.join(", ").toStdString();
  QFile log(fOut + "/ExportLog.txt");
  ASSERT_TRUE(log.open(QIODevice::ReadOnly));
  EXPECT_TRUE(QString::fromUtf8(log.readAll()).contains("Ending Export"));
}

}  // namespace
