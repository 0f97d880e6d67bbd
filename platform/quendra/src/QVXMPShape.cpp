// One linear pass over an XMP packet's markup that counts what makes the toolkit's parser costly:
// nesting (its parser recurses per level), named children of one element (found by name among
// their siblings), properties and namespace declarations in all.
#include "QVXMPShape.h"

#include <cstring>
#include <string_view>
#include <vector>

#include "QVStructureLimits.h"

namespace quendra {
namespace {

bool Space(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

class Scan {
 public:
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
        if (!fNamed.empty()) fNamed.pop_back();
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
  PacketShape Named(uint32_t* count) {
    return ++*count > uint32_t(kQVXMPMaxNodeProperties) ? PacketShape::kTooManyNamed : PacketShape::kWithinBounds;
  }

  PacketShape StartTag() {
    ++fAt;  // '<'
    const std::string_view name = Name();
    const size_t colon = name.rfind(':');
    const std::string_view local = colon == std::string_view::npos ? name : name.substr(colon + 1);
    PacketShape shape = Property();
    // Array items are appended to their array without a search by name.
    if (shape == PacketShape::kWithinBounds && !fNamed.empty() && local != "li") shape = Named(&fNamed.back());
    if (shape != PacketShape::kWithinBounds) return shape;
    if (fNamed.size() >= size_t(kQVXMPMaxDepth)) return PacketShape::kTooDeep;
    fNamed.push_back(0);
    while (fAt < fText.size()) {
      SkipSpace();
      if (fAt >= fText.size()) break;
      if (fText[fAt] == '>') {
        ++fAt;
        return PacketShape::kWithinBounds;
      }
      if (fText[fAt] == '/') {  // an empty element closes itself
        fNamed.pop_back();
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
        if ((shape = Named(&fNamed.back())) != PacketShape::kWithinBounds) return shape;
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
  std::vector<uint32_t> fNamed;  // named children so far of each open element, outermost first
  uint64_t fProperties = 0;
  uint64_t fNamespaces = 0;
};

}  // namespace

PacketShape MeasurePacket(const char* text, size_t length) { return Scan(text, length).Run(); }

}  // namespace quendra
