// Conversion between CFString text and bytes in the supported encodings (UTF-8/16/32,
// ASCII, Latin-1, Windows Latin-1, Mac OS Roman, non-lossy ASCII), and the encoding
// queries and names.
#include "CFStringInternal.h"
#include "CFStringTables.h"

#include <QStringDecoder>
#include <cstring>
#include <mutex>
#include <unordered_map>

using namespace zcf;

namespace {

// Byte order of 16-bit and 32-bit input. Host means no order was stated, and littleFor turns it
// into the machine's own order.
enum class Order { Host, Big, Little };

bool hostIsLittle() { return QSysInfo::ByteOrder == QSysInfo::LittleEndian; }

bool isAscii(const UInt8* bytes, CFIndex n) {
  for (CFIndex i = 0; i < n; ++i)
    if (bytes[i] & 0x80) return false;
  return true;
}

// Pure ASCII skips the decoder, since those bytes mean the same in Latin-1. On a decoding error
// the result is false, but out may already hold text, so callers must go by the return value.
bool decodeUtf8(const UInt8* bytes, CFIndex n, bool skipBom, QString& out) {
  if (isAscii(bytes, n)) {
    out = QString::fromLatin1(reinterpret_cast<const char*>(bytes), static_cast<qsizetype>(n));
    return true;
  }
  // Stateless makes a sequence cut off at the end of the input count as an error, rather than
  // being held back for a later call.
  QStringDecoder::Flags flags = QStringDecoder::Flag::Stateless;
  // The decoder drops a leading byte-order mark by default. ConvertInitialBom keeps it as U+FEFF,
  // so in-memory text comes through with its first character intact.
  if (!skipBom) flags |= QStringDecoder::Flag::ConvertInitialBom;
  QStringDecoder decoder(QStringDecoder::Utf8, flags);
  out = decoder.decode(QByteArrayView(bytes, static_cast<qsizetype>(n)));
  return !decoder.hasError();
}

// high holds the 128 characters for bytes 0x80 to 0xFF, so byte 0x8E reads high[0x0E]. Each byte
// gives exactly one UTF-16 unit, which is why the output can be sized up front and nothing can
// fail.
bool decodeTable(const UInt8* bytes, CFIndex n, const char16_t* high, QString& out) {
  out.resize(static_cast<qsizetype>(n));
  QChar* d = out.data();
  for (CFIndex i = 0; i < n; ++i) d[i] = QChar(bytes[i] < 0x80 ? char16_t(bytes[i]) : high[bytes[i] - 0x80]);
  return true;
}

// Takes the pointer and length by reference and moves them past a mark, so the decoder that
// follows sees only text. A mark wins over external: FE FF 00 41 gives Big and leaves the two
// bytes 00 41, which is "A".
Order readBom16(const UInt8*& bytes, CFIndex& n, bool external) {
  if (n >= 2) {
    if (bytes[0] == 0xFE && bytes[1] == 0xFF) {
      bytes += 2;
      n -= 2;
      return Order::Big;
    }
    if (bytes[0] == 0xFF && bytes[1] == 0xFE) {
      bytes += 2;
      n -= 2;
      return Order::Little;
    }
  }
  // Without a byte-order mark an external representation is big-endian, in-memory text host order.
  return external ? Order::Big : Order::Host;
}

// Works as readBom16 does, with four-byte marks. FF FE 00 00 also starts with the UTF-16
// little-endian mark, but there is no clash because the caller has already chosen UTF-32.
Order readBom32(const UInt8*& bytes, CFIndex& n, bool external) {
  if (n >= 4) {
    if (bytes[0] == 0 && bytes[1] == 0 && bytes[2] == 0xFE && bytes[3] == 0xFF) {
      bytes += 4;
      n -= 4;
      return Order::Big;
    }
    if (bytes[0] == 0xFF && bytes[1] == 0xFE && bytes[2] == 0 && bytes[3] == 0) {
      bytes += 4;
      n -= 4;
      return Order::Little;
    }
  }
  return external ? Order::Big : Order::Host;
}

bool littleFor(Order o) { return o == Order::Little || (o == Order::Host && hostIsLittle()); }

bool decodeUtf16(const UInt8* bytes, CFIndex n, Order order, QString& out) {
  // An odd byte count cannot be whole units and fails. Surrogates are not checked for pairing, so
  // a lone one is carried into out unchanged.
  if (n % 2) return false;
  bool little = littleFor(order);
  out.resize(static_cast<qsizetype>(n / 2));
  QChar* d = out.data();
  for (CFIndex i = 0; i < n / 2; ++i) {
    const UInt8* p = bytes + 2 * i;
    d[i] = QChar(char16_t(little ? (p[0] | (p[1] << 8)) : ((p[0] << 8) | p[1])));
  }
  return true;
}

bool decodeUtf32(const UInt8* bytes, CFIndex n, Order order, QString& out) {
  if (n % 4) return false;
  bool little = littleFor(order);
  out.clear();
  // One unit per code point is only the lower bound; code points above U+FFFF append two, and the
  // string grows as needed.
  out.reserve(static_cast<qsizetype>(n / 4));
  for (CFIndex i = 0; i < n / 4; ++i) {
    const UInt8* p = bytes + 4 * i;
    // Each byte is widened to char32_t before shifting, because a byte of 0x80 or more shifted
    // left by 24 would not fit in a signed int.
    char32_t cp = little ? (char32_t(p[0]) | (char32_t(p[1]) << 8) | (char32_t(p[2]) << 16) | (char32_t(p[3]) << 24))
                         : ((char32_t(p[0]) << 24) | (char32_t(p[1]) << 16) | (char32_t(p[2]) << 8) | char32_t(p[3]));
    // Values past U+10FFFF and surrogate code points are not valid UTF-32. The whole decode fails,
    // with the characters before the bad one still in out.
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    if (QChar::requiresSurrogates(cp)) {
      out += QChar(QChar::highSurrogate(cp));
      out += QChar(QChar::lowSurrogate(cp));
    } else {
      out += QChar(char16_t(cp));
    }
  }
  return true;
}

int hexValue(UInt8 c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Non-lossy ASCII: ASCII as itself, "\\" for a backslash, "\uXXXX" for other UTF-16 units
// and "\ooo" octal escapes on input.
bool decodeNonLossy(const UInt8* bytes, CFIndex n, QString& out) {
  out.clear();
  out.reserve(static_cast<qsizetype>(n));
  for (CFIndex i = 0; i < n; ++i) {
    UInt8 c = bytes[i];
    if (c & 0x80) return false;
    // A backslash that is the last byte has nothing to escape, so it is kept as an ordinary
    // character.
    if (c != '\\' || i + 1 >= n) {
      out += QChar(char16_t(c));
      continue;
    }
    UInt8 next = bytes[i + 1];
    if (next == '\\') {
      out += QLatin1Char('\\');
      ++i;
    } else if (next == 'u' && i + 5 < n) {
      // All four digits must be in range (i + 5 < n); a shorter tail falls to the last branch and
      // stays literal text. A non-hex digit among the four fails the decode. A character above
      // U+FFFF arrives as two escapes whose units form the pair in out.
      int v = 0;
      bool ok = true;
      for (int k = 0; k < 4 && ok; ++k) {
        int h = hexValue(bytes[i + 2 + k]);
        ok = h >= 0;
        v = v * 16 + h;
      }
      if (!ok) return false;
      out += QChar(char16_t(v));
      // Skips the 'u' and four digits; the loop's own ++i steps over the backslash.
      i += 5;
    } else if (next >= '0' && next <= '7') {
      // Takes one to three octal digits, so "\101" gives 1*64 + 0*8 + 1 = 65, "A", and i moves on
      // by 3. The largest value, "\777", is 511, which still fits one UTF-16 unit.
      int v = 0, k = 0;
      while (k < 3 && i + 1 + k < n && bytes[i + 1 + k] >= '0' && bytes[i + 1 + k] <= '7')
        v = v * 8 + (bytes[i + 1 + k++] - '0');
      out += QChar(char16_t(v));
      i += k;
    } else {
      // For an unrecognised escape only the backslash is written here. The next byte is handled by
      // the next pass, so both characters survive.
      out += QLatin1Char('\\');
    }
  }
  return true;
}

// Reverse lookup of the table encodings.
int encodeTable(char32_t cp, const char16_t* high) {
  // The result is a byte value or -1, not 0, for "not found", because U+0000 legitimately encodes
  // as byte 0. If a table held a character twice, the lower byte would win.
  if (cp < 0x80) return int(cp);
  for (int i = 0; i < 128; ++i)
    if (high[i] == cp) return 0x80 + i;
  return -1;
}

// With little set, 0x20AC is stored as AC 20, otherwise as 20 AC.
void put16(UInt8* out, char16_t u, bool little) {
  out[little ? 0 : 1] = UInt8(u & 0xFF);
  out[little ? 1 : 0] = UInt8(u >> 8);
}

void put32(UInt8* out, char32_t v, bool little) {
  for (int k = 0; k < 4; ++k) out[little ? k : 3 - k] = UInt8((v >> (8 * k)) & 0xFF);
}

// Encodes one code point (or lone surrogate when cp is one) into out; returns the byte
// count, 0 when the encoding cannot hold it.
int encodeOne(char32_t cp, CFStringEncoding encoding, UInt8* out) {
  bool surrogate = cp >= 0xD800 && cp <= 0xDFFF;
  switch (encoding) {
    case kCFStringEncodingUTF8:
      // A lone surrogate has no UTF-8 form. Returning 0 makes encodeText use the loss byte or
      // stop.
      if (surrogate) return 0;
      if (cp < 0x80) {
        out[0] = UInt8(cp);
        return 1;
      }
      if (cp < 0x800) {
        out[0] = UInt8(0xC0 | (cp >> 6));
        out[1] = UInt8(0x80 | (cp & 0x3F));
        return 2;
      }
      if (cp < 0x10000) {
        // U+20AC takes this branch: 0xE0 | 2, 0x80 | 0x02 and 0x80 | 0x2C give E2 82 AC.
        out[0] = UInt8(0xE0 | (cp >> 12));
        out[1] = UInt8(0x80 | ((cp >> 6) & 0x3F));
        out[2] = UInt8(0x80 | (cp & 0x3F));
        return 3;
      }
      out[0] = UInt8(0xF0 | (cp >> 18));
      out[1] = UInt8(0x80 | ((cp >> 12) & 0x3F));
      out[2] = UInt8(0x80 | ((cp >> 6) & 0x3F));
      out[3] = UInt8(0x80 | (cp & 0x3F));
      return 4;
    case kCFStringEncodingASCII:
      if (cp >= 0x80) return 0;
      out[0] = UInt8(cp);
      return 1;
    case kCFStringEncodingISOLatin1:
      if (cp >= 0x100) return 0;
      out[0] = UInt8(cp);
      return 1;
    case kCFStringEncodingMacRoman:
    case kCFStringEncodingWindowsLatin1: {
      int b = encodeTable(cp, encoding == kCFStringEncodingMacRoman ? kMacRomanHigh : kWindowsLatin1High);
      if (b < 0) return 0;
      out[0] = UInt8(b);
      return 1;
    }
    case kCFStringEncodingUTF16:
    case kCFStringEncodingUTF16BE:
    case kCFStringEncodingUTF16LE: {
      // Plain UTF-16 is written in host order and without a mark; encodeText adds the mark itself
      // when it is wanted. Lone surrogates pass through as single units, unlike in UTF-8 and
      // UTF-32.
      bool little = encoding == kCFStringEncodingUTF16LE || (encoding == kCFStringEncodingUTF16 && hostIsLittle());
      if (QChar::requiresSurrogates(cp)) {
        put16(out, QChar::highSurrogate(cp), little);
        put16(out + 2, QChar::lowSurrogate(cp), little);
        return 4;
      }
      put16(out, char16_t(cp), little);
      return 2;
    }
    case kCFStringEncodingUTF32:
    case kCFStringEncodingUTF32BE:
    case kCFStringEncodingUTF32LE: {
      if (surrogate) return 0;
      bool little = encoding == kCFStringEncodingUTF32LE || (encoding == kCFStringEncodingUTF32 && hostIsLittle());
      put32(out, cp, little);
      return 4;
    }
    case kCFStringEncodingNonLossyASCII: {
      // The backslash is doubled so that decodeNonLossy cannot take it for the start of an escape.
      if (cp == '\\') {
        out[0] = out[1] = '\\';
        return 2;
      }
      if (cp < 0x80) {
        out[0] = UInt8(cp);
        return 1;
      }
      static const char hex[] = "0123456789abcdef";
      int n = 0;
      auto unit = [&](char16_t u) {
        out[n++] = '\\';
        out[n++] = 'u';
        for (int k = 3; k >= 0; --k) out[n++] = UInt8(hex[(u >> (4 * k)) & 0xF]);
      };
      if (QChar::requiresSurrogates(cp)) {
        unit(QChar::highSurrogate(cp));
        unit(QChar::lowSurrogate(cp));
      } else {
        unit(char16_t(cp));
      }
      return n;
    }
    default:
      return 0;
  }
}

}  // namespace

namespace zcf {

// An encoding added here also needs cases in decodeBytes, encodeOne and
// CFStringGetMaximumSizeForEncoding, and a row in kEncodingNames, since each keeps its own list.
bool isKnownEncoding(CFStringEncoding e) {
  switch (e) {
    case kCFStringEncodingMacRoman:
    case kCFStringEncodingWindowsLatin1:
    case kCFStringEncodingISOLatin1:
    case kCFStringEncodingASCII:
    case kCFStringEncodingUTF8:
    case kCFStringEncodingNonLossyASCII:
    case kCFStringEncodingUTF16:
    case kCFStringEncodingUTF16BE:
    case kCFStringEncodingUTF16LE:
    case kCFStringEncodingUTF32:
    case kCFStringEncodingUTF32BE:
    case kCFStringEncodingUTF32LE:
      return true;
    default:
      return false;
  }
}

// external affects only UTF-8 and the plain UTF-16 and UTF-32 encodings: it decides whether a
// UTF-8 mark is dropped, and which order applies when the wider forms have no mark. On failure out
// may hold partial text.
bool decodeBytes(const UInt8* bytes, CFIndex n, CFStringEncoding encoding, bool external, QString& out) {
  out.clear();
  if (n < 0) return false;
  // Empty input succeeds for a known encoding without touching bytes, so a null pointer is
  // acceptable with a zero length.
  if (n == 0) return isKnownEncoding(encoding);
  switch (encoding) {
    case kCFStringEncodingUTF8:
      return decodeUtf8(bytes, n, external, out);
    case kCFStringEncodingASCII:
      if (!isAscii(bytes, n)) return false;
      out = QString::fromLatin1(reinterpret_cast<const char*>(bytes), static_cast<qsizetype>(n));
      return true;
    case kCFStringEncodingISOLatin1:
      out = QString::fromLatin1(reinterpret_cast<const char*>(bytes), static_cast<qsizetype>(n));
      return true;
    case kCFStringEncodingMacRoman:
      return decodeTable(bytes, n, kMacRomanHigh, out);
    case kCFStringEncodingWindowsLatin1:
      return decodeTable(bytes, n, kWindowsLatin1High, out);
    case kCFStringEncodingUTF16: {
      Order o = readBom16(bytes, n, external);
      return decodeUtf16(bytes, n, o, out);
    }
    case kCFStringEncodingUTF16BE:
      return decodeUtf16(bytes, n, Order::Big, out);
    case kCFStringEncodingUTF16LE:
      return decodeUtf16(bytes, n, Order::Little, out);
    case kCFStringEncodingUTF32: {
      Order o = readBom32(bytes, n, external);
      return decodeUtf32(bytes, n, o, out);
    }
    case kCFStringEncodingUTF32BE:
      return decodeUtf32(bytes, n, Order::Big, out);
    case kCFStringEncodingUTF32LE:
      return decodeUtf32(bytes, n, Order::Little, out);
    case kCFStringEncodingNonLossyASCII:
      return decodeNonLossy(bytes, n, out);
    default:
      return false;
  }
}

// Returns the number of UTF-16 units of text consumed, while *usedBufLen receives the bytes
// produced. A null buffer only measures. A return value below text.size() means that it stopped at
// a character that cannot be encoded, or that did not fit.
CFIndex encodeText(QStringView text, CFStringEncoding encoding, UInt8 lossByte, bool external, UInt8* buffer,
                   CFIndex maxBufLen, CFIndex* usedBufLen) {
  CFIndex used = 0;
  if (usedBufLen) *usedBufLen = 0;
  if (!isKnownEncoding(encoding)) return 0;
  if (!buffer) maxBufLen = 0;
  auto room = [&](CFIndex n) { return !buffer || used + n <= maxBufLen; };
  // Only the encodings that leave the byte order open get a mark, and empty text gets none.
  // Encoding U+FEFF in host order yields the right mark for the order used below. If the mark does
  // not fit, nothing is converted.
  if (external && (encoding == kCFStringEncodingUTF16 || encoding == kCFStringEncodingUTF32) && !text.isEmpty()) {
    UInt8 bom[4];
    int n = encodeOne(0xFEFF, encoding, bom);
    if (!room(n)) return 0;
    if (buffer) std::memcpy(buffer, bom, static_cast<size_t>(n));
    used += n;
  }
  qsizetype i = 0;
  const qsizetype len = text.size();
  UInt8 tmp[16];
  while (i < len) {
    char32_t cp = text[i].unicode();
    qsizetype units = 1;
    // A valid pair is handled as one character and advances i by two, so a conversion never stops
    // between its halves and a pair that cannot be encoded costs one loss byte, not two.
    if (QChar::isHighSurrogate(cp) && i + 1 < len && text[i + 1].isLowSurrogate()) {
      cp = QChar::surrogateToUcs4(text[i], text[i + 1]);
      units = 2;
    }
    int n = encodeOne(cp, encoding, tmp);
    if (n == 0) {
      // A zero loss byte means no substitution, so conversion ends before the character that
      // cannot be encoded.
      if (!lossByte) break;
      bool wide16 = encoding == kCFStringEncodingUTF16 || encoding == kCFStringEncodingUTF16BE ||
                    encoding == kCFStringEncodingUTF16LE;
      bool wide32 = encoding == kCFStringEncodingUTF32 || encoding == kCFStringEncodingUTF32BE ||
                    encoding == kCFStringEncodingUTF32LE;
      // In the wide encodings the loss byte is widened to a full unit to keep the output aligned;
      // '?' in UTF-16LE becomes 3F 00. Elsewhere Latin-1 stores it as one unchanged byte.
      n = encodeOne(lossByte, wide16 || wide32 ? encoding : CFStringEncoding(kCFStringEncodingISOLatin1), tmp);
      if (n == 0) break;
    }
    // Characters are written whole or not at all. "é" in UTF-8 needs two bytes, so with one byte
    // left it is not consumed and the caller can resume from there.
    if (!room(n)) break;
    if (buffer) std::memcpy(buffer + used, tmp, static_cast<size_t>(n));
    used += n;
    i += units;
  }
  if (usedBufLen) *usedBufLen = used;
  return i;
}

}  // namespace zcf

CFIndex CFStringGetBytes(CFStringRef theString, CFRange range, CFStringEncoding encoding, UInt8 lossByte,
                         Boolean isExternalRepresentation, UInt8* buffer, CFIndex maxBufLen, CFIndex* usedBufLen) {
  if (usedBufLen) *usedBufLen = 0;
  const QString& text = stringText(theString);
  if (!checkRange(text.size(), range, "CFStringGetBytes")) return 0;
  return encodeText(QStringView(text).mid(range.location, range.length), encoding, lossByte, isExternalRepresentation,
                    buffer, maxBufLen, usedBufLen);
}

CFDataRef CFStringCreateExternalRepresentation(CFAllocatorRef, CFStringRef theString, CFStringEncoding encoding,
                                               UInt8 lossByte) {
  if (!isString(theString) || !isKnownEncoding(encoding)) return nullptr;
  const QString& text = stringText(theString);
  // The first pass has no buffer and only measures. It also shows whether all the text converts:
  // with a zero loss byte, one character that cannot be encoded makes the result null.
  CFIndex needed = 0;
  CFIndex converted = encodeText(text, encoding, lossByte, true, nullptr, 0, &needed);
  if (converted != text.size()) return nullptr;
  CFMutableDataRef data = CFDataCreateMutable(nullptr, 0);
  // The length is set before the byte pointer is fetched, because resizing may move the storage.
  CFDataSetLength(data, needed);
  encodeText(text, encoding, lossByte, true, CFDataGetMutableBytePtr(data), needed, &needed);
  // The caller gets an immutable copy that it must release; the mutable working object is released
  // here.
  CFDataRef result = CFDataCreateCopy(nullptr, data);
  CFRelease(data);
  return result;
}

CFStringRef CFStringCreateFromExternalRepresentation(CFAllocatorRef alloc, CFDataRef data, CFStringEncoding encoding) {
  if (!data) return nullptr;
  return CFStringCreateWithBytes(alloc, CFDataGetBytePtr(data), CFDataGetLength(data), encoding, true);
}

CFStringEncoding CFStringGetSystemEncoding(void) { return kCFStringEncodingUTF8; }

CFStringEncoding CFStringGetSmallestEncoding(CFStringRef theString) {
  const QString& text = stringText(theString);
  bool ascii = true, latin1 = true;
  for (QChar c : text) {
    if (c.unicode() >= 0x80) ascii = false;
    if (c.unicode() >= 0x100) latin1 = false;
  }
  if (ascii) return kCFStringEncodingASCII;
  if (latin1) return kCFStringEncodingISOLatin1;
  // Beyond Latin-1 the choice is by size against two bytes per UTF-16 unit. Six Cyrillic letters
  // take 12 bytes in UTF-8, equal to 2 * 6, so UTF-8 is chosen; three Chinese characters take 9,
  // more than 6, so Unicode is.
  CFIndex used8 = 0;
  encodeText(text, kCFStringEncodingUTF8, '?', false, nullptr, 0, &used8);
  return used8 <= 2 * text.size() ? kCFStringEncodingUTF8 : kCFStringEncodingUnicode;
}

CFStringEncoding CFStringGetFastestEncoding(CFStringRef) { return kCFStringEncodingUnicode; }

CFIndex CFStringGetMaximumSizeForEncoding(CFIndex length, CFStringEncoding encoding) {
  if (length < 0) return kCFNotFound;
  CFIndex factor;
  switch (encoding) {
    case kCFStringEncodingUTF8:
      factor = 3;
      break;
    case kCFStringEncodingUTF16:
    case kCFStringEncodingUTF16BE:
    case kCFStringEncodingUTF16LE:
      factor = 2;
      break;
    case kCFStringEncodingUTF32:
    case kCFStringEncodingUTF32BE:
    case kCFStringEncodingUTF32LE:
      factor = 4;
      break;
    case kCFStringEncodingNonLossyASCII:
      factor = 6;
      break;
    case kCFStringEncodingASCII:
    case kCFStringEncodingISOLatin1:
    case kCFStringEncodingMacRoman:
    case kCFStringEncodingWindowsLatin1:
      factor = 1;
      break;
    default:
      return kCFNotFound;
  }
  // Dividing the limit by the factor tests for overflow before the multiplication can happen.
  if (length > (static_cast<CFIndex>(~0UL >> 1) - 4) / factor) return kCFNotFound;
  return length * factor;
}

Boolean CFStringIsEncodingAvailable(CFStringEncoding encoding) { return isKnownEncoding(encoding); }

namespace {

// The iana text must be lower case, because CFStringConvertIANACharSetNameToEncoding lowers its
// input and then compares exactly.
struct EncodingName {
  CFStringEncoding encoding;
  const char* display;
  const char* iana;
};

const EncodingName kEncodingNames[] = {
    {kCFStringEncodingUTF8, "Unicode (UTF-8)", "utf-8"},
    {kCFStringEncodingASCII, "Western (ASCII)", "us-ascii"},
    {kCFStringEncodingISOLatin1, "Western (ISO Latin 1)", "iso-8859-1"},
    {kCFStringEncodingWindowsLatin1, "Western (Windows Latin 1)", "windows-1252"},
    {kCFStringEncodingMacRoman, "Western (Mac OS Roman)", "macintosh"},
    {kCFStringEncodingUTF16, "Unicode (UTF-16)", "utf-16"},
    {kCFStringEncodingUTF16BE, "Unicode (UTF-16BE)", "utf-16be"},
    {kCFStringEncodingUTF16LE, "Unicode (UTF-16LE)", "utf-16le"},
    {kCFStringEncodingUTF32, "Unicode (UTF-32)", "utf-32"},
    {kCFStringEncodingUTF32BE, "Unicode (UTF-32BE)", "utf-32be"},
    {kCFStringEncodingUTF32LE, "Unicode (UTF-32LE)", "utf-32le"},
    {kCFStringEncodingNonLossyASCII, "Non-lossy ASCII", "x-nonlossyascii"},
};

const struct {
  const char* alias;
  CFStringEncoding encoding;
} kEncodingAliases[] = {
    {"utf8", kCFStringEncodingUTF8},
    {"ascii", kCFStringEncodingASCII},
    {"us", kCFStringEncodingASCII},
    {"latin1", kCFStringEncodingISOLatin1},
    {"iso_8859-1", kCFStringEncodingISOLatin1},
    {"cp1252", kCFStringEncodingWindowsLatin1},
    {"x-mac-roman", kCFStringEncodingMacRoman},
    {"mac", kCFStringEncodingMacRoman},
    {"ucs-2", kCFStringEncodingUTF16},
};

}  // namespace

CFStringRef CFStringGetNameOfEncoding(CFStringEncoding encoding) {
  for (const EncodingName& n : kEncodingNames)
    if (n.encoding == encoding) return __CFStringMakeConstantString(n.display);
  return nullptr;
}

CFStringRef CFStringConvertEncodingToIANACharSetName(CFStringEncoding encoding) {
  for (const EncodingName& n : kEncodingNames)
    if (n.encoding == encoding) return __CFStringMakeConstantString(n.iana);
  return nullptr;
}

// Surrounding spaces and letter case are ignored, so " UTF-8 " matches "utf-8". Main names are
// tried before aliases, and an unmatched name gives kCFStringEncodingInvalidId.
CFStringEncoding CFStringConvertIANACharSetNameToEncoding(CFStringRef theString) {
  QString name = stringText(theString).trimmed().toLower();
  for (const EncodingName& n : kEncodingNames)
    if (name == QLatin1String(n.iana)) return n.encoding;
  for (const auto& a : kEncodingAliases)
    if (name == QLatin1String(a.alias)) return a.encoding;
  return kCFStringEncodingInvalidId;
}
