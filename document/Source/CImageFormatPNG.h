// The PNG reader and writer over libpng (bound at run time): a file or stream into a one-layer
// document with an alpha plane, and the first layer of a gray or RGB document into a PNG. PNG
// carries no metadata here: a document's metadata comes from its XMP sidecar, which a save keeps.
#pragma once

#include <CoreFoundation/CoreFoundation.h>

#include "CImageDoc.h"
#include "CImageFormat.h"
#include "QVStream.h"

struct PngGlueLibrary;

class CImageFormatPNG : public CImageFormat {
 public:
  CImageFormatPNG();
  ~CImageFormatPNG() override;

  // A file stream for the URL and mode ("r" or "w"), opened through Open(stream).
  int Open(CFURLRef url, CFStringRef mode) override;
  // Keeps the stream, binds the library (-1 when it cannot be bound) and opens the stream.
  int Open(QVStreamRef stream) override;
  int Close() override;
  // A new document (one reference) from the opened stream; none on failure. Any libpng error
  // answers -1.
  int CreateDoc(CImageDoc** outDoc) override;
  int SaveDoc(CImageDoc* doc) override;

  // Pixels per metre of a document density (unit 1 per inch, 2 per centimetre); 0 for other
  // units, where no density is written.
  static uint32_t PixelsPerMetre(int32_t densityUnit, double density);

 private:
  int ReadDoc(CImageDoc* doc);

  const PngGlueLibrary* fLibrary = nullptr;
  CFStringRef fFileName = nullptr;  // without extension
};
