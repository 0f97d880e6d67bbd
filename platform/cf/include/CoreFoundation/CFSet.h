/* Unordered collections of distinct values of the CoreFoundation stand-in, with
   caller-supplied callbacks like those of CFDictionary keys. */
#ifndef ZELKCF_CFSET_H
#define ZELKCF_CFSET_H

#include <CoreFoundation/CFBase.h>

/* Keeps distinct values whose lifetime and equality are set by a callback table given at creation.
   Lookups go through hash and equal, so both decide what counts as a duplicate. The immutable and
   mutable kinds share the query functions; edits need the mutable type. */
CF_EXTERN_C_BEGIN

typedef const void* (*CFSetRetainCallBack)(CFAllocatorRef allocator, const void* value);
typedef void (*CFSetReleaseCallBack)(CFAllocatorRef allocator, const void* value);
typedef CFStringRef (*CFSetCopyDescriptionCallBack)(const void* value);
typedef Boolean (*CFSetEqualCallBack)(const void* value1, const void* value2);
typedef CFHashCode (*CFSetHashCallBack)(const void* value);

/* A NULL callbacks pointer (or NULL members) means plain pointers by identity. */
typedef struct {
  CFIndex version;
  CFSetRetainCallBack retain;
  CFSetReleaseCallBack release;
  CFSetCopyDescriptionCallBack copyDescription;
  CFSetEqualCallBack equal;
  /* Values that equal treats as the same must hash the same, or a lookup can miss a stored member.
     For the same reason a member must not change its hash while it is in the set. */
  CFSetHashCallBack hash;
} CFSetCallBacks;

CF_EXPORT const CFSetCallBacks kCFTypeSetCallBacks;
/* Copies string members, so later edits to a mutable string passed in do not alter the member. */
CF_EXPORT const CFSetCallBacks kCFCopyStringSetCallBacks;

typedef void (*CFSetApplierFunction)(const void* value, void* context);

CF_EXPORT CFTypeID CFSetGetTypeID(void);
CF_EXPORT CFSetRef CFSetCreate(CFAllocatorRef allocator, const void** values, CFIndex numValues,
                               const CFSetCallBacks* callBacks);
CF_EXPORT CFSetRef CFSetCreateCopy(CFAllocatorRef allocator, CFSetRef theSet);
CF_EXPORT CFMutableSetRef CFSetCreateMutable(CFAllocatorRef allocator, CFIndex capacity,
                                             const CFSetCallBacks* callBacks);
CF_EXPORT CFMutableSetRef CFSetCreateMutableCopy(CFAllocatorRef allocator, CFIndex capacity, CFSetRef theSet);

CF_EXPORT CFIndex CFSetGetCount(CFSetRef theSet);
CF_EXPORT CFIndex CFSetGetCountOfValue(CFSetRef theSet, const void* value);
CF_EXPORT Boolean CFSetContainsValue(CFSetRef theSet, const void* value);
/* The stored member equal to value, or NULL. */
CF_EXPORT const void* CFSetGetValue(CFSetRef theSet, const void* value);
/* Tells a stored NULL from a missing member, which CFSetGetValue cannot do because it returns NULL
   for both. */
CF_EXPORT Boolean CFSetGetValueIfPresent(CFSetRef theSet, const void* candidate, const void** value);
/* No buffer size is passed, so values must have room for CFSetGetCount entries. */
CF_EXPORT void CFSetGetValues(CFSetRef theSet, const void** values);
CF_EXPORT void CFSetApplyFunction(CFSetRef theSet, CFSetApplierFunction applier, void* context);

/* The three calls differ when an equal member exists: Add keeps the old one, Replace and Set put
   the new pointer in its place. When none exists, Add and Set insert and Replace does nothing. */
CF_EXPORT void CFSetAddValue(CFMutableSetRef theSet, const void* value);
CF_EXPORT void CFSetReplaceValue(CFMutableSetRef theSet, const void* value);
CF_EXPORT void CFSetSetValue(CFMutableSetRef theSet, const void* value);
CF_EXPORT void CFSetRemoveValue(CFMutableSetRef theSet, const void* value);
CF_EXPORT void CFSetRemoveAllValues(CFMutableSetRef theSet);

CF_EXTERN_C_END

#endif
