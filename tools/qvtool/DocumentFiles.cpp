// Image files read and written through the document framework for qvtool's commands.
#include "DocumentFiles.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <new>
#include <utility>
#include <vector>

#include "ImageCommands.h"
#include "NetpbmRows.h"
#include "PamIO.h"
#include "QVColorProfile.h"
#include "QVDoc.h"
#include "QVImage.h"
#include "QVImageFormat.h"
#include "QVLayer.h"

namespace qvtool {

namespace {

// The pixel memory of the memory images made from Netpbm files, by their first pixel, kept
// until each image's free callback.
std::mutex& KeptPixelsLock() {
  static std::mutex lock;
  return lock;
}
std::map<void*, PixelMemory>& KeptPixels() {
  static auto* kept = new std::map<void*, PixelMemory>();
  return *kept;
}
void KeepPixels(PamImage& image) {
  std::lock_guard<std::mutex> hold(KeptPixelsLock());
  KeptPixels()[image.pixels] = std::move(image.memory);
}
void ReleasePixels(void* pixels) {
  PixelMemory gone;
  std::lock_guard<std::mutex> hold(KeptPixelsLock());
  auto it = KeptPixels().find(pixels);
  if (it == KeptPixels().end()) return;
  gone = std::move(it->second);
  KeptPixels().erase(it);
}

// Samples are stored over the whole range of their depth: a smaller maxval is scaled up in
// place (the pixels are the caller's own pages, copied on write where mapped).
void ScaleToFullRange(PamImage& image) {
  const uint32_t full = image.bytesPerSample == 2 ? 65535 : 255;
  if (image.maxval == full) return;
  const size_t samples = image.pixelBytes() / size_t(image.bytesPerSample);
  for (size_t i = 0; i < samples; ++i) {
    uint32_t v = image.bytesPerSample == 2 ? reinterpret_cast<uint16_t*>(image.pixels)[i] : image.pixels[i];
    v = (std::min(v, image.maxval) * full + image.maxval / 2) / image.maxval;
    if (image.bytesPerSample == 2)
      reinterpret_cast<uint16_t*>(image.pixels)[i] = uint16_t(v);
    else
      image.pixels[i] = uint8_t(v);
  }
}
}  // namespace

CFURLRef CreateFileURL(const std::string& path) {
  std::string full = path;
  if (full.empty() || full[0] != '/') {
    char cwd[PATH_MAX];
    if (getcwd(cwd, sizeof cwd)) full = std::string(cwd) + "/" + path;
  }
  return CFURLCreateFromFileSystemRepresentation(nullptr, reinterpret_cast<const UInt8*>(full.data()),
                                                 static_cast<CFIndex>(full.size()), false);
}

int SetRawEngineFiles(const std::string& folder) {
  CFURLRef list = CreateFileURL(folder + "/cameras.txt");
  CFURLRef sizes = CreateFileURL(folder + "/camerasizes.txt");
  CFURLRef iso = CreateFileURL(folder + "/isoranges.txt");
  int err = QVImageFormatSetRawConfigFiles(list, sizes, iso);
  CFRelease(list);
  CFRelease(sizes);
  CFRelease(iso);
  return err;
}

bool IsNetpbmPath(const std::string& path) {
  const size_t dot = path.rfind('.');
  if (dot == std::string::npos) return false;
  std::string ext = path.substr(dot + 1);
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  return ext == "ppm" || ext == "pgm" || ext == "pnm" || ext == "pam";
}

QVDocRef CreateDocumentFromNetpbm(const std::string& path, std::string& error) {
  // The pixels stay where the reader put them: 8-bit files are mapped copy-on-write, 16-bit
  // ones read once into fresh memory, and the document's layer is a memory image over them, so
  // a writer takes its rows straight from the file's pages (no second whole-image copy).
  PamImage in;
  if (!ReadPam(path, PamAccess::kPrivate, in, error)) return nullptr;
  ScaleToFullRange(in);
  const bool colour = in.channels >= 3;
  const int32_t alpha = (in.channels == 2 || in.channels == 4) ? 1 : 0;
  const int32_t depth = in.bytesPerSample * 8;
  const QVColorSpaceType space = colour ? kQVColorSpaceRGB : kQVColorSpaceGray;
  const _QVRect bounds = {0, 0, in.width, in.height};
  QVImageRef image = nullptr;
  int err = QVImageCreateMemory(bounds, depth, in.channels, space, alpha, in.pixels, &image);
  if (!err) {
    KeepPixels(in);  // until the image lets them go
    err = QVImageSetFreeCB(image, &ReleasePixels);
    if (err) ReleasePixels(in.pixels);  // the image no longer reads them: it is released below
  }
  QVDocRef doc = nullptr;
  if (!err) {
    doc = QVDocCreateWithParams(bounds, space, depth, in.channels - alpha, 1, 72.0, 72.0);
    QVLayerRef layer = doc ? QVDocAddLayerParams(doc, CFSTR("Background"), bounds, true, alpha, 0, -1) : nullptr;
    if (layer)
      QVLayerSetImage(layer, image);
    else
      err = kQVResultNotCreated;
  }
  if (image) QVImageRelease(image);
  if (err) {
    if (doc) QVDocRelease(doc);
    error = "cannot make a document of " + path + ": " + ResultText(err);
    return nullptr;
  }
  QVColorProfileRef profile = colour ? QVColorProfileCreateStandard(kQVColorProfileStandardSRGB) : nullptr;
  if (profile) {
    QVDocSetColorProfile(doc, profile);
    QVColorProfileRelease(profile);
  }
  return doc;
}

bool WriteDocumentPixels(QVDocRef doc, const std::string& path, std::string& error) {
  QVImageRef image = QVDocGetCompositeOrFirstLayerImage(doc);
  if (!image) image = QVDocGetBestPreview(doc);
  if (!image) {
    error = "the document holds no image";
    return false;
  }
  NetpbmRows rows(path);
  return rows.begin(image, error) && rows.write(image, QVImageGetBounds(image), error) && rows.commit(error);
}

}  // namespace qvtool
