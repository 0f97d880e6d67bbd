// What the catalogue service knows of the sync connection: the connection itself and the
// identifiers of catalogue objects that the connection syncs by.
#include <mutex>

#include "QVCoreTypes.h"
#include "QVDevivIzuvara.h"
#include "QVExploreService.h"
#include "QVLog.h"
#include "QVStandInResults.h"

// The pointer is held without a reference, so whoever sets it must set null before the connection
// goes away.
void QVExploreService::setDevivIzuvara(QVDevivIzuvara* connection) { fDevivIzuvara = connection; }

QVDevivIzuvara* QVExploreService::devivIzuvara() const { return fDevivIzuvara.load(); }

// Taking the new reference before dropping the old one keeps a factory alive when it is set again
// over itself. The old one is released after fLock is let go, so a destructor run by that release
// does not run under the lock.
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
  // Lent without a new reference: the next setToolsForFilterFactory may drop the one behind it.
  return static_cast<IQVToolsForFilterFactory*>(fToolsForFilterFactory);
}

int QVExploreService::guidForKey(const QVExploreKey& key, QString* outGuid) const {
  if (!outGuid) {
    QV_LOG_EVENT(kQVResultBadParam);
    return kQVResultBadParam;
  }
  outGuid->clear();
  if (const int forced = QVStandInResults::forced(QStringLiteral("QVExploreService::guidForKey"))) return forced;
  std::shared_lock<std::shared_mutex> hold(fLock);
  // The search runs to the end, so the identifier set last for a key wins.
  for (const auto& [known, guid] : fGuidsForTesting)
    if (known == key) *outGuid = guid;
  return 0;
}

void QVExploreService::setGuidForKeyForTesting(const QVExploreKey& key, const QString& guid) {
  std::unique_lock<std::shared_mutex> hold(fLock);
  fGuidsForTesting.append({key, guid});
}
