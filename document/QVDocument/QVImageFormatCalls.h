// What the image-format C interface's source files share: the objects behind its handles,
// the reading registration, and the step that removes an XMP sidecar after a save.
#pragma once

#include <CoreFoundation/CFURL.h>

#include <utility>

#include "CImageDoc.h"
#include "CImageFormat.h"
#include "CImageFormatOptions.h"
#include "ImageFormatFactory.h"
#include "QVGuard.h"
#include "QVImageFormat.h"

inline CImageFormatOptions* OptionsOf(QVImageFormatOptionsRef h) {
  return static_cast<CImageFormatOptions*>(reinterpret_cast<CBaseCore*>(h));
}
inline QVImageFormatOptionsRef OptionsRef(CImageFormatOptions* o) {
  return reinterpret_cast<QVImageFormatOptionsRef>(static_cast<CBaseCore*>(o));
}
inline CImageFormat* FormatOf(QVImageFormatRef h) { return reinterpret_cast<CImageFormat*>(h); }
inline CImageDoc* DocOf(QVDocRef h) { return reinterpret_cast<CImageDoc*>(h); }
inline QVDocRef DocRef(CImageDoc* o) { return reinterpret_cast<QVDocRef>(o); }

// Registers a file as being read by the calling thread for the scope's life.
class ImageFormatReadingScope {
 public:
  explicit ImageFormatReadingScope(CFURLRef url);
  ~ImageFormatReadingScope();
  ImageFormatReadingScope(const ImageFormatReadingScope&) = delete;
  ImageFormatReadingScope& operator=(const ImageFormatReadingScope&) = delete;

 private:
  CFURLRef fURL;
};

// Removes the XMP sidecar of an image file; 0 or the failure. Tests put their own in place.
using ImageFormatSidecarRemover = int (*)(CFURLRef imageURL);
ImageFormatSidecarRemover ImageFormatSetSidecarRemover(ImageFormatSidecarRemover remover);
int ImageFormatRemoveSidecar(CFURLRef imageURL);

// Reads a file again after the raw engine declined it (1068): the DNG library reader for
// ".dng", LibRaw for every other file; on success the options name the reader that read it.
int ImageFormatReadWithSecondReader(CFURLRef url, QVProgressRef progress, CImageFormatOptions* options,
                                    CImageDoc** outDoc);

// Saves a document as the type into a new memory block (the caller releases it); failures as
// QVImageFormatSaveDocToStream gives them.
int ImageFormatSaveDocToData(CImageDoc* doc, QVImageFormatType type, CImageFormatOptions* options, CFDataRef* outData);

// Runs a reader or writer call; an exception becomes 1001 (logged).
template <class F>
int ImageFormatCall(F&& body) {
  return QVGuard(std::forward<F>(body));
}
