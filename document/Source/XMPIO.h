// The framework's only access to XMP packets: the XMP library loaded at run time through the
// codec loader, one packet handle per object, and the date record conversions.
#pragma once

#include <CoreFoundation/CFArray.h>
#include <CoreFoundation/CFData.h>
#include <CoreFoundation/CFString.h>

#include <cstdint>

#include "CBaseCore.h"
#include "QVDate.h"
#include "QVXMP.h"  // the library's records and entry point names

class XMPIO : public CBaseCore {
 public:
  // Status of a property that is absent (from the date getter).
  static constexpr int kAbsent = -5;
  // Status when the library is not loaded.
  static constexpr int kNoLibrary = -1;

  // Loads the library when it is not loaded yet; no packet handle is made.
  XMPIO();
  ~XMPIO() override;

  // The result of the library's start at its first successful load (0 when it went well).
  int InitStatus() const { return fInitStatus; }
  // Whether the library is loaded and bound.
  static bool LibraryLoaded();

  int Init();
  int RegisterNamespace(CFStringRef uri, CFStringRef prefix);
  // Makes this object's packet handle (none without the library).
  QVXMPRef Create();
  QVXMPRef Handle() const { return fXMP; }

  int Read(const void* bytes, uint64_t length);
  int Write(CFDataRef* outData);
  int SetFloat(CFStringRef ns, CFStringRef property, float value);
  int SetInt32(CFStringRef ns, CFStringRef property, int32_t value);
  int GetInt32(CFStringRef ns, CFStringRef property, int32_t* outValue, bool* outFound);
  int SetString(CFStringRef ns, CFStringRef property, CFStringRef value);
  int GetString(CFStringRef ns, CFStringRef property, CFStringRef* outValue);
  int SetLocalizedString(CFStringRef ns, CFStringRef property, CFStringRef genericLang, CFStringRef specificLang,
                         CFStringRef value);
  int GetLocalizedString(CFStringRef ns, CFStringRef property, CFStringRef genericLang, CFStringRef specificLang,
                         CFStringRef* outValue);
  int SetStructProperty(CFStringRef ns, CFStringRef structName, CFStringRef fieldName, CFStringRef value);
  int GetStructProperty(CFStringRef ns, CFStringRef structName, CFStringRef fieldName, CFStringRef* outValue);
  int CountArrayItems(CFStringRef ns, CFStringRef property, int32_t* outCount);
  int GetArrayItem(CFStringRef ns, CFStringRef property, int32_t index, CFStringRef* outValue);
  int SetArrayItem(CFStringRef ns, CFStringRef property, int32_t index, CFStringRef value);
  int SetArray(CFStringRef ns, CFStringRef property, CFArrayRef values);
  int GetArray(CFStringRef ns, CFStringRef property, CFArrayRef* outValues);
  int DeleteProperty(CFStringRef ns, CFStringRef property);

  // A date property. Setting without a date writes nothing and answers 0; getting an absent
  // property answers 0 with no date (*outDate is cleared first; a new reference otherwise).
  int SetDate(CFStringRef ns, CFStringRef property, QVDateRef date);
  int GetDate(CFStringRef ns, CFStringRef property, QVDateRef* outDate);

  // The record of a core date: its calendar parts and its zone (minutes east of UTC; 0 when
  // the date has none). The present byte stays 0.
  static int QVDateToXMPDate(QVDateRef date, QVXMPDateTime* outRecord);
  // A core date of the record; a zone other than 0 becomes the date's zone. 1029 for parts
  // out of range.
  static int XMPDateToQVDate(const QVXMPDateTime& record, QVDateRef* outDate);

 private:
  // The packet handle when the library is loaded; otherwise the status to answer (logged
  // when it is the missing handle).
  int Ready() const;

  QVXMPRef fXMP = nullptr;
  int fInitStatus = 0;
};
