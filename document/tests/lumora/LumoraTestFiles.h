// Helpers of the raw engine binding tests: file URLs, the engine's description files, and
// the raw fixtures of the public test suites.
#pragma once

#include <CoreFoundation/CFString.h>
#include <CoreFoundation/CFURL.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "CImageFormatLumora.h"
#include "QVFileMgr.h"
#include "QVImage.h"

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
  Url list{kData + "/cameras.txt"}, sizes{kData + "/camerasizes.txt"}, iso{kData + "/isoranges.txt"};
};

// The public test files; ZELK_TESTDATA_DIR in the environment names another place for them.
inline std::string RawFile(const char* name) {
  const char* folder = std::getenv("ZELK_TESTDATA_DIR");
  return std::string(folder && *folder ? folder : ZELK_TESTDATA_DIR) + "/exiftool-images/" + name;
}

// A record as the engine makes them: calloc'ed, holding its objects (data blobs, and a
// reference image), full frame 6000 x 4000, 35 mm factor 1.5.
inline QVLumoraData* StandInRecord(bool raw, bool rawProxy, bool chroma, int32_t orientation = 6, bool proxy = true) {
  auto data = [](const char* text) {
    return CFDataCreate(nullptr, reinterpret_cast<const UInt8*>(text), static_cast<CFIndex>(std::strlen(text)));
  };
  auto* record = static_cast<QVLumoraData*>(std::calloc(1, sizeof(QVLumoraData)));
  if (proxy) record->proxyData = data("proxy");
  record->sourceData = data("source");
  if (raw) {
    record->rawData = data("raw");
    record->isRaw = 1;
  }
  if (rawProxy) record->rawProxyData = data("raw proxy");
  if (chroma) record->chromaData = data("chroma");
  record->fullFrameWidth = 6000;
  record->fullFrameHeight = 4000;
  record->scaleFactor35mm = 1.5f;
  record->orientation = orientation;
  QVImageCreateWithParams2(_QVRect{0, 0, 8, 8}, 8, 3, 2, 0, 1, &record->referenceImage);
  return record;
}

}  // namespace lumoratest
