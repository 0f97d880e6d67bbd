// Exported date handle functions.
#include "QVDate.h"

#include <cstring>

#include "CBaseDate.h"
#include "QVGuard.h"
#include "QVLog.h"

extern "C" {

// Wraps CBaseDate objects in opaque handles. Both create functions clear the output, fill a new
// object held by a QVRef, which drops it if the setter refuses the values, and detach the
// reference to the caller only on success. The caller ends it with QVDateRelease. Show, Retain and
// Release accept a null handle, while QVDateGetComponents refuses it.
int QVDateCreate(const QVDateComponents* components, QVDateRef* outDate) {
  QV_REQUIRE_ARG(components && outDate, kQVResultBadParam);
  *outDate = nullptr;
  // Components that are not valid are an answer, not a fault: not logged.
  if (!CBaseDate::isValid(*components)) return kQVResultDateOutOfRange;
  return QVGuard([&] {
    QVRef<CBaseDate> date(new CBaseDate);
    int result = date->setComponents(*components);
    if (result != 0) {
      QV_LOG_EVENT(result);
      return result;
    }
    *outDate = date.Detach()->Handle();
    return 0;
  });
}

int QVDateCreateWithUnixTime(int64_t secondsSince1970, QVDateRef* outDate) {
  QV_REQUIRE_ARG(outDate, kQVResultBadParam);
  *outDate = nullptr;
  return QVGuard([&] {
    QVRef<CBaseDate> date(new CBaseDate);
    int result = date->setUnixTime(secondsSince1970);
    if (result != 0) {
      QV_LOG_EVENT(result);
      return result;
    }
    *outDate = date.Detach()->Handle();
    return 0;
  });
}

int QVDateGetComponents(QVDateRef date, QVDateComponents* outComponents) {
  QV_REQUIRE_ARG(date && outComponents, kQVResultBadParam);
  // Cleared first, so a field that getComponents does not fill reads as zero, not as what the
  // caller had there.
  std::memset(outComponents, 0, sizeof *outComponents);
  return CBaseDate::From(date)->getComponents(outComponents);
}

CFStringRef QVDateShow(QVDateRef date) {
  if (!date) return nullptr;
  return QVGuardValue<CFStringRef>(nullptr, [&] { return CBaseDate::From(date)->show(); });
}

void QVDateRetain(QVDateRef date) {
  if (date) CBaseDate::From(date)->AddRef();
}

void QVDateRelease(QVDateRef date) {
  if (date) CBaseDate::From(date)->Release();
}

}  // extern "C"
