// The standard CF-type collection callbacks and value description inside collections.
#include "CFCollectionCallBacks.h"

#include <CoreFoundation/CFArray.h>
#include <CoreFoundation/CFDictionary.h>
#include <CoreFoundation/CFSet.h>
#include <CoreFoundation/CFString.h>

namespace zcf {

// Null-tolerant retain and release wrappers, plus thin forwards to CFCopyDescription, CFEqual and
// CFHash, fill the constant callback tables at the end. The copy-string tables differ from the
// plain ones only in their retain function. The address of typeCopyDescription also serves as a
// marker by which describe recognises CF values.
const void* typeRetain(CFAllocatorRef, const void* v) { return v ? CFRetain(v) : v; }
void typeRelease(CFAllocatorRef, const void* v) {
  if (v) CFRelease(v);
}
CFStringRef typeCopyDescription(const void* v) { return CFCopyDescription(v); }
Boolean typeEqual(const void* a, const void* b) { return CFEqual(a, b); }
CFHashCode typeHash(const void* v) { return CFHash(v); }

// A string is kept as an immutable copy, so later edits to a mutable original can't change the
// hash of a stored key. Either branch yields one reference for typeRelease to drop.
const void* copyStringRetain(CFAllocatorRef, const void* v) {
  if (isString(v)) return CFStringCreateCopy(nullptr, static_cast<CFStringRef>(v));
  return v ? CFRetain(v) : v;
}

void CallBacks::describe(QString& out, const void* v, int indent) const {
  // Going round the callback keeps the indent level, which copyDescription has no parameter for.
  if (copyDescription == typeCopyDescription) {
    appendDescription(out, v, indent, true);
    return;
  }
  CFStringRef d = copyDescription ? copyDescription(v) : nullptr;
  if (d) {
    out += stringText(d);
    // The callback hands over its string with a reference, which ends here.
    CFRelease(d);
  } else {
    out += QStringLiteral("<") + describePointer(v) + QStringLiteral(">");
  }
}

}  // namespace zcf

using namespace zcf;

const CFArrayCallBacks kCFTypeArrayCallBacks = {0, typeRetain, typeRelease, typeCopyDescription, typeEqual};
const CFDictionaryKeyCallBacks kCFTypeDictionaryKeyCallBacks = {0,         typeRetain, typeRelease, typeCopyDescription,
                                                                typeEqual, typeHash};
const CFDictionaryKeyCallBacks kCFCopyStringDictionaryKeyCallBacks = {
    0, copyStringRetain, typeRelease, typeCopyDescription, typeEqual, typeHash};
const CFDictionaryValueCallBacks kCFTypeDictionaryValueCallBacks = {0, typeRetain, typeRelease, typeCopyDescription,
                                                                    typeEqual};
const CFSetCallBacks kCFTypeSetCallBacks = {0, typeRetain, typeRelease, typeCopyDescription, typeEqual, typeHash};
const CFSetCallBacks kCFCopyStringSetCallBacks = {0,         copyStringRetain, typeRelease, typeCopyDescription,
                                                  typeEqual, typeHash};
