// The catalogue service's volume listeners and its look for new volumes.
#include <QList>
#include <QMutex>
#include <QMutexLocker>
#include <atomic>

#include "QVExploreService.h"

namespace {

// The service is one per process: its listeners live beside it.
QMutex gExploreSourcesLock;
QList<IQVExploreDataSourceOnlineListener*> gExploreSourcesListeners;
std::atomic<int> gExploreSourcesLookups{0};

}  // namespace

void QVExploreService::addDataSourceStateListener(IQVExploreDataSourceOnlineListener* listener) {
  QMutexLocker lock(&gExploreSourcesLock);
  if (listener && !gExploreSourcesListeners.contains(listener)) gExploreSourcesListeners.append(listener);
}

void QVExploreService::removeDataSourceStateListener(IQVExploreDataSourceOnlineListener* listener) {
  QMutexLocker lock(&gExploreSourcesLock);
  gExploreSourcesListeners.removeAll(listener);
}

int QVExploreService::dataSourceStateListenerCount() const {
  QMutexLocker lock(&gExploreSourcesLock);
  return int(gExploreSourcesListeners.size());
}

void QVExploreService::notifyDataSource(const QVQtPath& path, bool online) {
  // Told under the lock, so a listener being removed is never called after its removal.
  QMutexLocker lock(&gExploreSourcesLock);
  for (IQVExploreDataSourceOnlineListener* listener : gExploreSourcesListeners) {
    if (online)
      listener->dataSourceOnline(path);
    else
      listener->dataSourceOffline(path);
  }
}

void QVExploreService::lookForNewSources() { ++gExploreSourcesLookups; }

int QVExploreService::lookForNewSourcesCount() const { return gExploreSourcesLookups.load(); }
