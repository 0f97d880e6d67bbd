// The JPEG 2000 reader and writer over OpenJPEG (linked): whole files in the JP2 format, and
// bare codestreams for single images inside other containers (the layered files' channel
// compression 202). Files carry pixels only: no profile, metadata, sidecar or orientation.
#pragma once

#include <CoreFoundation/CoreFoundation.h>

#include <cstdint>

#include "CImageDoc.h"
#include "CImageFormat.h"
#include "QVImage.h"
#include "QVStream.h"

class CImageFormatJPEG2000 : public CImageFormat {
 public:
  CImageFormatJPEG2000();
  ~CImageFormatJPEG2000() override;

  int Open(CFURLRef url, CFStringRef mode) override;
  int Open(QVStreamRef stream) override;
  int Close() override;
  // Decodes the whole stream as a JP2 file into a new one-layer document (one reference).
  int CreateDoc(CImageDoc** outDoc) override;
  // Encodes the first layer's image as a JP2 file.
  int SaveDoc(CImageDoc* doc) override;

  void SetQuality(int32_t quality) { fQuality = quality; }
  void SetNumThreads(int32_t count) { fThreads = count; }

  // A bare codestream of the image's first `planes` planes (all for 0) at the stream's position
  // (quality 100 is lossless); the stream is left at its end.
  static int SaveImage(QVImageRef image, QVStreamRef stream, int32_t quality = 100, int32_t threads = 1,
                       int32_t planes = 0);
  // Decodes the bare codestream of `length` bytes at the stream's position into the planes of
  // an existing image of the codestream's size, and leaves the stream at start + length.
  static int ReadImage(QVStreamRef stream, uint64_t length, QVImageRef image, int32_t threads = 1);
  // The same over memory: the codestream as new data (the caller releases it), and a
  // codestream of `size` bytes decoded into the image.
  static int EncodeImage(QVImageRef image, int32_t quality, CFDataRef* outData);
  static int DecodeImage(const void* bytes, size_t size, QVImageRef image);

  // The rate of the one quality layer written for a quality: 100 - quality below 100, else 1.
  static float RateForQuality(int32_t quality) { return quality < 100 ? float(100 - quality) : 1.0f; }

 private:
  int32_t fQuality = 100;
  int32_t fThreads = 1;
};
