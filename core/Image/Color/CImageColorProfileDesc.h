// CImageColorProfileDesc: one installed profile described without opening it (names,
// file path, device kind); the C interface hands these out as description handles.
#pragma once

#include <CoreFoundation/CFString.h>

#include <cstdint>

#include "CBaseCore.h"
#include "QVColorProfile.h"

class CImageColorProfileDesc : public CBaseCore {
 public:
  CImageColorProfileDesc() = default;
  ~CImageColorProfileDesc() override;

  // The setters retain the new string and release the old one; getters lend.
  CFStringRef GetDisplayName() const { return fDisplayName; }
  void SetDisplayName(CFStringRef name);
  // The file name for profiles of the profile folders, the full path for printer profiles.
  CFStringRef GetName() const { return fName; }
  void SetName(CFStringRef name);
  // The file-system path; null for the built-in sRGB description.
  CFStringRef GetPath() const { return fPath; }
  void SetPath(CFStringRef path);
  // kQVColorProfileDescType*: 0 other, 1 display, 2 printer, 3 scanner.
  int32_t GetType() const { return fType; }
  void SetType(int32_t type) { fType = type; }

  QVColorProfileDescRef Handle() { return reinterpret_cast<QVColorProfileDescRef>(this); }
  static CImageColorProfileDesc* From(QVColorProfileDescRef desc) {
    return reinterpret_cast<CImageColorProfileDesc*>(desc);
  }

 private:
  static void Replace(CFStringRef& field, CFStringRef value);

  CFStringRef fDisplayName = nullptr;
  CFStringRef fName = nullptr;
  CFStringRef fPath = nullptr;
  int32_t fType = kQVColorProfileDescTypeOther;
};
