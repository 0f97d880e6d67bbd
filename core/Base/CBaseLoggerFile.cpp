// Log file sink: size check and open at start-up, one flushed UTF-8 write per line.
#include "CBaseLoggerFile.h"

#include <sys/stat.h>

#include <climits>
#include <new>
#include <vector>

#include "CBaseStreamFile.h"

CBaseLoggerFile::CBaseLoggerFile() : fStream(new CBaseStreamFile()) {
  // The log is the user's private record: 0600, never written through a symbolic link.
  fStream->SetPrivate(true);
}

CBaseLoggerFile::~CBaseLoggerFile() { fStream->Release(); }

void CBaseLoggerFile::SetPath(CFURLRef url) { fStream->SetPath(url); }

int CBaseLoggerFile::Startup() {
  CFURLRef url = fStream->GetPath();
  if (!url) return kQVResultBadParam;
  char path[PATH_MAX] = {};
  if (!CFURLGetFileSystemRepresentation(url, true, reinterpret_cast<UInt8*>(path), sizeof path))
    return kQVResultBadParam;
  struct stat info {};
  int64_t size = lstat(path, &info) == 0 ? static_cast<int64_t>(info.st_size) : 0;  // missing: empty
  fStream->SetMode(size > fRestartSize ? CFSTR("w") : CFSTR("a"));
  return fStream->Open();
}

void CBaseLoggerFile::Log(CFStringRef line) {
  // Called under the log manager's lock; a line that cannot be written is dropped, and
  // nothing here logs (that would come back to this sink).
  if (!line || !fStream->IsOpen()) return;
  try {
    CFIndex length = CFStringGetLength(line);
    CFIndex size = 0;
    CFStringGetBytes(line, CFRangeMake(0, length), kCFStringEncodingUTF8, 0, false, nullptr, 0, &size);
    if (size <= 0) return;
    std::vector<UInt8> bytes(static_cast<size_t>(size));
    CFStringGetBytes(line, CFRangeMake(0, length), kCFStringEncodingUTF8, 0, false, bytes.data(), size, &size);
    uint64_t count = static_cast<uint64_t>(size);
    fStream->WriteChunk(bytes.data(), &count);
    fStream->Flush();
  } catch (const std::bad_alloc&) {
  }
}

void CBaseLoggerFile::Shutdown() { fStream->Close(); }
