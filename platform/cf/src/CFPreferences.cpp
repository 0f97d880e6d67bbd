// CFPreferences: application values by application identifier over the preferences
// store; user and host names are ignored; lookups fall back to the any-application domain.
#include <CoreFoundation/CFBundle.h>
#include <CoreFoundation/CFNumber.h>
#include <CoreFoundation/CFPreferences.h>

#include "CFInternal.h"
#include "CFPreferencesStore.h"

using namespace zcf;

// Reads and writes application preferences through prefs::store(). Calls first turn the
// application id into a storage domain with domainFor and give up when there is none.
// CFPreferencesCopyAppValue adds the fallback to the global domain, and the Boolean and integer
// getters build on it to convert stored booleans, numbers and strings. A write changes what this
// process sees at once, but the file store puts it on disk only when the domain is synchronised.
const CFStringRef kCFPreferencesAnyApplication = CFSTR("kCFPreferencesAnyApplication");
const CFStringRef kCFPreferencesCurrentApplication = CFSTR("kCFPreferencesCurrentApplication");
const CFStringRef kCFPreferencesAnyHost = CFSTR("kCFPreferencesAnyHost");
const CFStringRef kCFPreferencesCurrentHost = CFSTR("kCFPreferencesCurrentHost");
const CFStringRef kCFPreferencesAnyUser = CFSTR("kCFPreferencesAnyUser");
const CFStringRef kCFPreferencesCurrentUser = CFSTR("kCFPreferencesCurrentUser");

namespace {

// The domain name of the global (any-application) values.
CFStringRef globalDomain() { return CFSTR(".GlobalPreferences"); }

// The storage domain for an application id; null when there is none.
CFStringRef domainFor(CFStringRef applicationID) {
  if (!isString(applicationID)) return nullptr;
  // Compared by content, so a caller's own string with the same text works like the constant.
  if (CFEqual(applicationID, kCFPreferencesAnyApplication)) return globalDomain();
  if (CFEqual(applicationID, kCFPreferencesCurrentApplication)) {
    CFStringRef id = CFBundleGetIdentifier(CFBundleGetMainBundle());
    // Without a bundle identifier the current application has no domain: reads return null without
    // trying the global values, and writes are dropped with a warning. The returned string is
    // borrowed, so callers must not release it.
    return id && CFStringGetLength(id) > 0 ? id : nullptr;
  }
  return applicationID;
}

}  // namespace

CFPropertyListRef CFPreferencesCopyAppValue(CFStringRef key, CFStringRef applicationID) {
  CFStringRef domain = domainFor(applicationID);
  if (!domain || !isString(key)) return nullptr;
  CFPropertyListRef v = prefs::store().copyValue(domain, key);
  // The pointer test skips a second, identical lookup when the first already went to the global
  // domain.
  if (!v && domain != globalDomain()) v = prefs::store().copyValue(globalDomain(), key);
  return v;
}

Boolean CFPreferencesGetAppBooleanValue(CFStringRef key, CFStringRef applicationID,
                                        Boolean* keyExistsAndHasValidFormat) {
  // Cleared first so that the early return for a missing key reports false too.
  if (keyExistsAndHasValidFormat) *keyExistsAndHasValidFormat = false;
  CFPropertyListRef v = CFPreferencesCopyAppValue(key, applicationID);
  if (!v) return false;
  Boolean result = false, valid = true;
  CFTypeID type = CFGetTypeID(v);
  if (type == CFBooleanGetTypeID()) {
    result = CFBooleanGetValue(static_cast<CFBooleanRef>(v));
  } else if (type == CFNumberGetTypeID()) {
    double d = 0;
    // The result can be ignored here: rounding a large integer to double never turns a nonzero
    // value into 0.
    CFNumberGetValue(static_cast<CFNumberRef>(v), kCFNumberDoubleType, &d);
    result = d != 0;
  } else if (type == CFStringGetTypeID()) {
    // Case is ignored but spaces are not, so "YES" is true while " yes" counts as an invalid
    // format.
    QString s = stringText(static_cast<CFStringRef>(v)).toLower();
    if (s == QLatin1String("yes") || s == QLatin1String("true") || s == QLatin1String("1"))
      result = true;
    else if (s == QLatin1String("no") || s == QLatin1String("false") || s == QLatin1String("0"))
      result = false;
    else
      valid = false;
  } else {
    valid = false;
  }
  CFRelease(v);
  if (keyExistsAndHasValidFormat) *keyExistsAndHasValidFormat = valid;
  return valid && result;
}

CFIndex CFPreferencesGetAppIntegerValue(CFStringRef key, CFStringRef applicationID,
                                        Boolean* keyExistsAndHasValidFormat) {
  if (keyExistsAndHasValidFormat) *keyExistsAndHasValidFormat = false;
  CFPropertyListRef v = CFPreferencesCopyAppValue(key, applicationID);
  if (!v) return 0;
  CFIndex result = 0;
  bool valid = false;
  if (CFGetTypeID(v) == CFNumberGetTypeID()) {
    // A lossy conversion still counts as valid: 3.7 yields 3, and 1e30 saturates to the largest
    // CFIndex.
    CFNumberGetValue(static_cast<CFNumberRef>(v), kCFNumberCFIndexType, &result);
    valid = true;
  } else if (CFGetTypeID(v) == CFStringGetTypeID()) {
    bool ok = false;
    // " 42 " gives 42, while "42px" or a number beyond 64 bits fails and leaves 0 with the format
    // marked invalid.
    qlonglong n = stringText(static_cast<CFStringRef>(v)).trimmed().toLongLong(&ok);
    if (ok) {
      result = static_cast<CFIndex>(n);
      valid = true;
    }
  } else if (CFGetTypeID(v) == CFBooleanGetTypeID()) {
    result = CFBooleanGetValue(static_cast<CFBooleanRef>(v)) ? 1 : 0;
    valid = true;
  }
  CFRelease(v);
  if (keyExistsAndHasValidFormat) *keyExistsAndHasValidFormat = valid;
  return result;
}

void CFPreferencesSetAppValue(CFStringRef key, CFPropertyListRef value, CFStringRef applicationID) {
  CFStringRef domain = domainFor(applicationID);
  if (!domain || !isString(key)) {
    warn("CFPreferencesSetAppValue", "missing key or application id");
    return;
  }
  // A null value removes the key, after which CFPreferencesCopyAppValue can find a global value
  // for it again.
  prefs::store().setValue(domain, key, value);
}

Boolean CFPreferencesAppSynchronize(CFStringRef applicationID) {
  CFStringRef domain = domainFor(applicationID);
  // Covers this one domain; changed global values need their own call with
  // kCFPreferencesAnyApplication.
  return domain && prefs::store().synchronize(domain);
}

CFPropertyListRef CFPreferencesCopyValue(CFStringRef key, CFStringRef applicationID, CFStringRef, CFStringRef) {
  CFStringRef domain = domainFor(applicationID);
  if (!domain || !isString(key)) return nullptr;
  // Unlike CFPreferencesCopyAppValue, a key present only in the global domain gives null here.
  return prefs::store().copyValue(domain, key);
}

void CFPreferencesSetValue(CFStringRef key, CFPropertyListRef value, CFStringRef applicationID, CFStringRef,
                           CFStringRef) {
  // With the host dropped, a value set for any host replaces one set for the current host.
  CFPreferencesSetAppValue(key, value, applicationID);
}

Boolean CFPreferencesSynchronize(CFStringRef applicationID, CFStringRef, CFStringRef) {
  return CFPreferencesAppSynchronize(applicationID);
}

CFArrayRef CFPreferencesCopyKeyList(CFStringRef applicationID, CFStringRef, CFStringRef) {
  CFStringRef domain = domainFor(applicationID);
  if (!domain) return nullptr;
  // Lists this domain alone, so a key that CFPreferencesCopyAppValue finds through the fallback
  // can be absent.
  CFArrayRef keys = prefs::store().copyKeys(domain);
  if (CFArrayGetCount(keys) == 0) {  // CF answers NULL for an empty domain
    CFRelease(keys);
    return nullptr;
  }
  return keys;
}
