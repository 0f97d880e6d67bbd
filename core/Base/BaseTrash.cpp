// The freedesktop trash: choosing the trash of an item, reserving a name with its info
// record, moving the item in, and forgetting the record when it is restored.
#include "BaseTrash.h"
#include "BaseFD.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "BaseFileCopy.h"
#include "BaseFolders.h"
#include "BaseVolumes.h"

namespace {

struct TrashPlace {
  std::string root;    // the folder holding "files" and "info"
  std::string topDir;  // for a volume trash: its top folder (paths are recorded relative to it)
};

// A private trash folder with its two subfolders, all real folders this user owns.
bool PrepareTrash(const std::string& root) {
  if (BaseFoldersCreatePrivate(root + "/files") != 0 || BaseFoldersCreatePrivate(root + "/info") != 0) return false;
  struct stat st;
  return lstat(root.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == getuid();
}

// The trash of another volume: $topdir/.Trash/$uid when the administrator made a shared
// .Trash (a real folder with the sticky bit), else $topdir/.Trash-$uid.
bool VolumeTrash(const std::string& topDir, TrashPlace* place) {
  std::string uid = std::to_string(getuid());
  std::string top = topDir == "/" ? std::string() : topDir;
  struct stat st;
  std::string shared = top + "/.Trash";
  if (lstat(shared.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && (st.st_mode & S_ISVTX)) {
    std::string root = shared + "/" + uid;
    if (PrepareTrash(root)) {
      *place = TrashPlace{root, topDir};
      return true;
    }
  }
  std::string root = top + "/.Trash-" + uid;
  if (PrepareTrash(root)) {
    *place = TrashPlace{root, topDir};
    return true;
  }
  return false;
}

std::string LastComponent(const std::string& path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string AbsolutePath(const std::string& path) {
  if (!path.empty() && path[0] == '/') return path;
  char cwd[4096];
  return getcwd(cwd, sizeof cwd) ? std::string(cwd) + "/" + path : path;
}

}  // namespace

std::string BaseTrashEscapePath(const std::string& path) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : path) {
    bool keep = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
                c == '_' || c == '~' || c == '/';
    if (keep) {
      out.push_back(static_cast<char>(c));
    } else {
      out.push_back('%');
      out.push_back(kHex[c >> 4]);
      out.push_back(kHex[c & 0xF]);
    }
  }
  return out;
}

std::string BaseTrashInfoText(const std::string& formerPath, time_t when) {
  struct tm local;
  localtime_r(&when, &local);
  char date[80];  // room for any year the tm fields can hold
  std::snprintf(date, sizeof date, "%04d-%02d-%02dT%02d:%02d:%02d", local.tm_year + 1900, local.tm_mon + 1,
                local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
  return "[Trash Info]\nPath=" + BaseTrashEscapePath(formerPath) + "\nDeletionDate=" + date + "\n";
}

int BaseTrashItem(const std::string& pathIn, std::string* trashedPath) {
  std::string path = AbsolutePath(pathIn);
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  std::string name = LastComponent(path);
  if (path == "/" || name.empty() || name == "." || name == "..") return EINVAL;
  struct stat item;
  if (lstat(path.c_str(), &item) != 0) return errno;

  TrashPlace place{BaseFoldersGetPath(BaseFolderKind::kTrash), std::string()};
  if (place.root.empty() || !PrepareTrash(place.root)) return EACCES;
  struct stat home;
  if (stat(place.root.c_str(), &home) != 0) return errno;
  if (home.st_dev != item.st_dev && !BaseFoldersHomeIsOverridden()) {
    BaseMount mount;
    TrashPlace volume;
    if (BaseVolumesFindMountForPath(path, &mount) && VolumeTrash(mount.mountPoint, &volume)) place = volume;
  }

  // The record is made first, exclusively: it reserves the name in "files".
  std::string recorded = path;
  if (!place.topDir.empty() && place.topDir != "/" && path.compare(0, place.topDir.size() + 1, place.topDir + "/") == 0)
    recorded = path.substr(place.topDir.size() + 1);
  std::string info = BaseTrashInfoText(recorded, time(nullptr));
  for (int n = 1; n < 100000; ++n) {
    std::string candidate = n == 1 ? name : name + "." + std::to_string(n);
    std::string target = place.root + "/files/" + candidate;
    std::string infoPath = place.root + "/info/" + candidate + ".trashinfo";
    int fd = open(infoPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
      if (errno == EEXIST) continue;
      return errno;
    }
    struct stat st;
    int err = lstat(target.c_str(), &st) == 0 ? EEXIST : 0;  // an item left without record
    if (!err) err = BaseWriteAll(fd, info.data(), info.size());
    if (close(fd) != 0 && !err) err = errno;
    if (!err) err = BaseMoveItem(path, target);
    if (err) {
      unlink(infoPath.c_str());
      if (err == EEXIST) continue;
      return err;
    }
    *trashedPath = target;
    return 0;
  }
  return EEXIST;
}

bool BaseTrashCanTrash(const std::string& path) {
  if (!BaseVolumesIsUnderMountRoot(path)) return true;
  BaseMount mount;
  if (!BaseVolumesFindMountForPath(path, &mount) || !BaseVolumesIsUnderMountRoot(mount.mountPoint)) return true;
  struct statfs sf;
  if (statfs(mount.mountPoint.c_str(), &sf) != 0) return true;
  return !BaseVolumesIsSMBMagic(static_cast<int64_t>(sf.f_type));
}

void BaseTrashForget(const std::string& trashedPath) {
  std::string name = LastComponent(trashedPath);
  size_t slash = trashedPath.rfind('/');
  if (slash == std::string::npos || name.empty()) return;
  std::string filesFolder = trashedPath.substr(0, slash);
  if (LastComponent(filesFolder) != "files") return;
  std::string root = filesFolder.substr(0, filesFolder.size() - 5);
  unlink((root + "info/" + name + ".trashinfo").c_str());
}
