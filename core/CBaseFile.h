// The record of one folder entry that folder listings hand out: its location, name and
// modification date, with the name and date orders used to sort listings.
#pragma once

#include <CoreFoundation/CFDate.h>
#include <CoreFoundation/CFString.h>
#include <CoreFoundation/CFURL.h>

#include "CBaseCore.h"

class QV_EXPORT CBaseFile : public CBaseCore {
 public:
  CBaseFile();
  // location = folder plus name (as a file component); the name is its last component.
  CBaseFile(CFURLRef folder, CFStringRef name);
  ~CBaseFile() override;

  void Init(CFURLRef url, CFDateRef date);
  // Holds the URL and takes its last component as the name.
  void SetLocation(CFURLRef url);
  // location = folder plus name; the name is the given string.
  void SetLocation(CFURLRef folder, CFStringRef name);
  void SetModDate(CFDateRef date);
  CFURLRef GetLocation() const { return fLocation; }
  CFDateRef GetModDate() const { return fModDate; }
  CFStringRef GetName() const { return fName; }

  // Reads the modification date of the item; 0, or -1 when it cannot be read.
  int LoadInfo();

  // Names compared ignoring case and diacritics, digits by value, with a forced total order.
  CFComparisonResult CompareByName(const CBaseFile& other) const;
  static CFComparisonResult CompareByNameFunc(const void* a, const void* b, void* context);
  CFComparisonResult CompareByModDate(const CBaseFile& other) const;

 private:
  void SetName(CFStringRef name);

  CFURLRef fLocation = nullptr;
  CFDateRef fModDate = nullptr;
  CFStringRef fName = nullptr;
};
