// The XMP library: its exported names, the system's namespace, property round trips through
// serialised packets, array forms, dates with zones, failures, and use from many threads.
#include <dlfcn.h>
#include <exempi/xmp.h>
#include <gtest/gtest.h>

#include <unistd.h>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "QVXMP.h"

namespace {

const char* const kDC = "http://purl.org/dc/elements/1.1/";
const char* const kXMP = "http://ns.adobe.com/xap/1.0/";
const char* const kEXIF = "http://ns.adobe.com/exif/1.0/";
const char* const kIPTC = "http://iptc.org/std/Iptc4xmpCore/1.0/xmlns/";

// A CFString held for the scope of a test line.
struct S {
  CFStringRef s;
  explicit S(const char* text) : s(CFStringCreateWithCString(kCFAllocatorDefault, text, kCFStringEncodingUTF8)) {}
  ~S() {
    if (s) CFRelease(s);
  }
  // A temporary S lives to the end of the full expression, so S("x") can be passed straight into a
  // call. A callee that keeps the string must retain it.
  operator CFStringRef() const { return s; }
};

// Borrows the string and leaves its reference count alone; Take is the variant for strings the
// test owns. Null becomes a visible marker, so a missing value shows up in a failed comparison.
// The buffer holds up to 4095 bytes of text.
std::string Text(CFStringRef s) {
  if (!s) return "<null>";
  char buffer[4096];
  CFStringGetCString(s, buffer, sizeof buffer, kCFStringEncodingUTF8);
  return buffer;
}

// Uses up the caller's reference: the pointer passed in must not be used afterwards.
std::string Take(CFStringRef s) {
  std::string t = Text(s);
  if (s) CFRelease(s);
  return t;
}

std::string Serialised(QVXMPRef x) {
  CFDataRef data = nullptr;
  // EXPECT and not ASSERT, since a fatal assertion cannot be used in a function that returns a
  // value; the null check below therefore has to stop the conversion itself.
  EXPECT_EQ(QVXMPWrite(x, &data), 0);
  if (!data) return "";
  std::string text(reinterpret_cast<const char*>(CFDataGetBytePtr(data)), size_t(CFDataGetLength(data)));
  CFRelease(data);
  return text;
}

// A new packet holding the serialised text of x.
QVXMPRef Reparsed(QVXMPRef x) {
  std::string text = Serialised(x);
  // The caller must release the returned packet. It is returned even when the read failed, in
  // which case the later value checks fail too.
  QVXMPRef back = QVXMPCreate();
  EXPECT_EQ(QVXMPRead(back, text.data(), text.size()), 0);
  return back;
}

CFArrayRef Strings(std::initializer_list<const char*> items) {
  CFMutableArrayRef a = CFArrayCreateMutable(kCFAllocatorDefault, 0, &kCFTypeArrayCallBacks);
  // The array's callbacks retain each string, so it outlives the temporary S, which drops its own
  // reference when the statement ends. The caller releases the array.
  for (const char* item : items) CFArrayAppendValue(a, S(item));
  return a;
}

std::vector<std::string> Items(QVXMPRef x, const char* ns, const char* property) {
  CFArrayRef a = nullptr;
  EXPECT_EQ(QVXMPGetArray(x, S(ns), S(property), &a), 0);
  std::vector<std::string> out;
  // A missing property gives a null array with result 0, and so an empty vector here.
  if (!a) return out;
  // The elements belong to the array, so they are read with Text; Take would release them once too
  // often. The texts are copied out before the array is released.
  for (CFIndex i = 0; i < CFArrayGetCount(a); ++i)
    out.push_back(Text(static_cast<CFStringRef>(CFArrayGetValueAtIndex(a, i))));
  CFRelease(a);
  return out;
}

}  // namespace

TEST(QVXMP, ExportsEveryEntryPointByName) {
  // RTLD_NOW resolves the library's undefined functions at load, so a missing dependency fails
  // here and not at a later call. The handle limits the lookups below to this library and its
  // dependencies.
  void* library = dlopen(QUENDRA_LIBRARY, RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(library, nullptr) << dlerror();
  for (const char* name : kQVXMPFunctionNames) EXPECT_NE(dlsym(library, name), nullptr) << name;
  // The helpers behind them stay inside.
  EXPECT_EQ(dlsym(library, "_ZN7quendra4UTF8EPK10__CFString"), nullptr);
  dlclose(library);
}

TEST(QVXMP, SystemNamespaceIsFixedAndRegistered) {
  EXPECT_STREQ(kQVXMPZarvoNSUri, "http://ns.tesquali.com/zarvo/1.0/");
  EXPECT_STREQ(kQVXMPZarvoPrefix, "zarvo");
  ASSERT_EQ(QVXMPInit(), 0);
  EXPECT_EQ(QVXMPRegisterNamespace(S(kQVXMPZarvoNSUri), S(kQVXMPZarvoPrefix)), 0);
  // Registering the same pair twice succeeds, so callers need not track whether it was done
  // before.
  EXPECT_EQ(QVXMPRegisterNamespace(S(kQVXMPZarvoNSUri), S(kQVXMPZarvoPrefix)), 0);  // again: fine
  // The prefix is already bound to another URI, so the request is refused with 1003 instead of
  // being given some other prefix.
  EXPECT_EQ(QVXMPRegisterNamespace(S("http://example.org/other/"), S(kQVXMPZarvoPrefix)), 1003);
  EXPECT_EQ(QVXMPRegisterNamespace(nullptr, S("x")), 1005);

  QVXMPRef x = QVXMPCreate();
  ASSERT_NE(x, nullptr);
  // The call names the URI alone. The zarvo prefix expected in the text below can therefore come
  // from nowhere but the registration.
  ASSERT_EQ(QVXMPSetInt32(x, S(kQVXMPZarvoNSUri), S("UserFlag"), 2), 0);
  const std::string text = Serialised(x);
  EXPECT_NE(text.find("xmlns:zarvo=\"http://ns.tesquali.com/zarvo/1.0/\""), std::string::npos) << text;
  EXPECT_NE(text.find("<?xpacket begin="), std::string::npos);
  EXPECT_NE(text.find("<?xpacket end=\"w\"?>"), std::string::npos);
  // A line break followed by a long run of blanks is how packet padding would appear; ordinary
  // indentation is far shorter.
  EXPECT_EQ(text.find("\n                                                                   "), std::string::npos)
      << "no padding";
  QVXMPRelease(x);
}

TEST(QVXMP, ValuesSurviveAWriteAndRead) {
  QVXMPRef x = QVXMPCreate();
  ASSERT_NE(x, nullptr);
  // The samples cover text outside ASCII, a negative integer, a fraction, a language alternative
  // and a structure field, one for each kind of setter used here.
  ASSERT_EQ(QVXMPSetString(x, S(kXMP), S("Label"), S("Grün")), 0);
  ASSERT_EQ(QVXMPSetInt32(x, S(kXMP), S("Rating"), -1), 0);
  ASSERT_EQ(QVXMPSetFloat(x, S(kEXIF), S("BrightnessValue"), 2.5f), 0);
  ASSERT_EQ(QVXMPSetLocalizedString(x, S(kDC), S("title"), S("x-default"), S("x-default"), S("Evening")), 0);
  ASSERT_EQ(QVXMPSetStructProperty(x, S(kIPTC), S("CreatorContactInfo"), S("CiAdrCity"), S("Zürich")), 0);
  // From here on the checks use the reparsed packet, so they cover the serialised text and not the
  // state held in x.
  QVXMPRef back = Reparsed(x);

  // The lambda finishes the call before its output is read; passing the call and v as separate
  // arguments would leave their order open. Its result code is dropped, but a failure would still
  // show as the null marker.
  EXPECT_EQ(Take([&] {
              CFStringRef v = nullptr;
              QVXMPGetString(back, S(kXMP), S("Label"), &v);
              return v;
            }()),
            "Grün");
  int32_t rating = 0;
  bool found = false;
  EXPECT_EQ(QVXMPGetInt32(back, S(kXMP), S("Rating"), &rating, &found), 0);
  EXPECT_TRUE(found);
  EXPECT_EQ(rating, -1);
  // Absence is result 0 with found false. Since found was true after the call before, this also
  // shows that the flag is reset.
  EXPECT_EQ(QVXMPGetInt32(back, S(kXMP), S("Nothing"), &rating, &found), 0);
  EXPECT_FALSE(found);
  // The float is read back as text, and just the first three characters are compared, so extra
  // digits after 2.5 do not matter. 2.5 has an exact binary form, so widening it to double changes
  // nothing.
  EXPECT_EQ(Take([&] {
              CFStringRef v = nullptr;
              QVXMPGetString(back, S(kEXIF), S("BrightnessValue"), &v);
              return v;
            }())
                .substr(0, 3),
            "2.5");
  CFStringRef title = nullptr;
  EXPECT_EQ(QVXMPGetLocalizedString(back, S(kDC), S("title"), S("x-default"), S("x-default"), &title), 0);
  EXPECT_EQ(Take(title), "Evening");
  CFStringRef city = nullptr;
  EXPECT_EQ(QVXMPGetStructProperty(back, S(kIPTC), S("CreatorContactInfo"), S("CiAdrCity"), &city), 0);
  EXPECT_EQ(Take(city), "Zürich");
  // The path form reaches the same field.
  CFStringRef path = nullptr;
  // Both steps carry their prefix here and the whole path is passed as the property name.
  // QVXMPGetStructProperty builds the field part itself from the namespace.
  EXPECT_EQ(QVXMPGetString(back, S(kIPTC), S("Iptc4xmpCore:CreatorContactInfo/Iptc4xmpCore:CiAdrCity"), &path), 0);
  EXPECT_EQ(Take(path), "Zürich");
  CFStringRef absent = nullptr;
  EXPECT_EQ(QVXMPGetString(back, S(kXMP), S("Nickname"), &absent), 0);
  EXPECT_EQ(absent, nullptr);

  EXPECT_EQ(QVXMPDeleteProperty(back, S(kXMP), S("Label")), 0);
  // Reading after the deletion succeeds with a null string, the same answer as for a property that
  // was not set at all.
  EXPECT_EQ(QVXMPGetString(back, S(kXMP), S("Label"), &absent), 0);
  EXPECT_EQ(absent, nullptr);
  QVXMPRelease(back);
  QVXMPRelease(x);
}

TEST(QVXMP, DatesKeepTheirZoneInMinutes) {
  QVXMPRef x = QVXMPCreate();
  struct Case {
    const char* property;
    int16_t zone;
    const char* text;
  } cases[] = {
      {"DateTimeOriginal", 330, "2021-03-04T05:06:07+05:30"},
      {"DateTimeDigitized", -600, "2021-03-04T05:06:07-10:00"},
      {"GPSTimeStamp", 0, "2021-03-04T05:06:07"},
  };
  // The zones are signed minutes: 330 is 5 * 60 + 30 and appears as +05:30, while -600 is 10 hours
  // west and appears as -10:00. One positive, one negative and one zero zone take each branch of
  // the sign conversion.
  for (const auto& c : cases) {
    QVXMPDateTime d{};
    d.present = 0;  // not looked at on writing
    d.year = 2021;
    d.month = 3;
    d.day = 4;
    d.hour = 5;
    d.minute = 6;
    d.second = 7;
    d.zone = c.zone;
    ASSERT_EQ(QVXMPSetDate(x, S(kEXIF), S(c.property), &d), 0);
  }
  const std::string text = Serialised(x);
  QVXMPRef back = Reparsed(x);
  for (const auto& c : cases) {
    // Checks the written text itself; a sign error made alike in writing and reading would cancel
    // out in the round trip below.
    EXPECT_NE(text.find(c.text), std::string::npos) << c.text << "\n" << text;
    QVXMPDateTime d{};
    ASSERT_EQ(QVXMPGetDate(back, S(kEXIF), S(c.property), &d), 0);
    // The records were written with present at 0, so a nonzero value must have been set by the
    // read.
    EXPECT_NE(d.present, 0);
    EXPECT_EQ(d.year, 2021);
    EXPECT_EQ(d.second, 7);
    EXPECT_EQ(d.zone, c.zone) << c.property;
  }
  QVXMPDateTime d;
  // Filled with a pattern that is not zero, so the zeros expected below prove that the call
  // cleared the record although it found no date.
  std::memset(&d, 0x55, sizeof d);
  EXPECT_EQ(QVXMPGetDate(back, S(kEXIF), S("NoSuchDate"), &d), kQVXMPAbsent);
  EXPECT_EQ(d.present, 0);
  EXPECT_EQ(d.year, 0);
  // The property exists but its text is no date, so the answer is 1003 and not kQVXMPAbsent.
  ASSERT_EQ(QVXMPSetString(back, S(kXMP), S("CreateDate"), S("not a date")), 0);
  EXPECT_EQ(QVXMPGetDate(back, S(kXMP), S("CreateDate"), &d), 1003);
  // Stops the build if the record's size changes, since code compiled against the old layout would
  // then disagree with the library.
  static_assert(sizeof(QVXMPDateTime) == 32, "the date record is 32 bytes");
  QVXMPRelease(back);
  QVXMPRelease(x);
}

TEST(QVXMP, ArraysTakeTheirForm) {
  QVXMPRef x = QVXMPCreate();
  CFArrayRef keywords = Strings({"sea", "Zürich", "dusk"});
  CFArrayRef creators = Strings({"A", "B"});
  // The expected array form depends on the property: unordered for dc:subject, ordered for
  // dc:creator, although both are set by the same call.
  ASSERT_EQ(QVXMPSetArray(x, S(kDC), S("subject"), keywords), 0);
  ASSERT_EQ(QVXMPSetArray(x, S(kDC), S("creator"), creators), 0);
  // The array does not exist yet; setting item 1 creates it, here in ordered form.
  ASSERT_EQ(QVXMPSetArrayItem(x, S(kEXIF), S("ISOSpeedRatings"), 1, S("400")), 0);
  const std::string text = Serialised(x);
  // The pattern spans a line break and four blanks, so these three checks also depend on the
  // serialiser's indentation.
  EXPECT_NE(text.find("<dc:subject>\n    <rdf:Bag>"), std::string::npos) << text;
  EXPECT_NE(text.find("<dc:creator>\n    <rdf:Seq>"), std::string::npos) << text;
  EXPECT_NE(text.find("<exif:ISOSpeedRatings>\n    <rdf:Seq>"), std::string::npos) << text;

  QVXMPRef back = Reparsed(x);
  EXPECT_EQ(Items(back, kDC, "subject"), (std::vector<std::string>{"sea", "Zürich", "dusk"}));
  EXPECT_EQ(Items(back, kDC, "creator"), (std::vector<std::string>{"A", "B"}));
  // Starts at a value no count can have, so a call that left it alone would be noticed.
  int32_t count = -1;
  EXPECT_EQ(QVXMPCountArrayItems(back, S(kDC), S("subject"), &count), 0);
  EXPECT_EQ(count, 3);
  CFStringRef item = nullptr;
  // Items are counted from 1, so index 2 is the second keyword.
  EXPECT_EQ(QVXMPGetArrayItem(back, S(kDC), S("subject"), 2, &item), 0);
  EXPECT_EQ(Take(item), "Zürich");
  // One past the three items is no error when reading: the result is 0 with a null item. The
  // pointer left from the line above was already released, so the call has to overwrite it.
  EXPECT_EQ(QVXMPGetArrayItem(back, S(kDC), S("subject"), 4, &item), 0);
  EXPECT_EQ(item, nullptr);

  // Item replace and append; an index beyond the end is refused.
  EXPECT_EQ(QVXMPSetArrayItem(back, S(kDC), S("subject"), 1, S("ocean")), 0);
  // With three items, index 4 is the next free place and appends. Index 9 on the next line would
  // leave a gap after the four items and is refused with 1005.
  EXPECT_EQ(QVXMPSetArrayItem(back, S(kDC), S("subject"), 4, S("night")), 0);
  EXPECT_EQ(QVXMPSetArrayItem(back, S(kDC), S("subject"), 9, S("x")), 1005);
  EXPECT_EQ(Items(back, kDC, "subject"), (std::vector<std::string>{"ocean", "Zürich", "dusk", "night"}));

  // Setting replaces every item; an empty list deletes the property.
  CFArrayRef one = Strings({"only"});
  EXPECT_EQ(QVXMPSetArray(back, S(kDC), S("subject"), one), 0);
  EXPECT_EQ(Items(back, kDC, "subject"), std::vector<std::string>{"only"});
  CFArrayRef none = Strings({});
  EXPECT_EQ(QVXMPSetArray(back, S(kDC), S("subject"), none), 0);
  CFArrayRef gone = nullptr;
  EXPECT_EQ(QVXMPGetArray(back, S(kDC), S("subject"), &gone), 0);
  EXPECT_EQ(gone, nullptr);
  EXPECT_EQ(QVXMPCountArrayItems(back, S(kDC), S("subject"), &count), 0);
  // Counting a property that is gone gives 0 with success, not an error.
  EXPECT_EQ(count, 0);

  for (CFArrayRef a : {keywords, creators, one, none}) CFRelease(a);
  QVXMPRelease(back);
  QVXMPRelease(x);
}

TEST(QVXMP, FailuresLeaveThePacketAsItWas) {
  QVXMPRef x = QVXMPCreate();
  ASSERT_EQ(QVXMPSetString(x, S(kXMP), S("Label"), S("kept")), 0);
  // The first text has no markup at all, and the second breaks off inside a tag. Neither passes a
  // structure bound, so 1003 is expected and not 1025.
  const std::string bad[] = {"not xml at all", "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><rdf:RDF"};
  for (const auto& text : bad) EXPECT_EQ(QVXMPRead(x, text.data(), text.size()), 1003) << text;
  // The label set before the failed reads is still there, so a failed read does not empty or half
  // replace the packet.
  EXPECT_EQ(Take([&] {
              CFStringRef v = nullptr;
              QVXMPGetString(x, S(kXMP), S("Label"), &v);
              return v;
            }()),
            "kept");

  // Missing arguments.
  CFStringRef v = nullptr;
  CFDataRef d = nullptr;
  int32_t n = 0;
  bool found = true;
  EXPECT_EQ(QVXMPGetString(nullptr, S(kXMP), S("Label"), &v), 1005);
  EXPECT_EQ(QVXMPGetString(x, nullptr, S("Label"), &v), 1005);
  EXPECT_EQ(QVXMPGetString(x, S(kXMP), S(""), &v), 1005);
  EXPECT_EQ(QVXMPSetString(x, S(kXMP), S("Label"), nullptr), 1005);
  EXPECT_EQ(QVXMPWrite(nullptr, &d), 1005);
  // A null text with a length of 4 is refused before any byte is read.
  EXPECT_EQ(QVXMPRead(x, nullptr, 4), 1005);
  // The missing pointer is the fault here, not the unset Rating: absence alone would give result
  // 0.
  EXPECT_EQ(QVXMPGetInt32(x, S(kXMP), S("Rating"), nullptr, &found), 1005);
  EXPECT_EQ(QVXMPCountArrayItems(x, S(kDC), S("subject"), nullptr), 1005);
  // Item numbers start at 1, so 0 is a bad argument, unlike an index just past the end, which
  // reads as null.
  EXPECT_EQ(QVXMPGetArrayItem(x, S(kDC), S("subject"), 0, &v), 1005);
  EXPECT_EQ(QVXMPSetDate(x, S(kXMP), S("CreateDate"), nullptr), 1005);
  // A null array is an error, whereas an empty one deletes the property.
  EXPECT_EQ(QVXMPSetArray(x, S(kDC), S("subject"), nullptr), 1005);
  (void)n;
  // Releasing null must do nothing, so callers can release without a check.
  QVXMPRelease(nullptr);
  QVXMPRelease(x);
}

// A namespace name may hold a double quote inside single quotes, but the toolkit writes names
// between double quotes unescaped: such a packet reads, yet is never written as broken text.
TEST(QVXMP, APacketThatWouldNotReadBackIsNotWritten) {
  // The attributes are in single quotes, which makes the double quote inside the q namespace name
  // legal XML on input.
  const std::string packet =
      "<x:xmpmeta xmlns:x='adobe:ns:meta/'><rdf:RDF xmlns:rdf='http://www.w3.org/1999/02/22-rdf-syntax-ns#'>"
      "<rdf:Description rdf:about='' xmlns:q='http://example.com/q\"uote/' q:Label='odd'/>"
      "</rdf:RDF></x:xmpmeta>";
  QVXMPRef x = QVXMPCreate();
  ASSERT_EQ(QVXMPRead(x, packet.data(), packet.size()), 0);
  CFDataRef data = nullptr;
  EXPECT_EQ(QVXMPWrite(x, &data), 1003);
  // The output stays null on failure, so the caller has nothing to release.
  EXPECT_EQ(data, nullptr);
  QVXMPRelease(x);

  // Packets without such a name are still written and read back.
  QVXMPRef plain = QVXMPCreate();
  // Quotes and angle brackets in a value are escaped on writing, so they survive the round trip,
  // unlike a quote in a namespace name.
  ASSERT_EQ(QVXMPSetString(plain, S(kXMP), S("Label"), S("a \"quoted\" <label> & more")), 0);
  QVXMPRef back = Reparsed(plain);
  EXPECT_EQ(Take([&] {
              CFStringRef v = nullptr;
              QVXMPGetString(back, S(kXMP), S("Label"), &v);
              return v;
            }()),
            "a \"quoted\" <label> & more");
  QVXMPRelease(back);
  QVXMPRelease(plain);
}

TEST(QVXMP, PacketsOnManyThreads) {
  // Each thread owns its packets; registrations of the process-wide registry run alongside.
  std::vector<std::thread> threads;
  std::atomic<int> failures{0};
  for (int t = 0; t < 6; ++t) {
    // t is captured by value because the loop changes it while threads run. failures is shared by
    // reference and is atomic; it outlives the threads, which are joined below.
    threads.emplace_back([t, &failures] {
      for (int i = 0; i < 40; ++i) {
        // Each thread has its own URI and prefix, so no registration conflicts with another
        // thread's, and from the second round on it repeats a known pair.
        const std::string uri = "http://example.org/ns" + std::to_string(t) + "/";
        const std::string prefix = "ns" + std::to_string(t);
        if (QVXMPRegisterNamespace(S(uri.c_str()), S(prefix.c_str())) != 0) ++failures;
        QVXMPRef x = QVXMPCreate();
        // The value names its thread and round: thread 5 in round 39 writes 5039. With 40 rounds
        // the ranges do not overlap, so a value from another thread's packet would be noticed.
        const std::string value = std::to_string(t * 1000 + i);
        if (!x || QVXMPSetString(x, S(uri.c_str()), S("Value"), S(value.c_str())) != 0) ++failures;
        QVXMPRef back = Reparsed(x);
        CFStringRef got = nullptr;
        QVXMPGetString(back, S(uri.c_str()), S("Value"), &got);
        if (Take(got) != value) ++failures;
        QVXMPRelease(back);
        QVXMPRelease(x);
      }
    });
  }
  // All threads must be joined before the counter is read, and before a joinable std::thread is
  // destroyed, which would end the program.
  for (auto& th : threads) th.join();
  EXPECT_EQ(failures.load(), 0);
}

TEST(QVXMP, ExempiToolReadsWhatIsWritten) {
  // A missing tool fails the test instead of skipping it, so the comparison with a separate reader
  // cannot drop out unnoticed.
  if (std::system("command -v exempi >/dev/null 2>&1") != 0)
    GTEST_FAIL() << "the exempi tool (scripts/packages.txt) is not installed";
  QVXMPRef x = QVXMPCreate();
  ASSERT_EQ(QVXMPSetInt32(x, S(kXMP), S("Rating"), 4), 0);
  ASSERT_EQ(QVXMPSetLocalizedString(x, S(kDC), S("title"), S("x-default"), S("x-default"), S("Evening")), 0);
  CFArrayRef keywords = Strings({"sea", "dusk"});
  ASSERT_EQ(QVXMPSetArray(x, S(kDC), S("subject"), keywords), 0);
  CFRelease(keywords);
  const std::string text = Serialised(x);
  QVXMPRelease(x);
  // A writable array and not a pointer to a literal, because mkstemp replaces the X characters in
  // place with the name it chose.
  char path[] = "/tmp/quendra-XXXXXX";
  int fd = mkstemp(path);
  ASSERT_GE(fd, 0);
  close(fd);
  // The temporary stream is closed at the end of this statement, so the text is fully written
  // before the tool opens the file.
  std::ofstream(path, std::ios::binary) << text;
  auto run = [&](const std::string& args) {
    std::string out;
    // Error output is merged into the captured text, so a complaint from the tool appears in the
    // messages printed by the checks on dump.
    FILE* p = popen(("exempi -X " + args + " " + path + " 2>&1").c_str(), "r");
    char buffer[512];
    while (p && fgets(buffer, sizeof buffer, p)) out += buffer;
    if (p) pclose(p);
    return out;
  };
  EXPECT_NE(run("-g xmp:Rating").find("4"), std::string::npos);
  const std::string dump = run("-x");
  EXPECT_NE(dump.find("Evening"), std::string::npos) << dump;
  EXPECT_NE(dump.find("<rdf:li>dusk</rdf:li>"), std::string::npos) << dump;
  std::remove(path);
}
