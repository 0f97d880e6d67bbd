// Start-up of colour management: the profile folders of the product, the standard profile
// files they must hold, the display profile and the shared standard profiles.
#include "BaseCF.h"
#include "Color/ColorProfileStandardFiles.h"
#include "Color/LCMSColorProfile.h"
#include "QVColorProfile.h"
#include "QVGuard.h"

namespace {

// The shared standard profiles made at start-up, in this order, and what each failure answers.
struct StartupStandard {
  QVColorProfileStandardProfile code;
  int failure;
};
constexpr StartupStandard kStartupStandards[] = {
    {kQVColorProfileStandardProPhoto22, kQVResultStandardProfileMissing},
    {kQVColorProfileStandardSRGB, kQVResultStandardProfileMissing2},
    {kQVColorProfileStandardAdobeRGB1998, kQVResultBadParam},
    {kQVColorProfileStandardProPhoto, kQVResultBadParam},
};

int Initialize(struct __QVProduct* product) {
  if (int err = LCMSColorProfile::Initialize(product)) return err;  // logged there
  // A missing or damaged standard profile file is made anew; when that fails, a standard
  // profile that then cannot be loaded below answers 1062.
  const int remade = colorprofile::WriteMissingStandardProfiles();

  CFDataRef monitorBytes = nullptr;
  QVColorProfileGetMonitorICC(&monitorBytes);
  CFHolder<CFDataRef> monitor(monitorBytes);
  if (!monitor) {
    QV_LOG_EVENT(kQVResultFailed);
    return kQVResultFailed;
  }
  if (int err = LCMSColorProfile::SetMonitorICCProfile(monitor.get())) return err;  // logged there
  for (const StartupStandard& standard : kStartupStandards) {
    QVColorProfileRef profile = QVColorProfileCreateStandard(standard.code);
    if (!profile) {
      const int failure = remade != 0 ? static_cast<int>(kQVResultStandardProfileMissing) : standard.failure;
      QV_LOG_EVENT(failure);
      return failure;
    }
    QVColorProfileRelease(profile);
  }
  return kQVResultOK;
}

}  // namespace

extern "C" int QVColorProfileInitialize(struct __QVProduct* product) {
  return QVGuard([&] { return Initialize(product); });
}
