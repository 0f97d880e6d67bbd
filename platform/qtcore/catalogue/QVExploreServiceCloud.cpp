// What the catalogue service knows of the sync connection: the connection itself and the
// identifiers of catalogue objects that the connection syncs by.
#include <mutex>

#include "QVDevivIzuvara.h"
#include "QVExploreService.h"

void QVExploreService::setDevivIzuvara(QVDevivIzuvara* connection) { fDevivIzuvara = connection; }

QVDevivIzuvara* QVExploreService::devivIzuvara() const { return fDevivIzuvara.load(); }

void QVExploreService::setToolsForFilterFactory(IQVToolsForFilterFactory* factory) {
  if (factory) factory->AddRef();
  CBaseCore* old = nullptr;
  {
    std::unique_lock<std::shared_mutex> hold(fLock);
    old = fToolsForFilterFactory;
    fToolsForFilterFactory = factory;
  }
  if (old) old->Release();
}

IQVToolsForFilterFactory* QVExploreService::toolsForFilterFactory() const {
  std::shared_lock<std::shared_mutex> hold(fLock);
  return static_cast<IQVToolsForFilterFactory*>(fToolsForFilterFactory);
}

void QVExploreService::setGuidForKeyForTesting(const QVExploreKey& key, const QString& guid) {
  std::unique_lock<std::shared_mutex> hold(fLock);
  fGuidsForTesting.append({key, guid});
}
