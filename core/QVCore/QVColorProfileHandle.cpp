// Colour profile handles: creation, copies, reference counting, validity, names, ICC bytes,
// the info dictionary and the profile's colour cube data.
#include "Color/CImageColorProfileDesc.h"
#include "Color/ColorProfileUtil.h"
#include "Color/LCMSColorProfile.h"
#include "QVColorProfile.h"
#include "QVGuard.h"

namespace {

// Turns an opaque profile handle back into its IImageColorProfile through P and forwards the call
// to the object. Handles made here carry one reference for the caller, who gives it back with
// QVColorProfileRelease. Calls that create, copy or load a profile, or build its data, run inside
// QVGuard or QVGuardValue, while the plain getters and setters call the object directly. A null
// handle gets the function's failure value or does nothing.
IImageColorProfile* P(QVColorProfileRef profile) { return IImageColorProfile::From(profile); }

}  // namespace

extern "C" {

QVColorProfileRef QVColorProfileCreate(void) {
  return QVGuardValue<QVColorProfileRef>(nullptr, [] { return (new LCMSColorProfile)->Handle(); });
}

// A null info gives the same unloaded profile as QVColorProfileCreate. What Load answers is not
// passed on, so ask QVColorProfileValid before relying on the handle.
QVColorProfileRef QVColorProfileCreateWithInfo(CFDictionaryRef info) {
  return QVGuardValue<QVColorProfileRef>(nullptr, [&] {
    auto* profile = new LCMSColorProfile;
    if (info) profile->Load(info);
    return profile->Handle();
  });
}

// The handle may be the shared sRGB instance, so a setter called on it reaches every other holder
// of that instance.
QVColorProfileRef QVColorProfileCreateFromDisk(CFStringRef name) {
  return QVGuardValue<QVColorProfileRef>(nullptr, [&]() -> QVColorProfileRef {
    // The names of sRGB load the built-in sRGB: the process's shared one, not a new build of its
    // tone curves for every picture a screen without a profile of its own is shown on.
    if (name && (LCMSColorProfile::IsSRGB(name) || colorprofile::EqualNoCase(name, kQVColorProfileNameSRGB)))
      return QVColorProfileCreateStandard(kQVColorProfileStandardSRGB);
    // QVRef drops the new object on the failure return below; Detach passes its reference to the
    // caller on success.
    QVRef<LCMSColorProfile> profile(new LCMSColorProfile);
    if (profile->LoadNamed(name)) return nullptr;  // logged by LoadNamed
    return profile.Detach()->Handle();
  });
}

int QVColorProfileCreateCopy(QVColorProfileRef profile, QVColorProfileRef* outProfile) {
  QV_REQUIRE_ARG(outProfile, kQVResultBadParam);
  *outProfile = nullptr;
  // Checked after the output is cleared, so a null source still leaves null in *outProfile.
  QV_REQUIRE_ARG(profile, kQVResultBadParam);
  return QVGuard([&] {
    IImageColorProfile* copy = nullptr;
    const int err = P(profile)->CreateCopy(&copy);
    if (copy) *outProfile = copy->Handle();
    return err;  // logged by CreateCopy
  });
}

void QVColorProfileRetain(QVColorProfileRef profile) {
  QV_REQUIRE_ARG(profile, );
  P(profile)->AddRef();
}

void QVColorProfileRelease(QVColorProfileRef profile) {
  QV_REQUIRE_ARG(profile, );
  P(profile)->Release();
}

// Null is an ordinary question here and answers false, which lets callers test a fresh handle in
// one step.
bool QVColorProfileValid(QVColorProfileRef profile) { return profile && P(profile)->IsValid(); }

bool QVColorProfileIsValid(QVColorProfileRef profile) { return QVColorProfileValid(profile); }

CFStringRef QVColorProfileGetDisplayNameCopy(QVColorProfileRef profile) {
  return profile ? P(profile)->GetDisplayNameCopy() : nullptr;
}

CFStringRef QVColorProfileGetICCName(QVColorProfileRef profile) {
  QV_REQUIRE_ARG(profile, nullptr);
  return P(profile)->GetICCName();
}

void QVColorProfileSetICCName(QVColorProfileRef profile, CFStringRef name) {
  QV_REQUIRE_ARG(profile, );
  P(profile)->SetICCName(name);
}

// Only the description's name is taken over; the profile's ICC bytes are not set from it.
void QVColorProfileSetICCNameFromDesc(QVColorProfileRef profile, QVColorProfileDescRef desc) {
  QV_REQUIRE_ARG(profile, );
  QV_REQUIRE_ARG(desc, );
  P(profile)->SetICCName(CImageColorProfileDesc::From(desc)->GetName());
}

CFDataRef QVColorProfileCreateICCData(QVColorProfileRef profile) {
  QV_REQUIRE_ARG(profile, nullptr);
  return QVGuardValue<CFDataRef>(nullptr, [&] { return P(profile)->CreateICCData(); });
}

// In spite of Get in the name, this hands out the created reference of
// QVColorProfileCreateICCData, which the caller releases.
CFDataRef QVColorProfileGetICCData(QVColorProfileRef profile) { return QVColorProfileCreateICCData(profile); }

void* QVColorProfileGetNativeProfile(QVColorProfileRef profile) {
  QV_REQUIRE_ARG(profile, nullptr);
  return P(profile)->GetNativeProfileRef();
}

int QVColorProfileSetICCData(QVColorProfileRef profile, CFDataRef data) {
  QV_REQUIRE_ARG(profile, kQVResultBadParam);
  return QVGuard([&] { return P(profile)->SetICCData(data); });
}

CFMutableDictionaryRef QVColorProfileGetInfoCopy(QVColorProfileRef profile) {
  QV_REQUIRE_ARG(profile, nullptr);
  return QVGuardValue<CFMutableDictionaryRef>(nullptr, [&] { return P(profile)->GetInfoCopy(); });
}

CFDataRef QVColorProfileGetData(QVColorProfileRef profile) {
  QV_REQUIRE_ARG(profile, nullptr);
  return P(profile)->GetData();
}

CFDataRef QVColorProfileGetColorCube(QVColorProfileRef profile) {
  QV_REQUIRE_ARG(profile, nullptr);
  return P(profile)->GetColorCube();
}

void QVColorProfileSetData(QVColorProfileRef profile, CFDataRef data) {
  QV_REQUIRE_ARG(profile, );
  P(profile)->SetData(data);
}

// A null handle answers 0.
int32_t QVColorProfileGetGridSize(QVColorProfileRef profile) {
  QV_REQUIRE_ARG(profile, 0);
  return P(profile)->GetGridSize();
}

void QVColorProfileSetGridSize(QVColorProfileRef profile, int32_t size) {
  QV_REQUIRE_ARG(profile, );
  P(profile)->SetGridSize(size);
}

}  // extern "C"
