// The application's pixel creator: its one instance and the job lists run under a progress
// window.
#include "PCPixelCreator.h"

#include "PCPixelCreatorThread.h"
#include "QVLog.h"

namespace {
// A base renderer made before this class's instance is kept reachable (it may still be in use).
QVCorePixelCreator* sPCPixelCreatorReplaced = nullptr;
}  // namespace

PCPixelCreator::~PCPixelCreator() = default;

PCPixelCreator* PCPixelCreator::sharedInstance() {
  if (auto* own = dynamic_cast<PCPixelCreator*>(QVCorePixelCreator::sInstance)) return own;
  auto* made = new PCPixelCreator();
  if (QVCorePixelCreator* base = QVCorePixelCreator::sInstance) {
    made->setGPURender(base->gpuRender());
    sPCPixelCreatorReplaced = base;
  }
  QVCorePixelCreator::sInstance = made;
  return made;
}

int PCPixelCreator::renderJobsWithProgressDlg(const QList<QVCorePixelJob*>& jobs, QWidget* parent,
                                              const QString& title) {
  auto* thread = new PCPixelCreatorThread();
  const int err = thread->runJobs(this, jobs, parent, title);
  if (err != 0 && err != 1007) QV_LOG_EVENT(err);
  thread->deleteLater();
  return err;
}

int PCPixelCreator::renderJobWithProgressDlg(QVCorePixelJob* job, QWidget* parent, const QString& title) {
  if (!job) {
    QV_LOG_EVENT(1026);
    return 1026;
  }
  return renderJobsWithProgressDlg(QList<QVCorePixelJob*>{job}, parent, title);
}
