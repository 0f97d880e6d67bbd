// JSON text for qvtool's --json outputs: strings quoted with the escapes JSON asks for,
// CFStrings as whole UTF-8 text, and dates.
#pragma once

#include <CoreFoundation/CoreFoundation.h>

#include <cstdio>
#include <string>
#include <vector>

#include "QVDate.h"

namespace qvtool {

// text between double quotes: '"', '\\' and control characters escaped.
inline std::string JsonQuoted(const std::string& text) {
  std::string out = "\"";
  for (unsigned char c : text) {
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        if (c < 0x20) {
          char escaped[8];
          std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
          out += escaped;
        } else {
          out += static_cast<char>(c);
        }
    }
  }
  return out + "\"";
}

// The whole string as UTF-8; empty when there is none or it cannot be converted.
inline std::string Utf8Text(CFStringRef text) {
  if (!text) return "";
  const CFIndex length = CFStringGetLength(text);
  std::vector<char> buffer(size_t(CFStringGetMaximumSizeForEncoding(length, kCFStringEncodingUTF8)) + 1);
  if (!CFStringGetCString(text, buffer.data(), CFIndex(buffer.size()), kCFStringEncodingUTF8)) return "";
  return buffer.data();
}

// A date as the quoted text "YYYY:MM:DD HH:MM:SS", or null.
inline std::string JsonDate(QVDateRef date) {
  QVDateComponents c;
  if (!date || QVDateGetComponents(date, &c) != 0) return "null";
  char text[64];
  std::snprintf(text, sizeof text, "%04d:%02d:%02d %02d:%02d:%02d", c.year, c.month, c.day, c.hour, c.minute, c.second);
  return JsonQuoted(text);
}

}  // namespace qvtool
