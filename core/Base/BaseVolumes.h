// Mounted volumes as this platform knows them: the mount table, the roots under which
// removable and other volumes are mounted, network file systems and volume identity.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct BaseMount {
  std::string mountPoint;  // decoded path
  std::string fsType;      // "ext4", "nfs4", "cifs" ...
  std::string source;      // what it is mounted from ("/dev/sdb1", "//server/share")
  uint32_t major = 0;      // device numbers of the mounted file system
  uint32_t minor = 0;
};

// The mounts of this process, from /proc/self/mountinfo, in table order.
std::vector<BaseMount> BaseVolumesGetMounts();

// Parses mountinfo text (one mount per line); lines that do not parse are skipped.
std::vector<BaseMount> BaseVolumesParseMountInfo(const std::string& text);

// The folders under which volumes are mounted: /media, /run/media and /mnt.
const std::vector<std::string>& BaseVolumesGetMountRoots();

// True when path begins with one of the mount roots (compared exactly) and a "/" or its end.
bool BaseVolumesIsUnderMountRoot(const std::string& path);

// Mount points of local (non-network) volumes under the mount roots, judged by the file
// system type name of the mount table, so that no network volume is touched.
std::vector<std::string> BaseVolumesGetMountedLocalVolumePaths();

// A network file system type name ("nfs", "nfs4", "cifs", "smb3", "fuse.sshfs" ...).
bool BaseVolumesIsNetworkFSType(const std::string& fsType);

// A network file system magic number of statfs (NFS, SMB, CIFS, SMB2, AFS, Coda, Ceph, 9P ...).
bool BaseVolumesIsNetworkMagic(int64_t magic);
// An SMB or CIFS magic number.
bool BaseVolumesIsSMBMagic(int64_t magic);

// The mount that holds path (matched by the device of the item), or false.
bool BaseVolumesFindMountForPath(const std::string& path, BaseMount* out);

// The identity of the volume holding path, or empty (see QVFileMgrGetVolumeUUIDCopy).
std::string BaseVolumesGetIdentity(const std::string& path);

// The file-system UUID of a block device from /dev/disk/by-uuid (upper-cased), or empty.
std::string BaseVolumesUUIDForDevice(const std::string& devicePath,
                                     const std::string& byUUIDFolder = "/dev/disk/by-uuid");

// 16 digest bytes written one after another with "%x" each.
std::string BaseVolumesFormatDigest(const uint8_t digest[16]);
