// The foreground time-lapse build's own thread: it builds while the main thread runs the modal
// progress window, and ends that window when the build is over.
#pragma once

#include <QList>
#include <QString>
#include <QThread>

#include "QVExploreKey.h"
#include "QVProgress.h"

class HMTimelapseParams;

class HMTimelapseThread : public QThread {
  Q_OBJECT

 public:
  // params is borrowed for the thread's run.
  HMTimelapseThread(const QVExploreKey& first, const QList<QVExploreKey>& photos, HMTimelapseParams* params);
  ~HMTimelapseThread() override;

  // On the main thread: the progress window "Time-Lapse" over parent with Cancel, the build
  // started on this thread and the window's modal loop run until it ends; the result.
  int runTimelapse(QWidget* parent);
  int result() const { return fResult; }
  QString failureText() const { return fFailureText; }

 protected:
  void run() override;

 private:
  QVExploreKey fFirst;
  QList<QVExploreKey> fPhotos;
  HMTimelapseParams* fParams;
  QVProgressRef fProgress = nullptr;  // one reference while the build runs
  int fHandle = 0;
  int fResult = 0;
  QString fFailureText;
};
