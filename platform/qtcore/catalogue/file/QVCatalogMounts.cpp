// The mount table read from /proc/self/mountinfo, the volumes' UUIDs and labels from /dev/disk.
#include "QVCatalogMounts.h"

#include <dirent.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <string_view>

namespace QVCatalogMounts {

namespace {

// One line of the mount table.
struct MountsEntry {
  unsigned major = 0;
  unsigned minor = 0;
  std::string dir;
  std::string type;
  std::string source;
};

// A field the kernel writes with octal escapes (space, tab, newline, backslash), up to the next
// space of line from at: its text, at moved past it; false when the line ends first.
bool MountsField(const std::string& line, size_t* at, std::string* out) {
  out->clear();
  size_t k = *at;
  while (k < line.size() && line[k] != ' ') {
    if (line[k] == '\\' && k + 3 < line.size()) {
      const char a = line[k + 1], b = line[k + 2], c = line[k + 3];
      if (a >= '0' && a <= '7' && b >= '0' && b <= '7' && c >= '0' && c <= '7') {
        out->push_back(char(((a - '0') << 6) | ((b - '0') << 3) | (c - '0')));
        k += 4;
        continue;
      }
    }
    out->push_back(line[k++]);
  }
  if (k >= line.size()) return false;
  *at = k + 1;
  return true;
}

// A line "ID PARENT MAJOR:MINOR ROOT DIR OPTIONS [TAGS...] - TYPE SOURCE SUPEROPTIONS".
bool MountsParse(const std::string& line, MountsEntry* out) {
  unsigned id = 0, parent = 0;
  int used = 0;
  if (std::sscanf(line.c_str(), "%u %u %u:%u %n", &id, &parent, &out->major, &out->minor, &used) != 4 || used <= 0)
    return false;
  size_t at = size_t(used);
  std::string fsRoot;
  if (!MountsField(line, &at, &fsRoot) || !MountsField(line, &at, &out->dir)) return false;
  const size_t dash = line.find(" - ", at - 1);
  if (dash == std::string::npos) return false;
  at = dash + 3;
  const size_t space = line.find(' ', at);
  if (space == std::string::npos) return false;
  out->type = line.substr(at, space - at);
  at = space + 1;
  return MountsField(line, &at, &out->source) || !out->source.empty();
}

bool MountsParentOf(std::string_view parent, std::string_view path) {
  return path.substr(0, parent.size()) == parent &&
         (path.size() == parent.size() || path[parent.size()] == '/' || parent.size() == 1);
}

// Mounts under these are the system's own (cgroups, pseudo terminals, binfmt), and under /var/run
// and /var/lock most likely a second name for /run.
bool MountsSystems(const std::string& dir) {
  for (const char* under : {"/dev", "/proc", "/sys", "/var/run", "/var/lock"})
    if (MountsParentOf(under, dir)) return true;
  return false;
}

std::string MountsCanonical(const std::string& path) {
  if (path.empty()) return std::string();
  char resolved[PATH_MAX];
  return ::realpath(path.c_str(), resolved) ? std::string(resolved) : std::string();
}

// The device a mount names: its source, or, where that is a path that does not exist, the block
// device its numbers name.
std::string MountsDevice(const MountsEntry& entry) {
  if (!entry.source.empty() && entry.source[0] == '/' && ::access(entry.source.c_str(), F_OK) != 0) {
    const std::string block = "/dev/block/" + std::to_string(entry.major) + ':' + std::to_string(entry.minor);
    const std::string device = MountsCanonical(block);
    if (!device.empty()) return device;
  }
  return entry.source;
}

// The names of a folder's entries, in byte order ("" for none).
std::vector<std::string> MountsNames(const char* folder) {
  std::vector<std::string> names;
  DIR* dir = ::opendir(folder);
  if (!dir) return names;
  while (const dirent* entry = ::readdir(dir))
    if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
      names.emplace_back(entry->d_name);
  ::closedir(dir);
  return names;
}

// Canonical device path to filesystem UUID, from the links of /dev/disk/by-uuid (a link that
// leads nowhere stands for ""); of two links to one device, the later in case-blind name order.
std::map<std::string, std::string> MountsUuids() {
  std::vector<std::string> names = MountsNames("/dev/disk/by-uuid");
  std::stable_sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
      return std::tolower(static_cast<unsigned char>(x)) < std::tolower(static_cast<unsigned char>(y));
    });
  });
  std::map<std::string, std::string> uuids;
  for (const std::string& name : names) {
    const std::string link = "/dev/disk/by-uuid/" + name;
    struct stat info {};
    if (::stat(link.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) continue;
    uuids[MountsCanonical(link)] = name;
  }
  return uuids;
}

// A label as udev writes it: "\xNN" for some characters between 0x20 and 0x7f.
std::string MountsDecodeLabel(const std::string& text) {
  std::string decoded;
  for (size_t i = 0; i < text.size();) {
    if (i + 4 <= text.size() && text[i] == '\\' && text[i + 1] == 'x' &&
        std::isxdigit(static_cast<unsigned char>(text[i + 2])) &&
        std::isxdigit(static_cast<unsigned char>(text[i + 3]))) {
      const int code = int(std::strtol(text.substr(i + 2, 2).c_str(), nullptr, 16));
      if (code >= 0x20 && code < 0x80 && code != '\\') {
        decoded.push_back(char(code));
        i += 4;
        continue;
      }
    }
    decoded.push_back(text[i++]);
  }
  return decoded;
}

// The label /dev/disk/by-label gives the device, "" when none.
std::string MountsLabel(const std::string& device) {
  const std::string canonical = MountsCanonical(device);
  if (canonical.empty()) return std::string();
  for (const std::string& name : MountsNames("/dev/disk/by-label")) {
    const std::string link = "/dev/disk/by-label/" + name;
    struct stat info {};
    if (::lstat(link.c_str(), &info) == 0 && S_ISLNK(info.st_mode) && MountsCanonical(link) == canonical)
      return MountsDecodeLabel(name);
  }
  return std::string();
}

std::string MountsLastName(const std::string& root) {
  const size_t slash = root.rfind('/');
  return slash == std::string::npos ? root : root.substr(slash + 1);
}

}  // namespace

std::vector<Mount> read() {
  std::vector<MountsEntry> entries;
  {
    std::ifstream table("/proc/self/mountinfo");
    std::string line;
    MountsEntry entry;
    while (std::getline(table, line))
      if (MountsParse(line, &entry)) entries.push_back(entry);
  }
  if (entries.empty()) return {Mount{"/", "mount:/", std::string()}};
  const std::map<std::string, std::string> uuids = MountsUuids();
  std::vector<Mount> mounts;
  for (const MountsEntry& entry : entries) {
    if (MountsSystems(entry.dir) || entry.type == "rootfs") continue;
    // The volume's root: the mount, of all in the table, that holds the place its folder names
    // (a folder reached through a link is the link's target's).
    const std::string place = MountsCanonical(entry.dir);
    if (place.empty()) continue;
    const MountsEntry* best = nullptr;
    for (const MountsEntry& other : entries)
      if (MountsParentOf(other.dir, place) && (!best || best->dir.size() < other.dir.size())) best = &other;
    if (!best) continue;
    struct statvfs info {};
    if (::statvfs(best->dir.c_str(), &info) != 0) continue;
    if (uint64_t(info.f_blocks) * uint64_t(info.f_frsize) == 0 && best->dir != "/") continue;
    Mount mount;
    mount.root = best->dir;
    while (mount.root.size() > 1 && mount.root.back() == '/') mount.root.pop_back();
    const auto uuid = uuids.find(MountsCanonical(MountsDevice(entry)));
    mount.uuid = uuid != uuids.end() ? uuid->second : "mount:" + mount.root;
    mount.name = MountsLabel(MountsDevice(*best));
    if (mount.name.empty()) mount.name = MountsLastName(mount.root);
    mounts.push_back(mount);
  }
  return mounts;
}

void order(std::vector<Mount>* mounts) {
  std::sort(mounts->begin(), mounts->end(),
            [](const Mount& a, const Mount& b) { return a.root.size() > b.root.size(); });
}

bool holds(const std::string& root, const std::string& path) {
  if (root == "/") return !path.empty() && path[0] == '/';
  return path == root ||
         (path.size() > root.size() && path.compare(0, root.size(), root) == 0 && path[root.size()] == '/');
}

Mount holding(const std::vector<Mount>& mounts, const std::string& path) {
  for (const Mount& mount : mounts)
    if (holds(mount.root, path)) return mount;
  return Mount{"/", "mount:/", std::string()};
}

std::string relativePath(const std::string& root, const std::string& path) {
  if (path == root) return std::string();
  if (root == "/") return path.substr(1);
  return path.size() > root.size() ? path.substr(root.size() + 1) : std::string();
}

}  // namespace QVCatalogMounts
