// A standard stream buffer over a core stream.
#include "StreamBufQVStream.h"

#include "QVBase.h"
#include "QVLog.h"

// Passes std::streambuf calls straight to a core stream, without a buffer of its own. fPosition
// follows the stream's position through reads, writes and peeks, and underflow relies on it to
// step back, so the stream must not be moved elsewhere while this object uses it. The start and
// length are taken when a stream is set.
StreamBufQVStream::StreamBufQVStream(bool write, QVStreamRef stream, QVProgressRef progress) : fWrite(write) {
  setStream(stream);
  setProgress(progress);
}

StreamBufQVStream::~StreamBufQVStream() {
  if (fStream) QVStreamRelease(fStream);
  if (fProgress) QVProgressRelease(fProgress);
}

void StreamBufQVStream::setStream(QVStreamRef stream) {
  if (stream) QVStreamRetain(stream);
  if (fStream) QVStreamRelease(fStream);
  fStream = stream;
  fLength = fStart = fPosition = 0;
  if (fStream) {
    QVStreamGetLength(fStream, &fLength);
    QVStreamGetPos(fStream, &fStart);
    fPosition = fStart;
  }
}

void StreamBufQVStream::setProgress(QVProgressRef progress) {
  if (progress) QVProgressRetain(progress);
  if (fProgress) QVProgressRelease(fProgress);
  fProgress = progress;
}

int StreamBufQVStream::resetToStart() {
  if (!fStream) return -1;
  int err = QVStreamSetPos(fStream, fStart);
  if (err == 0) fPosition = fStart;
  return err;
}

std::streamsize StreamBufQVStream::xsgetn(char* bytes, std::streamsize count) {
  if (!fStream || count <= 0) return 0;
  uint64_t got = 0;
  int err = QVStreamRead(fStream, bytes, uint64_t(count), &got);
  if (err && err != kQVResultCancelled) QVLog(CFSTR("StreamBufQVStream: read failed (%d).\n"), err);
  // Whatever the read reports as got is counted and returned, even with an error, so a partial
  // read keeps its bytes.
  fPosition += got;
  return std::streamsize(got);
}

StreamBufQVStream::int_type StreamBufQVStream::underflow() {
  if (!fStream) return traits_type::eof();
  unsigned char byte = 0;
  uint64_t got = 0;
  if (QVStreamRead(fStream, &byte, 1, &got) != 0 || got != 1) return traits_type::eof();
  // A peek must not consume: reading the byte moved the stream on by one, and this puts it back
  // where fPosition still is.
  if (QVStreamSetPos(fStream, fPosition) != 0) return traits_type::eof();
  // By way of char a byte of 0xFF becomes 255, which stays apart from the end-of-file value.
  return traits_type::to_int_type(char(byte));
}

StreamBufQVStream::int_type StreamBufQVStream::uflow() {
  if (!fStream) return traits_type::eof();
  unsigned char byte = 0;
  uint64_t got = 0;
  if (QVStreamRead(fStream, &byte, 1, &got) != 0 || got != 1) return traits_type::eof();
  ++fPosition;
  return traits_type::to_int_type(char(byte));
}

std::streamsize StreamBufQVStream::showmanyc() {
  // Measured against the length taken by setStream: 100 with the position at 40 gives 60.
  return fLength > fPosition ? std::streamsize(fLength - fPosition) : 0;
}

StreamBufQVStream::int_type StreamBufQVStream::overflow(int_type ch) {
  if (!fStream || traits_type::eq_int_type(ch, traits_type::eof())) return traits_type::eof();
  char byte = traits_type::to_char_type(ch);
  if (QVStreamWrite(fStream, &byte, 1) != 0) return traits_type::eof();
  ++fPosition;
  return ch;
}

std::streamsize StreamBufQVStream::xsputn(const char* bytes, std::streamsize count) {
  if (!fStream || count <= 0) return 0;
  if (QVStreamWrite(fStream, bytes, uint64_t(count)) != 0) return 0;
  fPosition += uint64_t(count);
  return count;
}
