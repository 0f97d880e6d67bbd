// The persistent preferences store: one XML property-list file per domain below the user's
// config folder, read on first use, written whole (temporary file + rename) on synchronise.
#include <CoreFoundation/CFData.h>
#include <CoreFoundation/CFDictionary.h>
#include <CoreFoundation/CFPropertyList.h>

#include "CFInternal.h"
#include "CFPreferencesStore.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace zcf::prefs {
namespace {

// A preference file larger than this is not read (and therefore never overwritten).
constexpr off_t kMaxFileBytes = 64 * 1024 * 1024;

std::string env(const char* name) {
  const char* v = std::getenv(name);
  return v ? std::string(v) : std::string();
}

std::string stripTrailingSlashes(std::string p) {
  while (p.size() > 1 && p.back() == '/') p.pop_back();
  return p;
}

// The config home, by the same rule as the core's folder mapping (core/Base/BaseFolders.h,
// kConfigHome): keep the two in step.
std::string configHome() {
  std::string zelk = env("ZELK_HOME");
  if (!zelk.empty()) {
    if (zelk[0] != '/') {
      char cwd[4096];
      if (getcwd(cwd, sizeof cwd)) zelk = std::string(cwd) + "/" + zelk;
    }
    return stripTrailingSlashes(zelk) + "/.config";
  }
  std::string xdg = env("XDG_CONFIG_HOME");
  if (!xdg.empty() && xdg[0] == '/') return stripTrailingSlashes(xdg);
  std::string home = env("HOME");
  if (home.empty() || home[0] != '/') {
    home.clear();
    std::vector<char> buffer(16384);
    passwd entry;
    passwd* found = nullptr;
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_dir)
      home = found->pw_dir;
  }
  if (home.empty()) return home;
  return stripTrailingSlashes(home) + "/.config";
}

// The domain as a file name; empty when it cannot be one.
std::string fileNameFor(CFStringRef domain) {
  const QByteArray utf8 = stringText(domain).toUtf8();
  std::string name(utf8.constData(), static_cast<size_t>(utf8.size()));
  if (name.empty() || name == "." || name == ".." || name.size() > 200) return std::string();
  if (name.find('/') != std::string::npos || name.find('\0') != std::string::npos) return std::string();
  return name + ".plist";
}

// Makes path and its missing parents as 0700 folders; the final folder must be a real folder
// (not a link) of this user, and is narrowed to 0700. 0 or an errno value.
int makePrivateFolder(const std::string& path) {
  if (path.empty() || path[0] != '/') return ENOENT;
  for (size_t at = 1; at <= path.size(); ++at) {
    if (at != path.size() && path[at] != '/') continue;
    const std::string part = path.substr(0, at);
    if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return errno;
  }
  struct stat st;
  if (lstat(path.c_str(), &st) != 0) return errno;
  if (!S_ISDIR(st.st_mode) || st.st_uid != getuid()) return ENOTDIR;
  if ((st.st_mode & 07777) != 0700 && chmod(path.c_str(), 0700) != 0) return errno;
  return 0;
}

// Reads the domain file. 0 with *out the values (an empty dictionary when the file is missing
// or does not hold a dictionary of a property list); an errno value when it cannot be read.
int readFile(const std::string& path, CFMutableDictionaryRef* out) {
  *out = CFDictionaryCreateMutable(nullptr, 0, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks);
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return errno == ENOENT ? 0 : errno;
  struct stat st;
  int err = 0;
  if (fstat(fd, &st) != 0)
    err = errno;
  else if (!S_ISREG(st.st_mode))
    err = EINVAL;
  else if (st.st_size > kMaxFileBytes)
    err = EFBIG;
  if (err) {
    close(fd);
    return err;
  }
  std::vector<UInt8> bytes(static_cast<size_t>(st.st_size));
  size_t used = 0;
  while (used < bytes.size()) {
    ssize_t n = read(fd, bytes.data() + used, bytes.size() - used);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) err = errno;
    if (n <= 0) break;
    used += static_cast<size_t>(n);
  }
  close(fd);
  if (err) return err;
  CFDataRef data = CFDataCreateWithBytesNoCopy(nullptr, bytes.data(), static_cast<CFIndex>(used), kCFAllocatorNull);
  CFPropertyListRef list =
      data ? CFPropertyListCreateWithData(nullptr, data, kCFPropertyListImmutable, nullptr, nullptr) : nullptr;
  if (data) CFRelease(data);
  // A file that is not a dictionary holds nothing this store can use; it is replaced on the
  // next write.
  if (list && CFGetTypeID(list) == CFDictionaryGetTypeID()) {
    auto dict = static_cast<CFDictionaryRef>(list);
    CFIndex n = CFDictionaryGetCount(dict);
    std::vector<const void*> keys(static_cast<size_t>(n)), values(static_cast<size_t>(n));
    if (n) CFDictionaryGetKeysAndValues(dict, keys.data(), values.data());
    for (CFIndex i = 0; i < n; ++i)
      if (isString(keys[static_cast<size_t>(i)]))
        CFDictionarySetValue(*out, keys[static_cast<size_t>(i)], values[static_cast<size_t>(i)]);
  }
  if (list) CFRelease(list);
  return 0;
}

// Writes values whole to path: a 0600 temporary file in the same folder, synced, closed and
// renamed over the target. 0 or an errno value.
int writeFile(const std::string& folder, const std::string& path, CFDictionaryRef values) {
  if (int err = makePrivateFolder(folder)) return err;
  CFDataRef data = CFPropertyListCreateData(nullptr, values, kCFPropertyListXMLFormat_v1_0, 0, nullptr);
  if (!data) return EINVAL;
  std::string pattern = path + ".XXXXXX";
  std::vector<char> temp(pattern.begin(), pattern.end());
  temp.push_back('\0');
  int fd = mkostemp(temp.data(), O_CLOEXEC);  // 0600
  if (fd < 0) {
    int err = errno;
    CFRelease(data);
    return err;
  }
  const UInt8* bytes = CFDataGetBytePtr(data);
  const size_t length = static_cast<size_t>(CFDataGetLength(data));
  int err = 0;
  for (size_t done = 0; done < length && !err;) {
    ssize_t n = write(fd, bytes + done, length - done);
    if (n < 0) {
      if (errno != EINTR) err = errno;
      continue;
    }
    done += static_cast<size_t>(n);
  }
  CFRelease(data);
  if (!err && fchmod(fd, 0600) != 0) err = errno;
  if (!err && fsync(fd) != 0) err = errno;
  if (close(fd) != 0 && !err) err = errno;
  if (!err && rename(temp.data(), path.c_str()) != 0) err = errno;
  if (err) unlink(temp.data());
  return err;
}

CFMutableDictionaryRef newDictionary() {
  return CFDictionaryCreateMutable(nullptr, 0, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks);
}

// One domain file as this process sees it: the values last read or written with this
// process's later changes applied, and those changes (a removed key maps to kCFNull).
struct Domain {
  CFMutableDictionaryRef values = nullptr;
  CFMutableDictionaryRef pending = nullptr;
};

class FileStore final : public Store {
 public:
  CFPropertyListRef copyValue(CFStringRef domain, CFStringRef key) override {
    std::lock_guard<std::mutex> guard(fLock);
    Domain* d = domainFor(domain);
    if (!d) return memoryStore().copyValue(domain, key);
    CFTypeRef v = CFDictionaryGetValue(d->values, key);
    return v ? CFRetain(v) : nullptr;
  }

  void setValue(CFStringRef domain, CFStringRef key, CFPropertyListRef value) override {
    if (value && !CFPropertyListIsValid(value, kCFPropertyListXMLFormat_v1_0)) {
      warn("CFPreferencesSetAppValue", "value is not a property list");
      return;
    }
    CFTypeRef copy = value ? copyPropertyListValue(value) : nullptr;
    std::lock_guard<std::mutex> guard(fLock);
    Domain* d = domainFor(domain);
    if (!d) {
      memoryStore().setValue(domain, key, copy);
    } else if (copy) {
      CFDictionarySetValue(d->values, key, copy);
      CFDictionarySetValue(d->pending, key, copy);
    } else {
      CFDictionaryRemoveValue(d->values, key);
      CFDictionarySetValue(d->pending, key, kCFNull);
    }
    if (copy) CFRelease(copy);
  }

  bool synchronize(CFStringRef domain) override {
    std::lock_guard<std::mutex> guard(fLock);
    std::string folder, path;
    if (!pathsFor(domain, &folder, &path)) return false;
    Domain* d = domainFor(domain);
    if (!d) return false;
    CFMutableDictionaryRef fresh = nullptr;
    if (readFile(path, &fresh) != 0) {
      CFRelease(fresh);
      return false;  // changes stay pending; an unreadable file is never overwritten
    }
    const CFIndex changes = CFDictionaryGetCount(d->pending);
    if (changes) {
      std::vector<const void*> keys(static_cast<size_t>(changes)), values(static_cast<size_t>(changes));
      CFDictionaryGetKeysAndValues(d->pending, keys.data(), values.data());
      for (CFIndex i = 0; i < changes; ++i) {
        if (values[static_cast<size_t>(i)] == kCFNull)
          CFDictionaryRemoveValue(fresh, keys[static_cast<size_t>(i)]);
        else
          CFDictionarySetValue(fresh, keys[static_cast<size_t>(i)], values[static_cast<size_t>(i)]);
      }
      if (writeFile(folder, path, fresh) != 0) {
        CFRelease(fresh);
        return false;
      }
      CFDictionaryRemoveAllValues(d->pending);
    }
    CFRelease(d->values);
    d->values = fresh;
    return true;
  }

  CFArrayRef copyKeys(CFStringRef domain) override {
    std::lock_guard<std::mutex> guard(fLock);
    Domain* d = domainFor(domain);
    if (!d) return memoryStore().copyKeys(domain);
    CFIndex n = CFDictionaryGetCount(d->values);
    std::vector<const void*> keys(static_cast<size_t>(n));
    if (n) CFDictionaryGetKeysAndValues(d->values, keys.data(), nullptr);
    return CFArrayCreate(nullptr, keys.data(), n, &kCFTypeArrayCallBacks);
  }

 private:
  static bool pathsFor(CFStringRef domain, std::string* folder, std::string* path) {
    const std::string name = fileNameFor(domain);
    *folder = preferencesFolder();
    if (name.empty() || folder->empty()) return false;
    *path = *folder + "/" + name;
    return true;
  }

  // The cached domain for the file the environment names now, read on first use; null for
  // a domain that has no file (kept in the memory store instead). Entries are keyed by path,
  // so a process that changes ZELK_HOME sees the files of the new home.
  Domain* domainFor(CFStringRef domain) {
    std::string folder, path;
    if (!pathsFor(domain, &folder, &path)) return nullptr;
    auto found = fDomains.find(path);
    if (found != fDomains.end()) return &found->second;
    Domain d;
    readFile(path, &d.values);  // an unreadable file reads as empty here; synchronise refuses to overwrite it
    d.pending = newDictionary();
    return &fDomains.emplace(path, d).first->second;
  }

  std::mutex fLock;
  std::map<std::string, Domain> fDomains;  // lives for the process, like the store
};

}  // namespace

std::string preferencesFolder() {
  std::string config = configHome();
  return config.empty() ? config : config + "/zelk/preferences";
}

Store& store() {
  static Store* instance = new FileStore;  // lives for the process
  return *instance;
}

}  // namespace zcf::prefs
