// The engine's strings and paths.
#include "LumoraText.h"

#include <cstdlib>
#include <cstring>

#include "QVFileMgr.h"

std::string PathOf(CFURLRef url) {
  char* path = QVFileMgrGetFileSystemRepresentationUTF8Copy(url);
  if (!path) return {};
  std::string result(path);
  std::free(path);
  return result;
}

std::string TextOf(CFStringRef text) {
  if (!text) return {};
  CFIndex length = CFStringGetLength(text);
  // The maximum leaves out the terminating NUL, hence the extra byte: "é" is one UTF-16 unit, so 3
  // + 1 = 4 bytes.
  CFIndex size = CFStringGetMaximumSizeForEncoding(length, kCFStringEncodingUTF8) + 1;
  std::string result(static_cast<size_t>(size), '\0');
  if (!CFStringGetCString(text, result.data(), size, kCFStringEncodingUTF8)) return {};
  // Drops the unused tail, so "é" keeps 2 bytes; text holding a NUL ends there.
  result.resize(std::strlen(result.c_str()));
  return result;
}

CFStringRef NewStringOf(const std::string& text) {
  // The caller owns the result and must release it.
  return CFStringCreateWithCString(nullptr, text.c_str(), kCFStringEncodingUTF8);
}
