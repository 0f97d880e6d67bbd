// The catalogue listener that gives arriving photos their camera's default preset.
#include "HMPerCameraDefaultsListener.h"

#include <QMutex>
#include <QMutexLocker>

#include "HMPerCameraDefaultSettings.h"
#include "HMSetPerCameraDefaultsCmd.h"
#include "QVLog.h"

namespace {
// How long the catalogue gathers changes before the listener hears them.
constexpr int kCameraDefaultsInterval = 250;

QMutex& ListenerLock() {
  static QMutex lock;
  return lock;
}
HMPerCameraDefaultsListener*& Listening() {
  static HMPerCameraDefaultsListener* listener = nullptr;
  return listener;
}
}  // namespace

void HMPerCameraDefaultsListener::start() {
  QMutexLocker locker(&ListenerLock());
  QVExploreService* catalogue = QVExploreService::sharedInstance();
  if (Listening() || !catalogue) return;
  Listening() = new HMPerCameraDefaultsListener();
  catalogue->addListener(Listening(), kCameraDefaultsInterval);
}

void HMPerCameraDefaultsListener::stop() {
  HMPerCameraDefaultsListener* listener = nullptr;
  {
    QMutexLocker locker(&ListenerLock());
    listener = Listening();
    Listening() = nullptr;
  }
  if (!listener) return;
  if (QVExploreService* catalogue = QVExploreService::sharedInstance()) catalogue->removeListener(listener);
  listener->Release();
}

bool HMPerCameraDefaultsListener::isListening() {
  QMutexLocker locker(&ListenerLock());
  return Listening() != nullptr;
}

void HMPerCameraDefaultsListener::message(const QList<_QVExploreServiceChange>& changes) {
  fLastApplied = 0;
  if (!HMPerCameraDefaultSettings::sharedInstance()->isFeatureEnabled()) return;
  HMSetPerCameraDefaultsCmd command;
  for (const _QVExploreServiceChange& change : changes) {
    if (change.kind != _QVExploreServiceChange::kAdded || !QVExploreService::isPhotoAnalog(change.itemType)) continue;
    for (const QVExploreKey& key : change.keys) {
      // A photo with settings of its own (a sidecar's, a copy's) is left alone by the command.
      bool applied = false;
      const int result = command.setPerCameraDefaults(key, applied, nullptr);
      if (result != 0 && result != 1007 && result != 1016) QVLogEvent(result, __FILE__, __LINE__);
      if (applied) ++fLastApplied;
    }
  }
}
