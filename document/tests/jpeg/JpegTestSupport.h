// Helpers of the JPEG codec tests: a temporary folder, files and commands, PNM images,
// documents read from and written to files or memory, and image comparison.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "CImageDoc.h"
#include "CImageFormatJPEG.h"
#include "CImageLayer.h"
#include "QVImage.h"
#include "QVStream.h"
#include "ReadTestFile.h"

namespace jpegtest {

using Bytes = std::vector<uint8_t>;

// A folder of the test's own under /tmp, removed when the helper goes.
class TempDir {
 public:
  TempDir() {
    char pattern[] = "/tmp/jpegtest-XXXXXX";
    const char* made = mkdtemp(pattern);
    fPath = made ? made : "";
  }
  ~TempDir() {
    if (!fPath.empty()) std::system(("rm -rf '" + fPath + "'").c_str());
  }
  std::string operator/(const std::string& name) const { return fPath + "/" + name; }
  const std::string& path() const { return fPath; }

 private:
  std::string fPath;
};

inline Bytes ReadFile(const std::string& path) { return zelktest::ReadFile<Bytes>(path); }

inline void WriteFile(const std::string& path, const Bytes& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Runs a shell command; its exit status.
inline int Shell(const std::string& command) { return std::system(command.c_str()); }

// The standard output of a shell command, as bytes.
inline Bytes Output(const std::string& command) {
  Bytes out;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return out;
  char buffer[65536];
  size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) out.insert(out.end(), buffer, buffer + n);
  pclose(pipe);
  return out;
}

// An 8-bit PNM (P5 gray or P6 RGB) as interleaved samples.
struct Pnm {
  int width = 0, height = 0, channels = 0;
  Bytes samples;
};

inline bool ParsePnm(const Bytes& bytes, Pnm* out) {
  std::string header(bytes.begin(), bytes.begin() + std::min<size_t>(bytes.size(), 64));
  std::istringstream in(header);
  std::string magic;
  int maxValue = 0;
  in >> magic >> out->width >> out->height >> maxValue;
  if ((magic != "P5" && magic != "P6") || maxValue != 255 || !in) return false;
  out->channels = magic == "P5" ? 1 : 3;
  size_t offset = static_cast<size_t>(in.tellg()) + 1;
  size_t size = size_t(out->width) * out->height * out->channels;
  if (bytes.size() < offset + size) return false;
  out->samples.assign(bytes.begin() + static_cast<std::ptrdiff_t>(offset),
                      bytes.begin() + static_cast<std::ptrdiff_t>(offset + size));
  return true;
}

inline void WritePpm(const std::string& path, int width, int height, const Bytes& rgb) {
  Bytes file;
  std::string header = "P6\n" + std::to_string(width) + " " + std::to_string(height) + "\n255\n";
  file.insert(file.end(), header.begin(), header.end());
  file.insert(file.end(), rgb.begin(), rgb.end());
  WriteFile(path, file);
}

// A smooth test picture with detail: gradients and a checker pattern.
inline Bytes MakePicture(int width, int height) {
  Bytes rgb(size_t(width) * height * 3);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      uint8_t* p = &rgb[(size_t(y) * width + x) * 3];
      p[0] = static_cast<uint8_t>(x * 255 / std::max(1, width - 1));
      p[1] = static_cast<uint8_t>(y * 255 / std::max(1, height - 1));
      p[2] = static_cast<uint8_t>(((x / 8 + y / 8) & 1) ? 200 : 40);
    }
  return rgb;
}

// Peak signal-to-noise ratio of two sample arrays of one size, in dB.
inline double Psnr(const Bytes& a, const Bytes& b) {
  if (a.size() != b.size() || a.empty()) return 0;
  double sum = 0;
  for (size_t i = 0; i < a.size(); ++i) sum += (double(a[i]) - b[i]) * (double(a[i]) - b[i]);
  if (sum == 0) return 1000;
  return 10 * std::log10(255.0 * 255.0 / (sum / double(a.size())));
}

inline CFURLRef Url(const std::string& path) {
  return CFURLCreateFromFileSystemRepresentation(nullptr, reinterpret_cast<const UInt8*>(path.data()),
                                                 static_cast<CFIndex>(path.size()), false);
}

// Reads a file into a document with the options (may be null).
inline int ReadDoc(const std::string& path, CImageDoc** outDoc, CImageFormatOptions* options = nullptr) {
  QVRef<CImageFormatJPEG> reader(new CImageFormatJPEG());
  if (options) reader->SetOptions(options);
  CFURLRef url = Url(path);
  int result = reader->Open(url, CFSTR("r"));
  CFRelease(url);
  if (result == 0) result = reader->CreateDoc(outDoc);
  reader->Close();
  return result;
}

inline int ReadMemory(const Bytes& bytes, CImageDoc** outDoc, CImageFormatOptions* options = nullptr) {
  CFDataRef data = CFDataCreate(nullptr, bytes.data(), static_cast<CFIndex>(bytes.size()));
  QVStreamRef stream = QVStreamCreateForData(data);
  CFRelease(data);
  QVRef<CImageFormatJPEG> reader(new CImageFormatJPEG());
  if (options) reader->SetOptions(options);
  int result = reader->Open(stream);
  if (result == 0) result = reader->CreateDoc(outDoc);
  QVStreamRelease(stream);
  return result;
}

inline int SaveDoc(CImageDoc* doc, const std::string& path, CImageFormatOptions* options = nullptr) {
  QVRef<CImageFormatJPEG> writer(new CImageFormatJPEG());
  if (options) writer->SetOptions(options);
  CFURLRef url = Url(path);
  int result = writer->Open(url, CFSTR("w"));
  CFRelease(url);
  if (result == 0) result = writer->SaveDoc(doc);
  writer->Close();
  return result;
}

// The first layer's image as packed 8-bit RGB.
inline Bytes LayerRGB(CImageDoc* doc) {
  CImageLayer* layer = doc ? doc->GetLayerAtIndex(0) : nullptr;
  QVImageRef image = layer ? layer->GetImage() : nullptr;
  if (!image) return {};
  _QVRect bounds = QVImageGetBounds(image);
  Bytes rgb(size_t(bounds.width) * bounds.height * 3);
  QVImageIOFlags flags = QVImageGetDepth(image) == 16 ? kQVImageIORead8Bit : 0;
  if (QVImageRead2(image, bounds, 0, 2, rgb.data(), int64_t(bounds.width) * 3, flags) != 0) return {};
  return rgb;
}

// A document of one RGB layer (8-bit) holding the samples.
inline CImageDoc* MakeRGBDoc(int width, int height, const Bytes& rgb) {
  auto* doc = new CImageDoc();
  _QVRect rect{0, 0, width, height};
  doc->SetImageBounds(rect);
  doc->SetImageMode(2, 8);
  CImageLayer* layer = doc->AddLayer(CFSTR("Layer"), rect, true, 0, 0, 0);
  QVImageRef image = nullptr;
  QVImageCreateWithParams2(rect, 8, 3, 2, 0, 1, &image);
  QVImageWrite(image, rect, 0, 2, rgb.data(), int64_t(width) * 3);
  layer->SetImage(image);
  QVImageRelease(image);
  return doc;
}

}  // namespace jpegtest
