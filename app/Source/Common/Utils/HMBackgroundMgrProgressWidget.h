// Connects the background task manager to the window's job list: reports from the manager's
// threads move to the user-interface thread as queued signals, and the list's Cancel becomes a
// cancel request for the current job.
#pragma once

#include <QObject>
#include <QString>

#include "IQVBackgroundTaskProgressWidget.h"

class QVBackgroundTaskMgr;
class ZarvoBackgroundProgressWidget;

class HMBackgroundMgrProgressWidget : public QObject, public IQVBackgroundTaskProgressWidget {
  Q_OBJECT

 public:
  // list: the job list it keeps up to date (not owned). Made on the user-interface thread.
  explicit HMBackgroundMgrProgressWidget(ZarvoBackgroundProgressWidget* list);
  ~HMBackgroundMgrProgressWidget() override;

  // Reports, from any thread: each emits its signal and nothing more.
  void addJob(const QString& name, int stepCount, bool cancelable) override;
  void removeJob(const QString& name) override;
  void progressUpdate(const QString& name, int done, int total, const QString& text) override;
  // Holds a reference to the manager that cancel requests go to, dropping the previous one.
  void setTaskMgr(QVBackgroundTaskMgr* mgr) override;

  int jobCount() const { return fJobCount; }
  QVBackgroundTaskMgr* taskMgr() const { return fTaskMgr; }

 signals:
  void addJobSignal(const QString& name, int stepCount, bool cancelable);
  void removeJobSignal(const QString& name);
  void progressUpdateSignal(const QString& name, int done, int total, const QString& text);

 public slots:
  void onAddJob(const QString& name, int stepCount, bool cancelable);
  void onRemoveJob(const QString& name);
  // Ignored while no job is counted; an empty text becomes "%1 of %2 Done". With the start-up
  // trace: "tasks: row NAME|DONE of TOTAL|TEXT".
  void onProgressUpdate(const QString& name, int done, int total, const QString& text);
  // Cancels the list's current job by name; nothing without a manager or a current job.
  void onCancel();

 private:
  ZarvoBackgroundProgressWidget* fList;
  int fJobCount = 0;                        // user-interface thread only
  QVBackgroundTaskMgr* fTaskMgr = nullptr;  // one reference
};
