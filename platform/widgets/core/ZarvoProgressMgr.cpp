// The progress manager: runs on a stack under one lock, their ends latched by removal (an
// ended run is simply gone, so a loop that starts late returns at once), and every window
// change made on the user-interface thread.
#include "ZarvoProgressMgr.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>
#include <QTimer>
#include <QWidget>

#include "QVQtCF.h"
#include "ZarvoProgressDialog.h"

ZarvoProgressMgr* ZarvoProgressMgr::sharedInstance() {
  static ZarvoProgressMgr* const instance = [] {
    auto* mgr = new ZarvoProgressMgr;
    // Ends queued from workers must run where the windows live.
    if (QCoreApplication* app = QCoreApplication::instance()) mgr->moveToThread(app->thread());
    return mgr;
  }();
  return instance;
}

ZarvoProgressMgr::ZarvoProgressMgr() = default;

bool ZarvoProgressMgr::onUserInterfaceThread() const { return QThread::currentThread() == thread(); }

ZarvoProgressMgr::Run* ZarvoProgressMgr::find(int handle) {
  if (fRuns.empty()) return nullptr;
  if (handle == 0) return &fRuns.back();
  for (Run& run : fRuns)
    if (run.handle == handle) return &run;
  return nullptr;
}

void ZarvoProgressMgr::setTitle(const QString& title) {
  int current = 0;
  {
    std::lock_guard<std::mutex> lock(fLock);
    fTitle = title;
    if (Run* run = find(0)) {
      run->title = title;
      current = run->handle;
    }
  }
  if (current && onUserInterfaceThread()) {
    auto it = fWindows.find(current);
    if (it != fWindows.end() && it->second) it->second->setTitle(title);
  }
}

QString ZarvoProgressMgr::title() const {
  std::lock_guard<std::mutex> lock(fLock);
  return fTitle;
}

int ZarvoProgressMgr::delay() const {
  std::lock_guard<std::mutex> lock(fLock);
  return fDelay;
}

void ZarvoProgressMgr::setDelay(int milliseconds) {
  std::lock_guard<std::mutex> lock(fLock);
  fDelay = milliseconds < 0 ? 0 : milliseconds;
}

int ZarvoProgressMgr::beginProgress(QWidget* parent, int type) {
  QVProgressRef progress = QVProgressCreate();
  std::lock_guard<std::mutex> lock(fLock);
  Run run;
  run.handle = fNextHandle++;
  run.parent = parent;
  run.type = type;
  run.title = fTitle;
  run.progress = progress;
  // Set before anyone can announce on it; the refcon names the run, so an announcement after
  // the run has ended finds nothing to refresh.
  QVProgressSetCB(progress, &ZarvoProgressMgr::ProgressCallback, this);
  QVProgressSetRefcon(progress, run.handle);
  fRuns.push_back(run);
  return run.handle;
}

void ZarvoProgressMgr::setCancelEnabled(bool enabled) { setCancelFlag(&Run::cancelEnabled, enabled); }

void ZarvoProgressMgr::setCancelVisible(bool visible) { setCancelFlag(&Run::cancelVisible, visible); }

void ZarvoProgressMgr::setCancelFlag(bool Run::*flag, bool value) {
  int current = 0;
  bool shown = false;
  {
    std::lock_guard<std::mutex> lock(fLock);
    Run* run = find(0);
    if (!run) return;
    run->*flag = value;
    current = run->handle;
    shown = run->cancelEnabled && run->cancelVisible;
  }
  if (onUserInterfaceThread()) {
    auto it = fWindows.find(current);
    if (it != fWindows.end() && it->second) it->second->setCancelShown(shown);
  }
}

void ZarvoProgressMgr::runProgress(int handle) { run(handle, false, nullptr); }

void ZarvoProgressMgr::runProgressIndeterminate(const QString& title, int handle) {
  if (handle == 0 && !progressRunning()) handle = beginProgress(nullptr, 0);
  run(handle, true, &title);
}

void ZarvoProgressMgr::run(int handle, bool indeterminate, const QString* title) {
  if (!onUserInterfaceThread()) {
    qWarning("ZarvoProgressMgr: a progress loop runs only on the user-interface thread");
    return;
  }
  QEventLoop loop;
  int delay = 0;
  {
    std::lock_guard<std::mutex> lock(fLock);
    Run* run = find(handle);
    if (!run) return;  // ended already: the end is latched
    handle = run->handle;
    run->indeterminate = indeterminate;
    if (title) run->title = *title;
    delay = fDelay;
    // Registered under the lock that an end takes to remove the run, so an end from a worker
    // either came before (and we returned above) or finds this loop when its queued call runs.
    fLoops[handle] = &loop;
  }
  QTimer showTimer;
  showTimer.setSingleShot(true);
  connect(&showTimer, &QTimer::timeout, this, [this, handle] { showWindow(handle); });
  showTimer.start(delay);
  loop.exec();
  fLoops.erase(handle);
  auto it = fWindows.find(handle);
  if (it != fWindows.end()) {
    delete it->second.data();  // none of its own code is on the stack once the loop has returned
    fWindows.erase(it);
  }
}

void ZarvoProgressMgr::endProgress(int handle) {
  QVProgressRef progress = nullptr;
  {
    std::lock_guard<std::mutex> lock(fLock);
    Run* run = find(handle);
    if (!run) return;
    handle = run->handle;
    progress = run->progress;
    fRuns.erase(fRuns.begin() + (run - fRuns.data()));
    fRefreshPosted.erase(handle);
  }
  QVProgressRelease(progress);
  if (onUserInterfaceThread())
    finishRun(handle);
  else
    QMetaObject::invokeMethod(this, "finishRun", Qt::QueuedConnection, Q_ARG(int, handle));
}

void ZarvoProgressMgr::finishRun(int handle) {
  auto loop = fLoops.find(handle);
  if (loop != fLoops.end()) loop->second->quit();
  auto window = fWindows.find(handle);
  if (window != fWindows.end() && window->second) window->second->hide();
}

void ZarvoProgressMgr::showWindow(int handle) {
  QWidget* parent = nullptr;
  QString title;
  bool cancelShown = false;
  bool indeterminate = false;
  {
    std::lock_guard<std::mutex> lock(fLock);
    Run* run = find(handle);
    if (!run || run->handle != handle || !fLoops.count(handle)) return;
    parent = run->parent;
    title = run->title;
    cancelShown = run->cancelEnabled && run->cancelVisible;
    indeterminate = run->indeterminate;
  }
  auto* window = new ZarvoProgressDialog(parent);
  window->setAttribute(Qt::WA_DeleteOnClose, false);
  window->setTitle(title);
  window->setIndeterminate(indeterminate);
  window->setCancelShown(cancelShown);
  connect(window, &ZarvoProgressDialog::canceled, this, [this, handle] { cancelRun(handle); });
  fWindows[handle] = window;
  refreshWindow(handle);
  window->show();
}

void ZarvoProgressMgr::refreshWindow(int handle) {
  QString stage;
  int value = 0;
  int count = 0;
  {
    std::lock_guard<std::mutex> lock(fLock);
    fRefreshPosted.erase(handle);
    Run* run = find(handle);
    if (!run || run->handle != handle) return;
    stage = run->stageName;
    value = QVProgressGetStageValue(run->progress);
    count = QVProgressGetStageCount(run->progress);
  }
  auto it = fWindows.find(handle);
  if (it != fWindows.end() && it->second) it->second->setStage(stage, value, count);
}

void ZarvoProgressMgr::cancelRun(int handle) {
  QVProgressRef progress = nullptr;
  {
    std::lock_guard<std::mutex> lock(fLock);
    Run* run = find(handle);
    if (!run || run->handle != handle) return;
    progress = run->progress;
    QVProgressRetain(progress);
  }
  // Outside the lock: the progress object's cancel callbacks are the job's own code.
  QVProgressSetCancel(progress, true);
  QVProgressRelease(progress);
}

int ZarvoProgressMgr::ProgressCallback(QVProgressRef progress, QVProgressCmdType command) {
  auto* mgr = static_cast<ZarvoProgressMgr*>(QVProgressGetContext(progress));
  if (command == kQVProgressBeginStage || command == kQVProgressUpdateStage || command == kQVProgressEndStage) {
    const int handle = static_cast<int>(QVProgressGetRefcon(progress));
    // Read here, on the thread that named the stage, before another stage can replace it.
    QString name;
    if (command == kQVProgressBeginStage) name = QVQtCF::toQString(QVProgressGetStageName(progress));
    bool post = false;
    {
      std::lock_guard<std::mutex> lock(mgr->fLock);
      Run* run = mgr->find(handle);
      if (run && run->handle == handle && command == kQVProgressBeginStage) run->stageName = name;
      // One refresh on its way per run at a time: a job that announces a million steps costs
      // the user-interface thread a refresh per turn of its loop, not a million.
      post = run && run->handle == handle && mgr->fRefreshPosted.insert(handle).second;
    }
    if (post) QMetaObject::invokeMethod(mgr, "refreshWindow", Qt::QueuedConnection, Q_ARG(int, handle));
  }
  return QVProgressGetCancel(progress) ? kQVResultCancelled : kQVResultOK;
}

int ZarvoProgressMgr::beginStage(int stage, const QString& name, int count) {
  QVProgressRef progress = copyCurrentProgress();
  if (!progress) return kQVResultOK;
  QVQtCF::Ref<CFStringRef> text(QVQtCF::createString(name));
  const int result = QVProgressDoProgressBeginStage(progress, stage, text.get(), count);
  QVProgressRelease(progress);
  return result;
}

void ZarvoProgressMgr::setStageName(const QString& name) {
  int handle = 0;
  bool post = false;
  {
    std::lock_guard<std::mutex> lock(fLock);
    Run* run = find(0);
    if (!run) return;
    run->stageName = name;
    handle = run->handle;
    post = fRefreshPosted.insert(handle).second;
  }
  if (post) QMetaObject::invokeMethod(this, "refreshWindow", Qt::QueuedConnection, Q_ARG(int, handle));
}

bool ZarvoProgressMgr::progressRunning() const {
  std::lock_guard<std::mutex> lock(fLock);
  return !fRuns.empty();
}

QVProgressRef ZarvoProgressMgr::copyCurrentProgress() const {
  std::lock_guard<std::mutex> lock(fLock);
  if (fRuns.empty()) return nullptr;
  QVProgressRetain(fRuns.back().progress);
  return fRuns.back().progress;
}

QWidget* ZarvoProgressMgr::progressWindow(int handle) const {
  if (handle == 0) {
    std::lock_guard<std::mutex> lock(fLock);
    if (fRuns.empty()) return nullptr;
    handle = fRuns.back().handle;
  }
  auto it = fWindows.find(handle);
  return it != fWindows.end() ? it->second.data() : nullptr;
}
