// Tests of CFString comparison and search options, splitting, joining and replacing.
#include "CFTestSupport.h"

#include <gtest/gtest.h>

using namespace cftest;

namespace {

// Checks comparing, searching, splitting and replacing, mostly with tables whose rows pair inputs
// and option flags with an expected result. Literals are UTF-8, but locations and lengths count
// UTF-16 units, and a backward search still reports its location from the start of the string.
// Compare keeps both strings in local Refs so that they outlive the CFStringCompare call. The
// replacing tests edit one string in steps, so each expected text builds on the one before.
CFComparisonResult Compare(const char* a, const char* b, CFStringCompareFlags options) {
  Ref sa = Str(a), sb = Str(b);
  return CFStringCompare(S(sa), S(sb), options);
}

}  // namespace

TEST(CFStringCompare, OptionsTable) {
  struct Case {
    const char* a;
    const char* b;
    // Without flags, units are compared one by one: "file2" sorts after "file10" because '2' is
    // above '1'. With kCFCompareNumerically the digit runs count as the numbers 2 and 10, which
    // reverses the result, and "010" equals "10".
    CFStringCompareFlags options;
    // The result places a relative to b. Forced ordering breaks a tie left by the other flags:
    // "abc" and "ABC" are equal without case, then 'a' (0x61) against 'A' (0x41) gives greater.
    CFComparisonResult expected;
  } cases[] = {
      {"abc", "abc", 0, kCFCompareEqualTo},
      {"abc", "abd", 0, kCFCompareLessThan},
      {"abc", "ab", 0, kCFCompareGreaterThan},
      {"Hello", "hello", 0, kCFCompareLessThan},
      {"Hello", "hELLO", kCFCompareCaseInsensitive, kCFCompareEqualTo},
      {"apple", "Banana", kCFCompareCaseInsensitive, kCFCompareLessThan},
      {"file2", "file10", 0, kCFCompareGreaterThan},
      {"file2", "file10", kCFCompareNumerically, kCFCompareLessThan},
      {"file010", "file10", kCFCompareNumerically, kCFCompareEqualTo},
      {"v1.10.2", "v1.9.7", kCFCompareNumerically, kCFCompareGreaterThan},
      {"\xC3\xA9", "e", 0, kCFCompareGreaterThan},
      {"\xC3\xA9", "e", kCFCompareDiacriticInsensitive, kCFCompareEqualTo},
      {"R\xC3\xA9sum\xC3\xA9", "resume", kCFCompareDiacriticInsensitive | kCFCompareCaseInsensitive, kCFCompareEqualTo},
      // Precomposed and decomposed forms differ literally but are equivalent non-literally.
      {"\xC3\xA9", "e\xCC\x81", 0, kCFCompareGreaterThan},
      {"\xC3\xA9", "e\xCC\x81", kCFCompareNonliteral, kCFCompareEqualTo},
      {"\xEF\xBC\xA1", "A", kCFCompareWidthInsensitive, kCFCompareEqualTo},  // fullwidth A
      {"abc", "ABC", kCFCompareCaseInsensitive | kCFCompareForcedOrdering, kCFCompareGreaterThan},
      {"same", "same", kCFCompareLocalized, kCFCompareEqualTo},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Compare(c.a, c.b, c.options), c.expected) << c.a << " vs " << c.b << " options " << c.options;
}

TEST(CFStringCompare, RangeComparesPartOfTheFirstString) {
  Ref a = Str("xxHELLOxx");
  // The range picks units 2 to 6, "HELLO", from the first string; the second string is always
  // compared whole.
  EXPECT_EQ(CFStringCompareWithOptions(S(a), CFSTR("hello"), CFRangeMake(2, 5), kCFCompareCaseInsensitive),
            kCFCompareEqualTo);
  // With case counted, 'H' (0x48) is below 'h' (0x68).
  EXPECT_EQ(CFStringCompareWithOptions(S(a), CFSTR("hello"), CFRangeMake(2, 5), 0), kCFCompareLessThan);
}

TEST(CFStringFind, OptionsTable) {
  struct Case {
    const char* hay;
    const char* needle;
    // Anchored ties the match to the start of the text, or to its end when combined with
    // backwards: the last "one" starts at 8 and ends at 11, the length of the text.
    CFStringCompareFlags options;
    CFIndex location;  // kCFNotFound when absent
    // This is the extent in the searched text, which can differ from the needle's length: the
    // precomposed needle has 4 units but covers 5 decomposed ones.
    CFIndex length;
  } cases[] = {
      {"one two one", "one", 0, 0, 3},
      {"one two one", "one", kCFCompareBackwards, 8, 3},
      {"one two one", "TWO", 0, kCFNotFound, 0},
      {"one two one", "TWO", kCFCompareCaseInsensitive, 4, 3},
      {"one two one", "two", kCFCompareAnchored, kCFNotFound, 0},
      {"one two one", "one", kCFCompareAnchored | kCFCompareBackwards, 8, 3},
      {"caf\xC3\xA9 au lait", "cafe", kCFCompareDiacriticInsensitive, 0, 4},
      // A decomposed é is found by its precomposed form; the range covers both units.
      {"cafe\xCC\x81!", "caf\xC3\xA9", kCFCompareNonliteral, 0, 5},
      // A base letter followed by a mark is not a match for the bare letter.
      {"e\xCC\x81", "e", kCFCompareNonliteral, kCFNotFound, 0},
      {"", "x", 0, kCFNotFound, 0},
      {"abc", "", 0, kCFNotFound, 0},
  };
  for (const Case& c : cases) {
    Ref hay = Str(c.hay), needle = Str(c.needle);
    CFRange r = CFStringFind(S(hay), S(needle), c.options);
    EXPECT_EQ(r.location, c.location) << c.hay << " / " << c.needle;
    // Rows without a match leave the length unchecked, so their 0 is only a filler.
    if (c.location != kCFNotFound) {
      EXPECT_EQ(r.length, c.length) << c.hay << " / " << c.needle;
    }
  }
}

TEST(CFStringFind, WithinRangeAndAllResults) {
  Ref hay = Str("abcabcabc");
  CFRange r;
  // The range starts inside the first "abc", so the match is the one at 3, counted from the start
  // of the string and not of the range.
  EXPECT_TRUE(CFStringFindWithOptions(S(hay), CFSTR("abc"), CFRangeMake(1, 8), 0, &r));
  EXPECT_EQ(r.location, 3);
  // Only "bc" lies in units 7 and 8; a match must fit wholly inside the range.
  EXPECT_FALSE(CFStringFindWithOptions(S(hay), CFSTR("abc"), CFRangeMake(7, 2), 0, &r));

  Ref all(CFStringCreateArrayWithFindResults(nullptr, S(hay), CFSTR("bc"), CFRangeMake(0, 9), 0));
  ASSERT_TRUE(all);
  ASSERT_EQ(CFArrayGetCount(as<CFArrayRef>(all)), 3);
  for (CFIndex i = 0; i < 3; ++i) {
    // The elements are pointers to CFRange structs, not CF objects, so they must not be retained
    // or released as such.
    auto* range = static_cast<const CFRange*>(CFArrayGetValueAtIndex(as<CFArrayRef>(all), i));
    // "bc" occurs at 1, 4 and 7.
    EXPECT_EQ(range->location, 1 + 3 * i);
    EXPECT_EQ(range->length, 2);
  }
  // The ranges live as long as any copy of the array.
  Ref copy(CFArrayCreateMutableCopy(nullptr, 0, as<CFArrayRef>(all)));
  // The original array goes first, so the read below can only work if the copy keeps the range
  // storage alive.
  all.reset();
  EXPECT_EQ(static_cast<const CFRange*>(CFArrayGetValueAtIndex(as<CFArrayRef>(copy), 2))->location, 7);
  // No match gives null, not an empty array, so callers must test the result before counting.
  EXPECT_EQ(CFStringCreateArrayWithFindResults(nullptr, S(hay), CFSTR("zz"), CFRangeMake(0, 9), 0), nullptr);
}

TEST(CFStringFind, PrefixSuffixAndComposedRanges) {
  Ref s = Str("report.final.pdf");
  EXPECT_TRUE(CFStringHasPrefix(S(s), CFSTR("report")));
  EXPECT_FALSE(CFStringHasPrefix(S(s), CFSTR("Report")));
  EXPECT_TRUE(CFStringHasSuffix(S(s), CFSTR(".pdf")));
  // An empty suffix matches, although CFStringFind reports an empty needle as not found.
  EXPECT_TRUE(CFStringHasSuffix(S(s), CFSTR("")));
  // Units: a is 0, e is 1, the accent is 2, the surrogate pair is 3 and 4, z is 5.
  Ref marks = Str("ae\xCC\x81\xF0\x9F\x98\x80z");  // a, e + acute, U+1F600, z
  // Index 2 is the accent, so the range reaches back to its base letter at 1.
  CFRange r = CFStringGetRangeOfComposedCharactersAtIndex(S(marks), 2);
  EXPECT_EQ(r.location, 1);
  EXPECT_EQ(r.length, 2);
  // Index 4 is the second half of the surrogate pair; the range must take in both halves.
  r = CFStringGetRangeOfComposedCharactersAtIndex(S(marks), 4);
  EXPECT_EQ(r.location, 3);
  EXPECT_EQ(r.length, 2);
}

TEST(CFStringSeparate, SplitAndJoin) {
  struct Case {
    const char* text;
    const char* separator;
    // Splitting gives one part more than there are separators, and empty parts are kept: "a,b,,c"
    // has three commas and four parts, and an empty text gives one empty part.
    std::vector<std::string> parts;
  } cases[] = {
      {"a,b,,c", ",", {"a", "b", "", "c"}},
      {",lead", ",", {"", "lead"}},
      {"none", ",", {"none"}},
      {"a::b::", "::", {"a", "b", ""}},
      {"", ",", {""}},
  };
  for (const Case& c : cases) {
    Ref text = Str(c.text), sep = Str(c.separator);
    Ref parts(CFStringCreateArrayBySeparatingStrings(nullptr, S(text), S(sep)));
    ASSERT_TRUE(parts);
    // The count is asserted because the loop indexes the array by the expected size.
    ASSERT_EQ(CFArrayGetCount(as<CFArrayRef>(parts)), static_cast<CFIndex>(c.parts.size())) << c.text;
    for (size_t i = 0; i < c.parts.size(); ++i)
      EXPECT_EQ(Text(CFArrayGetValueAtIndex(as<CFArrayRef>(parts), static_cast<CFIndex>(i))), c.parts[i]);
    // Joining restores the exact text only because the empty parts were kept.
    Ref joined(CFStringCreateByCombiningStrings(nullptr, as<CFArrayRef>(parts), S(sep)));
    EXPECT_EQ(Text(joined), c.text);
  }
}

TEST(CFStringReplace, FindAndReplace) {
  Ref m = Mutable("one fish two Fish red fish");
  // The range is given in units of the string before editing, though every replacement here
  // shortens it by one.
  CFIndex n = CFStringFindAndReplace((CFMutableStringRef)S(m), CFSTR("fish"), CFSTR("cat"),
                                     CFRangeMake(0, CFStringGetLength(S(m))), kCFCompareCaseInsensitive);
  EXPECT_EQ(n, 3);
  EXPECT_EQ(Text(m), "one cat two cat red cat");
  // Only inside the range, and anchored at its start.
  Ref a = Mutable("aaaa");
  // Units 1 and 2 change; the outer two lie outside the range.
  EXPECT_EQ(CFStringFindAndReplace((CFMutableStringRef)S(a), CFSTR("a"), CFSTR("b"), CFRangeMake(1, 2), 0), 2);
  EXPECT_EQ(Text(a), "abba");
  // Anchored and backwards together allow only a match that ends at the range's end, so one 'a' of
  // "abba" changes and the first stays.
  EXPECT_EQ(CFStringFindAndReplace((CFMutableStringRef)S(a), CFSTR("a"), CFSTR("x"), CFRangeMake(0, 4),
                                   kCFCompareAnchored | kCFCompareBackwards),
            1);
  EXPECT_EQ(Text(a), "abbx");
  // A replacement that contains the searched text does not loop.
  Ref g = Mutable("ab");
  // The search goes on after the inserted "aa", so the count is 1.
  EXPECT_EQ(CFStringFindAndReplace((CFMutableStringRef)S(g), CFSTR("a"), CFSTR("aa"), CFRangeMake(0, 2), 0), 1);
  EXPECT_EQ(Text(g), "aab");
}
