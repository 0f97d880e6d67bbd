// What the sync connection's stand-in keeps of the start: the objects and callables the
// application lends it, the four switches and the objects it was asked to sync again.
#include <QMutexLocker>

#include "QVDevivIzuvara.h"
#include "QVStandInResults.h"

void QVDevivIzuvara::setExtrasInterface(IQVDevivIzuvaraExtras* extras) {
  QMutexLocker lock(&fLock);
  fHookup.extras = QVRef<IQVDevivIzuvaraExtras>::Retain(extras);
}

void QVDevivIzuvara::setProxyBuilder(ProxyBuilder builder) {
  QMutexLocker lock(&fLock);
  fHookup.hasProxyBuilder = bool(builder);
  fProxyBuilder = std::move(builder);
}

void QVDevivIzuvara::setControlCenter(IQVDevivIzuvaraControlCenter* centre) {
  QMutexLocker lock(&fLock);
  fHookup.controlCenter = centre;
}

void QVDevivIzuvara::unsetControlCenter(IQVDevivIzuvaraControlCenter* centre) {
  QMutexLocker lock(&fLock);
  if (fHookup.controlCenter == centre) fHookup.controlCenter = nullptr;
}

// The lock is held through the call, so a centre that unregisters itself as it is destroyed
// waits for a report under way; the centre never calls back into the engine from these.
void QVDevivIzuvara::reportStatus(const IQVDevivIzuvaraControlCenter::_Status& status) {
  QMutexLocker lock(&fLock);
  fLastStatus = status;
  if (fHookup.controlCenter) fHookup.controlCenter->status(status);
}

void QVDevivIzuvara::reportMessage(const QString& text, int kind) {
  QMutexLocker lock(&fLock);
  if (fHookup.controlCenter) fHookup.controlCenter->message(text, kind);
}

IQVDevivIzuvaraControlCenter::_Status QVDevivIzuvara::lastStatus() const {
  QMutexLocker lock(&fLock);
  return fLastStatus;
}

void QVDevivIzuvara::setMigrator(Migrator migrator) {
  QMutexLocker lock(&fLock);
  fHookup.migrator = std::move(migrator);
}

void QVDevivIzuvara::setToolsForFilterFactory(IQVToolsForFilterFactory* factory) {
  QMutexLocker lock(&fLock);
  fHookup.toolsForFilterFactory = QVRef<IQVToolsForFilterFactory>::Retain(factory);
}

void QVDevivIzuvara::setBlockAI(bool block) {
  QMutexLocker lock(&fLock);
  fHookup.blockAI = block;
}

void QVDevivIzuvara::setSyncPresets(bool sync) {
  QMutexLocker lock(&fLock);
  fHookup.syncPresets = sync;
}

void QVDevivIzuvara::setSyncExtras(bool sync) {
  QMutexLocker lock(&fLock);
  fHookup.syncExtras = sync;
}

void QVDevivIzuvara::setAutoDownloadExtras(bool download) {
  QMutexLocker lock(&fLock);
  fHookup.autoDownloadExtras = download;
}

int QVDevivIzuvara::syncObjectAsync(const QString& objectID, int priority) {
  if (const int forced = QVStandInResults::forced(QStringLiteral("QVDevivIzuvara::syncObjectAsync"))) return forced;
  QMutexLocker lock(&fLock);
  fHookup.syncedObjects.append(objectID + QLatin1Char('/') + QString::number(priority));
  return 0;
}

QVDevivIzuvara::Hookup QVDevivIzuvara::hookupForTesting() const {
  QMutexLocker lock(&fLock);
  return fHookup;
}

void QVDevivIzuvara::resetHookupForTesting() {
  Hookup dropped;
  ProxyBuilder droppedBuilder;
  {
    QMutexLocker lock(&fLock);
    std::swap(dropped, fHookup);
    std::swap(droppedBuilder, fProxyBuilder);
  }
  // The references and callables go outside the lock: their release may call back.
}

void QVDevivIzuvara::setSyncPairs(bool sync) {
  QMutexLocker lock(&fLock);
  fHookup.syncPairs = sync;
}

int QVDevivIzuvara::renameComputer(const QString& name) {
  if (int forced = QVStandInResults::forced(QStringLiteral("QVDevivIzuvara::renameComputer"))) return forced;
  QMutexLocker lock(&fLock);
  fHookup.computerName = name;
  return 0;
}
