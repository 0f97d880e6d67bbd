// Putting an XMP packet into an existing DNG: the packet is appended and the first directory's
// XMP entry pointed at it (a copy of the directory with the entry added when it had none); the
// result is written to a temporary file beside the original with its permissions, then renamed.
#include <CoreFoundation/CFData.h>
#include <CoreFoundation/CFURL.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "DngHandle.h"

namespace quendra {

namespace {
constexpr uint64_t kMaxMergeBytes = uint64_t{2} << 30;

struct Fd {
  int fd = -1;
  ~Fd() {
    if (fd >= 0) close(fd);
  }
};

int ReadWhole(const std::string& path, std::vector<uint8_t>* out, mode_t* mode) {
  Fd f{open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK)};
  if (f.fd < 0) return errno ? errno : 1003;
  struct stat st {};
  if (fstat(f.fd, &st) != 0) return errno;
  if (!S_ISREG(st.st_mode)) return 1005;
  if (static_cast<uint64_t>(st.st_size) > kMaxMergeBytes) return 1002;
  *mode = st.st_mode & 07777;
  out->resize(static_cast<size_t>(st.st_size));
  size_t done = 0;
  while (done < out->size()) {
    const ssize_t n = read(f.fd, out->data() + done, out->size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return n < 0 ? errno : 1006;
    done += static_cast<size_t>(n);
  }
  return 0;
}

int WriteReplacing(const std::string& path, const std::vector<uint8_t>& bytes, mode_t mode) {
  std::string temp = path + ".XXXXXX";
  Fd f{mkostemp(temp.data(), O_CLOEXEC)};
  if (f.fd < 0) return errno;
  int err = 0;
  size_t done = 0;
  while (!err && done < bytes.size()) {
    const ssize_t n = write(f.fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0)
      err = n < 0 ? errno : 1003;
    else
      done += static_cast<size_t>(n);
  }
  if (!err && fchmod(f.fd, mode) != 0) err = errno;
  if (!err && fsync(f.fd) != 0) err = errno;
  if (!err && rename(temp.c_str(), path.c_str()) != 0) err = errno;
  if (err) unlink(temp.c_str());
  return err;
}

class Patcher {
 public:
  Patcher(std::vector<uint8_t>& bytes, bool big) : fBytes(bytes), fBig(big) {}
  void Put16(size_t at, uint16_t v) {
    fBytes[at] = static_cast<uint8_t>(fBig ? v >> 8 : v);
    fBytes[at + 1] = static_cast<uint8_t>(fBig ? v : v >> 8);
  }
  void Put32(size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i)
      fBytes[at + static_cast<size_t>(i)] = static_cast<uint8_t>(v >> (fBig ? 24 - 8 * i : 8 * i));
  }
  // The 12 bytes of an entry pointing at `count` bytes at `offset` (inline when they fit).
  void Entry(size_t at, uint16_t tag, uint16_t type, uint32_t count, uint32_t offset, const uint8_t* inlineBytes) {
    Put16(at, tag);
    Put16(at + 2, type);
    Put32(at + 4, count);
    if (count <= 4) {
      for (size_t i = 0; i < 4; ++i) fBytes[at + 8 + i] = i < count ? inlineBytes[i] : 0;
    } else {
      Put32(at + 8, offset);
    }
  }

 private:
  std::vector<uint8_t>& fBytes;
  bool fBig;
};
}  // namespace

int DngMerge(CFURLRef file, CFDataRef xmp) {
  char path[PATH_MAX];
  if (!CFURLGetFileSystemRepresentation(file, true, reinterpret_cast<UInt8*>(path), sizeof path)) return 1005;
  char real[PATH_MAX];
  if (!realpath(path, real)) return errno;  // a link is followed to the file it names
  const CFIndex packetLength = CFDataGetLength(xmp);
  if (packetLength <= 0) return 1005;
  std::vector<uint8_t> bytes;
  mode_t mode = 0600;
  if (int err = ReadWhole(real, &bytes, &mode)) return err;

  TiffReader r(bytes.data(), bytes.size());
  if (!r.ParseHeader()) return 1006;
  const uint32_t first = r.FirstDirectory();
  TiffDirectory ifd0;
  uint32_t next = 0;
  if (!r.ReadDirectory(first, &ifd0, &next) || !ifd0.count(kTagDNGVersion)) return 1006;
  // The directory's entries as they stand, read before the data grows (the reader holds its bytes).
  const uint16_t count = r.U16(first);
  std::vector<std::array<uint8_t, 12>> entries(count);
  std::vector<uint16_t> tags(count);
  for (uint16_t i = 0; i < count; ++i) {
    const size_t at = first + 2 + size_t{i} * 12;
    std::copy(bytes.begin() + static_cast<std::ptrdiff_t>(at), bytes.begin() + static_cast<std::ptrdiff_t>(at + 12),
              entries[i].begin());
    tags[i] = r.U16(at);
  }
  const bool big = r.BigEndian();

  if (bytes.size() & 1) bytes.push_back(0);
  const uint64_t packetAt = bytes.size();
  if (packetAt + static_cast<uint64_t>(packetLength) + 2 + (uint64_t{count} + 1) * 12 + 8 > 0xFFFFFFF0u) return 1002;
  const uint8_t* packet = CFDataGetBytePtr(xmp);
  bytes.insert(bytes.end(), packet, packet + packetLength);
  Patcher patch(bytes, big);
  const auto length = static_cast<uint32_t>(packetLength);

  // An XMP entry is pointed at the new packet where it stands.
  for (uint16_t i = 0; i < count; ++i) {
    if (tags[i] != kTagXMP) continue;
    patch.Entry(first + 2 + size_t{i} * 12, kTagXMP, kTiffByte, length, static_cast<uint32_t>(packetAt), packet);
    return WriteReplacing(real, bytes, mode);
  }

  // No entry: a copy of the directory with one more entry, in tag order, becomes the first.
  if (bytes.size() & 1) bytes.push_back(0);
  const size_t copyAt = bytes.size();
  bytes.resize(copyAt + 2 + (size_t{count} + 1) * 12 + 4, 0);
  patch.Put16(copyAt, static_cast<uint16_t>(count + 1));
  size_t out = copyAt + 2;
  bool placed = false;
  for (uint16_t i = 0; i < count; ++i) {
    if (!placed && tags[i] > kTagXMP) {
      patch.Entry(out, kTagXMP, kTiffByte, length, static_cast<uint32_t>(packetAt), packet);
      out += 12;
      placed = true;
    }
    std::copy(entries[i].begin(), entries[i].end(), bytes.begin() + static_cast<std::ptrdiff_t>(out));
    out += 12;
  }
  if (!placed) {
    patch.Entry(out, kTagXMP, kTiffByte, length, static_cast<uint32_t>(packetAt), packet);
    out += 12;
  }
  patch.Put32(out, next);
  patch.Put32(4, static_cast<uint32_t>(copyAt));
  return WriteReplacing(real, bytes, mode);
}

}  // namespace quendra
