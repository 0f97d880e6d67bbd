// File streams: fopen modes (always binary) over regular files only, positioned reads and
// writes that report errno, copies that reopen the same file, and private (0600, no symlink)
// creation for logs.
#include "CBaseStreamFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <string>

#include "BaseFD.h"
#include "QVLog.h"

namespace {

// The mode as UTF-8 (at most 31 bytes) with "b" added when it has none; empty on failure.
std::string BinaryMode(CFStringRef mode) {
  char text[32] = {};
  if (!mode || !CFStringGetCString(mode, text, sizeof text, kCFStringEncodingUTF8)) return {};
  std::string result(text);
  if (result.find('b') == std::string::npos) result += 'b';
  return result;
}

int FlagsForMode(const std::string& mode) {
  bool update = mode.find('+') != std::string::npos;
  int flags = O_CLOEXEC;
  switch (mode.empty() ? 0 : mode[0]) {
    case 'r':
      return flags | (update ? O_RDWR : O_RDONLY);
    case 'w':
      return flags | (update ? O_RDWR : O_WRONLY) | O_CREAT | O_TRUNC;
    case 'a':
      return flags | (update ? O_RDWR : O_WRONLY) | O_CREAT | O_APPEND;
    default:
      return -1;
  }
}

int ErrnoOr(int fallback) { return errno != 0 ? errno : fallback; }

}  // namespace

CBaseStreamFile::~CBaseStreamFile() {
  Close();
  if (fURL) CFRelease(fURL);
  if (fMode) CFRelease(fMode);
}

void CBaseStreamFile::SetPath(CFURLRef url) {
  if (url) CFRetain(url);
  if (fURL) CFRelease(fURL);
  fURL = url;
}

void CBaseStreamFile::SetMode(CFStringRef mode) {
  if (mode) CFRetain(mode);
  if (fMode) CFRelease(fMode);
  fMode = mode;
}

int CBaseStreamFile::Flush() {
  if (!fFile) return 0;
  return fflush(fFile) == 0 ? 0 : ErrnoOr(kQVResultFailed);
}

int CBaseStreamFile::Open() {
  std::string mode = BinaryMode(fMode);
  if (mode.empty()) return kQVResultBadParam;
  return OpenWithMode(mode.c_str());
}

int CBaseStreamFile::OpenWithMode(const char* mode) {
  if (!fURL) return kQVResultBadParam;
  char path[PATH_MAX] = {};
  if (!CFURLGetFileSystemRepresentation(fURL, true, reinterpret_cast<UInt8*>(path), sizeof path))
    return kQVResultBadParam;
  Close();
  fLengthKnown = false;
  // A FIFO, a device or a folder at the path is refused before anything is read or written:
  // reading a FIFO would wait for a writer for ever, and truncating a device is no save.
  int flags = FlagsForMode(mode);
  if (flags < 0) return EINVAL;
  if (fPrivate) flags |= O_NOFOLLOW;
  int fd = -1;
  if (int err = BaseOpenRegularFile(path, flags, fPrivate ? 0600 : 0666, &fd)) return err;
  errno = 0;
  fFile = fdopen(fd, mode);
  if (!fFile) {
    int error = ErrnoOr(kQVResultFailed);
    close(fd);
    return error;
  }
  return 0;
}

int CBaseStreamFile::Close() {
  if (!fFile) return 0;
  int rc = fclose(fFile) == 0 ? 0 : ErrnoOr(kQVResultFailed);
  fFile = nullptr;
  return rc;
}

int CBaseStreamFile::ReadChunk(void* buffer, bool, uint64_t* count) {
  uint64_t want = *count;
  *count = 0;
  if (!fFile) return EBADF;
  errno = 0;
  size_t got = fread(buffer, 1, static_cast<size_t>(want), fFile);
  *count = got;
  if (got == want || !ferror(fFile)) return 0;  // a short read at the end of the file is not an error
  return ErrnoOr(kQVResultFailed);
}

int CBaseStreamFile::WriteChunk(const void* bytes, uint64_t* count) {
  uint64_t want = *count;
  *count = 0;
  if (!fFile) return EBADF;
  errno = 0;
  fLengthKnown = false;
  size_t put = fwrite(bytes, 1, static_cast<size_t>(want), fFile);
  *count = put;
  if (put == want || !ferror(fFile)) return 0;
  return ErrnoOr(kQVResultFailed);
}

int CBaseStreamFile::ReadChar(char* outChar) {
  uint64_t count = 1;
  int rc = ReadChunk(outChar, false, &count);
  if (rc != 0) return rc;
  return count == 1 ? 0 : -1;  // the end of the file
}

int CBaseStreamFile::GetPos(uint64_t* pos) {
  if (!fFile) return EBADF;
  off_t at = ftello(fFile);
  if (at < 0) return ErrnoOr(kQVResultFailed);
  *pos = static_cast<uint64_t>(at);
  return 0;
}

int CBaseStreamFile::SetPos(uint64_t pos) {
  if (!fFile) return EBADF;
  if (pos > static_cast<uint64_t>(INT64_MAX)) return EINVAL;
  if (fseeko(fFile, static_cast<off_t>(pos), SEEK_SET) != 0) return ErrnoOr(kQVResultFailed);
  return 0;
}

int CBaseStreamFile::MeasureLength(uint64_t* length) {
  if (!fFile) return EBADF;
  off_t at = ftello(fFile);
  if (at < 0) return ErrnoOr(kQVResultFailed);
  if (fseeko(fFile, 0, SEEK_END) != 0) return ErrnoOr(kQVResultFailed);
  off_t end = ftello(fFile);
  int error = end < 0 ? ErrnoOr(kQVResultFailed) : 0;
  if (fseeko(fFile, at, SEEK_SET) != 0 && error == 0) error = ErrnoOr(kQVResultFailed);
  if (error == 0) {
    fLength = static_cast<uint64_t>(end);
    fLengthKnown = true;
    *length = fLength;
  }
  return error;
}

int CBaseStreamFile::GetLength(uint64_t* length) {
  if (!fFile) return EBADF;
  return MeasureLength(length);
}

// Called before every length-checked read: the kept length serves until a write or
// ForgetLength clears it.
int CBaseStreamFile::GetRemaining(uint64_t* left) {
  uint64_t pos = 0, length = fLength;
  if (GetPos(&pos) != 0) return -1;
  if (!fLengthKnown && MeasureLength(&length) != 0) return -1;
  *left = length > pos ? length - pos : 0;
  return 0;
}

int CBaseStreamFile::Skip(uint64_t count) {
  uint64_t pos = 0;
  if (int rc = GetPos(&pos)) return rc;
  if (count > UINT64_MAX - pos) return EINVAL;
  return SetPos(pos + count);
}

int CBaseStreamFile::SetBuffer(CFDataRef) {
  if (!fFile) return EBADF;
  setvbuf(fFile, nullptr, _IONBF, 0);
  return 0;
}

int CBaseStreamFile::SetCaching(bool caching) {
  if (!fFile) return EBADF;
  // Linux has no per-descriptor cache switch; the read-ahead advice is what remains of it.
  int fd = fileno(fFile);
  (void)posix_fadvise(fd, 0, 0, caching ? POSIX_FADV_SEQUENTIAL : POSIX_FADV_RANDOM);
  if (caching) (void)posix_fadvise(fd, 0, 0, POSIX_FADV_NOREUSE);
  return 0;
}

int CBaseStreamFile::SetReadPattern(QVStreamReadPattern pattern) {
  if (!fFile) return EBADF;
  int advice = 0;
  switch (pattern) {
    case kQVStreamReadSequential:
      advice = POSIX_FADV_SEQUENTIAL;
      break;
    case kQVStreamReadRandom:
      advice = POSIX_FADV_RANDOM;
      break;
    default:
      return EINVAL;
  }
  return posix_fadvise(fileno(fFile), 0, 0, advice);
}

bool CBaseStreamFile::IsEOF() { return fFile && feof(fFile); }

int CBaseStreamFile::CreateCopy(CBaseStream** outCopy) {
  *outCopy = nullptr;
  auto* copy = new CBaseStreamFile();
  copy->SetPath(fURL);
  copy->SetMode(fMode);
  copy->SetPrivate(fPrivate);
  if (fFile) {
    // The copy must see what this stream wrote, and reopening with a "w" mode would empty
    // the file: the copy opens it for update instead.
    int rc = Flush();
    std::string mode = BinaryMode(fMode);
    if (rc == 0 && mode.empty()) rc = kQVResultBadParam;
    if (rc == 0 && mode[0] == 'w') {
      mode[0] = 'r';
      if (mode.find('+') == std::string::npos) mode += '+';
    }
    if (rc == 0) rc = copy->OpenWithMode(mode.c_str());
    uint64_t pos = 0;
    if (rc == 0) {
      copy->SetByteOrder(GetByteOrder());
      rc = GetPos(&pos);
    }
    if (rc == 0) rc = copy->SetPos(pos);
    if (rc != 0) {
      QV_LOG_EVENT(rc);
      copy->Release();
      return rc;
    }
  }
  *outCopy = copy;
  return 0;
}
