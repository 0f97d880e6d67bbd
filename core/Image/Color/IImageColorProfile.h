// IImageColorProfile: the abstract colour profile behind a colour profile handle; one
// ICC profile with the names under which the system shows and stores it.
#pragma once

#include <CoreFoundation/CFData.h>
#include <CoreFoundation/CFDictionary.h>
#include <CoreFoundation/CFString.h>

#include <cstdint>

#include "CBaseCore.h"
#include "QVColorProfile.h"

class CImageColorProfileDesc;

class IImageColorProfile : public CBaseCore {
 public:
  // Loading. Each load replaces the open profile and drops the colour cube.
  virtual int Load(CImageColorProfileDesc* desc) = 0;
  // The colour cube data (borrowed) and its edge length.
  virtual CFDataRef GetData() const = 0;
  virtual void SetData(CFDataRef data) = 0;
  virtual int32_t GetGridSize() const = 0;
  virtual void SetGridSize(int32_t size) = 0;
  virtual CFDataRef GetColorCube() const = 0;
  virtual bool IsValid() const = 0;
  virtual void SetICCName(CFStringRef name) = 0;
  virtual CFStringRef GetICCName() const = 0;         // borrowed
  virtual CFStringRef GetDisplayNameCopy() const = 0;  // new, or null
  virtual CFDataRef CreateICCData() = 0;               // new, or null
  virtual int SetICCData(CFDataRef data) = 0;
  virtual int Load(CFDictionaryRef info) = 0;
  virtual int LoadStandard(QVColorProfileStandardProfile code) = 0;
  virtual int LoadNamed(CFStringRef name) = 0;
  // Colour cubes and conversions between profiles are declared beside these by the
  // units that build them.
  virtual CFMutableDictionaryRef GetInfoCopy() = 0;  // new
  virtual int CreateCopy(IImageColorProfile** outProfile) = 0;
  virtual void* GetNativeProfileRef() const = 0;     // the Little CMS handle, borrowed

  QVColorProfileRef Handle() { return reinterpret_cast<QVColorProfileRef>(this); }
  static IImageColorProfile* From(QVColorProfileRef profile) { return reinterpret_cast<IImageColorProfile*>(profile); }
};
