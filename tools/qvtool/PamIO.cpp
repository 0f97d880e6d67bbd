// Binary Netpbm reading and writing: header parsing with every field checked, pixels mapped or
// read with one call, big-endian 16-bit samples turned to host order and back in place or in
// pieces on the way out.
#include "PamIO.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>
#include <sstream>
#include <utility>
#include <vector>

#include "ImageCommands.h"
#include "PamWriter.h"
#include "QVFileMgr.h"

namespace qvtool {

namespace {

// Bounds the arithmetic in ParsePamHeader: two sides of 2^20, 4 channels and 2 bytes a sample give
// at most 2^43, well within int64_t.
constexpr int64_t kMaxSide = 1 << 20;            // pixels per side
constexpr int64_t kMaxBytes = int64_t{1} << 34;  // pixel bytes of one image
// Also the size of OpenPam's stack buffer. A header, comments included, has to end within it.
constexpr size_t kHeaderLimit = 64 * 1024;       // bytes of header read before the pixels
constexpr size_t kHugePage = size_t{2} << 20;

struct Cursor {
  const uint8_t* p;
  const uint8_t* end;
  bool atEnd() const { return p >= end; }
};

// Skips white space and comments (from '#' to the end of the line).
void SkipSpace(Cursor& c) {
  while (!c.atEnd()) {
    if (*c.p == '#') {
      while (!c.atEnd() && *c.p != '\n') ++c.p;
    } else if (std::isspace(*c.p)) {
      // The newline that ends a comment is left for this branch, so a comment followed by more
      // space or another comment is skipped in the same loop.
      ++c.p;
    } else {
      break;
    }
  }
}

bool ReadNumber(Cursor& c, int64_t max, int64_t& value) {
  SkipSpace(c);
  if (c.atEnd() || !std::isdigit(*c.p)) return false;
  value = 0;
  while (!c.atEnd() && std::isdigit(*c.p)) {
    value = value * 10 + (*c.p - '0');
    // Checked after each digit, so value never grows past max * 10 + 9 and cannot overflow however
    // long the digit run is. On success the cursor rests on the first byte after the number, which
    // the caller may still need to check.
    if (value > max) return false;
    ++c.p;
  }
  return true;
}

bool ReadLine(Cursor& c, std::string& line) {
  if (c.atEnd()) return false;
  const uint8_t* start = c.p;
  while (!c.atEnd() && *c.p != '\n') ++c.p;
  line.assign(reinterpret_cast<const char*>(start), static_cast<size_t>(c.p - start));
  // Steps over the newline, which is not part of line. A last line without one is still returned;
  // the next call then reports the end.
  if (!c.atEnd()) ++c.p;
  return true;
}

bool ParseP7Header(Cursor& c, int64_t& w, int64_t& h, int64_t& depth, int64_t& maxval, std::string& tuple,
                   std::string& error) {
  // A field the header never sets stays at -1 and is turned down by the range checks in
  // ParsePamHeader.
  w = h = depth = maxval = -1;
  std::string line;
  for (int lines = 0; lines < 1000; ++lines) {
    if (!ReadLine(c, line)) break;
    const size_t hash = line.find('#');
    if (hash != std::string::npos) line.resize(hash);
    std::istringstream in(line);
    std::string key;
    if (!(in >> key)) continue;
    // ReadLine has already passed this line's newline, so the cursor now stands on the first
    // sample byte.
    if (key == "ENDHDR") return true;
    if (key == "TUPLTYPE") {
      std::string rest;
      std::getline(in >> std::ws, rest);
      // Repeated TUPLTYPE lines add up, joined by a space, while a repeated number field takes its
      // last value.
      tuple = tuple.empty() ? rest : tuple + " " + rest;
      continue;
    }
    int64_t* field = key == "WIDTH"    ? &w
                     : key == "HEIGHT" ? &h
                     : key == "DEPTH"  ? &depth
                     : key == "MAXVAL" ? &maxval
                                       : nullptr;
    if (!field) {
      error = "unknown header line '" + key + "'";
      return false;
    }
    std::string digits, extra;
    // Nine digits at most keep std::stoll from throwing and the value below 10^9. The digits-only
    // test also refuses signs, and a second word on the line is an error.
    if (!(in >> digits) || (in >> extra) || digits.size() > 9 ||
        !std::all_of(digits.begin(), digits.end(),
                     [](char ch) { return std::isdigit(static_cast<unsigned char>(ch)); })) {
      error = "bad value for " + key;
      return false;
    }
    *field = std::stoll(digits);
  }
  error = "header without ENDHDR (or longer than 64 KB)";
  return false;
}

// Swaps the bytes of count 16-bit samples in place (big endian to host order and back).
void SwapSamples(uint8_t* bytes, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    uint16_t v;
    // memcpy lets the samples start at an odd address, which a uint16_t pointer could not do.
    std::memcpy(&v, bytes + 2 * i, 2);
    v = static_cast<uint16_t>(v << 8 | v >> 8);
    std::memcpy(bytes + 2 * i, &v, 2);
  }
}

// Reads errno, so it has to be called before anything else can change it.
std::string Reason(const std::string& what, const std::string& path) {
  return what + " " + path + ": " + std::strerror(errno);
}

// Reads count bytes at offset, going on after short reads; false with errno set on failure or
// end of file.
bool ReadFully(int fd, uint8_t* to, size_t count, off_t offset) {
  while (count > 0) {
    // pread takes its own offset and leaves the descriptor's position alone. Each call asks for 1
    // GB at most, and the loop collects the rest.
    const ssize_t n = ::pread(fd, to, std::min<size_t>(count, size_t{1} << 30), offset);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // End of file sets no errno, so one is supplied for the message that Reason builds.
      if (n == 0) errno = EIO;
      return false;
    }
    to += n;
    offset += n;
    count -= static_cast<size_t>(n);
  }
  return true;
}

// Closes the descriptor when it goes out of scope.
struct FileCloser {
  int fd;
  ~FileCloser() {
    // -1 means nothing was opened. The readers declare the closer before calling OpenPam, so a
    // descriptor is also closed when the header is refused.
    if (fd >= 0) ::close(fd);
  }
};

}  // namespace

PixelMemory::~PixelMemory() { release(); }

// The assignment releases what this object holds first, so base_ has to be null by then.
PixelMemory::PixelMemory(PixelMemory&& other) noexcept { *this = std::move(other); }

PixelMemory& PixelMemory::operator=(PixelMemory&& other) noexcept {
  if (this != &other) {
    release();
    base_ = other.base_;
    length_ = other.length_;
    writable_ = other.writable_;
    // Emptying the source leaves one owner, so the mapping is unmapped once. Its address does not
    // change, and pointers into it stay valid.
    other.base_ = nullptr;
    other.length_ = 0;
  }
  return *this;
}

void PixelMemory::release() {
  if (base_) ::munmap(base_, length_);
  base_ = nullptr;
  length_ = 0;
}

bool PixelMemory::allocate(size_t bytes) {
  // The old pixels go first, so old and new never take memory together; after a failure the object
  // is empty.
  release();
  // mmap refuses a length of zero, so an empty request still maps one byte.
  const size_t length = std::max<size_t>(bytes, 1);
  void* at = ::mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (at == MAP_FAILED) return false;
  // Fewer first-touch faults for images: whole huge pages where the system allows them.
  if (length >= kHugePage) ::madvise(at, length, MADV_HUGEPAGE);
  base_ = static_cast<uint8_t*>(at);
  length_ = length;
  writable_ = true;
  return true;
}

bool PixelMemory::map(int fd, size_t bytes, bool writable) {
  release();
  // The mapping outlives the descriptor, which the caller may close afterwards. Being private, it
  // never carries writes back to the file.
  void* at = ::mmap(nullptr, bytes, PROT_READ, MAP_PRIVATE | MAP_POPULATE, fd, 0);
  if (at == MAP_FAILED) return false;
  // Made writable only once populated: populating a writable private mapping would copy
  // every page, where now only a page that is written is copied.
  if (writable && ::mprotect(at, bytes, PROT_READ | PROT_WRITE) != 0) {
    ::munmap(at, bytes);
    return false;
  }
  base_ = static_cast<uint8_t*>(at);
  length_ = bytes;
  writable_ = writable;
  return true;
}

bool PamImage::allocatePixels() {
  if (!memory.allocate(pixelBytes())) return false;
  pixels = memory.data();
  return true;
}

// The comparison is case-sensitive: "a.pam" matches and "a.PAM" does not.
bool IsPamPath(const std::string& path) { return path.size() >= 4 && path.compare(path.size() - 4, 4, ".pam") == 0; }

bool ParsePamHeader(const uint8_t* data, size_t size, PamImage& image, size_t& pixelOffset, uint64_t& required,
                    std::string& error) {
  Cursor c{data, data + size};
  // The size test comes first so that the three bytes exist before they are looked at.
  if (size < 3 || data[0] != 'P' || (data[1] != '5' && data[1] != '6' && data[1] != '7') || !std::isspace(data[2])) {
    error = "not a binary PGM, PPM or PAM file";
    return false;
  }
  const char kind = static_cast<char>(data[1]);
  c.p += 3;
  int64_t w = 0, h = 0, depth = 0, maxval = 0;
  std::string tuple;
  if (kind == '7') {
    if (!ParseP7Header(c, w, h, depth, maxval, tuple, error)) return false;
  } else {
    depth = kind == '5' ? 1 : 3;
    // ReadNumber lets a zero through; the range checks below catch it.
    if (!ReadNumber(c, kMaxSide, w) || !ReadNumber(c, kMaxSide, h) || !ReadNumber(c, 65535, maxval)) {
      error = "bad or missing width, height or maxval";
      return false;
    }
    // Exactly one white-space byte separates the header from the samples.
    if (c.atEnd() || !std::isspace(*c.p)) {
      error = "no separator after the header";
      return false;
    }
    // Skipping more would eat pixels, since a first sample of 10 or 32 looks just like white
    // space.
    ++c.p;
  }
  // P7 fields arrive here with only their digit count limited, so this is their first real range
  // check.
  if (w <= 0 || h <= 0 || w > kMaxSide || h > kMaxSide) {
    error = "width or height out of range (1 to " + std::to_string(kMaxSide) + ")";
    return false;
  }
  if (depth < 1 || depth > 4) {
    error = "channel count (DEPTH) must be 1 to 4";
    return false;
  }
  if (maxval < 1 || maxval > 65535) {
    error = "maxval must be 1 to 65535";
    return false;
  }
  std::string why;
  // Has to follow the side check, which keeps the product of w and h within 2^40.
  if (!WithinPixelLimit(w, h, why)) {
    error = "a " + std::to_string(w) + " x " + std::to_string(h) + " image " + why;
    return false;
  }
  // A maxval of 255 still takes one byte a sample; 256 takes two.
  const int64_t bps = maxval > 255 ? 2 : 1;
  const int64_t bytes = w * h * depth * bps;
  if (bytes > kMaxBytes) {
    error = "image larger than 16 GB";
    return false;
  }
  // The image's fields are set only once every check has passed, so a refused header leaves them
  // as they were and the casts cannot cut a value.
  image.width = static_cast<int32_t>(w);
  image.height = static_cast<int32_t>(h);
  image.channels = static_cast<int32_t>(depth);
  image.bytesPerSample = static_cast<int32_t>(bps);
  image.maxval = static_cast<uint32_t>(maxval);
  image.tupleType = tuple;
  pixelOffset = static_cast<size_t>(c.p - data);
  // The smallest file length that holds all pixels. For the header "P6 4 2 255" with single
  // separators, pixelOffset is 11, the pixels take 4 * 2 * 3 = 24 bytes and required is 35.
  required = pixelOffset + static_cast<uint64_t>(bytes);
  return true;
}

namespace {

// Opens the file and reads and checks its header; the descriptor stays open in file.
bool OpenPam(const std::string& path, int& fd, PamImage& image, size_t& offset, uint64_t& length, std::string& error) {
  // A FIFO or a device is refused before it could block the read.
  const int opened = QVFileMgrOpenRegularFile(path.c_str(), O_RDONLY, 0, &fd);
  if (opened == EINVAL || opened == EISDIR) {
    error = path + " is not a regular file";
    return false;
  }
  struct stat st;
  if (opened != 0 || ::fstat(fd, &st) != 0) {
    // The open reports its error as a return value and fstat through errno; both end up in errno
    // for Reason.
    errno = opened ? opened : errno;
    error = Reason("cannot open", path);
    return false;
  }
  length = static_cast<uint64_t>(st.st_size);
  uint8_t head[kHeaderLimit];
  // Asking for no more than the file has keeps a short file from looking like a read failure.
  const size_t headBytes = static_cast<size_t>(std::min<uint64_t>(length, kHeaderLimit));
  if (!ReadFully(fd, head, headBytes, 0)) {
    error = Reason("cannot read", path);
    return false;
  }
  uint64_t required = 0;
  if (!ParsePamHeader(head, headBytes, image, offset, required, error)) {
    error = path + ": " + error;
    return false;
  }
  // A longer file is accepted and its extra bytes are ignored. The subtraction in the message
  // cannot wrap, since offset lies within the bytes read.
  if (required > length) {
    error = path + ": pixel data shorter than the header promises (" + std::to_string(length - offset) + " of " +
            std::to_string(required - offset) + " bytes)";
    return false;
  }
  return true;
}

}  // namespace

bool ReadPamBands(const std::string& path, size_t bandBytes, PamImage& image, const PamBandSink& sink,
                  std::string& error) {
  FileCloser file{-1};
  size_t offset = 0;
  uint64_t length = 0;
  if (!OpenPam(path, file.fd, image, offset, length, error)) return false;
  const size_t rowBytes = image.rowBytes();
  // A row wider than bandBytes still gets a band of one row. With 1 MB bands and rows of 12000
  // bytes, 1048576 / 12000 gives 87 rows.
  const int32_t bandRows = static_cast<int32_t>(std::clamp<size_t>(bandBytes / rowBytes, 1, size_t(image.height)));
  std::vector<uint8_t> band;
  try {
    band.resize(rowBytes * size_t(bandRows));
  } catch (const std::bad_alloc&) {
    error = "no memory for a band of rows of " + path;
    return false;
  }
  for (int32_t y = 0; y < image.height; y += bandRows) {
    // The last band may be shorter: 100 rows in bands of 87 arrive as 87 and 13.
    const int32_t rows = std::min(bandRows, image.height - y);
    const size_t bytes = rowBytes * size_t(rows);
    if (!ReadFully(file.fd, band.data(), bytes, static_cast<off_t>(offset + rowBytes * size_t(y)))) {
      error = Reason("cannot read", path);
      return false;
    }
    if (image.bytesPerSample == 2) SwapSamples(band.data(), bytes / 2);
    // One buffer serves all bands, so the sink has to use or copy the samples before it returns.
    // Its false ends the read, with the reason it left in error.
    if (!sink(band.data(), y, rows, error)) return false;
  }
  return true;
}

bool ReadPam(const std::string& path, PamAccess access, PamImage& image, std::string& error) {
  FileCloser file{-1};
  size_t offset = 0;
  uint64_t length = 0;
  if (!OpenPam(path, file.fd, image, offset, length, error)) return false;
  const size_t bytes = image.pixelBytes();
  // Only 8-bit samples can be used straight from the file; 16-bit ones need their bytes swapped
  // and take the copying path below. kPrivate gets a writable mapping in which changed pages are
  // copied.
  if (access != PamAccess::kWritable && image.bytesPerSample == 1) {
    // mmap needs a page-aligned file offset, which the pixels rarely have, so the file is mapped
    // from its start and offset added to the address.
    if (!image.memory.map(file.fd, static_cast<size_t>(length), access == PamAccess::kPrivate)) {
      error = Reason("cannot map", path);
      return false;
    }
    image.pixels = image.memory.data() + offset;
    return true;
  }
  if (!image.allocatePixels()) {
    error = "no memory for the " + std::to_string(bytes >> 20) + " MB of pixels of " + path;
    return false;
  }
  if (!ReadFully(file.fd, image.pixels, bytes, static_cast<off_t>(offset))) {
    error = Reason("cannot read", path);
    return false;
  }
  // Done after the whole read, so pixels holds host-order samples on success.
  if (image.bytesPerSample == 2) SwapSamples(image.pixels, bytes / 2);
  return true;
}

bool WritePam(const std::string& path, const PamImage& image, bool forcePam, std::string& error) {
  if (!image.pixels) {
    error = "inconsistent image";
    return false;
  }
  PamWriter writer;
  // The chain stops at the first failure, so commit runs only after all pixels were written.
  return writer.begin(path, image, forcePam, error) && writer.write(image.pixels, image.pixelBytes(), error) &&
         writer.commit(error);
}

}  // namespace qvtool
