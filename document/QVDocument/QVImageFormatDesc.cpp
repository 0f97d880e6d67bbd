// C interface of the format table: its lists, the descriptors' fields, and file names
// carrying the extension of a format.
#include "QVImageFormatDesc.h"

#include <CoreFoundation/CFURL.h>

#include "CImageFormatDesc.h"
#include "QVBase.h"
#include "QVFileMgr.h"
#include "QVGuard.h"

namespace {
// Gives C callers the format table, the fields of its descriptors and file names that fit a
// format. A descriptor handle carries a CBaseCore pointer, so Of restores that base first and only
// then casts down to CImageFormatDesc. The filtered lists run a test over the shared table, and
// the path function passes its last component through the file name function. Both naming
// functions can change the caller's type, so callers must save with the type they get back.
CImageFormatDesc* Of(QVImageFormatDescRef h) { return static_cast<CImageFormatDesc*>(reinterpret_cast<CBaseCore*>(h)); }

// A new array of the formats that pass the test, in table order.
template <class Test>
CFArrayRef FilteredCopy(Test test) {
  CFArrayRef table = CImageFormatDesc::GetDescs();
  CFMutableArrayRef result = CFArrayCreateMutable(nullptr, 0, QVUtilsGetArrayCallbacks());
  for (CFIndex i = 0; i < CFArrayGetCount(table); ++i) {
    // Array entries are CBaseCore pointers, the same form the handles have. The cast down serves
    // only the test, and the base pointer is what goes into the new array.
    auto* desc = static_cast<CBaseCore*>(const_cast<void*>(CFArrayGetValueAtIndex(table, i)));
    if (test(*static_cast<CImageFormatDesc*>(desc))) CFArrayAppendValue(result, desc);
  }
  return result;
}

// The extension a saved file of the type gets; 0 for a type that is not saved under its
// own extension.
const char* SaveExtension(QVImageFormatType type) {
  // The null answer for other types is what makes QVImageFormatCreateValidFileName fall back to
  // JPEG. A type added here must have an extension the writer's files can carry.
  switch (type) {
    case kQVImageFormatJPEG:
      return "jpg";
    case kQVImageFormatTIFF:
      return "tif";
    case kQVImageFormatPSD:
      return "psd";
    case kQVImageFormatJPEG2000:
      return "jpf";
    case kQVImageFormatPSB:
      return "psb";
    case kQVImageFormatPNG:
      return "png";
    case kQVImageFormatJLS:
      return "jls";
    default:
      return nullptr;
  }
}
}  // namespace

extern "C" {

// This and the next function answer the table itself, not a copy, whereas the two filtered
// functions below build a new array that the caller must release.
CFArrayRef QVImageFormatGetAll(void) { return CImageFormatDesc::GetDescs(); }
CFArrayRef QVImageFormatGetImageFormatDescs(void) { return CImageFormatDesc::GetDescs(); }

CFArrayRef QVImageFormatGetWriteDescsCopy(void) {
  return FilteredCopy([](const CImageFormatDesc& d) { return d.GetWrite(); });
}

CFArrayRef QVImageFormatGetExportDescsCopy(void) {
  return FilteredCopy([](const CImageFormatDesc& d) { return d.GetExport(); });
}

void QVImageFormatDescRetain(QVImageFormatDescRef desc) {
  QV_REQUIRE_ARG(desc, );
  Of(desc)->AddRef();
}

void QVImageFormatDescRelease(QVImageFormatDescRef desc) {
  QV_REQUIRE_ARG(desc, );
  Of(desc)->Release();
}

QVImageFormatType QVImageFormatDescGetType(QVImageFormatDescRef desc) {
  QV_REQUIRE_ARG(desc, kQVImageFormatUnknown);
  return Of(desc)->GetType();
}

CFArrayRef QVImageFormatDescGetExtensions(QVImageFormatDescRef desc) {
  QV_REQUIRE_ARG(desc, nullptr);
  return Of(desc)->GetExtensions();
}

bool QVImageFormatDescGetWrite(QVImageFormatDescRef desc) {
  QV_REQUIRE_ARG(desc, false);
  return Of(desc)->GetWrite();
}

bool QVImageFormatDescGetExport(QVImageFormatDescRef desc) {
  QV_REQUIRE_ARG(desc, false);
  return Of(desc)->GetExport();
}

bool QVImageFormatDescGetTransparency(QVImageFormatDescRef desc) {
  QV_REQUIRE_ARG(desc, false);
  return Of(desc)->GetTransparency();
}

CFStringRef QVImageFormatDescGetDisplayName(QVImageFormatDescRef desc) {
  QV_REQUIRE_ARG(desc, nullptr);
  return Of(desc)->GetDisplayName();
}

// A type without a descriptor is an ordinary question here and answers null without logging.
CFArrayRef QVImageFormatDescGetExtensionsByType(QVImageFormatType type) {
  CImageFormatDesc* desc = CImageFormatDesc::GetImageFormatDescWithType(type);
  return desc ? desc->GetExtensions() : nullptr;
}

// With TIFF as the type, "trip.png" becomes "trip.tif" and "trip.final" becomes "trip.final.tif".
// The caller owns the returned string.
CFStringRef QVImageFormatCreateValidFileName(CFStringRef name, QVImageFormatType* type) {
  QV_REQUIRE_ARG(name, nullptr);
  QV_REQUIRE_ARG(type, nullptr);
  CFMutableStringRef result = CFStringCreateMutableCopy(nullptr, 0, name);
  if (!result) return nullptr;
  // An extension is cut only when it names a known format (".final" stays in the name).
  CFRange dot = CFStringFind(name, CFSTR("."), kCFCompareBackwards);
  // The range is measured in name but applied to result, which works because result is still an
  // exact copy at this point.
  if (dot.location != kCFNotFound && CImageFormatDesc::GetTypeFromName(name) != kQVImageFormatUnknown)
    CFStringDelete(result, CFRangeMake(dot.location, CFStringGetLength(name) - dot.location));
  const char* ext = SaveExtension(*type);
  // A type that has no saving extension is switched to JPEG in the caller's variable too, so the
  // name and the type keep agreeing.
  if (!ext) {
    ext = "jpg";
    *type = kQVImageFormatJPEG;
  }
  CFStringAppendFormat(result, nullptr, CFSTR(".%s"), ext);
  return result;
}

// The type may already have been switched to JPEG when this returns null, since the name is made
// before the new URL.
CFURLRef QVImageFormatCreateValidPath(CFURLRef url, QVImageFormatType* type) {
  QV_REQUIRE_ARG(url, nullptr);
  QV_REQUIRE_ARG(type, nullptr);
  CFStringRef last = CFURLCopyLastPathComponent(url);
  if (!last) return nullptr;
  CFStringRef name = QVImageFormatCreateValidFileName(last, type);
  CFRelease(last);
  if (!name) return nullptr;
  CFURLRef result = QVFileMgrCreateCopyReplacingLastPathComponent(url, name, false);
  CFRelease(name);
  return result;
}

}  // extern "C"
