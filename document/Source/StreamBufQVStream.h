// A standard stream buffer over a core stream, so that code written against std::streambuf
// reads from or writes to a file, memory or sub-stream of the framework.
#pragma once

#include <cstdint>
#include <streambuf>

#include "QVProgress.h"
#include "QVStream.h"

class StreamBufQVStream : public std::streambuf {
 public:
  StreamBufQVStream() = default;
  // Takes the stream's length and position now: the position is the start resetToStart
  // comes back to.
  StreamBufQVStream(bool write, QVStreamRef stream, QVProgressRef progress);
  ~StreamBufQVStream() override;
  StreamBufQVStream(const StreamBufQVStream&) = delete;
  StreamBufQVStream& operator=(const StreamBufQVStream&) = delete;

  // Retain the new object and release the old one; a new stream sets the start again.
  void setStream(QVStreamRef stream);
  void setProgress(QVProgressRef progress);
  // Seeks the stream back to the start; the stream's answer.
  int resetToStart();

  uint64_t position() const { return fPosition; }

 protected:
  std::streamsize xsgetn(char* bytes, std::streamsize count) override;
  int_type underflow() override;  // peek: the next byte, the position stays
  int_type uflow() override;      // take: the next byte, the position advances
  std::streamsize showmanyc() override;
  int_type overflow(int_type ch) override;
  std::streamsize xsputn(const char* bytes, std::streamsize count) override;

 private:
  QVStreamRef fStream = nullptr;
  QVProgressRef fProgress = nullptr;
  [[maybe_unused]] bool fWrite = false;  // made for writing; the stream decides what succeeds
  uint64_t fLength = 0;
  uint64_t fStart = 0;
  uint64_t fPosition = 0;
};
