// libFuzzer target over the zip reader: open an archive from a file, walk and name
// its entries, read them, extract a few into a scratch folder and remove one entry.
#include <CoreFoundation/CoreFoundation.h>

#include <unistd.h>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "CBaseZipReader.h"
#include "QVZip.h"

namespace {

namespace fs = std::filesystem;

constexpr int kMaxEntries = 256;
constexpr int kMaxExtracted = 4;
constexpr uint64_t kMaxExtractSize = 1 << 20;
constexpr int64_t kMaxReadPerEntry = 4 << 20;  // bounds the time spent on zip bombs

const fs::path& Scratch() {
  static const fs::path dir = [] {
    std::string pattern = (fs::temp_directory_path() / "qvzip-fuzz-XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    return fs::path(pattern);
  }();
  return dir;
}

CFURLRef Url(const fs::path& path, bool folder) {
  std::string p = path.string();
  return CFURLCreateFromFileSystemRepresentation(kCFAllocatorDefault, reinterpret_cast<const UInt8*>(p.data()),
                                                 static_cast<CFIndex>(p.size()), folder);
}

void WriteInput(const fs::path& path, const uint8_t* data, size_t size) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) std::abort();
  if (size && std::fwrite(data, 1, size, f) != size) std::abort();
  std::fclose(f);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const fs::path archive = Scratch() / "input.zip";
  const fs::path target = Scratch() / "out";
  WriteInput(archive, data, size);
  std::error_code ec;
  fs::remove_all(target, ec);
  fs::create_directories(target);

  QVUnzipRef unzip = QVUnzipCreate();
  CFURLRef url = Url(archive, false);
  CFURLRef folder = Url(target, true);
  CFStringRef firstName = nullptr;
  if (QVUnzipOpen(unzip, url) == 0) {
    QVUnzipSetWriteLimit(unzip, kMaxExtractSize * 3 / 2);  // a few extractions pass it
    int entries = 0;
    int extracted = 0;
    for (int err = QVUnzipSetFirstFileCurrent(unzip); err == 0 && entries < kMaxEntries;
         err = QVUnzipSetNextFileCurrent(unzip), ++entries) {
      CFStringRef name = QVUnzipGetCurrentFileNameCopy(unzip);
      if (name && !firstName) firstName = static_cast<CFStringRef>(CFRetain(name));
      if (name) CFRelease(name);
      uint64_t declared = 0;
      QVUnzipCurrentFileUncompressedSize(unzip, &declared);
      char buffer[8192];
      int32_t count = 0;
      int64_t total = 0;
      while (total < kMaxReadPerEntry && QVUnzipReadCurrentFile(unzip, buffer, sizeof buffer, &count) == 0 && count > 0)
        total += count;
      if (declared <= kMaxExtractSize && extracted < kMaxExtracted) {
        QVUnzipExtractCurrentFileInto(unzip, folder);
        ++extracted;
      }
    }
    if (firstName) QVUnzipSetFileCurrent(unzip, firstName);
  }
  QVUnzipRelease(unzip);

  // Removing an entry copies the others with their extra fields.
  if (firstName) {
    CUnZipArchive reader;
    CFStringRef path = CFStringCreateWithFileSystemRepresentation(kCFAllocatorDefault, archive.c_str());
    if (path && reader.openArchive(path)) reader.deleteFromArchive(firstName);
    if (path) CFRelease(path);
    CFRelease(firstName);
  }
  // Nothing may appear beside the scratch folder's own two items.
  for (const auto& item : fs::directory_iterator(Scratch())) {
    std::string leaf = item.path().filename().string();
    if (leaf != "input.zip" && leaf != "out") std::abort();
  }
  CFRelease(url);
  CFRelease(folder);
  return 0;
}
