// Existence tests, writability, free space, bundle versions and volume identity.
#include <CoreFoundation/CFBundle.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "BaseFD.h"
#include "BaseFileMgrUtil.h"
#include "BaseFolders.h"
#include "BaseVolumes.h"
#include "CBaseCoreFile.h"
#include "QVLog.h"

namespace {

// Leading integer of text as CFStringGetIntValue reads it: blanks, a sign, digits.
int32_t LeadingInt(const std::string& s) {
  // Text without a leading number gives 0: "", "-" and "beta" all do, because the digit loop never
  // runs.
  size_t i = 0;
  while (i < s.size() && (s[i] == ' ' || s[i] == '\t' || s[i] == '\n' || s[i] == '\r')) ++i;
  bool negative = false;
  // At most one sign is taken, so "+-5" stops at the second sign and gives 0.
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
  int64_t v = 0;
  for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) {
    v = v * 10 + (s[i] - '0');
    // Capping after every digit keeps v small enough that the next v * 10 fits in 64 bits, however
    // long the text is. "99999999999" gives 2147483647, and with a minus sign -2147483647, so the
    // final cast always fits.
    if (v > INT32_MAX) v = INT32_MAX;
  }
  return static_cast<int32_t>(negative ? -v : v);
}

// "3.10.2" into major, minor and patch; false (all cleared) when the major comes out 0.
bool ParseDottedVersion(const std::string& text, _QVVersionInfo* v) {
  std::vector<std::string> parts;
  size_t start = 0;
  // Splits at every dot and keeps empty pieces: "3." gives "3" and "". Even an empty text yields
  // one piece, which is why parts[0] can be read without a check.
  for (;;) {
    size_t dot = text.find('.', start);
    parts.push_back(text.substr(start, dot == std::string::npos ? std::string::npos : dot - start));
    if (dot == std::string::npos) break;
    start = dot + 1;
  }
  // Each piece counts only up to its first non-digit, so "3.10b4" gives minor 10. Pieces after the
  // third are ignored.
  v->major = LeadingInt(parts[0]);
  v->minor = parts.size() > 1 ? LeadingInt(parts[1]) : 0;
  v->patch = parts.size() > 2 ? LeadingInt(parts[2]) : 0;
  // Major 0 stands for "no version found", so "0.9" is cleared and refused as well.
  if (v->major == 0) {
    *v = _QVVersionInfo{0, 0, 0};
    return false;
  }
  return true;
}

}  // namespace

// True when path is one of the four private roots or lies below one. It compares text alone and
// asks nothing of the file system, so it also works for folders that do not exist yet;
// CreateDirectory relies on that to choose the mode.
bool BaseIsPrivateLocation(const std::string& path) {
  // The runtime and temporary folders are private themselves, so what lies in them is too.
  static const BaseFolderKind kPrivate[] = {BaseFolderKind::kDataHome, BaseFolderKind::kConfigHome,
                                            BaseFolderKind::kCacheHome, BaseFolderKind::kSharedData};
  for (BaseFolderKind kind : kPrivate) {
    std::string root = BaseFoldersGetPath(kind);
    // An empty root would match the start of every absolute path and make all of them private.
    if (root.empty() || root == "/") continue;
    // The character after the root must end the path or be a slash: root "/a/b" covers "/a/b" and
    // "/a/b/c" but not "/a/bc".
    if (path.compare(0, root.size(), root) == 0 && (path.size() == root.size() || path[root.size()] == '/'))
      return true;
  }
  return false;
}

// stat follows links, so a link whose target is gone counts as missing, as does a path that stat
// may not reach.
bool CBaseCoreFile::PathExists(const std::string& path) {
  if (path.empty()) return false;
  struct stat st;
  if (!BaseVolumesIsUnderMountRoot(path)) return stat(path.c_str(), &st) == 0;
  // Below the mount roots only local volumes are asked; a network volume, an unmounted one
  // or the root itself counts as missing without touching the file system.
  for (const std::string& volume : BaseVolumesGetMountedLocalVolumePaths()) {
    // The match, which ignores case, only decides whether stat may be asked; the result is still
    // stat's own answer.
    if (path.size() >= volume.size() && strncasecmp(path.c_str(), volume.c_str(), volume.size()) == 0)
      return stat(path.c_str(), &st) == 0;
  }
  return false;
}

bool CBaseCoreFile::PathExists(CFURLRef url) {
  std::string path;
  return BaseURLToPath(url, &path) && PathExists(path);
}

bool CBaseCoreFile::IsDir(CFURLRef url) {
  std::string path;
  // PathExists goes first so that its rule for network volumes holds here too; the stat below
  // would otherwise reach them. A link to a folder counts as a folder.
  if (!BaseURLToPath(url, &path) || !PathExists(path)) return false;
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The return value tells only whether the question could be asked. A folder that is read-only or
// missing gives 0 with *outWritable false, so callers must read both.
int CBaseCoreFile::GetFolderWritable(CFURLRef url, bool* outWritable) {
  if (!url || !outWritable) {
    QV_LOG_EVENT(kQVResultBadParam);
    return kQVResultBadParam;
  }
  *outWritable = false;
  std::string path;
  if (!BaseURLToPath(url, &path)) return kQVResultUnsupported;
  *outWritable = access(path.c_str(), W_OK) == 0;
  return 0;
}

int CBaseCoreFile::GetBytesFreeFromPath(CFURLRef url, uint64_t* outBytes) {
  if (!url || !outBytes) {
    QV_LOG_EVENT(kQVResultBadParam);
    return kQVResultBadParam;
  }
  *outBytes = 0;
  std::string path;
  if (!BaseURLToPath(url, &path)) return ENOENT;
  struct statvfs sv;
  // f_bavail counts the blocks open to ordinary users, in units of f_frsize. Both are widened
  // before multiplying, since 2,000,000 blocks of 4096 bytes are 8,192,000,000 bytes, more than 32
  // bits hold.
  if (statvfs(path.c_str(), &sv) != 0) return errno;
  *outBytes = static_cast<uint64_t>(sv.f_bavail) * static_cast<uint64_t>(sv.f_frsize);
  return 0;
}

// On success the caller owns *outName, which stays null when the bundle has no name string; a
// version that cannot be read stays 0.0.0. Neither case is an error. -1 means no bundle could be
// made from the URL.
int CBaseCoreFile::GetFileVersionInfoCopy(CFURLRef bundleURL, CFStringRef* outName, _QVVersionInfo* outVersion) {
  if (!bundleURL || !outName || !outVersion) {
    QV_LOG_EVENT(kQVResultBadParam);
    return kQVResultBadParam;
  }
  *outName = nullptr;
  *outVersion = _QVVersionInfo{0, 0, 0};
  CFHolder<CFBundleRef> bundle(CFBundleCreate(kCFAllocatorDefault, bundleURL));
  if (!bundle) return -1;
  UInt32 number = CFBundleGetVersionNumber(bundle.get());
  if (number != 0) {
    // The major number is stored as two decimal digits, one per 4 bits.
    uint32_t top = number >> 24;
    // For 0x12348000 the top byte 0x12 gives major 1 * 10 + 2 = 12, the next two half bytes give
    // minor 3 and patch 4, and the low 16 bits are dropped.
    outVersion->major = static_cast<int32_t>((top >> 4) * 10 + (top & 0xF));
    outVersion->minor = static_cast<int32_t>((number >> 20) & 0xF);
    outVersion->patch = static_cast<int32_t>((number >> 16) & 0xF);
  } else {
    // A packed number of 0 holds no version, so the short version text is tried. The value belongs
    // to the bundle and is not released here.
    CFTypeRef value = CFBundleGetValueForInfoDictionaryKey(bundle.get(), CFSTR("CFBundleShortVersionString"));
    std::string text;
    if (value && CFGetTypeID(value) == CFStringGetTypeID() &&
        BaseStringToUTF8(static_cast<CFStringRef>(value), &text)) {
      if (!ParseDottedVersion(text, outVersion)) {
        // Text such as "Beta 3.1": parse again from the last character that is neither a
        // digit nor a full stop, when digits or full stops follow it.
        size_t last = text.find_last_not_of("0123456789.");
        // "Beta 3.1" first fails with major 0. The last other character is the blank, so " 3.1" is
        // parsed, LeadingInt skips the blank, and the version is 3.1.0.
        if (last != std::string::npos && last + 1 < text.size()) ParseDottedVersion(text.substr(last), outVersion);
      }
    }
  }
  // The name is borrowed from the bundle, which the holder releases on return, so it needs its own
  // retain to outlive this call.
  CFTypeRef name = CFBundleGetValueForInfoDictionaryKey(bundle.get(), kCFBundleNameKey);
  if (name && CFGetTypeID(name) == CFStringGetTypeID()) *outName = static_cast<CFStringRef>(CFRetain(name));
  return 0;
}

CFStringRef CBaseCoreFile::GetVolumeDisplayNameCopy(CFStringRef path) {
  std::string p;
  if (!BaseStringToUTF8(path, &p) || p.empty()) return nullptr;
  while (p.size() > 1 && p.back() == '/') p.pop_back();
  // "/Volumes/Data/" has lost its final slash by now and gives "Data"; "/" alone is kept whole, as
  // cutting after its slash would leave an empty name.
  size_t slash = p.rfind('/');
  std::string name = (slash == std::string::npos || p == "/") ? p : p.substr(slash + 1);
  return BaseCreateString(name);
}

CFStringRef CBaseCoreFile::GetVolumeUUIDCopy(CFURLRef url) {
  std::string path;
  if (!BaseURLToPath(url, &path)) return nullptr;
  std::string identity = BaseVolumesGetIdentity(path);
  return identity.empty() ? nullptr : BaseCreateString(identity);
}

int64_t CBaseCoreFile::GetFileSize(CFURLRef url) {
  std::string path;
  if (!BaseURLToPath(url, &path)) return -1;
  int fd = -1;
  if (BaseOpenRegularFile(path.c_str(), O_RDONLY, 0, &fd) != 0) return -1;
  // The offset of the end is the size, so an empty file gives 0 and -1 is left to mean failure.
  off_t end = lseek(fd, 0, SEEK_END);
  close(fd);
  return end < 0 ? -1 : static_cast<int64_t>(end);
}
