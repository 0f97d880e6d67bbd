// The foreground build: the progress run begun on the main thread, the build on this one.
#include "HMTimelapseThread.h"

#include <QCoreApplication>
#include <QPushButton>
#include <QTimer>
#include <QWidget>

#include "HMTimelapse.h"
#include "HMTimelapseParams.h"
#include "HMUtils.h"
#include "QVLog.h"
#include "ZarvoProgressMgr.h"

// Runs the builder on a worker thread while the main thread sits in the progress window's modal
// loop. runTimelapse opens the window, starts the thread and enters the loop; run stores its
// outcome in the members and then ends the window, which lets runTimelapse go on. The handle and
// progress reference are set before start, and the result is read only after wait, so these shared
// members need no lock.
HMTimelapseThread::HMTimelapseThread(const QVExploreKey& first, const QList<QVExploreKey>& photos,
                                     HMTimelapseParams* params)
    : fFirst(first), fPhotos(photos), fParams(params) {
  setObjectName(QStringLiteral("HMTimelapseThread"));
}

HMTimelapseThread::~HMTimelapseThread() {
  // run() uses fProgress, so the thread must have ended before the reference is released.
  wait();
  if (fProgress) QVProgressRelease(fProgress);
}

int HMTimelapseThread::runTimelapse(QWidget* parent) {
  ZarvoProgressMgr* progress = ZarvoProgressMgr::sharedInstance();
  progress->setTitle(QCoreApplication::translate("HMTimelapse", "Time-Lapse"));
  fHandle = progress->beginProgress(parent, 0);
  progress->setCancelEnabled(true);
  // This reference is held until the destructor, because the builder uses the progress on the
  // other thread.
  fProgress = progress->copyCurrentProgress();
  // Test tooling: the progress window's place and its Cancel button, once shown.
  QTimer placeTrace;
  QString traced;
  if (HMUtils::startupTraceEnabled()) {
    // progress and handle are captured by value, traced by reference; that works because the timer
    // and the string are both locals of this function.
    QObject::connect(&placeTrace, &QTimer::timeout, [progress, handle = fHandle, &traced] {
      const QWidget* window = progress->progressWindow(handle);
      if (!window || !window->isVisible()) return;
      const auto place = [](const QWidget* widget) {
        const QPoint at = widget->mapToGlobal(QPoint(0, 0));
        return QStringLiteral("%1 %2 %3 %4").arg(at.x()).arg(at.y()).arg(widget->width()).arg(widget->height());
      };
      QString cancel = QStringLiteral("none");
      for (const QPushButton* button : window->findChildren<QPushButton*>())
        if (button->isVisible() && button->isEnabled()) cancel = place(button);
      const QString line = QStringLiteral("timelapse: progress %1 cancel %2").arg(place(window), cancel);
      // The timer fires repeatedly, so a line is written only when a position or the button has
      // changed.
      if (line != traced) HMUtils::extraLoggingForStartupCrash(traced = line);
    });
    placeTrace.start(100);
  }
  start();
  progress->runProgress(fHandle);
  placeTrace.stop();
  progress->endProgress(fHandle);
  // The loop ends when run() calls endProgress, which is slightly before the thread itself
  // finishes; fResult is read only after this wait.
  wait();
  return fResult;
}

void HMTimelapseThread::run() {
  HMTimelapse builder;
  fResult = builder.build(fFirst, fPhotos, QThread::idealThreadCount(), fParams, fProgress);
  fFailureText = builder.failureText();
  if (fResult != 0 && fResult != 1007) QVLogUTF8("Timelapse: The build ended with %d.\n", fResult);
  // Must stay last: it releases the main thread's loop, so the result and failure text have to be
  // stored by then.
  ZarvoProgressMgr::sharedInstance()->endProgress(fHandle);
}
