// Reader of the old text property-list form: quoted and bare strings, <hex data>,
// ( arrays ), { key = value; } dictionaries and comments; a top level of bare
// "key = value;" pairs is read as a dictionary. Text is UTF-8 or UTF-16 with a mark.
#include "CFPropertyListPrivate.h"

#include <limits>
#include <vector>

namespace zcf::plist {
namespace {

// Turns the text into CF values by recursive descent over one decoded QString. readOpenStep()
// decodes the bytes, and the reader's parse methods then share one cursor, fPos, and one error
// text, fError. parseValue() picks a method by the first character, and the container methods call
// back into it one depth deeper. skip() must have run before a value is parsed, since the parse
// methods expect the cursor on a token. Failure travels up as an empty Holder, with the first
// fault kept in fError.
bool isBareChar(char16_t c) {
  return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'_' || c == u'$' ||
         c == u'+' || c == u'/' || c == u':' || c == u'.' || c == u'-';
}

int hexValue(char16_t c) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (c >= u'a' && c <= u'f') return c - u'a' + 10;
  if (c >= u'A' && c <= u'F') return c - u'A' + 10;
  return -1;
}

class OpenStepReader {
 public:
  OpenStepReader(QString text, CFOptionFlags options) : fText(std::move(text)), fOptions(options) {}

  // Parses one value first and takes an '=' after it as the sign that this value was the first key
  // of an unbraced list.
  CFPropertyListRef run(std::string& error) {
    Holder root;
    if (skip()) {
      const qsizetype start = fPos;
      root = parseValue(1);
      if (root && skip() && peek() == u'=') {
        // A list of "key = value;" pairs without braces.
        fPos = start;
        // Rereads the text from the first key, so in "a = 1;" the "a" is parsed twice and the
        // first result is released. Depth 1 matches a braced root, which puts the values at depth
        // 2 in both forms.
        root = parseEntries(1, false);
      }
      if (root && skip()) root = failed("content after the root value");
    } else if (fError.empty()) {
      fail("no value");
    }
    if (!root) {
      error = fError.empty() ? "malformed text property list" : fError;
      return nullptr;
    }
    return root.release();
  }

 private:
  void fail(const char* why) {
    // The first fault wins, since callers on the way out may report a vaguer one; the position
    // counts UTF-16 units of the decoded text from 0.
    if (fError.empty()) fError = std::string(why) + " (character " + std::to_string(fPos) + ")";
  }
  Holder failed(const char* why) {
    fail(why);
    return Holder();
  }
  Holder made(CFTypeRef value) {
    if (!value) fail("value cannot be made");
    return Holder(value);
  }

  char16_t peek() const { return fPos < fText.size() ? fText[fPos].unicode() : u'\0'; }

  // Skips white space and comments; false at the end of the text or in an unclosed comment.
  bool skip() {
    while (fPos < fText.size()) {
      const char16_t c = fText[fPos].unicode();
      if (c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f' || c == u'\v' || c == 0xFEFF) {
        ++fPos;
      } else if (c == u'/' && fPos + 1 < fText.size() && fText[fPos + 1] == u'/') {
        while (fPos < fText.size() && fText[fPos] != u'\n' && fText[fPos] != u'\r') ++fPos;
      } else if (c == u'/' && fPos + 1 < fText.size() && fText[fPos + 1] == u'*') {
        const qsizetype end = fText.indexOf(QStringLiteral("*/"), fPos + 2);
        if (end < 0) {
          // Reported before fPos moves, so that the message gives the start of the comment.
          fail("unclosed comment");
          fPos = fText.size();
          return false;
        }
        fPos = end + 2;
      } else {
        return true;
      }
    }
    return false;
  }

  Holder parseValue(int depth) {
    // Bounds the recursion: the root is depth 1, and a value at depth 513 is refused.
    if (depth > kMaxDepth) return failed("nesting too deep");
    const char16_t c = peek();
    if (c == u'{') {
      ++fPos;
      return parseEntries(depth, true);
    }
    if (c == u'(') return parseArray(depth);
    if (c == u'<') return parseData();
    if (c == u'"' || c == u'\'' || isBareChar(c)) return parseString(mutableLeaves(fOptions));
    return failed("unexpected character");
  }

  // Expects the cursor on a quote or a bare character; on another one the bare branch would give
  // an empty string without moving.
  Holder parseString(bool mutableLeaf) {
    QString value;
    const char16_t quote = peek();
    if (quote == u'"' || quote == u'\'') {
      ++fPos;
      while (true) {
        if (fPos >= fText.size()) return failed("unterminated string");
        char16_t c = fText[fPos++].unicode();
        if (c == quote) break;
        if (c == u'\\') {
          if (fPos >= fText.size()) return failed("unterminated string");
          c = fText[fPos++].unicode();
          switch (c) {
            case u'a':
              c = 0x7;
              break;
            case u'b':
              c = 0x8;
              break;
            case u'f':
              c = 0xC;
              break;
            case u'n':
              c = 0xA;
              break;
            case u'r':
              c = 0xD;
              break;
            case u't':
              c = 0x9;
              break;
            case u'v':
              c = 0xB;
              break;
            case u'U': {
              unsigned v = 0;
              // Exactly four digits make one UTF-16 unit: \U0041 gives 4 * 16 + 1 = 65, 'A'. A
              // character beyond 0xFFFF takes two such escapes, one per surrogate.
              for (int i = 0; i < 4; ++i) {
                const int h = fPos < fText.size() ? hexValue(fText[fPos].unicode()) : -1;
                if (h < 0) return failed("bad \\U escape");
                v = v * 16 + static_cast<unsigned>(h);
                ++fPos;
              }
              c = static_cast<char16_t>(v);
              break;
            }
            default:
              // Up to three octal digits: \101 runs through 1, 8, 65 and gives 'A'. The mask cuts
              // larger values, so \777 (511) becomes 255. Characters without a case here stand for
              // themselves, as in \" and \\.
              if (c >= u'0' && c <= u'7') {
                unsigned v = c - u'0';
                for (int i = 0; i < 2 && fPos < fText.size() && fText[fPos] >= u'0' && fText[fPos] <= u'7'; ++i)
                  v = v * 8 + (fText[fPos++].unicode() - u'0');
                c = static_cast<char16_t>(v & 0xFF);
              }
              break;
          }
        }
        value += QChar(c);
      }
    } else {
      const qsizetype start = fPos;
      while (fPos < fText.size() && isBareChar(fText[fPos].unicode())) ++fPos;
      value = fText.mid(start, fPos - start);
    }
    return made(
        makeString(reinterpret_cast<const char16_t*>(value.utf16()), static_cast<size_t>(value.size()), mutableLeaf));
  }

  Holder parseData() {
    ++fPos;
    std::vector<UInt8> bytes;
    // The first digit of a pair, or -1 between pairs. White space may fall inside a pair, so "4 a"
    // gives 4 * 16 + 10 = 74.
    int high = -1;
    while (true) {
      if (fPos >= fText.size()) return failed("unterminated data");
      const char16_t c = fText[fPos++].unicode();
      if (c == u'>') break;
      if (c == u' ' || c == u'\t' || c == u'\n' || c == u'\r') continue;
      const int h = hexValue(c);
      if (h < 0) return failed("bad hex digit in data");
      if (high < 0) {
        high = h;
      } else {
        bytes.push_back(static_cast<UInt8>(high * 16 + h));
        high = -1;
      }
    }
    if (high >= 0) return failed("odd number of hex digits in data");
    return made(makeData(bytes.data(), bytes.size(), mutableLeaves(fOptions)));
  }

  Holder parseArray(int depth) {
    ++fPos;
    std::vector<Holder> values;
    while (true) {
      if (!skip()) return failed("unterminated array");
      if (peek() == u')') {
        ++fPos;
        break;
      }
      Holder value = parseValue(depth + 1);
      if (!value) return Holder();
      values.push_back(std::move(value));
      if (!skip()) return failed("unterminated array");
      // A comma is consumed and ')' is left for the top of the loop, so "(a, b,)" is accepted with
      // two values, while "(,)" fails in parseValue().
      if (peek() == u',')
        ++fPos;
      else if (peek() != u')')
        return failed("expected , or ) in array");
    }
    // Borrowed pointers: the Holders in values keep the references alive until the new array has
    // retained them.
    std::vector<CFTypeRef> refs;
    refs.reserve(values.size());
    for (const Holder& h : values) refs.push_back(h.get());
    return made(makeArray(refs.data(), refs.size(), mutableContainers(fOptions)));
  }

  // Entries "key = value;" up to a closing brace (braced) or the end of the text.
  Holder parseEntries(int depth, bool braced) {
    std::vector<Holder> keys, values;
    while (true) {
      if (!skip()) {
        // The end of the text closes the unbraced form, unless skip() stopped there because of an
        // unclosed comment.
        if (braced || !fError.empty()) return failed("unterminated dictionary");
        break;
      }
      if (braced && peek() == u'}') {
        ++fPos;
        break;
      }
      const char16_t c = peek();
      if (c != u'"' && c != u'\'' && !isBareChar(c)) return failed("dictionary key is not a string");
      // Keys stay immutable whatever the options, since a changed key would no longer fit its hash
      // in the dictionary.
      Holder key = parseString(false);
      if (!key) return Holder();
      if (!skip() || peek() != u'=') return failed("expected = after key");
      ++fPos;
      if (!skip()) return failed("missing value");
      Holder value = parseValue(depth + 1);
      if (!value) return Holder();
      keys.push_back(std::move(key));
      values.push_back(std::move(value));
      // Each entry ends with ';', which the last one of a braced dictionary may omit.
      const bool more = skip();
      if (!more && !fError.empty()) return Holder();
      // A missing ';' is accepted before '}' in the braced form and at the end of the text in the
      // unbraced one: "{a = 1}" and "a = 1" pass, "{a = 1 b = 2}" fails.
      if (more && peek() == u';') {
        ++fPos;
      } else if (more ? !(braced && peek() == u'}') : braced) {
        return failed("expected ; after value");
      }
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

  QString fText;
  qsizetype fPos = 0;
  CFOptionFlags fOptions;
  std::string fError;
};

}  // namespace

CFPropertyListRef readOpenStep(const UInt8* bytes, size_t length, CFOptionFlags options, std::string& error) {
  if (length > static_cast<size_t>(std::numeric_limits<qsizetype>::max() / 2)) {
    error = "document too large";
    return nullptr;
  }
  QString text;
  const qsizetype n = static_cast<qsizetype>(length);
  // Without a UTF-16 mark the bytes are read as UTF-8. FE FF 00 41 and FF FE 41 00 both give "A",
  // as the loop starts behind the mark.
  if (n >= 2 && ((bytes[0] == 0xFE && bytes[1] == 0xFF) || (bytes[0] == 0xFF && bytes[1] == 0xFE))) {
    const bool bigEndian = bytes[0] == 0xFE;
    text.reserve(n / 2);
    for (qsizetype i = 2; i + 1 < n; i += 2)
      text += QChar(bigEndian ? static_cast<char16_t>(bytes[i] << 8 | bytes[i + 1])
                              : static_cast<char16_t>(bytes[i + 1] << 8 | bytes[i]));
  } else {
    text = QString::fromUtf8(reinterpret_cast<const char*>(bytes), n);
  }
  OpenStepReader reader(std::move(text), options);
  return reader.run(error);
}

}  // namespace zcf::plist
