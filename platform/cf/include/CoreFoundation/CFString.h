/* Immutable and mutable Unicode strings of the CoreFoundation stand-in, counted in
   UTF-16 code units: creation, encodings, formatting, comparison, search and editing. */
#ifndef ZELKCF_CFSTRING_H
#define ZELKCF_CFSTRING_H

#include <CoreFoundation/CFArray.h>
#include <CoreFoundation/CFBase.h>
#include <CoreFoundation/CFData.h>
#include <CoreFoundation/CFDictionary.h>
#include <stdarg.h>

/* Stores text as UTF-16 code units and converts it at the edges: the Create functions decode
   bytes, and the Get functions encode into buffers owned by the caller. Indexes, lengths and
   CFRange values count code units, not bytes or visible characters. Queries accept both kinds of
   string, while editing functions need a mutable one and change it in place. Search and comparison
   share one set of option flags. */
CF_EXTERN_C_BEGIN

typedef UInt32 CFStringEncoding;

enum {
  /* Zero is a real encoding, so a zeroed variable selects MacRoman rather than no encoding;
     kCFStringEncodingInvalidId marks that case. */
  kCFStringEncodingMacRoman = 0,
  kCFStringEncodingWindowsLatin1 = 0x0500,
  kCFStringEncodingISOLatin1 = 0x0201,
  kCFStringEncodingNextStepLatin = 0x0B01,
  kCFStringEncodingASCII = 0x0600,
  kCFStringEncodingUnicode = 0x0100,
  kCFStringEncodingUTF8 = 0x08000100,
  kCFStringEncodingNonLossyASCII = 0x0BFF,
  /* Same value as kCFStringEncodingUnicode, so the two cannot be told apart and cannot both be
     case labels in one switch. The other UTF forms keep 0x0100 in the low 16 bits and differ above
     them: 0x10000100 is 0x0100 with 0x10000000 added. */
  kCFStringEncodingUTF16 = 0x0100,
  kCFStringEncodingUTF16BE = 0x10000100,
  kCFStringEncodingUTF16LE = 0x14000100,
  kCFStringEncodingUTF32 = 0x0c000100,
  kCFStringEncodingUTF32BE = 0x18000100,
  kCFStringEncodingUTF32LE = 0x1c000100
};
#define kCFStringEncodingInvalidId (0xffffffffU)

typedef CFOptionFlags CFStringCompareFlags;
/* Independent bits to be joined with OR: case-insensitive numeric comparison is 1 | 64 = 65. The
   value 2 is not assigned here. */
enum {
  kCFCompareCaseInsensitive = 1,
  kCFCompareBackwards = 4,
  kCFCompareAnchored = 8,
  kCFCompareNonliteral = 16,
  kCFCompareLocalized = 32,
  /* Digit runs compare by value, so "file2" sorts before "file10"; without the flag "file10" comes
     first because '1' is less than '2'. */
  kCFCompareNumerically = 64,
  kCFCompareDiacriticInsensitive = 128,
  kCFCompareWidthInsensitive = 256,
  kCFCompareForcedOrdering = 512
};

typedef CFIndex CFStringNormalizationForm;
enum {
  kCFStringNormalizationFormD = 0,
  kCFStringNormalizationFormKD = 1,
  kCFStringNormalizationFormC = 2,
  kCFStringNormalizationFormKC = 3
};

/* Constant strings: CFSTR("text") gives an interned string that lives for the whole
   process; retain and release on it do nothing. The literal must be ASCII or UTF-8. */
CF_EXPORT CFStringRef __CFStringMakeConstantString(const char* cStr);
/* The empty literals on both sides make the compiler join adjacent string literals, so passing a
   char pointer variable is a syntax error. Use CFStringCreateWithCString for text known at run
   time. */
#define CFSTR(cStr) __CFStringMakeConstantString("" cStr "")

CF_EXPORT CFTypeID CFStringGetTypeID(void);

/* Creation. Input that is not valid in the given encoding gives NULL. */
CF_EXPORT CFStringRef CFStringCreateWithCString(CFAllocatorRef alloc, const char* cStr, CFStringEncoding encoding);
/* The string may keep using the caller's buffer, so the buffer has to stay valid and unchanged for
   as long as the string lives. contentsDeallocator says how the buffer is freed; kCFAllocatorNull
   leaves it to the caller. The other NoCopy functions follow the same rule. */
CF_EXPORT CFStringRef CFStringCreateWithCStringNoCopy(CFAllocatorRef alloc, const char* cStr, CFStringEncoding encoding,
                                                      CFAllocatorRef contentsDeallocator);
/* numBytes counts bytes, not characters, and no terminating NUL is needed.
   isExternalRepresentation says that the bytes may start with a byte order mark, which is then not
   part of the text. */
CF_EXPORT CFStringRef CFStringCreateWithBytes(CFAllocatorRef alloc, const UInt8* bytes, CFIndex numBytes,
                                              CFStringEncoding encoding, Boolean isExternalRepresentation);
CF_EXPORT CFStringRef CFStringCreateWithBytesNoCopy(CFAllocatorRef alloc, const UInt8* bytes, CFIndex numBytes,
                                                    CFStringEncoding encoding, Boolean isExternalRepresentation,
                                                    CFAllocatorRef contentsDeallocator);
/* numChars counts UTF-16 units: a character above U+FFFF needs a surrogate pair and counts as 2. */
CF_EXPORT CFStringRef CFStringCreateWithCharacters(CFAllocatorRef alloc, const UniChar* chars, CFIndex numChars);
CF_EXPORT CFStringRef CFStringCreateWithCharactersNoCopy(CFAllocatorRef alloc, const UniChar* chars, CFIndex numChars,
                                                         CFAllocatorRef contentsDeallocator);
CF_EXPORT CFStringRef CFStringCreateWithSubstring(CFAllocatorRef alloc, CFStringRef str, CFRange range);
CF_EXPORT CFStringRef CFStringCreateCopy(CFAllocatorRef alloc, CFStringRef theString);
CF_EXPORT CFStringRef CFStringCreateFromExternalRepresentation(CFAllocatorRef alloc, CFDataRef data,
                                                               CFStringEncoding encoding);
/* lossByte stands in for characters the encoding cannot hold. With 0 no replacement is allowed,
   and such a character makes the conversion fail with NULL. */
CF_EXPORT CFDataRef CFStringCreateExternalRepresentation(CFAllocatorRef alloc, CFStringRef theString,
                                                         CFStringEncoding encoding, UInt8 lossByte);

/* Formatting: printf conversions plus %@ (the description of a CF object, NULL prints
   "(null)"). formatOptions is ignored. */
CF_EXPORT CFStringRef CFStringCreateWithFormat(CFAllocatorRef alloc, CFDictionaryRef formatOptions, CFStringRef format,
                                               ...);
/* The arguments must match the conversions in format, as with printf. After the call the va_list
   is indeterminate: the caller still ends it with va_end and must not read from it again. */
CF_EXPORT CFStringRef CFStringCreateWithFormatAndArguments(CFAllocatorRef alloc, CFDictionaryRef formatOptions,
                                                           CFStringRef format, va_list arguments);

/* Access. */
CF_EXPORT CFIndex CFStringGetLength(CFStringRef theString);
/* Returns one code unit, which may be half of a character: U+1F600 is stored as 0xD83D followed by
   0xDE00. idx must be below the length. */
CF_EXPORT UniChar CFStringGetCharacterAtIndex(CFStringRef theString, CFIndex idx);
/* Writes range.length units and no terminator, so buffer needs exactly that much room. */
CF_EXPORT void CFStringGetCharacters(CFStringRef theString, CFRange range, UniChar* buffer);
/* bufferSize counts bytes including the terminating NUL, so "cat" in ASCII needs 4. On false the
   buffer contents must not be used. */
CF_EXPORT Boolean CFStringGetCString(CFStringRef theString, char* buffer, CFIndex bufferSize,
                                     CFStringEncoding encoding);
/* May return NULL; callers then use CFStringGetCString. */
CF_EXPORT const char* CFStringGetCStringPtr(CFStringRef theString, CFStringEncoding encoding);
/* May return NULL; callers then use CFStringGetCharacters. */
CF_EXPORT const UniChar* CFStringGetCharactersPtr(CFStringRef theString);
/* Returns the number of UTF-16 units converted, while usedBufLen receives the bytes produced. The
   two differ for U+00E9 in UTF-8: 1 unit, 2 bytes. A NULL buffer measures the size, and a return
   below range.length means that conversion stopped early. */
CF_EXPORT CFIndex CFStringGetBytes(CFStringRef theString, CFRange range, CFStringEncoding encoding, UInt8 lossByte,
                                   Boolean isExternalRepresentation, UInt8* buffer, CFIndex maxBufLen,
                                   CFIndex* usedBufLen);

/* Encodings. */
CF_EXPORT CFStringEncoding CFStringGetSystemEncoding(void);
CF_EXPORT CFStringEncoding CFStringGetSmallestEncoding(CFStringRef theString);
CF_EXPORT CFStringEncoding CFStringGetFastestEncoding(CFStringRef theString);
/* A worst-case bound worked out from the length alone, without seeing the text. It leaves out the
   terminator, so add 1 when sizing a buffer for CFStringGetCString. */
CF_EXPORT CFIndex CFStringGetMaximumSizeForEncoding(CFIndex length, CFStringEncoding encoding);
CF_EXPORT Boolean CFStringIsEncodingAvailable(CFStringEncoding encoding);
CF_EXPORT CFStringRef CFStringGetNameOfEncoding(CFStringEncoding encoding);
CF_EXPORT CFStringRef CFStringConvertEncodingToIANACharSetName(CFStringEncoding encoding);
/* Inverse of the function above; a name it does not know gives kCFStringEncodingInvalidId. */
CF_EXPORT CFStringEncoding CFStringConvertIANACharSetNameToEncoding(CFStringRef theString);

/* File-system representation (UTF-8, NUL-terminated). */
CF_EXPORT CFStringRef CFStringCreateWithFileSystemRepresentation(CFAllocatorRef alloc, const char* buffer);
/* Gives an upper bound in bytes for the buffer passed to the next function. */
CF_EXPORT CFIndex CFStringGetMaximumSizeOfFileSystemRepresentation(CFStringRef string);
CF_EXPORT Boolean CFStringGetFileSystemRepresentation(CFStringRef string, char* buffer, CFIndex maxBufLen);

/* Comparison. kCFCompareLocalized is treated as a plain comparison; kCFCompareBackwards and
   kCFCompareAnchored only matter for searching. Case-insensitive matching uses simple
   (one-to-one) case folding. */
CF_EXPORT CFComparisonResult CFStringCompare(CFStringRef theString1, CFStringRef theString2,
                                             CFStringCompareFlags compareOptions);
/* rangeToCompare selects part of theString1, while theString2 is used whole: range {2, 3} of
   "abcde" compared with "cde" is equal. */
CF_EXPORT CFComparisonResult CFStringCompareWithOptions(CFStringRef theString1, CFStringRef theString2,
                                                        CFRange rangeToCompare, CFStringCompareFlags compareOptions);
CF_EXPORT CFComparisonResult CFStringCompareWithOptionsAndLocale(CFStringRef theString1, CFStringRef theString2,
                                                                 CFRange rangeToCompare,
                                                                 CFStringCompareFlags compareOptions,
                                                                 CFLocaleRef locale);

/* Search. */
CF_EXPORT CFRange CFStringFind(CFStringRef theString, CFStringRef stringToFind, CFStringCompareFlags compareOptions);
/* Check the return value before using result. A match must lie wholly inside rangeToSearch, and
   its location counts from the start of theString, not from the start of the range. */
CF_EXPORT Boolean CFStringFindWithOptions(CFStringRef theString, CFStringRef stringToFind, CFRange rangeToSearch,
                                          CFStringCompareFlags searchOptions, CFRange* result);
CF_EXPORT Boolean CFStringFindWithOptionsAndLocale(CFStringRef theString, CFStringRef stringToFind,
                                                   CFRange rangeToSearch, CFStringCompareFlags searchOptions,
                                                   CFLocaleRef locale, CFRange* result);
/* An array whose values are pointers to CFRange (owned by the array), one per match. NULL when none. */
CF_EXPORT CFArrayRef CFStringCreateArrayWithFindResults(CFAllocatorRef alloc, CFStringRef theString,
                                                        CFStringRef stringToFind, CFRange rangeToSearch,
                                                        CFStringCompareFlags compareOptions);
CF_EXPORT Boolean CFStringHasPrefix(CFStringRef theString, CFStringRef prefix);
CF_EXPORT Boolean CFStringHasSuffix(CFStringRef theString, CFStringRef suffix);
/* Widens an index to the whole visible character. For "e" followed by U+0301, either index gives a
   range of length 2; cutting text at such range borders keeps accents and surrogate pairs
   together. */
CF_EXPORT CFRange CFStringGetRangeOfComposedCharactersAtIndex(CFStringRef theString, CFIndex theIndex);

/* Splitting and joining. */
CF_EXPORT CFArrayRef CFStringCreateArrayBySeparatingStrings(CFAllocatorRef alloc, CFStringRef theString,
                                                            CFStringRef separatorString);
/* The separator goes between elements, not after the last: "a" and "b" with "," give "a,b". It
   undoes a split made with the same separator. */
CF_EXPORT CFStringRef CFStringCreateByCombiningStrings(CFAllocatorRef alloc, CFArrayRef theArray,
                                                       CFStringRef separatorString);

/* Numeric values: leading whitespace, then a number; 0 when none. */
CF_EXPORT SInt32 CFStringGetIntValue(CFStringRef str);
/* A result of 0 does not prove that a number was found: "0" and "abc" both give it. */
CF_EXPORT double CFStringGetDoubleValue(CFStringRef str);

/* Mutable strings. maxLength 0 means unlimited. */
CF_EXPORT CFMutableStringRef CFStringCreateMutable(CFAllocatorRef alloc, CFIndex maxLength);
/* The copy is independent of theString, so edits to one do not show in the other. The caller
   releases it. */
CF_EXPORT CFMutableStringRef CFStringCreateMutableCopy(CFAllocatorRef alloc, CFIndex maxLength, CFStringRef theString);
CF_EXPORT void CFStringAppend(CFMutableStringRef theString, CFStringRef appendedString);
/* chars needs no terminator; numChars alone sets how much is read. */
CF_EXPORT void CFStringAppendCharacters(CFMutableStringRef theString, const UniChar* chars, CFIndex numChars);
CF_EXPORT void CFStringAppendCString(CFMutableStringRef theString, const char* cStr, CFStringEncoding encoding);
CF_EXPORT void CFStringAppendFormat(CFMutableStringRef theString, CFDictionaryRef formatOptions, CFStringRef format,
                                    ...);
CF_EXPORT void CFStringAppendFormatAndArguments(CFMutableStringRef theString, CFDictionaryRef formatOptions,
                                                CFStringRef format, va_list arguments);
CF_EXPORT void CFStringInsert(CFMutableStringRef str, CFIndex idx, CFStringRef insertedStr);
/* Units after the range move down by range.length, so indexes found earlier beyond it are stale.
   When deleting several matches, work from the last to the first. */
CF_EXPORT void CFStringDelete(CFMutableStringRef theString, CFRange range);
CF_EXPORT void CFStringReplace(CFMutableStringRef theString, CFRange range, CFStringRef replacement);
CF_EXPORT void CFStringReplaceAll(CFMutableStringRef theString, CFStringRef replacement);
/* Returns the number of replacements. rangeToSearch refers to the text before the call; if the
   replacement has another length, the string's length changes and the range must be worked out
   again before reuse. */
CF_EXPORT CFIndex CFStringFindAndReplace(CFMutableStringRef theString, CFStringRef stringToFind,
                                         CFStringRef replacementString, CFRange rangeToSearch,
                                         CFStringCompareFlags compareOptions);
/* length is the final length, not the amount to add. Padding "7" to 3 with "xy" from indexIntoPad
   1 gives "7yx", and a length below the current one cuts the string. */
CF_EXPORT void CFStringPad(CFMutableStringRef theString, CFStringRef padString, CFIndex length, CFIndex indexIntoPad);
/* Removes whole copies of trimString from both ends and leaves those inside: trimming "--a-b-"
   with "-" gives "a-b". */
CF_EXPORT void CFStringTrim(CFMutableStringRef theString, CFStringRef trimString);
CF_EXPORT void CFStringTrimWhitespace(CFMutableStringRef theString);
CF_EXPORT void CFStringLowercase(CFMutableStringRef theString, CFLocaleRef locale);
/* Case mapping can change the length, as "ß" becomes "SS", so read the length again afterwards. */
CF_EXPORT void CFStringUppercase(CFMutableStringRef theString, CFLocaleRef locale);
CF_EXPORT void CFStringCapitalize(CFMutableStringRef theString, CFLocaleRef locale);
/* Equal-looking text can differ in units: "é" is the single unit U+00E9 in form C and "e" plus
   U+0301 in form D. Bring both strings to the same form before comparing them unit by unit. */
CF_EXPORT void CFStringNormalize(CFMutableStringRef theString, CFStringNormalizationForm theForm);
/* Folds case (kCFCompareCaseInsensitive), diacritics (kCFCompareDiacriticInsensitive)
   and width (kCFCompareWidthInsensitive). */
CF_EXPORT void CFStringFold(CFMutableStringRef theString, CFStringCompareFlags theFlags, CFLocaleRef theLocale);

/* Writes the string to stderr. */
CF_EXPORT void CFShowStr(CFStringRef str);

CF_EXTERN_C_END

#endif
