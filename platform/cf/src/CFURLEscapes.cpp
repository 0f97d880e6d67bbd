// Percent escapes for URLs: escaping of file paths and the public functions that add and
// remove escapes in arbitrary strings.
#include <CoreFoundation/CFURL.h>

#include "CFStringInternal.h"
#include "CFURLInternal.h"

using namespace zcf;

namespace {

// Converts characters to percent escapes and back, with a byte encoding in between. Escaping tests
// a character against a set of permitted ones, encodes those outside it and writes each byte as
// '%' and two upper-case hex digits. Unescaping gathers neighbouring escapes into one byte run
// before decoding, because a character may span several bytes. The path helpers fix UTF-8 and
// their own character set, while the public functions take exception lists from the caller and
// share the same machinery.
const char kHex[] = "0123456789ABCDEF";

// Tests ASCII ranges only, so accented letters fail and get escaped whatever the locale.
bool isAlnum(char32_t c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }

// Characters that may stand unescaped in a URL (alphanumerics, marks, reserved
// characters, '%' of existing escapes, '#' and the IPv6 brackets).
bool isLegalUrlChar(char32_t c) {
  if (isAlnum(c)) return true;
  switch (c) {
    case '-':
    case '_':
    case '.':
    case '!':
    case '~':
    case '*':
    case '\'':
    case '(':
    case ')':
    case ';':
    case '/':
    case '?':
    case ':':
    case '@':
    case '&':
    case '=':
    case '+':
    case '$':
    case ',':
    // Lets existing escapes through, so "a%20b c" becomes "a%20b%20c". To escape a literal '%',
    // the caller must list it among the characters to be escaped.
    case '%':
    case '#':
    case '[':
    case ']':
      return true;
    default:
      return false;
  }
}

// Characters left unescaped in a file path.
bool isPathChar(char32_t c) {
  // Unlike the URL set, this one lacks '%', '?' and '#'. A file named "a#b" becomes "a%23b"; left
  // bare, the '#' would start a fragment when the URL is split. '/' stays, as it separates
  // components.
  if (isAlnum(c)) return true;
  switch (c) {
    case '-':
    case '.':
    case '_':
    case '~':
    case '!':
    case '$':
    case '&':
    case '\'':
    case '(':
    case ')':
    case '*':
    case '+':
    case ',':
    case '=':
    case ':':
    case '@':
    case '/':
      return true;
    default:
      return false;
  }
}

// Accepts both letter cases and gives -1 for anything else, which callers must test before
// combining digits.
int hexValue(QChar c) {
  ushort u = c.unicode();
  if (u >= '0' && u <= '9') return u - '0';
  if (u >= 'a' && u <= 'f') return u - 'a' + 10;
  if (u >= 'A' && u <= 'F') return u - 'A' + 10;
  return -1;
}

void appendEscapedBytes(QString& out, const QByteArray& bytes) {
  for (char ch : bytes) {
    // char may be signed; without the cast, byte 0xE9 could become a negative index. Here it gives
    // 14 and 9, written "%E9".
    auto b = static_cast<unsigned char>(ch);
    out += QLatin1Char('%');
    out += QLatin1Char(kHex[b >> 4]);
    out += QLatin1Char(kHex[b & 15]);
  }
}

// Expects one character, in one or two UTF-16 units. bytes is left untouched on failure.
bool encodeChar(QStringView ch, CFStringEncoding encoding, QByteArray& bytes) {
  CFIndex used = 0;
  UInt8 buf[16];
  CFIndex n = encodeText(ch, encoding, 0, false, buf, sizeof buf, &used);
  // With a loss byte of 0 encodeText stops at a character the encoding cannot hold, so a short
  // count means failure.
  if (n != ch.size()) return false;
  bytes = QByteArray(reinterpret_cast<const char*>(buf), static_cast<qsizetype>(used));
  return true;
}

// Decodes text, leaving escaped the characters in keep; false on malformed input.
bool replaceEscapes(QStringView text, QStringView keep, CFStringEncoding encoding, QString& out) {
  out.clear();
  out.reserve(text.size());
  qsizetype i = 0;
  while (i < text.size()) {
    if (text[i] != QLatin1Char('%')) {
      // Text outside escapes is copied as it stands, without a check that it is legal in a URL.
      out += text[i++];
      continue;
    }
    // Gather the run of consecutive escapes and decode it as a whole.
    QByteArray run;
    // Decoding must wait for the whole run: "%C3%A9" is one character in UTF-8, and neither byte
    // is valid alone.
    while (i < text.size() && text[i] == QLatin1Char('%')) {
      // Both digits must lie inside the text, so a trailing "%" or "%4" is malformed.
      if (i + 2 >= text.size()) return false;
      int hi = hexValue(text[i + 1]), lo = hexValue(text[i + 2]);
      if (hi < 0 || lo < 0) return false;
      run += char(hi * 16 + lo);
      i += 3;
    }
    QString decoded;
    if (!decodeBytes(reinterpret_cast<const UInt8*>(run.constData()), run.size(), encoding, false, decoded))
      return false;
    for (qsizetype k = 0; k < decoded.size(); ++k) {
      // A surrogate pair is handled as one character, so it is looked up and encoded whole.
      qsizetype units = (decoded[k].isHighSurrogate() && k + 1 < decoded.size()) ? 2 : 1;
      QStringView ch = QStringView(decoded).mid(k, units);
      if (keep.contains(ch)) {
        // Kept characters are encoded afresh instead of copied, so their hex digits come out in
        // upper case: "%2f" becomes "%2F".
        QByteArray bytes;
        if (!encodeChar(ch, encoding, bytes)) return false;
        appendEscapedBytes(out, bytes);
      } else {
        out += ch;
      }
      // Skips the second unit of a pair; the loop adds the other step.
      k += units - 1;
    }
  }
  return true;
}

}  // namespace

namespace zcf::url {

QString escapePath(QStringView path) {
  QString out;
  out.reserve(path.size());
  for (qsizetype i = 0; i < path.size(); ++i) {
    QChar c = path[i];
    if (isPathChar(c.unicode())) {
      out += c;
      continue;
    }
    // Both halves must be converted together, as a lone surrogate has no valid UTF-8 form.
    qsizetype units = (c.isHighSurrogate() && i + 1 < path.size() && path[i + 1].isLowSurrogate()) ? 2 : 1;
    appendEscapedBytes(out, path.mid(i, units).toUtf8());
    i += units - 1;
  }
  return out;
}

bool unescape(QStringView text, QString& out) {
  // With nothing to keep, every escape is decoded. On false, out may hold the part decoded so far.
  return replaceEscapes(text, QStringView(), kCFStringEncodingUTF8, out);
}

}  // namespace zcf::url

CFStringRef CFURLCreateStringByAddingPercentEscapes(CFAllocatorRef, CFStringRef originalString,
                                                    CFStringRef charactersToLeaveUnescaped,
                                                    CFStringRef legalURLCharactersToBeEscaped,
                                                    CFStringEncoding encoding) {
  if (!isString(originalString)) return nullptr;
  const QString& text = stringText(originalString);
  const QString& leave = stringText(charactersToLeaveUnescaped);
  const QString& escapeAlso = stringText(legalURLCharactersToBeEscaped);
  QString out;
  out.reserve(text.size());
  for (qsizetype i = 0; i < text.size(); ++i) {
    qsizetype units = (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) ? 2 : 1;
    QStringView ch = QStringView(text).mid(i, units);
    // The leave list wins over both other tests, so a character in both lists stays as it is.
    // Surrogate pairs lie outside ASCII and are escaped unless listed there.
    bool escape = (units == 2 || !isLegalUrlChar(text[i].unicode()) || escapeAlso.contains(ch)) && !leave.contains(ch);
    if (!escape) {
      out += ch;
    } else {
      QByteArray bytes;
      // One character the encoding cannot hold fails the whole call, so no partly escaped string
      // is returned.
      if (!encodeChar(ch, encoding, bytes)) return nullptr;
      appendEscapedBytes(out, bytes);
    }
    i += units - 1;
  }
  return makeString(std::move(out));
}

CFStringRef CFURLCreateStringByReplacingPercentEscapesUsingEncoding(CFAllocatorRef, CFStringRef origString,
                                                                    CFStringRef charsToLeaveEscaped,
                                                                    CFStringEncoding encoding) {
  if (!isString(origString)) return nullptr;
  // A null list means that no escapes are replaced, so the string is just copied. An empty list is
  // the opposite: nothing is kept and the escapes are decoded.
  if (!charsToLeaveEscaped) return CFStringCreateCopy(nullptr, origString);
  QString out;
  // Malformed escapes, or bytes that are invalid in the encoding, give null.
  if (!replaceEscapes(stringText(origString), stringText(charsToLeaveEscaped), encoding, out)) return nullptr;
  return makeString(std::move(out));
}

CFStringRef CFURLCreateStringByReplacingPercentEscapes(CFAllocatorRef allocator, CFStringRef originalString,
                                                       CFStringRef charactersToLeaveEscaped) {
  return CFURLCreateStringByReplacingPercentEscapesUsingEncoding(allocator, originalString, charactersToLeaveEscaped,
                                                                 kCFStringEncodingUTF8);
}
