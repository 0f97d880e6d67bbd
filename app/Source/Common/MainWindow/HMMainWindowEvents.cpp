// The main window's drag and drop, the file-open queue that holds lists back until the launch
// has finished and no progress runs, and the window's own event handler.
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QMutexLocker>
#include <QThread>
#include <QTimer>

#include "HMConstants.h"
#include "HMMainWindow.h"
#include "HMPlugin.h"
#include "HMPluginMgr.h"
#include "HMUtils.h"
#include "KTZPluginInfo.h"
#include "QVLog.h"
#include "QVNotifyPopupWidget.h"
#include "ZarvoProgressMgr.h"

namespace {

// How long a drop waits before its files are opened: the dragging application gets its answer
// first.
constexpr int kDeferredDropMs = 30;

// Null while no module is current, which the tests below read as no restriction. The pointer
// reaches into the plugin, so it is used at once and not kept.
const KTZPluginInfo* EventsActiveModuleInfo() {
  HMPlugin* plugin = HMPluginMgr::sharedInstance()->curPlugin();
  return plugin ? &plugin->info() : nullptr;
}

bool EventsProgressRunning() { return ZarvoProgressMgr::sharedInstance()->progressRunning(); }

}  // namespace

// Wider than the drop's own test: plain text passes here, while dropEvent goes on only with URLs
// and asks dropAccepted about the module.
bool HMMainWindow::dragEnterAccepted(const KTZPluginInfo* active, const QMimeData* data) {
  if (active && active->pluginID == HMConstants::kQVKTZPluginIDBrowse) return false;
  if (active && active->nonDestructive) return false;
  if (!data) return false;
  return data->hasFormat(QStringLiteral("text/uri-list")) || data->hasFormat(QStringLiteral("text/plain"));
}

bool HMMainWindow::dropAccepted(const KTZPluginInfo* active) {
  return !active || active->pluginID == HMConstants::kQVKTZPluginIDDovraLayers ||
         active->pluginID == HMConstants::kQVKTZPluginIDBrowseLight;
}

QStringList HMMainWindow::droppedPaths(const QList<QUrl>& urls) {
  QStringList paths;
  for (const QUrl& url : urls) {
    const QString path = url.toLocalFile();
    if (path.isEmpty()) continue;
    // Network paths are not opened from a drop.
    if (path.startsWith(QLatin1String("//")) || path.startsWith(QLatin1String("\\\\"))) continue;
    paths.append(path);
  }
  return paths;
}

bool HMMainWindow::canDoExternalOpen() const {
  const KTZPluginInfo* active = EventsActiveModuleInfo();
  return !active || !active->nonDestructive;
}

void HMMainWindow::dragEnterEvent(QDragEnterEvent* event) {
  // Refused first, so that each early return below leaves the drop refused.
  event->ignore();
  if (dragEnterAccepted(EventsActiveModuleInfo(), event->mimeData())) event->acceptProposedAction();
}

void HMMainWindow::dropEvent(QDropEvent* event) {
  event->ignore();
  if (!dropAccepted(EventsActiveModuleInfo())) return;
  const QMimeData* data = event->mimeData();
  if (!data || !data->hasUrls() || data->urls().isEmpty()) return;
  event->acceptProposedAction();
  const QStringList paths = droppedPaths(data->urls());
  if (paths.isEmpty()) return;
  // Kept in the window because the event and its mime data belong to the drag and may be gone when
  // the timer fires.
  mDroppedFiles = paths;
  QTimer::singleShot(kDeferredDropMs, this, &HMMainWindow::deferredDropEvent);
}

void HMMainWindow::deferredDropEvent() {
  bringToFront();
  const QStringList files = mDroppedFiles;
  fileOpenSlot(files);
}

void HMMainWindow::fileOpenSlot(const QStringList& files) {
  // Another thread only queues: the launch flag, the progress state and the timer belong to
  // the window's thread.
  const bool windowThread = QThread::currentThread() == thread();
  // The thread test stands first: && stops there on another thread, before the launch flag and the
  // progress state are read.
  if (windowThread && mLaunched && !EventsProgressRunning()) {
    fileOpenImpl(files);
    return;
  }
  {
    QMutexLocker lock(&mPendingFilesLock);
    mPendingFiles.append(files);
  }
  // Starting a running timer restarts its wait, so lists that arrive close together are gathered
  // and opened in one go. A QTimer can only be started from its own thread, hence the queued call
  // otherwise.
  if (windowThread)
    mOpenFileTimer.start(kOpenFileTimerMs);
  else
    QMetaObject::invokeMethod(&mOpenFileTimer, "start", Qt::QueuedConnection, Q_ARG(int, kOpenFileTimerMs));
}

void HMMainWindow::onFileOpenTimer() {
  if (EventsProgressRunning() || !mLaunched) {
    mOpenFileTimer.start(kOpenFileTimerMs);
    return;
  }
  QStringList files;
  {
    QMutexLocker lock(&mPendingFilesLock);
    // Taken whole under the lock and opened after it is released, so a thread that queues more
    // files does not wait for the opening.
    files.swap(mPendingFiles);
  }
  if (!files.isEmpty()) fileOpenImpl(files);
}

QStringList HMMainWindow::pendingFiles() const {
  QMutexLocker lock(&mPendingFilesLock);
  return mPendingFiles;
}

// The masks show while J is held: the press turns one on, the release off. Auto-repeat is skipped,
// as it would switch the mask over and over. J alone is clipping, Shift+J focus peaking; Ctrl+J
// does nothing here.
bool HMMainWindow::HandleMaskKey(QKeyEvent* event, bool pressed) {
  if (event->key() != Qt::Key_J || event->isAutoRepeat()) return false;
  const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
  if (modifiers == Qt::NoModifier) {
    enableClippingMask(pressed);
    return true;
  }
  if (modifiers == Qt::ShiftModifier) {
    enableFocusPeakingMask(pressed);
    return true;
  }
  return false;
}

bool HMMainWindow::event(QEvent* event) {
  const QEvent::Type type = event->type();
  switch (type) {
    case QEvent::MouseButtonRelease:
    case QEvent::NonClientAreaMouseButtonRelease:
      EndWindowDrag();
      break;
    case QEvent::KeyPress:
      // The result is not used: the key still goes on to the base class.
      HandleMaskKey(static_cast<QKeyEvent*>(event), true);
      break;
    case QEvent::KeyRelease:
      HandleMaskKey(static_cast<QKeyEvent*>(event), false);
      break;
    case QEvent::Close:
      // A close while a progress runs is refused: neither the base class nor closeEvent sees it.
      if (EventsProgressRunning()) {
        event->ignore();
        if (quitAskedBySignal()) closeAfterProgress();
        return false;
      }
      break;
    default:
      if (type == QVNotifyPopupEvent::eventType()) {
        auto* popup = static_cast<QVNotifyPopupEvent*>(event);
        QVNotifyPopupWidget::showMessage(popup->parentWidget(), popup->message());
      }
      break;
  }
  return ZarvoMainWindow::event(event);
}

void HMMainWindow::closeAfterProgress() {
  // One waiting timer is enough, however often the close is refused.
  if (mSignalCloseWaiting) return;
  mSignalCloseWaiting = true;
  QVLogUTF8("Quit at a signal: waiting for the running progress to end.\n");
  auto* retry = new QTimer(this);
  retry->setInterval(100);
  connect(retry, &QTimer::timeout, this, [this, retry] {
    // The timer keeps running: a progress that ends after 250 ms is noticed at the third look, at
    // about 300 ms.
    if (EventsProgressRunning()) return;
    retry->deleteLater();
    // Cleared before close(), which passes through event() again: if a new progress refuses it
    // there, another wait can begin.
    mSignalCloseWaiting = false;
    close();
  });
  retry->start();
}
