// The container walks of the check before the raw readers: ISO boxes (CR3), TIFF directories
// (CR2, NEF, ARW, ORF, RW2, PEF, DNG ...), CIFF heaps (CRW), the RAF header's pointers and MRW
// blocks. Each answers whether every part lies inside its file and parent; nothing is kept.
#include "RawContainerCheck.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>

#include "QVDocumentTypes.h"
#include "QVFileMgr.h"
#include "QVLog.h"
#include "QVStructureLimits.h"

namespace {

constexpr int kContainerDamaged = kQVDocErrTiffRange;
constexpr uint32_t kContainerMaxDirectoryEntries = 4096;  // as the TIFF structure reader's

// Canon's metadata box (its children follow the 16-byte id). The preview box is left to the
// preview extractor, whose walk stops at a damaged box and keeps what it found before.
const uint8_t kContainerCanonMetadata[16] = {0x85, 0xc0, 0xb6, 0x87, 0x82, 0x0f, 0x11, 0xe0,
                                             0x81, 0x11, 0xf4, 0xce, 0x46, 0x2b, 0x6a, 0x48};

uint32_t ContainerBig32(const uint8_t* p) {
  return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}

class ContainerWalk {
 public:
  ContainerWalk(const RawContainerCheck::ReadAt& read, uint64_t length) : fRead(read), fLength(length) {}

  int Run() {
    uint8_t head[16] = {};
    if (fLength < sizeof head || !fRead(0, head, sizeof head)) return 0;  // too short for any container
    bool whole = true;
    if (std::memcmp(head + 4, "ftyp", 4) == 0) {
      whole = Boxes(0, fLength, 0);
    } else if ((head[0] == 'I' && head[1] == 'I') || (head[0] == 'M' && head[1] == 'M')) {
      fBig = head[0] == 'M';
      const uint16_t magic = Get16(head + 2);
      if (std::memcmp(head + 6, "HEAPCCDR", 8) == 0) {
        const uint32_t start = Get32(head + 2);
        whole = start <= fLength ? Heap(start, fLength - start, 0) : Fail("the CIFF heap starts past the file");
      } else if (magic == 43) {
        return 0;  // BigTIFF: no walker of ours reads it
      } else {
        whole = Chain(Get32(head + 4));
      }
    } else if (std::memcmp(head, "FUJIFILMCCD-RAW ", 16) == 0) {
      whole = Raf();
    } else if (std::memcmp(head, "\0MRM", 4) == 0) {
      whole = Mrw();
    }
    if (whole) return 0;
    QVLogUTF8("Raw container refused before the raw reader: %s\n", fWhy.c_str());
    return kContainerDamaged;
  }

 private:
  bool Fail(const char* format, ...) __attribute__((format(printf, 2, 3))) {
    char text[256];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    fWhy = text;
    return false;
  }
  bool Item() {
    return ++fItems <= uint64_t(kQVContainerMaxItems) || Fail("more than %d parts", int(kQVContainerMaxItems));
  }
  bool Depth(int depth) {
    return depth <= kQVContainerMaxDepth || Fail("parts nested deeper than %d", int(kQVContainerMaxDepth));
  }
  bool Bytes(uint64_t at, void* buffer, size_t n) {
    if (at > fLength || n > fLength - at || !fRead(at, buffer, n))
      return Fail("%zu bytes at %llu lie past the file's %llu", n, (unsigned long long)at, (unsigned long long)fLength);
    return true;
  }
  uint16_t Get16(const uint8_t* p) const { return fBig ? uint16_t(p[0] << 8 | p[1]) : uint16_t(p[1] << 8 | p[0]); }
  uint32_t Get32(const uint8_t* p) const {
    return fBig ? ContainerBig32(p) : uint32_t(p[3]) << 24 | uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
  }

  // ISO boxes from start to end; the containers the readers descend into are walked too.
  bool Boxes(uint64_t start, uint64_t end, int depth) {
    if (!Depth(depth)) return false;
    uint64_t at = start;
    while (at < end && end - at >= 8) {
      uint8_t head[16];
      if (!Bytes(at, head, 8) || !Item()) return false;
      const char type[5] = {char(head[4]), char(head[5]), char(head[6]), char(head[7]), 0};
      uint64_t size = ContainerBig32(head), header = 8;
      if (size == 1) {
        if (end - at < 16 || !Bytes(at + 8, head + 8, 8))
          return Fail("box '%s' at %llu has no room for its size", type, (unsigned long long)at);
        size = uint64_t(ContainerBig32(head + 8)) << 32 | ContainerBig32(head + 12);
        header = 16;
      } else if (size == 0) {
        size = end - at;
      }
      if (size < header)
        return Fail("box '%s' at %llu has a size of %llu", type, (unsigned long long)at, (unsigned long long)size);
      if (size > end - at)
        return Fail("box '%s' at %llu of %llu bytes runs past its parent's end at %llu", type, (unsigned long long)at,
                    (unsigned long long)size, (unsigned long long)end);
      uint64_t skip = 0;
      bool container = false;
      for (const char* name : {"moov", "trak", "mdia", "minf", "stbl", "dinf", "edts", "mvex", "moof", "traf"})
        container = container || std::strcmp(type, name) == 0;
      if (std::strcmp(type, "uuid") == 0 && size - header >= 16) {
        uint8_t id[16];
        if (!Bytes(at + header, id, 16)) return false;
        if (std::memcmp(id, kContainerCanonMetadata, 16) == 0) container = true, skip = 16;
      }
      if (container && !Boxes(at + header + skip, at + size, depth + 1)) return false;
      at += size;
    }
    return true;
  }

  // The chain of TIFF directories from the first offset. As in the TIFF structure reader, a chain
  // that leaves the file or comes back to a directory ends there; LibRaw reads a bounded number
  // of directories of a chain.
  bool Chain(uint64_t offset) {
    while (offset != 0 && offset < fLength && !fVisited.count(offset)) {
      uint64_t next = 0;
      if (!Directory(offset, 0, &next)) return false;
      offset = next;
    }
    return true;
  }

  bool Directory(uint64_t offset, int depth, uint64_t* outNext) {
    if (!Depth(depth) || !Item()) return false;
    if (!fVisited.insert(offset).second) return Fail("directory at %llu reached twice", (unsigned long long)offset);
    uint8_t countBytes[2];
    if (!Bytes(offset, countBytes, 2)) return false;
    const uint32_t count = Get16(countBytes);
    if (count > kContainerMaxDirectoryEntries)
      return Fail("directory at %llu has %u entries", (unsigned long long)offset, count);
    std::string entries(size_t(count) * 12 + 4, '\0');
    if (!Bytes(offset + 2, entries.data(), entries.size())) return false;
    const auto* p = reinterpret_cast<const uint8_t*>(entries.data());
    for (uint32_t i = 0; i < count; ++i, p += 12) {
      const uint16_t tag = Get16(p), type = Get16(p + 2);
      if (tag != 330 && tag != 34665 && tag != 34853 && tag != 40965) continue;
      if (type != 4 && type != 13) continue;  // pointers are LONG or IFD
      const uint32_t n = Get32(p + 4);
      if (n > uint32_t(kQVTiffMaxSubIFDs))
        return Fail("directory at %llu names %u sub-directories", (unsigned long long)offset, n);
      std::string pointers(size_t(n) * 4, '\0');
      if (n == 1)
        std::memcpy(pointers.data(), p + 8, 4);
      else if (n > 1 && !Bytes(Get32(p + 8), pointers.data(), pointers.size()))
        return false;
      for (uint32_t k = 0; k < n; ++k) {
        const uint32_t at = Get32(reinterpret_cast<const uint8_t*>(pointers.data()) + size_t(k) * 4);
        uint64_t ignored = 0;
        if (at != 0 && !Directory(at, depth + 1, &ignored)) return false;
      }
    }
    *outNext = Get32(p);
    return true;
  }

  // A CIFF heap: its table's offset in its last four bytes, then the table's records; records of
  // sub-heaps are walked too.
  bool Heap(uint64_t start, uint64_t length, int depth) {
    if (!Depth(depth) || !Item()) return false;
    uint8_t word[4];
    if (length < 4 || !Bytes(start + length - 4, word, 4))
      return Fail("CIFF heap at %llu has no table offset", (unsigned long long)start);
    const uint64_t table = Get32(word);
    uint8_t countBytes[2];
    if (table + 2 > length - 4 || !Bytes(start + table, countBytes, 2))
      return Fail("CIFF heap at %llu has its table past its end", (unsigned long long)start);
    const uint32_t count = Get16(countBytes);
    if (uint64_t(count) * 10 > length - 4 - table - 2)
      return Fail("CIFF heap at %llu has %u records past its end", (unsigned long long)start, count);
    std::string records(size_t(count) * 10, '\0');
    if (!Bytes(start + table + 2, records.data(), records.size())) return false;
    for (uint32_t i = 0; i < count; ++i) {
      const auto* r = reinterpret_cast<const uint8_t*>(records.data()) + size_t(i) * 10;
      const uint16_t type = Get16(r);
      if ((type & 0xc000) != 0) continue;  // the value lies in the record itself
      const uint64_t size = Get32(r + 2), offset = Get32(r + 6);
      if (offset > table || size > table - offset)
        return Fail("CIFF record %04x of heap %llu lies past the heap", type, (unsigned long long)start);
      const uint16_t kind = type & 0x3800;
      if ((kind == 0x2800 || kind == 0x3000) && !Heap(start + offset, size, depth + 1)) return false;
    }
    return true;
  }

  // RAF: the header's embedded JPEG, CFA header and CFA data lie inside the file.
  bool Raf() {
    uint8_t pointers[24];
    if (!Bytes(84, pointers, sizeof pointers)) return false;
    fBig = true;
    for (int i = 0; i < 3; ++i) {
      const uint64_t offset = Get32(pointers + i * 8), length = Get32(pointers + i * 8 + 4);
      if (offset > fLength || length > fLength - offset)
        return Fail("RAF part %d at %llu of %llu bytes lies past the file", i, (unsigned long long)offset,
                    (unsigned long long)length);
    }
    return true;
  }

  // MRW: the blocks of its header lie inside the header, and the header inside the file.
  bool Mrw() {
    fBig = true;
    uint8_t head[8];
    if (!Bytes(0, head, 8)) return false;
    const uint64_t end = 8 + uint64_t(Get32(head + 4));
    if (end > fLength) return Fail("MRW header of %llu bytes runs past the file", (unsigned long long)end);
    uint64_t at = 8;
    while (end - at >= 8) {
      if (!Bytes(at, head, 8) || !Item()) return false;
      const uint64_t size = Get32(head + 4);
      if (size > end - at - 8) return Fail("MRW block at %llu runs past the header", (unsigned long long)at);
      at += 8 + size;
    }
    return true;
  }

  const RawContainerCheck::ReadAt& fRead;
  uint64_t fLength;
  bool fBig = false;
  uint64_t fItems = 0;
  std::set<uint64_t> fVisited;
  std::string fWhy;
};

}  // namespace

int RawContainerCheck::Check(const ReadAt& read, uint64_t length) { return ContainerWalk(read, length).Run(); }

int RawContainerCheck::CheckBytes(const void* bytes, size_t length) {
  if (!bytes) return 0;
  const auto* data = static_cast<const uint8_t*>(bytes);
  return Check(
      [&](uint64_t offset, void* buffer, size_t n) {
        if (offset > length || n > length - offset) return false;
        std::memcpy(buffer, data + offset, n);
        return true;
      },
      length);
}

int RawContainerCheck::CheckFile(CFURLRef url) {
  char* path = url ? QVFileMgrGetFileSystemRepresentationUTF8Copy(url) : nullptr;
  if (!path) return 0;  // no file to check: the reader reports it
  // Only a regular file is read (a FIFO would block the read for ever); the reader reports
  // what it cannot open.
  int fd = -1;
  const int opened = QVFileMgrOpenRegularFile(path, O_RDONLY, 0, &fd);
  std::free(path);
  if (opened != 0) return 0;
  struct stat info {};
  int result = 0;
  if (::fstat(fd, &info) == 0) {
    result = Check(
        [fd](uint64_t offset, void* buffer, size_t n) {
          auto* out = static_cast<uint8_t*>(buffer);
          while (n > 0) {
            const ssize_t got = ::pread(fd, out, n, off_t(offset));
            if (got < 0 && errno == EINTR) continue;
            if (got <= 0) return false;
            out += got;
            offset += uint64_t(got);
            n -= size_t(got);
          }
          return true;
        },
        uint64_t(info.st_size));
  }
  ::close(fd);
  return result;
}
