// The time-lapse's run modes: the foreground build under the progress window with its error
// box, or a task in the background-task list.
#include <QCoreApplication>
#include <QPushButton>

#include "HMTimelapse.h"
#include "HMTimelapseBackgroundJob.h"
#include "HMTimelapseParams.h"
#include "HMTimelapseThread.h"
#include "HMUtils.h"
#include "QVBackgroundTaskMgr.h"
#include "QVBackgroundTaskMgrJobParams.h"
#include "QVDevivIzuvara.h"
#include "QVLog.h"
#include "ZarvoMessageBox.h"

namespace {
// Starts a build in one of two ways, chosen by params->background. In the foreground an
// HMTimelapseThread does the work while the caller waits, and a failure is turned into text and
// shown in a box. In the background the build is wrapped in a job and handed to the task manager,
// and the call returns once addJob has answered.
QString TimelapseRunText(const char* text) { return QCoreApplication::translate("HMTimelapse", text); }
}  // namespace

// The result means different things by mode: the build's own code in the foreground, only the
// outcome of queueing the job in the background.
int HMTimelapse::run(const QVExploreKey& first, const QList<QVExploreKey>& photos, HMTimelapseParams* params,
                     QVBackgroundTaskMgr* taskMgr, QWidget* parent) {
  if (!params) {
    QV_LOG_EVENT(1005);
    return 1005;
  }
  const int rc =
      params->background ? runBackground(first, photos, params, taskMgr) : runForeground(first, photos, params, parent);
  QV_LOG_EVENT(rc);
  return rc;
}

int HMTimelapse::runForeground(const QVExploreKey& first, const QList<QVExploreKey>& photos, HMTimelapseParams* params,
                               QWidget* parent) {
  HMTimelapseThread* thread = new HMTimelapseThread(first, photos, params);
  // Blocks until the build has ended and its thread has finished, so the result and the failure
  // text can be read without a lock.
  const int rc = thread->runTimelapse(parent);
  // The text is fetched before deleteLater, while the thread object is certain to exist.
  const QString text = errorText(rc, thread->failureText());
  thread->deleteLater();
  // errorText is empty for 0 and 1007, so neither opens a box.
  if (!text.isEmpty()) showErrorDialog(text, parent);
  return rc;
}

int HMTimelapse::runBackground(const QVExploreKey& first, const QList<QVExploreKey>& photos, HMTimelapseParams* params,
                               QVBackgroundTaskMgr* taskMgr) {
  if (!taskMgr) {
    QV_LOG_EVENT(1063);
    return 1063;
  }
  QVRef<HMTimelapseBackgroundJob> job(new HMTimelapseBackgroundJob(first, photos, params));
  QVRef<QVBackgroundTaskMgrJobParams> jobParams(new QVBackgroundTaskMgrJobParams);
  jobParams->name = QStringLiteral("Timelapse");
  jobParams->type = QStringLiteral("Timelapse");
  // One step per photo passed in, before any filtering.
  jobParams->stepCount = static_cast<int>(photos.size());
  jobParams->completion = [](IQVBackgroundTaskMgrImplementation*) {};
  job->setDisplayText(TimelapseRunText("Time-Lapse"));
  int jobId = 0;
  const int rc = taskMgr->addJob(job.get(), jobParams.get(), &jobId);
  QV_LOG_EVENT(rc);
  return rc;
}

// Builds a headline from the code and puts the builder's own failure text on a second line. Code
// 1025 without such text reads "Time-Lapse creation failed. (Error: 1025)".
QString HMTimelapse::errorText(int code, const QString& failure) {
  QString text;
  if (code == 0 || code == 1007) return text;
  if (code == 1088)
    text = TimelapseRunText("One or more photos are from %1. This not supported.")
               .arg(QString::fromUtf8(QVDevivIzuvara::kMarketingName));
  else if (code == 1106)
    text = TimelapseRunText("There are not enough photos to create the Time-Lapse.");
  else
    text = TimelapseRunText("Time-Lapse creation failed. (Error: %1)").arg(code);
  // For 1088 the headline already says what is wrong, so the builder's text is left out.
  if (!failure.isEmpty() && code != 1088) text += QLatin1Char('\n') + failure;
  return text;
}

void HMTimelapse::showErrorDialog(const QString& text, QWidget* parent) {
  // The line break between headline and detail becomes a space, so the trace entry stays on one
  // line.
  if (HMUtils::startupTraceEnabled())
    HMUtils::extraLoggingForStartupCrash(QStringLiteral("timelapse: error ") +
                                         QString(text).replace(QLatin1Char('\n'), QLatin1Char(' ')));
  ZarvoMessageBox box(TimelapseRunText("Time-Lapse Error"), text, parent);
  box.setIcon(QMessageBox::Warning);
  QPushButton* close = box.addButton(TimelapseRunText("Close"), QMessageBox::AcceptRole);
  QPushButton* showLog = box.addButton(TimelapseRunText("Show Log"), QMessageBox::RejectRole);
  box.setDefaultButton(close);
  box.exec();
  // Compared by button rather than by exec's result; closing the box in any other way does nothing
  // more.
  if (box.clickedButton() == showLog) HMUtils::openLog();
}
