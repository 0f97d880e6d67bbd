// Packets past the structure bounds (nesting, properties, namespaces, size, document types) are
// refused with 1025 before the toolkit parses them, at once and leaving the packet as it was;
// packets within them read.
#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <string>

#include "QVStructureLimits.h"
#include "QVXMP.h"

namespace {

const std::string kBoundsHead =
    "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">"
    "<rdf:Description rdf:about=\"\" xmlns:dc=\"http://purl.org/dc/elements/1.1/\" xmlns:t=\"http://t.example/\"";
const std::string kBoundsTail = "</rdf:RDF></x:xmpmeta>";

// Arrays nested n deep inside dc:subject (the envelope adds four levels).
std::string NestedBags(int n) {
  std::string s = kBoundsHead + "><dc:subject>";
  for (int i = 0; i < n; ++i) s += "<rdf:Bag><rdf:li>";
  s += "x";
  for (int i = 0; i < n; ++i) s += "</rdf:li></rdf:Bag>";
  return s + "</dc:subject></rdf:Description>" + kBoundsTail;
}

std::string Attributes(int n) {
  std::string s = kBoundsHead;
  for (int i = 0; i < n; ++i) s += " t:a" + std::to_string(i) + "=\"v\"";
  return s + "/>" + kBoundsTail;
}

std::string ChildElements(int n) {
  std::string s = kBoundsHead + ">";
  for (int i = 0; i < n; ++i) s += "<t:e" + std::to_string(i) + ">v</t:e" + std::to_string(i) + ">";
  return s + "</rdf:Description>" + kBoundsTail;
}

// n top-level descriptions of m attributes each: the toolkit keeps their properties together.
std::string Descriptions(int n, int m) {
  std::string s = kBoundsHead + "/>";
  for (int i = 0; i < n; ++i) {
    s += "<rdf:Description rdf:about=\"\" xmlns:t=\"http://t.example/\"";
    for (int k = 0; k < m; ++k) s += " t:d" + std::to_string(i) + "_" + std::to_string(k) + "=\"v\"";
    s += "/>";
  }
  return s + kBoundsTail;
}

std::string Namespaces(int n) {
  std::string s = kBoundsHead;
  for (int i = 0; i < n; ++i) s += " xmlns:n" + std::to_string(i) + "=\"http://n.example/" + std::to_string(i) + "/\"";
  return s + "/>" + kBoundsTail;
}

std::string Keywords(int n) {
  std::string s = kBoundsHead + "><dc:subject><rdf:Bag>";
  for (int i = 0; i < n; ++i) s += "<rdf:li>k" + std::to_string(i) + "</rdf:li>";
  return s + "</rdf:Bag></dc:subject></rdf:Description>" + kBoundsTail;
}

// Markup inside comments, character data and attribute values is not counted.
std::string Hidden(int n) {
  std::string inner;
  for (int i = 0; i < n; ++i) inner += "<rdf:Bag>";
  return kBoundsHead + " t:v=\"" + std::string(10, 'x') + "\"><!--" + inner + "--><t:c><![CDATA[" + inner +
         "]]></t:c></rdf:Description>" + kBoundsTail;
}

std::chrono::nanoseconds ThreadCpuTime() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec);
}

TEST(QVXMPBounds, PacketsPastABoundAreRefusedBeforeParsing) {
  ASSERT_EQ(QVXMPInit(), 0);
  const int deepest = kQVXMPMaxDepth - 4;  // levels of arrays the envelope leaves
  struct Case {
    const char* what;
    std::string text;
    int result;
  } cases[] = {
      {"arrays nested within the bound", NestedBags((deepest - 1) / 2), 0},
      {"arrays nested one level past it", NestedBags(deepest / 2 + 1), 1025},
      {"100,000 nested arrays", NestedBags(100000), 1025},
      {"2000 attributes of one element", Attributes(2000), 0},
      {"100,000 attributes of one element", Attributes(100000), 1025},
      {"3000 child elements of one element", ChildElements(3000), 1025},
      {"a few properties in each of many descriptions", Descriptions(40, 20), 0},
      {"many descriptions whose properties add up past the bound", Descriptions(40, 300), 1025},
      {"namespaces within the bound", Namespaces(200), 0},
      {"50,000 namespaces", Namespaces(50000), 1025},
      {"a long keyword bag", Keywords(20000), 0},
      {"more array items than properties allowed", Keywords(kQVXMPMaxProperties), 1025},
      {"markup hidden in comments and character data", Hidden(100000), 0},
      {"a document type", "<!DOCTYPE x [<!ENTITY e \"<a><a>\">]>" + Attributes(1), 1025},
      {"a packet larger than the bound", Attributes(1) + std::string(kQVXMPMaxPacketBytes, ' '), 1025},
  };
  for (const Case& c : cases) {
    QVXMPRef x = QVXMPCreate();
    ASSERT_NE(x, nullptr);
    // The work is counted in this thread's processor time, which a busy machine does not stretch.
    const auto start = ThreadCpuTime();
    EXPECT_EQ(QVXMPRead(x, c.text.data(), c.text.size()), c.result) << c.what;
    if (c.result != 0) {
      EXPECT_LT(ThreadCpuTime() - start, std::chrono::seconds(2)) << c.what;
      // The packet is left as it was: empty.
      CFDataRef out = nullptr;
      ASSERT_EQ(QVXMPWrite(x, &out), 0);
      EXPECT_EQ(std::string(reinterpret_cast<const char*>(CFDataGetBytePtr(out)), size_t(CFDataGetLength(out)))
                    .find("t.example"),
                std::string::npos)
          << c.what;
      CFRelease(out);
    }
    QVXMPRelease(x);
  }
}

}  // namespace
