// Run-time loading of the libraries the document framework binds by name: its own from
// the private library folder beside it, with a test-only override folder searched instead.
#pragma once

#include <CoreFoundation/CFString.h>

#include <string>

class CodecLibrary {
 public:
  // The folder "qvdocument17" beside the file that holds the framework's code, found from
  // the code's own address; empty when that file is not known by an absolute path.
  static std::string PrivateFolder();

  // The folder searched instead of the usual places when QVDOC_CODEC_DIR is set (tests
  // only); empty when it is not set.
  static std::string OverrideFolder();

  // Loads a library of the private folder (or of the override folder when set) by file
  // name, with local binding and the core's loader rule (absolute paths, nothing others
  // can change). 0, or -1 (logged) with no library.
  static int OpenPrivate(const char* fileName, void** outLibrary);

  // 0 and the function's address, or -1 with none when the library lacks it.
  static int Lookup(void* library, CFStringRef name, void** outFunction);
};
