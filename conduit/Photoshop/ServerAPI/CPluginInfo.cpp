// The plug-in record of a proxy run and its dictionary form.
#include "CPluginInfo.h"

#include <CoreFoundation/CFNumber.h>

#include "QVProxyValues.h"
#include "QVUtilsDictionary.h"

namespace {

// Keeps a plug-in's path, identifier and type and converts them to and from a dictionary.
// GetInfoCopy and Load share these keys, so a changed key affects what both ends of a run can
// read.
const CFStringRef kPluginPath = CFSTR("plugin_path");
const CFStringRef kPluginID = CFSTR("plugin_id");
const CFStringRef kPluginType = CFSTR("plugin_type");

}  // namespace

using QVProxyValues::Replace;
using QVProxyValues::StringOf;

CPluginInfo::~CPluginInfo() {
  if (fPath) CFRelease(fPath);
  if (fUniqueID) CFRelease(fUniqueID);
}

CPluginInfo* CPluginInfo::Create(CFURLRef path, CFStringRef uniqueID, int32_t type) {
  auto* info = new CPluginInfo();
  info->SetPath(path);
  info->SetUniqueID(uniqueID);
  info->fType = type;
  return info;
}

void CPluginInfo::SetPath(CFURLRef path) { Replace(fPath, path); }

void CPluginInfo::SetPath(CFStringRef path) {
  // The last argument says the path is not a directory, so the URL gets no trailing slash, even
  // for a bundle that is a folder.
  CFURLRef url = path ? CFURLCreateWithFileSystemPath(nullptr, path, kCFURLPOSIXPathStyle, false) : nullptr;
  SetPath(url);
  if (url) CFRelease(url);
}

void CPluginInfo::SetUniqueID(CFStringRef uniqueID) { Replace(fUniqueID, uniqueID); }

CFDictionaryRef CPluginInfo::GetInfoCopy() const {
  CFMutableDictionaryRef info = QVUtilsCFDictionaryCreateMutable2();
  if (fPath) {
    // Written as POSIX text, the form that Load turns back into a URL.
    CFStringRef path = CFURLCopyFileSystemPath(fPath, kCFURLPOSIXPathStyle);
    if (path) {
      CFDictionarySetValue(info, kPluginPath, path);
      CFRelease(path);
    }
  }
  if (fUniqueID) CFDictionarySetValue(info, kPluginID, fUniqueID);
  QVUtilsCFDictionarySetValueInt(info, kPluginType, fType);
  return info;
}

void CPluginInfo::Load(CFDictionaryRef info) {
  if (!info) return;
  // Missing keys overwrite too: a dictionary without "plugin_path" clears the path, whereas a null
  // dictionary leaves the whole record unchanged.
  SetPath(StringOf(info, kPluginPath));
  SetUniqueID(StringOf(info, kPluginID));
  fType = QVUtilsCFDictionaryGetValueInt(info, kPluginType);
}
