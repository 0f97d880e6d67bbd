// The catalogue file's length check, its close stamp and the look at its header and tree roots.
#include "QVCatalogFileCheck.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <vector>

namespace QVCatalogFileCheck {

namespace {

std::string CheckStampPath(const std::string& path) { return path + ".closed"; }

uint32_t CheckBigEndian(const unsigned char* at, int bytes) {
  uint32_t value = 0;
  for (int i = 0; i < bytes; ++i) value = (value << 8) | at[i];
  return value;
}

bool CheckLogHoldsPages(const std::string& path) {
  struct stat info {};
  return ::stat((path + "-wal").c_str(), &info) == 0 && info.st_size > 0;
}

// The stamp's text of the file at path, empty when it cannot be read.
std::string CheckStampOf(const std::string& path) {
  struct stat info {};
  if (::lstat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return std::string();
  return "catalogue-close 1 " + std::to_string(int64_t(info.st_size)) + ' ' +
         std::to_string(int64_t(info.st_mtim.tv_sec)) + '.' + std::to_string(int64_t(info.st_mtim.tv_nsec)) + ' ' +
         std::to_string(int64_t(info.st_ctim.tv_sec)) + '.' + std::to_string(int64_t(info.st_ctim.tv_nsec)) + ' ' +
         std::to_string(uint64_t(info.st_ino)) + ' ' + std::to_string(uint64_t(info.st_dev)) + '\n';
}

// Up to 256 bytes of the stamp at path; false when it cannot be read.
bool CheckReadStamp(const std::string& path, std::string* out) {
  const int fd = ::open(CheckStampPath(path).c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return false;
  char bytes[256];
  ssize_t got = 0;
  for (;;) {
    const ssize_t n = ::read(fd, bytes + got, sizeof bytes - size_t(got));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    got += n;
    if (size_t(got) == sizeof bytes) break;
  }
  ::close(fd);
  out->assign(bytes, size_t(got));
  return true;
}

// The file at path opened for reading only when it is a regular file (a FIFO or a device put in
// its place is never waited on): its descriptor, or -1.
int CheckOpenRegular(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return -1;
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    return -1;
  }
  return fd;
}

// Why the page numbered number (its bytes in page) is no tree page as SQLite reads one, empty when
// it is one: its kind, its cell count and content area, its first free block, each cell pointer
// and an interior page's last child within what the page and the file hold.
std::string CheckTreePage(const unsigned char* page, uint32_t usable, uint32_t number, uint32_t pages) {
  const uint32_t at = number == 1 ? 100 : 0;  // the file's header comes first on page 1
  const unsigned kind = page[at];
  const bool interior = kind == 2 || kind == 5;
  if (!interior && kind != 10 && kind != 13) return "its kind byte is " + std::to_string(kind);
  const uint32_t header = at + (interior ? 12 : 8);
  const uint32_t cells = CheckBigEndian(page + at + 3, 2);
  const uint32_t pointersEnd = header + 2 * cells;
  uint32_t content = CheckBigEndian(page + at + 5, 2);
  if (content == 0) content = 65536;
  if (pointersEnd > usable || content < pointersEnd || content > usable)
    return "its " + std::to_string(cells) + " cells do not fit";
  const uint32_t freeblock = CheckBigEndian(page + at + 1, 2);
  if (freeblock != 0 && (freeblock < pointersEnd || freeblock + 4 > usable))
    return "its first free block lies at " + std::to_string(freeblock);
  for (uint32_t i = 0; i < cells; ++i) {
    const uint32_t cell = CheckBigEndian(page + header + 2 * i, 2);
    if (cell < pointersEnd || cell + 4 > usable)
      return "cell " + std::to_string(i) + " lies at " + std::to_string(cell);
  }
  if (interior) {
    const uint32_t child = CheckBigEndian(page + at + 8, 4);
    if (child < 2 || child > pages) return "its last child is page " + std::to_string(child);
  }
  return std::string();
}

}  // namespace

bool wholeLength(const std::string& path) {
  // Whatever stands there if not a regular file, SQLite says what it makes of it.
  const int fd = CheckOpenRegular(path);
  if (fd < 0) return true;
  struct stat info {};
  unsigned char header[100];
  const bool read = ::fstat(fd, &info) == 0 && ::pread(fd, header, sizeof header, 0) == ssize_t(sizeof header);
  ::close(fd);
  if (!read) return true;
  const int64_t size = int64_t(info.st_size);
  if (std::memcmp(header, "SQLite format 3", 16) != 0) return true;
  if (CheckLogHoldsPages(path)) return true;
  uint32_t pageSize = CheckBigEndian(header + 16, 2);
  if (pageSize == 1) pageSize = 65536;
  if (pageSize < 512 || pageSize > 65536 || (pageSize & (pageSize - 1)) != 0) return true;
  if (size % pageSize != 0) return false;
  // The header's page count holds when its change counter is the one it was written with.
  const uint32_t pages = CheckBigEndian(header + 28, 4);
  const bool counted = CheckBigEndian(header + 24, 4) == CheckBigEndian(header + 92, 4);
  return !counted || pages == 0 || int64_t(pages) * pageSize <= size;
}

void writeStamp(const std::string& path) {
  const std::string stamp = CheckStampOf(path);
  if (stamp.empty() || CheckLogHoldsPages(path)) {
    removeStamp(path);
    return;
  }
  // A process that changed nothing (a search, the counts) finds the stamp as it would write it:
  // left alone, without the write and the sync of a new one.
  std::string kept;
  if (CheckReadStamp(path, &kept) && kept == stamp) return;
  // Written beside and renamed over, without a sync: what a crash can leave is the new stamp, no
  // stamp or an empty or cut one, and only a whole stamp naming the file's size, change time and
  // identity as they are skips the next start's check (a change after it moves the change time).
  const std::string to = CheckStampPath(path);
  const std::string beside = to + ".new";
  ::unlink(beside.c_str());
  const int fd = ::open(beside.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return;
  const bool written = ::write(fd, stamp.data(), stamp.size()) == ssize_t(stamp.size());
  if (::close(fd) == 0 && written && ::rename(beside.c_str(), to.c_str()) == 0) return;
  ::unlink(beside.c_str());
}

bool matchesStamp(const std::string& path) {
  std::string kept;
  if (!CheckReadStamp(path, &kept)) return false;
  const std::string stamp = CheckStampOf(path);
  return !stamp.empty() && !CheckLogHoldsPages(path) && kept == stamp;
}

void removeStamp(const std::string& path) { ::unlink(CheckStampPath(path).c_str()); }

std::string damageMarker(const std::string& path) {
  const size_t slash = path.rfind('/');
  return (slash == std::string::npos ? std::string(".") : path.substr(0, slash)) + "/catalog.damaged";
}

std::string disagreement(const std::string& path, sqlite3* db) {
  if (CheckLogHoldsPages(path)) return std::string();
  sqlite3_file* file = nullptr;
  if (sqlite3_file_control(db, "main", SQLITE_FCNTL_FILE_POINTER, &file) != SQLITE_OK || !file || !file->pMethods)
    return std::string();
  sqlite3_int64 size = 0;
  if (file->pMethods->xFileSize(file, &size) != SQLITE_OK) return std::string();
  unsigned char header[100];
  if (file->pMethods->xRead(file, header, sizeof header, 0) != SQLITE_OK) return "the file's header cannot be read";
  uint32_t pageSize = CheckBigEndian(header + 16, 2);
  if (pageSize == 1) pageSize = 65536;
  if (pageSize < 512 || pageSize > 65536 || (pageSize & (pageSize - 1)) != 0)
    return "the header's page size is " + std::to_string(pageSize);
  const uint32_t usable = pageSize - header[20];
  if (usable < 480) return "the header reserves " + std::to_string(header[20]) + " bytes of each page";
  if (size % pageSize != 0) return "the file's " + std::to_string(size) + " bytes are no whole number of pages";
  // The header's page count holds when its change counter is the one it was written with; SQLite
  // truncates the file to it at every whole checkpoint.
  const uint32_t pages = uint32_t(size / pageSize);
  if (CheckBigEndian(header + 24, 4) == CheckBigEndian(header + 92, 4) && CheckBigEndian(header + 28, 4) != 0) {
    const uint32_t counted = CheckBigEndian(header + 28, 4);
    if (counted != pages)
      return "the file holds " + std::to_string(pages) + " pages where its header counts " + std::to_string(counted);
  }
  std::vector<unsigned char> page(pageSize);
  const auto rootWhy = [&](uint32_t root) -> std::string {
    if (root > pages) return "a tree's root is page " + std::to_string(root) + " of " + std::to_string(pages);
    if (file->pMethods->xRead(file, page.data(), int(pageSize), sqlite3_int64(root - 1) * pageSize) != SQLITE_OK)
      return "page " + std::to_string(root) + " cannot be read";
    const std::string why = CheckTreePage(page.data(), usable, root, pages);
    return why.empty() ? why : "the root page " + std::to_string(root) + " is no tree page: " + why;
  };
  // The schema's own root first: the other roots are read from it.
  std::string why = rootWhy(1);
  if (!why.empty()) return why;
  std::vector<uint32_t> roots;
  sqlite3_stmt* s = nullptr;
  int rc = sqlite3_prepare_v2(db, "SELECT rootpage FROM sqlite_schema WHERE rootpage > 1", -1, &s, nullptr);
  if (rc == SQLITE_OK)
    while ((rc = sqlite3_step(s)) == SQLITE_ROW) roots.push_back(uint32_t(sqlite3_column_int64(s, 0)));
  sqlite3_finalize(s);
  if (rc != SQLITE_DONE) return "the schema cannot be read (" + std::to_string(rc) + ")";
  for (const uint32_t root : roots)
    if (!(why = rootWhy(root)).empty()) return why;
  return std::string();
}

}  // namespace QVCatalogFileCheck
