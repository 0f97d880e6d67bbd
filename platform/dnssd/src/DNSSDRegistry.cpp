// Registry entries: the private folder, the entry file format (one "key hex-value" line per
// field), liveness of the publishing process, publication under a folder lock, listing.
#include "DNSSDRegistry.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

namespace zdnssd {

namespace {

// Keeps published services as small text files in a private folder that the processes of one user
// share. Publish takes the folder lock, lists the live entries to find a free name, stamps the
// entry with its process and time, and writes it under a temporary name before renaming it into
// place. ListLive reads the entries back without the lock, deletes those whose process has ended
// and sorts the rest by time of publication. Callers get the folder from RegistryFolder first, and
// pass Withdraw the file name that Publish stored in the entry.
constexpr const char* kMagic = "zelk-dnssd 1";
constexpr const char* kSuffix = ".svc";
// Leaves ample room for the field limits below: four texts, a token and a txt at their largest
// take 2 * (4 * 1023 + 256 + 8192) = 25080 hex digits, plus keys and numbers.
constexpr size_t kMaxEntryBytes = 64 * 1024;
// Counted in decoded bytes. Parse rejects an entry with a longer field, so a publisher has to stay
// within these limits to be listed.
constexpr size_t kMaxText = 1023;  // names, types, domains, hosts
constexpr size_t kMaxToken = 256;
constexpr size_t kMaxTxt = 8192;

std::string Env(const char* name) {
  const char* v = std::getenv(name);
  return v ? std::string(v) : std::string();
}

// A lone "/" is kept, while "/home/u//" becomes "/home/u".
std::string StripSlashes(std::string p) {
  while (p.size() > 1 && p.back() == '/') p.pop_back();
  return p;
}

// A real folder owned by this user, narrowed to 0700; made when missing.
int EnsurePrivateFolder(const std::string& path) {
  // Creating first and accepting EEXIST leaves no gap between a check and the creation. Only the
  // last component is made, so the parent must exist.
  if (mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) return errno;
  struct stat st;
  // lstat does not follow a link, so a link in place of the folder fails the directory test. The
  // owner test matters most under /tmp, where another user could have made the name first.
  if (lstat(path.c_str(), &st) != 0) return errno;
  if (!S_ISDIR(st.st_mode) || st.st_uid != geteuid()) return EPERM;
  if ((st.st_mode & 0077) != 0 && chmod(path.c_str(), 0700) != 0) return errno;
  return 0;
}

// Hex keeps spaces, newlines and null bytes in a value from breaking the line format. An empty
// value gives an empty string.
std::string Hex(const void* data, size_t length) {
  static const char kDigits[] = "0123456789abcdef";
  std::string out;
  out.reserve(length * 2);
  auto* p = static_cast<const uint8_t*>(data);
  for (size_t i = 0; i < length; ++i) {
    out.push_back(kDigits[p[i] >> 4]);
    out.push_back(kDigits[p[i] & 15]);
  }
  return out;
}

// Accepts only what Hex writes: an even number of lower-case digits, so "2f" gives 2 * 16 + 15 =
// 47. On failure out may hold a part of the value.
bool Unhex(const std::string& text, size_t maxBytes, std::string* out) {
  if (text.size() % 2 != 0 || text.size() / 2 > maxBytes) return false;
  out->clear();
  for (size_t i = 0; i < text.size(); i += 2) {
    int v = 0;
    for (int k = 0; k < 2; ++k) {
      char c = text[i + k];
      int d = (c >= '0' && c <= '9') ? c - '0' : (c >= 'a' && c <= 'f') ? c - 'a' + 10 : -1;
      if (d < 0) return false;
      v = v * 16 + d;
    }
    out->push_back(static_cast<char>(v));
  }
  return true;
}

bool Number(const std::string& text, uint64_t max, uint64_t* out) {
  if (text.empty() || text.size() > 20) return false;
  uint64_t v = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    // Guards the next step against overflow: at the largest v let through, 1844674407370955160,
    // adding a digit 9 gives 18446744073709551609, which still fits in 64 bits.
    if (v > (UINT64_MAX - 9) / 10) return false;
    v = v * 10 + static_cast<uint64_t>(c - '0');
  }
  if (v > max) return false;
  *out = v;
  return true;
}

// Reads a regular file of at most kMaxEntryBytes without following a link or blocking
// (a FIFO in the folder would otherwise hold every reader).
bool ReadSmallFile(const std::string& path, std::string* out) {
  int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st;
  // The check is made on the open descriptor, so it concerns the very file that is read, even if
  // the path changes meanwhile.
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    close(fd);
    return false;
  }
  out->clear();
  char buffer[4096];
  for (;;) {
    ssize_t n = read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    out->append(buffer, static_cast<size_t>(n));
    // Counted while reading instead of taken from the file's size, because files under /proc
    // report a size of 0 and ProcessStartTime reads one through here.
    if (out->size() > kMaxEntryBytes) {
      close(fd);
      return false;
    }
  }
  close(fd);
  return true;
}

// On failure e may be partly filled and must be dropped. Unknown keys are skipped, so a new field
// does not stop this reader, and a repeated key takes the last value.
bool Parse(const std::string& text, Entry* e) {
  std::istringstream in(text);
  std::string line;
  if (!std::getline(in, line) || line != kMagic) return false;
  bool haveName = false, haveType = false, havePort = false, havePid = false;
  while (std::getline(in, line)) {
    size_t space = line.find(' ');
    std::string key = line.substr(0, space);
    std::string value = space == std::string::npos ? std::string() : line.substr(space + 1);
    std::string bytes;
    uint64_t n = 0;
    if (key == "name") {
      if (!Unhex(value, kMaxText, &e->name)) return false;
      haveName = true;
    } else if (key == "type") {
      if (!Unhex(value, kMaxText, &e->type)) return false;
      haveType = true;
    } else if (key == "domain") {
      if (!Unhex(value, kMaxText, &e->domain)) return false;
    } else if (key == "host") {
      if (!Unhex(value, kMaxText, &e->host)) return false;
    } else if (key == "token") {
      if (!Unhex(value, kMaxToken, &e->token)) return false;
    } else if (key == "txt") {
      if (!Unhex(value, kMaxTxt, &bytes)) return false;
      e->txt.assign(bytes.begin(), bytes.end());
    } else if (key == "port") {
      if (!Number(value, 65535, &n)) return false;
      e->port = static_cast<uint16_t>(n);
      havePort = true;
    } else if (key == "interface") {
      if (!Number(value, UINT32_MAX, &n)) return false;
      e->interfaceIndex = static_cast<uint32_t>(n);
    } else if (key == "pid") {
      // Zero is refused because kill() takes it as the caller's own process group; the upper limit
      // keeps the later cast to pid_t in range.
      if (!Number(value, INT32_MAX, &n) || n == 0) return false;
      e->pid = static_cast<int64_t>(n);
      havePid = true;
    } else if (key == "start") {
      if (!Number(value, UINT64_MAX, &e->startTime)) return false;
    } else if (key == "seq") {
      if (!Number(value, UINT64_MAX, &e->seq)) return false;
    }
  }
  // The other fields are optional and keep the values the Entry came with.
  return haveName && haveType && havePort && havePid;
}

// The keys have to match those in Parse, which would silently skip a misspelt one.
std::string Format(const Entry& e) {
  std::ostringstream out;
  out << kMagic << '\n'
      << "name " << Hex(e.name.data(), e.name.size()) << '\n'
      << "type " << Hex(e.type.data(), e.type.size()) << '\n'
      << "domain " << Hex(e.domain.data(), e.domain.size()) << '\n'
      << "host " << Hex(e.host.data(), e.host.size()) << '\n'
      << "token " << Hex(e.token.data(), e.token.size()) << '\n'
      << "txt " << Hex(e.txt.data(), e.txt.size()) << '\n'
      << "port " << e.port << '\n'
      << "interface " << e.interfaceIndex << '\n'
      << "pid " << e.pid << '\n'
      << "start " << e.startTime << '\n'
      << "seq " << e.seq << '\n';
  return out.str();
}

bool IsEntryFile(const char* name) {
  size_t n = std::strlen(name);
  // The 4 is the length of kSuffix, and at least one character must precede it. The leading dot
  // rules out the lock file and temporary files.
  return n > 4 && std::strcmp(name + n - 4, kSuffix) == 0 && name[0] != '.';
}

// Writes text to folder/file through a temporary file of this process, 0600, then renames.
int WriteWhole(const std::string& folder, const std::string& file, const std::string& text) {
  const std::string temp = folder + "/." + file + ".tmp";
  // O_EXCL refuses a name that already exists, so a leftover file or a planted link is never
  // written through.
  int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return errno;
  size_t done = 0;
  // write may take only part of the text, so the loop goes on from where it stopped.
  while (done < text.size()) {
    ssize_t n = write(fd, text.data() + done, text.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      int err = errno;
      close(fd);
      unlink(temp.c_str());
      return err;
    }
    done += static_cast<size_t>(n);
  }
  // Some file systems report a failed write only on close, so the entry is not renamed into place
  // before that succeeded.
  if (close(fd) != 0) {
    int err = errno;
    unlink(temp.c_str());
    return err;
  }
  // Within one folder the rename is atomic: a reader sees the complete entry or none.
  if (rename(temp.c_str(), (folder + "/" + file).c_str()) != 0) {
    int err = errno;
    unlink(temp.c_str());
    return err;
  }
  return 0;
}

uint64_t NowNanoseconds() {
  timespec ts{};
  clock_gettime(CLOCK_REALTIME, &ts);
  return static_cast<uint64_t>(ts.tv_sec) * 1000000000ull + static_cast<uint64_t>(ts.tv_nsec);
}

}  // namespace

// ZELK_HOME comes first, then an absolute XDG_RUNTIME_DIR, then a folder under /tmp that carries
// the user id, such as /tmp/zelk-dnssd-1000. path is set only on success.
int RegistryFolder(std::string* path) {
  std::string home = Env("ZELK_HOME");
  std::string folder;
  if (!home.empty()) {
    if (home[0] != '/') {
      char cwd[4096];
      // With the working directory /work, a ZELK_HOME of "home" leads to
      // /work/home/.run/zelk-dnssd.
      if (getcwd(cwd, sizeof cwd)) home = std::string(cwd) + "/" + home;
    }
    std::string run = StripSlashes(home) + "/.run";
    if (int rc = EnsurePrivateFolder(run)) return rc;
    folder = run + "/zelk-dnssd";
  } else {
    std::string runtime = Env("XDG_RUNTIME_DIR");
    if (!runtime.empty() && runtime[0] == '/')
      folder = StripSlashes(runtime) + "/zelk-dnssd";
    else
      folder = "/tmp/zelk-dnssd-" + std::to_string(geteuid());
  }
  if (int rc = EnsurePrivateFolder(folder)) return rc;
  *path = folder;
  return 0;
}

// Makes spellings comparable: "_Http._TCP" becomes "_http._tcp.", and an empty text becomes ".".
// Only ASCII letters change, whatever the locale.
std::string Normalized(const std::string& text) {
  std::string out = text;
  std::transform(out.begin(), out.end(), out.begin(),
                 [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; });
  if (out.empty() || out.back() != '.') out.push_back('.');
  return out;
}

// Serves for domains too, so "local" and "Local." count as equal.
bool SameType(const std::string& a, const std::string& b) { return Normalized(a) == Normalized(b); }

// Answers 0 when the time cannot be found, which ProcessAlive takes as unknown rather than as
// ended.
uint64_t ProcessStartTime(int64_t pid) {
  std::string stat;
  if (!ReadSmallFile("/proc/" + std::to_string(pid) + "/stat", &stat)) return 0;
  // Field 22, counted after the command name, which ends at the last ')'.
  size_t close = stat.rfind(')');
  if (close == std::string::npos) return 0;
  std::istringstream in(stat.substr(close + 1));
  std::string field;
  // The first word after the parenthesis is field 3, so the loop reads 20 words and field is left
  // holding number 22. The last ')' is used because a command name may itself contain spaces and
  // parentheses.
  for (int i = 3; i <= 22; ++i) {
    if (!(in >> field)) return 0;
  }
  uint64_t v = 0;
  return Number(field, UINT64_MAX, &v) ? v : 0;
}

bool ProcessAlive(int64_t pid, uint64_t startTime) {
  if (pid <= 0) return false;
  // Signal 0 delivers nothing and only tests for the process; EPERM means that it exists but may
  // not be signalled.
  if (kill(static_cast<pid_t>(pid), 0) != 0 && errno != EPERM) return false;
  // A process id that has been given to a newer process does not count.
  if (startTime != 0) {
    // With 5000 recorded and 9000 found now, the id was reused and the entry is dead.
    uint64_t now = ProcessStartTime(pid);
    if (now != 0 && now != startTime) return false;
  }
  return true;
}

std::vector<Entry> ListLive(const std::string& folder) {
  std::vector<Entry> entries;
  DIR* dir = opendir(folder.c_str());
  if (!dir) return entries;
  while (dirent* d = readdir(dir)) {
    if (!IsEntryFile(d->d_name)) continue;
    std::string text;
    Entry e;
    const std::string path = folder + "/" + d->d_name;
    // Files that cannot be read or parsed are skipped but left in place.
    if (!ReadSmallFile(path, &text) || !Parse(text, &e)) continue;
    if (!ProcessAlive(e.pid, e.startTime)) {
      unlink(path.c_str());  // the publisher has ended without withdrawing it
      continue;
    }
    e.file = d->d_name;
    entries.push_back(std::move(e));
  }
  closedir(dir);
  // readdir gives no useful order. The file name settles equal times, so every process lists the
  // entries alike.
  std::sort(entries.begin(), entries.end(),
            [](const Entry& a, const Entry& b) { return a.seq != b.seq ? a.seq < b.seq : a.file < b.file; });
  return entries;
}

// Changes the caller's entry: afterwards name may carry a number, and file is what Withdraw needs.
// These fields are set even when the write then fails.
int Publish(const std::string& folder, Entry* entry) {
  static std::atomic<uint64_t> counter{0};
  const std::string lockPath = folder + "/.lock";
  int lockFd = open(lockPath.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (lockFd < 0) return errno;
  while (flock(lockFd, LOCK_EX) != 0) {
    if (errno != EINTR) {
      int err = errno;
      close(lockFd);
      return err;
    }
  }
  // A name that another live entry of the type and domain holds gets a number.
  const std::vector<Entry> live = ListLive(folder);
  const std::string base = entry->name;
  // With "Printer" and "Printer (2)" taken, the loop settles on "Printer (3)". Names are compared
  // exactly, types and domains by SameType.
  for (int n = 2;; ++n) {
    bool taken = std::any_of(live.begin(), live.end(), [&](const Entry& e) {
      return e.name == entry->name && SameType(e.type, entry->type) && SameType(e.domain, entry->domain);
    });
    if (!taken) break;
    entry->name = base + " (" + std::to_string(n) + ")";
  }
  entry->pid = getpid();
  entry->startTime = ProcessStartTime(entry->pid);
  entry->seq = NowNanoseconds();
  // The process id and the counter keep names apart even for two entries with the same time;
  // 4242-1-2000000005.svc is the first of process 4242.
  entry->file =
      std::to_string(entry->pid) + "-" + std::to_string(++counter) + "-" + std::to_string(entry->seq) + kSuffix;
  int rc = WriteWhole(folder, entry->file, Format(*entry));
  flock(lockFd, LOCK_UN);
  close(lockFd);
  return rc;
}

void Withdraw(const std::string& folder, const std::string& file) {
  // An empty name means that nothing was published. A failed unlink is ignored, since the entry
  // may already be gone.
  if (!file.empty()) unlink((folder + "/" + file).c_str());
}

std::string LocalHostTarget() {
  // The zeroed buffer and the length one short keep the name terminated even if it is cut off. A
  // host named box gives "box.local.".
  char name[256] = {};
  if (gethostname(name, sizeof name - 1) != 0 || name[0] == '\0') std::strcpy(name, "localhost");
  return std::string(name) + ".local.";
}

}  // namespace zdnssd
