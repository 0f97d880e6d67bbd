// The thread of one job list of the pixel creator: the main thread opens the progress window
// and waits in it while this thread renders the jobs in order and ends the window.
#pragma once

#include <QList>
#include <QString>
#include <QThread>

#include "QVProgress.h"

class PCPixelCreator;
class QVCorePixelJob;
class QWidget;

class PCPixelCreatorThread : public QThread {
 public:
  PCPixelCreatorThread() = default;
  ~PCPixelCreatorThread() override;

  // On the main thread: keeps the creator and a copy of the list, opens the progress window
  // over parent titled title (empty: "Rendering"), its Cancel hidden, starts the thread at the
  // caller's priority, runs the window until the thread ends it, joins the thread without a time
  // limit and answers the first job error in list order (0 when none failed).
  int runJobs(PCPixelCreator* creator, const QList<QVCorePixelJob*>& jobs, QWidget* parent, const QString& title);

  // The title of an empty one.
  static QString defaultTitle();

 protected:
  // Each job in order with the window's progress object, stopping at the first that fails; the
  // window is ended however the jobs end.
  void run() override;

 private:
  int progressId = 0;
  QList<QVCorePixelJob*> jobs;  // the caller's, borrowed
  PCPixelCreator* creator = nullptr;
  QVProgressRef progress = nullptr;  // one reference, for the window's run
};
