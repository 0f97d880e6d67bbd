// CBaseRecord: field access over the record's dictionary.
#include "CBaseRecord.h"

#include <CoreFoundation/CFNumber.h>

#include <cstring>

#include "QVLog.h"
#include "QVUtilsDictionary.h"

namespace {
// Keeps a record's fields in one dictionary that is either the record's own mutable copy or a
// caller's dictionary held by reference. Init chooses between the two, and MakeEditable turns the
// second into the first before anything is changed. Setters write through Writable, while getters
// read the dictionary directly. When no dictionary could be made, setters do nothing and getters
// answer null or 0.
CFMutableDictionaryRef NewFields() {
  CFMutableDictionaryRef d = CFDictionaryCreateMutable(kCFAllocatorDefault, 0, &kCFTypeDictionaryKeyCallBacks,
                                                       &kCFTypeDictionaryValueCallBacks);
  if (!d) QV_LOG_EVENT(kQVResultNotCreated);
  return d;
}
}  // namespace

CBaseRecord::CBaseRecord() : fFields(NewFields()), fEditable(true) {}

CBaseRecord::CBaseRecord(CFDictionaryRef fields, bool editable) { Init(fields, editable); }

CBaseRecord::~CBaseRecord() {
  if (fFields) CFRelease(fFields);
}

// The new dictionary is copied or retained before the old one is released, so fields may be the
// dictionary this record already holds. Null fields give an empty dictionary whatever editable
// says.
void CBaseRecord::Init(CFDictionaryRef fields, bool editable) {
  CFDictionaryRef next;
  if (!fields)
    next = NewFields();
  else if (editable)
    next = CFDictionaryCreateMutableCopy(kCFAllocatorDefault, 0, fields);
  else
    next = static_cast<CFDictionaryRef>(CFRetain(fields));
  if (!next) QV_LOG_EVENT(kQVResultNotCreated);
  if (fFields) CFRelease(fFields);
  fFields = next;
  fEditable = editable;
}

void CBaseRecord::SetField(CFStringRef key, CFTypeRef value) {
  // A null value is ignored without a log entry; it does not remove the key.
  if (!value || !fFields) return;
  if (!key) {
    QV_LOG_EVENT(kQVResultBadParam);
    return;
  }
  CFDictionarySetValue(Writable(), key, value);
}

void CBaseRecord::SetField(CFStringRef key, int value) {
  if (fFields) QVUtilsCFDictionarySetValueInt(Writable(), key, value);
}

void CBaseRecord::SetField(CFStringRef key, unsigned int value) {
  int32_t bits;
  // Keeps the bit pattern: 4294967295 is stored as -1, and a reader of GetFieldInt converts it
  // back to unsigned.
  std::memcpy(&bits, &value, sizeof bits);
  SetField(key, int(bits));
}

void CBaseRecord::SetField(CFStringRef key, double value) {
  if (fFields) QVUtilsCFDictionarySetValueDouble(Writable(), key, value);
}

// Merges: keys present in both take the new value, other keys of the record stay.
void CBaseRecord::SetFields(CFDictionaryRef fields) {
  if (!fields || !fFields) return;
  CFDictionaryApplyFunction(
      fields,
      [](const void* key, const void* value, void* context) {
        CFDictionarySetValue(static_cast<CFMutableDictionaryRef>(context), key, value);
      },
      Writable());
}

// The value is borrowed from the dictionary; retain it to keep it past a change of that field.
CFTypeRef CBaseRecord::GetField(CFStringRef key) const {
  return fFields && key ? CFDictionaryGetValue(fFields, key) : nullptr;
}

int32_t CBaseRecord::GetFieldInt(CFStringRef key) const {
  return fFields ? QVUtilsCFDictionaryGetValueInt(fFields, key) : 0;
}

double CBaseRecord::GetFieldDouble(CFStringRef key) const {
  return fFields ? QVUtilsCFDictionaryGetValueDouble(fFields, key) : 0.0;
}

CFIndex CBaseRecord::GetFieldCount() const { return fFields ? CFDictionaryGetCount(fFields) : 0; }

void CBaseRecord::MakeEditable() {
  if (fEditable || !fFields) return;
  // The copy is shallow, so values stay shared with the original. If it fails, the record keeps
  // the dictionary it had and remains not editable.
  CFMutableDictionaryRef copy = CFDictionaryCreateMutableCopy(kCFAllocatorDefault, 0, fFields);
  if (!copy) {
    QV_LOG_EVENT(kQVResultNotCreated);
    return;
  }
  CFRelease(fFields);
  fFields = copy;
  fEditable = true;
}
