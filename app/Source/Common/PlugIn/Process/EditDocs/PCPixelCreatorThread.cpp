// The pixel creator's job-list thread and the window it runs under.
#include "PCPixelCreatorThread.h"

#include <QCoreApplication>

#include <utility>

#include "PCPixelCreator.h"
#include "QVCorePixelJob.h"
#include "ZarvoProgressMgr.h"

// Renders a list of pixel jobs on this thread while the caller of runJobs stays in a progress
// window. runJobs fills the members before start, so run reads them without a lock. The end of run
// closes the window, which lets the caller go on to join the thread and collect the error from the
// jobs.
PCPixelCreatorThread::~PCPixelCreatorThread() {
  if (progress) QVProgressRelease(progress);
}

QString PCPixelCreatorThread::defaultTitle() { return QCoreApplication::translate("PCPixelCreator", "Rendering"); }

int PCPixelCreatorThread::runJobs(PCPixelCreator* pixelCreator, const QList<QVCorePixelJob*>& list, QWidget* parent,
                                  const QString& title) {
  const QString shown = title.isEmpty() ? defaultTitle() : title;
  creator = pixelCreator;
  jobs = list;
  ZarvoProgressMgr* manager = ZarvoProgressMgr::sharedInstance();
  progressId = manager->beginProgress(parent, 0);
  manager->setTitle(shown);
  manager->setCancelVisible(false);
  progress = manager->copyCurrentProgress();
  start(QThread::InheritPriority);
  manager->runProgressIndeterminate(shown, progressId);
  // The window is ended from inside run, a little before the thread has finished; only after this
  // join are the job errors final.
  wait();
  int result = 0;
  for (QVCorePixelJob* job : std::as_const(jobs)) {
    if (job && job->error() != 0) {
      result = job->error();
      break;
    }
  }
  if (progressId != 0) manager->endProgress(progressId);
  return result;
}

void PCPixelCreatorThread::run() {
  // However the jobs end, the window ends, so the main thread always comes out of it.
  struct EndWindow {
    int id;
    ~EndWindow() {
      if (id != 0) ZarvoProgressMgr::sharedInstance()->endProgress(id);
    }
  } end{progressId};
  for (QVCorePixelJob* job : std::as_const(jobs)) {
    // Null entries are skipped here and in the error search, so they never count as failures.
    if (!job) continue;
    job->setProgress(progress);
    if (creator->renderJobSync(job) != 0) break;
  }
}
