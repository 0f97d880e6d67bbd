// The application's progress window: runs begun over a parent window, a modal loop that returns
// once its run has ended (also when a worker ended it before the loop began), a window shown
// only after a delay, and one core progress object per run whose cancel flag Cancel sets.
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <map>
#include <mutex>
#include <set>
#include <vector>

#include "QVProgress.h"

class QEventLoop;
class QWidget;
class ZarvoProgressDialog;

class ZarvoProgressMgr : public QObject {
  Q_OBJECT

 public:
  // The one manager, living on the application's thread (the user-interface thread).
  static ZarvoProgressMgr* sharedInstance();

  // The title of the windows of later runs and of the current run's window.
  void setTitle(const QString& title);
  QString title() const;
  // How long a run goes on before its window shows, in milliseconds (default 500), so a quick
  // job flashes nothing.
  int delay() const;
  void setDelay(int milliseconds);

  // Begins a run over parent (may be null): its new progress object becomes the current one,
  // with Cancel enabled and visible. type is kept with the run; every type shows the same
  // window. Returns the run's handle (from 1, never reused).
  int beginProgress(QWidget* parent, int type = 0);
  // Whether the current run's window offers Cancel: shown only while enabled and visible.
  void setCancelEnabled(bool enabled);
  void setCancelVisible(bool visible);

  // The modal loop of a run, on the user-interface thread: a window with a bar that follows
  // the run's progress object, returning once the run has ended. A run that has already ended
  // (or an unknown handle; 0 is the current run) returns at once.
  void runProgress(int handle);
  // The same with a busy indicator under title. Without a handle it runs the current run, or
  // begins one over no parent when none runs.
  void runProgressIndeterminate(const QString& title, int handle = 0);
  // Ends a run (0: the current one), from any thread; from another thread the window closes on
  // the user-interface thread. Ending an ended run does nothing.
  void endProgress(int handle = 0);
  // Announces a stage on the current run's progress object, from any thread: its name and step
  // count. 1007 when the run was cancelled, 0 otherwise (also without a run).
  int beginStage(int stage, const QString& name, int count);
  // Names anew the stage the current run is in (the step under way), from any thread; the window
  // shows the name at its next refresh. Nothing without a run.
  void setStageName(const QString& name);
  // Whether a run has begun and not ended.
  bool progressRunning() const;

  // The current run's progress object with a new reference (the caller releases it); null when
  // no run is current.
  QVProgressRef copyCurrentProgress() const;
  // The window of a run (0: the current one), null until it has shown; user-interface thread.
  QWidget* progressWindow(int handle = 0) const;

 private:
  struct Run {
    int handle = 0;
    QPointer<QWidget> parent;
    int type = 0;
    QVProgressRef progress = nullptr;  // one reference
    bool cancelEnabled = true;
    bool cancelVisible = true;
    bool indeterminate = false;
    QString title;
    // The stage name, copied on the announcing thread: the progress object lends its name only
    // until the next stage replaces it.
    QString stageName;
  };

  ZarvoProgressMgr();
  Run* find(int handle);  // fLock held; 0 finds the current run
  void run(int handle, bool indeterminate, const QString* title);
  void setCancelFlag(bool Run::*flag, bool value);
  // Queued from workers by name with the handle as argument: a functor would be handed between
  // the threads under Qt's own reference count, which ThreadSanitizer cannot follow.
  Q_INVOKABLE void finishRun(int handle);
  Q_INVOKABLE void refreshWindow(int handle);
  void showWindow(int handle);
  void cancelRun(int handle);
  bool onUserInterfaceThread() const;
  static int ProgressCallback(QVProgressRef progress, QVProgressCmdType command);

  mutable std::mutex fLock;
  std::vector<Run> fRuns;        // begun and not ended, oldest first; guarded by fLock
  std::set<int> fRefreshPosted;  // runs with a window refresh on its way; guarded by fLock
  int fNextHandle = 1;           // guarded by fLock
  QString fTitle;                // guarded by fLock
  int fDelay = 500;              // guarded by fLock
  // User-interface thread only: the modal loops running and the windows shown, by handle.
  std::map<int, QEventLoop*> fLoops;
  std::map<int, QPointer<ZarvoProgressDialog>> fWindows;
};
