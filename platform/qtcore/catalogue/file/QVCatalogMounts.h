// The mounted volumes as the catalogue names them: each mount's root and the volume's identity
// (the filesystem UUID /dev/disk/by-uuid gives its device, else "mount:" and the root), read from
// the kernel's mount table; paths are names in the file system's encoding.
#pragma once

#include <string>
#include <vector>

namespace QVCatalogMounts {

struct Mount {
  std::string root;  // "/" or a path without a trailing "/"
  std::string uuid;  // the filesystem UUID, else "mount:" and the root
  std::string name;  // the volume's label, else the root's last name
};

// The mounts a person would call volumes (none under /dev, /proc, /sys, /var/run or /var/lock,
// none of no size but the root's), in the kernel's order.
std::vector<Mount> read();
// Longest root first (the mount holding a path is then the first whose root holds it).
void order(std::vector<Mount>* mounts);
// The first of mounts whose root holds path (an absolute, clean path; it need not exist), else
// the root's own ("/", "mount:/").
Mount holding(const std::vector<Mount>& mounts, const std::string& path);
// Whether root holds path.
bool holds(const std::string& root, const std::string& path);
// The part of path below root ("" for root itself).
std::string relativePath(const std::string& root, const std::string& path);

}  // namespace QVCatalogMounts
