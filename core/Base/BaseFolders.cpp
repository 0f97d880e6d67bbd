// Folder kinds to Linux folders: ZELK_HOME, the XDG base folders, the XDG user folders
// and the private temporary and runtime folders.
#include "BaseFolders.h"

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <mutex>
#include <vector>

namespace {

// An unset variable and an empty one give the same empty text, so callers need only test for
// empty.
std::string Env(const char* name) {
  const char* v = std::getenv(name);
  return v ? std::string(v) : std::string();
}

// An XDG variable counts only when it holds an absolute path.
std::string AbsoluteEnv(const char* name) {
  std::string v = Env(name);
  return (!v.empty() && v[0] == '/') ? v : std::string();
}

std::string StripTrailingSlashes(std::string p) {
  while (p.size() > 1 && p.back() == '/') p.pop_back();
  return p;
}

// Read afresh on each call. A relative value is joined to the current working folder, so "box" in
// /srv gives /srv/box and would change with a later chdir.
std::string ZelkHome() {
  std::string z = Env("ZELK_HOME");
  if (z.empty()) return z;
  if (z[0] != '/') {
    char cwd[4096];
    if (getcwd(cwd, sizeof cwd)) z = std::string(cwd) + "/" + z;
  }
  return StripTrailingSlashes(z);
}

// Tries ZELK_HOME, then an absolute HOME, then the user database. Empty when none gives a folder,
// which callers must check before appending to it.
std::string UserHome() {
  std::string z = ZelkHome();
  if (!z.empty()) return z;
  std::string h = AbsoluteEnv("HOME");
  if (!h.empty()) return StripTrailingSlashes(h);
  std::vector<char> buffer(16384);
  passwd entry;
  passwd* found = nullptr;
  // getpwuid_r also returns 0 when the user has no entry, so found is tested as well. pw_dir
  // points into the local buffer and is copied into a string before that goes away.
  if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_dir)
    return StripTrailingSlashes(found->pw_dir);
  return std::string();
}

// Compares text only, so both paths must be free of ".." and root of a trailing slash, "/"
// excepted. The separator test keeps /home/anna out of /home/ann: the byte at index 9 is "a", not
// a slash.
bool IsInside(const std::string& path, const std::string& root) {
  return path == root || (path.size() > root.size() && path.compare(0, root.size(), root) == 0 &&
                          (root == "/" || path[root.size()] == '/'));
}

// A base folder: with ZELK_HOME the fixed place below it, else the XDG variable or the
// fixed place below $HOME.
std::string XDGBase(const char* variable, const char* belowHome) {
  std::string home = UserHome();
  // Under ZELK_HOME the XDG variables are ignored, since they could point outside that folder.
  if (!BaseFoldersHomeIsOverridden()) {
    std::string v = AbsoluteEnv(variable);
    if (!v.empty()) return StripTrailingSlashes(v);
  }
  return home.empty() ? home : home + "/" + belowHome;
}

// One entry of user-dirs.dirs: lines of the form XDG_PICTURES_DIR="$HOME/Pictures".
std::string UserDir(const char* key, const char* fallbackName) {
  std::string home = UserHome();
  if (home.empty()) return home;
  std::string fallback = home + "/" + fallbackName;
  std::ifstream in(XDGBase("XDG_CONFIG_HOME", ".config") + "/user-dirs.dirs");
  std::string line;
  const std::string prefix = std::string(key) + "=\"";
  // The first line with the key decides: if its value cannot be used, the fallback is returned and
  // later lines are not read. A missing file gives no lines and ends at the fallback too.
  while (std::getline(in, line)) {
    if (line.compare(0, prefix.size(), prefix) != 0) continue;
    size_t end = line.find('"', prefix.size());
    if (end == std::string::npos) return fallback;
    std::string value = line.substr(prefix.size(), end - prefix.size());
    if (value.find('\\') != std::string::npos) return fallback;  // escaped text: not worth guessing
    // $HOME is replaced only as a whole component: with home /home/ann, "$HOME/Bilder" becomes
    // /home/ann/Bilder, while "$HOMES/x" gives the fallback.
    if (value.compare(0, 5, "$HOME") == 0 && (value.size() == 5 || value[5] == '/'))
      value = home + value.substr(5);
    else if (value.empty() || value[0] != '/')
      return fallback;
    value = StripTrailingSlashes(value);
    // Must come before the IsInside test, which compares text: /home/ann/../x starts with
    // /home/ann but lies outside it.
    if (value.find("/../") != std::string::npos ||
        (value.size() >= 3 && value.compare(value.size() - 3, 3, "/..") == 0))
      return fallback;
    if (BaseFoldersHomeIsOverridden() && !IsInside(value, home)) return fallback;
    return value;
  }
  return fallback;
}

// A folder private to this user: made 0700 when missing, and taken only when it is a real
// folder that this user owns; an existing one is narrowed to 0700.
bool EnsurePrivateOwned(const std::string& path) {
  // Creation also succeeds for a folder that already exists, whoever owns it, so the owner and
  // kind are checked afterwards.
  if (BaseFoldersCreatePrivate(path) != 0) return false;
  struct stat st;
  if (lstat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != getuid()) return false;
  // The mask includes the set-id and sticky bits, so a folder with mode 01700 is narrowed as well.
  if ((st.st_mode & 07777) != 0700 && chmod(path.c_str(), 0700) != 0) return false;
  return true;
}

std::string TemporaryFolder() {
  std::string home = ZelkHome();
  if (!home.empty()) {
    std::string t = home + "/tmp";
    EnsurePrivateOwned(t);
    return t;
  }
  static std::mutex sLock;
  static std::string sFallback;  // made once when the usual name is taken by someone else
  std::string base = AbsoluteEnv("TMPDIR");
  base = base.empty() ? std::string("/tmp") : StripTrailingSlashes(base);
  std::string t = base + "/zelk-" + std::to_string(getuid());
  // The usual name is tried first on every call; the fallback is used only while that fails.
  if (EnsurePrivateOwned(t)) return t;
  // The lock covers both the test and the creation, so threads arriving together share one
  // fallback folder instead of each making their own.
  std::lock_guard<std::mutex> guard(sLock);
  if (sFallback.empty()) {
    std::string pattern = t + "-XXXXXX";
    // mkdtemp writes the chosen name over the X characters, so it needs a writable, terminated
    // buffer.
    std::vector<char> buf(pattern.begin(), pattern.end());
    buf.push_back('\0');
    if (mkdtemp(buf.data())) sFallback = buf.data();
  }
  return sFallback.empty() ? t : sFallback;
}

std::string RuntimeFolder() {
  std::string home = ZelkHome();
  if (!home.empty()) {
    std::string r = home + "/.run";
    EnsurePrivateOwned(r);
    return r;
  }
  std::string r = AbsoluteEnv("XDG_RUNTIME_DIR");
  if (!r.empty()) return StripTrailingSlashes(r);
  return TemporaryFolder();
}

}  // namespace

// A ZELK_HOME that is set but empty does not count, in agreement with ZelkHome.
bool BaseFoldersHomeIsOverridden() { return !Env("ZELK_HOME").empty(); }

bool BaseFoldersEnsurePrivateOwned(const std::string& path) { return EnsurePrivateOwned(path); }

// Only builds the path and creates nothing. Empty when there is no home folder or no group.
std::string BaseFoldersGetContainerSupport(const std::string& groupID) {
  std::string data = BaseFoldersGetPath(BaseFolderKind::kDataHome);
  if (data.empty() || groupID.empty()) return std::string();
  return data + "/Group Containers/" + groupID + "/Library/Application Support";
}

// Without a home folder every kind gives empty text, even those with fixed places such as /opt.
// Most kinds only compute a path, but the temporary folder, and the runtime folder when it falls
// under ZELK_HOME or back to the temporary one, are also created.
std::string BaseFoldersGetPath(BaseFolderKind kind) {
  std::string home = UserHome();
  if (home.empty()) return home;
  switch (kind) {
    case BaseFolderKind::kHome:
      return home;
    case BaseFolderKind::kDataHome:
      return XDGBase("XDG_DATA_HOME", ".local/share");
    case BaseFolderKind::kConfigHome:
      return XDGBase("XDG_CONFIG_HOME", ".config");
    case BaseFolderKind::kCacheHome:
      return XDGBase("XDG_CACHE_HOME", ".cache");
    case BaseFolderKind::kSharedData:
      return XDGBase("XDG_DATA_HOME", ".local/share") + "/zelk-shared";
    case BaseFolderKind::kRuntime:
      return RuntimeFolder();
    case BaseFolderKind::kTemporary:
      return TemporaryFolder();
    case BaseFolderKind::kPictures:
      return UserDir("XDG_PICTURES_DIR", "Pictures");
    case BaseFolderKind::kDocuments:
      return UserDir("XDG_DOCUMENTS_DIR", "Documents");
    case BaseFolderKind::kDesktop:
      return UserDir("XDG_DESKTOP_DIR", "Desktop");
    case BaseFolderKind::kDownloads:
      return UserDir("XDG_DOWNLOAD_DIR", "Downloads");
    case BaseFolderKind::kTrash:
      return XDGBase("XDG_DATA_HOME", ".local/share") + "/Trash";
    case BaseFolderKind::kApplications:
      return BaseFoldersHomeIsOverridden() ? home + "/opt" : "/opt";
    case BaseFolderKind::kSystemApplications:
      return BaseFoldersHomeIsOverridden() ? home + "/usr/lib" : "/usr/lib";
  }
  return std::string();
}

// Walks down from the root one component at a time, making what is missing and opening each folder
// relative to its parent's descriptor. Folders that already exist keep their mode. Returns 0 or
// the system error number.
int BaseFoldersCreatePrivate(const std::string& pathIn) {
  if (pathIn.empty()) return ENOENT;
  std::string path = pathIn;
  if (path[0] != '/') {
    char cwd[4096];
    if (!getcwd(cwd, sizeof cwd)) return errno;
    path = std::string(cwd) + "/" + path;
  }
  std::vector<std::string> parts;
  for (size_t pos = 0; pos < path.size();) {
    size_t next = path.find('/', pos);
    if (next == std::string::npos) next = path.size();
    // Empty parts are dropped, so "/a//b/" gives a and b. "/" gives no parts at all and succeeds
    // without making anything.
    if (next > pos) parts.emplace_back(path.substr(pos, next - pos));
    pos = next + 1;
  }
  int dir = open("/", O_DIRECTORY | O_RDONLY | O_CLOEXEC);
  if (dir < 0) return errno;
  for (size_t i = 0; i < parts.size(); ++i) {
    const std::string& name = parts[i];
    bool last = (i + 1 == parts.size());
    bool made = false;
    // Refused when the walk reaches it; folders made for earlier components stay.
    if (name == "..") {
      close(dir);
      return EINVAL;
    }
    // Making first and accepting EEXIST, rather than testing first, means that another process
    // creating the same folder at that moment is no error.
    if (mkdirat(dir, name.c_str(), 0700) == 0) {
      made = true;
    } else if (errno != EEXIST) {
      int err = errno;
      close(dir);
      return err;
    }
    // Ancestors that were already there may be links (a linked /home is common); what this
    // function makes, and the folder it is asked for, must not be.
    int flags = O_DIRECTORY | O_RDONLY | O_CLOEXEC | ((made || last) ? O_NOFOLLOW : 0);
    int next = openat(dir, name.c_str(), flags);
    // Saved at once because close may overwrite errno.
    int err = errno;
    close(dir);
    // A refused link is reported as ENOTDIR, the same error as for any other component that is not
    // a folder.
    if (next < 0) return err == ELOOP ? ENOTDIR : err;
    dir = next;
  }
  close(dir);
  return 0;
}

// Removes a folder only if it is a real one, owned by the effective user, with mode exactly 0700.
// Only that user's regular files directly inside are deleted; anything else left there keeps the
// folder in place and gives false, though the files are already gone by then.
bool BaseFoldersRemovePrivate(const std::string& pathIn) {
  const std::string path = StripTrailingSlashes(pathIn);
  const size_t slash = path.rfind('/');
  // Needs an absolute path with a last component: "/tmp/x/" gives the name x, while "/" is refused
  // because nothing follows its slash.
  if (path.empty() || path[0] != '/' || slash == std::string::npos || slash + 1 >= path.size()) return false;
  const std::string name = path.substr(slash + 1);
  if (name == "." || name == "..") return false;
  const int parent = open(slash == 0 ? "/" : path.substr(0, slash).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (parent < 0) return false;
  bool removed = false;
  struct stat st;
  const uid_t user = geteuid();
  if (fstatat(parent, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(st.st_mode) && st.st_uid == user &&
      (st.st_mode & 07777) == 0700) {
    const int fd = openat(parent, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    struct stat opened;
    DIR* folder = nullptr;
    // The name could come to mean another folder between the check and the open. Matching device
    // and inode numbers show that the opened folder is the one whose owner and mode were checked.
    if (fd >= 0 && fstat(fd, &opened) == 0 && opened.st_dev == st.st_dev && opened.st_ino == st.st_ino)
      folder = fdopendir(fd);
    if (folder) {
      // The names first, then the removals: the listing is not changed while it is read.
      std::vector<std::string> files;
      // If memory runs out, the names gathered so far are still removed and both descriptors still
      // closed. Files not listed then make the folder's removal fail, so the answer is false.
      try {
        while (const dirent* entry = readdir(folder)) {
          struct stat item;
          // Being folders, "." and ".." drop out here without a test of their own.
          if (fstatat(dirfd(folder), entry->d_name, &item, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(item.st_mode) &&
              item.st_uid == user)
            files.emplace_back(entry->d_name);
        }
      } catch (const std::bad_alloc&) {
      }
      for (const std::string& file : files) unlinkat(dirfd(folder), file.c_str(), 0);
      // Closes fd too, which belongs to the stream once fdopendir has succeeded. The branch below
      // closes it only when no stream took it over.
      closedir(folder);
      // AT_REMOVEDIR succeeds only on an empty folder, so the result also tells whether everything
      // inside was removed.
      removed = unlinkat(parent, name.c_str(), AT_REMOVEDIR) == 0;
    } else if (fd >= 0) {
      close(fd);
    }
  }
  close(parent);
  return removed;
}
