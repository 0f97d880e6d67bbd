// Mount table, mount roots, network file systems and volume identity on Linux.
#include "BaseVolumes.h"

#include <dirent.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cctype>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "QVUtilsHash.h"

namespace {

// Mount table fields escape blanks, tabs, newlines and backslashes as \ooo.
std::string Unescape(const std::string& s) {
  std::string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size(); ++i) {
    // The first digit stops at 3 so that the value fits one byte (\377 is 255), and i + 3 must
    // still lie inside the text. A backslash that starts no such group is copied as it stands.
    if (s[i] == '\\' && i + 3 < s.size() && s[i + 1] >= '0' && s[i + 1] <= '3' && s[i + 2] >= '0' && s[i + 2] <= '7' &&
        s[i + 3] >= '0' && s[i + 3] <= '7') {
      // "\040" gives 0 * 64 + 4 * 8 + 0 = 32, a blank.
      out.push_back(static_cast<char>((s[i + 1] - '0') * 64 + (s[i + 2] - '0') * 8 + (s[i + 3] - '0')));
      i += 3;
    } else {
      out.push_back(s[i]);
    }
  }
  return out;
}

// Resolves links and dots. Empty means failure, which the callers must test before they compare
// paths.
std::string RealPath(const std::string& p) {
  char buf[PATH_MAX];
  return realpath(p.c_str(), buf) ? std::string(buf) : std::string();
}

}  // namespace

std::vector<BaseMount> BaseVolumesParseMountInfo(const std::string& text) {
  std::vector<BaseMount> mounts;
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    std::istringstream f(line);
    std::vector<std::string> fields;
    std::string w;
    while (f >> w) fields.push_back(w);
    // id parent major:minor root mountpoint options [optional...] - fstype source superopts
    size_t dash = 0;
    // The number of optional fields varies, so the separator is searched for. It can't come before
    // index 6, which leaves 0 free to mean "not found".
    for (size_t i = 6; i < fields.size(); ++i)
      if (fields[i] == "-") {
        dash = i;
        break;
      }
    // Type and source must both follow the separator. In "36 35 98:0 / /mnt/a rw - ext4 /dev/sdb1"
    // dash is 6, the type is field 7 and the source field 8.
    if (dash == 0 || dash + 2 >= fields.size()) continue;
    BaseMount m;
    unsigned maj = 0, min = 0;
    if (std::sscanf(fields[2].c_str(), "%u:%u", &maj, &min) != 2) continue;
    m.major = maj;
    m.minor = min;
    // Decoded only after the line was split, or a blank in a folder name would break the field in
    // two.
    m.mountPoint = Unescape(fields[4]);
    m.fsType = Unescape(fields[dash + 1]);
    m.source = Unescape(fields[dash + 2]);
    mounts.push_back(std::move(m));
  }
  return mounts;
}

std::vector<BaseMount> BaseVolumesGetMounts() {
  // When the table can't be opened the text stays empty, and so does the list.
  std::ifstream in("/proc/self/mountinfo");
  std::stringstream text;
  text << in.rdbuf();
  return BaseVolumesParseMountInfo(text.str());
}

const std::vector<std::string>& BaseVolumesGetMountRoots() {
  // Never destroyed: threads still writing files while the process exits ask for it.
  static const auto* const sRoots = new std::vector<std::string>{"/media", "/run/media", "/mnt"};
  return *sRoots;
}

bool BaseVolumesIsUnderMountRoot(const std::string& path) {
  // The character after the root decides: "/mnt" and "/mnt/usb" match, "/mnt2" does not.
  for (const std::string& root : BaseVolumesGetMountRoots())
    if (path.compare(0, root.size(), root) == 0 && (path.size() == root.size() || path[root.size()] == '/'))
      return true;
  return false;
}

bool BaseVolumesIsNetworkFSType(const std::string& t) {
  static const char* const kNetwork[] = {
      "nfs",        "nfs4",        "cifs",       "smb3",      "smbfs",          "ncpfs",     "afs",
      "coda",       "ceph",        "9p",         "gfs2",      "ocfs2",          "lustre",    "davfs",
      "fuse.sshfs", "fuse.rclone", "fuse.davfs", "glusterfs", "fuse.glusterfs", "fuse.s3fs", "fuse.curlftpfs"};
  for (const char* n : kNetwork)
    if (t == n) return true;
  return false;
}

bool BaseVolumesIsSMBMagic(int64_t magic) {
  // Cut to 32 bits so that a magic number with its top bit set, such as 0xFF534D42, matches even
  // when it was sign-extended on the way to int64_t.
  uint32_t m = static_cast<uint32_t>(magic);
  return m == 0x517Bu /* SMB */ || m == 0xFF534D42u /* CIFS */ || m == 0xFE534D42u /* SMB2 */;
}

bool BaseVolumesIsNetworkMagic(int64_t magic) {
  uint32_t m = static_cast<uint32_t>(magic);
  return BaseVolumesIsSMBMagic(magic) || m == 0x6969u /* NFS */ || m == 0x564Cu /* NCP */ ||
         m == 0x5346414Fu /* AFS */ || m == 0x6B414653u /* kAFS */ || m == 0x73757245u /* Coda */ ||
         m == 0x00C36400u /* Ceph */ || m == 0x01021997u /* 9P */ || m == 0x01161970u /* GFS2 */ ||
         m == 0x7461636Fu /* OCFS2 */ || m == 0x0BD00BD0u /* Lustre */;
}

std::vector<std::string> BaseVolumesGetMountedLocalVolumePaths() {
  std::vector<std::string> paths;
  for (const BaseMount& m : BaseVolumesGetMounts())
    if (BaseVolumesIsUnderMountRoot(m.mountPoint) && !BaseVolumesIsNetworkFSType(m.fsType))
      paths.push_back(m.mountPoint);
  return paths;
}

bool BaseVolumesFindMountForPath(const std::string& path, BaseMount* out) {
  struct stat st;
  // stat follows links, as RealPath does below, so device and path both describe the link's
  // target. On failure *out is left untouched.
  if (stat(path.c_str(), &st) != 0) return false;
  uint32_t maj = major(st.st_dev), min = minor(st.st_dev);
  std::string real = RealPath(path);
  bool found = false;
  size_t bestLength = 0;
  // Several mounts may share a device (bind mounts): the deepest mount point that holds
  // the path wins.
  for (const BaseMount& m : BaseVolumesGetMounts()) {
    if (m.major != maj || m.minor != min) continue;
    const std::string& mp = m.mountPoint;
    // Without a resolved path the device alone decides.
    bool holds = real.empty() || mp == "/" ||
                 (real.compare(0, mp.size(), mp) == 0 && (real.size() == mp.size() || real[mp.size()] == '/'));
    if (!holds) continue;
    // With /mnt/a and /mnt/a/b on one device, /mnt/a/b/f gets the second (8 characters against 6).
    // At equal length the later table entry wins, since a later mount on the same folder covers
    // the earlier one.
    if (!found || mp.size() >= bestLength) {
      *out = m;
      bestLength = mp.size();
      found = true;
    }
  }
  return found;
}

std::string BaseVolumesUUIDForDevice(const std::string& devicePath, const std::string& byUUIDFolder) {
  // Sources that are no path, such as "tmpfs" or "server:/export", have no device to look up.
  if (devicePath.empty() || devicePath[0] != '/') return std::string();
  std::string device = RealPath(devicePath);
  if (device.empty()) return std::string();
  DIR* dir = opendir(byUUIDFolder.c_str());
  if (!dir) return std::string();
  std::string uuid;
  while (dirent* e = readdir(dir)) {
    if (e->d_name[0] == '.') continue;
    std::string link = byUUIDFolder + "/" + e->d_name;
    // The entries are links to device nodes. Both sides are resolved, so a source that is itself a
    // link still matches.
    if (RealPath(link) == device) {
      // Copied before closedir, because the entry belongs to the directory stream.
      uuid = e->d_name;
      break;
    }
  }
  closedir(dir);
  for (char& c : uuid) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return uuid;
}

std::string BaseVolumesFormatDigest(const uint8_t digest[16]) {
  std::string out;
  char buf[4];
  for (int i = 0; i < 16; ++i) {
    // No zero padding: 0x0A then 0xFF gives "aff", so the whole text has 16 to 32 characters.
    std::snprintf(buf, sizeof buf, "%x", digest[i]);
    out += buf;
  }
  return out;
}

// Tries the file system's UUID first, then, for network file systems only, a digest of the mount
// source. A local volume without a UUID has no identity and gives an empty text.
std::string BaseVolumesGetIdentity(const std::string& path) {
  BaseMount mount;
  if (!BaseVolumesFindMountForPath(path, &mount)) return std::string();
  std::string uuid = BaseVolumesUUIDForDevice(mount.source);
  if (!uuid.empty()) return uuid;
  struct statfs sf;
  if (statfs(path.c_str(), &sf) != 0) return std::string();
  if (!BaseVolumesIsNetworkMagic(static_cast<int64_t>(sf.f_type))) return std::string();
  uint8_t digest[16];
  // Only the source text is hashed, so the identity doesn't depend on the mount point, but the
  // same share mounted under another server name gets a different one.
  if (QVUtilsCalculateMD5Std(mount.source.data(), static_cast<uint32_t>(mount.source.size()), digest) != 0)
    return std::string();
  return BaseVolumesFormatDigest(digest);
}
