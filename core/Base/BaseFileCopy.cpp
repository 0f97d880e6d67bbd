// Recursive copy and removal over file descriptors: no link is ever followed inside a
// tree, folder nesting is bounded, and a failed copy leaves no partial target behind.
#include "BaseFileCopy.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "QVCoreTypes.h"

namespace {

struct Fd {
  int fd = -1;
  explicit Fd(int f) : fd(f) {}
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  ~Fd() {
    if (fd >= 0) close(fd);
  }
};

void SplitPath(const std::string& path, std::string* parent, std::string* name) {
  std::string p = path;
  while (p.size() > 1 && p.back() == '/') p.pop_back();
  size_t slash = p.rfind('/');
  if (slash == std::string::npos) {
    parent->assign(1, '.');
    *name = p;
  } else {
    *parent = slash == 0 ? "/" : p.substr(0, slash);
    *name = p.substr(slash + 1);
  }
}

// Extended attributes, access-control lists included, copied as far as the target file
// system takes them; attributes it refuses are left behind.
void CopyXattrs(int from, int to) {
  ssize_t size = flistxattr(from, nullptr, 0);
  if (size <= 0) return;
  std::vector<char> names(static_cast<size_t>(size));
  size = flistxattr(from, names.data(), names.size());
  if (size <= 0) return;
  std::vector<char> value;
  for (ssize_t pos = 0; pos < size;) {
    const char* name = names.data() + pos;
    pos += static_cast<ssize_t>(strnlen(name, static_cast<size_t>(size - pos))) + 1;
    ssize_t len = fgetxattr(from, name, nullptr, 0);
    if (len < 0) continue;
    value.resize(static_cast<size_t>(len) + 1);
    len = fgetxattr(from, name, value.data(), value.size());
    if (len < 0) continue;
    fsetxattr(to, name, value.data(), static_cast<size_t>(len), 0);
  }
}

int CopyData(int from, int to) {
  posix_fadvise(from, 0, 0, POSIX_FADV_SEQUENTIAL);
  bool useRange = true;
  std::vector<char> buffer;
  for (;;) {
    if (useRange) {
      ssize_t n = copy_file_range(from, nullptr, to, nullptr, 1 << 30, 0);
      if (n > 0) continue;
      if (n == 0) return 0;
      if (errno == EINTR) continue;
      if (errno != EXDEV && errno != ENOSYS && errno != EINVAL && errno != EOPNOTSUPP && errno != EPERM) return errno;
      useRange = false;
      buffer.resize(1 << 20);
    }
    ssize_t n = read(from, buffer.data(), buffer.size());
    if (n == 0) return 0;
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    for (ssize_t done = 0; done < n;) {
      ssize_t w = write(to, buffer.data() + done, static_cast<size_t>(n - done));
      if (w < 0) {
        if (errno == EINTR) continue;
        return errno;
      }
      done += w;
    }
  }
}

// The data, permissions, extended attributes and times of the regular file open at from (its
// status st) given to the file open at to. 0 or the system error number.
int CopyFileBody(int from, int to, const struct stat& st) {
  if (int err = CopyData(from, to)) return err;
  if (fchmod(to, st.st_mode & 01777) != 0) return errno;
  CopyXattrs(from, to);
  struct timespec times[2] = {st.st_atim, st.st_mtim};
  futimens(to, times);
  return 0;
}

class Copier {
 public:
  Copier(BaseCopyCallback cb, void* ctx) : fCallback(cb), fContext(ctx) {}

  // Copies the item name in folder fromDir to name toName in folder toDir.
  int Copy(int fromDir, const std::string& fromName, int toDir, const std::string& toName, const std::string& fromPath,
           const std::string& toPath, int depth) {
    if (depth > kBaseCopyMaxDepth) return ELOOP;
    struct stat st;
    if (fstatat(fromDir, fromName.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) return errno;
    BaseCopyWhat what;
    if (S_ISREG(st.st_mode))
      what = BaseCopyWhat::kFile;
    else if (S_ISDIR(st.st_mode))
      what = BaseCopyWhat::kFolder;
    else if (S_ISLNK(st.st_mode))
      what = BaseCopyWhat::kLink;
    else
      return 0;  // devices, pipes and sockets are not copied
    if (int stop = Announce(what, BaseCopyStage::kStart, fromPath, toPath)) return stop;
    int err = 0;
    if (what == BaseCopyWhat::kFile)
      err = CopyFile(fromDir, fromName, toDir, toName, st);
    else if (what == BaseCopyWhat::kLink)
      err = CopyLink(fromDir, fromName, toDir, toName, st);
    else
      err = CopyFolder(fromDir, fromName, toDir, toName, fromPath, toPath, st, depth);
    if (err) return err;
    return Announce(what, BaseCopyStage::kFinish, fromPath, toPath);
  }

 private:
  int Announce(BaseCopyWhat what, BaseCopyStage stage, const std::string& from, const std::string& to) {
    if (!fCallback) return 0;
    return fCallback(what, stage, from, to, fContext) != 0 ? kQVResultCancelled : 0;
  }

  static int CopyFile(int fromDir, const std::string& fromName, int toDir, const std::string& toName,
                      const struct stat& st) {
    Fd from(openat(fromDir, fromName.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
    if (from.fd < 0) return errno;
    Fd to(openat(toDir, toName.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (to.fd < 0) return errno;
    if (int err = CopyFileBody(from.fd, to.fd, st)) return err;
    if (close(to.fd) != 0) {
      to.fd = -1;
      return errno;
    }
    to.fd = -1;
    return 0;
  }

  static int CopyLink(int fromDir, const std::string& fromName, int toDir, const std::string& toName,
                      const struct stat& st) {
    std::vector<char> target(static_cast<size_t>(st.st_size > 0 ? st.st_size : PATH_MAX) + 1);
    ssize_t n = readlinkat(fromDir, fromName.c_str(), target.data(), target.size() - 1);
    if (n < 0) return errno;
    target[static_cast<size_t>(n)] = '\0';
    if (symlinkat(target.data(), toDir, toName.c_str()) != 0) return errno;
    struct timespec times[2] = {st.st_atim, st.st_mtim};
    utimensat(toDir, toName.c_str(), times, AT_SYMLINK_NOFOLLOW);
    return 0;
  }

  int CopyFolder(int fromDir, const std::string& fromName, int toDir, const std::string& toName,
                 const std::string& fromPath, const std::string& toPath, const struct stat& st, int depth) {
    Fd from(openat(fromDir, fromName.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (from.fd < 0) return errno;
    if (mkdirat(toDir, toName.c_str(), 0700) != 0) return errno;
    Fd to(openat(toDir, toName.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (to.fd < 0) return errno;
    int listFd = dup(from.fd);
    if (listFd < 0) return errno;
    DIR* dir = fdopendir(listFd);
    if (!dir) {
      int err = errno;
      close(listFd);
      return err;
    }
    std::vector<std::string> names;
    errno = 0;
    while (dirent* e = readdir(dir)) {
      std::string n = e->d_name;
      if (n != "." && n != "..") names.push_back(n);
    }
    int readErr = errno;
    closedir(dir);
    if (readErr) return readErr;
    for (const std::string& n : names) {
      int err = Copy(from.fd, n, to.fd, n, fromPath + "/" + n, toPath + "/" + n, depth + 1);
      if (err) return err;
    }
    if (fchmod(to.fd, st.st_mode & 07777) != 0) return errno;
    CopyXattrs(from.fd, to.fd);
    struct timespec times[2] = {st.st_atim, st.st_mtim};
    futimens(to.fd, times);
    return 0;
  }

  BaseCopyCallback fCallback;
  void* fContext;
};

int RemoveAt(int dirFd, const char* name, int depth) {
  if (depth > kBaseCopyMaxDepth) return ELOOP;
  struct stat st;
  if (fstatat(dirFd, name, &st, AT_SYMLINK_NOFOLLOW) != 0) return errno;
  if (!S_ISDIR(st.st_mode)) return unlinkat(dirFd, name, 0) == 0 ? 0 : errno;
  int fd = openat(dirFd, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return errno;
  DIR* dir = fdopendir(fd);
  if (!dir) {
    int err = errno;
    close(fd);
    return err;
  }
  std::vector<std::string> names;
  while (dirent* e = readdir(dir)) {
    std::string n = e->d_name;
    if (n != "." && n != "..") names.push_back(n);
  }
  int err = 0;
  for (const std::string& n : names) {
    err = RemoveAt(dirfd(dir), n.c_str(), depth + 1);
    if (err && err != ENOENT) break;
    err = 0;
  }
  closedir(dir);
  if (err) return err;
  return unlinkat(dirFd, name, AT_REMOVEDIR) == 0 ? 0 : errno;
}

std::string Real(const std::string& p) {
  char buf[PATH_MAX];
  return realpath(p.c_str(), buf) ? std::string(buf) : std::string();
}

}  // namespace

int BaseCopyItem(const std::string& source, const std::string& target, BaseCopyCallback callback, void* context) {
  std::string fromParent, fromName, toParent, toName;
  SplitPath(source, &fromParent, &fromName);
  SplitPath(target, &toParent, &toName);
  if (fromName.empty() || toName.empty() || toName == "." || toName == "..") return EINVAL;
  struct stat st;
  if (lstat(source.c_str(), &st) != 0) return errno;
  if (S_ISDIR(st.st_mode)) {
    // A folder copied into itself would grow without end.
    std::string from = Real(source), toDir = Real(toParent);
    if (!from.empty() && !toDir.empty() &&
        (toDir == from || (toDir.compare(0, from.size(), from) == 0 && toDir[from.size()] == '/')))
      return EINVAL;
  }
  Fd fromDir(open(fromParent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (fromDir.fd < 0) return errno;
  Fd toDir(open(toParent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (toDir.fd < 0) return errno;
  if (fstatat(toDir.fd, toName.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) return EEXIST;
  Copier copier(callback, context);
  int err = copier.Copy(fromDir.fd, fromName, toDir.fd, toName, source, target, 0);
  if (err && err != EEXIST) RemoveAt(toDir.fd, toName.c_str(), 0);
  return err;
}

int BaseCopyFileNoReplace(const std::string& source, const std::string& target) {
  std::string toParent, toName;
  SplitPath(target, &toParent, &toName);
  if (toName.empty() || toName == "." || toName == "..") return EINVAL;
  Fd from(open(source.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
  if (from.fd < 0) return errno == ELOOP ? EOPNOTSUPP : errno;  // a link: copied as a link elsewhere
  struct stat st;
  if (fstat(from.fd, &st) != 0) return errno;
  if (!S_ISREG(st.st_mode)) return EOPNOTSUPP;
  const int flags = fcntl(from.fd, F_GETFL);
  if (flags < 0 || fcntl(from.fd, F_SETFL, flags & ~O_NONBLOCK) != 0) return errno;
  Fd toDir(open(toParent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (toDir.fd < 0) return errno;
  // A file without a name until it is whole: nothing half-written ever bears the target's name,
  // and a process stopped part-way leaves nothing behind.
  Fd to(openat(toDir.fd, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600));
  if (to.fd < 0) return errno == EISDIR || errno == EINVAL || errno == EOPNOTSUPP ? EOPNOTSUPP : errno;
  if (int err = CopyFileBody(from.fd, to.fd, st)) return err;
  // Linked in under its name, which fails with EEXIST when something took it meanwhile.
  char self[64];
  std::snprintf(self, sizeof self, "/proc/self/fd/%d", to.fd);
  if (linkat(AT_FDCWD, self, toDir.fd, toName.c_str(), AT_SYMLINK_FOLLOW) != 0)
    return errno == ENOENT && access("/proc/self/fd", F_OK) != 0 ? EOPNOTSUPP : errno;
  return 0;
}

namespace {

// Whether the regular files open at a and b hold the same bytes (streamed, both read whole).
bool SameBytes(int a, int b) {
  std::vector<char> x(1 << 20), y(1 << 20);
  for (;;) {
    ssize_t n = read(a, x.data(), x.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    ssize_t got = 0;
    while (got < n) {
      ssize_t m = read(b, y.data() + got, static_cast<size_t>(n - got));
      if (m < 0 && errno == EINTR) continue;
      if (m <= 0) return false;
      got += m;
    }
    if (n == 0) {
      char extra;
      return read(b, &extra, 1) == 0;
    }
    if (memcmp(x.data(), y.data(), static_cast<size_t>(n)) != 0) return false;
  }
}

// Whether the copy at b is whole: the same kind, size and bytes as a for each file, the same
// target for each link and the same entries for each folder, never following a link; each file
// and folder of the copy is flushed to its disk on the way. 0, EIO for a difference, or the
// system error number.
int VerifyCopy(const std::string& a, const std::string& b, int depth) {
  if (depth > kBaseCopyMaxDepth) return ELOOP;
  struct stat sa, sb;
  if (lstat(a.c_str(), &sa) != 0 || lstat(b.c_str(), &sb) != 0) return errno;
  if ((sa.st_mode & S_IFMT) != (sb.st_mode & S_IFMT)) return EIO;
  if (S_ISLNK(sa.st_mode)) {
    char la[PATH_MAX], lb[PATH_MAX];
    const ssize_t na = readlink(a.c_str(), la, sizeof la), nb = readlink(b.c_str(), lb, sizeof lb);
    return na >= 0 && na == nb && memcmp(la, lb, static_cast<size_t>(na)) == 0 ? 0 : EIO;
  }
  if (S_ISREG(sa.st_mode)) {
    if (sa.st_size != sb.st_size) return EIO;
    Fd fa(open(a.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
    Fd fb(open(b.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
    if (fa.fd < 0 || fb.fd < 0) return errno ? errno : EIO;
    if (fsync(fb.fd) != 0) return errno;
    return SameBytes(fa.fd, fb.fd) ? 0 : EIO;
  }
  if (!S_ISDIR(sa.st_mode)) return EIO;
  std::vector<std::string> names;
  DIR* dir = opendir(a.c_str());
  if (!dir) return errno;
  while (dirent* entry = readdir(dir))
    if (strcmp(entry->d_name, ".") != 0 && strcmp(entry->d_name, "..") != 0) names.emplace_back(entry->d_name);
  closedir(dir);
  size_t copied = 0;
  dir = opendir(b.c_str());
  if (!dir) return errno;
  while (dirent* entry = readdir(dir))
    if (strcmp(entry->d_name, ".") != 0 && strcmp(entry->d_name, "..") != 0) ++copied;
  closedir(dir);
  if (copied != names.size()) return EIO;
  for (const std::string& name : names)
    if (int err = VerifyCopy(a + "/" + name, b + "/" + name, depth + 1)) return err;
  Fd fb(open(b.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  return fb.fd >= 0 && fsync(fb.fd) == 0 ? 0 : errno;
}

int RenameNoReplace(const std::string& from, const std::string& to) {
  if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
  int err = errno;
  if (err == EINVAL || err == ENOSYS) {
    // File systems without the no-replace rename: test first, then rename.
    struct stat st;
    if (lstat(to.c_str(), &st) == 0) return EEXIST;
    if (rename(from.c_str(), to.c_str()) == 0) return 0;
    err = errno;
  }
  return err;
}

}  // namespace

int BaseMoveItem(const std::string& source, const std::string& target) {
  const int err = RenameNoReplace(source, target);
  if (err != EXDEV) return err;
  struct stat st;
  if (lstat(target.c_str(), &st) == 0) return EEXIST;
  // Across volumes: a copy under a hidden free name beside the target, compared with the source
  // and flushed, then renamed into place; only then does the source go. Any failure removes the
  // copy and leaves the source as it was.
  std::string parent, name;
  SplitPath(target, &parent, &name);
  std::string hidden;
  for (unsigned serial = 0;; ++serial) {
    if (serial > 1000) return EEXIST;
    hidden = parent + "/.zelk-move-" + std::to_string(getpid()) + "-" + std::to_string(serial) + "-" +
             name.substr(0, 160);
    if (lstat(hidden.c_str(), &st) != 0 && errno == ENOENT) break;
  }
  if (int copyErr = BaseCopyItem(source, hidden)) return copyErr;
  int verr = VerifyCopy(source, hidden, 0);
  if (verr == 0) verr = RenameNoReplace(hidden, target);
  if (verr != 0) {
    BaseRemoveItem(hidden);
    return verr;
  }
  {
    Fd folder(open(parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.fd >= 0) fsync(folder.fd);
  }
  // When the source cannot be removed completely the copy stays: it is the only whole
  // version of the item left.
  return BaseRemoveItem(source);
}

int BaseRemoveItem(const std::string& path) {
  std::string parent, name;
  SplitPath(path, &parent, &name);
  if (name.empty() || name == "." || name == ".." || path == "/") return EINVAL;
  Fd dir(open(parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dir.fd < 0) return errno;
  return RemoveAt(dir.fd, name.c_str(), 0);
}
