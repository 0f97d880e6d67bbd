// One run of the application on behalf of a proxy: the plug-ins to run, scripting data, host,
// product and outcome, its dictionary form and the proxy's own "KTZProxyInfo.plist".
#pragma once

#include <CoreFoundation/CFArray.h>
#include <CoreFoundation/CFData.h>
#include <CoreFoundation/CFDictionary.h>
#include <CoreFoundation/CFString.h>
#include <CoreFoundation/CFURL.h>

#include <cstdint>

#include "CBaseCore.h"
#include "QVProduct.h"

class CPluginInfo;

class CRunInfo : public CBaseCore {
 public:
  CRunInfo();
  ~CRunInfo() override;

  // Each setter retains the new value (null allowed) and releases the old.
  void SetScriptingParams(CFDataRef data);
  void SetBundleID(CFStringRef id);
  void SetAppID(CFStringRef id);
  void SetKTZPluginID(CFStringRef id);
  void SetAutomationID(CFStringRef id);
  void SetSmartFilterID(CFStringRef id);
  void SetHiddenFilterID(CFStringRef id);
  void SetHiddenSelectionID(CFStringRef id);
  void SetEngineAutomationID(CFStringRef id);
  void SetEngineFilterID(CFStringRef id);
  void SetPresetPath(CFStringRef path);
  void SetAppDataFolderName(CFStringRef name);
  void SetUserAppDataFolderName(CFStringRef name);
  void SetExecName(CFStringRef name);
  void SetHostKey(CFStringRef key);

  CFDataRef GetScriptingParams() const { return fScriptingParams; }
  CFStringRef GetBundleID() const { return fBundleID; }
  CFStringRef GetAppID() const { return fAppID; }
  CFStringRef GetKTZPluginID() const { return fKTZPluginID; }
  CFStringRef GetAutomationID() const { return fAutomationID; }
  CFStringRef GetSmartFilterID() const { return fSmartFilterID; }
  CFStringRef GetHiddenFilterID() const { return fHiddenFilterID; }
  CFStringRef GetHiddenSelectionID() const { return fHiddenSelectionID; }
  CFStringRef GetEngineAutomationID() const { return fEngineAutomationID; }
  CFStringRef GetEngineFilterID() const { return fEngineFilterID; }
  CFStringRef GetPresetPath() const { return fPresetPath; }
  CFStringRef GetAppDataFolderName() const { return fAppDataFolderName; }
  CFStringRef GetUserAppDataFolderName() const { return fUserAppDataFolderName; }
  CFStringRef GetExecName() const { return fExecName; }
  CFStringRef GetHostKey() const { return fHostKey; }

  // With a path: resolved inside the built-in plug-ins folder of the run's bundle (the main
  // bundle when none is set); 1016 when that bundle cannot be found, and nothing is added.
  int AddPlugin(CFStringRef path, CFStringRef uniqueID, int32_t type);
  // Appends the record (retained).
  void AddPlugin(CPluginInfo* plugin);
  CFIndex GetPluginCount() const { return CFArrayGetCount(fPlugins); }
  CPluginInfo* GetPlugin(CFIndex index) const;
  // The first plug-in, or null.
  CPluginInfo* GetPluginToRun() const;
  bool IsAutomation() const;

  // The product the run's product type names (borrowed), or null; its display name, or the
  // fixed names of the types without a product ("Unknown" for the rest).
  QVProductRef GetProduct() const;
  CFStringRef GetProductName() const;

  // Reads "KTZProxyInfo.plist" from the Resources folder of the run's bundle: 1016 without that
  // bundle, the read's error without the file, else 0 (a file that does not parse sets nothing).
  int LoadAppInfo();
  // The same from the file's bytes.
  void LoadAppInfoFromData(CFDataRef data);

  // The run's dictionary (a new one) and its inverse. Load appends the plug-ins it reads.
  CFDictionaryRef GetInfoCopy() const;
  void Load(CFDictionaryRef info);

  // Set directly by the owners of the record.
  int32_t fDisplayOptions = 1;
  int32_t fResult = 0;
  int32_t fProductType = 0;
  int32_t fStayRunning = 0;
  int32_t fSaveDoc = 1;
  bool fSmartObject = false;
  int32_t fSelectionDoc = 0;
  int32_t fPresetType = -1;
  uint32_t fHostID = 0;
  int32_t fHostSupportsResize = 1;

 private:
  CFMutableArrayRef fPlugins;
  CFDataRef fScriptingParams = nullptr;
  CFStringRef fBundleID = nullptr;
  CFStringRef fAppID = nullptr;
  CFStringRef fAppDataFolderName = nullptr;
  CFStringRef fUserAppDataFolderName = nullptr;
  CFStringRef fExecName = nullptr;
  CFStringRef fKTZPluginID = nullptr;
  CFStringRef fAutomationID = nullptr;
  CFStringRef fSmartFilterID = nullptr;
  CFStringRef fHiddenFilterID = nullptr;
  CFStringRef fHiddenSelectionID = nullptr;
  CFStringRef fEngineAutomationID = nullptr;
  CFStringRef fEngineFilterID = nullptr;
  CFStringRef fPresetPath = nullptr;
  CFStringRef fHostKey = nullptr;
};
