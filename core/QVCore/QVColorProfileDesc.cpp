// Colour profile handles: the display profile's ICC bytes, installed and printer profiles as
// descriptions, importing a user's profile, and the description handles themselves.
#include "Color/CImageColorProfileDesc.h"
#include "Color/LCMSColorProfile.h"
#include "QVColorProfile.h"
#include "QVGuard.h"

namespace {

CImageColorProfileDesc* D(QVColorProfileDescRef desc) { return CImageColorProfileDesc::From(desc); }

QVColorProfileDescRef HandleOf(CImageColorProfileDesc* desc) { return desc ? desc->Handle() : nullptr; }

}  // namespace

extern "C" {

// The core does not reach the window system (it may not use X11 or a GUI toolkit): an
// application that knows its screen's profile hands it over with
// QVColorProfileSetMonitorICCProfile. Until a usable one was handed over, the display's bytes
// are those of the built-in sRGB.
int QVColorProfileGetMonitorICC(CFDataRef* outData) {
  QV_REQUIRE_ARG(outData, kQVResultBadParam);
  *outData = nullptr;
  return QVGuard([&] {
    QVRef<LCMSColorProfile> display(LCMSColorProfile::CopyMonitorProfile());
    if (display && display->IsValid()) *outData = display->CreateICCData();
    if (*outData) return kQVResultOK;
    QVRef<LCMSColorProfile> srgb(new LCMSColorProfile);
    if (srgb->LoadStandard(kQVColorProfileStandardSRGB) == kQVResultOK) *outData = srgb->CreateICCData();
    return kQVResultOK;
  });
}

int QVColorProfileSetMonitorICCProfile(CFDataRef data) {
  return QVGuard([&] { return LCMSColorProfile::SetMonitorICCProfile(data); });
}

int QVColorProfileGetICCProfilesCopy(CFArrayRef* outArray) {
  QV_REQUIRE_ARG(outArray, kQVResultBadParam);
  return QVGuard([&] { return LCMSColorProfile::GetICCProfilesCopy(outArray); });
}

int QVColorProfileGetPrinterProfilesCopy(CFArrayRef* outArray) {
  QV_REQUIRE_ARG(outArray, kQVResultBadParam);
  return QVGuard([&] { return LCMSColorProfile::GetPrinterProfilesCopy(outArray); });
}

QVColorProfileDescRef QVColorProfileGetColorProfileDescWithDisplayNameCopy(CFStringRef displayName) {
  return QVGuardValue<QVColorProfileDescRef>(
      nullptr, [&] { return HandleOf(LCMSColorProfile::GetColorProfileDescWithDisplayNameCopy(displayName)); });
}

QVColorProfileDescRef QVColorProfileGetDefaultProfileDescCopy(void) {
  return QVColorProfileGetColorProfileDescWithDisplayNameCopy(kQVColorProfileDisplayNameSRGB);
}

int QVColorProfileUserColorProfileValid(CFURLRef url, bool* outValid) {
  QV_REQUIRE_ARG(url, kQVResultBadParam);
  QV_REQUIRE_ARG(outValid, kQVResultBadParam);
  *outValid = false;
  return QVGuard([&] { return LCMSColorProfile::IsUserColorProfileValid(url, outValid); });
}

int QVColorProfileImportUserColorProfile(CFURLRef url, QVColorProfileDescRef* outDesc) {
  if (outDesc) *outDesc = nullptr;
  return QVGuard([&] {
    CFURLRef copy = nullptr;
    int err = LCMSColorProfile::ImportColorProfile(url, true, &copy);
    if (!err && outDesc) {
      CImageColorProfileDesc* desc = nullptr;
      err = LCMSColorProfile::MakeDescFromPath(copy, &desc);
      *outDesc = HandleOf(desc);
    }
    if (copy) CFRelease(copy);
    // Failures are logged where they arise; a file named like a built-in profile is
    // refused without a log line.
    return err;
  });
}

int QVColorProfileDescMakeFromPath(CFURLRef url, QVColorProfileDescRef* outDesc) {
  QV_REQUIRE_ARG(outDesc, kQVResultBadParam);
  *outDesc = nullptr;
  return QVGuard([&] {
    CImageColorProfileDesc* desc = nullptr;
    const int err = LCMSColorProfile::MakeDescFromPath(url, &desc);
    *outDesc = HandleOf(desc);
    return err;  // logged where it arose
  });
}

void QVColorProfileDescRetain(QVColorProfileDescRef desc) { D(desc)->AddRef(); }
void QVColorProfileDescRelease(QVColorProfileDescRef desc) { D(desc)->Release(); }
CFStringRef QVColorProfileDescGetName(QVColorProfileDescRef desc) { return D(desc)->GetName(); }
CFStringRef QVColorProfileDescGetDisplayName(QVColorProfileDescRef desc) { return D(desc)->GetDisplayName(); }
CFStringRef QVColorProfileGetPathFromDesc(QVColorProfileDescRef desc) { return D(desc)->GetPath(); }
void QVColorProfileDescSetName(QVColorProfileDescRef desc, CFStringRef name) { D(desc)->SetName(name); }
void QVColorProfileDescSetDisplayName(QVColorProfileDescRef desc, CFStringRef name) { D(desc)->SetDisplayName(name); }
int32_t QVColorProfileDescGetType(QVColorProfileDescRef desc) { return D(desc)->GetType(); }

}  // extern "C"
