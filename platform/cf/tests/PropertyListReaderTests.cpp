// The readers on hand-made input: the XML vocabulary and its spellings, the text form,
// and hostile documents of each format, which must give null and an error, never a crash.
#include <gtest/gtest.h>

#include <cmath>
#include <ctime>
#include <limits>

#include "PropertyListTestSupport.h"

using namespace plisttest;

namespace {

std::string XML(const std::string& body) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n" + body + "\n</plist>\n";
}

std::string Repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

double RealOf(const void* v) {
  double d = 0;
  CFNumberGetValue(static_cast<CFNumberRef>(v), kCFNumberFloat64Type, &d);
  return d;
}

TEST(PropertyListXMLReader, ScalarSpellings) {
  struct Case {
    const char* body;
    Ref expected;
  };
  const Case cases[] = {
      {"<integer> 42 </integer>", Int(42)},
      {"<integer>-0x10</integer>", Int(-16)},
      {"<integer>+7</integer>", Int(7)},
      {"<integer>-9223372036854775808</integer>", Int(std::numeric_limits<int64_t>::min())},
      {"<real>1e400</real>", Real(std::numeric_limits<double>::infinity())},
      {"<real>-1e-400</real>", Real(-0.0)},
      {"<real>+infinity</real>", Real(std::numeric_limits<double>::infinity())},
      {"<real>-inf</real>", Real(-std::numeric_limits<double>::infinity())},
      {"<real>NaN</real>", Real(std::numeric_limits<double>::quiet_NaN())},
      {"<real>.5</real>", Real(0.5)},
      {"<real>3</real>", Real(3.0)},
      {"<date>2001-01-01T00:00:00Z</date>", Date(0)},
      {"<date>1970-01-01T00:00:00Z</date>", Date(-978307200.0)},
      {"<date>2004-02-29T12:30:15Z</date>", Date(99750615.0)},
      {"<date>2001-01-02Z</date>", Date(86400)},
      {"<data> AAEC\n\t Aw== </data>", Bytes(std::string("\x00\x01\x02\x03", 4))},
      {"<data>AAECAw</data>", Bytes(std::string("\x00\x01\x02\x03", 4))},
      {"<data></data>", Bytes("")},
      {"<string>a&lt;b&amp;&#x1F600;</string>", Str("a<b&\xf0\x9f\x98\x80")},
      {"<string><![CDATA[<raw>]]></string>", Str("<raw>")},
      {"<string/>", Str("")},
      {"<true/>", Bool(true)},
      {"<false></false>", Bool(false)},
  };
  for (const Case& c : cases) {
    std::string error;
    Ref v = Read(XML(c.body), kCFPropertyListImmutable, nullptr, &error);
    ASSERT_TRUE(v) << c.body << ": " << error;
    EXPECT_TRUE(CFEqual(v.get(), c.expected.get())) << c.body;
  }
  // A NaN only equals itself as a NaN number.
  EXPECT_TRUE(std::isnan(RealOf(Read(XML("<real>nan</real>")).get())));
}

TEST(PropertyListXMLReader, DocumentShapesAccepted) {
  const std::string docType =
      "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n";
  const std::string body = "<dict><key>k</key><array><string>v</string></array></dict>";
  Ref expected = Dict({{"k", Arr({Str("v")})}});
  // UTF-16 with a byte-order mark.
  std::string utf16 = "\xff\xfe";
  for (char c : std::string("<?xml version=\"1.0\" encoding=\"UTF-16\"?><plist>") + body + "</plist>") {
    utf16.push_back(c);
    utf16.push_back('\0');
  }
  const std::string docs[] = {
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" + docType + "<plist version=\"1.0\">\n" + body + "\n</plist>\n",
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n\n<plist version=\"1.0\">\n" + body + "\n</plist>\n",
      "<plist>" + body + "</plist>",
      "\xef\xbb\xbf<?xml version=\"1.0\"?><plist>" + body + "</plist>",
      "<!-- note --><plist><!-- a --><dict><key>k</key><!-- b --><array><string>v</string></array></dict></plist>",
      body,  // a value as the root element
      utf16,
  };
  for (const std::string& doc : docs) {
    CFPropertyListFormat format = 0;
    std::string error;
    Ref v = Read(doc, kCFPropertyListImmutable, &format, &error);
    ASSERT_TRUE(v) << doc << ": " << error;
    EXPECT_TRUE(CFEqual(v.get(), expected.get())) << doc;
    EXPECT_EQ(format, kCFPropertyListXMLFormat_v1_0);
  }
}

TEST(PropertyListXMLReader, DuplicateKeyKeepsTheLastValue) {
  Ref v = Read(XML("<dict><key>a</key><integer>1</integer><key>a</key><integer>2</integer></dict>"));
  ASSERT_TRUE(v);
  EXPECT_TRUE(CFEqual(v.get(), Dict({{"a", Int(2)}}).get()));
}

TEST(PropertyListXMLReader, MalformedDocumentsAreRefused) {
  const std::string cases[] = {
      "",
      "   ",
      "<plist version=\"1.0\"><dict>",
      XML(""),
      XML("<string>a</string><string>b</string>"),
      XML("<key>a</key>"),
      XML("<dict><key>a</key></dict>"),
      XML("<dict><string>a</string></dict>"),
      XML("<dict><key>a</key><foo/></dict>"),
      XML("<integer>12a</integer>"),
      XML("<integer>9223372036854775808</integer>"),
      XML("<integer>-9223372036854775809</integer>"),
      XML("<integer></integer>"),
      XML("<integer>0x</integer>"),
      XML("<real>abc</real>"),
      XML("<real></real>"),
      XML("<real>1.5.5</real>"),
      XML("<date>2020-13-01T00:00:00Z</date>"),
      XML("<date>2021-02-29T00:00:00Z</date>"),
      XML("<date>2020-01-01T00:00:00</date>"),
      XML("<date>2020-01-01T24:00:00Z</date>"),
      XML("<data>@@@@</data>"),
      XML("<data>A</data>"),
      XML("<data>AA==AA==</data>"),
      XML("<true>yes</true>"),
      XML("<string>a<b/></string>"),
      XML("<array>text<true/></array>"),
      XML("<array><undefined/></array>"),
      XML("<string>&undefined;</string>"),
      XML("<string>\x01</string>"),
      XML("<true/>") + "<true/>",
      XML("<string>\xff\xfe</string>"),
  };
  for (const std::string& doc : cases) {
    std::string error;
    Ref v = Read(doc, kCFPropertyListImmutable, nullptr, &error);
    EXPECT_FALSE(v) << doc;
    EXPECT_FALSE(error.empty()) << doc;
  }
}

TEST(PropertyListXMLReader, NestingIsLimited) {
  // 511 arrays inside the plist element, plus the string, is 512 levels.
  Ref ok = Read(XML(Repeat("<array>", 511) + "<string>x</string>" + Repeat("</array>", 511)));
  EXPECT_TRUE(ok);
  Ref tooDeep = Read(XML(Repeat("<array>", 512) + "<string>x</string>" + Repeat("</array>", 512)));
  EXPECT_FALSE(tooDeep);
  // Far deeper than any stack allows without the limit.
  EXPECT_FALSE(Read(XML(Repeat("<dict><key>k</key>", 100000) + "<true/>" + Repeat("</dict>", 100000))));
}

TEST(PropertyListXMLReader, EntitiesDoNotExpandWithoutBound) {
  std::string laughs =
      "<?xml version=\"1.0\"?><!DOCTYPE plist [<!ENTITY a \"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa\">";
  char prev = 'a';
  for (char e = 'b'; e <= 'k'; ++e) {
    laughs += std::string("<!ENTITY ") + e + " \"" + Repeat(std::string("&") + prev + ";", 10) + "\">";
    prev = e;
  }
  laughs += "]><plist><string>&k;</string></plist>";
  EXPECT_FALSE(Read(laughs));
}

TEST(PropertyListXMLReader, EntityDeclarationsAreRefused) {
  // One internal entity of 4 KiB referenced 2000 times: 8 MB of text from a 10 KB file.
  std::string flat = "<?xml version=\"1.0\"?><!DOCTYPE plist [<!ENTITY a \"" + std::string(4096, 'a') +
                     "\">]><plist><string>" + Repeat("&a;", 2000) + "</string></plist>";
  const std::string docs[] = {
      flat,
      "<!DOCTYPE plist [<!ENTITY a \"x\">]><plist><string>y</string></plist>",  // declared, never used
      "<!DOCTYPE plist [<!ENTITY % p \"x\">]><plist><string>y</string></plist>",
      "<!DOCTYPE plist [<!ENTITY e SYSTEM \"/etc/passwd\">]><plist><string>&e;</string></plist>",
  };
  for (const std::string& doc : docs) {
    std::string error;
    EXPECT_FALSE(Read(doc, kCFPropertyListImmutable, nullptr, &error)) << doc.substr(0, 60);
    EXPECT_NE(error.find("entity"), std::string::npos) << error;
  }
  // The predefined entities and character references need no declaration.
  Ref v = Read("<!DOCTYPE plist [<!ELEMENT plist ANY>]><plist><string>&lt;&#65;&amp;</string></plist>");
  ASSERT_TRUE(v);
  EXPECT_TRUE(CFEqual(v.get(), Str("<A&").get()));
}

TEST(PropertyListXMLReader, ErrorReportsOfTheLegacyReader) {
  Ref data = Bytes(XML("<integer>x</integer>"));
  CFStringRef errorString = nullptr;
  EXPECT_EQ(CFPropertyListCreateFromXMLData(nullptr, static_cast<CFDataRef>(data.get()), 0, &errorString), nullptr);
  ASSERT_TRUE(errorString);
  EXPECT_GT(CFStringGetLength(errorString), 0);
  CFRelease(errorString);

  CFErrorRef error = nullptr;
  EXPECT_EQ(CFPropertyListCreateWithData(nullptr, static_cast<CFDataRef>(data.get()), 0, nullptr, &error), nullptr);
  ASSERT_TRUE(error);
  EXPECT_EQ(CFErrorGetCode(error), kCFPropertyListReadCorruptError);
  CFRelease(error);
}

TEST(PropertyListOpenStepReader, ValuesAndForms) {
  struct Case {
    const char* text;
    Ref expected;
  };
  const Case cases[] = {
      {"{ name = \"Vintrel\"; list = (one, \"two\", <0aff 10>); nested = { k = v; }; }",
       Dict({{"name", Str("Vintrel")},
             {"list", Arr({Str("one"), Str("two"), Bytes("\x0a\xff\x10")})},
             {"nested", Dict({{"k", Str("v")}})}})},
      {"// a comment\n/* and another */ ( a, b, )", Arr({Str("a"), Str("b")})},
      {"\"tab\\tquote\\\" octal\\101 uni\\U00e9\"", Str("tab\tquote\" octalA uni\xc3\xa9")},
      {"key = value;\n\"other key\" = (x);", Dict({{"key", Str("value")}, {"other key", Arr({Str("x")})}})},
      {"{ a = b }", Dict({{"a", Str("b")}})},
      {"<0aff>", Bytes("\x0a\xff")},
      {"{}", Dict({})},
      {"bare.string-1", Str("bare.string-1")},
  };
  for (const Case& c : cases) {
    CFPropertyListFormat format = 0;
    std::string error;
    Ref v = Read(c.text, kCFPropertyListImmutable, &format, &error);
    ASSERT_TRUE(v) << c.text << ": " << error;
    EXPECT_TRUE(CFEqual(v.get(), c.expected.get())) << c.text;
    EXPECT_EQ(format, kCFPropertyListOpenStepFormat) << c.text;
  }
}

TEST(PropertyListOpenStepReader, MalformedTextIsRefused) {
  const std::string cases[] = {
      "{ a = b",  "( a, b",  "<0a1>",    "<0g>",      "{ (x) = y; }", "/* open", "\"unterminated",
      "{ a b; }", "( a b )", "a = b; c", "{ a = ; }", "\"\\U12\"",    "a b",     Repeat("(", 600) + Repeat(")", 600),
  };
  for (const std::string& text : cases) EXPECT_FALSE(Read(text)) << text;
}

// Binary fixtures are assembled object by object so that each field can be broken alone.
struct BPlist {
  std::vector<std::string> objects;
  unsigned refSize = 1;
  uint64_t top = 0;

  std::string Build() const {
    std::string out = "bplist00";
    std::vector<uint64_t> offsets;
    for (const std::string& o : objects) {
      offsets.push_back(out.size());
      out += o;
    }
    const uint64_t table = out.size();
    const unsigned offsetSize = table > 0xFFFF ? 4 : table > 0xFF ? 2 : 1;
    for (uint64_t off : offsets) Put(out, off, offsetSize);
    out.append(6, '\0');
    out.push_back(static_cast<char>(offsetSize));
    out.push_back(static_cast<char>(refSize));
    Put(out, objects.size(), 8);
    Put(out, top, 8);
    Put(out, table, 8);
    return out;
  }
  static void Put(std::string& out, uint64_t v, unsigned width) {
    for (unsigned i = width; i-- > 0;) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
  }
};

std::string Obj(std::initializer_list<int> bytes) {
  std::string s;
  for (int b : bytes) s.push_back(static_cast<char>(b));
  return s;
}

// Overwrites `width` big-endian bytes at `pos` counted from the end of the file.
std::string Patched(std::string file, size_t fromEnd, uint64_t value, unsigned width) {
  for (unsigned i = 0; i < width; ++i)
    file[file.size() - fromEnd + i] = static_cast<char>((value >> (8 * (width - 1 - i))) & 0xFF);
  return file;
}

TEST(PropertyListBinaryReader, HandMadeFilesRead) {
  BPlist p;
  // 0: dict {"a": [1, 16-byte -2], "b": "é"}
  p.objects = {
      Obj({0xD2, 1, 2, 3, 4}),
      Obj({0x51, 'a'}),
      Obj({0x51, 'b'}),
      Obj({0xA2, 5, 6}),
      Obj({0x61, 0x00, 0xE9}),
      Obj({0x10, 1}),
      Obj({0x14, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFE})};
  std::string error;
  Ref v = Read(p.Build(), kCFPropertyListImmutable, nullptr, &error);
  ASSERT_TRUE(v) << error;
  EXPECT_TRUE(CFEqual(v.get(), Dict({{"a", Arr({Int(1), Int(-2)})}, {"b", Str("\xc3\xa9")}}).get()));
}

TEST(PropertyListBinaryReader, BrokenFilesAreRefused) {
  BPlist good;
  good.objects = {Obj({0xA1, 1}), Obj({0x09})};  // [true]
  const std::string file = good.Build();
  ASSERT_TRUE(Read(file));

  auto with = [](std::vector<std::string> objects, uint64_t top = 0) {
    BPlist p;
    p.objects = std::move(objects);
    p.top = top;
    return p.Build();
  };
  const std::string cases[] = {
      file.substr(0, file.size() - 1),
      Patched(file, 26, 0, 1),                                 // offset size 0
      Patched(file, 26, 9, 1),                                 // offset size 9
      Patched(file, 25, 0, 1),                                 // reference size 0
      Patched(file, 24, 0, 8),                                 // no objects
      Patched(file, 24, 0x7FFFFFFFFFFFFFFFull, 8),             // more objects than the table holds
      Patched(file, 16, 2, 8),                                 // top object out of range
      Patched(file, 8, 1ull << 40, 8),                         // offset table beyond the file
      Patched(file, 8, 4, 8),                                  // offset table inside the header
      Patched(file, 34, 11, 1),                                // object offset inside the offset table
      Patched(file, 34, 2, 1),                                 // object offset inside the header
      with({Obj({0xA1, 7}), Obj({0x09})}),                     // reference out of range
      with({Obj({0xA1, 0})}),                                  // array holding itself
      with({Obj({0xA1, 1}), Obj({0xA1, 0})}),                  // two arrays holding each other
      with({Obj({0xD1, 1, 2}), Obj({0x10, 1}), Obj({0x09})}),  // integer key
      with({Obj({0xAF, 0x13, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF})}),  // huge count
      with({Obj({0xAF, 0x23, 0, 0, 0, 0, 0, 0, 0, 0})}),                          // count that is no integer
      with({Obj({0x5F, 0x10, 0x7F, 'a'})}),                                       // string beyond the end
      with({Obj({0x6F, 0x13, 0x40, 0, 0, 0, 0, 0, 0, 0})}),                       // UTF-16 count overflow
      with({Obj({0x52, 'a', 0x80})}),                                             // ASCII above 127
      with({Obj({0x13, 1, 2})}),                                                  // truncated integer
      with({Obj({0x14, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0})}),        // 2^64
      with({Obj({0x15, 0})}),                                                     // integer of 32 bytes
      with({Obj({0x21, 0, 0})}),                                                  // real of 2 bytes
      with({Obj({0x32, 0, 0, 0, 0})}),                                            // date of 4 bytes
      with({Obj({0x00})}),                                                        // null
      with({Obj({0x80, 1})}),                                                     // UID
      with({Obj({0xC1, 0})}),                                                     // set
      with({Obj({0x71, 'a'})}),                                                   // UTF-8 string
  };
  for (const std::string& doc : cases) {
    std::string error;
    EXPECT_FALSE(Read(doc, kCFPropertyListImmutable, nullptr, &error)) << testing::PrintToString(doc);
    EXPECT_FALSE(error.empty());
  }
  CFErrorRef error = nullptr;
  Ref other = Bytes("bplist01" + file.substr(8));
  EXPECT_EQ(CFPropertyListCreateWithData(nullptr, static_cast<CFDataRef>(other.get()), 0, nullptr, &error), nullptr);
  ASSERT_TRUE(error);
  EXPECT_EQ(CFErrorGetCode(error), kCFPropertyListReadUnknownVersionError);
  CFRelease(error);
}

TEST(PropertyListBinaryReader, SharedReferences) {
  // One array referenced three times: read as one shared value when immutable, as
  // three separate arrays when containers are mutable.
  BPlist p;
  p.objects = {Obj({0xA3, 1, 1, 1}), Obj({0xA1, 2}), Obj({0x10, 5})};
  for (CFOptionFlags options : {kCFPropertyListImmutable, kCFPropertyListMutableContainers}) {
    Ref v = Read(p.Build(), options);
    ASSERT_TRUE(v);
    auto outer = static_cast<CFArrayRef>(v.get());
    ASSERT_EQ(CFArrayGetCount(outer), 3);
    EXPECT_TRUE(CFEqual(CFArrayGetValueAtIndex(outer, 0), Arr({Int(5)}).get()));
    const bool shared = CFArrayGetValueAtIndex(outer, 0) == CFArrayGetValueAtIndex(outer, 2);
    EXPECT_EQ(shared, options == kCFPropertyListImmutable);
  }
  // Sixty arrays each holding the next one twice would expand to 2^60 values: refused
  // quickly in every mode.
  BPlist bomb;
  for (int i = 0; i < 60; ++i) bomb.objects.push_back(Obj({0xA2, i + 1, i + 1}));
  bomb.objects.push_back(Obj({0x09}));
  for (CFOptionFlags options : {kCFPropertyListImmutable, kCFPropertyListMutableContainersAndLeaves})
    EXPECT_FALSE(Read(bomb.Build(), options));
}

TEST(PropertyListBinaryReader, SharedStringsAreCountedInBytes) {
  // One 4 KiB string referenced `count` times from an array: few values, many bytes. 20000
  // references expand a 44 KB file to 82 MB, over the 64 MiB floor; 8000 stay under it.
  auto file = [](int count, bool utf16) {
    BPlist p;
    p.refSize = 2;
    std::string array = Obj({0xAF, 0x11, count >> 8, count & 0xFF});
    for (int i = 0; i < count; ++i) array += Obj({0, 1});
    std::string text = utf16 ? Obj({0x6F, 0x11, 0x10, 0x00}) : Obj({0x5F, 0x11, 0x10, 0x00});
    for (int i = 0; i < 4096; ++i) text += utf16 ? Obj({0, 'a'}) : "a";
    p.objects = {array, text};
    return p.Build();
  };
  for (bool utf16 : {false, true}) {
    for (CFOptionFlags options :
         {kCFPropertyListImmutable, kCFPropertyListMutableContainers, kCFPropertyListMutableContainersAndLeaves}) {
      std::string error;
      EXPECT_FALSE(Read(file(20000, utf16), options, nullptr, &error)) << options << " " << utf16;
      EXPECT_NE(error.find("shared references"), std::string::npos) << error;
    }
    Ref ok = Read(file(8000, utf16), kCFPropertyListImmutable);
    ASSERT_TRUE(ok) << utf16;
    EXPECT_EQ(CFArrayGetCount(static_cast<CFArrayRef>(ok.get())), 8000);
  }
}

TEST(PropertyListBinaryReader, ContainersAreCountedBeforeTheyAreBuilt) {
  // One empty array referenced a million times from another: a 1 MB file whose tree holds a
  // million containers, over the bytes its size allows once a container counts what it costs.
  BPlist many;
  many.objects = {Obj({0xAF, 0x12, 0x00, 0x0F, 0x42, 0x40}) + std::string(1000000, '\x01'), Obj({0xA0})};
  // Sixty arrays each holding the next one twice, in a 4 MB file whose padding gives it a
  // budget of millions of values: containers made anew at every reference would fill that
  // budget, seconds of work, before it stopped them; measured first, the file is refused at once.
  BPlist bomb;
  for (int i = 0; i < 60; ++i) bomb.objects.push_back(Obj({0xA2, i + 1, i + 1}));
  bomb.objects.push_back(Obj({0xA0}));
  bomb.objects.push_back(Obj({0x4F, 0x13, 0, 0, 0, 0, 0, 0x40, 0, 0}) + std::string(4 << 20, '\0'));
  for (CFOptionFlags options :
       {kCFPropertyListImmutable, kCFPropertyListMutableContainers, kCFPropertyListMutableContainersAndLeaves}) {
    for (const BPlist* file : {&many, &bomb}) {
      const std::string bytes = file->Build();
      std::string error;
      const std::clock_t start = std::clock();  // processor time: the machine's load does not count
      EXPECT_FALSE(Read(bytes, options, nullptr, &error)) << options;
      EXPECT_NE(error.find("shared references"), std::string::npos) << error;
      if (file == &bomb) {
        EXPECT_LT(std::clock() - start, 2 * CLOCKS_PER_SEC) << options;  // some 0.1 s here
      }
    }
  }
  // A hundred thousand references to it stay well within the budget in every mode.
  many.objects[0] = Obj({0xAF, 0x12, 0x00, 0x01, 0x86, 0xA0}) + std::string(100000, '\x01');
  Ref ok = Read(many.Build(), kCFPropertyListMutableContainers);
  ASSERT_TRUE(ok);
  EXPECT_EQ(CFArrayGetCount(static_cast<CFArrayRef>(ok.get())), 100000);
}

TEST(PropertyListBinaryReader, NestingIsLimited) {
  for (int depth : {511, 512}) {
    BPlist p;
    for (int i = 0; i < depth; ++i) p.objects.push_back(Obj({0xA1, (i + 1) >> 8, (i + 1) & 0xFF}));
    p.objects.push_back(Obj({0x09}));
    p.refSize = 2;
    EXPECT_EQ(static_cast<bool>(Read(p.Build())), depth == 511) << depth;
  }
}

TEST(PropertyListBinaryReader, EveryTruncationAndByteFlipIsSafe) {
  Ref every = Dict({{"s", Str("text")},
                    {"u", Str("\xc3\xa9t\xc3\xa9")},
                    {"i", Arr({Int(1), Int(-1), Int(70000), Int(1LL << 40)})},
                    {"r", Real(0.5)},
                    {"d", Date(1)},
                    {"b", Bytes(std::string(20, 'x'))},
                    {"t", Bool(true)},
                    {"n", Dict({{"x", Arr({})}})}});
  const std::string file = Write(every.get(), kCFPropertyListBinaryFormat_v1_0);
  ASSERT_FALSE(file.empty());
  // Shorter than "bplist" the bytes are a bare word of the text form.
  for (size_t n = 6; n < file.size(); ++n) EXPECT_FALSE(Read(file.substr(0, n))) << n;
  for (size_t i = 0; i < file.size(); ++i)
    for (int mask : {0x01, 0x10, 0x80, 0xFF}) {
      std::string broken = file;
      broken[i] = static_cast<char>(broken[i] ^ mask);
      Ref v = Read(broken, kCFPropertyListMutableContainersAndLeaves);  // may or may not parse; must not crash
    }
}

TEST(PropertyListFormatDetection, AngleBracketsOfBothTextForms) {
  CFPropertyListFormat format = 0;
  Ref data = Read("<0a0b>", kCFPropertyListImmutable, &format);
  ASSERT_TRUE(data);
  EXPECT_EQ(format, kCFPropertyListOpenStepFormat);
  Ref beef = Read("<dead beef>", kCFPropertyListImmutable, &format);  // looks like an element, is hex data
  ASSERT_TRUE(beef);
  EXPECT_EQ(format, kCFPropertyListOpenStepFormat);
  Ref dict = Read("<dict/>", kCFPropertyListImmutable, &format);
  ASSERT_TRUE(dict);
  EXPECT_EQ(format, kCFPropertyListXMLFormat_v1_0);
}

}  // namespace
