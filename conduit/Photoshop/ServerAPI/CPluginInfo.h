// One plug-in of a proxy run: where it lies, its identifier and its kind, and the dictionary
// form in which it travels inside a run description.
#pragma once

#include <CoreFoundation/CFDictionary.h>
#include <CoreFoundation/CFString.h>
#include <CoreFoundation/CFURL.h>

#include <cstdint>

#include "CBaseCore.h"

class CPluginInfo : public CBaseCore {
 public:
  enum Type : int32_t { kFilter = 1, kSelection = 2, kAutomation = 3 };

  CPluginInfo() = default;
  ~CPluginInfo() override;
  // A new record (one reference) with the three values (path and identifier retained).
  static CPluginInfo* Create(CFURLRef path, CFStringRef uniqueID, int32_t type);

  void SetPath(CFURLRef path);
  // A POSIX path made into a URL; null clears.
  void SetPath(CFStringRef path);
  void SetUniqueID(CFStringRef uniqueID);
  CFURLRef GetPath() const { return fPath; }
  CFStringRef GetUniqueID() const { return fUniqueID; }
  int32_t GetType() const { return fType; }
  void SetType(int32_t type) { fType = type; }

  // {"plugin_path" when a path is set, "plugin_id" when set, "plugin_type"} (a new dictionary).
  CFDictionaryRef GetInfoCopy() const;
  // The inverse; values of the wrong type read as absent.
  void Load(CFDictionaryRef info);

 private:
  CFURLRef fPath = nullptr;
  CFStringRef fUniqueID = nullptr;
  int32_t fType = 0;
};
