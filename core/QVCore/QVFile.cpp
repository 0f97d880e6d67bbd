// QVFile: a file path opened on a file stream; truncating writes go to a temporary file
// beside the target that replaces it on close. The last error is kept per thread.
#include "QVFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>
#include <vector>

#include "BaseFileMgrUtil.h"
#include "CBaseCoreFile.h"
#include "QVStream.h"

namespace {

thread_local int tLastError = 0;

std::string Text(const QVString& s) {
  char* utf8 = s.utf8Copy();
  std::string out = utf8 ? utf8 : "";
  free(utf8);
  return out;
}

bool EndsWithSlash(const QVString& s) { return !s.isEmpty() && s.endsWith(static_cast<UniChar>('/')); }

CFURLRef CreateFileURL(const QVString& path) {
  CFStringRef s = path.toCFString();
  if (!s) return nullptr;
  CFHolder<CFURLRef> url(CFURLCreateWithFileSystemPath(kCFAllocatorDefault, s, kCFURLPOSIXPathStyle, false));
  return url ? CFURLCopyAbsoluteURL(url.get()) : nullptr;
}

// A new empty file beside target with target's permissions (or those a new file would get);
// its path, or empty with errno set.
std::string MakeTempBeside(const std::string& target) {
  size_t slash = target.rfind('/');
  std::string folder = slash == std::string::npos ? std::string(".") : target.substr(0, slash);
  std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
  std::string pattern = BaseTempPatternBeside(folder, name);
  std::vector<char> buf(pattern.begin(), pattern.end());
  buf.push_back('\0');
  int fd = mkostemp(buf.data(), O_CLOEXEC);
  if (fd < 0) return std::string();
  struct stat st;
  mode_t mode = stat(target.c_str(), &st) == 0 ? (st.st_mode & 0777) : (0666 & ~BaseGetUmask());
  fchmod(fd, mode);
  close(fd);
  return buf.data();
}

}  // namespace

QVFile::QVFile(const QVString& path) : fMode("r") { fURL = CreateFileURL(path); }

QVFile::QVFile(const QVString& folder, const QVString& first, const QVString& second, const QVString& name,
               const QVString& extension)
    : fMode("r") {
  QVString p = folder;
  if (!EndsWithSlash(p)) p += "/";
  p += first;
  if (!EndsWithSlash(p) && !second.isEmpty()) p += "/";
  p += second;
  if (!EndsWithSlash(p)) p += "/";
  p += name;
  p += extension;
  fURL = CreateFileURL(p);
}

QVFile::QVFile(const QVFile& other) : fMode("r") {
  fURL = other.fURL ? CFURLCopyAbsoluteURL(other.fURL) : nullptr;
  if (other.fOpen) OpenStream(other.fMode);
}

QVFile& QVFile::operator=(const QVFile& other) {
  if (this == &other) return *this;
  close();
  CFURLRef url = other.fURL ? CFURLCopyAbsoluteURL(other.fURL) : nullptr;
  if (fURL) CFRelease(fURL);
  fURL = url;
  fMode = QVString("r");
  if (other.fOpen) OpenStream(other.fMode);
  return *this;
}

QVFile::~QVFile() {
  close();
  if (fURL) CFRelease(fURL);
}

int QVFile::getLastError() { return tLastError; }

bool QVFile::OpenStream(const QVString& mode) {
  std::string m = Text(mode);
  std::string target;
  if (!BaseURLToPath(fURL, &target) || m.empty()) {
    tLastError = kQVResultBadParam;
    return false;
  }
  CFHolder<CFURLRef> streamURL(static_cast<CFURLRef>(CFRetain(fURL)));
  if (m[0] == 'w') {
    std::string temp = MakeTempBeside(target);
    if (temp.empty()) {
      tLastError = errno;
      return false;
    }
    fTempURL = BaseCreateURLFromPath(temp, false);
    streamURL.reset(static_cast<CFURLRef>(CFRetain(fTempURL)));
  }
  fStream = QVStreamCreateForFile(streamURL.get(), mode.toCFString());
  int err = fStream ? QVStreamOpen(fStream) : kQVResultNotCreated;
  if (err) {
    if (fStream) QVStreamRelease(fStream);
    fStream = nullptr;
    if (fTempURL) {
      CBaseCoreFile::DeleteFile(fTempURL);
      CFRelease(fTempURL);
      fTempURL = nullptr;
    }
    tLastError = err;
    return false;
  }
  fOpen = true;
  fMode = mode;
  fWriteFailed = false;
  tLastError = 0;
  return true;
}

bool QVFile::open(const QVString& mode) {
  if (fOpen) {
    tLastError = kQVResultBadParam;
    return false;
  }
  return OpenStream(mode);
}

void QVFile::close() {
  if (!fOpen) return;
  QVStreamClose(fStream);
  QVStreamRelease(fStream);
  fStream = nullptr;
  fOpen = false;
  fMode = QVString("");
  int err = 0;
  if (fTempURL) {
    std::string temp, target;
    if (fWriteFailed || !BaseURLToPath(fTempURL, &temp) || !BaseURLToPath(fURL, &target)) {
      err = kQVResultFailed;
      CBaseCoreFile::DeleteFile(fTempURL);
    } else {
      int fd = ::open(temp.c_str(), O_RDONLY | O_CLOEXEC);
      if (fd >= 0) {
        fsync(fd);
        ::close(fd);
      }
      if (::rename(temp.c_str(), target.c_str()) != 0) {
        err = errno;
        unlink(temp.c_str());
      }
    }
    CFRelease(fTempURL);
    fTempURL = nullptr;
  }
  tLastError = err;
}

int64_t QVFile::read(void* buffer, int64_t count) {
  if (!fOpen || !buffer || count < 0) {
    tLastError = kQVResultBadParam;
    return -1;
  }
  uint64_t got = 0;
  int err = QVStreamRead(fStream, buffer, static_cast<uint64_t>(count), &got);
  tLastError = err;
  return err ? -1 : static_cast<int64_t>(got);
}

int64_t QVFile::write(const void* bytes, int64_t count) {
  if (!fOpen || !bytes || count < 0) {
    tLastError = kQVResultBadParam;
    return -1;
  }
  int err = QVStreamWrite(fStream, bytes, static_cast<uint64_t>(count));
  tLastError = err;
  if (err) {
    fWriteFailed = true;
    return -1;
  }
  return count;
}

bool QVFile::size(uint64_t* outSize) {
  if (outSize) *outSize = 0;
  if (!fOpen) {
    tLastError = 1;
    return false;
  }
  uint64_t length = 0;
  int err = QVStreamGetLength(fStream, &length);
  tLastError = err;
  if (err) return false;
  if (outSize) *outSize = length;
  return true;
}

bool QVFile::exists() const {
  bool found = CBaseCoreFile::PathExists(fURL);
  tLastError = 0;
  return found;
}

bool QVFile::remove() {
  close();
  tLastError = CBaseCoreFile::DeleteFile(fURL);
  return tLastError == 0;
}

QVString QVFile::filename() const {
  std::string path;
  BaseURLToPath(fURL, &path);
  return QVString(path.c_str());
}

bool QVFile::rename(const QVString& fromPath, const QVString& toPath) {
  CFHolder<CFURLRef> from(CreateFileURL(fromPath)), to(CreateFileURL(toPath));
  tLastError = (from && to) ? CBaseCoreFile::MoveFile(from.get(), to.get()) : kQVResultBadParam;
  return tLastError == 0;
}

bool QVFile::copy(const QVString& fromPath, const QVString& toPath) {
  CFHolder<CFURLRef> from(CreateFileURL(fromPath)), to(CreateFileURL(toPath));
  tLastError = (from && to) ? CBaseCoreFile::CopyFile(from.get(), to.get()) : kQVResultBadParam;
  return tLastError == 0;
}
