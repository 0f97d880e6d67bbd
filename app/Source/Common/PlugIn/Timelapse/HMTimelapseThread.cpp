// The foreground build: the progress run begun on the main thread, the build on this one.
#include "HMTimelapseThread.h"

#include <QCoreApplication>

#include "HMTimelapse.h"
#include "HMTimelapseParams.h"
#include "QVLog.h"
#include "ZarvoProgressMgr.h"

HMTimelapseThread::HMTimelapseThread(const QVExploreKey& first, const QList<QVExploreKey>& photos,
                                     HMTimelapseParams* params)
    : fFirst(first), fPhotos(photos), fParams(params) {
  setObjectName(QStringLiteral("HMTimelapseThread"));
}

HMTimelapseThread::~HMTimelapseThread() {
  wait();
  if (fProgress) QVProgressRelease(fProgress);
}

int HMTimelapseThread::runTimelapse(QWidget* parent) {
  ZarvoProgressMgr* progress = ZarvoProgressMgr::sharedInstance();
  progress->setTitle(QCoreApplication::translate("HMTimelapse", "Time-Lapse"));
  fHandle = progress->beginProgress(parent, 0);
  progress->setCancelEnabled(true);
  fProgress = progress->copyCurrentProgress();
  start();
  progress->runProgress(fHandle);
  progress->endProgress(fHandle);
  wait();
  return fResult;
}

void HMTimelapseThread::run() {
  HMTimelapse builder;
  fResult = builder.build(fFirst, fPhotos, QThread::idealThreadCount(), fParams, fProgress);
  fFailureText = builder.failureText();
  if (fResult != 0 && fResult != 1007) QVLogUTF8("Timelapse: The build ended with %d.\n", fResult);
  ZarvoProgressMgr::sharedInstance()->endProgress(fHandle);
}
