// Exported facts of the main bundle: version strings and numbers, branch and copyright,
// and the bundle's location. Values are cached once they come out non-empty.
#include <CoreFoundation/CFArray.h>
#include <CoreFoundation/CFBundle.h>
#include <CoreFoundation/CFString.h>

#include <atomic>
#include <cstdlib>
#include <string>

#include "BaseProcessVersion.h"
#include "QVGuard.h"
#include "QVLog.h"
#include "QVProcess.h"

namespace {
std::atomic<CFStringRef> sAppVersion{nullptr};
std::atomic<CFStringRef> sBuildString{nullptr};
std::atomic<CFStringRef> sBranchName{nullptr};
std::atomic<CFStringRef> sCopyright{nullptr};
std::atomic<uint32_t> sVersionBCD{0};
std::atomic<int32_t> sBuildNumber{0};

CFStringRef InfoString(CFStringRef key) {
  CFBundleRef bundle = CFBundleGetMainBundle();
  if (!bundle) return nullptr;
  CFTypeRef value = CFBundleGetValueForInfoDictionaryKey(bundle, key);
  if (!value || CFGetTypeID(value) != CFStringGetTypeID()) return nullptr;
  return static_cast<CFStringRef>(value);
}

// Keeps the first non-empty value made; a later maker's copy is dropped.
CFStringRef Cache(std::atomic<CFStringRef>& slot, CFStringRef made) {
  if (!made) return nullptr;
  if (CFStringGetLength(made) == 0) {
    CFRelease(made);
    return nullptr;
  }
  CFStringRef expected = nullptr;
  if (!slot.compare_exchange_strong(expected, made)) {
    CFRelease(made);
    return expected;
  }
  return made;
}

CFStringRef CopyOf(CFStringRef s) { return s ? CFStringCreateCopy(kCFAllocatorDefault, s) : nullptr; }

void LogMissing(const char* source, const char* message) {
  CFStringRef src = CFStringCreateWithCString(kCFAllocatorDefault, source, kCFStringEncodingUTF8);
  CFStringRef text = CFStringCreateWithCString(kCFAllocatorDefault, message, kCFStringEncodingUTF8);
  if (src && text) QVLogWithParams(1, src, 0, text);
  if (src) CFRelease(src);
  if (text) CFRelease(text);
}
}  // namespace

extern "C" {

CFStringRef QVProcessGetAppVersion(void) {
  if (CFStringRef cached = sAppVersion.load(std::memory_order_acquire)) return cached;
  return QVGuardValue<CFStringRef>(nullptr, [] {
    CFStringRef version = Cache(sAppVersion, CopyOf(InfoString(CFSTR("CFBundleShortVersionString"))));
    if (!version) LogMissing("QVProcessGetAppVersion", "Version should not be NULL.");
    return version;
  });
}

uint32_t QVProcessGetAppVersionBCD(void) {
  if (uint32_t cached = sVersionBCD.load(std::memory_order_acquire)) return cached;
  return QVGuardValue<uint32_t>(0, [] {
    uint32_t value = BaseProcessVersionNumber(QVProcessGetAppVersion());
    sVersionBCD.store(value, std::memory_order_release);
    return value;
  });
}

int32_t QVProcessGetBuildNumber(void) {
  if (int32_t cached = sBuildNumber.load(std::memory_order_acquire)) return cached;
  return QVGuardValue<int32_t>(0, [] {
    CFStringRef build = InfoString(CFSTR("CFBundleVersion"));
    int32_t value = build ? CFStringGetIntValue(build) : 0;
    sBuildNumber.store(value, std::memory_order_release);
    return value;
  });
}

CFStringRef QVProcessGetBuildString(void) {
  if (CFStringRef cached = sBuildString.load(std::memory_order_acquire)) return cached;
  return QVGuardValue<CFStringRef>(nullptr, [] {
    CFStringRef shortVersion = InfoString(CFSTR("CFBundleShortVersionString"));
    CFStringRef build = InfoString(CFSTR("CFBundleVersion"));
    CFStringRef made = nullptr;
    if (shortVersion && build)
      made = CFStringCreateWithFormat(kCFAllocatorDefault, nullptr, CFSTR("%@.%@"), shortVersion, build);
    CFStringRef result = Cache(sBuildString, made);
    if (!result) LogMissing("QVProcessGetBuildString", "Version should not be NULL.");
    return result;
  });
}

CFStringRef QVProcessGetBranchName(void) {
  if (CFStringRef cached = sBranchName.load(std::memory_order_acquire)) return cached;
  return QVGuardValue<CFStringRef>(nullptr,
                                   [] { return Cache(sBranchName, CopyOf(InfoString(CFSTR("ZelkSpecialBuild")))); });
}

CFStringRef QVProcessGetCopyrightString(void) {
  if (CFStringRef cached = sCopyright.load(std::memory_order_acquire)) return cached;
  return QVGuardValue<CFStringRef>(nullptr, [] {
    CFStringRef result = Cache(sCopyright, CopyOf(InfoString(CFSTR("NSHumanReadableCopyright"))));
    if (!result) LogMissing("QVProcessGetCopyrightString", "Copyright should not be NULL.");
    return result;
  });
}

CFURLRef QVProcessCreateCurrentProcessPath(void) {
  return QVGuardValue<CFURLRef>(nullptr, [] {
    CFBundleRef bundle = CFBundleGetMainBundle();
    return bundle ? CFBundleCopyBundleURL(bundle) : nullptr;
  });
}

}  // extern "C"
