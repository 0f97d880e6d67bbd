// One linear pass over an XMP packet's markup that counts what makes the toolkit's parser costly:
// nesting (its parser recurses per level), the searches of each named property among its earlier
// siblings, properties and namespace declarations in all.
#include "QVXMPShape.h"

#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

#include "QVStructureLimits.h"

namespace quendra {
namespace {

bool Space(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

class Scan {
 public:
  struct Open {
    uint64_t named;  // named children so far
    bool topLevel;   // a description directly inside the RDF element
    bool rdf;        // the RDF element itself
  };

  Scan(const char* text, size_t length) : fText(text, length) {}

  PacketShape Run() {
    if (fText.size() > size_t(kQVXMPMaxPacketBytes)) return PacketShape::kTooLarge;
    while (fAt < fText.size()) {
      const size_t open = fText.find('<', fAt);
      if (open == std::string_view::npos) break;
      fAt = open;
      PacketShape shape = PacketShape::kWithinBounds;
      if (Starts("<!--")) {
        Skip("-->");
      } else if (Starts("<![CDATA[")) {
        Skip("]]>");
      } else if (Starts("<!")) {
        return PacketShape::kDocumentType;
      } else if (Starts("<?")) {
        Skip("?>");
      } else if (Starts("</")) {
        if (!fOpen.empty()) fOpen.pop_back();
        Skip(">");
      } else {
        shape = StartTag();
      }
      if (shape != PacketShape::kWithinBounds) return shape;
    }
    return PacketShape::kWithinBounds;
  }

 private:
  bool Starts(std::string_view prefix) const { return fText.compare(fAt, prefix.size(), prefix) == 0; }
  // Moves past the next end mark, or to the end of the text without one.
  void Skip(std::string_view end) {
    const size_t at = fText.find(end, fAt + 1);
    fAt = at == std::string_view::npos ? fText.size() : at + end.size();
  }
  std::string_view Name() {
    const size_t start = fAt;
    while (fAt < fText.size() && !Space(fText[fAt]) && fText[fAt] != '=' && fText[fAt] != '/' && fText[fAt] != '>')
      ++fAt;
    return fText.substr(start, fAt - start);
  }
  void SkipSpace() {
    while (fAt < fText.size() && Space(fText[fAt])) ++fAt;
  }

  PacketShape Property() {
    return ++fProperties > uint64_t(kQVXMPMaxProperties) ? PacketShape::kTooManyProperties : PacketShape::kWithinBounds;
  }
  // A named child joins its parent's node, where the toolkit compares it with every earlier one.
  // The properties of every top-level description share one node per namespace: they are counted
  // together, whatever their namespace.
  PacketShape Named(Open* parent) {
    uint64_t& count = parent->topLevel ? fTopLevel : parent->named;
    fSearches += count++;
    return fSearches > uint64_t(kQVXMPMaxSiblingSearches) ? PacketShape::kTooManyNamed : PacketShape::kWithinBounds;
  }

  PacketShape StartTag() {
    ++fAt;  // '<'
    const std::string_view name = Name();
    const size_t colon = name.rfind(':');
    const std::string_view local = colon == std::string_view::npos ? name : name.substr(colon + 1);
    PacketShape shape = Property();
    // Array items are appended to their array without a search by name.
    if (shape == PacketShape::kWithinBounds && !fOpen.empty() && local != "li") shape = Named(&fOpen.back());
    if (shape != PacketShape::kWithinBounds) return shape;
    if (fOpen.size() >= size_t(kQVXMPMaxDepth)) return PacketShape::kTooDeep;
    fOpen.push_back(Open{0, local == "Description" && !fOpen.empty() && fOpen.back().rdf, local == "RDF"});
    while (fAt < fText.size()) {
      SkipSpace();
      if (fAt >= fText.size()) break;
      if (fText[fAt] == '>') {
        ++fAt;
        return PacketShape::kWithinBounds;
      }
      if (fText[fAt] == '/') {  // an empty element closes itself
        fOpen.pop_back();
        Skip(">");
        return PacketShape::kWithinBounds;
      }
      const std::string_view attribute = Name();
      if (attribute.empty()) {  // not markup the toolkit will accept: step on
        ++fAt;
        continue;
      }
      if (attribute == "xmlns" || attribute.substr(0, 6) == "xmlns:") {
        if (++fNamespaces > uint64_t(kQVXMPMaxNamespaces)) return PacketShape::kTooManyNamespaces;
      } else {
        if ((shape = Property()) != PacketShape::kWithinBounds) return shape;
        if ((shape = Named(&fOpen.back())) != PacketShape::kWithinBounds) return shape;
      }
      SkipSpace();
      if (fAt < fText.size() && fText[fAt] == '=') {
        ++fAt;
        SkipSpace();
        if (fAt < fText.size() && (fText[fAt] == '"' || fText[fAt] == '\'')) {
          const size_t close = fText.find(fText[fAt], fAt + 1);
          fAt = close == std::string_view::npos ? fText.size() : close + 1;
        }
      }
    }
    return PacketShape::kWithinBounds;
  }

  std::string_view fText;
  size_t fAt = 0;
  std::vector<Open> fOpen;  // the open elements, outermost first
  uint64_t fTopLevel = 0;   // named properties of the top-level descriptions so far
  uint64_t fSearches = 0;   // comparisons of named properties with their earlier siblings
  uint64_t fProperties = 0;
  uint64_t fNamespaces = 0;
};

}  // namespace

PacketShape MeasurePacket(const char* text, size_t length) { return Scan(text, length).Run(); }

}  // namespace quendra
