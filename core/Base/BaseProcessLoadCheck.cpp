// The ownership and permission test applied before code is loaded from a path.
#include "BaseProcessLoadCheck.h"

#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>

namespace {
bool TrustedOwnerAndMode(const struct stat& st) {
  if (st.st_uid != geteuid() && st.st_uid != 0) return false;
  return (st.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

// A folder others may write to is still trusted when it belongs to root and has the sticky
// bit (as /tmp): only the owner of an entry can then rename, replace or remove it.
bool TrustedFolder(const struct stat& st) {
  return TrustedOwnerAndMode(st) || (st.st_uid == 0 && (st.st_mode & S_ISVTX) != 0);
}

// Every folder from the root down to the one holding the last component.
bool FoldersTrusted(const std::string& path) {
  size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return false;
  std::string folders = path.substr(0, slash);
  size_t pos = 0;
  for (;;) {
    std::string folder = pos == 0 ? std::string("/") : folders.substr(0, pos);
    struct stat st;
    if (stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || !TrustedFolder(st)) return false;
    if (pos >= folders.size()) return true;
    size_t next = folders.find('/', pos + 1);
    pos = next == std::string::npos ? folders.size() : next;
  }
}
}  // namespace

bool BaseProcessMayLoadPath(const std::string& path, std::string* resolved) {
  if (path.empty() || path.find('\0') != std::string::npos) return false;
  if (path.find('/') == std::string::npos) {
    if (resolved) *resolved = path;
    return true;
  }
  if (path[0] != '/') return false;
  char* real = realpath(path.c_str(), nullptr);
  if (!real) return false;
  std::string realPath = real;
  std::free(real);
  struct stat st;
  if (stat(realPath.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || !TrustedOwnerAndMode(st)) return false;
  if (!FoldersTrusted(path) || !FoldersTrusted(realPath)) return false;
  if (resolved) *resolved = realPath;
  return true;
}

bool BaseProcessFolderTrusted(const std::string& folder) {
  if (folder.empty() || folder[0] != '/') return false;
  char* real = realpath(folder.c_str(), nullptr);
  if (!real) return false;
  std::string realPath = real;
  std::free(real);
  return FoldersTrusted(folder + "/.") && FoldersTrusted(realPath + "/.");
}
