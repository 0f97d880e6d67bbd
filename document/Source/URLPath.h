// The file-system path of a file URL, for the framework's own file operations (temporary
// files beside a target, the list of documents being written).
#pragma once

#include <CoreFoundation/CoreFoundation.h>

#include <string>

// The URL's path as UTF-8; false, with the output untouched, for no URL, a URL that does not
// convert, or an empty path.
bool DocURLPath(CFURLRef url, std::string* outPath);
