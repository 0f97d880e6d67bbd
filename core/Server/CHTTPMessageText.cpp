// Text helpers of the message format: UTF-8 conversion, value text and the percent
// escaping of parameter values.
#include "CHTTPMessageText.h"

#include <CoreFoundation/CFNumber.h>

#include <cstring>

namespace qvhttp {

bool AppendUTF8(std::string& out, CFStringRef s) {
  if (!s || CFGetTypeID(s) != CFStringGetTypeID()) return false;
  if (const char* p = CFStringGetCStringPtr(s, kCFStringEncodingUTF8)) {
    out.append(p);
    return true;
  }
  CFIndex length = CFStringGetLength(s);
  CFIndex max = CFStringGetMaximumSizeForEncoding(length, kCFStringEncodingUTF8);
  size_t at = out.size();
  out.resize(at + static_cast<size_t>(max));
  CFIndex used = 0;
  CFStringGetBytes(s, CFRangeMake(0, length), kCFStringEncodingUTF8, 0, false,
                   reinterpret_cast<UInt8*>(out.data() + at), max, &used);
  out.resize(at + static_cast<size_t>(used));
  return true;
}

bool AppendValueText(std::string& out, CFTypeRef value) {
  if (!value) return false;
  if (CFGetTypeID(value) == CFStringGetTypeID()) return AppendUTF8(out, static_cast<CFStringRef>(value));
  if (CFGetTypeID(value) == CFNumberGetTypeID() && !CFNumberIsFloatType(static_cast<CFNumberRef>(value))) {
    long long v = 0;
    CFNumberGetValue(static_cast<CFNumberRef>(value), kCFNumberLongLongType, &v);
    out.append(std::to_string(v));
    return true;
  }
  CFStringRef text = CFCopyDescription(value);
  if (!text) return false;
  AppendUTF8(out, text);
  CFRelease(text);
  return true;
}

CFStringRef CreateString(std::string_view bytes) {
  return CFStringCreateWithBytes(kCFAllocatorDefault, reinterpret_cast<const UInt8*>(bytes.data()),
                                 static_cast<CFIndex>(bytes.size()), kCFStringEncodingUTF8, false);
}

namespace {
bool Plain(unsigned char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'); }

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}
}  // namespace

void AppendEscaped(std::string& out, std::string_view text) {
  static const char kHex[] = "0123456789ABCDEF";
  for (char ch : text) {
    auto c = static_cast<unsigned char>(ch);
    if (Plain(c)) {
      out.push_back(ch);
    } else {
      out.push_back('%');
      out.push_back(kHex[c >> 4]);
      out.push_back(kHex[c & 15]);
    }
  }
}

bool Unescape(std::string_view text, std::string* out) {
  out->clear();
  out->reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') {
      out->push_back(text[i]);
      continue;
    }
    if (text.size() - i < 3) return false;
    int hi = HexValue(text[i + 1]);
    int lo = HexValue(text[i + 2]);
    if (hi < 0 || lo < 0) return false;
    out->push_back(static_cast<char>(hi * 16 + lo));
    i += 2;
  }
  return true;
}

}  // namespace qvhttp
