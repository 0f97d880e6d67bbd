// Clearing away the temporary copies a writer left in a folder when it was stopped part-way.
#include "BaseStaleCopies.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <ctime>

void BaseRemoveStaleCopies(const std::string& folder, const std::function<bool(const char* name)>& isCopy,
                           int64_t graceSeconds) {
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return;
  const time_t now = ::time(nullptr);
  const uid_t user = ::getuid();
  while (const dirent* entry = ::readdir(dir)) {
    const char* name = entry->d_name;
    if (!isCopy(name)) continue;
    struct stat info;
    if (::fstatat(::dirfd(dir), name, &info, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(info.st_mode) || info.st_uid != user)
      continue;
    if (graceSeconds > 0 && now - info.st_mtime <= graceSeconds) continue;
    ::unlinkat(::dirfd(dir), name, 0);
  }
  ::closedir(dir);
}
