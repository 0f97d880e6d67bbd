// The exported photo-settings functions.
#include "DocHandles.h"
#include "QVDocRawData.h"

// Wraps the photo-settings object in a reference-counted C handle: create and copy hand out
// handles, and retain and release change the count. Property access goes through generated getters
// and setters, while stream reading, stream writing and copying run inside QVGuard, which turns an
// exception into an error code.
QVDocPhotoSettingsRef QVDocPhotoSettingsCreate(void) {
  return QVDocCreateHandle<QVDocPhotoSettingsRef>([] { return new ImageDocPhotoSettings(); });
}

// The same handle comes back, so a caller can retain and store it in one expression.
QVDocPhotoSettingsRef QVDocPhotoSettingsRetain(QVDocPhotoSettingsRef h) {
  QV_REQUIRE_ARG(h, nullptr);
  Of(h)->AddRef();
  return h;
}

void QVDocPhotoSettingsRelease(QVDocPhotoSettingsRef h) {
  QV_REQUIRE_ARG(h, );
  Of(h)->Release();
}

QV_DOC_SETTER(QVDocPhotoSettingsSetData, QVDocPhotoSettingsRef, CFDataRef, o->setData(v))
QV_DOC_GETTER(CFDataRef, QVDocPhotoSettingsGetData, QVDocPhotoSettingsRef, nullptr, o->data())
QV_DOC_SETTER(QVDocPhotoSettingsSetVersion, QVDocPhotoSettingsRef, CFStringRef, o->setVersion(v))
QV_DOC_GETTER(CFStringRef, QVDocPhotoSettingsGetVersion, QVDocPhotoSettingsRef, nullptr, o->version())
QV_DOC_GETTER(QVDateRef, QVDocPhotoSettingsGetModificationDate, QVDocPhotoSettingsRef, nullptr, o->modificationDate())
QV_DOC_SETTER(QVDocPhotoSettingSetModificationDate, QVDocPhotoSettingsRef, QVDateRef, o->setModificationDate(v))

int QVDocPhotoSettingsWrite(QVDocPhotoSettingsRef h, QVStreamRef stream) {
  QV_REQUIRE_ARG(h && stream, kQVResultBadParam);
  return QVGuard([&] { return Of(h)->write(stream); });
}

int QVDocPhotoSettingsRead(QVDocPhotoSettingsRef h, QVStreamRef stream) {
  QV_REQUIRE_ARG(h && stream, kQVResultBadParam);
  return QVGuard([&] { return Of(h)->read(stream); });
}

int QVDocPhotoSettingsCreateCopy(QVDocPhotoSettingsRef h, bool shallow, QVDocPhotoSettingsRef* outCopy) {
  QV_REQUIRE_ARG(h && outCopy, kQVResultBadParam);
  *outCopy = nullptr;
  // outCopy was cleared before the guarded step, so an exception in createCopy leaves null there
  // and the caller gets the guard's code.
  return QVGuard([&] {
    *outCopy = Ref(Of(h)->createCopy(shallow));
    return 0;
  });
}
