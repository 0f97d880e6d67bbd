// Text helpers of the message format: UTF-8 of strings and values, the escaping of
// parameter values (only ASCII letters and digits stay) and its reverse.
#pragma once

#include <CoreFoundation/CFString.h>

#include <string>
#include <string_view>

namespace qvhttp {

// Appends the UTF-8 bytes of s to a message being assembled (BaseUTF8 makes a new string);
// false (nothing appended) for null or a non-string.
bool AppendUTF8(std::string& out, CFStringRef s);

// The text a value travels as: a string as it is, anything else its description.
bool AppendValueText(std::string& out, CFTypeRef value);

// A new string from UTF-8 bytes in place (no copy first); null when they are not UTF-8.
CFStringRef CreateString(std::string_view bytes);

// Every byte other than A-Z, a-z, 0-9 becomes "%" and two upper-case hex digits.
void AppendEscaped(std::string& out, std::string_view text);
// Decodes every "%XX"; "+" stays "+". False for a "%" without two hex digits.
bool Unescape(std::string_view text, std::string* out);

// Pieces of text between runs of the separator (no empty pieces).
template <class F>
void ForEachWord(std::string_view text, char separator, F&& each) {
  size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && text[i] == separator) ++i;
    if (i == text.size()) break;
    size_t end = text.find(separator, i);
    if (end == std::string_view::npos) end = text.size();
    if (!each(text.substr(i, end - i))) return;
    i = end;
  }
}

}  // namespace qvhttp
