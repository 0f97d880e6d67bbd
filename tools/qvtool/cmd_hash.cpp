// qvtool md5 / crc32: digests of a file read in 1 MiB pieces and fed to the core's
// incremental MD5 and continued CRC-32, printed as md5sum and zlib print them.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "Files.h"
#include "QVToolCommands.h"
#include "QVUtilsHash.h"

namespace {

// Calls feed(bytes, count) for each piece of the file; false when it cannot be read.
template <class Feed>
bool ReadInPieces(const std::string& path, Feed&& feed) {
  std::FILE* f = qvtool::OpenRegularFile(path);
  if (!f) return false;
  std::vector<unsigned char> buffer(1 << 20);
  size_t n;
  while ((n = std::fread(buffer.data(), 1, buffer.size(), f)) > 0) feed(buffer.data(), n);
  const bool ok = !std::ferror(f);
  std::fclose(f);
  return ok;
}

int RunMD5(const qvtool::Invocation& call) {
  const qvtool::Args& args = call.args();
  _MD5 context;
  MD5Open(&context);
  if (!ReadInPieces(args[0], [&](const unsigned char* p, size_t n) { MD5Digest(&context, p, uint32_t(n)); })) {
    std::fprintf(stderr, "qvtool md5: cannot read %s: %s\n", args[0].c_str(), std::strerror(errno));
    return 1;
  }
  uint8_t digest[16];
  MD5Close(&context, digest);
  for (uint8_t b : digest) std::printf("%02x", b);
  std::printf("\n");
  return 0;
}

int RunCRC32(const qvtool::Invocation& call) {
  const qvtool::Args& args = call.args();
  uint32_t crc = 0;
  if (!ReadInPieces(args[0], [&](const unsigned char* p, size_t n) { crc = QVUtilsCRC32Std(crc, p, n); })) {
    std::fprintf(stderr, "qvtool crc32: cannot read %s: %s\n", args[0].c_str(), std::strerror(errno));
    return 1;
  }
  std::printf("%08x\n", crc);
  return 0;
}

}  // namespace

QVTOOL_COMMAND("md5", "FILE", "Prints the MD5 digest of FILE in hexadecimal, as md5sum does.", {}, 1, 1, RunMD5);
QVTOOL_COMMAND("crc32", "FILE", "Prints the CRC-32 of FILE (zlib's) as eight hexadecimal digits.", {}, 1, 1, RunCRC32);
