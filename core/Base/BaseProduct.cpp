// A product's row fields and the names derived from them, each worked out once under the
// product's lock and kept.
#include "BaseProduct.h"

#include <CoreFoundation/CFArray.h>

#include "QVBase.h"
#include "QVFileMgr.h"

BaseProductVersion::~BaseProductVersion() {
  if (fVersion) CFRelease(fVersion);
}

void BaseProductVersion::SetVersion(CFStringRef version) {
  if (version) CFRetain(version);
  if (fVersion) CFRelease(fVersion);
  fVersion = version;
}

void BaseServerData::Clear() {
  if (version) CFRelease(version);
  if (token) CFRelease(token);
  version = token = nullptr;
  port = 0;
  pid = 0;
}

namespace {
void Replace(CFStringRef& slot, CFStringRef value) {
  if (value) CFRetain(value);
  if (slot) CFRelease(slot);
  slot = value;
}
template <class T>
void Drop(T& ref) {
  if (ref) CFRelease(ref);
  ref = nullptr;
}
}  // namespace

BaseProduct::BaseProduct() : fVersions(CFArrayCreateMutable(nullptr, 0, QVUtilsGetArrayCallbacks())) {}

BaseProduct::~BaseProduct() {
  for (CFStringRef* s : {&fName, &fExecFolder, &fExecName, &fDataFolder, &fDisplayName, &fPrefName, &fPresetExt,
                         &fPrefFolder, &fPluginID, &fHelperServiceName, &fHelperServiceDisplayName})
    Drop(*s);
  Drop(fUserDataURL);
  Drop(fSharedDataURL);
  Drop(fLaunchURL);
  Drop(fVersions);
}

void BaseProduct::Load(const _ProductDef& row) {
  SetName(row.name);
  fID = row.id;
  SetPresetExt(row.presetExt);
  SetKTZPluginID(row.pluginID);
  fBorders = row.borders;
  fTextures = row.textures;
  fColorTables = row.colorTables;
  fCustomBrushes = row.customBrushes;
  fSunFlares = row.sunFlares;
  fSkies = row.skies;
  fWatermarks = row.watermarks;
  fFilmGrains = row.filmGrains;
  fBackgrounds = row.backgrounds;
  fSizeSplit = row.sizeSplit;
  fVersioned = row.versioned;
  QVRef<BaseProductVersion> version(new BaseProductVersion(row.version));
  CFArrayAppendValue(fVersions, version.get());  // the array holds its own reference
}

void BaseProduct::SetName(CFStringRef name) {
  std::lock_guard<std::recursive_mutex> guard(fLock);
  Replace(fName, name);
}

void BaseProduct::SetPresetExt(CFStringRef ext) {
  std::lock_guard<std::recursive_mutex> guard(fLock);
  Replace(fPresetExt, ext);
}

void BaseProduct::SetKTZPluginID(CFStringRef pluginID) {
  std::lock_guard<std::recursive_mutex> guard(fLock);
  Replace(fPluginID, pluginID);
}

CFStringRef BaseProduct::GetVersion() const {
  if (CFArrayGetCount(fVersions) == 0) return nullptr;
  auto record = static_cast<const BaseProductVersion*>(CFArrayGetValueAtIndex(fVersions, 0));
  return record->GetVersion();
}

int32_t BaseProduct::GetVersionBCD() const {
  CFStringRef version = GetVersion();
  const double value = version ? CFStringGetDoubleValue(version) * 100.0 : 0.0;
  if (!(value > INT32_MIN && value < INT32_MAX)) return 0;  // no number, or none that fits
  return static_cast<int32_t>(value);
}

template <class F>
CFStringRef BaseProduct::Cached(CFStringRef& slot, F make) {
  std::lock_guard<std::recursive_mutex> guard(fLock);
  if (!slot) slot = make();
  return slot;
}

CFStringRef BaseProduct::GetExecFolder() {
  return Cached(fExecFolder,
                [&] { return CFStringCreateWithFormat(nullptr, nullptr, CFSTR("%@ %@"), fName, GetVersion()); });
}

CFStringRef BaseProduct::GetExecName() {
  return Cached(fExecName, [&] {
    return CFStringCreateWithFormat(nullptr, nullptr, CFSTR("%@ %@.%@"), fName, GetVersion(), CFSTR("app"));
  });
}

CFStringRef BaseProduct::GetDataFolder() {
  return Cached(fDataFolder, [&]() -> CFStringRef {
    if (!fVersioned) return static_cast<CFStringRef>(CFRetain(fName));
    return CFStringCreateWithFormat(nullptr, nullptr, CFSTR("%@ %@"), fName, GetVersion());
  });
}

CFStringRef BaseProduct::GetDisplayName() {
  return Cached(fDisplayName, [&]() -> CFStringRef {
    if (!fVersioned) return static_cast<CFStringRef>(CFRetain(fName));
    return CFStringCreateWithFormat(nullptr, nullptr, CFSTR("%@ %@"), fName, GetVersion());
  });
}

CFStringRef BaseProduct::GetPrefName() {
  return Cached(fPrefName, [&]() -> CFStringRef {
    CFMutableStringRef name = CFStringCreateMutableCopy(nullptr, 0, GetDisplayName());
    if (name) CFStringFindAndReplace(name, CFSTR(" "), CFSTR(""), CFRangeMake(0, CFStringGetLength(name)), 0);
    return name;
  });
}

CFStringRef BaseProduct::GetPrefFolder() {
  return Cached(fPrefFolder, [&] {
    return CFStringCreateWithFormat(nullptr, nullptr, CFSTR("Zelk%@%@"), QVFileMgrGetPathSeparator(), GetDataFolder());
  });
}

CFStringRef BaseProduct::GetHelperServiceName() {
  return Cached(fHelperServiceName, [&]() -> CFStringRef {
    CFMutableStringRef name = CFStringCreateMutableCopy(nullptr, 0, GetDisplayName());
    if (!name) return nullptr;
    CFStringFindAndReplace(name, CFSTR(" "), CFSTR("_"), CFRangeMake(0, CFStringGetLength(name)), 0);
    CFStringRef service = CFStringCreateWithFormat(nullptr, nullptr, CFSTR("com.tesquali.%@.helper"), name);
    CFRelease(name);
    return service;
  });
}

CFStringRef BaseProduct::GetHelperServiceDisplayName() {
  return Cached(fHelperServiceDisplayName,
                [&] { return CFStringCreateWithFormat(nullptr, nullptr, CFSTR("%@ Helper"), GetDisplayName()); });
}
