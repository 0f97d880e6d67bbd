// Image files read and written through the document framework for qvtool's commands.
#include "DocumentFiles.h"

#include <unistd.h>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "ImageCommands.h"
#include "PamIO.h"
#include "QVDoc.h"
#include "QVImage.h"
#include "QVImageFormat.h"

namespace qvtool {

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

bool WriteDocumentPixels(QVDocRef doc, const std::string& path, std::string& error) {
  QVImageRef image = QVDocGetCompositeOrFirstLayerImage(doc);
  if (!image) image = QVDocGetBestPreview(doc);
  if (!image) {
    error = "the document holds no image";
    return false;
  }
  const _QVRect bounds = QVImageGetBounds(image);
  const int32_t planes = QVImageGetNumPlanes(image);
  const int32_t depth = QVImageGetDepth(image);
  const bool gray = QVImageGetColorSpaceType(image) == kQVColorSpaceGray || planes < 3;
  const int32_t colour = gray ? 1 : 3;
  const bool alpha = IsPamPath(path) && planes > colour;
  PamImage out;
  out.width = bounds.width;
  out.height = bounds.height;
  out.channels = colour + (alpha ? 1 : 0);
  out.bytesPerSample = depth > 8 ? 2 : 1;
  out.maxval = depth > 8 ? 65535 : 255;
  if (alpha) out.tupleType = gray ? "GRAYSCALE_ALPHA" : "RGB_ALPHA";
  std::string why;
  if (!WithinPixelLimit(out.width, out.height, why) || !out.allocatePixels()) {
    error = "no memory for a " + std::to_string(out.width) + " x " + std::to_string(out.height) + " image " + why;
    return false;
  }
  if (int err = QVImageRead(image, bounds, 0, out.channels - 1, out.pixels, static_cast<int64_t>(out.rowBytes()))) {
    error = "cannot read the pixels: " + ResultText(err);
    return false;
  }
  return WritePam(path, out, IsPamPath(path), error);
}

}  // namespace qvtool
