// The sync connection's stand-in.
#include "QVDevivIzuvara.h"

#include <QMutexLocker>

#include "QVStandInJournal.h"
#include "QVStandInResults.h"

namespace {

// A function-local static is built on first use, and C++ makes that thread-safe. The folder name
// is shared by static methods, which have no instance and so cannot use fLock.
QMutex& datastoreNameLock() {
  static QMutex lock;
  return lock;
}

// Hands out a reference to the shared string, so a caller must hold datastoreNameLock() for as
// long as it uses it.
QString& datastoreNameValue() {
  static QString name = QStringLiteral("CloudSync");
  return name;
}

}  // namespace

QVDevivIzuvara* QVDevivIzuvara::sharedInstance() {
  static QVDevivIzuvara connection;
  return &connection;
}

QString QVDevivIzuvara::getDatastoreName() {
  QMutexLocker lock(&datastoreNameLock());
  // The returned copy is made before the locker is destroyed, so the caller's string is unaffected
  // by a later rename.
  return datastoreNameValue();
}

bool QVDevivIzuvara::isEnabled() const {
  QMutexLocker lock(&fLock);
  return fEnabled;
}

int QVDevivIzuvara::storeExtra(const _QVDevivIzuvaraExtraParams& params) {
  // Any non-zero forced result ends the call before the record is kept; 0 means nothing is forced.
  // The lookup runs before fLock is taken, so the lock covers only the list.
  if (int forced = QVStandInResults::forced(QStringLiteral("QVDevivIzuvara::storeExtra"))) return forced;
  QMutexLocker lock(&fLock);
  fExtras.append(params);
  return 0;
}

int QVDevivIzuvara::deleteExtra(const _QVDevivIzuvaraExtraParams& params) {
  if (int forced = QVStandInResults::forced(QStringLiteral("QVDevivIzuvara::deleteExtra"))) return forced;
  QMutexLocker lock(&fLock);
  // Deletions go to a list of their own and fExtras is left alone: an extra that is stored and
  // then deleted appears in both lists. Repeated calls add repeated records.
  fDeletedExtras.append(params);
  return 0;
}

bool QVDevivIzuvara::syncsExtras() const {
  QMutexLocker lock(&fLock);
  return fHookup.syncExtras;
}

QList<_QVDevivIzuvaraExtraParams> QVDevivIzuvara::deletedExtrasForTesting() const {
  QMutexLocker lock(&fLock);
  return fDeletedExtras;
}

void QVDevivIzuvara::setDatastoreNameForTesting(const QString& name) {
  QMutexLocker lock(&datastoreNameLock());
  datastoreNameValue() = name;
}

void QVDevivIzuvara::setEnabledForTesting(bool enabled) {
  QMutexLocker lock(&fLock);
  fEnabled = enabled;
}

QList<_QVDevivIzuvaraExtraParams> QVDevivIzuvara::storedExtrasForTesting() const {
  QMutexLocker lock(&fLock);
  return fExtras;
}

int QVDevivIzuvara::startup(QVExploreService*, QVNDService*) {
  return QVStandInJournal::started("QVDevivIzuvara", "QVDevivIzuvara::startup");
}

int QVDevivIzuvara::initialize(QVBackgroundTaskMgr*, IQVDevivIzuvaraConfig* config, bool& outFlag) {
  // Set ahead of the forced-result check, so the caller reads a defined value even when the call
  // fails.
  outFlag = false;
  if (const int forced = QVStandInResults::forced("QVDevivIzuvara::initialize")) return forced;
  QMutexLocker lock(&fLock);
  // Only the address is kept, so the configuration must outlive its use here. A forced failure
  // returns earlier and leaves the previous address in place.
  fHookup.config = config;
  return 0;
}

void QVDevivIzuvara::loginAsync() {}

bool QVDevivIzuvara::isSyncActive() const {
  QMutexLocker lock(&fLock);
  return fSyncActive;
}

bool QVDevivIzuvara::editableProxyAvailable(const QString& guid) const {
  QMutexLocker lock(&fLock);
  // value() gives a default pair, false and false, for an unknown guid and adds no entry, which
  // operator[] on a non-const map would do. The first member is the editable preview, the second
  // the original.
  return fAvailable.value(guid).first;
}

bool QVDevivIzuvara::originalAvailable(const QString& guid) const {
  QMutexLocker lock(&fLock);
  return fAvailable.value(guid).second;
}

void QVDevivIzuvara::setSyncActiveForTesting(bool active) {
  QMutexLocker lock(&fLock);
  fSyncActive = active;
}

void QVDevivIzuvara::setAvailableForTesting(const QString& guid, bool editable, bool original) {
  QMutexLocker lock(&fLock);
  // An empty guid is the signal to clear the map and is never stored as a key; the two flags are
  // then ignored. For any other guid, insert replaces the earlier pair.
  if (guid.isEmpty())
    fAvailable.clear();
  else
    fAvailable.insert(guid, {editable, original});
}

// Each call takes and releases fLock itself. The mutex is not recursive, so this must not be
// called with fLock held. The two answers may come from different moments if another thread
// changes a flag between them.
bool QVDevivIzuvara::canPublish() const { return isEnabled() && isSyncActive(); }

int QVDevivIzuvara::removeClient(const QString& guid, bool) {
  Q_UNUSED(guid);
  if (int forced = QVStandInResults::forced(QStringLiteral("QVDevivIzuvara::removeClient"))) return forced;
  // Without a forced result the answer is 1025, whatever the guid; forcing 0 cannot turn it into
  // success, since 0 reads as not forced.
  return 1025;
}

void QVDevivIzuvara::hintShutdown() {}

void QVDevivIzuvara::shutdown() {
  // Journalled under the same name that startup() passes, which ties the stop to its start.
  QVStandInJournal::stopped("QVDevivIzuvara");
  resetHookupForTesting();  // nothing lent is kept past the stop
}

void QVDevivIzuvara::runAuditJob() {
  QMutexLocker lock(&fLock);
  // The developer operations append to one shared list under fLock, so its order is the order in
  // which calls obtained the lock.
  fDeveloperCalls << QStringLiteral("runAuditJob");
}

void QVDevivIzuvara::calculateStorageUsageAsync() {
  QMutexLocker lock(&fLock);
  fDeveloperCalls << QStringLiteral("calculateStorageUsageAsync");
}

void QVDevivIzuvara::startFullDownload(bool withImages) {
  QMutexLocker lock(&fLock);
  // The flag is written as a digit: startFullDownload(true) records "startFullDownload 1".
  fDeveloperCalls << QStringLiteral("startFullDownload %1").arg(withImages ? 1 : 0);
}

void QVDevivIzuvara::syncronizeAssets() {
  QMutexLocker lock(&fLock);
  fDeveloperCalls << QStringLiteral("syncronizeAssets");
}

void QVDevivIzuvara::clearMessageBus(bool discard) {
  QMutexLocker lock(&fLock);
  fDeveloperCalls << QStringLiteral("clearMessageBus %1").arg(discard ? 1 : 0);
}

void QVDevivIzuvara::clearUserStorage() {
  QMutexLocker lock(&fLock);
  fDeveloperCalls << QStringLiteral("clearUserStorage");
}

int QVDevivIzuvara::deletePreview(const QString& guid, int kind) {
  // Refused before recording, so a call with an empty guid leaves no trace in fDeveloperCalls. The
  // kind is not checked: deletePreview("abc", 8) records "deletePreview abc 8" and answers 0.
  if (guid.isEmpty()) return 1016;
  QMutexLocker lock(&fLock);
  fDeveloperCalls << QStringLiteral("deletePreview %1 %2").arg(guid).arg(kind);
  return 0;
}

int QVDevivIzuvara::createStorageReport(QString& outReport) {
  QMutexLocker lock(&fLock);
  fDeveloperCalls << QStringLiteral("createStorageReport");
  // Replaces whatever the caller's string held. The figures are fixed text; only the service name
  // is filled in.
  outReport = QStringLiteral("%1 storage report\nSigned in: no\nStored photos: 0\nStored bytes: 0\n")
                  .arg(QString::fromLatin1(kMarketingName));
  return 0;
}

QStringList QVDevivIzuvara::developerCallsForTesting() const {
  QMutexLocker lock(&fLock);
  return fDeveloperCalls;
}

void QVDevivIzuvara::clearDeveloperCallsForTesting() {
  QMutexLocker lock(&fLock);
  fDeveloperCalls.clear();
}

int QVDevivIzuvara::getPreviewDataForGuid(const QString&, int, QString* outDriveID, qint64* outSize) const {
  // Both outputs are optional and are reset before the result is looked up, so a forced error also
  // leaves an empty id and size 0.
  if (outDriveID) outDriveID->clear();
  if (outSize) *outSize = 0;
  return QVStandInResults::forced(QStringLiteral("QVDevivIzuvara::getPreviewDataForGuid"));
}
