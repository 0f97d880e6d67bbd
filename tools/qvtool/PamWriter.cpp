// Netpbm output by bands: the header, rows turned to file order (big-endian 16-bit samples, held
// to maxval) through one reused piece, and the file put in place only when it is whole.
#include "PamWriter.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "PamIO.h"

namespace qvtool {

namespace {

// Writes count bytes, going on after short writes; false with errno set.
bool WriteAll(int fd, const uint8_t* bytes, size_t count) {
  while (count > 0) {
    const ssize_t n = ::write(fd, bytes, std::min<size_t>(count, size_t{1} << 30));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (n == 0) errno = EIO;
      return false;
    }
    bytes += n;
    count -= static_cast<size_t>(n);
  }
  return true;
}

std::string HeaderFor(const PamImage& shape, bool forcePam) {
  if (!forcePam && (shape.channels == 1 || shape.channels == 3))
    return std::string(shape.channels == 1 ? "P5" : "P6") + "\n" + std::to_string(shape.width) + " " +
           std::to_string(shape.height) + "\n" + std::to_string(shape.maxval) + "\n";
  static const char* kTuples[] = {"GRAYSCALE", "GRAYSCALE_ALPHA", "RGB", "RGB_ALPHA"};
  const std::string tuple = shape.tupleType.empty() ? kTuples[shape.channels - 1] : shape.tupleType;
  return "P7\nWIDTH " + std::to_string(shape.width) + "\nHEIGHT " + std::to_string(shape.height) + "\nDEPTH " +
         std::to_string(shape.channels) + "\nMAXVAL " + std::to_string(shape.maxval) + "\nTUPLTYPE " + tuple +
         "\nENDHDR\n";
}

}  // namespace

PamWriter::~PamWriter() { abandon(); }

void PamWriter::abandon() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  if (!temp_.empty()) ::unlink(temp_.c_str());
  temp_.clear();
}

bool PamWriter::fail(const std::string& what, std::string& error) {
  error = what + ": " + std::strerror(errno);
  abandon();
  return false;
}

bool PamWriter::begin(const std::string& path, const PamImage& shape, bool forcePam, std::string& error) {
  abandon();
  if (shape.width <= 0 || shape.height <= 0 || shape.channels < 1 || shape.channels > 4 ||
      (shape.bytesPerSample != 1 && shape.bytesPerSample != 2) || shape.maxval < 1 || shape.maxval > 65535) {
    error = "inconsistent image";
    return false;
  }
  path_ = path;
  rowBytes_ = shape.rowBytes();
  expected_ = uint64_t{rowBytes_} * static_cast<uint64_t>(shape.height);
  written_ = 0;
  maxval_ = shape.maxval;
  bytesPerSample_ = shape.bytesPerSample;
  struct stat st;
  if (::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
    // A device or a pipe takes the bytes as they come; putting a file in its place would
    // destroy it (writing to /dev/null as root would replace the device).
    fd_ = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd_ < 0) return fail("cannot open " + path, error);
  } else {
    temp_ = path + ".XXXXXX";
    fd_ = ::mkstemp(temp_.data());
    if (fd_ < 0) {
      temp_.clear();
      return fail("cannot create a file beside " + path, error);
    }
    // mkstemp makes 0600; the image gets the modes the user's mask gives a new file.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    if (::fchmod(fd_, 0666 & ~mask) != 0) return fail("cannot set the modes of " + temp_, error);
  }
  const std::string header = HeaderFor(shape, forcePam);
  if (!WriteAll(fd_, reinterpret_cast<const uint8_t*>(header.data()), header.size()))
    return fail("cannot write " + (temp_.empty() ? path_ : temp_), error);
  return true;
}

bool PamWriter::write(const uint8_t* rows, size_t bytes, std::string& error) {
  if (fd_ < 0 || bytes % rowBytes_ != 0 || bytes > expected_ - written_) {
    error = "rows that do not fit the image";
    abandon();
    return false;
  }
  const std::string target = temp_.empty() ? path_ : temp_;
  if (bytesPerSample_ == 1 && maxval_ == 255) {
    if (!WriteAll(fd_, rows, bytes)) return fail("cannot write " + target, error);
    written_ += bytes;
    return true;
  }
  // Samples turned to file order (and held to maxval) a piece at a time.
  constexpr size_t kPiece = size_t{1} << 20;
  if (piece_.size() < kPiece) piece_.resize(kPiece);
  for (size_t at = 0; at < bytes; at += kPiece) {
    const size_t n = std::min(kPiece, bytes - at);
    uint8_t* piece = piece_.data();
    if (bytesPerSample_ == 2) {
      for (size_t i = 0; i < n; i += 2) {
        uint16_t v;
        std::memcpy(&v, rows + at + i, 2);
        v = static_cast<uint16_t>(std::min<uint32_t>(v, maxval_));
        piece[i] = static_cast<uint8_t>(v >> 8);
        piece[i + 1] = static_cast<uint8_t>(v);
      }
    } else {
      for (size_t i = 0; i < n; ++i) piece[i] = static_cast<uint8_t>(std::min<uint32_t>(rows[at + i], maxval_));
    }
    if (!WriteAll(fd_, piece, n)) return fail("cannot write " + target, error);
  }
  written_ += bytes;
  return true;
}

bool PamWriter::commit(std::string& error) {
  if (fd_ < 0 || written_ != expected_) {
    error = "the image's rows were not all written";
    abandon();
    return false;
  }
  const int fd = fd_;
  fd_ = -1;
  if (::close(fd) != 0) return fail("cannot write " + (temp_.empty() ? path_ : temp_), error);
  if (!temp_.empty() && std::rename(temp_.c_str(), path_.c_str()) != 0) return fail("cannot replace " + path_, error);
  temp_.clear();
  return true;
}

}  // namespace qvtool
