// Tests of CFStringCreateWithFormat and CFStringAppendFormat: printf conversions with
// flags, width and precision, %@ descriptions, and formats that must not read arguments.
#include "CFTestSupport.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>

using namespace cftest;

namespace {

// Compares formatted text with the expected UTF-8 for each family of conversions. Format hands its
// arguments on through a C variadic call, so float becomes double, small integers become int, and
// each remaining type must match its conversion. Objects therefore go in as raw pointers from
// get(), while the Refs in the test keep them alive.
template <class... Args>
std::string Format(const char* format, Args... args) {
  Ref f = Str(format);
  Ref s(CFStringCreateWithFormat(nullptr, nullptr, S(f), args...));
  return Text(s);
}

}  // namespace

TEST(CFStringFormat, IntegerConversions) {
  EXPECT_EQ(Format("%d|%5d|%-5d|%05d|%+d|% d", 42, 42, 42, 42, 42, 42), "42|   42|42   |00042|+42| 42");
  EXPECT_EQ(Format("%i %u %x %X %o %#x", -7, 4294967295u, 255u, 255u, 8u, 255u), "-7 4294967295 ff FF 10 0xff");
  EXPECT_EQ(Format("%ld %lld %lu %llu", LONG_MIN, LLONG_MAX, ULONG_MAX, 18446744073709551615ULL),
            "-9223372036854775808 9223372036854775807 18446744073709551615 18446744073709551615");
  // The length modifiers cut the value down: 300 - 256 = 44 for a char and 70000 - 65536 = 4464
  // for a short.
  EXPECT_EQ(Format("%zd %zu %hhd %hd %qd", ssize_t(-3), size_t(5), 300, 70000, 1LL << 40),
            "-3 5 44 4464 1099511627776");
  // Precision sets the minimum digits and fills with zeros; the width then fills with spaces.
  EXPECT_EQ(Format("%.3d|%8.3d", 7, 7), "007|     007");
  // Each star takes an int ahead of the value: 5 then 42, 4 then 1.
  EXPECT_EQ(Format("%*d|%-*d|", 5, 42, 4, 1), "   42|1   |");
}

TEST(CFStringFormat, FloatingPointConversions) {
  // 2.5 lies halfway between 2 and 3 and goes to the even digit, 2.
  EXPECT_EQ(Format("%f %.2f %g %e %.0f", 3.14159, 3.14159, 3.14159, 3.14159, 2.5),
            "3.141590 3.14 3.14159 3.141590e+00 2");
  EXPECT_EQ(Format("%8.3f|%-8.1f|%08.2f", -1.5, 2.25, 3.14159), "  -1.500|2.2     |00003.14");
  // 0.25 is exact in binary, so this too is a true tie and gives 0.2.
  EXPECT_EQ(Format("%.*f", 1, 0.25), "0.2");
  EXPECT_EQ(Format("%G %E", 1e-10, 12345.678), "1E-10 1.234568E+04");
}

TEST(CFStringFormat, CharactersAndCStrings) {
  EXPECT_EQ(Format("%c%c%%", 'o', 'k'), "ok%");
  EXPECT_EQ(Format("[%s] [%.3s] [%6s] [%-6s]", "h\xC3\xA9llo", "abcdef", "ab", "ab"),
            "[h\xC3\xA9llo] [abc] [    ab] [ab    ]");
  EXPECT_EQ(Format("%s", static_cast<const char*>(nullptr)), "(null)");
  // With a precision the bytes need not be terminated.
  const char unterminated[3] = {'x', 'y', 'z'};
  EXPECT_EQ(Format("%.3s", unterminated), "xyz");
  // %S has no length argument, so the array needs its closing zero unit.
  const UniChar units[] = {0x00E9, 't', 0x00E9, 0};
  EXPECT_EQ(Format("%S|%C", units, 0x263A), "\xC3\xA9t\xC3\xA9|\xE2\x98\xBA");
  EXPECT_EQ(Format("%p", reinterpret_cast<void*>(0x1234)), "0x1234");
}

TEST(CFStringFormat, ObjectsPrintTheirDescriptions) {
  Ref text = Str("caf\xC3\xA9");
  int32_t i = 42;
  double d = 2.5;
  Ref n(CFNumberCreate(nullptr, kCFNumberSInt32Type, &i));
  Ref r(CFNumberCreate(nullptr, kCFNumberDoubleType, &d));
  EXPECT_EQ(
      Format("<%@> <%@> <%@> <%@> <%@>", text.get(), n.get(), r.get(), kCFBooleanTrue, static_cast<CFTypeRef>(nullptr)),
      "<caf\xC3\xA9> <42> <2.5> <true> <(null)>");
  // Width and precision count characters, not bytes: "café" is 4 long though 5 bytes in UTF-8, so
  // width 8 adds four spaces.
  EXPECT_EQ(Format("[%8@] [%-6@] [%.2@]", text.get(), n.get(), text.get()), "[    caf\xC3\xA9] [42    ] [ca]");
  Ref words = Str("two words");
  const void* items[] = {words.get(), n.get()};
  Ref arr(CFArrayCreate(nullptr, items, 2, &kCFTypeArrayCallBacks));
  // Inside an array a string is quoted, while a number, or a string formatted directly, is not.
  EXPECT_EQ(Format("%@", arr.get()), "(\n    \"two words\",\n    42\n)");
}

TEST(CFStringFormat, UnsupportedConversionsReadNoArguments) {
  // After an unknown conversion or a positional one the rest is copied, not interpreted;
  // a stray "%s" there must not read a pointer that was never passed.
  EXPECT_EQ(Format("a%yb %s %d"), "a%yb %s %d");
  // The %d ahead of the positional conversion still takes its argument.
  EXPECT_EQ(Format("%d then %1$@ %s", 5), "5 then %1$@ %s");
  EXPECT_EQ(Format("trailing %"), "trailing %");
  EXPECT_EQ(Format("%lz %s"), "%lz %s");
  EXPECT_EQ(Format("no conversions at all"), "no conversions at all");
}

TEST(CFStringFormat, AppendFormatAddsToMutableString) {
  Ref m = Mutable("count:");
  CFStringAppendFormat((CFMutableStringRef)S(m), nullptr, CFSTR(" %d/%d %@"), 3, 4, CFSTR("done"));
  EXPECT_EQ(Text(m), "count: 3/4 done");
  // The format may be the string being appended to.
  CFStringAppendFormat((CFMutableStringRef)S(m), nullptr, S(m));
  // The text being appended holds no percent sign, so it is added as it stands.
  EXPECT_EQ(Text(m), "count: 3/4 donecount: 3/4 done");
}
