// The sidecar question: decided by the settings or the folder's remembered answer where it can
// be, else asked on the main thread in a message box.
#include "HMSidecarUpdateDialog.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDateTime>
#include <QFileInfo>
#include <QPushButton>
#include <QThread>

#include <mutex>

#include "HMNDSidecarPathResolver.h"
#include "HMSettings.h"
#include "HMUtils.h"
#include "QVExploreService.h"
#include "QVLog.h"
#include "QVNDService.h"
#include "QVProcess.h"
#include "QVStandInJournal.h"
#include "ZarvoMainWindow.h"
#include "ZarvoMessageBox.h"
#include "ZarvoProgressMgr.h"

// Settles what becomes of a photo whose sidecar differs from its local settings, on whichever
// thread finds it. settleConflict gets an answer from runOnMainThread and carries it out through
// QVNDService. runOnMainThread tries the always-update setting, then the browse hooks' folder
// check and remembered answer, and last the message box: directly on the main thread, through the
// blocking runDialog signal from a worker. run hands the answer to the remember hook, where later
// calls find it through remembered. Until initialize has made the dialog object, no question is
// asked.
HMSidecarUpdateDialog* HMSidecarUpdateDialog::sDialog = nullptr;
QMutex HMSidecarUpdateDialog::sDialogMutex;

namespace {

// How long the question waits for another window or a progress to leave the screen.
constexpr qint64 kSidecarAskWaitMs = 100;

// Held just while the hooks are copied in or out; no hook runs under it.
std::mutex gSidecarHooksLock;
HMSidecarUpdateDialog::BrowseHooks gSidecarHooks;  // guarded by gSidecarHooksLock

// Returns a copy so that hooks run after the lock is released: a hook that called setBrowseHooks
// would otherwise deadlock on this non-recursive mutex.
HMSidecarUpdateDialog::BrowseHooks SidecarHooks() {
  std::lock_guard<std::mutex> lock(gSidecarHooksLock);
  return gSidecarHooks;
}

void SidecarAskTrace(const QString& name, const char* answer) {
  if (HMUtils::startupTraceEnabled())
    HMUtils::extraLoggingForStartupCrash(QStringLiteral("sidecar: ask %1 %2").arg(name, QLatin1String(answer)));
}

}  // namespace

void HMSidecarUpdateDialog::initialize(QObject* parent) {
  QVStandInJournal::started(QStringLiteral("HMSidecarUpdateDialog"), QStringLiteral("HMSidecarUpdateDialog::initialize"));
  // A repeated call keeps the first object and its parent.
  if (!sDialog) sDialog = new HMSidecarUpdateDialog(parent);
}

void HMSidecarUpdateDialog::setBrowseHooks(BrowseHooks hooks) {
  std::lock_guard<std::mutex> lock(gSidecarHooksLock);
  gSidecarHooks = std::move(hooks);
}

// The slot runs in the thread this object lives in, so it must be made on the main thread.
// Emitting runDialog from that same thread would deadlock, hence the direct call to run there.
HMSidecarUpdateDialog::HMSidecarUpdateDialog(QObject* parent) : QObject(parent) {
  setObjectName(QStringLiteral("HMSidecarUpdateDialog"));
  // A worker that asks waits until the main thread has asked.
  connect(this, &HMSidecarUpdateDialog::runDialog, this, &HMSidecarUpdateDialog::onRunDialog,
          Qt::BlockingQueuedConnection);
}

// True does not promise a choice: both flags may be false, which settleConflict takes as nothing
// to do. Some returns leave the flags as they came in, so the caller sets them to false first.
bool HMSidecarUpdateDialog::runOnMainThread(const QVQtPath& path, bool& useLocal, bool& updateFromSidecar) {
  const bool mainThread = QVProcessGetIsMainThread();
  const qint64 start = QDateTime::currentMSecsSinceEpoch();
  Params params;
  params.name = path.baseName();
  // Tested before sDialog, so the setting holds even when there is no dialog object.
  if (HMSettings::sharedInstance()->alwaysUpdateFromSidecar()) {
    updateFromSidecar = true;
    SidecarAskTrace(params.name, "sidecar (always)");
    return true;
  }
  if (!sDialog) {
    useLocal = false;
    updateFromSidecar = false;
    return true;
  }
  const BrowseHooks hooks = SidecarHooks();
  QVExploreKey folder;
  if (hooks.folderInView) {
    QVExploreService* catalogue = QVExploreService::sharedInstance();
    // The key is that of the photo's folder: for /a/b/c.jpg it is looked up from /a/b. A missing
    // catalogue counts as 1063.
    const int rc = catalogue ? catalogue->keyFromPath(QVQtPath(QFileInfo(path.path()).absolutePath(), true), &folder) : 1063;
    if (rc != 0) {
      if (rc != 1007) QVLogEvent(rc, __FILE__, __LINE__);
      return true;
    }
    // An invalid key with rc 0 skips this check and goes on to the remembered answer.
    if (folder.isValid() && !hooks.folderInView(folder)) return false;
    bool rememberedLocal = false, rememberedSidecar = false;
    if (hooks.remembered) hooks.remembered(rememberedLocal, rememberedSidecar);
    if (rememberedLocal || rememberedSidecar) {
      useLocal = rememberedLocal;
      updateFromSidecar = rememberedSidecar;
      SidecarAskTrace(params.name, rememberedLocal ? "local (remembered)" : "sidecar (remembered)");
      return true;
    }
  }
  {
    // The lock ends with this block because the main-thread branch below takes it again, and
    // QMutex is not recursive by default.
    QMutexLocker hold(&sDialogMutex);
    sDialog->fFolder = folder;
  }
  // Never over another window or a progress: asked again later.
  const auto busy = [] {
    ZarvoProgressMgr* progress = ZarvoProgressMgr::sharedInstance();
    return QApplication::activeModalWidget() != nullptr || (progress && progress->progressRunning());
  };
  while (busy()) {
    // Time runs from the function's entry, so the folder lookup uses part of it. While the screen
    // is held, 100 ms elapsed still tries again and 101 gives up, which settleConflict reports as
    // 1007.
    if (QDateTime::currentMSecsSinceEpoch() - start > kSidecarAskWaitMs) return false;
    QThread::yieldCurrentThread();
  }
  if (mainThread) {
    QMutexLocker hold(&sDialogMutex);
    sDialog->run(params.name, params.useLocal, params.updateFromSidecar, params.applyToAll);
  } else {
    params.pending = true;
    // params is on this stack; its address can be passed because the emit returns after
    // onRunDialog has finished. sDialogMutex is not held here: the main thread may itself be
    // waiting for it.
    emit sDialog->runDialog(&params);
  }
  useLocal = params.useLocal;
  updateFromSidecar = params.updateFromSidecar;
  return true;
}

int HMSidecarUpdateDialog::settleConflict(const QString& photoPath, bool& changed) {
  changed = false;
  bool useLocal = false, fromSidecar = false;
  if (!runOnMainThread(QVQtPath(photoPath), useLocal, fromSidecar)) return 1007;
  // No side chosen: nothing is written and the caller sees success.
  if (!useLocal && !fromSidecar) return 0;
  QVExploreService* catalogue = QVExploreService::sharedInstance();
  QString guid;
  if (const int rc = catalogue ? catalogue->guidFromPath(QVQtPath(photoPath), &guid) : 1063) return rc;
  if (guid.isEmpty()) return 0;
  QVNDService* settings = QVNDService::sharedInstance();
  if (useLocal) return settings->writeSidecar(guid);
  const int rc = settings->updateFromSidecar(guid, HMNDSidecarPathResolver::sidecarPathFor(photoPath),
                                             QStringLiteral("HMSidecarUpdateDialog"));
  // Not a sidecar that can be taken: the local settings stay, written beside the photo (the file
  // there is kept aside first).
  if (rc == 1001 || rc == 1006 || rc == 1020) return settings->writeSidecar(guid);
  // Set just for a sidecar really taken: the fallback write above leaves changed false even when
  // it returns 0.
  changed = rc == 0;
  return rc;
}

// The asking worker is blocked meanwhile, so params needs no lock.
void HMSidecarUpdateDialog::onRunDialog(Params* params) {
  run(params->name, params->useLocal, params->updateFromSidecar, params->applyToAll);
  params->pending = false;
}

void HMSidecarUpdateDialog::run(const QString& name, bool& useLocal, bool& updateFromSidecar, bool& applyToAll) {
  // Read again, as the setting may have been switched on since runOnMainThread looked; then no box
  // appears and the remember hook is not called.
  if (HMSettings::sharedInstance()->alwaysUpdateFromSidecar()) {
    updateFromSidecar = true;
    return;
  }
  ZarvoMessageBox box(name, tr("Update %1").arg(name), ZarvoMainWindow::activeWindow());
  box.setObjectName(QStringLiteral("HMSidecarUpdateDialog"));
  box.setInformativeText(
      tr("Changes to this photo's metadata or settings have been detected in its sidecar file. Do you want to use "
         "the settings from the sidecar or update the sidecar file to match the local settings?"));
  QPushButton* fromSidecar = box.addButton(tr("Update from Sidecar"), QMessageBox::AcceptRole);
  QPushButton* local = box.addButton(tr("Use Local Settings"), QMessageBox::AcceptRole);
  box.setDefaultButton(fromSidecar);
  auto* all = new QCheckBox(tr("Apply to All"));
  // The box takes ownership of the check box, so its state is read while box still exists.
  box.setCheckBox(all);
  // The trace names where its buttons and check box lie in the box (x y width height), for the
  // program tests' clicks.
  if (HMUtils::startupTraceEnabled())
    QMetaObject::invokeMethod(
        &box,
        [&box, fromSidecar, local, all] {
          // Queued, so this runs in the event loop of exec, after the box is shown.
          HMUtils::extraLoggingForStartupCrash(QStringLiteral("dialog: shown HMSidecarUpdateDialog"));
          for (const QWidget* control : {static_cast<const QWidget*>(fromSidecar), static_cast<const QWidget*>(local),
                                         static_cast<const QWidget*>(all)}) {
            const QPoint at = control->mapTo(&box, QPoint(0, 0));
            const QString text = qobject_cast<const QAbstractButton*>(control)->text();
            HMUtils::extraLoggingForStartupCrash(QStringLiteral("sidecar: control %1 %2 %3 %4 %5")
                                                     .arg(text)
                                                     .arg(at.x())
                                                     .arg(at.y())
                                                     .arg(control->width())
                                                     .arg(control->height()));
          }
        },
        Qt::QueuedConnection);
  box.exec();
  // Both buttons have AcceptRole, so the button pointer tells them apart, not the role. If neither
  // matches, both flags stay as they were.
  if (box.clickedButton() == local) useLocal = true;
  else if (box.clickedButton() == fromSidecar) updateFromSidecar = true;
  applyToAll = all->isChecked();
  SidecarAskTrace(name, useLocal ? "local" : (updateFromSidecar ? "sidecar" : "none"));
  const BrowseHooks hooks = SidecarHooks();
  if (hooks.remember) {
    // Without Apply to All the hook gets false, false, which runOnMainThread reads as nothing
    // remembered.
    if (applyToAll) hooks.remember(useLocal, updateFromSidecar);
    else hooks.remember(false, false);
  }
}
