// The run description of a proxy run: fields, dictionary form, products and the proxy info file.
#include "CRunInfo.h"

#include <CoreFoundation/CFBundle.h>
#include <CoreFoundation/CFNumber.h>

#include "CPluginInfo.h"
#include "QVFileMgr.h"
#include "QVProxyValues.h"
#include "QVUtilsDictionary.h"
#include "QVUtilsPlist.h"

namespace {

const CFStringRef kPlugins = CFSTR("plugins");
const CFStringRef kScriptingParams = CFSTR("plugin_scripting_params");
const CFStringRef kDisplayOptions = CFSTR("plugin_display_options");
const CFStringRef kResult = CFSTR("plugin_result");
const CFStringRef kProductType = CFSTR("plugin_product_type");
const CFStringRef kSaveDoc = CFSTR("save_doc");
const CFStringRef kStayRunning = CFSTR("stay_running");
const CFStringRef kSelectionDoc = CFSTR("selection_doc");
const CFStringRef kHostID = CFSTR("host_id");
const CFStringRef kSmartObject = CFSTR("is_smart_object");
const CFStringRef kHostSupportsResize = CFSTR("host_supports_resize");
const CFStringRef kKTZPluginID = CFSTR("ktz_plugin_id");
const CFStringRef kSmartFilterID = CFSTR("smart_filter_id");
const CFStringRef kPresetPath = CFSTR("preset_path");
const CFStringRef kPresetType = CFSTR("preset_type");

CFBundleRef BundleOf(CFStringRef bundleID) {
  return bundleID ? CFBundleGetBundleWithIdentifier(bundleID) : CFBundleGetMainBundle();
}

}  // namespace

using QVProxyValues::Replace;
using QVProxyValues::StringOf;

CRunInfo::CRunInfo() : fPlugins(CFArrayCreateMutable(nullptr, 0, &CBaseCore::sArrayCallbacks)) {}

CRunInfo::~CRunInfo() {
  CFRelease(fPlugins);
  for (CFTypeRef value :
       {static_cast<CFTypeRef>(fScriptingParams), static_cast<CFTypeRef>(fBundleID), static_cast<CFTypeRef>(fAppID),
        static_cast<CFTypeRef>(fAppDataFolderName), static_cast<CFTypeRef>(fUserAppDataFolderName),
        static_cast<CFTypeRef>(fExecName), static_cast<CFTypeRef>(fKTZPluginID), static_cast<CFTypeRef>(fAutomationID),
        static_cast<CFTypeRef>(fSmartFilterID), static_cast<CFTypeRef>(fHiddenFilterID),
        static_cast<CFTypeRef>(fHiddenSelectionID), static_cast<CFTypeRef>(fEngineAutomationID),
        static_cast<CFTypeRef>(fEngineFilterID), static_cast<CFTypeRef>(fPresetPath), static_cast<CFTypeRef>(fHostKey)})
    if (value) CFRelease(value);
}

void CRunInfo::SetScriptingParams(CFDataRef data) { Replace(fScriptingParams, data); }
void CRunInfo::SetBundleID(CFStringRef id) { Replace(fBundleID, id); }
void CRunInfo::SetAppID(CFStringRef id) { Replace(fAppID, id); }
void CRunInfo::SetKTZPluginID(CFStringRef id) { Replace(fKTZPluginID, id); }
void CRunInfo::SetAutomationID(CFStringRef id) { Replace(fAutomationID, id); }
void CRunInfo::SetSmartFilterID(CFStringRef id) { Replace(fSmartFilterID, id); }
void CRunInfo::SetHiddenFilterID(CFStringRef id) { Replace(fHiddenFilterID, id); }
void CRunInfo::SetHiddenSelectionID(CFStringRef id) { Replace(fHiddenSelectionID, id); }
void CRunInfo::SetEngineAutomationID(CFStringRef id) { Replace(fEngineAutomationID, id); }
void CRunInfo::SetEngineFilterID(CFStringRef id) { Replace(fEngineFilterID, id); }
void CRunInfo::SetPresetPath(CFStringRef path) { Replace(fPresetPath, path); }
void CRunInfo::SetAppDataFolderName(CFStringRef name) { Replace(fAppDataFolderName, name); }
void CRunInfo::SetUserAppDataFolderName(CFStringRef name) { Replace(fUserAppDataFolderName, name); }
void CRunInfo::SetExecName(CFStringRef name) { Replace(fExecName, name); }
void CRunInfo::SetHostKey(CFStringRef key) { Replace(fHostKey, key); }

int CRunInfo::AddPlugin(CFStringRef path, CFStringRef uniqueID, int32_t type) {
  CFURLRef resolved = nullptr;
  if (path) {
    CFBundleRef bundle = BundleOf(fBundleID);
    CFURLRef bundleURL = bundle ? CFBundleCopyBundleURL(bundle) : nullptr;
    if (!bundleURL) return 1016;
    CFStringRef folder = CFURLCopyFileSystemPath(bundleURL, kCFURLPOSIXPathStyle);
    CFRelease(bundleURL);
    if (!folder) return 1016;
    CFStringRef full = CFStringCreateWithFormat(nullptr, nullptr, CFSTR("%@/PlugIns/%@"), folder, path);
    CFRelease(folder);
    resolved = CFURLCreateWithFileSystemPath(nullptr, full, kCFURLPOSIXPathStyle, false);
    CFRelease(full);
  }
  CPluginInfo* plugin = CPluginInfo::Create(resolved, uniqueID, type);
  if (resolved) CFRelease(resolved);
  AddPlugin(plugin);
  plugin->Release();
  return 0;
}

void CRunInfo::AddPlugin(CPluginInfo* plugin) {
  if (plugin) CFArrayAppendValue(fPlugins, plugin);
}

CPluginInfo* CRunInfo::GetPlugin(CFIndex index) const {
  if (index < 0 || index >= CFArrayGetCount(fPlugins)) return nullptr;
  return static_cast<CPluginInfo*>(const_cast<void*>(CFArrayGetValueAtIndex(fPlugins, index)));
}

CPluginInfo* CRunInfo::GetPluginToRun() const { return GetPlugin(0); }

bool CRunInfo::IsAutomation() const {
  CPluginInfo* first = GetPluginToRun();
  return first && first->GetType() == CPluginInfo::kAutomation;
}

QVProductRef CRunInfo::GetProduct() const {
  CFStringRef name = nullptr;
  switch (fProductType) {
    case 4: name = CFSTR("Zelk Effects"); break;
    case 5: name = CFSTR("Zelk Portrait AI"); break;
    case 8: name = CFSTR("Zelk Resize AI"); break;
    case 9: name = CFSTR("Zelk HDR"); break;
    case 10:
    case 11: name = CFSTR("Zelk Lumora"); break;
    case 12: name = CFSTR("Zelk Stelvo AI"); break;
    case 13: name = CFSTR("Zelk Corvane AI"); break;
    default: return nullptr;
  }
  return QVProductGetProduct(name, nullptr);
}

CFStringRef CRunInfo::GetProductName() const {
  switch (fProductType) {
    case 1: return CFSTR("Quillet");
    case 2: return CFSTR("Ferrolin");
    case 3: return CFSTR("Test Plugin");
    default: break;
  }
  QVProductRef product = GetProduct();
  return product ? QVProductGetDisplayName(product) : CFSTR("Unknown");
}

int CRunInfo::LoadAppInfo() {
  CFBundleRef bundle = BundleOf(fBundleID);
  if (!bundle) return 1016;
  CFURLRef url = CFBundleCopyResourceURL(bundle, CFSTR("KTZProxyInfo"), CFSTR("plist"), nullptr);
  if (!url) return 1016;
  CFDataRef data = nullptr;
  const int rc = QVFileMgrGetFileContentsCopy(url, &data);
  CFRelease(url);
  if (rc != 0) return rc;
  LoadAppInfoFromData(data);
  if (data) CFRelease(data);
  return 0;
}

void CRunInfo::LoadAppInfoFromData(CFDataRef data) {
  CFDictionaryRef info = data ? QVUtilsCreateDictionaryFromXMLData(nullptr, data, 0, nullptr) : nullptr;
  if (!info) return;
  SetAppDataFolderName(StringOf(info, CFSTR("appdata_folder_name")));
  CFStringRef user = StringOf(info, CFSTR("user_appdata_folder_name"));
  SetUserAppDataFolderName(user ? user : fAppDataFolderName);
  SetExecName(StringOf(info, CFSTR("exec_name_mac")));
  SetHostKey(StringOf(info, CFSTR("host_key")));
  struct Optional {
    CFStringRef key;
    void (CRunInfo::*set)(CFStringRef);
  };
  static const Optional kOptional[] = {
      {CFSTR("ktzpluginid_key"), &CRunInfo::SetKTZPluginID},
      {CFSTR("automationid_key"), &CRunInfo::SetAutomationID},
      {CFSTR("smartfilterid_key"), &CRunInfo::SetSmartFilterID},
      {CFSTR("hiddenfilterid_key"), &CRunInfo::SetHiddenFilterID},
      {CFSTR("hiddenselectionid_key"), &CRunInfo::SetHiddenSelectionID},
      {CFSTR("engineautomationid_key"), &CRunInfo::SetEngineAutomationID},
      {CFSTR("enginefilterid_key"), &CRunInfo::SetEngineFilterID},
  };
  for (const Optional& o : kOptional)
    if (CFStringRef value = StringOf(info, o.key)) (this->*o.set)(value);
  CFRelease(info);
}

CFDictionaryRef CRunInfo::GetInfoCopy() const {
  CFMutableDictionaryRef info = QVUtilsCFDictionaryCreateMutable2();
  CFMutableArrayRef plugins = CFArrayCreateMutable(nullptr, 0, &kCFTypeArrayCallBacks);
  for (CFIndex i = 0; i < CFArrayGetCount(fPlugins); ++i) {
    CFDictionaryRef plugin = GetPlugin(i)->GetInfoCopy();
    CFArrayAppendValue(plugins, plugin);
    CFRelease(plugin);
  }
  CFDictionarySetValue(info, kPlugins, plugins);
  CFRelease(plugins);
  if (fScriptingParams) CFDictionarySetValue(info, kScriptingParams, fScriptingParams);
  QVUtilsCFDictionarySetValueInt(info, kDisplayOptions, fDisplayOptions);
  QVUtilsCFDictionarySetValueInt(info, kResult, fResult);
  QVUtilsCFDictionarySetValueInt(info, kProductType, fProductType);
  QVUtilsCFDictionarySetValueInt(info, kSaveDoc, fSaveDoc);
  QVUtilsCFDictionarySetValueInt(info, kStayRunning, fStayRunning);
  QVUtilsCFDictionarySetValueInt(info, kSelectionDoc, fSelectionDoc);
  QVUtilsCFDictionarySetValueInt(info, kHostID, static_cast<int32_t>(fHostID));
  QVUtilsCFDictionarySetValueInt(info, kSmartObject, fSmartObject ? 1 : 0);
  QVUtilsCFDictionarySetValueInt(info, kHostSupportsResize, fHostSupportsResize);
  if (fKTZPluginID) CFDictionarySetValue(info, kKTZPluginID, fKTZPluginID);
  if (fSmartFilterID) CFDictionarySetValue(info, kSmartFilterID, fSmartFilterID);
  if (fPresetPath) {
    CFDictionarySetValue(info, kPresetPath, fPresetPath);
    QVUtilsCFDictionarySetValueInt(info, kPresetType, fPresetType);
  }
  return info;
}

void CRunInfo::Load(CFDictionaryRef info) {
  if (!info) return;
  CFTypeRef plugins = CFDictionaryGetValue(info, kPlugins);
  if (plugins && CFGetTypeID(plugins) == CFArrayGetTypeID()) {
    const auto array = static_cast<CFArrayRef>(plugins);
    for (CFIndex i = 0; i < CFArrayGetCount(array); ++i) {
      CFTypeRef item = CFArrayGetValueAtIndex(array, i);
      if (!item || CFGetTypeID(item) != CFDictionaryGetTypeID()) continue;
      auto* plugin = new CPluginInfo();
      plugin->Load(static_cast<CFDictionaryRef>(item));
      AddPlugin(plugin);
      plugin->Release();
    }
  }
  CFTypeRef params = CFDictionaryGetValue(info, kScriptingParams);
  SetScriptingParams(params && CFGetTypeID(params) == CFDataGetTypeID() ? static_cast<CFDataRef>(params) : nullptr);
  fDisplayOptions = QVUtilsCFDictionaryGetValueInt(info, kDisplayOptions);
  fResult = QVUtilsCFDictionaryGetValueInt(info, kResult);
  fProductType = QVUtilsCFDictionaryGetValueInt(info, kProductType);
  fSaveDoc = QVUtilsCFDictionaryGetValueInt(info, kSaveDoc);
  fStayRunning = QVUtilsCFDictionaryGetValueInt(info, kStayRunning);
  fSelectionDoc = QVUtilsCFDictionaryGetValueInt(info, kSelectionDoc);
  fPresetType = QVUtilsCFDictionaryGetValueInt(info, kPresetType);
  fHostID = static_cast<uint32_t>(QVUtilsCFDictionaryGetValueInt(info, kHostID));
  fHostSupportsResize = QVUtilsCFDictionaryGetValueInt(info, kHostSupportsResize);
  SetKTZPluginID(StringOf(info, kKTZPluginID));
  SetSmartFilterID(StringOf(info, kSmartFilterID));
  SetPresetPath(StringOf(info, kPresetPath));
  fSmartObject = QVUtilsCFDictionaryGetValueInt(info, kSmartObject) != 0;
}
