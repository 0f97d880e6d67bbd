// The date core object behind a date handle: one set of calendar components, their
// validity rule, the break-down of a Unix time and the short text form.
#pragma once

#include <CoreFoundation/CFString.h>

#include <cstdint>

#include "CBaseCore.h"
#include "QVDate.h"

class CBaseDate : public CBaseCore {
 public:
  CBaseDate() { clear(); }

  static CBaseDate* From(QVDateRef date) { return reinterpret_cast<CBaseDate*>(date); }
  QVDateRef Handle() { return reinterpret_cast<QVDateRef>(this); }

  // All components 0.
  void clear();
  // The validity rule of QVDateCreate.
  static bool isValid(const QVDateComponents& components);
  // 1005 (logged) when the components are not valid, else 0 and a copy is kept.
  int setComponents(const QVDateComponents& components);
  // Always 0.
  int getComponents(QVDateComponents* out) const;
  // The time broken down in UTC with the extra-value flag set; 1003 (logged) when it cannot be.
  int setUnixTime(int64_t secondsSince1970);
  // A new string "%d:%d:%d %d:%d:%d".
  CFStringRef show() const;

 private:
  QVDateComponents fComponents;
};
