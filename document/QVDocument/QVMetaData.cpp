// The exported metadata functions for references, copies, merging, reconciliation, listings and
// plain field lookups.
#include "MetaDataCalls.h"

// Exposes the MetaData object as a counted handle and forwards whole-object work such as copying,
// merging and listing to it. Handles are checked before Of() or Model() turns them into objects,
// and work that may throw runs inside QVGuard or MetaGuard. Field lookups go to the model behind
// the handle rather than to MetaData itself.
QVMetaDataRef QVMetaDataCreate(void) {
  return MetaGuard<QVMetaDataRef>(nullptr, [] { return Ref(new MetaData()); });
}

void QVMetaDataRetain(QVMetaDataRef metaData) {
  QV_META_REQUIRE(metaData, );
  Of(metaData)->AddRef();
}

void QVMetaDataRelease(QVMetaDataRef metaData) {
  QV_META_REQUIRE(metaData, );
  Of(metaData)->Release();
}

int QVMetaDataCreateCopy(QVMetaDataRef metaData, QVMetaDataRef* outCopy) {
  // Cleared before the checks, so a failed call leaves nullptr behind and not a stale handle.
  if (outCopy) *outCopy = nullptr;
  QV_META_REQUIRE(metaData, kQVResultBadParam);
  QV_META_REQUIRE(outCopy, kQVResultBadParam);
  return QVGuard([&] {
    MetaData* copy = nullptr;
    int err = MetaData::CreateCopy(Of(metaData), &copy);
    // Written on success alone; after an error the caller keeps the nullptr from above and gets
    // err.
    if (err == 0) *outCopy = Ref(copy);
    return err;
  });
}

int QVMetaDataMerge(QVMetaDataRef metaData, QVMetaDataRef other) {
  QV_META_REQUIRE(metaData, kQVResultBadParam);
  QV_META_REQUIRE(other, kQVResultBadParam);
  return QVGuard([&] { return Of(metaData)->Merge(Of(other)); });
}

int QVMetaDataReconcile(QVMetaDataRef metaData) {
  QV_META_REQUIRE(metaData, kQVResultBadParam);
  return QVGuard([&] { return Of(metaData)->Reconcile(); });
}

CFStringRef QVMetaDataShowCopy(QVMetaDataRef metaData, QVMetaDataShowFlags flags) {
  QV_META_REQUIRE(metaData, nullptr);
  // Without flags there is nothing to list, and nullptr is returned without a log entry.
  if (flags == 0) return nullptr;
  return MetaGuard<CFStringRef>(nullptr, [&] { return Of(metaData)->Show(flags); });
}

bool QVMetaDataHasValue(QVMetaDataRef metaData, QVMetaDataNameSpace nameSpace, CFStringRef field) {
  QV_META_REQUIRE(metaData, false);
  QV_META_REQUIRE(field, false);
  return MetaGuard(false, [&] { return Model(metaData)->HasValue(nameSpace, field); });
}

CFStringRef QVMetaDataGetStringValue(QVMetaDataRef metaData, QVMetaDataNameSpace nameSpace, CFStringRef field) {
  QV_META_REQUIRE(metaData, nullptr);
  QV_META_REQUIRE(field, nullptr);
  // The string is passed on without a retain here; GetOffset in the dates code uses the same
  // lookup and does not release the result.
  return MetaGuard<CFStringRef>(nullptr, [&] { return Model(metaData)->GetValueString(nameSpace, field); });
}

bool QVMetaDataHasNameSpaceTags(QVMetaDataRef metaData, QVMetaDataNameSpace nameSpace) {
  QV_META_REQUIRE(metaData, false);
  return Model(metaData)->HasNameSpaceTags(nameSpace);
}

const MetaDataModel* QVMetaDataGetFieldModel(QVMetaDataRef metaData) {
  // A null handle is an ordinary case here and simply yields nullptr, so callers must test the
  // result.
  return metaData ? Of(metaData)->GetModel() : nullptr;
}
