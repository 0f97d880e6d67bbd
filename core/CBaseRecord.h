// CBaseRecord: a core object whose state is one dictionary of fields; messages
// and responses are records.
#pragma once

#include <CoreFoundation/CFDictionary.h>
#include <CoreFoundation/CFString.h>

#include "CBaseCore.h"
#include "QVCoreTypes.h"

class QV_EXPORT CBaseRecord : public CBaseCore {
 public:
  CBaseRecord();                                       // an empty mutable field dictionary; editable
  CBaseRecord(CFDictionaryRef fields, bool editable);  // through Init
  ~CBaseRecord() override;

  // null: a new empty mutable dictionary. Otherwise a mutable copy when editable, else
  // fields itself, retained and shared with the caller.
  void Init(CFDictionaryRef fields, bool editable);

  // The setters write into the field dictionary directly: a record over a dictionary
  // that was not made editable is made editable (MakeEditable) before it is changed.
  void SetField(CFStringRef key, CFTypeRef value);     // a null value is ignored
  void SetField(CFStringRef key, int value);           // a 32-bit CFNumber
  void SetField(CFStringRef key, unsigned int value);  // the same 32 bits as a signed CFNumber
  void SetField(CFStringRef key, double value);
  // Copies every key and value of fields in, replacing fields of the same key.
  void SetFields(CFDictionaryRef fields);

  CFTypeRef GetField(CFStringRef key) const;     // not retained; null when absent
  int32_t GetFieldInt(CFStringRef key) const;    // 0 when absent
  double GetFieldDouble(CFStringRef key) const;  // 0.0 when absent
  CFIndex GetFieldCount() const;

  // Replaces a shared field dictionary by a mutable copy.
  void MakeEditable();

 protected:
  CFMutableDictionaryRef Writable() const { return const_cast<CFMutableDictionaryRef>(fFields); }

  CFDictionaryRef fFields = nullptr;
  bool fEditable = true;
};
