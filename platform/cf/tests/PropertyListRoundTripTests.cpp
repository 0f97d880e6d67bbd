// Property lists written in XML and binary form read back equal, for every value kind,
// with the requested mutability; deep copies and validity checks.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "PropertyListTestSupport.h"

using namespace plisttest;

namespace {

// One dictionary holding every value kind and the edge values of each.
Ref EveryKind() {
  // Holds each byte value from 0 to 255 once. It is built in a loop because a literal passed to
  // Bytes would end at its first zero byte.
  std::string bytes256;
  for (int i = 0; i < 256; ++i) bytes256.push_back(static_cast<char>(i));
  // The values obey limits that other tests rely on. The dates are whole seconds because XML drops
  // fractions, and the strings are ones XML can carry, since both formats must round-trip this
  // dictionary. The integers sit on both sides of the 1, 2 and 4 byte widths, such as 255 and 256.
  // The NaN needs CFEqual to treat two NaN numbers as equal. DeepCopyIsEqualAndHonoursMutability
  // expects exactly 13 keys, so adding one here means changing that count.
  return Dict({
      {"ascii", Str("plain text")},
      {"unicode", Str("caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80")},  // é, €, and a non-BMP emoji
      {"markup", Str("<a href=\"x\">&amp;</a> ]]> \r\n\t end")},
      {"empty string", Str("")},
      {"integers",
       Arr({Int(0), Int(1), Int(255), Int(256), Int(65535), Int(65536), Int(4294967295LL), Int(4294967296LL), Int(-1),
            Int(std::numeric_limits<int64_t>::max()), Int(std::numeric_limits<int64_t>::min())})},
      {"reals", Arr({Real(0.1), Real(-2.5e-300), Real(1e300), Real(123456.0), Real(-0.0),
                     Real(std::numeric_limits<double>::infinity()), Real(-std::numeric_limits<double>::infinity()),
                     Real(std::numeric_limits<double>::quiet_NaN()), Real32(1.5f)})},
      {"dates", Arr({Date(0), Date(-1e9), Date(7.5e8), Date(-63145526400.0)})},
      {"data", Arr({Bytes(""), Bytes("abc"), Bytes(bytes256)})},
      {"booleans", Arr({Bool(true), Bool(false)})},
      {"empty array", Arr({})},
      {"empty dict", Dict({})},
      {"nested", Arr({Dict({{"b", Arr({Arr({Str("deep")})})}, {"a", Int(1)}}), Dict({{"a", Int(2)}})})},
      // The same string many times: the binary writer keeps one copy.
      {"repeated", Arr({Str("same"), Str("same"), Str("same")})},
  });
}

// The parameter is the format to write, so each TEST_P below runs once for XML and once for
// binary.
class RoundTrip : public ::testing::TestWithParam<CFPropertyListFormat> {};

TEST_P(RoundTrip, EveryKindReadsBackEqual) {
  Ref original = EveryKind();
  const std::string bytes = Write(original.get(), GetParam());
  // Write gives an empty string when the writer refuses, so a refusal stops here and is not
  // mistaken for a reader failure.
  ASSERT_FALSE(bytes.empty());
  // Zero is not a CFPropertyListFormat value, so the later comparison fails if the reader never
  // reports a format.
  CFPropertyListFormat format = 0;
  std::string error;
  Ref back = Read(bytes, kCFPropertyListImmutable, &format, &error);
  ASSERT_TRUE(back) << error;
  EXPECT_EQ(format, GetParam());
  EXPECT_TRUE(CFEqual(original.get(), back.get()));
  // Written again, the bytes are the same: key order and layout are fixed.
  EXPECT_EQ(Write(back.get(), GetParam()), bytes);
}

// Puts a bare value at the root, with no array or dictionary around it, and also covers the two
// empty containers there.
TEST_P(RoundTrip, EachTopLevelKind) {
  std::vector<Ref> values;
  values.push_back(Str("top"));
  values.push_back(Int(-42));
  values.push_back(Real(2.75));
  values.push_back(Bool(true));
  values.push_back(Date(12345));
  values.push_back(Bytes("\x01\x02"));
  values.push_back(Arr({}));
  values.push_back(Dict({}));
  for (const Ref& v : values) {
    Ref back = Read(Write(v.get(), GetParam()));
    // A failed assertion leaves the whole test, so kinds later in the list are not tried after the
    // first one that cannot be read.
    ASSERT_TRUE(back);
    EXPECT_TRUE(CFEqual(v.get(), back.get()));
  }
}

TEST_P(RoundTrip, MutabilityOptions) {
  // The dictionary has one entry and both leaves have length one, so below a count of 2 means a
  // change took effect and 1 means it was refused.
  Ref original = Dict({{"list", Arr({Str("s"), Bytes("d")})}});
  const std::string bytes = Write(original.get(), GetParam());
  // Pairs a read option with what it should make mutable: the dictionary and array, or the strings
  // and data inside them.
  struct Case {
    CFOptionFlags options;
    bool containers;
    bool leaves;
  };
  for (const Case c :
       {Case{kCFPropertyListImmutable, false, false}, Case{kCFPropertyListMutableContainers, true, false},
        Case{kCFPropertyListMutableContainersAndLeaves, true, true}}) {
    // Parsed afresh for each case, because the calls below may change the result.
    Ref back = Read(bytes, c.options);
    ASSERT_TRUE(back);
    auto dict = static_cast<CFDictionaryRef>(back.get());
    // The array and the leaves taken from it are borrowed from the parsed tree, so they are valid
    // only while back holds it.
    auto list = static_cast<CFArrayRef>(CFDictionaryGetValue(dict, CFSTR("list")));
    ASSERT_TRUE(list);
    // Mutating a container (or a leaf) that was asked to be mutable changes it; an
    // immutable one refuses and keeps its contents.
    CFDictionarySetValue(const_cast<CFMutableDictionaryRef>(dict), CFSTR("added"), kCFBooleanTrue);
    // With mutable containers the count goes from 1 to 2 by gaining "added"; in the immutable case
    // it stays 1.
    EXPECT_EQ(CFDictionaryGetCount(dict), c.containers ? 2 : 1);
    auto s = static_cast<CFStringRef>(CFArrayGetValueAtIndex(list, 0));
    CFStringAppendCString(const_cast<CFMutableStringRef>(s), "x", kCFStringEncodingASCII);
    // The middle case matters here: containers are mutable but leaves are not, so "s" must stay at
    // length 1 even though the dictionary has just grown.
    EXPECT_EQ(CFStringGetLength(s), c.leaves ? 2 : 1);
    auto d = static_cast<CFDataRef>(CFArrayGetValueAtIndex(list, 1));
    CFDataAppendBytes(const_cast<CFMutableDataRef>(d), reinterpret_cast<const UInt8*>("y"), 1);
    EXPECT_EQ(CFDataGetLength(d), c.leaves ? 2 : 1);
  }
}

INSTANTIATE_TEST_SUITE_P(Formats, RoundTrip,
                         ::testing::Values(kCFPropertyListXMLFormat_v1_0, kCFPropertyListBinaryFormat_v1_0),
                         [](const auto& info) {
                           // GoogleTest needs unique, alphanumeric suffixes, giving names such as
                           // Formats/RoundTrip.MutabilityOptions/XML.
                           return info.param == kCFPropertyListXMLFormat_v1_0 ? "XML" : "Binary";
                         });

TEST(PropertyListRoundTrip, XMLDatesKeepWholeSecondsBinaryKeepsAll) {
  // The fraction is above one half, so rounding to the nearest second would give 101 and fail the
  // XML check, which wants 100.
  Ref fractional = Date(100.75);
  Ref xml = Read(Write(fractional.get(), kCFPropertyListXMLFormat_v1_0));
  ASSERT_TRUE(xml);
  EXPECT_EQ(CFDateGetAbsoluteTime(static_cast<CFDateRef>(xml.get())), 100.0);
  Ref binary = Read(Write(fractional.get(), kCFPropertyListBinaryFormat_v1_0));
  ASSERT_TRUE(binary);
  // Exact comparison is sound because 100.75 has an exact binary floating-point form.
  EXPECT_EQ(CFDateGetAbsoluteTime(static_cast<CFDateRef>(binary.get())), 100.75);
}

TEST(PropertyListRoundTrip, BinaryKeepsStringsXMLCannotCarry) {
  // Control characters and an unpaired surrogate: binary keeps them, XML refuses rather
  // than writing a document no reader accepts.
  Ref odd = Arr({Units(u"bell\u0007"), Units(std::u16string(1, char16_t(0xD800)))});
  // One string that cannot be carried is enough to refuse the whole array, so this check does not
  // tell which of the two caused it.
  EXPECT_TRUE(Write(odd.get(), kCFPropertyListXMLFormat_v1_0).empty());
  Ref back = Read(Write(odd.get(), kCFPropertyListBinaryFormat_v1_0));
  ASSERT_TRUE(back);
  EXPECT_TRUE(CFEqual(odd.get(), back.get()));
}

TEST(PropertyListRoundTrip, DeepCopyIsEqualAndHonoursMutability) {
  Ref original = EveryKind();
  Ref copy(CFPropertyListCreateDeepCopy(nullptr, original.get(), kCFPropertyListMutableContainersAndLeaves));
  ASSERT_TRUE(copy);
  EXPECT_TRUE(CFEqual(original.get(), copy.get()));
  // Equality alone would also hold if the same object came back, so the addresses are compared
  // too.
  EXPECT_NE(original.get(), copy.get());
  // The cast is valid only because the copy was requested with mutable containers.
  auto dict = const_cast<CFMutableDictionaryRef>(static_cast<CFDictionaryRef>(copy.get()));
  CFDictionaryRemoveValue(dict, CFSTR("ascii"));
  EXPECT_FALSE(CFEqual(original.get(), copy.get()));
  // The original still has its 13 keys after the removal, which shows that the copy has a
  // dictionary of its own.
  EXPECT_EQ(CFDictionaryGetCount(static_cast<CFDictionaryRef>(original.get())), 13);
}

TEST(PropertyListRoundTrip, ValidityByFormat) {
  Ref every = EveryKind();
  EXPECT_TRUE(CFPropertyListIsValid(every.get(), kCFPropertyListXMLFormat_v1_0));
  EXPECT_TRUE(CFPropertyListIsValid(every.get(), kCFPropertyListBinaryFormat_v1_0));
  // The text form has no numbers, dates or booleans.
  EXPECT_FALSE(CFPropertyListIsValid(every.get(), kCFPropertyListOpenStepFormat));
  // Strings and data inside containers are kinds the text form does have, so this dictionary is
  // valid there.
  Ref textOnly = Dict({{"a", Arr({Str("x"), Bytes("y")})}});
  EXPECT_TRUE(CFPropertyListIsValid(textOnly.get(), kCFPropertyListOpenStepFormat));
  // Not property-list values: a null inside an array, a non-string key.
  const void* withNull[] = {kCFNull};
  // kCFNull is a real object that the array can retain, unlike a null pointer, so the array itself
  // is well formed and only its use as a property list is refused.
  Ref nullArray(CFArrayCreate(nullptr, withNull, 1, &kCFTypeArrayCallBacks));
  EXPECT_FALSE(CFPropertyListIsValid(nullArray.get(), kCFPropertyListXMLFormat_v1_0));
  EXPECT_TRUE(Write(nullArray.get(), kCFPropertyListBinaryFormat_v1_0).empty());
  Ref numberKey = Int(1);
  const void* keys[] = {numberKey.get()};
  const void* values[] = {kCFBooleanTrue};
  // Built directly because the Dict helper turns each key into a string and so cannot make a
  // number key.
  Ref badKeys(
      CFDictionaryCreate(nullptr, keys, values, 1, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks));
  EXPECT_FALSE(CFPropertyListIsValid(badKeys.get(), kCFPropertyListBinaryFormat_v1_0));
  EXPECT_TRUE(Write(badKeys.get(), kCFPropertyListXMLFormat_v1_0).empty());
  EXPECT_TRUE(Write(badKeys.get(), kCFPropertyListBinaryFormat_v1_0).empty());
}

TEST(PropertyListRoundTrip, AContainerHoldingItselfIsRefused) {
  // Held as a raw reference because a Ref would only release it once, which does not free an array
  // that retains itself.
  CFMutableArrayRef loop = CFArrayCreateMutable(nullptr, 0, &kCFTypeArrayCallBacks);
  // The append retains the array, so its count becomes 2: one for this function and one for its
  // own element.
  CFArrayAppendValue(loop, loop);
  EXPECT_FALSE(CFPropertyListIsValid(loop, kCFPropertyListBinaryFormat_v1_0));
  EXPECT_TRUE(Write(loop, kCFPropertyListXMLFormat_v1_0).empty());
  EXPECT_TRUE(Write(loop, kCFPropertyListBinaryFormat_v1_0).empty());
  // Uses EXPECT, not ASSERT, like the checks above it, so that a failure still reaches the
  // clean-up below.
  EXPECT_EQ(CFPropertyListCreateDeepCopy(nullptr, loop, kCFPropertyListImmutable), nullptr);
  CFArrayRemoveAllValues(loop);  // breaks the cycle so the array can be freed
  CFRelease(loop);
}

TEST(PropertyListRoundTrip, OpenStepIsReadNotWritten) {
  CFErrorRef error = nullptr;
  Ref text = Str("x");
  // ValidityByFormat shows that strings are valid in the text form, so the refusal here comes from
  // the format and not from the value.
  EXPECT_EQ(CFPropertyListCreateData(nullptr, text.get(), kCFPropertyListOpenStepFormat, 0, &error), nullptr);
  ASSERT_TRUE(error);
  EXPECT_EQ(CFErrorGetCode(error), kCFPropertyListWriteStreamError);
  // An error handed back through the pointer belongs to the caller.
  CFRelease(error);
}

}  // namespace
