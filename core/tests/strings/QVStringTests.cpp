// QVString: construction from every source, strings without storage, the five
// argument forms of search and split, comparison, appending and chopping.
#include <CoreFoundation/CFString.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "QVString.h"
#include "QVUtilsString.h"
#include "ZelkTestSupport.h"

namespace {

std::string Text(const QVString& s) { return QVUtilsCFStringToStdString(s.toCFString()); }

std::vector<std::string> Texts(const QVStringList& list) {
  std::vector<std::string> out;
  for (const auto& s : list) out.push_back(Text(s));
  return out;
}

const UniChar kB16[] = {'b', 0};
const UniChar kComma16[] = {',', 0};

}  // namespace

TEST(QVString, Construction) {
  EXPECT_EQ("", Text(QVString()));
  EXPECT_EQ("héllo", Text(QVString("héllo")));
  EXPECT_EQ("abc", Text(QVString(CFSTR("abc"))));
  const UniChar units[] = {'x', 0xD83D, 0xDE42, 'y'};
  EXPECT_EQ("x🙂", Text(QVString(units, 3)));
  EXPECT_EQ(3, QVString(units, 3).size());
  EXPECT_EQ("/", Text(QVString::pathSeparator()));

  // The storage is a copy: changing the source later does not show.
  CFMutableStringRef m = CFStringCreateMutable(nullptr, 0);
  CFStringAppendCString(m, "one", kCFStringEncodingUTF8);
  QVString copy(m);
  CFStringAppendCString(m, "two", kCFStringEncodingUTF8);
  EXPECT_EQ("one", Text(copy));
  CFRelease(m);
}

TEST(QVString, WithoutStorage) {
  const char* nullText = nullptr;
  const char invalid[] = {'a', char(0xC3), 0};  // truncated UTF-8 sequence
  for (const QVString& s :
       {QVString(nullText), QVString(CFStringRef(nullptr)), QVString(nullptr, 3), QVString(invalid)}) {
    EXPECT_EQ(nullptr, s.toCFString());
    EXPECT_EQ(0, s.size());
    EXPECT_TRUE(s.isEmpty());
    EXPECT_EQ(nullptr, s.utf8Copy());
    EXPECT_EQ(nullptr, s.ucs2Copy());
    EXPECT_FALSE(s.endsWith("a"));
    EXPECT_EQ(0, s.indexOf("a"));
    EXPECT_EQ(0, s.lastIndexOf("a"));
    EXPECT_TRUE(s.split(",").empty());
    EXPECT_FALSE(s == s);
    EXPECT_FALSE(s != QVString("a"));
    EXPECT_FALSE(s <= QVString("a"));
    s.chop(1);
  }

  QVString none(nullText);
  none += "x";  // a change to a string without storage does nothing
  EXPECT_EQ(nullptr, none.toCFString());
  QVString copied(none);
  EXPECT_EQ(nullptr, copied.toCFString());

  QVString keep("keep");
  keep = none;  // assignment from a string without storage keeps the old text
  EXPECT_EQ("keep", Text(keep));
  none.clear();
  EXPECT_EQ("", Text(none));
  none += "now";
  EXPECT_EQ("now", Text(none));
}

TEST(QVString, AssignmentCopiesAndSelfAssignmentKeeps) {
  QVString a("alpha"), b("beta");
  a = b;
  b += "!";
  EXPECT_EQ("beta", Text(a));
  QVString& same = a;
  a = same;
  EXPECT_EQ("beta", Text(a));
}

TEST(QVString, SearchInEveryForm) {
  const QVString s("abcb");
  const QVString b("b");
  // The start argument is ignored: the search always covers the whole text.
  EXPECT_EQ(1, s.indexOf("b", 5, true));
  EXPECT_EQ(1, s.indexOf(CFSTR("b"), 3));
  EXPECT_EQ(1, s.indexOf(b));
  EXPECT_EQ(1, s.indexOf(kB16));
  EXPECT_EQ(1, s.indexOf(UniChar('b')));
  EXPECT_EQ(-1, s.indexOf("z"));

  EXPECT_EQ(3, s.lastIndexOf("B", 0, false));
  EXPECT_EQ(-1, s.lastIndexOf("B", 0, true));
  EXPECT_EQ(3, s.lastIndexOf(b));
  EXPECT_EQ(3, s.lastIndexOf(UniChar('b')));

  EXPECT_TRUE(QVString("xabc").endsWith("ABC", false));
  EXPECT_FALSE(QVString("xabc").endsWith("ABC", true));
  EXPECT_FALSE(QVString("bc").endsWith("abc", false));
  EXPECT_TRUE(s.endsWith(UniChar('b')));
  EXPECT_TRUE(s.endsWith(kB16));
  EXPECT_TRUE(s.contains(QVString("BC"), false));
  EXPECT_FALSE(s.contains(QVString("BC"), true));

  // Null or storage-less arguments answer the neutral value.
  const char* nullText = nullptr;
  EXPECT_EQ(0, s.indexOf(nullText));
  EXPECT_FALSE(s.endsWith(QVString(nullText)));
  EXPECT_FALSE(s.contains(QVString(nullText)));
}

TEST(QVString, SplitKeepsEmptyPieces) {
  using V = std::vector<std::string>;
  EXPECT_EQ((V{"a", "", "b", ""}), Texts(QVString("a,,b,").split(",")));
  EXPECT_EQ((V{"", "a"}), Texts(QVString(",a").split(UniChar(','))));
  EXPECT_EQ((V{""}), Texts(QVString("").split(CFSTR(","))));
  EXPECT_EQ((V{"path", "to", "file"}), Texts(QVString("path/to/file").split(QVString::pathSeparator())));
  EXPECT_EQ((V{"x", "y"}), Texts(QVString("x,y").split(kComma16)));
  EXPECT_EQ((V{"a", "c"}), Texts(QVString("a::c").split("::")));
  EXPECT_EQ((V{"abc"}), Texts(QVString("abc").split("")));
  const char* nullText = nullptr;
  EXPECT_TRUE(QVString("a,b").split(nullText).empty());
}

TEST(QVString, Comparison) {
  const QVString a("a"), b("b"), upper("B"), a2("a");
  EXPECT_TRUE(a == a2);
  EXPECT_FALSE(a != a2);
  EXPECT_TRUE(a < b);
  EXPECT_TRUE(b > a);
  EXPECT_TRUE(a <= a2);
  EXPECT_TRUE(b >= a);
  EXPECT_FALSE(b == upper);
  EXPECT_TRUE(upper < b);  // by character value
  EXPECT_TRUE(QVString("ab") > QVString("a"));
}

TEST(QVString, AppendAndChop) {
  QVString s("ab");
  s += CFSTR("c");
  s += QVString("d");
  const UniChar e[] = {'e', 0};
  s += e;
  s += "f";
  s += UniChar('g');
  EXPECT_EQ("abcdefg", Text(s));
  const char* nullText = nullptr;
  s += nullText;
  s += QVString(nullText);
  EXPECT_EQ("abcdefg", Text(s));

  s.chop(1);
  EXPECT_EQ("abcdef", Text(s));
  QVString three("xyz");
  three.chop(10);
  EXPECT_TRUE(three.isEmpty());
  EXPECT_NE(nullptr, three.toCFString());
}

TEST(QVString, Copies) {
  QVString s("Grüße");
  char* utf8 = s.utf8Copy();
  EXPECT_STREQ("Grüße", utf8);
  std::free(utf8);
  UniChar* u = s.ucs2Copy();
  EXPECT_EQ(5, QVUtilsGetUniCharStringLength(u));
  EXPECT_EQ(0xFC, u[2]);
  std::free(u);
}

TEST(QVString, MisuseIsLoggedWithItsCode) {
  const char* nullText = nullptr;
  QVString none(nullText);
  QVString some("a");
  struct Case {
    const char* what;
    void (*use)(QVString& none, QVString& some);
    const char* event;  // null: nothing logged
  } cases[] = {
      {"null source", [](QVString&, QVString&) { QVString(static_cast<const char*>(nullptr)); }, "Event (1005)"},
      {"size without storage", [](QVString& n, QVString&) { (void)n.size(); }, "Event (1003)"},
      {"change without storage", [](QVString& n, QVString&) { n += "x"; }, "Event (1003)"},
      {"storage of none", [](QVString& n, QVString&) { (void)n.toCFString(); }, nullptr},
      {"null argument", [](QVString&, QVString& s) { (void)s.indexOf(static_cast<const char*>(nullptr)); },
       "Event (1005)"},
      {"argument without storage", [](QVString& n, QVString& s) { (void)s.endsWith(n); }, "Event (1005)"},
      {"append of null", [](QVString&, QVString& s) { s += static_cast<const char*>(nullptr); }, "Event (1005)"},
      {"assign from none", [](QVString& n, QVString& s) { s = n; }, "Event (1005)"},
      {"one unit needs no check", [](QVString&, QVString& s) { (void)s.indexOf(UniChar('a')); }, nullptr},
  };
  for (const Case& c : cases) {
    zelktest::LogCapture log;
    c.use(none, some);
    if (c.event) {
      EXPECT_EQ(log.Count(c.event), 1) << c.what << ": " << log.All();
      EXPECT_EQ(log.Lines().size(), 1u) << c.what << ": " << log.All();
    } else {
      EXPECT_TRUE(log.Lines().empty()) << c.what << ": " << log.All();
    }
  }
  EXPECT_EQ("a", Text(some));
}
