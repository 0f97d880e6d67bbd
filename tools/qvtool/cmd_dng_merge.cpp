// qvtool dng-merge: puts an XMP sidecar's packet into a DNG file in place through the metadata
// interface, as embedding a raw photo's sidecar does.
#include <CoreFoundation/CoreFoundation.h>

#include <sys/stat.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "Files.h"
#include "QVMetaDataSidecar.h"
#include "QVToolCommands.h"

namespace {
// A sidecar of exactly 16 MiB still passes, since the test below refuses only larger ones.
constexpr off_t kMaxSidecarBytes = 16 * 1024 * 1024;

// Loads the whole sidecar into memory, wraps it as CFData and hands it to the merge call with the
// DNG's URL; the exit status is 0 only when that call returns 0.
int RunDngMerge(const qvtool::Invocation& call) {
  const std::string& dng = call.arg(0);
  const std::string& sidecar = call.arg(1);
  // The smart pointer closes the file on every return path, and its deleter is not run when the
  // open gave null.
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> in(qvtool::OpenRegularFile(sidecar), &std::fclose);
  struct stat info {};
  if (!in || ::fstat(::fileno(in.get()), &info) != 0) {
    std::fprintf(stderr, "qvtool dng-merge: cannot read %s\n", sidecar.c_str());
    return 1;
  }
  const off_t size = info.st_size;
  // Tested before the cast to size_t, where a negative size would turn into a huge allocation.
  if (size <= 0 || size > kMaxSidecarBytes) {
    std::fprintf(stderr, "qvtool dng-merge: %s is empty or larger than 16 MiB\n", sidecar.c_str());
    return 1;
  }
  std::vector<UInt8> bytes(static_cast<size_t>(size));
  // Shrinks the buffer to what was really read, so a file cut short after fstat adds no trailing
  // zeros to the packet.
  bytes.resize(std::fread(bytes.data(), 1, bytes.size(), in.get()));
  CFDataRef packet = CFDataCreate(nullptr, bytes.data(), static_cast<CFIndex>(bytes.size()));
  CFURLRef url = CFURLCreateFromFileSystemRepresentation(nullptr, reinterpret_cast<const UInt8*>(dng.data()),
                                                         static_cast<CFIndex>(dng.size()), false);
  // 1002 stands in as the result when either object could not be made; the releases below are
  // guarded because CFRelease must not get null.
  const int result = packet && url ? QVMetaDataMergeDng(url, packet) : 1002;
  if (packet) CFRelease(packet);
  if (url) CFRelease(url);
  if (result != 0) {
    std::fprintf(stderr, "qvtool dng-merge: cannot merge into %s: %d\n", dng.c_str(), result);
    return 1;
  }
  return 0;
}
}  // namespace

QVTOOL_COMMAND("dng-merge", "FILE.dng SIDECAR.xmp",
               "Puts the XMP packet of SIDECAR.xmp into the DNG file FILE.dng in place (a complete copy replaces "
               "the file, with its permissions); everything else in the file stays as it was.",
               {}, 2, 2, RunDngMerge);
