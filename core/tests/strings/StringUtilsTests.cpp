// The CF string helpers: UTF-8 and UTF-16 copies, search and suffix tests with and
// without case, chopping and composition.
#include <CoreFoundation/CFString.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "BaseCF.h"
#include "QVUtilsString.h"

namespace {

CFStringRef U8(const char* s) { return CFStringCreateWithCString(nullptr, s, kCFStringEncodingUTF8); }

}  // namespace

TEST(StringUtils, SearchTable) {
  const struct {
    const char *text, *x;
    bool caseSensitive;
    long first, last;
  } cases[] = {
      {"abcb", "b", true, 1, 3},          {"abcb", "B", false, 1, 3},    {"abcb", "B", true, -1, -1},
      {"abcb", "cb", true, 2, 2},         {"abc", "abcd", true, -1, -1}, {"Straße", "SSE", false, -1, -1},
      {"übergrößen", "GRÖ", false, 4, 4},
  };
  for (const auto& c : cases) {
    CFHolder<CFStringRef> text(U8(c.text)), x(U8(c.x));
    EXPECT_EQ(c.first, QVUtilsCFStringIndexOf(text.get(), x.get(), c.caseSensitive)) << c.text << " / " << c.x;
    EXPECT_EQ(c.last, QVUtilsCFStringLastIndexOf(text.get(), x.get(), c.caseSensitive)) << c.text << " / " << c.x;
    EXPECT_EQ(c.first >= 0, QVUtilsCFStringContains(text.get(), x.get(), c.caseSensitive));
  }
  EXPECT_TRUE(QVUtilsCFStringContainsString(CFSTR("Hello"), CFSTR("LL")));
  EXPECT_EQ(-1, QVUtilsCFStringIndexOf(nullptr, CFSTR("a"), true));
}

TEST(StringUtils, EndsWith) {
  EXPECT_TRUE(QVUtilsCFStringEndsWith(CFSTR("xabc"), CFSTR("ABC"), false));
  EXPECT_FALSE(QVUtilsCFStringEndsWith(CFSTR("xabc"), CFSTR("ABC"), true));
  EXPECT_TRUE(QVUtilsCFStringEndsWith(CFSTR("xabc"), CFSTR("abc"), true));
  EXPECT_FALSE(QVUtilsCFStringEndsWith(CFSTR("bc"), CFSTR("abc"), false));
  EXPECT_TRUE(QVUtilsCFStringEndsWith(CFSTR("abc"), CFSTR(""), true));
}

TEST(StringUtils, Utf8CopiesKeepEveryByte) {
  const char* text = "Zürich — 東京 🙂";
  CFHolder<CFStringRef> s(U8(text));
  char* copy = QVUtilsGetUTF8StringCopy(s.get());
  ASSERT_NE(nullptr, copy);
  EXPECT_STREQ(text, copy);
  std::free(copy);
  EXPECT_EQ(std::string(text), QVUtilsCFStringToStdString(s.get()));
  EXPECT_EQ("", QVUtilsCFStringToStdString(nullptr));

  std::string thousand;
  for (int i = 0; i < 1000; ++i) thousand += char('a' + i % 26);
  CFHolder<CFStringRef> t(U8(thousand.c_str()));
  copy = QVUtilsGetUTF8StringCopy(t.get());
  EXPECT_EQ(thousand, copy);
  std::free(copy);

  // A lone surrogate cannot be converted and becomes "*".
  const UniChar units[] = {'a', 0xD800, 'b'};
  CFHolder<CFStringRef> lone(CFStringCreateWithCharacters(nullptr, units, 3));
  copy = QVUtilsGetUTF8StringCopy(lone.get());
  EXPECT_STREQ("a*b", copy);
  std::free(copy);
}

TEST(StringUtils, Utf16CopyAndLength) {
  CFHolder<CFStringRef> s(U8("a🙂"));
  UniChar* u = QVUtilsGetUniCharStringCopy(s.get());
  ASSERT_NE(nullptr, u);
  EXPECT_EQ(3, QVUtilsGetUniCharStringLength(u));
  EXPECT_EQ(0xD83D, u[1]);
  EXPECT_EQ(0, u[3]);
  std::free(u);
  EXPECT_EQ(0, QVUtilsGetUniCharStringLength(nullptr));
}

TEST(StringUtils, ChopAndCompose) {
  const struct {
    const char* text;
    int n;
    const char* left;
  } cases[] = {{"abc", 1, "ab"}, {"abc", 10, ""}, {"abc", 3, ""}, {"abc", 0, "abc"}, {"abc", -2, "abc"}};
  for (const auto& c : cases) {
    CFMutableStringRef m = CFStringCreateMutable(nullptr, 0);
    CFStringAppendCString(m, c.text, kCFStringEncodingUTF8);
    QVUtilsCFStringChop(m, c.n);
    EXPECT_EQ(c.left, QVUtilsCFStringToStdString(m)) << c.n;
    CFRelease(m);
  }
  CFHolder<CFStringRef> decomposed(U8("e\xCC\x81"));  // e + combining acute
  CFHolder<CFStringRef> composed(QVUtilsCreatePrecomposedStringWithCanonicalMapping(decomposed.get()));
  EXPECT_EQ(1, CFStringGetLength(composed.get()));
  EXPECT_EQ("\xC3\xA9", QVUtilsCFStringToStdString(composed.get()));
  EXPECT_EQ(nullptr, QVUtilsCreatePrecomposedStringWithCanonicalMapping(nullptr));
}
