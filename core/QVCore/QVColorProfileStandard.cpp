// The shared standard profiles (made once, kept for the process), standard codes of names
// and profiles, profiles registered under display names, and creation by display name.
#include <atomic>
#include <utility>
#include <vector>

#include "BaseCF.h"
#include "Color/CImageColorProfileDesc.h"
#include "Color/ColorProfileStandardFiles.h"
#include "Color/ColorProfileUtil.h"
#include "Color/LCMSColorProfile.h"
#include "QVColorProfile.h"
#include "QVGuard.h"
#include "QVThread.h"

namespace {

// Guards the lazy creation of the shared standard profiles and the registered-profile table.
QVMutexRef gQVColorProfileMutex = QVMutexCreate();

// The shared standard profiles in the order their identity is tested. An instance is
// published only once it is loaded, so readers that skip the lock never see it half made.
struct SharedStandard {
  QVColorProfileStandardProfile code;
  // Null until first use. Once set, the slot keeps its own reference and is never cleared, so the
  // pointer stays valid for readers that take no lock.
  std::atomic<LCMSColorProfile*> profile{nullptr};
};
SharedStandard gSharedStandards[] = {{kQVColorProfileStandardSRGB},
                                     {kQVColorProfileStandardAdobeRGB1998},
                                     {kQVColorProfileStandardProPhoto},
                                     {kQVColorProfileStandardProPhoto22}};

// Null means the code has no shared instance; QVColorProfileCreateStandard then takes another
// route.
SharedStandard* SharedSlot(QVColorProfileStandardProfile code) {
  for (SharedStandard& slot : gSharedStandards) {
    if (slot.code == code) return &slot;
  }
  return nullptr;
}

// A new reference to the shared instance of slot, made on first use; null when it cannot be loaded.
LCMSColorProfile* CopyShared(SharedStandard& slot) {
  // This acquire pairs with the release store below: a thread that sees the pointer also sees the
  // loaded profile behind it.
  LCMSColorProfile* profile = slot.profile.load(std::memory_order_acquire);
  if (!profile) {
    StMutexLocker lock(gQVColorProfileMutex);
    // Another thread may have filled the slot while this one waited for the lock. Without this
    // second look the slot would be overwritten, and profiles already handed out would no longer
    // match it in QVColorProfileGetStandard.
    profile = slot.profile.load(std::memory_order_acquire);
    if (!profile) {
      QVRef<LCMSColorProfile> made(new LCMSColorProfile);
      // The slot stays null on failure, so the next call tries to load again.
      if (made->LoadStandard(slot.code)) return nullptr;
      profile = made.Detach();
      slot.profile.store(profile, std::memory_order_release);
    }
  }
  // Detach left one reference with the slot; this one is the caller's, so releasing it never ends
  // the shared instance.
  profile->AddRef();
  return profile;
}

// The registered profiles by display name; names never repeat ignoring case. Each entry holds
// its name and one reference to its profile until it is replaced or the process ends.
class ProfileTable {
 public:
  ~ProfileTable() {
    for (auto& [name, profile] : fEntries) {
      CFRelease(name);
      profile->Release();
    }
  }
  // Takes its own references to both arguments. Remove comes first so that a name already present,
  // in whatever case, is replaced. The caller must hold a reference to profile during the call,
  // because registering the same profile again releases the table's old one before adding the new.
  void Put(CFStringRef name, IImageColorProfile* profile) {
    Remove(name);
    CFRetain(name);
    profile->AddRef();
    fEntries.emplace_back(name, profile);
  }
  // The reference is added while the caller holds the mutex; otherwise a replacement on another
  // thread could release the profile first.
  IImageColorProfile* CopyProfile(CFStringRef name) const {
    for (const auto& [entryName, profile] : fEntries) {
      if (colorprofile::EqualNoCase(entryName, name)) {
        profile->AddRef();
        return profile;
      }
    }
    return nullptr;
  }

 private:
  void Remove(CFStringRef name) {
    for (auto it = fEntries.begin(); it != fEntries.end(); ++it) {
      if (colorprofile::EqualNoCase(it->first, name)) {
        CFRelease(it->first);
        it->second->Release();
        fEntries.erase(it);
        // Stopping at the first match is enough because names never repeat, and erase has made the
        // iterator invalid.
        return;
      }
    }
  }
  std::vector<std::pair<CFStringRef, IImageColorProfile*>> fEntries;
};
ProfileTable gColorProfileCache;

}  // namespace

extern "C" {

// Codes with a slot share one instance, the display code takes the current monitor profile, and
// the rest are loaded anew on each call. Whichever way it came, a profile that is not valid is
// released and answered as null.
QVColorProfileRef QVColorProfileCreateStandard(QVColorProfileStandardProfile code) {
  return QVGuardValue<QVColorProfileRef>(nullptr, [&]() -> QVColorProfileRef {
    LCMSColorProfile* profile = nullptr;
    if (SharedStandard* slot = SharedSlot(code)) {
      profile = CopyShared(*slot);
    } else if (code == kQVColorProfileStandardDisplay) {
      profile = LCMSColorProfile::CopyMonitorProfile();
    } else {
      QVRef<LCMSColorProfile> made(new LCMSColorProfile);
      if (made->LoadStandard(code) == kQVResultOK) profile = made.Detach();
    }
    if (profile && !profile->IsValid()) {
      // For a shared profile this drops just the reference CopyShared added; the slot keeps its
      // own.
      profile->Release();
      profile = nullptr;
    }
    return profile ? profile->Handle() : nullptr;
  });
}

// Builds a separate profile on each call, with no slot behind it, and answers null unless the
// bytes are both accepted and valid.
QVColorProfileRef QVColorProfileCreateLinearProPhoto(void) {
  return QVGuardValue<QVColorProfileRef>(nullptr, []() -> QVColorProfileRef {
    CFHolder<CFDataRef> data(colorprofile::CreateLinearProPhotoData());
    if (!data) return nullptr;
    QVRef<LCMSColorProfile> made(new LCMSColorProfile);
    if (made->SetICCData(data.get()) != kQVResultOK || !made->IsValid()) return nullptr;
    return made.Detach()->Handle();
  });
}

// Tells a null name (kQVColorProfileStandardNone) from a name that matches no standard
// (kQVColorProfileStandardOther).
QVColorProfileStandardProfile QVColorProfileGetStandardFromName(CFStringRef name) {
  if (!name) return kQVColorProfileStandardNone;
  if (LCMSColorProfile::IsSRGB(name)) return kQVColorProfileStandardSRGB;
  const colorprofile::StandardNames* entry = colorprofile::FindStandardNamesByName(name);
  return entry ? entry->code : QVColorProfileStandardProfile{kQVColorProfileStandardOther};
}

QVColorProfileStandardProfile QVColorProfileGetStandard(QVColorProfileRef profile) {
  if (!profile) return kQVColorProfileStandardNone;
  IImageColorProfile* object = IImageColorProfile::From(profile);
  // Identity goes before the name, so a shared instance keeps its code even after its ICC name was
  // changed. Slots not yet made hold null and cannot match.
  for (const SharedStandard& slot : gSharedStandards) {
    if (slot.profile.load(std::memory_order_acquire) == object) return slot.code;
  }
  CFStringRef name = object->GetICCName();
  return name ? QVColorProfileGetStandardFromName(name) : QVColorProfileStandardProfile{kQVColorProfileStandardOther};
}

int QVColorRegisterProfile(CFStringRef name, QVColorProfileRef profile) {
  QV_REQUIRE_ARG(name, kQVResultBadParam);
  QV_REQUIRE_ARG(profile, kQVResultBadParam);
  return QVGuard([&]() -> int {
    CFHolder<CFMutableStringRef> trimmed(CFStringCreateMutableCopy(kCFAllocatorDefault, 0, name));
    const UniChar nul = 0;
    CFHolder<CFStringRef> nulText(CFStringCreateWithCharacters(kCFAllocatorDefault, &nul, 1));
    if (!trimmed || !nulText) {
      QV_LOG_EVENT(kQVResultNotCreated);
      return kQVResultNotCreated;
    }
    // Strips NUL characters from both ends, so a name copied from a fixed-size buffer, such as
    // "Proof" followed by two NULs, is stored as "Proof" and found by a plain lookup.
    CFStringTrim(trimmed.get(), nulText.get());
    StMutexLocker lock(gQVColorProfileMutex);
    gColorProfileCache.Put(trimmed.get(), IImageColorProfile::From(profile));
    return kQVResultOK;
  });
}

// Registered profiles win over files of the same name.
QVColorProfileRef QVColorProfileCreateDeviceNamed(CFStringRef name) {
  return QVGuardValue<QVColorProfileRef>(nullptr, [&]() -> QVColorProfileRef {
    {
      // The block ends the lock before the disk lookup. That lookup can reach CopyShared for an
      // sRGB name, which takes this same mutex.
      StMutexLocker lock(gQVColorProfileMutex);
      if (IImageColorProfile* registered = gColorProfileCache.CopyProfile(name)) return registered->Handle();
    }
    return QVColorProfileCreateFromDisk(name);
  });
}

// Success does not promise a profile: callers must also test *outProfile for null.
int QVColorProfileCreateWithName(CFStringRef displayName, QVColorProfileRef* outProfile) {
  QV_REQUIRE_ARG(displayName, kQVResultBadParam);
  QV_REQUIRE_ARG(outProfile, kQVResultBadParam);
  *outProfile = nullptr;
  return QVGuard([&]() -> int {
    QVRef<CImageColorProfileDesc> desc(LCMSColorProfile::GetColorProfileDescWithDisplayNameCopy(displayName));
    // An unknown display name is an answer rather than an error, so the result is kQVResultOK with
    // a null profile.
    if (!desc || !desc->GetName()) return kQVResultOK;
    const QVColorProfileStandardProfile code = QVColorProfileGetStandardFromName(desc->GetName());
    // Codes above kQVColorProfileStandardOther name a real standard and go through
    // QVColorProfileCreateStandard, which can share an instance; other names load from the
    // description.
    if (code > kQVColorProfileStandardOther) {
      *outProfile = QVColorProfileCreateStandard(code);
      return kQVResultOK;
    }
    QVRef<LCMSColorProfile> profile(new LCMSColorProfile);
    if (int err = profile->Load(desc.get())) return err;  // logged by Load
    *outProfile = profile.Detach()->Handle();
    return kQVResultOK;
  });
}

}  // extern "C"
