// The listener of catalogued volumes, and the window's sleep and wake.
#include "HMMainWindowVolumeChangeListener.h"

#include "HMApplication.h"
#include "HMMainWindow.h"
#include "QVCoreViewController.h"

// Passes the catalogue service's volume notices on as the application's deviceConfigChanged
// signal. A notice may arrive on any thread, so it only emits a signal, and the queued connection
// runs the slot in the thread this object lives in. The main window's sleep and wake calls are
// handed to its controllers here too.
HMMainWindowVolumeChangeListener::HMMainWindowVolumeChangeListener() {
  if (QVExploreService* service = QVExploreService::sharedInstanceAddRef()) {
    service->addDataSourceStateListener(this);
    service->Release();
  }
  connect(this, &HMMainWindowVolumeChangeListener::backToMainThreadSignal, this,
          &HMMainWindowVolumeChangeListener::onBackToMainThreadSlot, Qt::QueuedConnection);
  onLookForNewSourcesTimer();
}

HMMainWindowVolumeChangeListener::~HMMainWindowVolumeChangeListener() {
  disconnect(this, &HMMainWindowVolumeChangeListener::backToMainThreadSignal, this,
             &HMMainWindowVolumeChangeListener::onBackToMainThreadSlot);
  // The reference taken here is given back by Release(), as in the constructor; an early return
  // between the two would leak it.
  if (QVExploreService* service = QVExploreService::sharedInstanceAddRef()) {
    service->removeDataSourceStateListener(this);
    service->Release();
  }
}

void HMMainWindowVolumeChangeListener::dataSourceOnline(const QVQtPath&) { emit backToMainThreadSignal(); }

void HMMainWindowVolumeChangeListener::dataSourceOffline(const QVQtPath&) { emit backToMainThreadSignal(); }

void HMMainWindowVolumeChangeListener::onBackToMainThreadSlot() {
  // If the application object is of another type, the cast gives null and the notice is dropped.
  if (auto* app = qobject_cast<HMApplication*>(QCoreApplication::instance())) emit app->deviceConfigChanged();
}

void HMMainWindowVolumeChangeListener::onLookForNewSourcesTimer() {
  if (QVExploreService* service = QVExploreService::sharedInstance()) service->lookForNewSources();
}

void HMMainWindow::onComputerSleep() {
  if (mPreviewCtrlr) mPreviewCtrlr->onComputerSleep();
  if (mNavCtrlr) mNavCtrlr->onComputerSleep();
}

void HMMainWindow::onComputerWake() {
  if (mPreviewCtrlr) mPreviewCtrlr->onComputerWake();
  if (mNavCtrlr) mNavCtrlr->onComputerWake();
}
