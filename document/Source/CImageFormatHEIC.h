// The HEIC and HEIF reader over libheif (bound at run time by the first reader made): the primary image into a
// one-layer RGB document, with its EXIF block, embedded colour profile and first thumbnail. Read only.
#pragma once

#include <CoreFoundation/CoreFoundation.h>

#include <cstdint>

#include "CImageDoc.h"
#include "CImageFormat.h"
#include "QVImage.h"
#include "QVStream.h"

struct heif_context;
struct heif_image_handle;
struct heif_reader;

class CImageFormatHEIC : public CImageFormat {
 public:
  CImageFormatHEIC();
  ~CImageFormatHEIC() override;

  // Reads the file through a file stream, whatever the mode ("r" is always used).
  int Open(CFURLRef url, CFStringRef mode) override;
  // Holds and opens the stream and has libheif read the container through it (1003 when
  // libheif refuses it). Each side of an image is bounded by the process's pixel limit. The
  // coded sizes are checked here too: where a picture or canvas is larger than its item's stored
  // size (1003) or beyond the pixel limit (1002), the metadata stays readable and no decode runs.
  int Open(QVStreamRef stream) override;
  // Nothing to do: the stream stays open for libheif until the reader is destroyed.
  int Close() override;
  // The primary image as a new document (one reference, the caller's); a container without
  // images gives an empty document. The pixel count is checked before anything is decoded.
  int CreateDoc(CImageDoc** outDoc) override;
  // Writing is not offered: always 1025.
  int SaveDoc(CImageDoc* doc) override;

  // Whether an image of width x height still has to be turned for the orientation: 3 always;
  // 6 and 8 only while it is wider than tall (the decoder has not turned it); others never.
  static bool ImageNeedsOrientationApplied(int32_t width, int32_t height, int32_t orientation);

 private:
  int ReadPrimary(heif_image_handle* handle, CImageDoc* doc, CFStringRef layerName);
  int LoadExif(heif_image_handle* handle, CImageDoc* doc);
  void LoadColorProfile(heif_image_handle* handle, CImageDoc* doc);
  int LoadThumbnail(heif_image_handle* handle, CImageDoc* doc);
  int ReadPixels(heif_image_handle* handle, CImageDoc* doc, CFStringRef layerName);

  heif_context* fContext = nullptr;
  heif_reader* fReader = nullptr;
  uint64_t fLength = 0;    // the stream's length once opened
  int fDecodeRefusal = 0;  // set when the file's coded sizes are refused: what every decode gives
};
