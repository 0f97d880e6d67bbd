// LCMSColorProfile: the open profile, its names and cube data, loading from ICC bytes,
// descriptions and info dictionaries, serialising, copying, and the display profile.
#include "LCMSColorProfile.h"

#include <lcms2.h>

#include <cstdint>
#include <mutex>

#include "BaseCF.h"
#include "CImageColorProfileDesc.h"
#include "ColorProfileUtil.h"
#include "QVLog.h"
#include "QVUtilsDictionary.h"

namespace {

// Cube data is grid^3 entries of three floats.
constexpr int64_t kCubeEntryBytes = 3 * static_cast<int64_t>(sizeof(float));

std::mutex& DisplayMutex() {
  static std::mutex m;
  return m;
}
LCMSColorProfile* sDisplayProfile = nullptr;

template <class T>
void ReplaceHeld(T& field, T value) {
  if (value) CFRetain(value);
  if (field) CFRelease(field);
  field = value;
}

// Whether some rendering intent can take colours into or out of the profile's space.
bool Usable(cmsHPROFILE native) {
  for (cmsUInt32Number intent : {INTENT_PERCEPTUAL, INTENT_RELATIVE_COLORIMETRIC, INTENT_SATURATION,
                                 INTENT_ABSOLUTE_COLORIMETRIC})
    if (cmsIsIntentSupported(native, intent, LCMS_USED_AS_INPUT) ||
        cmsIsIntentSupported(native, intent, LCMS_USED_AS_OUTPUT))
      return true;
  return false;
}

}  // namespace

LCMSColorProfile::LCMSColorProfile() : fLock(QVMutexCreate()) {}

LCMSColorProfile::~LCMSColorProfile() {
  if (fNative) cmsCloseProfile(static_cast<cmsHPROFILE>(fNative));
  fNative = nullptr;
  ReplaceHeld<CFStringRef>(fDisplayName, nullptr);
  ReplaceHeld<CFStringRef>(fICCName, nullptr);
  ReplaceHeld<CFDataRef>(fCubeData, nullptr);
  if (fLock) QVMutexRelease(fLock);
}

void LCMSColorProfile::ReplaceNative(void* native) {
  StMutexLocker lock(fLock);
  if (fNative) cmsCloseProfile(static_cast<cmsHPROFILE>(fNative));
  fNative = native;
  // A standard code belongs to the profile LoadStandard opened; any replacement drops it.
  fStandard = kQVColorProfileStandardNone;
}

void LCMSColorProfile::SetData(CFDataRef data) {
  StMutexLocker lock(fLock);
  ReplaceHeld(fCubeData, data);
}

void LCMSColorProfile::SetICCName(CFStringRef name) { ReplaceHeld(fICCName, name); }
void LCMSColorProfile::SetDisplayName(CFStringRef name) { ReplaceHeld(fDisplayName, name); }

CFStringRef LCMSColorProfile::GetICCName() const { return fICCName ? fICCName : fDisplayName; }

CFStringRef LCMSColorProfile::GetDisplayNameCopy() const {
  return fDisplayName ? CFStringCreateCopy(kCFAllocatorDefault, fDisplayName) : nullptr;
}

int LCMSColorProfile::GetDescriptionTagCopy(void* native, CFStringRef* outText) {
  if (!outText) {
    QV_LOG_EVENT(kQVResultBadParam);
    return kQVResultBadParam;
  }
  *outText = nullptr;
  if (!native) {
    QV_LOG_EVENT(kQVResultFailed);
    return kQVResultFailed;
  }
  const cmsMLU* mlu =
      static_cast<const cmsMLU*>(cmsReadTag(static_cast<cmsHPROFILE>(native), cmsSigProfileDescriptionTag));
  if (!mlu) return kQVResultOK;
  char buffer[1024];
  cmsUInt32Number length = cmsMLUgetASCII(mlu, "en", "US", buffer, sizeof buffer);
  if (length == 0) return kQVResultOK;
  if (length > sizeof buffer) length = sizeof buffer;
  // The returned length counts the terminator; every NUL within it is left out of the count.
  cmsUInt32Number nuls = 0;
  for (cmsUInt32Number i = 0; i < length; ++i) nuls += buffer[i] == '\0';
  *outText = CFStringCreateWithBytes(kCFAllocatorDefault, reinterpret_cast<const UInt8*>(buffer),
                                     static_cast<CFIndex>(length - nuls), kCFStringEncodingASCII, false);
  if (!*outText) {
    QV_LOG_EVENT(kQVResultNotCreated);
    return kQVResultNotCreated;
  }
  return kQVResultOK;
}

int LCMSColorProfile::SetICCData(CFDataRef data) {
  if (!data) {
    QV_LOG_EVENT(kQVResultBadParam);
    return kQVResultBadParam;
  }
  StMutexLocker lock(fLock);
  const CFIndex length = CFDataGetLength(data);
  cmsHPROFILE native = nullptr;
  if (length > 0 && static_cast<uint64_t>(length) <= UINT32_MAX)
    native = cmsOpenProfileFromMem(CFDataGetBytePtr(data), static_cast<cmsUInt32Number>(length));
  // A header whose tags cannot take colours in or out of the connection space (a table cut or
  // zeroed) opens, but no transform can be made with it: it is not a profile to keep.
  if (native && !Usable(native)) {
    cmsCloseProfile(native);
    native = nullptr;
  }
  ReplaceNative(native);
  if (!native) {
    QV_LOG_EVENT(kQVResultFailed);
    return kQVResultFailed;
  }
  CFStringRef description = nullptr;
  if (GetDescriptionTagCopy(native, &description) == kQVResultOK && description) {
    SetDisplayName(description);
    CFRelease(description);
  }
  SetData(nullptr);
  return kQVResultOK;
}

int LCMSColorProfile::Load(CImageColorProfileDesc* desc) {
  if (!desc) {
    QV_LOG_EVENT(kQVResultBadParam);
    return kQVResultBadParam;
  }
  std::string path;
  if (!desc->GetPath() || !BaseStringToUTF8(desc->GetPath(), &path)) {
    QV_LOG_EVENT(kQVResultInvalidRequest);
    return kQVResultInvalidRequest;
  }
  cmsHPROFILE native = static_cast<cmsHPROFILE>(colorprofile::OpenProfileFile(path.c_str()));
  ReplaceNative(native);
  if (!native) {
    QV_LOG_EVENT(kQVResultFailed);
    return kQVResultFailed;
  }
  SetICCName(desc->GetName());
  SetDisplayName(desc->GetDisplayName());
  SetData(nullptr);
  return kQVResultOK;
}

int LCMSColorProfile::Load(CFDictionaryRef info) {
  if (!info) {
    QV_LOG_EVENT(kQVResultBadParam);
    return kQVResultBadParam;
  }
  CFTypeRef icc = CFDictionaryGetValue(info, kImageFieldICCData);
  if (icc && CFGetTypeID(icc) == CFDataGetTypeID()) {
    CFDataRef copy = CFDataCreateCopy(kCFAllocatorDefault, static_cast<CFDataRef>(icc));
    if (!copy) {
      QV_LOG_EVENT(kQVResultNotCreated);
      return kQVResultNotCreated;
    }
    const int err = SetICCData(copy);
    CFRelease(copy);
    if (err) return err;  // logged by SetICCData
    SetData(nullptr);
    return kQVResultOK;
  }
  CFTypeRef raw = CFDictionaryGetValue(info, kImageFieldRawData);
  if (raw && CFGetTypeID(raw) == CFDataGetTypeID()) {
    // The cube must hold exactly grid^3 RGB float entries before anyone indexes it.
    const int32_t grid = QVUtilsCFDictionaryGetValueInt(info, kImageFieldGridSize);
    const CFIndex length = CFDataGetLength(static_cast<CFDataRef>(raw));
    if (grid < 2 || grid > kMaxGridSize ||
        static_cast<int64_t>(length) != static_cast<int64_t>(grid) * grid * grid * kCubeEntryBytes) {
      QV_LOG_EVENT(kQVResultInconsistent);
      return kQVResultInconsistent;
    }
    CFDataRef copy = CFDataCreateCopy(kCFAllocatorDefault, static_cast<CFDataRef>(raw));
    if (!copy) {
      QV_LOG_EVENT(kQVResultNotCreated);
      return kQVResultNotCreated;
    }
    SetData(copy);
    CFRelease(copy);
    SetGridSize(grid);
  }
  return kQVResultOK;
}

CFDataRef LCMSColorProfile::CreateICCData() {
  StMutexLocker lock(fLock);
  if (!fNative) return nullptr;
  // sRGB is built in memory at each load: its bytes get the fixed date of the built profiles
  // rather than the moment it was built. Every other profile keeps the date it was read with.
  return fStandard == kQVColorProfileStandardSRGB ? colorprofile::CreateBuiltProfileBytes(fNative)
                                                  : colorprofile::CreateProfileBytes(fNative);
}

CFMutableDictionaryRef LCMSColorProfile::GetInfoCopy() {
  CFMutableDictionaryRef info = QVUtilsCFDictionaryCreateMutable2();
  if (!info) {
    QV_LOG_EVENT(kQVResultNotCreated);
    return nullptr;
  }
  // Under the lock, so that the cube or profile read here is not replaced meanwhile.
  StMutexLocker lock(fLock);
  if (CFDataRef cube = GetData()) {
    CFDictionarySetValue(info, kImageFieldRawData, cube);
    QVUtilsCFDictionarySetValueInt(info, kImageFieldGridSize, fGridSize);
  } else if (CFDataRef icc = CreateICCData()) {
    CFDictionarySetValue(info, kImageFieldICCData, icc);
    CFRelease(icc);
  }
  return info;
}

int LCMSColorProfile::CreateCopy(IImageColorProfile** outProfile) {
  if (!outProfile) {
    QV_LOG_EVENT(kQVResultBadParam);
    return kQVResultBadParam;
  }
  *outProfile = nullptr;
  QVRef<LCMSColorProfile> copy(new LCMSColorProfile);
  int err = kQVResultOK;
  if (fStandard != kQVColorProfileStandardNone) {
    err = copy->LoadStandard(fStandard);
  } else if (IsValid()) {
    CFDataRef icc = CreateICCData();
    err = icc ? copy->SetICCData(icc) : kQVResultFailed;
    if (icc) CFRelease(icc);
  } else {
    return kQVResultOK;  // nothing open: no copy
  }
  if (err) return err;  // logged where the load or the serialising failed
  *outProfile = copy.Detach();
  return kQVResultOK;
}

// ---- the display profile ----

int LCMSColorProfile::SetMonitorICCProfile(CFDataRef data) {
  LCMSColorProfile* profile = new LCMSColorProfile;
  {
    std::lock_guard<std::mutex> lock(DisplayMutex());
    if (sDisplayProfile) sDisplayProfile->Release();
    sDisplayProfile = profile;
  }
  return profile->SetICCData(data);
}

LCMSColorProfile* LCMSColorProfile::GetMonitorProfile() {
  std::lock_guard<std::mutex> lock(DisplayMutex());
  return sDisplayProfile;
}

LCMSColorProfile* LCMSColorProfile::CopyMonitorProfile() {
  std::lock_guard<std::mutex> lock(DisplayMutex());
  if (sDisplayProfile) sDisplayProfile->AddRef();
  return sDisplayProfile;
}

QVColorProfileStandardProfile LCMSColorProfile::StandardCodeOf(IImageColorProfile* profile) {
  auto* lcms = dynamic_cast<LCMSColorProfile*>(profile);
  return lcms ? lcms->GetStandardCode() : QVColorProfileStandardProfile{kQVColorProfileStandardNone};
}
