// The background progress bridge: every report crosses to the user-interface thread through a
// queued connection, so the list and the job count are touched on that thread alone.
#include "HMBackgroundMgrProgressWidget.h"

#include "HMUtils.h"
#include "QVBackgroundTaskMgr.h"
#include "ZarvoBackgroundProgressWidget.h"

// Queued connections are asked for by name because reports come from any thread; even one made on
// the user-interface thread waits for the event loop. Reports from one thread arrive in the order
// they were made, so a job's row is added before it is updated. The list is used without a check
// and must outlive this object.
HMBackgroundMgrProgressWidget::HMBackgroundMgrProgressWidget(ZarvoBackgroundProgressWidget* list)
    : QObject(nullptr), fList(list) {
  connect(fList, &ZarvoBackgroundProgressWidget::progressCanceled, this, &HMBackgroundMgrProgressWidget::onCancel);
  connect(this, &HMBackgroundMgrProgressWidget::addJobSignal, this, &HMBackgroundMgrProgressWidget::onAddJob,
          Qt::QueuedConnection);
  connect(this, &HMBackgroundMgrProgressWidget::removeJobSignal, this, &HMBackgroundMgrProgressWidget::onRemoveJob,
          Qt::QueuedConnection);
  connect(this, &HMBackgroundMgrProgressWidget::progressUpdateSignal, this,
          &HMBackgroundMgrProgressWidget::onProgressUpdate, Qt::QueuedConnection);
}

HMBackgroundMgrProgressWidget::~HMBackgroundMgrProgressWidget() {
  if (fTaskMgr) fTaskMgr->Release();
}

// The queued signal carries copies of its arguments, so the caller's strings may go as soon as
// this returns.
void HMBackgroundMgrProgressWidget::addJob(const QString& name, int stepCount, bool cancelable) {
  emit addJobSignal(name, stepCount, cancelable);
}

void HMBackgroundMgrProgressWidget::removeJob(const QString& name) { emit removeJobSignal(name); }

void HMBackgroundMgrProgressWidget::progressUpdate(const QString& name, int done, int total, const QString& text) {
  emit progressUpdateSignal(name, done, total, text);
}

void HMBackgroundMgrProgressWidget::setTaskMgr(QVBackgroundTaskMgr* mgr) {
  // The new reference is taken before the old one is dropped, so setting the same manager again
  // cannot free it in between. Null just lets go of the current one.
  if (mgr) mgr->AddRef();
  if (fTaskMgr) fTaskMgr->Release();
  fTaskMgr = mgr;
}

void HMBackgroundMgrProgressWidget::onAddJob(const QString& name, int stepCount, bool cancelable) {
  ++fJobCount;
  fList->addProgressItem(name, cancelable, 0, 0, stepCount);
}

void HMBackgroundMgrProgressWidget::onRemoveJob(const QString& name) {
  --fJobCount;
  fList->removeProgressItem(name);
}

void HMBackgroundMgrProgressWidget::onProgressUpdate(const QString& name, int done, int total, const QString& text) {
  // Drops updates that arrive after the last job has gone. The count covers all jobs, so while
  // another one runs, a late update still reaches the list under its own name.
  if (fJobCount <= 0) return;
  const QString label = !text.isEmpty() ? text : tr("%1 of %2 Done").arg(done).arg(total);
  fList->updateProgressItem(name, done, label, 0, total);
  // What the row shows, for the program tests.
  if (HMUtils::startupTraceEnabled())
    HMUtils::extraLoggingForStartupCrash(
        QStringLiteral("tasks: row %1|%2 of %3|%4").arg(name).arg(done).arg(total).arg(label));
}

// Only asks the manager to stop the job. The row and the count stay until removeJob is reported.
void HMBackgroundMgrProgressWidget::onCancel() {
  if (!fTaskMgr) return;
  const QString name = fList->getCurrentProgressItem();
  if (!name.isEmpty()) fTaskMgr->cancelJob(name);
}
