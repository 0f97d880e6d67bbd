// CFError: an error domain, a code and an optional user-info dictionary.
#include <CoreFoundation/CFError.h>

#include "CFInternal.h"

using namespace zcf;

// Bundles a domain, a code and optional user info into an immutable object that owns copies of the
// two references. CFErrorCreate is the gate that guarantees a string domain, which the other
// methods then use unchecked. Text for both the public description and the nested one comes from
// CFErrorCopyDescription, which prefers the user info over a generic sentence.
const CFErrorDomain kCFErrorDomainPOSIX = CFSTR("NSPOSIXErrorDomain");
const CFErrorDomain kCFErrorDomainOSStatus = CFSTR("NSOSStatusErrorDomain");
const CFErrorDomain kCFErrorDomainCocoa = CFSTR("NSCocoaErrorDomain");
const CFStringRef kCFErrorLocalizedDescriptionKey = CFSTR("NSLocalizedDescription");
const CFStringRef kCFErrorDescriptionKey = CFSTR("NSDescription");
const CFStringRef kCFErrorUnderlyingErrorKey = CFSTR("NSUnderlyingError");

struct __CFError final : Object {
  static constexpr CFTypeID kTypeID = kCFTypeIDError;
  __CFError(CFStringRef d, CFIndex c, CFDictionaryRef info)
      : Object(kTypeID),
        domain(CFStringCreateCopy(nullptr, d)),
        code(c),
        userInfo(info ? CFDictionaryCreateCopy(nullptr, info) : nullptr) {}
  ~__CFError() override {
    // Balances the copies made in the constructor; domain is never null here, userInfo may be.
    CFRelease(domain);
    if (userInfo) CFRelease(userInfo);
  }
  bool equalTo(const Object* other) const override {
    auto* o = static_cast<const __CFError*>(other);
    return code == o->code && CFEqual(domain, o->domain) &&
           (userInfo == o->userInfo || (userInfo && o->userInfo && CFEqual(userInfo, o->userInfo)));
  }
  // User info is left out, which is allowed because equal errors still hash alike.
  CFHashCode hashCode() const override { return CFHash(domain) ^ static_cast<CFHashCode>(code); }
  void describe(QString& out, int, bool) const override {
    CFStringRef d = CFErrorCopyDescription(reinterpret_cast<CFErrorRef>(const_cast<__CFError*>(this)));
    out += stringText(d);
    CFRelease(d);
  }

  const CFStringRef domain;
  const CFIndex code;
  const CFDictionaryRef userInfo;
};

CFTypeID CFErrorGetTypeID(void) { return kCFTypeIDError; }

CFErrorRef CFErrorCreate(CFAllocatorRef, CFErrorDomain domain, CFIndex code, CFDictionaryRef userInfo) {
  if (!isString(domain)) {
    warn("CFErrorCreate", "domain is not a string");
    return nullptr;
  }
  return new __CFError(domain, code, userInfo);
}

CFErrorDomain CFErrorGetDomain(CFErrorRef err) {
  __CFError* e = cast<__CFError>(err);
  return e ? e->domain : nullptr;
}

CFIndex CFErrorGetCode(CFErrorRef err) {
  __CFError* e = cast<__CFError>(err);
  return e ? e->code : 0;
}

CFDictionaryRef CFErrorCopyUserInfo(CFErrorRef err) {
  __CFError* e = cast<__CFError>(err);
  if (e && e->userInfo) return static_cast<CFDictionaryRef>(CFRetain(e->userInfo));
  // Callers get a dictionary they must release in either case, an empty one when there is no user
  // info.
  return CFDictionaryCreate(nullptr, nullptr, nullptr, 0, &kCFTypeDictionaryKeyCallBacks,
                            &kCFTypeDictionaryValueCallBacks);
}

CFStringRef CFErrorCopyDescription(CFErrorRef err) {
  __CFError* e = cast<__CFError>(err);
  if (!e) return nullptr;
  if (e->userInfo) {
    // The localized text is tried first; a missing or non-string value falls through to the next
    // key.
    for (CFStringRef key : {kCFErrorLocalizedDescriptionKey, kCFErrorDescriptionKey}) {
      CFTypeRef v = CFDictionaryGetValue(e->userInfo, key);
      if (isString(v)) return static_cast<CFStringRef>(CFRetain(v));
    }
  }
  // Domain NSPOSIXErrorDomain with code 2 ends in (NSPOSIXErrorDomain error 2.).
  return makeString(QStringLiteral("The operation couldn\u2019t be completed. (%1 error %2.)")
                        .arg(stringText(e->domain))
                        .arg(e->code));
}
