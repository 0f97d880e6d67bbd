// A standard stream buffer over the rows of an image: code written against std::streambuf
// reads or writes whole packed rows of a range of channels, one row per call.
#pragma once

#include <cstdint>
#include <streambuf>

#include "QVImage.h"
#include "QVProgress.h"

class StreamBufQVImage : public std::streambuf {
 public:
  StreamBufQVImage() = default;
  // write: rows go into the image; otherwise rows come out of it. lastChannel -1 is the last.
  StreamBufQVImage(bool write, QVImageRef image, int32_t firstChannel, int32_t lastChannel, QVProgressRef progress);
  ~StreamBufQVImage() override;
  StreamBufQVImage(const StreamBufQVImage&) = delete;
  StreamBufQVImage& operator=(const StreamBufQVImage&) = delete;

  void initialize(bool write, QVImageRef image, int32_t firstChannel, int32_t lastChannel, QVProgressRef progress);
  // Retain the new object and release the old one; setting the image recomputes the row size.
  void setImage(QVImageRef image);
  void setProgress(QVProgressRef progress);

  int64_t rowSize() const { return fRowSize; }
  int64_t total() const { return fTotal; }

 protected:
  std::streamsize xsputn(const char* bytes, std::streamsize count) override;
  std::streamsize xsgetn(char* bytes, std::streamsize count) override;

 private:
  int32_t ChannelCount() const;
  // The row the running total points at, or -1 past the last row or without an image.
  int32_t CurrentRow() const;
  // Writes row from `in`, or reads it into `out`; the image's answer.
  int TransferRow(int32_t row, const char* in, char* out);

  QVImageRef fImage = nullptr;
  QVProgressRef fProgress = nullptr;
  bool fWrite = false;
  int32_t fFirstChannel = 0;
  int32_t fLastChannel = -1;
  int64_t fRowSize = 0;
  int64_t fTotal = 0;
};
