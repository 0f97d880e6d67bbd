// The JPEG codec's reading and writing over a core stream (the library's source and
// destination), and the run-time binding of libjpeg that every JPEG read and write shares.
#pragma once

#include "QVStream.h"
#include "jpeg_glue.h"

// Binds libjpeg on first use; the outcome of the first attempt stands for the process.
// 0 with the functions, or -1 (logged once where it was detected) with none.
int JpegBindLibrary(const JpegGlueLibrary** outLibrary);

class ImageFormatJPEGDataSrc {
 public:
  explicit ImageFormatJPEGDataSrc(QVStreamRef stream);
  ~ImageFormatJPEGDataSrc();
  ImageFormatJPEGDataSrc(const ImageFormatJPEGDataSrc&) = delete;
  ImageFormatJPEGDataSrc& operator=(const ImageFormatJPEGDataSrc&) = delete;

  // The callbacks the bridge calls; they never throw.
  JpegGlueStream Callbacks();
  // The stream's own failure behind the last failed read or write (0 when none).
  int StreamError() const { return fStreamError; }

 private:
  static int Read(void* context, unsigned char* buffer, size_t capacity, size_t* count);
  static int Write(void* context, const unsigned char* bytes, size_t count);

  QVStreamRef fStream;
  int fStreamError = 0;
};
