// The JPEG reader and writer: documents from and to JPEG files over libjpeg (bound at run
// time), with the embedded profile, EXIF, XMP and image resources; reduced-size decoding.
#pragma once

#include <CoreFoundation/CoreFoundation.h>

#include <cstdint>
#include <span>
#include <vector>

#include "CImageDoc.h"
#include "CImageFormat.h"
#include "QVProgress.h"
#include "QVStream.h"

struct JpegGlueDecoder;
struct JpegGlueEncoder;
struct JpegGlueLibrary;

class CImageFormatJPEG : public CImageFormat {
 public:
  CImageFormatJPEG();
  ~CImageFormatJPEG() override;

  // Keeps the stream, binds the library and opens the stream without caching. -1 when the
  // library cannot be bound.
  int Open(QVStreamRef stream) override;
  // A file stream for the URL and mode ("r" or "w").
  int Open(CFURLRef url, CFStringRef mode) override;
  int Close() override;
  // A new document (one reference) from the opened stream; none on failure.
  int CreateDoc(CImageDoc** outDoc) override;
  int SaveDoc(CImageDoc* doc) override;

  // The EXIF segments' data without their 6-byte name; none when the stream has none.
  static int ExtractExifFromJPEG(QVStreamRef stream, CFDataRef* outData);
  // Decodes the JPEG stream from offset into channels 0 to 2 of an existing image.
  static int ReadImage(QVStreamRef stream, uint64_t offset, QVImageRef image, QVProgressRef progress = nullptr);
  // Encodes channels 0 to 2 of an image as an RGB JPEG at the quality (72 dpi).
  static int SaveImage(QVImageRef image, int32_t quality, QVStreamRef stream, QVProgressRef progress = nullptr);

  // The scale denominator (1, 2, 4 or 8) that decodes an image of that size for a requested
  // preview size: halvings while both sides stay at least the request, at most three.
  static int ScaleForRequest(uint32_t width, uint32_t height, int32_t requestWidth, int32_t requestHeight);

 private:
  struct Segments;
  int ReadDoc(CImageDoc* doc);
  int ReadSegments(JpegGlueDecoder* decoder, CImageDoc* doc, Segments* segments);
  int DecodeRows(JpegGlueDecoder* decoder, QVImageRef image, const Segments& segments, int components,
                 bool adobeMarker, QVImageIOFlags flags);
  int WriteDoc(CImageDoc* doc);
  int WriteSegments(JpegGlueEncoder* encoder, CImageDoc* doc, bool cmyk);

  QVStreamRef fStream = nullptr;
  CFStringRef fFileName = nullptr;  // without extension
  const JpegGlueLibrary* fLibrary = nullptr;
  bool fNoEmbeddedProfile = true;
  int32_t fOrientation = 1;
};
