// The application's pixel creator: the process-wide renderer of edit stacks (also the outside
// base's shared instance) with the rendering of job lists on a thread of their own while the
// main thread shows a progress window.
#pragma once

#include <QList>
#include <QString>

#include "QVCorePixelCreator.h"

class QVCorePixelJob;
class QWidget;

class PCPixelCreator : public QVCorePixelCreator {
 public:
  // The process-wide instance, made on the first call (the main window's start-up makes it
  // before anything renders) and stored as the base's; it lives until the process ends. Takes
  // no lock.
  static PCPixelCreator* sharedInstance();

  // Renders the jobs in list order on a thread of their own under a progress window over
  // parent (titled title, or "Rendering"; no Cancel), stopping at the first that fails: that
  // job's error (logged unless 1007), else 0. The jobs stay the caller's. Main thread.
  int renderJobsWithProgressDlg(const QList<QVCorePixelJob*>& jobs, QWidget* parent, const QString& title);
  // The same for one job; 1026 (logged) for a null job.
  int renderJobWithProgressDlg(QVCorePixelJob* job, QWidget* parent, const QString& title);

  ~PCPixelCreator() override;
};
