// Which reader or writer serves a type or a file (a pure routing decision), and the table
// through which each format class registers the function that makes it.
#pragma once

#include <CoreFoundation/CFString.h>
#include <CoreFoundation/CFURL.h>

#include "QVImageFormatDesc.h"
#include "QVImageFormatOptions.h"

class CImageFormat;
class CImageFormatOptions;

// Every reader or writer class the factory can make.
enum class ImageFormatKind {
  None = 0,
  JPEG,
  TIFF,
  Photoshop,  // PSD; the factory sets type 7 on it for the large-document variant
  JPEG2000,
  PNG,
  DNG,      // the DNG library reader
  QVPhoto,  // the layered photo document
  HEIC,
  LibRaw,         // camera raw over LibRaw
  SystemDecoder,  // the system image decoder
  RawEngine,      // camera raw over the raw engine
  Count
};

// The factory's answer: the class to make, the implementation to report back, and the
// type to set on the made object (7 for the large-document Photoshop variant, else 0).
struct ImageFormatChoice {
  ImageFormatKind kind = ImageFormatKind::None;
  QVImageFormatImplementation implementation = kQVImageFormatImplementationAny;
  QVImageFormatType objectType = 0;
  bool failedOverToLibRaw = false;  // a raw-engine miss sent a file to LibRaw
};

// The questions the routing asks of files and of the raw engine. Tests replace them; the
// defaults call the content tests and the raw engine.
struct ImageFormatProbes {
  // 0 and *raw set when the DNG holds raw sensor data; any other code: not decided.
  int (*isDNGRaw)(CFURLRef url, bool* raw);
  // True for the .tif files of the cameras that wrote raw data as TIFF.
  bool (*isTiffRaw)(CFURLRef url);
  int (*isCameraSupportedByFile)(CFURLRef url, bool* supported);
  int (*isCameraSupportedByName)(CFStringRef make, CFStringRef model, bool* supported);
};
const ImageFormatProbes& DefaultImageFormatProbes();
// The probes the factory asks: the defaults unless a test put others in place (null puts the
// defaults back). Answers the ones replaced.
const ImageFormatProbes* SetImageFormatProbes(const ImageFormatProbes* probes);

// The routing of a type, URL and extension (either may be null) to a reader or writer,
// with the raw implementation wanted (0 lets the factory decide). Logs what the routing
// logs ("Failing over to LibRaw for %@.\n", probe failures), makes nothing.
ImageFormatChoice ChooseReader(QVImageFormatType type, CFURLRef url, CFStringRef extension,
                               QVImageFormatImplementation implementation, CImageFormatOptions* options,
                               const ImageFormatProbes& probes = DefaultImageFormatProbes());

// A function that makes one format object (one reference).
using ImageFormatMaker = CImageFormat* (*)();

namespace ImageFormatFactory {
// Registers the maker of a kind and answers the one it replaced (tests put it back).
// A kind without a maker is not served: the factory answers null and callers 1026.
ImageFormatMaker Register(ImageFormatKind kind, ImageFormatMaker maker);
ImageFormatMaker GetMaker(ImageFormatKind kind);
// Makes the object of a choice, with the choice's type set on it; null when not served.
CImageFormat* Make(const ImageFormatChoice& choice);
}  // namespace ImageFormatFactory

// Registers a format class at load time, in the class's own source file:
//   QV_REGISTER_IMAGE_FORMAT(JPEG, CImageFormatJPEG)
#define QV_REGISTER_IMAGE_FORMAT(kindName, Class)         \
  static const bool sRegistered##Class [[maybe_unused]] = \
      (ImageFormatFactory::Register(ImageFormatKind::kindName, []() -> CImageFormat* { return new Class; }), true)
