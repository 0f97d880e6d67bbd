// Reader of XML property lists (version 1.0 vocabulary) over QXmlStreamReader: the
// document may carry a DOCTYPE (without entity declarations) or none; nesting is limited
// and every fault gives null.
#include "CFPropertyListPrivate.h"

#include <QByteArray>
#include <QXmlStreamReader>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>
#include <vector>

namespace zcf::plist {
namespace {

// Turns an XML property list into CF values by pulling tokens from a QXmlStreamReader and
// descending recursively. next() filters the tokens, parseValue() chooses by element name, and the
// free functions ahead of the class convert element text to numbers, dates and bytes, giving
// nullopt or false on bad input. The parse methods share the reader's position: on success they go
// from a start tag to the matching end tag, which the loops for arrays and dictionaries rely on.
// An empty Holder means failure, with the reason already in fError.
bool isSpace(char16_t c) { return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r'; }

// Gives a view into the caller's text, which must outlive it; text of nothing but white space
// gives an empty view.
QStringView trimmed(QStringView text) {
  qsizetype begin = 0;
  qsizetype end = text.size();
  while (begin < end && isSpace(text[begin].unicode())) ++begin;
  while (end > begin && isSpace(text[end - 1].unicode())) --end;
  return text.mid(begin, end - begin);
}

// Decimal or 0x-prefixed hexadecimal, with an optional sign; the value must fit in 64
// signed bits.
std::optional<int64_t> parseInteger(QStringView text) {
  text = trimmed(text);
  bool negative = false;
  // The sign comes before the prefix, so "-0x10" is -16.
  if (!text.isEmpty() && (text[0] == u'-' || text[0] == u'+')) {
    negative = text[0] == u'-';
    text = text.mid(1);
  }
  int base = 10;
  // More than two characters are needed, so a bare "0x" stays decimal and fails at the 'x'.
  if (text.size() > 2 && text[0] == u'0' && (text[1] == u'x' || text[1] == u'X')) {
    base = 16;
    text = text.mid(2);
  }
  if (text.isEmpty()) return std::nullopt;
  uint64_t magnitude = 0;
  for (QChar qc : text) {
    const char16_t c = qc.unicode();
    unsigned digit;
    if (c >= u'0' && c <= u'9')
      digit = c - u'0';
    else if (base == 16 && c >= u'a' && c <= u'f')
      digit = c - u'a' + 10;
    else if (base == 16 && c >= u'A' && c <= u'F')
      digit = c - u'A' + 10;
    else
      return std::nullopt;
    // Tests for overflow before multiplying, as unsigned arithmetic would wrap silently.
    if (magnitude > (std::numeric_limits<uint64_t>::max() - digit) / static_cast<unsigned>(base)) return std::nullopt;
    magnitude = magnitude * static_cast<unsigned>(base) + digit;
  }
  constexpr uint64_t kMaxPositive = static_cast<uint64_t>(std::numeric_limits<int64_t>::max());
  // The negative range reaches one further: 2^63 is valid with a minus but cannot be negated as an
  // int64_t, so the minimum is returned directly.
  if (negative) {
    if (magnitude > kMaxPositive + 1) return std::nullopt;
    return magnitude == kMaxPositive + 1 ? std::numeric_limits<int64_t>::min() : -static_cast<int64_t>(magnitude);
  }
  if (magnitude > kMaxPositive) return std::nullopt;
  return static_cast<int64_t>(magnitude);
}

// Roughly the power of ten of a well-formed unsigned decimal: positive for numbers above
// one, zero or negative below.
int64_t decimalMagnitude(std::string_view number) {
  int64_t magnitude = 0;
  bool seenDigit = false, seenPoint = false;
  size_t i = 0;
  for (; i < number.size() && number[i] != 'e' && number[i] != 'E'; ++i) {
    const char c = number[i];
    if (c == '.') {
      seenPoint = true;
    } else if (c != '0' || seenDigit) {
      if (!seenPoint) ++magnitude;
      seenDigit = true;
    } else if (seenPoint) {
      --magnitude;
    }
  }
  // A number made of zeros alone stays zero whatever its exponent.
  if (!seenDigit) return std::numeric_limits<int32_t>::min();
  if (i < number.size()) {
    int64_t exponent = 0;
    bool negative = false;
    size_t j = i + 1;
    if (j < number.size() && (number[j] == '+' || number[j] == '-')) negative = number[j++] == '-';
    // The cap at 2^30 keeps a long exponent from overflowing the sum.
    for (; j < number.size(); ++j) exponent = std::min<int64_t>(exponent * 10 + (number[j] - '0'), 1 << 30);
    magnitude += negative ? -exponent : exponent;
  }
  return magnitude;
}

// Decimal reals in the C locale, plus the spellings of infinity and NaN.
std::optional<double> parseReal(QStringView text) {
  text = trimmed(text);
  if (text.isEmpty() || text.size() > 1024) return std::nullopt;
  std::string ascii;
  ascii.reserve(static_cast<size_t>(text.size()));
  for (QChar c : text) {
    if (c.unicode() > 0x7f) return std::nullopt;
    ascii.push_back(static_cast<char>(c.unicode()));
  }
  bool negative = false;
  std::string_view body(ascii);
  // The sign is taken off here because from_chars does not accept a leading '+'.
  if (body[0] == '+' || body[0] == '-') {
    negative = body[0] == '-';
    body.remove_prefix(1);
  }
  std::string lower(body);
  for (char& c : lower) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  if (lower == "inf" || lower == "infinity")
    return negative ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
  if (lower == "nan") return std::numeric_limits<double>::quiet_NaN();
  // A second sign is refused here, since from_chars would accept a '-' and "--1" would pass as 1.
  if (body.empty() || body[0] == '+' || body[0] == '-') return std::nullopt;
  double value = 0;
  const char* end = body.data() + body.size();
  const auto result = std::from_chars(body.data(), end, value);
  // Refuses trailing characters as in "1.5x", and text with no number at all, where ptr stays at
  // the start.
  if (result.ptr != end) return std::nullopt;
  // from_chars reports too large and too small alike and leaves value unchanged, so
  // decimalMagnitude() decides: "1e400" becomes infinity, "1e-400" zero.
  if (result.ec == std::errc::result_out_of_range) {
    // Out of range: infinity or zero, as strtod gives.
    value = decimalMagnitude(body) > 0 ? std::numeric_limits<double>::infinity() : 0.0;
  } else if (result.ec != std::errc()) {
    return std::nullopt;
  }
  return negative ? -value : value;
}

// "YYYY[-MM[-DD[THH[:MM[:SS[.fraction]]]]]]Z" in UTC, as seconds since 2001-01-01.
std::optional<double> parseDate(QStringView text) {
  text = trimmed(text);
  qsizetype pos = 0;
  // Reads exactly count digits and moves pos only when all of them are there.
  auto digits = [&](int count, int& out) {
    if (pos + count > text.size()) return false;
    int v = 0;
    for (int i = 0; i < count; ++i) {
      const char16_t c = text[pos + i].unicode();
      if (c < u'0' || c > u'9') return false;
      v = v * 10 + (c - u'0');
    }
    pos += count;
    out = v;
    return true;
  };
  // Moves on only when the character matches, so the nested tests below both check for a further
  // part and step over its separator.
  auto literal = [&](char16_t c) {
    if (pos < text.size() && text[pos].unicode() == c) {
      ++pos;
      return true;
    }
    return false;
  };
  // Defaults for the parts left out: "2001Z" is midnight on January 1, 2001, and gives 0.
  int year = 0, month = 1, day = 1, hour = 0, minute = 0, second = 0;
  double fraction = 0;
  if (!digits(4, year)) return std::nullopt;
  if (literal(u'-')) {
    if (!digits(2, month)) return std::nullopt;
    if (literal(u'-')) {
      if (!digits(2, day)) return std::nullopt;
      if (literal(u'T')) {
        if (!digits(2, hour)) return std::nullopt;
        if (literal(u':')) {
          if (!digits(2, minute)) return std::nullopt;
          if (literal(u':')) {
            if (!digits(2, second)) return std::nullopt;
            if (literal(u'.')) {
              // Adds digit by digit, so ".25" is 2 * 0.1 + 5 * 0.01; a point without digits is
              // refused.
              double scale = 0.1;
              qsizetype start = pos;
              while (pos < text.size() && text[pos] >= u'0' && text[pos] <= u'9') {
                fraction += (text[pos].unicode() - u'0') * scale;
                scale /= 10;
                ++pos;
              }
              if (pos == start) return std::nullopt;
            }
          }
        }
      }
    }
  }
  // Refuses anything but a closing 'Z', so offsets such as "+01:00" fail.
  if (!literal(u'Z') || pos != text.size()) return std::nullopt;
  static const unsigned kDaysInMonth[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // The month check must come first, since month - 1 indexes the table below.
  if (month < 1 || month > 12 || hour > 23 || minute > 59 || second > 59) return std::nullopt;
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  const unsigned monthDays = kDaysInMonth[month - 1] + (month == 2 && leap ? 1 : 0);
  if (day < 1 || static_cast<unsigned>(day) > monthDays) return std::nullopt;
  const int64_t days = daysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day));
  const int64_t unixSeconds = days * 86400 + hour * 3600 + minute * 60 + second;
  // 978307200 is the time from 1970 to 2001, 11323 days of 86400 seconds. "2001-01-02T00:00:01.5Z"
  // gives 86401.5; whole seconds are subtracted as integers before the fraction is added.
  return static_cast<double>(unixSeconds - 978307200) + fraction;
}

// Base64 with white space anywhere; padding ends the data.
bool decodeBase64(QStringView text, std::vector<UInt8>& out) {
  out.clear();
  out.reserve(static_cast<size_t>(text.size()) / 4 * 3 + 3);
  uint32_t accumulator = 0;
  int bits = 0;
  bool padded = false;
  for (QChar qc : text) {
    const char16_t c = qc.unicode();
    int value;
    if (c >= u'A' && c <= u'Z')
      value = c - u'A';
    else if (c >= u'a' && c <= u'z')
      value = c - u'a' + 26;
    else if (c >= u'0' && c <= u'9')
      value = c - u'0' + 52;
    else if (c == u'+')
      value = 62;
    else if (c == u'/')
      value = 63;
    else if (c == u'=') {
      padded = true;
      continue;
    } else if (isSpace(c)) {
      continue;
    } else {
      return false;
    }
    if (padded) return false;
    // Each character adds 6 bits, and a byte leaves once 8 are there. "TWE=" has the values 19, 22
    // and 4: 19 * 64 + 22 = 1238 gives 1238 >> 4 = 77 and leaves 6; then 6 * 64 + 4 = 388 gives
    // 388 >> 2 = 97, so the bytes are "Ma".
    accumulator = (accumulator << 6) | static_cast<uint32_t>(value);
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      out.push_back(static_cast<UInt8>(accumulator >> bits));
      // Drops the bits already written, so the accumulator stays within 12 bits.
      accumulator &= (1u << bits) - 1;
    }
  }
  // A lone trailing character carries fewer than 8 bits and is no byte.
  return bits < 6;
}

class XMLReader {
 public:
  // fromRawData() does not copy, so bytes must stay valid as long as the reader lives.
  XMLReader(const UInt8* bytes, size_t length, CFOptionFlags options)
      : fReader(QByteArray::fromRawData(reinterpret_cast<const char*>(bytes), static_cast<qsizetype>(length))),
        fOptions(options) {
    fReader.setNamespaceProcessing(false);
  }

  // Accepts a plist element around exactly one value, or a value element as the root.
  CFPropertyListRef run(std::string& error) {
    Holder root;
    QXmlStreamReader::TokenType token = next();
    if (token != QXmlStreamReader::StartElement) {
      if (fError.empty()) fail("no root element");
    } else if (fReader.qualifiedName() == u"plist") {
      token = next();
      if (token == QXmlStreamReader::StartElement) {
        root = parseValue(1);
        // The value's end tag was the last token read, so the next must close plist.
        if (root && next() != QXmlStreamReader::EndElement) fail("more than one value in plist");
      } else if (fError.empty()) {
        fail("empty plist");
      }
    } else {
      root = parseValue(1);
    }
    if (root && next() != QXmlStreamReader::EndDocument && fError.empty()) fail("content after the root element");
    // A fault after a complete value still refuses the document; root then releases what was
    // built.
    if (!fError.empty() || fReader.hasError()) {
      if (fError.empty()) fail("malformed XML");
      error = fError;
      return nullptr;
    }
    return root.release();
  }

 private:
  // The next token that matters: white space, comments, processing instructions and
  // the document type are skipped. Invalid on any XML fault or stray text.
  QXmlStreamReader::TokenType next() {
    while (true) {
      const QXmlStreamReader::TokenType token = fReader.readNext();
      switch (token) {
        case QXmlStreamReader::StartDocument:
        case QXmlStreamReader::Comment:
        case QXmlStreamReader::ProcessingInstruction:
          continue;
        case QXmlStreamReader::DTD:
          // Property lists never need entities, and a declared one may expand without bound.
          if (!fReader.entityDeclarations().isEmpty() || fReader.text().contains(u"<!ENTITY")) {
            fail("entity declarations are not allowed");
            return QXmlStreamReader::Invalid;
          }
          continue;
        case QXmlStreamReader::Characters:
          if (fReader.isWhitespace()) continue;
          fail("unexpected text");
          return QXmlStreamReader::Invalid;
        case QXmlStreamReader::StartElement:
        case QXmlStreamReader::EndElement:
        case QXmlStreamReader::EndDocument:
          return token;
        case QXmlStreamReader::Invalid:
          fail("malformed XML");
          return token;
        default:
          fail("unexpected XML content");
          return QXmlStreamReader::Invalid;
      }
    }
  }

  // Keeps the first fault, so that general messages from callers further up do not cover the
  // precise one. The XML reader's own description is added when it has failed.
  void fail(const char* why) {
    if (!fError.empty()) return;
    fError = why;
    if (fReader.hasError()) fError += ": " + fReader.errorString().toStdString();
    fError += " (line " + std::to_string(fReader.lineNumber()) + ")";
  }

  // The text of the current element, which may hold no child elements.
  std::optional<QString> text() {
    // On success the reader stands on the end tag; a child element sets the reader's error, which
    // is tested below.
    QString value = fReader.readElementText(QXmlStreamReader::ErrorOnUnexpectedElement);
    if (fReader.hasError()) {
      fail("malformed element text");
      return std::nullopt;
    }
    return value;
  }

  // Parses the element at the current start token; on return the reader stands on its end.
  Holder parseValue(int depth) {
    // The root value is depth 1 and depth 513 is refused, which bounds the recursion through
    // arrays and dictionaries.
    if (depth > kMaxDepth) {
      fail("nesting too deep");
      return Holder();
    }
    // A view into the reader, valid until the next token is read; hence the boolean below is
    // worked out before text() moves the reader on.
    const QStringView name = fReader.qualifiedName();
    if (name == u"dict") return parseDictionary(depth);
    if (name == u"array") return parseArray(depth);
    if (name == u"true" || name == u"false") {
      const bool value = name == u"true";
      std::optional<QString> t = text();
      if (!t) return Holder();
      if (!trimmed(*t).isEmpty()) {
        fail("boolean with content");
        return Holder();
      }
      // The boolean constants are shared, so a reference is taken for the Holder to release.
      return Holder(CFRetain(value ? kCFBooleanTrue : kCFBooleanFalse));
    }
    // String text is kept as it is, white space included, while the parsers for numbers and dates
    // trim theirs.
    if (name == u"string") {
      std::optional<QString> t = text();
      if (!t) return Holder();
      return made(makeString(reinterpret_cast<const char16_t*>(t->utf16()), static_cast<size_t>(t->size()),
                             mutableLeaves(fOptions)));
    }
    if (name == u"integer") {
      std::optional<QString> t = text();
      if (!t) return Holder();
      const std::optional<int64_t> v = parseInteger(*t);
      if (!v) {
        fail("bad integer");
        return Holder();
      }
      return made(makeInteger(*v));
    }
    if (name == u"real") {
      std::optional<QString> t = text();
      if (!t) return Holder();
      const std::optional<double> v = parseReal(*t);
      if (!v) {
        fail("bad real");
        return Holder();
      }
      return made(makeReal(*v));
    }
    if (name == u"date") {
      std::optional<QString> t = text();
      if (!t) return Holder();
      const std::optional<double> v = parseDate(*t);
      if (!v) {
        fail("bad date");
        return Holder();
      }
      return made(makeDate(*v));
    }
    if (name == u"data") {
      std::optional<QString> t = text();
      if (!t) return Holder();
      std::vector<UInt8> bytes;
      if (!decodeBase64(*t, bytes)) {
        fail("bad base64 data");
        return Holder();
      }
      return made(makeData(bytes.data(), bytes.size(), mutableLeaves(fOptions)));
    }
    // parseDictionary() reads keys itself, so a key arriving here stands where a value belongs.
    if (name == u"key") {
      fail("key outside a dict");
      return Holder();
    }
    fail("unknown element");
    return Holder();
  }

  Holder parseArray(int depth) {
    std::vector<Holder> values;
    while (true) {
      const QXmlStreamReader::TokenType token = next();
      // A child's own end tag was consumed by parseValue(), so this one closes the array.
      if (token == QXmlStreamReader::EndElement) break;
      if (token != QXmlStreamReader::StartElement) {
        fail("unterminated array");
        return Holder();
      }
      Holder value = parseValue(depth + 1);
      if (!value) return Holder();
      values.push_back(std::move(value));
    }
    // Plain borrowed pointers; the Holders must live until makeArray() has retained the values.
    std::vector<CFTypeRef> refs;
    refs.reserve(values.size());
    for (const Holder& h : values) refs.push_back(h.get());
    return made(makeArray(refs.data(), refs.size(), mutableContainers(fOptions)));
  }

  Holder parseDictionary(int depth) {
    std::vector<Holder> keys;
    std::vector<Holder> values;
    while (true) {
      QXmlStreamReader::TokenType token = next();
      if (token == QXmlStreamReader::EndElement) break;
      if (token != QXmlStreamReader::StartElement) {
        fail("unterminated dict");
        return Holder();
      }
      if (fReader.qualifiedName() != u"key") {
        fail("dict entry without key");
        return Holder();
      }
      std::optional<QString> keyText = text();
      if (!keyText) return Holder();
      // Immutable whatever the options, as a key that changed would no longer fit its hash. Its
      // text is not trimmed, so white space is part of the key.
      Holder key(
          makeString(reinterpret_cast<const char16_t*>(keyText->utf16()), static_cast<size_t>(keyText->size()), false));
      if (!key) {
        fail("key cannot be made");
        return Holder();
      }
      token = next();
      if (token != QXmlStreamReader::StartElement) {
        fail("key without value");
        return Holder();
      }
      Holder value = parseValue(depth + 1);
      if (!value) return Holder();
      // Stored together once the value has succeeded, so keys and values keep the same length and
      // the loop below can pair them by index.
      keys.push_back(std::move(key));
      values.push_back(std::move(value));
    }
    std::vector<CFTypeRef> keyRefs, valueRefs;
    keyRefs.reserve(keys.size());
    valueRefs.reserve(values.size());
    for (size_t i = 0; i < keys.size(); ++i) {
      keyRefs.push_back(keys[i].get());
      valueRefs.push_back(values[i].get());
    }
    return made(makeDictionary(keyRefs.data(), valueRefs.data(), keyRefs.size(), mutableContainers(fOptions)));
  }

  Holder made(CFTypeRef value) {
    if (!value) fail("value cannot be made");
    return Holder(value);
  }

  QXmlStreamReader fReader;
  CFOptionFlags fOptions;
  std::string fError;
};

}  // namespace

// The length must fit the signed qsizetype before the constructor casts it. The reader works on
// the caller's bytes and is gone when the call returns.
CFPropertyListRef readXML(const UInt8* bytes, size_t length, CFOptionFlags options, std::string& error) {
  if (length > static_cast<size_t>(std::numeric_limits<qsizetype>::max())) {
    error = "document too large";
    return nullptr;
  }
  XMLReader reader(bytes, length, options);
  return reader.run(error);
}

}  // namespace zcf::plist
