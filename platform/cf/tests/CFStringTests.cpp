// Tests of CFString: UTF-16 counting, encodings and invalid input, constant strings,
// mutable editing, numeric values and the file-system representation.
#include "CFTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <thread>
#include <vector>

using namespace cftest;

// Follows strings through creation, conversion, editing and reading back. Lengths, indexes and
// ranges count UTF-16 units, while the literals and most expected texts are UTF-8 bytes, so the
// two counts differ once a character is not ASCII. Creation from unusable input gives null, and
// buffer calls report failure through their result. The editing tests apply a chain of calls to
// one mutable string, so the order of the calls decides the expected text.
TEST(CFString, CountsUtf16Units) {
  struct Case {
    const char* utf8;
    CFIndex units;
  } cases[] = {
      {"", 0},
      {"abc", 3},
      {"\xC3\xA9t\xC3\xA9", 3},  // été
      {"\xF0\x9F\x98\x80", 2},   // U+1F600 needs a surrogate pair
      {"a\xF0\x9D\x84\x9E"
       "b",
       4},  // U+1D11E between two letters
  };
  for (const Case& c : cases) {
    Ref s = Str(c.utf8);
    // Stops before a null string reaches the length call.
    ASSERT_TRUE(s) << c.utf8;
    EXPECT_EQ(CFStringGetLength(S(s)), c.units) << c.utf8;
    EXPECT_EQ(Text(s), c.utf8);
  }
  Ref emoji = Str("\xF0\x9F\x98\x80");
  // U+1F600 less 0x10000 is 0xF600. Its upper ten bits, 0x3D, added to 0xD800 give 0xD83D; the
  // lower ten, 0x200, added to 0xDC00 give 0xDE00.
  EXPECT_EQ(CFStringGetCharacterAtIndex(S(emoji), 0), 0xD83D);
  EXPECT_EQ(CFStringGetCharacterAtIndex(S(emoji), 1), 0xDE00);
}

TEST(CFString, InvalidUtf8GivesNull) {
  const char* invalid[] = {
      "\xC3",  // truncated sequence
      ("\x80"
       "abc"),             // lone continuation byte (split: \x80a would be one escape)
      "\xC0\x80",          // overlong NUL
      "\xE0\x80\xAF",      // overlong slash
      "\xED\xA0\x80",      // encoded surrogate
      "\xF4\x90\x80\x80",  // beyond U+10FFFF
      "\xFF",
      "ok\xFEok",
  };
  // Both creation paths, NUL-terminated and counted, must refuse the same input. One bad byte
  // rejects the whole string, even between valid letters as in the last row.
  for (const char* bytes : invalid) {
    EXPECT_EQ(CFStringCreateWithCString(nullptr, bytes, kCFStringEncodingUTF8), nullptr) << bytes;
    EXPECT_EQ(CFStringCreateWithBytes(nullptr, reinterpret_cast<const UInt8*>(bytes),
                                      static_cast<CFIndex>(std::strlen(bytes)), kCFStringEncodingUTF8, false),
              nullptr);
  }
  // Non-ASCII bytes are not ASCII either.
  EXPECT_EQ(CFStringCreateWithCString(nullptr, "caf\xC3\xA9", kCFStringEncodingASCII), nullptr);
  // Odd byte counts are not UTF-16, code points beyond Unicode not UTF-32.
  const UInt8 odd[] = {0, 'a', 0};
  EXPECT_EQ(CFStringCreateWithBytes(nullptr, odd, 3, kCFStringEncodingUTF16BE, false), nullptr);
  // Read as big-endian this is 0x00110000, one past the last code point, U+10FFFF.
  const UInt8 big[] = {0, 0x11, 0, 0};
  EXPECT_EQ(CFStringCreateWithBytes(nullptr, big, 4, kCFStringEncodingUTF32BE, false), nullptr);
}

TEST(CFString, EncodingsRoundTrip) {
  // "Zoë €" in each encoding that can hold it, and back.
  Ref text = Str("Zo\xC3\xAB \xE2\x82\xAC");
  struct Case {
    CFStringEncoding encoding;
    // The euro sign, U+20AC, shows the differences: three bytes in UTF-8, one in Mac Roman (0xDB)
    // and Windows Latin-1 (0x80), two in UTF-16 in either order, and an escape in non-lossy ASCII.
    std::vector<UInt8> bytes;
  } cases[] = {
      {kCFStringEncodingUTF8, {'Z', 'o', 0xC3, 0xAB, ' ', 0xE2, 0x82, 0xAC}},
      {kCFStringEncodingMacRoman, {'Z', 'o', 0x91, ' ', 0xDB}},
      {kCFStringEncodingWindowsLatin1, {'Z', 'o', 0xEB, ' ', 0x80}},
      {kCFStringEncodingUTF16BE, {0, 'Z', 0, 'o', 0, 0xEB, 0, ' ', 0x20, 0xAC}},
      {kCFStringEncodingUTF16LE, {'Z', 0, 'o', 0, 0xEB, 0, ' ', 0, 0xAC, 0x20}},
      {kCFStringEncodingUTF32BE, {0, 0, 0, 'Z', 0, 0, 0, 'o', 0, 0, 0, 0xEB, 0, 0, 0, ' ', 0, 0, 0x20, 0xAC}},
      {kCFStringEncodingNonLossyASCII, {'Z', 'o', '\\', 'u', '0', '0', 'e', 'b', ' ', '\\', 'u', '2', '0', 'a', 'c'}},
  };
  for (const Case& c : cases) {
    UInt8 buf[64];
    CFIndex used = 0;
    // The result counts the units converted and used counts the bytes written: for UTF-8 these are
    // 5 and 8.
    CFIndex n = CFStringGetBytes(S(text), CFRangeMake(0, CFStringGetLength(S(text))), c.encoding, 0, false, buf,
                                 sizeof buf, &used);
    EXPECT_EQ(n, CFStringGetLength(S(text))) << c.encoding;
    EXPECT_EQ(std::vector<UInt8>(buf, buf + used), c.bytes) << c.encoding;
    // Decoding starts from the table's bytes, not from buf, so an encoding error cannot hide a
    // matching decoding error.
    Ref back(CFStringCreateWithBytes(nullptr, c.bytes.data(), static_cast<CFIndex>(c.bytes.size()), c.encoding, false));
    EXPECT_TRUE(CFEqual(back.get(), text.get())) << c.encoding;
  }
  // The euro sign is not Latin-1: conversion stops there unless a loss byte stands in.
  UInt8 buf[16];
  CFIndex used = 0;
  // With a loss byte of 0 the call converts "Zoë " and stops at the euro sign, so a result below
  // the range length is how a caller learns of the loss.
  EXPECT_EQ(CFStringGetBytes(S(text), CFRangeMake(0, 5), kCFStringEncodingISOLatin1, 0, false, buf, sizeof buf, &used),
            4);
  EXPECT_EQ(used, 4);
  EXPECT_EQ(
      CFStringGetBytes(S(text), CFRangeMake(0, 5), kCFStringEncodingISOLatin1, '?', false, buf, sizeof buf, &used), 5);
  EXPECT_EQ(buf[4], '?');
  // Measuring without a buffer.
  EXPECT_EQ(CFStringGetBytes(S(text), CFRangeMake(0, 5), kCFStringEncodingUTF8, 0, false, nullptr, 0, &used), 5);
  EXPECT_EQ(used, 8);
}

TEST(CFString, ExternalRepresentationCarriesByteOrderMark) {
  Ref text = Str("h\xC3\xA9");
  Ref data(CFStringCreateExternalRepresentation(nullptr, S(text), kCFStringEncodingUTF16, 0));
  ASSERT_TRUE(data);
  // Two bytes of mark and two units of two bytes each.
  ASSERT_EQ(CFDataGetLength(as<CFDataRef>(data)), 6);
  const UInt8* b = CFDataGetBytePtr(as<CFDataRef>(data));
  // Either byte order is accepted; the mark tells the reader which one was used.
  EXPECT_TRUE((b[0] == 0xFF && b[1] == 0xFE) || (b[0] == 0xFE && b[1] == 0xFF));
  // Equality also shows that the mark is taken off and does not become a character of the text.
  Ref back(CFStringCreateFromExternalRepresentation(nullptr, as<CFDataRef>(data), kCFStringEncodingUTF16));
  EXPECT_TRUE(CFEqual(back.get(), text.get()));
  // A big-endian external form without a mark reads as big-endian.
  const UInt8 be[] = {0, 'h', 0, 'i'};
  // The last argument says that the bytes may carry a mark; there is none here, so the default
  // order applies.
  Ref hi(CFStringCreateWithBytes(nullptr, be, 4, kCFStringEncodingUTF16, true));
  EXPECT_EQ(Text(hi), "hi");
  // Unencodable text gives no external representation.
  EXPECT_EQ(CFStringCreateExternalRepresentation(nullptr, S(text), kCFStringEncodingASCII, 0), nullptr);
}

TEST(CFString, GetCStringChecksRoom) {
  Ref s = Str("h\xC3\xA9llo");
  char small[6];
  EXPECT_FALSE(CFStringGetCString(S(s), small, sizeof small, kCFStringEncodingUTF8));  // needs 6 + NUL
  char fits[7];
  EXPECT_TRUE(CFStringGetCString(S(s), fits, sizeof fits, kCFStringEncodingUTF8));
  EXPECT_STREQ(fits, "h\xC3\xA9llo");
  // The buffer is large enough here; the call fails because ASCII cannot hold the accented letter.
  EXPECT_FALSE(CFStringGetCString(S(s), fits, sizeof fits, kCFStringEncodingASCII));
  // One unit needs at most 3 bytes in UTF-8, and a surrogate pair needs 4 for its two units, so 5
  // units take at most 15. The closing NUL is not counted, so callers must add it.
  EXPECT_EQ(CFStringGetMaximumSizeForEncoding(5, kCFStringEncodingUTF8), 15);
  EXPECT_EQ(CFStringGetMaximumSizeForEncoding(5, kCFStringEncodingUTF16), 10);
  EXPECT_EQ(CFStringGetSystemEncoding(), kCFStringEncodingUTF8);
}

TEST(CFString, CStringPtrIsStableForImmutableStrings) {
  Ref s = Str("stable");
  // The pointer belongs to the string: it must not be freed, nor used once the string is gone.
  const char* p = CFStringGetCStringPtr(S(s), kCFStringEncodingUTF8);
  ASSERT_NE(p, nullptr);
  EXPECT_STREQ(p, "stable");
  EXPECT_EQ(CFStringGetCStringPtr(S(s), kCFStringEncodingUTF8), p);
  EXPECT_STREQ(CFStringGetCStringPtr(CFSTR("constant"), kCFStringEncodingUTF8), "constant");
  Ref m = Mutable("changing");
  // A mutable string hands out no pointer, so callers need CFStringGetCString as a fallback.
  EXPECT_EQ(CFStringGetCStringPtr(S(m), kCFStringEncodingUTF8), nullptr);
  // Many threads asking at once all get the same pointer.
  Ref shared = Str("shared text");
  // The vector has its full size before the threads start, and each thread writes only its own
  // slot, so no lock is needed. The slots are read only after all the threads have joined.
  std::vector<const char*> seen(8);
  std::vector<std::thread> threads;
  for (size_t i = 0; i < seen.size(); ++i)
    threads.emplace_back([&, i] { seen[i] = CFStringGetCStringPtr(S(shared), kCFStringEncodingUTF8); });
  for (auto& t : threads) t.join();
  for (const char* q : seen) EXPECT_EQ(q, seen[0]);
}

TEST(CFString, ConstantStringsAreInternedAndIgnoreRetainRelease) {
  CFStringRef a = CFSTR("interned key");
  CFStringRef b = CFSTR("interned key");
  // This compares pointers, not text: both uses must give the same object.
  EXPECT_EQ(a, b);
  // Five releases without a retain would destroy a counted object, and the text read below would
  // then touch freed memory.
  for (int i = 0; i < 5; ++i) CFRelease(a);
  CFRetain(a);
  EXPECT_EQ(Text(a), "interned key");
  Ref made = Str("interned key");
  EXPECT_TRUE(CFEqual(a, made.get()));
  // A constant and an ordinary string with the same text must be interchangeable as dictionary
  // keys.
  EXPECT_EQ(CFHash(a), CFHash(made.get()));
  // Interning from many threads gives one object.
  std::vector<CFStringRef> got(8);
  std::vector<std::thread> threads;
  for (size_t i = 0; i < got.size(); ++i) threads.emplace_back([&, i] { got[i] = CFSTR("raced constant"); });
  for (auto& t : threads) t.join();
  for (CFStringRef s : got) EXPECT_EQ(s, got[0]);
}

TEST(CFString, NoCopyCharactersWithNullDeallocatorBorrow) {
  static const UniChar chars[] = {'a', 'b', 'c'};
  Ref s(CFStringCreateWithCharactersNoCopy(nullptr, chars, 3, kCFAllocatorNull));
  EXPECT_EQ(Text(s), "abc");
  // The block must come from malloc, since the default deallocator frees it later; the test must
  // not free it itself.
  auto* owned = static_cast<UniChar*>(malloc(2 * sizeof(UniChar)));
  owned[0] = 'x';
  owned[1] = 'y';
  Ref t(CFStringCreateWithCharactersNoCopy(nullptr, owned, 2, kCFAllocatorDefault));  // takes ownership
  EXPECT_EQ(Text(t), "xy");
}

TEST(CFString, SubstringCopyAndMutableEditing) {
  Ref s = Str("Hello, world");
  Ref sub(CFStringCreateWithSubstring(nullptr, S(s), CFRangeMake(7, 5)));
  EXPECT_EQ(Text(sub), "world");
  // 10 + 5 = 15 is past the length of 12. The range is refused, not clipped to "ld".
  EXPECT_EQ(CFStringCreateWithSubstring(nullptr, S(s), CFRangeMake(10, 5)), nullptr);  // out of range
  Ref copy(CFStringCreateCopy(nullptr, S(s)));
  // This is a pointer comparison: copying an immutable string yields the same object.
  EXPECT_EQ(copy.get(), s.get());  // immutable strings share

  Ref m = Mutable("Hello");
  CFStringAppend((CFMutableStringRef)S(m), CFSTR(", world"));
  CFStringInsert((CFMutableStringRef)S(m), 0, CFSTR(">> "));
  // Removes the three units inserted just before, which puts "world" back at 7 for the replacement
  // that follows.
  CFStringDelete((CFMutableStringRef)S(m), CFRangeMake(0, 3));
  CFStringReplace((CFMutableStringRef)S(m), CFRangeMake(7, 5), CFSTR("there"));
  const UniChar bang[] = {'!'};
  CFStringAppendCharacters((CFMutableStringRef)S(m), bang, 1);
  CFStringAppendCString((CFMutableStringRef)S(m), " \xC3\xA9", kCFStringEncodingUTF8);
  EXPECT_EQ(Text(m), "Hello, there! \xC3\xA9");
  // The source can still change, so this copy must take the text as it is now; sharing would turn
  // it into "gone" below.
  Ref frozen(CFStringCreateCopy(nullptr, S(m)));
  CFStringReplaceAll((CFMutableStringRef)S(m), CFSTR("gone"));
  EXPECT_EQ(Text(m), "gone");
  EXPECT_EQ(Text(frozen), "Hello, there! \xC3\xA9");  // the copy is independent
  // An immutable string refuses editing.
  CFStringAppend((CFMutableStringRef)S(s), CFSTR("x"));
  EXPECT_EQ(Text(s), "Hello, world");
}

TEST(CFString, TrimPadCaseAndNormalise) {
  Ref m = Mutable(" \t\n spaced out \n");
  CFStringTrimWhitespace((CFMutableStringRef)S(m));
  // Only the ends are trimmed; the space between the words stays.
  EXPECT_EQ(Text(m), "spaced out");

  Ref t = Mutable("xxabcxxx");
  // The trim string is removed as a whole, as often as it fits at each end: "xx" goes once from
  // the front and once from the back, which leaves a single x.
  CFStringTrim((CFMutableStringRef)S(t), CFSTR("xx"));
  EXPECT_EQ(Text(t), "abcx");

  Ref p = Mutable("ab");
  // 6 is the total length, not the amount added, and 0 is the index in the pad string to start
  // from.
  CFStringPad((CFMutableStringRef)S(p), CFSTR("-="), 6, 0);
  EXPECT_EQ(Text(p), "ab-=-=");
  // A length below the current one cuts the string, so no pad string is needed.
  CFStringPad((CFMutableStringRef)S(p), nullptr, 1, 0);
  EXPECT_EQ(Text(p), "a");

  Ref c = Mutable("hello wORLD-again o'neil");
  CFStringCapitalize((CFMutableStringRef)S(c), nullptr);
  // A hyphen starts a new word and an apostrophe does not; letters after the first are lowered, so
  // "wORLD" becomes "World".
  EXPECT_EQ(Text(c), "Hello World-Again O'neil");
  CFStringUppercase((CFMutableStringRef)S(c), nullptr);
  EXPECT_EQ(Text(c), "HELLO WORLD-AGAIN O'NEIL");
  CFStringLowercase((CFMutableStringRef)S(c), nullptr);
  EXPECT_EQ(Text(c), "hello world-again o'neil");

  // "é" decomposed (e + combining acute) composes to one unit under NFC, and back under NFD.
  Ref n = Mutable("e\xCC\x81");
  EXPECT_EQ(CFStringGetLength(S(n)), 2);
  CFStringNormalize((CFMutableStringRef)S(n), kCFStringNormalizationFormC);
  EXPECT_EQ(CFStringGetLength(S(n)), 1);
  EXPECT_EQ(Text(n), "\xC3\xA9");
  CFStringNormalize((CFMutableStringRef)S(n), kCFStringNormalizationFormD);
  EXPECT_EQ(CFStringGetLength(S(n)), 2);
  // Compatibility forms fold the "ﬁ" ligature.
  Ref k = Mutable("\xEF\xAC\x81");
  CFStringNormalize((CFMutableStringRef)S(k), kCFStringNormalizationFormKC);
  EXPECT_EQ(Text(k), "fi");

  Ref f = Mutable(
      "\xC3\x89t\xC3\xA9 Stra\xC3\x9F"
      "E");
  // Folding drops case and accents, but the sharp s stays one character and is not expanded to
  // "ss".
  CFStringFold((CFMutableStringRef)S(f), kCFCompareCaseInsensitive | kCFCompareDiacriticInsensitive, nullptr);
  EXPECT_EQ(Text(f),
            "ete stra\xC3\x9F"
            "e");
}

TEST(CFString, NumericValues) {
  struct Case {
    const char* text;
    // Integer parsing skips leading spaces, stops at the first character that does not fit, and
    // clamps to the 32-bit limits. "1e3" therefore gives 1 here but 1000 as a double. The lower
    // limit is written as a subtraction because 2147483648 does not fit an int.
    SInt32 i;
    double d;
  } cases[] = {
      {"42", 42, 42.0},
      {"  -17abc", -17, -17.0},
      {"3.75", 3, 3.75},
      {"+8", 8, 8.0},
      {"abc", 0, 0.0},
      {"1e3", 1, 1000.0},
      {"99999999999", 2147483647, 99999999999.0},
      {"-99999999999", -2147483647 - 1, -99999999999.0},
  };
  for (const Case& c : cases) {
    Ref s = Str(c.text);
    EXPECT_EQ(CFStringGetIntValue(S(s)), c.i) << c.text;
    EXPECT_DOUBLE_EQ(CFStringGetDoubleValue(S(s)), c.d) << c.text;
  }
}

TEST(CFString, FileSystemRepresentation) {
  Ref s(CFStringCreateWithFileSystemRepresentation(nullptr, "/tmp/caf\xC3\xA9.txt"));
  // 5 units for "/tmp/", 4 for the name and 4 for ".txt"; the accented letter is one unit but two
  // bytes.
  EXPECT_EQ(CFStringGetLength(S(s)), 13);
  char buf[64];
  ASSERT_TRUE(CFStringGetFileSystemRepresentation(S(s), buf, sizeof buf));
  EXPECT_STREQ(buf, "/tmp/caf\xC3\xA9.txt");
  // The bound must cover 14 bytes and the closing NUL; it may be larger, hence the inequality.
  EXPECT_GE(CFStringGetMaximumSizeOfFileSystemRepresentation(S(s)), 15);
  // A path that is not valid UTF-8 gives null, so callers must check before using the string.
  EXPECT_EQ(CFStringCreateWithFileSystemRepresentation(nullptr, "bad\xFF"), nullptr);
}

TEST(CFString, DescriptionsOfStringsAreTheirText) {
  Ref s = Str("plain text");
  Ref d(CFCopyDescription(s.get()));
  // At the top level a string's description is its bare text, without the quotes it gets inside an
  // array.
  EXPECT_EQ(Text(d), "plain text");
  EXPECT_EQ(CFGetTypeID(s.get()), CFStringGetTypeID());
  Ref name(CFCopyTypeIDDescription(CFStringGetTypeID()));
  EXPECT_EQ(Text(name), "CFString");
}
