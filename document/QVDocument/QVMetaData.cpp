// The exported reference functions of the metadata object.
#include "QVMetaData.h"

#include "MetaData.h"
#include "QVGuard.h"

namespace {
MetaData* Of(QVMetaDataRef ref) { return reinterpret_cast<MetaData*>(ref); }
}  // namespace

QVMetaDataRef QVMetaDataCreate(void) {
  return QVGuardValue<QVMetaDataRef>(nullptr, [] { return reinterpret_cast<QVMetaDataRef>(new MetaData()); });
}

void QVMetaDataRetain(QVMetaDataRef metaData) {
  QV_REQUIRE_ARG(metaData, );
  Of(metaData)->AddRef();
}

void QVMetaDataRelease(QVMetaDataRef metaData) {
  QV_REQUIRE_ARG(metaData, );
  Of(metaData)->Release();
}
