// Helpers of the camera raw reader tests: the engine set up with the test camera listed, the
// synthetic DNG fixtures, documents read through the image-format interface, and LibRaw's
// own tool's 16-bit renders to compare pixels with.
#pragma once

#include <CoreFoundation/CoreFoundation.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "CImageDoc.h"
#include "CImageLayer.h"
#include "DocTestFiles.h"
#include "LibRawToolRender.h"
#include "QVImageFormat.h"

namespace rawtest {

inline const std::string kDngFixtures = RAW_FIXTURE_DIR;

// Hands the engine a camera list that holds the synthetic test camera "Zelktest CFA One"
// (sizes 64 x 48, factor 1.5), not "CFA Two".
inline int ListTestCamera(const DocTempFolder& folder) {
  auto text = [&](const char* name, const std::string& body) {
    std::ofstream(folder.path + "/" + name) << body;
    return folder.path + "/" + name;
  };
  DocFileURL list(text("cameras.txt", "Zelktest\tCFA One\n"));
  DocFileURL sizes(text("sizes.txt", "Zelktest\tCFA One\t64\t48\t1.5\n"));
  DocFileURL iso(text("iso.txt", "# none\n"));
  return QVImageFormatSetRawConfigFiles(list.ref, sizes.ref, iso.ref);
}

// A copy of a fixture under another name in the folder.
inline std::string CopyFixture(const DocTempFolder& folder, const char* fixture, const std::string& name) {
  const std::string to = folder.path + "/" + name;
  std::filesystem::copy_file(kDngFixtures + "/" + fixture, to, std::filesystem::copy_options::overwrite_existing);
  return to;
}

// Reads a file through the image-format interface; the document (or none) and the code.
struct ReadResult {
  int code = -1;
  CImageDoc* doc = nullptr;
  QVImageFormatImplementation implementation = 0;
  ~ReadResult() {
    if (doc) doc->Release();
  }
};

inline void ReadFile(const std::string& path, QVImageFormatOptionsRef options, ReadResult* out) {
  DocFileURL url(path);
  QVDocRef doc = nullptr;
  out->code = QVImageFormatCreateDocFromFile(url.ref, nullptr, options, &doc);
  out->doc = reinterpret_cast<CImageDoc*>(doc);
  out->implementation = options ? QVImageFormatOptionsGetImplementation(options) : 0;
}

// The first layer's samples, interleaved 16-bit.
inline std::vector<uint16_t> LayerSamples16(CImageDoc* doc) {
  CImageLayer* layer = doc->GetLayerAtIndex(0);
  if (!layer || !layer->GetImage()) return {};
  QVImageRef image = layer->GetImage();
  const _QVRect b = QVImageGetBounds(image);
  std::vector<uint16_t> samples(size_t(b.width) * b.height * QVImageGetNumPlanes(image));
  QVImageRead2(image, b, 0, -1, samples.data(), 0, 0);
  return samples;
}

// LibRaw's tool with these arguments, its output kept in the folder.
inline bool ToolSamples(const std::string& file, const std::string& arguments, const DocTempFolder& folder, int* width,
                        int* height, std::vector<uint16_t>* samples) {
  return LibRawToolRender(file, arguments, folder.path + "/tool.ppm", width, height, samples);
}

struct Options {
  Options() : ref(QVImageFormatOptionsCreate()) {}
  ~Options() { QVImageFormatOptionsRelease(ref); }
  QVImageFormatOptionsRef ref;
};

}  // namespace rawtest
