// The factory: routing a type or a file to a reader or writer, and the table of the makers
// that the format classes register.
#include "ImageFormatFactory.h"

#include <array>
#include <atomic>
#include <mutex>

#include "CImageFormat.h"
#include "CImageFormatLumora.h"
#include "CImageFormatOptions.h"
#include "QVFileMgr.h"
#include "QVImageFormat.h"
#include "QVLog.h"

namespace {
// Turns a format type, or a file's URL and normalized extension, into one reader or writer object.
// ChooseReader first picks a kind and makes nothing; ImageFormatFactory::Make then runs the maker
// registered for that kind. CreateFromType and CreateFromFile both pass through
// CreateFromTypeImpl, which also reports the chosen implementation back. A DNG extension outranks
// the type, and camera raw has its own branch that may ask the raw engine. The maker table is
// shared behind a mutex, and a kind must be registered before it is asked for, or the answer is
// null.
std::mutex& MakersMutex() {
  static std::mutex m;
  return m;
}
// A function-local static, so a registration running during static initialization finds the table
// built whatever the order of the source files. It starts with null makers, and a null slot means
// the kind is not served.
std::array<ImageFormatMaker, static_cast<size_t>(ImageFormatKind::Count)>& Makers() {
  static std::array<ImageFormatMaker, static_cast<size_t>(ImageFormatKind::Count)> makers{};
  return makers;
}

bool IsDNGExtension(CFStringRef extension) {
  return extension && CFStringCompare(extension, CFSTR("dng"), kCFCompareCaseInsensitive) == kCFCompareEqualTo;
}

bool NonEmpty(CFStringRef s) { return s && CFStringGetLength(s) > 0; }

// The raw branch: by the implementation the caller wants, or by the raw engine's answer.
ImageFormatChoice ChooseRawReader(CFURLRef url, QVImageFormatImplementation implementation,
                                  CImageFormatOptions* options, const ImageFormatProbes& probes) {
  ImageFormatChoice choice;
  choice.implementation = implementation;
  // The kind stays None here, so Make answers null, while the value asked for is still reported
  // back unchanged.
  if (implementation > kQVImageFormatImplementationRawEngine) return choice;
  if (implementation == kQVImageFormatImplementationLibRaw) {
    choice.kind = ImageFormatKind::LibRaw;
    return choice;
  }
  if (implementation == kQVImageFormatImplementationSystem) {
    choice.kind = ImageFormatKind::SystemDecoder;
    return choice;
  }
  // What is left, a request for the raw engine included, depends on the support probe, so asking
  // for the raw engine can still end in LibRaw.
  bool supported = false;
  int err;
  CFStringRef make = options ? options->GetCameraMake() : nullptr;
  CFStringRef model = options ? options->GetCameraModel() : nullptr;
  // Both names are needed to ask by name; a make without a model, or null options, falls back to
  // asking by file.
  if (NonEmpty(make) && NonEmpty(model))
    err = probes.isCameraSupportedByName(make, model, &supported);
  else
    err = probes.isCameraSupportedByFile(url, &supported);
  if (err) {
    // A cancelled probe is not logged, but like a failed one it counts as unsupported and leads to
    // LibRaw.
    if (err != kQVResultCancelled) QV_LOG_EVENT(err);
    supported = false;
  }
  if (supported) {
    choice.kind = ImageFormatKind::RawEngine;
    choice.implementation = kQVImageFormatImplementationRawEngine;
    return choice;
  }
  choice.kind = ImageFormatKind::LibRaw;
  choice.implementation = kQVImageFormatImplementationLibRaw;
  // Only a file counts as failed over; a choice made from a type alone takes LibRaw without the
  // flag or the log line.
  if (url) {
    choice.failedOverToLibRaw = true;
    QVLog(CFSTR("Failing over to LibRaw for %@.\n"), CFURLGetString(url));
  }
  return choice;
}
}  // namespace

const ImageFormatProbes& DefaultImageFormatProbes() {
  // The initializers follow the field order of ImageFormatProbes. The lambdas capture nothing, so
  // they convert to plain function pointers, and their parameters pick the overload of
  // IsCameraSupported.
  static const ImageFormatProbes probes{
      QVImageFormatIsDNGRaw, QVImageFormatIsTiffRaw,
      [](CFURLRef url, bool* supported) { return CImageFormatLumora::IsCameraSupported(url, supported); },
      [](CFStringRef make, CFStringRef model, bool* supported) {
        return CImageFormatLumora::IsCameraSupported(make, model, supported);
      }};
  return probes;
}

namespace {
// Null stands for the defaults. The pointer is stored, not the struct behind it, so replacement
// probes must outlive their use.
std::atomic<const ImageFormatProbes*> gProbes{nullptr};
}

// Answers null when the defaults were in place, so passing the answer back in restores the earlier
// state in either case.
const ImageFormatProbes* SetImageFormatProbes(const ImageFormatProbes* probes) { return gProbes.exchange(probes); }

ImageFormatChoice ChooseReader(QVImageFormatType type, CFURLRef url, CFStringRef extension,
                               QVImageFormatImplementation implementation, CImageFormatOptions* options,
                               const ImageFormatProbes& probes) {
  ImageFormatChoice choice;
  choice.implementation = implementation;

  // Tested before the type and the wanted implementation: a "dng" file typed as TIFF with LibRaw
  // wanted still gets the DNG reader or the raw engine.
  if (IsDNGExtension(extension)) {
    bool raw = false;
    int err = probes.isDNGRaw(url, &raw);
    if (err && err != kQVResultCancelled) QV_LOG_EVENT(err);
    // The raw engine is taken only on a clear yes; an error or a cancellation goes to the DNG
    // reader.
    if (err || !raw) {
      choice.kind = ImageFormatKind::DNG;
      choice.implementation = kQVImageFormatImplementationDNG;
    } else {
      choice.kind = ImageFormatKind::RawEngine;
      choice.implementation = kQVImageFormatImplementationRawEngine;
    }
    return choice;
  }

  // Only a file can be probed for raw content; a TIFF type without a URL reaches the switch below
  // and gets the plain TIFF kind.
  if (type == kQVImageFormatTIFF && url) {
    if (probes.isTiffRaw(url)) return ChooseRawReader(url, implementation, options, probes);
    choice.kind = ImageFormatKind::TIFF;
    return choice;
  }

  switch (type) {
    case kQVImageFormatJPEG:
      choice.kind = ImageFormatKind::JPEG;
      break;
    case kQVImageFormatTIFF:
      choice.kind = ImageFormatKind::TIFF;
      break;
    case kQVImageFormatPSD:
      choice.kind = ImageFormatKind::Photoshop;
      break;
    case kQVImageFormatRaw:
      return ChooseRawReader(url, implementation, options, probes);
    case kQVImageFormatJPEG2000:
      choice.kind = ImageFormatKind::JPEG2000;
      break;
    // Shares the Photoshop kind with PSD; objectType is what tells them apart, as Make passes it
    // to SetType.
    case kQVImageFormatPSB:
      choice.kind = ImageFormatKind::Photoshop;
      choice.objectType = kQVImageFormatPSB;
      break;
    case kQVImageFormatPNG:
      choice.kind = ImageFormatKind::PNG;
      break;
    case kQVImageFormatDNG:
      choice.kind = ImageFormatKind::DNG;
      break;
    case kQVImageFormatQVPhoto:
      choice.kind = ImageFormatKind::QVPhoto;
      break;
    case kQVImageFormatHEIC:
      choice.kind = ImageFormatKind::HEIC;
      break;
    default:
      break;  // 0, 1 and 12 (a descriptor without a codec)
  }
  return choice;
}

namespace ImageFormatFactory {
// The swap happens under one lock, so the maker answered is exactly the one replaced. The kind is
// used as an index and must be below Count; a null maker takes the kind out of service.
ImageFormatMaker Register(ImageFormatKind kind, ImageFormatMaker maker) {
  std::lock_guard<std::mutex> lock(MakersMutex());
  auto& slot = Makers()[static_cast<size_t>(kind)];
  ImageFormatMaker old = slot;
  slot = maker;
  return old;
}

ImageFormatMaker GetMaker(ImageFormatKind kind) {
  std::lock_guard<std::mutex> lock(MakersMutex());
  return Makers()[static_cast<size_t>(kind)];
}

CImageFormat* Make(const ImageFormatChoice& choice) {
  if (choice.kind == ImageFormatKind::None) return nullptr;
  // GetMaker has released the lock by the time the maker runs, so a maker may itself use the table
  // without deadlock.
  ImageFormatMaker maker = GetMaker(choice.kind);
  if (!maker) return nullptr;
  CImageFormat* format = maker();
  // A zero objectType leaves the type the maker gave the object.
  if (format && choice.objectType) format->SetType(choice.objectType);
  return format;
}
}  // namespace ImageFormatFactory

// The implementation pointer works both ways: the wish goes in and the choice comes out. Null
// means no preference and no report.
CImageFormat* CImageFormat::CreateFromTypeImpl(QVImageFormatType type, CFURLRef url, CFStringRef extension,
                                               QVImageFormatImplementation* implementation,
                                               CImageFormatOptions* options) {
  QVImageFormatImplementation wanted = implementation ? *implementation : kQVImageFormatImplementationAny;
  // Loaded once, so the null test and the use below see the same pointer even if the probes are
  // swapped meanwhile.
  const ImageFormatProbes* probes = gProbes.load();
  ImageFormatChoice choice =
      ChooseReader(type, url, extension, wanted, options, probes ? *probes : DefaultImageFormatProbes());
  // Stored before the object is made, so the caller learns the choice even when the result is
  // null.
  if (implementation) *implementation = choice.implementation;
  return ImageFormatFactory::Make(choice);
}

CImageFormat* CImageFormat::CreateFromType(QVImageFormatType type, QVImageFormatImplementation* implementation,
                                           CImageFormatOptions* options) {
  return CreateFromTypeImpl(type, nullptr, nullptr, implementation, options);
}

CImageFormat* CImageFormat::CreateFromFile(CFURLRef url, QVImageFormatImplementation* implementation,
                                           CImageFormatOptions* options) {
  if (!url) return nullptr;
  CFStringRef extension = QVFileMgrGetNormalizedExtCopy(url);
  if (!extension) return nullptr;
  // An empty extension answers null without any routing, and the caller's implementation stays
  // untouched.
  CImageFormat* format = nullptr;
  if (CFStringGetLength(extension) > 0)
    format = CreateFromTypeImpl(GetTypeFromPath(url), url, extension, implementation, options);
  // Routing borrows the extension, so it is released only afterwards, on the path that made
  // nothing too.
  CFRelease(extension);
  if (format) format->SetFilePath(url);
  return format;
}
