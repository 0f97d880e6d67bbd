// Writer of XML property lists: declaration, DOCTYPE and plist element, one value per
// line indented by tabs, dictionary keys sorted, empty containers self-closing.
#include "CFPropertyListPrivate.h"

#include <CoreFoundation/CFArray.h>
#include <CoreFoundation/CFData.h>
#include <CoreFoundation/CFDate.h>
#include <CoreFoundation/CFDictionary.h>
#include <CoreFoundation/CFNumber.h>
#include <CoreFoundation/CFString.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <numeric>
#include <vector>

namespace zcf::plist {
namespace {

// Ends after the opening plist tag, so the root value starts on a line of its own; kFooter closes
// that tag once the value has been written in full.
constexpr const char kHeader[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
    "<plist version=\"1.0\">\n";
constexpr const char kFooter[] = "</plist>\n";

// Base64 line length inside <data>.
constexpr size_t kBase64Line = 76;

// Characters XML 1.0 can carry: tab, line feed, carriage return and everything from
// U+0020 except surrogates, U+FFFE and U+FFFF.
bool isXMLChar(char32_t c) {
  // Unpaired surrogates fall in the gap between U+D7FF and U+E000, so appendEscaped needs no
  // separate test for them.
  return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
         (c >= 0x10000 && c <= 0x10FFFF);
}

// Appends one code point as one to four UTF-8 bytes: U+20AC becomes E2 82 AC. Nothing is checked
// here; c must already have passed isXMLChar, which keeps out surrogates and values above
// U+10FFFF.
void appendUTF8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (c >> 6)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (c >> 12)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (c >> 18)));
    out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

// Recursive writer that appends to the caller's string as it goes. A method that fails sets the
// message through fail and returns false, and its callers pass that false straight up, so the
// first error ends the walk and is the one reported. Both strings are held by reference and must
// outlive the writer.
class XMLWriter {
 public:
  XMLWriter(std::string& out, std::string& error) : fOut(out), fError(error) {}

  // depth is 1 for the root, and an element's own tag gets depth - 1 tabs. Containers call back
  // with depth + 1, so one that holds itself ends up past kMaxDepth and fails instead of recursing
  // without end.
  bool write(CFTypeRef value, int depth) {
    if (depth > kMaxDepth) return fail("nesting too deep (or a container holds itself)");
    indent(depth - 1);
    switch (kindOf(value)) {
      case Kind::String:
        fOut += "<string>";
        if (!appendEscaped(static_cast<CFStringRef>(value))) return false;
        fOut += "</string>\n";
        return true;
      case Kind::Integer: {
        int64_t v = 0;
        CFNumberGetValue(static_cast<CFNumberRef>(value), kCFNumberSInt64Type, &v);
        fOut += "<integer>" + std::to_string(v) + "</integer>\n";
        return true;
      }
      case Kind::Real: {
        double v = 0;
        CFNumberGetValue(static_cast<CFNumberRef>(value), kCFNumberFloat64Type, &v);
        fOut += "<real>";
        appendReal(v);
        fOut += "</real>\n";
        return true;
      }
      case Kind::Boolean:
        fOut += CFBooleanGetValue(static_cast<CFBooleanRef>(value)) ? "<true/>\n" : "<false/>\n";
        return true;
      case Kind::Date:
        fOut += "<date>";
        if (!appendDate(CFDateGetAbsoluteTime(static_cast<CFDateRef>(value)))) return false;
        fOut += "</date>\n";
        return true;
      case Kind::Data:
        appendData(static_cast<CFDataRef>(value), depth);
        return true;
      case Kind::Array:
        return writeArray(static_cast<CFArrayRef>(value), depth);
      case Kind::Dictionary:
        return writeDictionary(static_cast<CFDictionaryRef>(value), depth);
      case Kind::Invalid:
        break;
    }
    return fail("value is not a property-list type");
  }

 private:
  bool fail(const char* why) {
    fError = why;
    return false;
  }

  // The clamp matters because a negative count cast to size_t would ask append for an enormous
  // number of tabs.
  void indent(int levels) { fOut.append(static_cast<size_t>(std::max(levels, 0)), '\t'); }

  bool writeArray(CFArrayRef array, int depth) {
    const CFIndex count = CFArrayGetCount(array);
    if (count <= 0) {
      fOut += "<array/>\n";
      return true;
    }
    std::vector<const void*> values(static_cast<size_t>(count));
    // Copies the pointers without retaining them, so the array must stay alive and unchanged while
    // its elements are written.
    CFArrayGetValues(array, CFRangeMake(0, count), values.data());
    fOut += "<array>\n";
    for (const void* v : values)
      if (!write(v, depth + 1)) return false;
    indent(depth - 1);
    fOut += "</array>\n";
    return true;
  }

  bool writeDictionary(CFDictionaryRef dict, int depth) {
    const CFIndex count = CFDictionaryGetCount(dict);
    if (count <= 0) {
      fOut += "<dict/>\n";
      return true;
    }
    std::vector<const void*> keys(static_cast<size_t>(count)), values(static_cast<size_t>(count));
    CFDictionaryGetKeysAndValues(dict, keys.data(), values.data());
    std::vector<QString> names;
    names.reserve(keys.size());
    for (const void* k : keys) {
      if (kindOf(k) != Kind::String) return fail("dictionary key is not a string");
      names.push_back(stringValue(static_cast<CFStringRef>(k)));
    }
    // Sorting positions instead of names keeps keys and values paired: for keys b, a the order
    // becomes 1, 0, and both vectors are read through it. The output then does not depend on the
    // order in which the dictionary hands out its entries. QString compares by UTF-16 code unit,
    // so Z sorts before a.
    std::vector<size_t> order(keys.size());
    std::iota(order.begin(), order.end(), size_t{0});
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) { return names[a] < names[b]; });
    fOut += "<dict>\n";
    for (size_t i : order) {
      indent(depth);
      fOut += "<key>";
      if (!appendEscaped(static_cast<CFStringRef>(keys[i]))) return false;
      fOut += "</key>\n";
      if (!write(values[i], depth + 1)) return false;
    }
    indent(depth - 1);
    fOut += "</dict>\n";
    return true;
  }

  // UTF-8 with &, < and > escaped; a carriage return becomes a character reference so
  // that a reader's line-end normalisation keeps it.
  bool appendEscaped(CFStringRef s) {
    const QString text = stringValue(s);
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
      char32_t c = text[i].unicode();
      // Joins a surrogate pair into one code point: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200
      // = U+1F600, and the extra ++i steps over the low half. A half without its partner keeps its
      // surrogate value and is refused below.
      if (c >= 0xD800 && c <= 0xDBFF && i + 1 < n && text[i + 1].unicode() >= 0xDC00 &&
          text[i + 1].unicode() <= 0xDFFF) {
        c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1].unicode() - 0xDC00);
        ++i;
      }
      if (!isXMLChar(c)) return fail("string holds a character XML cannot carry");
      switch (c) {
        case '&':
          fOut += "&amp;";
          break;
        case '<':
          fOut += "&lt;";
          break;
        // Escaping this as well keeps the sequence ]]>, which XML forbids in character data, out
        // of the text.
        case '>':
          fOut += "&gt;";
          break;
        case '\r':
          fOut += "&#13;";
          break;
        default:
          appendUTF8(fOut, c);
      }
    }
    return true;
  }

  // The shortest decimal that reads back as the same double.
  void appendReal(double v) {
    if (std::isnan(v)) {
      fOut += "nan";
    } else if (std::isinf(v)) {
      fOut += v > 0 ? "+infinity" : "-infinity";
    } else {
      char buffer[64];
      // Without a precision argument to_chars gives the shortest round-trip form and ignores the
      // locale. It writes no terminator, hence the append up to result.ptr, and 64 bytes are more
      // than a double can need in this form.
      const auto result = std::to_chars(buffer, buffer + sizeof buffer, v);
      fOut.append(buffer, result.ptr);
    }
  }

  // Whole seconds, UTC, four-digit years only.
  bool appendDate(double at) {
    constexpr double kFirst = -63145526400.0;  // 0000-01-01T00:00:00Z
    constexpr double kLast = 252423993599.0;   // 9999-12-31T23:59:59Z
    // Must come before the range test and the cast: NaN would pass both comparisons below, and
    // converting it to int64_t is undefined.
    if (!std::isfinite(at)) return fail("date is not finite");
    // Rounds towards the past, also for negative times: -0.5 becomes -1, which is 978307199 in
    // Unix time and prints as 2000-12-31T23:59:59Z.
    const double whole = std::floor(at);
    if (whole < kFirst || whole > kLast) return fail("date outside years 0000-9999");
    const int64_t unixSeconds = static_cast<int64_t>(whole) + 978307200;
    int64_t days = unixSeconds / 86400;
    int64_t seconds = unixSeconds % 86400;
    // Integer division truncates towards zero, so Unix second -1 first gives day 0 and second -1.
    // The correction turns this into day -1 and second 86399, the last second of 1969-12-31.
    if (seconds < 0) {
      seconds += 86400;
      --days;
    }
    int64_t year;
    unsigned month, day;
    civilFromDays(days, year, month, day);
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%04lld-%02u-%02uT%02lld:%02lld:%02lldZ", static_cast<long long>(year), month,
                  day, static_cast<long long>(seconds / 3600), static_cast<long long>(seconds / 60 % 60),
                  static_cast<long long>(seconds % 60));
    fOut += buffer;
    return true;
  }

  void appendData(CFDataRef data, int depth) {
    static const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    const UInt8* bytes = CFDataGetBytePtr(data);
    const size_t length = static_cast<size_t>(std::max<CFIndex>(CFDataGetLength(data), 0));
    std::string encoded;
    encoded.reserve((length + 2) / 3 * 4);
    // Each step turns up to three bytes into four characters. Absent bytes count as zero and their
    // characters become '=': the single byte 0x41 gives the triple 0x410000 and the text QQ==.
    for (size_t i = 0; i < length; i += 3) {
      const uint32_t b0 = bytes[i];
      const uint32_t b1 = i + 1 < length ? bytes[i + 1] : 0;
      const uint32_t b2 = i + 2 < length ? bytes[i + 2] : 0;
      const uint32_t triple = (b0 << 16) | (b1 << 8) | b2;
      encoded.push_back(kAlphabet[(triple >> 18) & 63]);
      encoded.push_back(kAlphabet[(triple >> 12) & 63]);
      encoded.push_back(i + 1 < length ? kAlphabet[(triple >> 6) & 63] : '=');
      encoded.push_back(i + 2 < length ? kAlphabet[triple & 63] : '=');
    }
    fOut += "<data>\n";
    // kBase64Line is a multiple of four, so no group is split and a full line carries 57 bytes.
    // The last line may be shorter, as append stops at the end of encoded. Empty data gives no
    // line at all between the two tags.
    for (size_t pos = 0; pos < encoded.size(); pos += kBase64Line) {
      indent(depth - 1);
      fOut.append(encoded, pos, kBase64Line);
      fOut += '\n';
    }
    indent(depth - 1);
    fOut += "</data>\n";
  }

  std::string& fOut;
  std::string& fError;
};

}  // namespace

// Appends to out without clearing it. On false, out already holds the header and whatever was
// written before the failure, so the caller must not use it as a document; error tells the reason.
bool writeXML(CFPropertyListRef plist, std::string& out, std::string& error) {
  out += kHeader;
  XMLWriter writer(out, error);
  if (!writer.write(plist, 1)) return false;
  out += kFooter;
  return true;
}

}  // namespace zcf::plist
