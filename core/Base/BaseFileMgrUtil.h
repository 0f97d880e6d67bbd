// Small conversions the file units share: URL to POSIX path and back, the test for a single
// file name, and the hidden temporary name written beside a file.
#pragma once

#include <CoreFoundation/CFString.h>
#include <CoreFoundation/CFURL.h>

#include <string>

#include "BaseCF.h"

// The longest POSIX path a URL may give, terminator included.
constexpr int kBaseMaxPathBytes = 1024;

// The URL's POSIX path resolved against its base; false for a null URL or a path of more
// than 1023 bytes.
bool BaseURLToPath(CFURLRef url, std::string* path);

// A file URL from a POSIX path (relative paths resolve against the working folder when made
// absolute); null for text that is not UTF-8.
CFURLRef BaseCreateURLFromPath(const std::string& path, bool isFolder);

// True for a single file name: not empty, not "." or "..", no "/" and no NUL.
bool BaseIsSingleName(const std::string& name);

// The mkostemp pattern of the hidden temporary file written beside folder/name:
// "." name ".zelk-XXXXXX", the name cut (at a whole UTF-8 character) so that the temporary name
// never passes 255 bytes, however long the target's name is.
std::string BaseTempPatternBeside(const std::string& folder, const std::string& name);
