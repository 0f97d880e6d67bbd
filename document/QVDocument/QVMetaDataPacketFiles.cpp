// TIFF and layered-document metadata written through the packet splice and a temporary file.
#include "QVMetaDataPacketFiles.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <fstream>
#include <iterator>
#include <string>

#include "CImageFormatTempFile.h"
#include "DocResultCodes.h"
#include "QVGuard.h"
#include "QVLog.h"
#include "QVMetaData.h"
#include "XmpPacketSplice.h"

namespace {

using XmpPacketSplice::Bytes;

std::string PathOf(CFURLRef url) {
  char path[PATH_MAX];
  if (!url || !CFURLGetFileSystemRepresentation(url, true, reinterpret_cast<UInt8*>(path), sizeof path)) return {};
  return path;
}

int ReadAll(const std::string& path, Bytes* out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return errno ? errno : EIO;
  out->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return in.bad() ? EIO : 0;
}

int WriteAll(int fd, const uint8_t* data, size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(fd, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    data += n;
    size -= size_t(n);
  }
  return 0;
}

// The packet to write: the metadata merged into the file's own packet, or made alone.
int NewPacket(const Bytes& old, QVMetaDataRef meta, Bytes* out) {
  CFDataRef packet = nullptr;
  int rc;
  if (old.empty()) {
    rc = QVMetaDataGetXMP(meta, &packet, 0);
  } else {
    CFDataRef held = CFDataCreate(kCFAllocatorDefault, old.data(), CFIndex(old.size()));
    if (!held) return kNoMemory;
    rc = QVMetaDataMergeXMP(held, meta, &packet);
    CFRelease(held);
  }
  if (rc == 0 && !packet) rc = kBadParam;
  if (rc == 0) {
    const UInt8* bytes = CFDataGetBytePtr(packet);
    out->assign(bytes, bytes + CFDataGetLength(packet));
  }
  if (packet) CFRelease(packet);
  return rc;
}

using Planner = int (*)(const Bytes&, const Bytes&, XmpPacketSplice::Plan*);

int WriteThrough(CFURLRef url, QVMetaDataRef meta, Planner plan) {
  if (!url) return Logged(kQVDocErrNoReaderOrDocument);
  QV_REQUIRE_ARG(meta, kQVResultBadParam);
  return QVGuard([&]() -> int {
    const std::string path = PathOf(url);
    if (path.empty()) return Logged(kQVDocErrNoReaderOrDocument);
    Bytes file;
    if (int rc = ReadAll(path, &file)) return Logged(rc);
    XmpPacketSplice::Plan found;
    if (int rc = plan(file, {}, &found)) return Logged(rc);
    Bytes packet;
    if (int rc = NewPacket(found.oldPacket, meta, &packet)) return Logged(rc);
    XmpPacketSplice::Plan splice;
    if (int rc = plan(file, packet, &splice)) return Logged(rc);

    // The old file stays until the new one is complete on the disk.
    CImageFormatTempFile temp;
    if (int rc = temp.Create(url)) return rc;
    const std::string tempPath = PathOf(temp.GetURL());
    const int fd = tempPath.empty() ? -1 : ::open(tempPath.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    if (fd < 0) return Logged(errno ? errno : EIO);
    int rc = 0;
    for (const XmpPacketSplice::Piece& piece : splice.pieces) {
      rc = piece.to == 0 ? WriteAll(fd, piece.owned.data(), piece.owned.size())
                         : WriteAll(fd, file.data() + piece.from, piece.to - piece.from);
      if (rc) break;
    }
    if (::close(fd) != 0 && rc == 0) rc = errno;
    if (rc == 0) rc = temp.Commit();
    return Logged(rc);
  });
}

}  // namespace

int QVMetaDataWriteTiff(CFURLRef url, QVMetaDataRef metaData) {
  return WriteThrough(url, metaData, XmpPacketSplice::PlanTiff);
}

int QVMetaDataWritePsd(CFURLRef url, QVMetaDataRef metaData) {
  return WriteThrough(url, metaData, XmpPacketSplice::PlanPsd);
}
