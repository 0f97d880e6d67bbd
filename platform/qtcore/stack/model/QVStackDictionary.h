// Small reads and copies of the CF dictionaries the model's settings forms are made of.
#pragma once

#include <CoreFoundation/CoreFoundation.h>

#include <QString>
#include <functional>

namespace QVStackDictionary {

// The string under a key, empty when it is missing or of another type.
QString string(CFDictionaryRef dict, CFStringRef key);
// A new mutable dictionary: a copy of dict, or empty for null.
CFMutableDictionaryRef createMutableCopy(CFDictionaryRef dict);
// A new dictionary of the entries whose key the predicate does not claim; null when none is left.
CFMutableDictionaryRef createWithout(CFDictionaryRef dict, const std::function<bool(CFTypeRef key)>& claimed);
// The array or dictionary under a key; null when missing, *wrong set when of another type.
CFArrayRef array(CFDictionaryRef dict, CFStringRef key, bool* wrong);
CFDictionaryRef dictionary(CFDictionaryRef dict, CFStringRef key, bool* wrong);
// An integer under a key (a whole number); false when missing or not one.
bool integer(CFDictionaryRef dict, CFStringRef key, int64_t* out);
void setInteger(CFMutableDictionaryRef dict, CFStringRef key, int64_t value);
void setString(CFMutableDictionaryRef dict, CFStringRef key, const QString& value);

}  // namespace QVStackDictionary
