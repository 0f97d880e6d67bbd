// The shapes the metadata interface's functions share: the missing-argument rule, cleared
// out-parameters and bodies run so that no exception leaves the library.
#pragma once

#include "DocHandles.h"
#include "MetaData.h"
#include "QVMetaData.h"
#include "QVMetaDataFieldNames.h"

// A missing handle logs 1005 and returns `result` (nothing for a function without one).
#define QV_META_REQUIRE(h, result) QV_REQUIRE_ARG(h, result)

// A getter with one out-parameter: the out-parameter is cleared first; a missing handle or
// out-parameter logs 1005 and answers false.
#define QV_META_REQUIRE_OUT(h, out) \
  do {                              \
    if (out) *(out) = {};           \
    QV_REQUIRE_ARG(h, false);       \
    QV_REQUIRE_ARG(out, false);     \
  } while (0)

// Runs a body answering a value; an exception is logged and gives the fallback.
template <class R, class F>
R MetaGuard(R fallback, F&& body) {
  return QVGuardValue<R>(fallback, std::forward<F>(body));
}

// Runs a body that answers nothing.
template <class F>
void MetaGuardVoid(F&& body) {
  QVDocGuardVoid(std::forward<F>(body));
}

// The metadata object's field store.
inline MetaDataModel* Model(QVMetaDataRef h) { return Of(h)->GetModel(); }

// One-line shapes over the object's own accessors. Each checks the handle first.
// A new string (or none) from a Copy getter.
#define QV_META_COPY(Name, Type, Method)                              \
  Type Name(QVMetaDataRef h) {                                        \
    QV_META_REQUIRE(h, nullptr);                                      \
    return MetaGuard<Type>(nullptr, [&] { return Of(h)->Method(); }); \
  }
// A borrowed value.
#define QV_META_LEND(Name, Type, Method) \
  Type Name(QVMetaDataRef h) {           \
    QV_META_REQUIRE(h, nullptr);         \
    return Of(h)->Method();              \
  }
// A setter without a result.
#define QV_META_SET(Name, Type, Method)       \
  void Name(QVMetaDataRef h, Type v) {        \
    QV_META_REQUIRE(h, );                     \
    MetaGuardVoid([&] { Of(h)->Method(v); }); \
  }
// A setter answering 0 around an accessor that has no result.
#define QV_META_SET_OK(Name, Type, Method) \
  int Name(QVMetaDataRef h, Type v) {      \
    QV_META_REQUIRE(h, kQVResultBadParam); \
    return QVGuard([&] {                   \
      Of(h)->Method(v);                    \
      return 0;                            \
    });                                    \
  }
// A setter answering the accessor's code.
#define QV_META_SET_CODE(Name, Type, Method)          \
  int Name(QVMetaDataRef h, Type v) {                 \
    QV_META_REQUIRE(h, kQVResultBadParam);            \
    return QVGuard([&] { return Of(h)->Method(v); }); \
  }
// A getter with one out-parameter, cleared first.
#define QV_META_GET(Name, Type, Method)                          \
  bool Name(QVMetaDataRef h, Type* out) {                        \
    QV_META_REQUIRE_OUT(h, out);                                 \
    return MetaGuard(false, [&] { return Of(h)->Method(out); }); \
  }

// The same over a field of the store in one namespace.
#define QV_META_FIELD_INT32(GetName, SetName, nameSpace, field)           \
  bool GetName(QVMetaDataRef h, int32_t* out) {                           \
    QV_META_REQUIRE_OUT(h, out);                                          \
    return Model(h)->GetValueInt32(nameSpace, field, out);                \
  }                                                                       \
  void SetName(QVMetaDataRef h, int32_t v) {                              \
    QV_META_REQUIRE(h, );                                                 \
    MetaGuardVoid([&] { Model(h)->SetValueInt32(nameSpace, field, v); }); \
  }
#define QV_META_FIELD_RATIONAL(GetName, SetName, nameSpace, field)           \
  bool GetName(QVMetaDataRef h, QVRational* out) {                           \
    QV_META_REQUIRE_OUT(h, out);                                             \
    return Model(h)->GetValueRational(nameSpace, field, out);                \
  }                                                                          \
  void SetName(QVMetaDataRef h, QVRational v) {                              \
    QV_META_REQUIRE(h, );                                                    \
    MetaGuardVoid([&] { Model(h)->SetValueRational(nameSpace, field, v); }); \
  }
