// Process and memory facts read from /proc.
#include "BaseProcessList.h"

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <sstream>

namespace {
// The file's bytes, or what could be read of them. A /proc file of a process that ends while it
// is read fails with ESRCH; that gives an empty or short text, never an exception (a stream
// buffer throws on a failing read whatever its exception mask says).
std::string ReadWholeFile(const std::string& path) {
  std::string text;
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return text;
  char buffer[4096];
  for (;;) {
    ssize_t n = read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    text.append(buffer, static_cast<size_t>(n));
  }
  close(fd);
  return text;
}

std::string ProcPath(pid_t pid, const char* leaf) { return "/proc/" + std::to_string(pid) + "/" + leaf; }
}  // namespace

bool BaseProcessEnded(pid_t pid) { return pid > 0 && ::kill(pid, 0) != 0 && errno == ESRCH; }

bool BaseProcessIsApplication(pid_t pid) {
  if (pid <= 0) return false;
  struct stat st;
  if (stat(("/proc/" + std::to_string(pid)).c_str(), &st) != 0) return false;
  if (st.st_uid != geteuid()) return false;
  // Kernel threads and ended processes have no executable. (The command line is no test:
  // it reads empty for a moment while a new program starts.)
  return !BaseProcessExecutablePath(pid).empty();
}

std::vector<pid_t> BaseProcessListApplications() {
  std::vector<pid_t> pids;
  DIR* dir = opendir("/proc");
  if (!dir) return pids;
  while (dirent* entry = readdir(dir)) {
    char* end = nullptr;
    long value = std::strtol(entry->d_name, &end, 10);
    if (!end || *end != '\0' || value <= 0 || value > INT32_MAX) continue;
    if (BaseProcessIsApplication(static_cast<pid_t>(value))) pids.push_back(static_cast<pid_t>(value));
  }
  closedir(dir);
  std::sort(pids.begin(), pids.end());
  return pids;
}

std::string BaseProcessExecutablePath(pid_t pid) {
  char buffer[4096];
  ssize_t n = readlink(ProcPath(pid, "exe").c_str(), buffer, sizeof buffer - 1);
  if (n <= 0) return {};
  buffer[n] = '\0';
  return buffer;
}

std::vector<std::string> BaseProcessCommandLine(pid_t pid) {
  std::string text = ReadWholeFile(pid == getpid() ? std::string("/proc/self/cmdline") : ProcPath(pid, "cmdline"));
  std::vector<std::string> args;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\0', start);
    if (end == std::string::npos) end = text.size();
    args.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return args;
}

int64_t BaseProcessMeminfoValue(const std::string& meminfo, const char* key) {
  std::istringstream lines(meminfo);
  std::string line;
  size_t keyLength = std::strlen(key);
  while (std::getline(lines, line)) {
    if (line.size() <= keyLength || line.compare(0, keyLength, key) != 0 || line[keyLength] != ':') continue;
    const char* p = line.c_str() + keyLength + 1;
    char* end = nullptr;
    long long value = std::strtoll(p, &end, 10);
    if (end == p || value < 0) return -1;
    while (*end == ' ') ++end;
    // Values are in kB unless they carry no unit (page counts).
    if (std::strncmp(end, "kB", 2) == 0) {
      if (value > INT64_MAX / 1024) return -1;
      value *= 1024;
    }
    return value;
  }
  return -1;
}

std::string BaseProcessReadMeminfo() { return ReadWholeFile("/proc/meminfo"); }

std::string BaseProcessReadStatus() { return ReadWholeFile("/proc/self/status"); }
