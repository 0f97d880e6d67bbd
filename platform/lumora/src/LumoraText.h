// The engine's strings and paths: UTF-8 text of the caller's strings and file URLs, and new
// strings for answers.
#pragma once

#include <CoreFoundation/CFString.h>
#include <CoreFoundation/CFURL.h>

#include <string>

// The file-system path of a file URL, empty when it has none.
std::string PathOf(CFURLRef url);
// The UTF-8 text of a string, empty for NULL or a string that does not convert.
std::string TextOf(CFStringRef text);
// A new string of UTF-8 text (NULL when it does not convert).
CFStringRef NewStringOf(const std::string& text);
