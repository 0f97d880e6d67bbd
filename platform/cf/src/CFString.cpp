// CFString objects: creation, constant strings, access, copies and the mutable-string
// editing functions. Text is held as a QString (UTF-16).
#include "CFStringInternal.h"

#include <QHash>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <shared_mutex>
#include <string>
#include <string_view>
#include <unordered_map>

using namespace zcf;

CFHashCode __CFString::hashCode() const { return static_cast<CFHashCode>(qHash(QStringView(text), size_t(0))); }

namespace {

bool needsQuotes(const QString& text) {
  if (text.isEmpty()) return true;
  for (QChar c : text) {
    ushort u = c.unicode();
    bool plain = (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '_' || u == '.' ||
                 u == '/' || u == '-' || u == ':' || u > 0x7f;
    if (!plain || c.isSpace()) return true;
  }
  return false;
}

}  // namespace

void __CFString::describe(QString& out, int, bool nested) const {
  if (!nested || !needsQuotes(text)) {
    out += text;
    return;
  }
  out += QLatin1Char('"');
  for (QChar c : text) {
    switch (c.unicode()) {
      case '"':
        out += QStringLiteral("\\\"");
        break;
      case '\\':
        out += QStringLiteral("\\\\");
        break;
      case '\n':
        out += QStringLiteral("\\n");
        break;
      case '\t':
        out += QStringLiteral("\\t");
        break;
      case '\r':
        out += QStringLiteral("\\r");
        break;
      default:
        out += c;
    }
  }
  out += QLatin1Char('"');
}

namespace zcf {

const QString& stringText(CFStringRef s) {
  static const QString empty;
  __CFString* str = string(s);
  return str ? str->text : empty;
}

CFStringRef makeString(const QString& text) { return new __CFString(text, false); }
CFStringRef makeString(QString&& text) { return new __CFString(std::move(text), false); }
CFMutableStringRef makeMutableString(const QString& text) { return new __CFString(text, true); }
bool isString(CFTypeRef cf) { return string(cf) != nullptr; }

__CFString* mutableString(CFTypeRef cf, const char* function) {
  __CFString* s = string(cf);
  if (!s) {
    warn(function, "not a string");
    return nullptr;
  }
  if (!s->isMutable) {
    warn(function, "string is immutable");
    return nullptr;
  }
  return s;
}

bool checkRange(CFIndex length, CFRange range, const char* function) {
  if (range.location < 0 || range.length < 0 || range.location > length || range.length > length - range.location) {
    warn(function, "range out of bounds");
    return false;
  }
  return true;
}

}  // namespace zcf

// ---- constant strings ----

namespace {

struct ConstantTable {
  std::shared_mutex lock;
  std::unordered_map<std::string_view, __CFString*> strings;
};

ConstantTable& constantTable() {
  static ConstantTable* table = new ConstantTable;  // lives for the process
  return *table;
}

}  // namespace

CFStringRef __CFStringMakeConstantString(const char* cStr) {
  if (!cStr) return nullptr;
  std::string_view key(cStr);
  ConstantTable& table = constantTable();
  {
    std::shared_lock<std::shared_mutex> read(table.lock);
    auto it = table.strings.find(key);
    if (it != table.strings.end()) return it->second;
  }
  std::unique_lock<std::shared_mutex> write(table.lock);
  auto it = table.strings.find(key);
  if (it != table.strings.end()) return it->second;
  // The interned copy of the bytes is the table key and never freed.
  char* copy = new char[key.size() + 1];
  std::memcpy(copy, key.data(), key.size() + 1);
  QString text;
  bool valid = decodeBytes(reinterpret_cast<const UInt8*>(copy), static_cast<CFIndex>(key.size()),
                           kCFStringEncodingUTF8, false, text);
  if (!valid) text = QString::fromUtf8(copy, static_cast<qsizetype>(key.size()));
  auto* s = new __CFString(std::move(text), valid ? copy : nullptr);
  table.strings.emplace(std::string_view(copy, key.size()), s);
  return s;
}

// ---- creation ----

CFTypeID CFStringGetTypeID(void) { return kCFTypeIDString; }

CFStringRef CFStringCreateWithBytes(CFAllocatorRef, const UInt8* bytes, CFIndex numBytes, CFStringEncoding encoding,
                                    Boolean isExternalRepresentation) {
  if (numBytes < 0 || (!bytes && numBytes > 0)) return nullptr;
  QString text;
  if (!decodeBytes(bytes, numBytes, encoding, isExternalRepresentation, text)) return nullptr;
  return makeString(std::move(text));
}

CFStringRef CFStringCreateWithBytesNoCopy(CFAllocatorRef alloc, const UInt8* bytes, CFIndex numBytes,
                                          CFStringEncoding encoding, Boolean isExternalRepresentation,
                                          CFAllocatorRef contentsDeallocator) {
  CFStringRef s = CFStringCreateWithBytes(alloc, bytes, numBytes, encoding, isExternalRepresentation);
  // The text is decoded into our own storage, so the caller's buffer is released now.
  if (s && contentsDeallocator != kCFAllocatorNull) std::free(const_cast<UInt8*>(bytes));
  return s;
}

CFStringRef CFStringCreateWithCString(CFAllocatorRef alloc, const char* cStr, CFStringEncoding encoding) {
  if (!cStr) return nullptr;
  return CFStringCreateWithBytes(alloc, reinterpret_cast<const UInt8*>(cStr), static_cast<CFIndex>(std::strlen(cStr)),
                                 encoding, false);
}

CFStringRef CFStringCreateWithCStringNoCopy(CFAllocatorRef alloc, const char* cStr, CFStringEncoding encoding,
                                            CFAllocatorRef contentsDeallocator) {
  CFStringRef s = CFStringCreateWithCString(alloc, cStr, encoding);
  if (s && contentsDeallocator != kCFAllocatorNull) std::free(const_cast<char*>(cStr));
  return s;
}

CFStringRef CFStringCreateWithCharacters(CFAllocatorRef, const UniChar* chars, CFIndex numChars) {
  if (numChars < 0 || (!chars && numChars > 0)) return nullptr;
  return makeString(QString(reinterpret_cast<const QChar*>(chars), static_cast<qsizetype>(numChars)));
}

CFStringRef CFStringCreateWithCharactersNoCopy(CFAllocatorRef, const UniChar* chars, CFIndex numChars,
                                               CFAllocatorRef contentsDeallocator) {
  if (numChars < 0 || (!chars && numChars > 0)) return nullptr;
  if (contentsDeallocator == kCFAllocatorNull) {
    // Borrow the caller's buffer; it must outlive the string (QString copies on any change).
    return makeString(QString::fromRawData(reinterpret_cast<const QChar*>(chars), static_cast<qsizetype>(numChars)));
  }
  CFStringRef s = makeString(QString(reinterpret_cast<const QChar*>(chars), static_cast<qsizetype>(numChars)));
  std::free(const_cast<UniChar*>(chars));
  return s;
}

CFStringRef CFStringCreateWithSubstring(CFAllocatorRef, CFStringRef str, CFRange range) {
  __CFString* s = string(str);
  if (!s || !checkRange(s->text.size(), range, "CFStringCreateWithSubstring")) return nullptr;
  return makeString(s->text.mid(range.location, range.length));
}

CFStringRef CFStringCreateCopy(CFAllocatorRef, CFStringRef theString) {
  __CFString* s = string(theString);
  if (!s) return nullptr;
  if (!s->isMutable) return static_cast<CFStringRef>(CFRetain(s));
  return makeString(s->text);
}

CFMutableStringRef CFStringCreateMutable(CFAllocatorRef, CFIndex) { return makeMutableString(QString()); }

CFMutableStringRef CFStringCreateMutableCopy(CFAllocatorRef, CFIndex, CFStringRef theString) {
  __CFString* s = string(theString);
  if (!s) return nullptr;
  return makeMutableString(s->text);
}

CFStringRef CFStringCreateWithFileSystemRepresentation(CFAllocatorRef alloc, const char* buffer) {
  return CFStringCreateWithCString(alloc, buffer, kCFStringEncodingUTF8);
}

// ---- access ----

CFIndex CFStringGetLength(CFStringRef theString) {
  __CFString* s = string(theString);
  return s ? s->text.size() : 0;
}

UniChar CFStringGetCharacterAtIndex(CFStringRef theString, CFIndex idx) {
  __CFString* s = string(theString);
  if (!s || idx < 0 || idx >= s->text.size()) {
    warn("CFStringGetCharacterAtIndex", "index out of bounds");
    return 0;
  }
  return s->text.at(idx).unicode();
}

void CFStringGetCharacters(CFStringRef theString, CFRange range, UniChar* buffer) {
  __CFString* s = string(theString);
  if (!s || !buffer || !checkRange(s->text.size(), range, "CFStringGetCharacters")) return;
  std::memcpy(buffer, s->text.constData() + range.location, static_cast<size_t>(range.length) * sizeof(UniChar));
}

const UniChar* CFStringGetCharactersPtr(CFStringRef theString) {
  __CFString* s = string(theString);
  if (!s || s->isMutable) return nullptr;
  return reinterpret_cast<const UniChar*>(s->text.constData());  // utf16() may reallocate borrowed text
}

const char* CFStringGetCStringPtr(CFStringRef theString, CFStringEncoding encoding) {
  __CFString* s = string(theString);
  if (!s || s->isMutable) return nullptr;
  bool utf8 = encoding == kCFStringEncodingUTF8;
  bool asciiCompatible = encoding == kCFStringEncodingASCII || encoding == kCFStringEncodingISOLatin1 ||
                         encoding == kCFStringEncodingMacRoman || encoding == kCFStringEncodingWindowsLatin1 ||
                         encoding == kCFStringEncodingNonLossyASCII;
  if (!utf8 && !asciiCompatible) return nullptr;
  for (QChar c : s->text) {
    if (c.unicode() == 0) return nullptr;  // would end the C string early
    if (!utf8 && (c.unicode() >= 0x80 || (encoding == kCFStringEncodingNonLossyASCII && c == QLatin1Char('\\'))))
      return nullptr;
  }
  if (s->literal) return s->literal;
  char* cached = s->utf8Cache.load(std::memory_order_acquire);
  if (cached) return cached;
  QByteArray bytes = s->text.toUtf8();
  char* made = new char[static_cast<size_t>(bytes.size()) + 1];
  std::memcpy(made, bytes.constData(), static_cast<size_t>(bytes.size()) + 1);
  if (s->utf8Cache.compare_exchange_strong(cached, made, std::memory_order_acq_rel)) return made;
  delete[] made;  // another thread won
  return cached;
}

Boolean CFStringGetCString(CFStringRef theString, char* buffer, CFIndex bufferSize, CFStringEncoding encoding) {
  __CFString* s = string(theString);
  if (!s || !buffer || bufferSize <= 0) return false;
  CFIndex used = 0;
  CFIndex converted = encodeText(s->text, encoding, 0, false, reinterpret_cast<UInt8*>(buffer), bufferSize - 1, &used);
  if (converted != s->text.size()) {
    buffer[0] = 0;
    return false;
  }
  buffer[used] = 0;
  return true;
}

CFIndex CFStringGetMaximumSizeOfFileSystemRepresentation(CFStringRef string) {
  CFIndex n = CFStringGetMaximumSizeForEncoding(CFStringGetLength(string), kCFStringEncodingUTF8);
  return n < 0 ? n : n + 1;
}

Boolean CFStringGetFileSystemRepresentation(CFStringRef string, char* buffer, CFIndex maxBufLen) {
  return CFStringGetCString(string, buffer, maxBufLen, kCFStringEncodingUTF8);
}

SInt32 CFStringGetIntValue(CFStringRef str) {
  const QString& t = stringText(str);
  qsizetype i = 0, n = t.size();
  while (i < n && t.at(i).isSpace()) ++i;
  bool negative = false;
  if (i < n && (t.at(i) == QLatin1Char('-') || t.at(i) == QLatin1Char('+'))) negative = t.at(i++) == QLatin1Char('-');
  long long value = 0;
  for (; i < n && t.at(i).unicode() >= '0' && t.at(i).unicode() <= '9'; ++i) {
    value = value * 10 + (t.at(i).unicode() - '0');
    if (value > 2147483648LL) value = 2147483648LL;  // saturate
  }
  if (negative) value = -value;
  if (value > 2147483647LL) value = 2147483647LL;
  return static_cast<SInt32>(value);
}

double CFStringGetDoubleValue(CFStringRef str) {
  const QString& t = stringText(str);
  qsizetype i = 0, n = t.size();
  while (i < n && t.at(i).isSpace()) ++i;
  // Take the longest prefix made of characters a decimal number can hold, then let the
  // C-locale parser read as much of it as forms a number.
  std::string ascii;
  for (; i < n; ++i) {
    ushort u = t.at(i).unicode();
    if ((u >= '0' && u <= '9') || u == '.' || u == '-' || u == '+' || u == 'e' || u == 'E')
      ascii += char(u);
    else
      break;
  }
  if (ascii.empty()) return 0.0;
  bool ok = false;
  for (size_t len = ascii.size(); len > 0; --len) {
    double v = QByteArray::fromRawData(ascii.data(), static_cast<qsizetype>(len)).toDouble(&ok);
    if (ok) return v;
  }
  return 0.0;
}

void CFShowStr(CFStringRef str) { CFShow(str); }

// ---- mutable strings ----

void CFStringAppend(CFMutableStringRef theString, CFStringRef appendedString) {
  __CFString* s = mutableString(theString, "CFStringAppend");
  if (s) s->text += stringText(appendedString);
}

void CFStringAppendCharacters(CFMutableStringRef theString, const UniChar* chars, CFIndex numChars) {
  __CFString* s = mutableString(theString, "CFStringAppendCharacters");
  if (!s || numChars <= 0 || !chars) return;
  s->text.append(reinterpret_cast<const QChar*>(chars), static_cast<qsizetype>(numChars));
}

void CFStringAppendCString(CFMutableStringRef theString, const char* cStr, CFStringEncoding encoding) {
  __CFString* s = mutableString(theString, "CFStringAppendCString");
  if (!s || !cStr) return;
  QString text;
  if (!decodeBytes(reinterpret_cast<const UInt8*>(cStr), static_cast<CFIndex>(std::strlen(cStr)), encoding, false,
                   text)) {
    warn("CFStringAppendCString", "bytes are not valid in the encoding");
    return;
  }
  s->text += text;
}

void CFStringInsert(CFMutableStringRef str, CFIndex idx, CFStringRef insertedStr) {
  __CFString* s = mutableString(str, "CFStringInsert");
  if (!s || !checkRange(s->text.size(), CFRangeMake(idx, 0), "CFStringInsert")) return;
  s->text.insert(idx, stringText(insertedStr));
}

void CFStringDelete(CFMutableStringRef theString, CFRange range) {
  __CFString* s = mutableString(theString, "CFStringDelete");
  if (!s || !checkRange(s->text.size(), range, "CFStringDelete")) return;
  s->text.remove(range.location, range.length);
}

void CFStringReplace(CFMutableStringRef theString, CFRange range, CFStringRef replacement) {
  __CFString* s = mutableString(theString, "CFStringReplace");
  if (!s || !checkRange(s->text.size(), range, "CFStringReplace")) return;
  QString r = stringText(replacement);  // copy: replacement may be theString itself
  s->text.replace(range.location, range.length, r);
}

void CFStringReplaceAll(CFMutableStringRef theString, CFStringRef replacement) {
  __CFString* s = mutableString(theString, "CFStringReplaceAll");
  if (s) s->text = stringText(replacement);
}

void CFStringPad(CFMutableStringRef theString, CFStringRef padString, CFIndex length, CFIndex indexIntoPad) {
  __CFString* s = mutableString(theString, "CFStringPad");
  if (!s || length < 0) return;
  if (length <= s->text.size()) {
    s->text.truncate(length);
    return;
  }
  const QString& pad = stringText(padString);
  if (pad.isEmpty()) return;
  if (indexIntoPad < 0 || indexIntoPad >= pad.size()) indexIntoPad = 0;
  s->text.reserve(length);
  while (s->text.size() < length) {
    s->text += pad.at(indexIntoPad);
    indexIntoPad = (indexIntoPad + 1) % pad.size();
  }
}

void CFStringTrim(CFMutableStringRef theString, CFStringRef trimString) {
  __CFString* s = mutableString(theString, "CFStringTrim");
  const QString& trim = stringText(trimString);
  if (!s || trim.isEmpty()) return;
  QStringView view(s->text);
  qsizetype start = 0, end = view.size();
  while (end - start >= trim.size() && view.mid(start, trim.size()) == trim) start += trim.size();
  while (end - start >= trim.size() && view.mid(end - trim.size(), trim.size()) == trim) end -= trim.size();
  s->text = view.mid(start, end - start).toString();
}

void CFStringTrimWhitespace(CFMutableStringRef theString) {
  __CFString* s = mutableString(theString, "CFStringTrimWhitespace");
  if (s) s->text = s->text.trimmed();
}

void CFStringLowercase(CFMutableStringRef theString, CFLocaleRef) {
  __CFString* s = mutableString(theString, "CFStringLowercase");
  if (s) s->text = s->text.toLower();
}

void CFStringUppercase(CFMutableStringRef theString, CFLocaleRef) {
  __CFString* s = mutableString(theString, "CFStringUppercase");
  if (s) s->text = s->text.toUpper();
}

void CFStringCapitalize(CFMutableStringRef theString, CFLocaleRef) {
  __CFString* s = mutableString(theString, "CFStringCapitalize");
  if (!s) return;
  // Each word starts with its title-case letter and continues in lower case; a word is a
  // run of letters, digits, marks and apostrophes.
  const QString& in = s->text;
  QString out;
  out.reserve(in.size());
  bool inWord = false;
  for (qsizetype i = 0; i < in.size();) {
    char32_t cp = in.at(i).unicode();
    qsizetype units = 1;
    if (QChar::isHighSurrogate(cp) && i + 1 < in.size() && in.at(i + 1).isLowSurrogate()) {
      cp = QChar::surrogateToUcs4(in.at(i), in.at(i + 1));
      units = 2;
    }
    bool wordChar = QChar::isLetterOrNumber(cp) || QChar::isMark(cp) || (inWord && (cp == U'\'' || cp == U'\u2019'));
    char32_t mapped = wordChar ? (inWord ? QChar::toLower(cp) : QChar::toTitleCase(cp)) : cp;
    if (wordChar && !inWord && !QChar::isLetter(cp)) mapped = cp;  // digits start words unchanged
    inWord = wordChar;
    if (QChar::requiresSurrogates(mapped)) {
      out += QChar(QChar::highSurrogate(mapped));
      out += QChar(QChar::lowSurrogate(mapped));
    } else {
      out += QChar(static_cast<char16_t>(mapped));
    }
    i += units;
  }
  s->text = std::move(out);
}

void CFStringNormalize(CFMutableStringRef theString, CFStringNormalizationForm theForm) {
  __CFString* s = mutableString(theString, "CFStringNormalize");
  if (!s) return;
  QString::NormalizationForm form;
  switch (theForm) {
    case kCFStringNormalizationFormD:
      form = QString::NormalizationForm_D;
      break;
    case kCFStringNormalizationFormKD:
      form = QString::NormalizationForm_KD;
      break;
    case kCFStringNormalizationFormC:
      form = QString::NormalizationForm_C;
      break;
    case kCFStringNormalizationFormKC:
      form = QString::NormalizationForm_KC;
      break;
    default:
      warn("CFStringNormalize", "unknown normalization form");
      return;
  }
  s->text = s->text.normalized(form);
}

void CFStringFold(CFMutableStringRef theString, CFStringCompareFlags theFlags, CFLocaleRef) {
  __CFString* s = mutableString(theString, "CFStringFold");
  if (s) s->text = foldText(s->text, theFlags);
}
