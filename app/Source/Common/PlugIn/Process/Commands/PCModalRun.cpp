// What the edit module's modal runs share.
#include "PCModalRun.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QMutex>
#include <QThread>

#include <utility>

#include "QVLog.h"
#include "QVProgress.h"
#include "QVQtCF.h"
#include "ZarvoMainWindow.h"
#include "ZarvoProgressMgr.h"

namespace {
QMutex& HookLock() {
  static QMutex lock;
  return lock;
}
std::function<void()>& Hook() {
  static std::function<void()> hook;
  return hook;
}
constexpr int kSlowJoinMs = 10000;

void LogSlow(const QString& job) {
  const QVQtCF::Ref<CFStringRef> name(QVQtCF::createString(job));
  QVLog(CFSTR("still waiting for %@"), name.get());
}
}  // namespace

void PCModalRun::beep() {
  // The hook is copied under the lock but run outside it, so a hook may itself call
  // setBeepHookForTesting without a deadlock.
  std::function<void()> hook;
  {
    QMutexLocker hold(&HookLock());
    hook = Hook();
  }
  if (hook)
    hook();
  else
    QApplication::beep();
}

void PCModalRun::setBeepHookForTesting(std::function<void()> hook) {
  QMutexLocker hold(&HookLock());
  Hook() = std::move(hook);
}

PCModalRun::EndProgressGuard::~EndProgressGuard() { ZarvoProgressMgr::sharedInstance()->endProgress(fHandle); }

// Keeps no state but the caller's run: a second 0 opens no second window, and 1 or 4 without a
// window does nothing. Each call, whatever the command, also asks the current progress for a
// cancel.
bool PCModalRun::stepProgress(int command, const QString& title, int& run) {
  ZarvoProgressMgr* progress = ZarvoProgressMgr::sharedInstance();
  if (command == 0 && run == 0) {
    run = progress->beginProgress(ZarvoMainWindow::activeWindow(), 0);
    progress->setCancelEnabled(true);
  } else if (command == 1 && run != 0) {
    progress->setTitle(title);
  } else if (command == 4 && run != 0) {
    // Clears the caller's handle as it ends the window, so a repeated 4 finds 0.
    progress->endProgress(std::exchange(run, 0));
  }
  QVProgressRef current = progress->copyCurrentProgress();
  const bool cancelled = current && QVProgressGetCancel(current);
  if (current) QVProgressRelease(current);
  return cancelled;
}

// Returns at once for a null thread; otherwise the second wait has no limit, so a thread that
// never ends blocks the caller.
void PCModalRun::join(QThread* thread, const QString& job) {
  if (!thread) return;
  if (thread->wait(QDeadlineTimer(kSlowJoinMs))) return;
  LogSlow(job);
  thread->wait();
}

void PCModalRun::joinUntil(const std::function<bool()>& finished, const QString& job) {
  QDeadlineTimer slow(kSlowJoinMs);
  bool logged = false;
  while (!finished()) {
    if (!logged && slow.hasExpired()) {
      LogSlow(job);
      logged = true;
    }
    // Sleeps without handling events, so the calling thread's windows stand still meanwhile.
    QThread::msleep(20);
  }
}
