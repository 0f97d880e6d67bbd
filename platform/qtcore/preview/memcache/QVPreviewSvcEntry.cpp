// A memory-cache entry: its state, picture and serial under its own lock.
#include "QVPreviewSvcEntry.h"

#include <QMutexLocker>

namespace {

// Serials rise over the whole run, so a later preview of any entry has a higher one; the
// text is zero-padded so that texts compare as the numbers do.
QString NextPreviewSerial() {
  static std::atomic<uint64_t> next{1};
  return QStringLiteral("%1").arg(next.fetch_add(1), 16, 10, QLatin1Char('0'));
}

}  // namespace

QVPreviewSvcEntry::QVPreviewSvcEntry(const QVExploreKey& key, const QVQtPath& path) : fKey(key), fPath(path) {}

void QVPreviewSvcEntry::lock() { fLocks.fetch_add(1); }

void QVPreviewSvcEntry::unlock() {
  if (fLocks.fetch_sub(1) <= 0) fLocks.fetch_add(1);  // an unlock without a lock changes nothing
}

QVQtPath QVPreviewSvcEntry::path() const {
  QMutexLocker hold(&fLock);
  return fPath;
}

int32_t QVPreviewSvcEntry::state() const {
  QMutexLocker hold(&fLock);
  return fState;
}

int32_t QVPreviewSvcEntry::error() const {
  QMutexLocker hold(&fLock);
  return fError;
}

bool QVPreviewSvcEntry::empty() const {
  QMutexLocker hold(&fLock);
  return fPicture.isNull();
}

int64_t QVPreviewSvcEntry::memoryUse() const {
  QMutexLocker hold(&fLock);
  return fPicture.isNull() ? 0 : int64_t(fPicture.sizeInBytes());
}

QImage QVPreviewSvcEntry::previewCopy() const {
  QMutexLocker hold(&fLock);
  return fPicture;
}

QString QVPreviewSvcEntry::serial() const {
  QMutexLocker hold(&fLock);
  return fSerial;
}

QString QVPreviewSvcEntry::settingsUuid() const {
  QMutexLocker hold(&fLock);
  return fSettingsUuid;
}

QString QVPreviewSvcEntry::displayProfile() const {
  QMutexLocker hold(&fLock);
  return fDisplayProfile;
}

int32_t QVPreviewSvcEntry::fsmState() const {
  QMutexLocker hold(&fLock);
  return fFsmState;
}

void QVPreviewSvcEntry::incrementCachePriority() { fCachePriority.fetch_add(1); }

void QVPreviewSvcEntry::decrementCachePriority() {
  if (fCachePriority.fetch_sub(1) <= 0) fCachePriority.fetch_add(1);
}

void QVPreviewSvcEntry::setState(int32_t state) {
  QMutexLocker hold(&fLock);
  fState = state;
  fSerial = NextPreviewSerial();
}

void QVPreviewSvcEntry::setPreview(const QImage& picture, const QString& settingsUuid, const QString& displayProfile,
                                   int32_t fsmState) {
  QMutexLocker hold(&fLock);
  fPicture = picture;
  fSettingsUuid = settingsUuid;
  fDisplayProfile = displayProfile;
  fFsmState = fsmState;
  fError = 0;
  fState = kStateDone;
  fSerial = NextPreviewSerial();
}

void QVPreviewSvcEntry::setError(int32_t error) {
  QMutexLocker hold(&fLock);
  fError = error;
  fState = kStateError;
  fSerial = NextPreviewSerial();
}

void QVPreviewSvcEntry::setJobState(int32_t state) {
  QMutexLocker hold(&fLock);
  if (!fPicture.isNull() || fError != 0) return;
  fState = state;
  fSerial = NextPreviewSerial();
}

void QVPreviewSvcEntry::settle() {
  QMutexLocker hold(&fLock);
  const int32_t state = !fPicture.isNull() ? kStateDone : fError != 0 ? kStateError : kStateNone;
  if (state == fState) return;
  fState = state;
  fSerial = NextPreviewSerial();
}

void QVPreviewSvcEntry::clear() {
  QMutexLocker hold(&fLock);
  fPicture = QImage();
  fError = 0;
  fState = kStateNone;
  fFsmState = 0;
  fSerial = NextPreviewSerial();
}
