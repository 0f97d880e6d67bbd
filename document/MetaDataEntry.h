// One metadata field as one source gave it: its name, namespace, a typed value and a
// changed mark; list values hold string entries of their own.
#pragma once

#include <CoreFoundation/CFArray.h>
#include <CoreFoundation/CFData.h>
#include <CoreFoundation/CFString.h>

#include <cstdint>

#include "CBaseCore.h"
#include "QVDate.h"
#include "QVDocumentTypes.h"
#include "QVUtilsValues.h"

class QV_EXPORT MetaDataEntry : public CBaseCore {
 public:
  // Value kinds; 1 and 3 (signed) and 7 and 8 (unsigned) are further integer kinds that
  // display and copy handle although no writer assigns them.
  enum Kind : int32_t {
    kNone = 0,
    kRational = 2,
    kDate = 4,
    kString = 5,
    kInt32 = 6,
    kGPSCoordinate = 9,
    kList = 10,
    kData = 11,
    kFloat = 12
  };

  MetaDataEntry(CFStringRef name, QVMetaDataNameSpace nameSpace);
  ~MetaDataEntry() override;

  CFStringRef GetName() const { return fName; }
  void SetName(CFStringRef name);
  QVMetaDataNameSpace GetNameSpace() const { return fNameSpace; }
  void SetNameSpace(QVMetaDataNameSpace nameSpace) { fNameSpace = nameSpace; }
  int32_t GetKind() const { return fKind; }
  bool GetChanged() const { return fChanged; }
  void SetChanged(bool changed) { fChanged = changed; }

  // Each sets the kind and the changed mark; a null string, date or data is kept as absent.
  void SetString(CFStringRef text);
  void SetRational(QVRational value);
  void SetInt32(int32_t value);
  // An integer of one of the further integer kinds (1, 3, 6, 7, 8).
  void SetInteger(int32_t value, int32_t kind);
  void SetFloat(float value);
  void SetDate(QVDateRef date);
  void SetData(CFDataRef data);
  void SetGPSCoordinate(const _QVGPSCoordinate& value);

  // The members, whatever the kind (borrowed where retained).
  CFStringRef GetString() const { return fString; }
  QVRational GetRational() const { return fRational; }
  int32_t GetInt32() const { return fInt32; }
  float GetFloat() const { return fFloat; }
  QVDateRef GetDate() const { return fDate; }
  CFDataRef GetData() const { return fData; }
  _QVGPSCoordinate GetGPSCoordinate() const { return fGPS; }

  // Lists of string entries.
  int SetList(CFArrayRef strings);
  int CopyList(CFArrayRef items);
  void AddListItem(MetaDataEntry* item);
  void AddListItem(CFStringRef text);
  int AddListItem(const char* bytes, CFStringEncoding encoding);
  CFIndex GetListCount() const;
  MetaDataEntry* GetListItem(CFIndex index) const;
  CFArrayRef GetList() const { return fList; }
  bool Contains(CFStringRef text) const;
  bool RemoveListItemByStringValue(CFStringRef text);

  bool ValueExists() const;
  // By namespace, then name; negative, 0 or positive.
  static int Compare(const MetaDataEntry& a, const MetaDataEntry& b);
  static bool ExactCompare(const MetaDataEntry& a, const MetaDataEntry& b);

  // A new entry with the same name, namespace, kind and value (retained values shared,
  // list items shared); the further integer kinds become 6; the copy is marked changed.
  int CreateCopy(MetaDataEntry** outCopy) const;

  // Display text (a new string, or none); see the source for each kind.
  CFStringRef ShowCopy(int32_t flags) const;
  CFStringRef ShowListCopy(int32_t flags) const;

 private:
  void Reset(int32_t kind);
  void DropList();
  CFMutableArrayRef MutableList();

  CFStringRef fName = nullptr;
  QVMetaDataNameSpace fNameSpace;
  int32_t fKind = kNone;
  bool fChanged = false;
  CFStringRef fString = nullptr;
  CFDataRef fData = nullptr;
  QVDateRef fDate = nullptr;
  CFMutableArrayRef fList = nullptr;
  QVRational fRational = {0, 0};
  int32_t fInt32 = 0;
  _QVGPSCoordinate fGPS = {};
  float fFloat = 0;
};
