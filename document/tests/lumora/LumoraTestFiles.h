// Helpers of the raw engine binding tests: file URLs, the engine's description files, and
// the raw fixtures of the public test suites.
#pragma once

#include <CoreFoundation/CFString.h>
#include <CoreFoundation/CFURL.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "CImageFormatLumora.h"
#include "QVFileMgr.h"

namespace lumoratest {

struct Url {
  explicit Url(const std::string& path) : url(QVFileMgrCreateFileSystemRepresentation(path.c_str(), false)) {}
  ~Url() {
    if (url) CFRelease(url);
  }
  CFURLRef url;
};

inline const std::string kData = LUMORA_DATA_DIR;

// The engine's own description files.
struct ConfigFiles {
  Url list{kData + "/cameras.txt"}, spec{kData + "/cameraspec.txt"}, iso{kData + "/isospec.txt"};
};

// The public test files; ZELK_TESTDATA_DIR in the environment names another place for them.
inline std::string RawFile(const char* name) {
  const char* folder = std::getenv("ZELK_TESTDATA_DIR");
  return std::string(folder && *folder ? folder : ZELK_TESTDATA_DIR) + "/exiftool-images/" + name;
}

}  // namespace lumoratest
