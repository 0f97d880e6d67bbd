// The notes of saves in progress and the sweep that removes what ended processes left.
#include "BasePendingWrites.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <map>
#include <mutex>
#include <string>

#include "BaseFD.h"
#include "BaseFolders.h"
#include "BaseProcessList.h"

namespace {

constexpr char kReplacementFolderPrefix[] = "zelk-replace-";
// Bounds both ends: a path must be shorter than this, so that with its newline it still fits what
// ReadNote accepts. A path of 8191 bytes makes a note of exactly 8192.
constexpr size_t kMaxNoteBytes = 8192;

// Starts at 1 because 0 is the answer for "no note".
std::atomic<uint64_t> gNextNote{1};

// The notes this process holds, by the path each names.
std::mutex& NotesLock() {
  static std::mutex lock;
  return lock;
}
std::map<std::string, uint64_t>& Notes() {
  static std::map<std::string, uint64_t> notes;
  return notes;
}

std::string NoteName(pid_t pid, uint64_t note) { return std::to_string(pid) + "-" + std::to_string(note); }

// The process id of a note's name "<pid>-<number>", 0 for any other name.
pid_t NoteOwner(const char* name) {
  char* end = nullptr;
  errno = 0;
  const long pid = std::strtol(name, &end, 10);
  // "4711-3" gives 4711, while "4711-", "4711-3x" and the folder's own "." and ".." entries give
  // 0, so the sweep passes over them.
  if (errno != 0 || end == name || *end != '-' || pid <= 0 || pid > INT32_MAX) return 0;
  const char* digits = end + 1;
  if (*digits == '\0') return 0;
  for (const char* c = digits; *c; ++c)
    if (*c < '0' || *c > '9') return 0;
  return static_cast<pid_t>(pid);
}

// The path a note holds (its first line), empty when the note is not a small regular file of
// this user.
std::string ReadNote(int folder, const char* name) {
  // O_NOFOLLOW refuses a link and O_NONBLOCK keeps the open from waiting on a pipe. The checks
  // then use the open descriptor, so they hold for the very file that is read.
  const int fd = ::openat(folder, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return std::string();
  struct stat info;
  std::string text;
  if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == ::getuid() && info.st_size > 0 &&
      static_cast<size_t>(info.st_size) <= kMaxNoteBytes) {
    text.resize(static_cast<size_t>(info.st_size));
    const ssize_t got = ::pread(fd, text.data(), text.size(), 0);
    text.resize(got > 0 ? static_cast<size_t>(got) : 0);
  }
  ::close(fd);
  // The newline marks a complete note. One cut short while being written has none and reads as
  // empty, so a truncated path is never acted on.
  const size_t end = text.find('\n');
  return end == std::string::npos ? std::string() : text.substr(0, end);
}

// Removes the item a note of the ended process pid names, when it is one of that process's
// temporary items and this user's.
bool RemoveNotedItem(const std::string& path, pid_t pid) {
  const size_t slash = path.rfind('/');
  if (path.empty() || path[0] != '/' || slash == std::string::npos || slash + 1 >= path.size()) return false;
  const std::string name = path.substr(slash + 1);
  if (!BasePendingWriteNameOf(name, pid)) return false;
  struct stat info;
  // lstat looks at the item itself: a symbolic link is neither a regular file nor a folder here,
  // and so is left alone.
  if (::lstat(path.c_str(), &info) != 0 || info.st_uid != ::getuid()) return false;
  if (S_ISREG(info.st_mode)) return ::unlink(path.c_str()) == 0;
  if (!S_ISDIR(info.st_mode)) return false;
  BaseFoldersRemovePrivate(path);
  // The user's ".zelk-replace-<uid>" at a volume's top goes with its last folder.
  const std::string parent = path.substr(0, slash);
  const std::string root = ".zelk-replace-" + std::to_string(::getuid());
  // The parent's whole last component must match, hence the test for "/" before it: for uid 1000,
  // "/mnt/.zelk-replace-1000" matches and "/mnt/a.zelk-replace-1000" does not. rmdir fails while
  // other replacement folders remain inside, which keeps them.
  if (parent.size() > root.size() && parent.compare(parent.size() - root.size(), root.size(), root) == 0 &&
      parent[parent.size() - root.size() - 1] == '/')
    ::rmdir(parent.c_str());
  return true;
}

}  // namespace

std::string BasePendingWritesFolder() {
  const std::string data = BaseFoldersGetPath(BaseFolderKind::kDataHome);
  return data.empty() ? std::string() : data + "/Zelk/pending-writes";
}

uint64_t BasePendingWriteNote(const std::string& path) {
  static std::once_flag swept;
  // Threads that arrive during the first sweep wait here until it has finished.
  std::call_once(swept, [] { BasePendingWritesSweep(); });
  const std::string folder = BasePendingWritesFolder();
  // A newline in the path is refused because ReadNote takes only the first line and would name a
  // different item.
  if (folder.empty() || path.empty() || path[0] != '/' || path.find('\n') != std::string::npos ||
      path.size() >= kMaxNoteBytes || BaseFoldersCreatePrivate(folder) != 0)
    return 0;
  const uint64_t note = gNextNote.fetch_add(1);
  const std::string file = folder + "/" + NoteName(::getpid(), note);
  // O_EXCL never overwrites a note: if the name is already taken, the answer is 0.
  const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return 0;
  const std::string text = path + "\n";
  const int err = BaseWriteAll(fd, text.data(), text.size());
  ::close(fd);
  if (err) {
    ::unlink(file.c_str());
    return 0;
  }
  std::lock_guard<std::mutex> hold(NotesLock());
  Notes()[path] = note;
  return note;
}

void BasePendingWriteForget(uint64_t note) {
  if (note == 0) return;
  {
    // The map is keyed by path, so a number needs a search. If the same path was noted again, the
    // map holds only the newer number, yet the older note's file is still removed below.
    std::lock_guard<std::mutex> hold(NotesLock());
    for (auto it = Notes().begin(); it != Notes().end(); ++it)
      if (it->second == note) {
        Notes().erase(it);
        break;
      }
  }
  const std::string folder = BasePendingWritesFolder();
  if (!folder.empty()) ::unlink((folder + "/" + NoteName(::getpid(), note)).c_str());
}

void BasePendingWriteForgetPath(const std::string& path) {
  uint64_t note = 0;
  {
    // The lock must end with this block: BasePendingWriteForget takes the same mutex, which is not
    // recursive.
    std::lock_guard<std::mutex> hold(NotesLock());
    auto it = Notes().find(path);
    if (it == Notes().end()) return;
    note = it->second;
  }
  BasePendingWriteForget(note);
}

// The dash ends the id, so 42 does not match 421, and the dot before it keeps 142 out. For 42,
// ".doc.42-7" matches, but ".42-7" does not, as the search starts after the leading dot.
bool BasePendingWriteNameOf(const std::string& name, pid_t pid) {
  if (pid <= 0) return false;
  const std::string id = std::to_string(pid) + "-";
  if (name.compare(0, sizeof kReplacementFolderPrefix - 1, kReplacementFolderPrefix) == 0)
    return name.compare(sizeof kReplacementFolderPrefix - 1, id.size(), id) == 0;
  return name.size() > 1 && name[0] == '.' && name.find("." + id, 1) != std::string::npos;
}

pid_t BasePendingWriteFolderOwner(const std::string& name) {
  const size_t prefix = sizeof kReplacementFolderPrefix - 1;
  if (name.compare(0, prefix, kReplacementFolderPrefix) != 0) return 0;
  const size_t dash = name.find('-', prefix);
  // Nine digits at most, so the number fits a 32-bit id. In "zelk-replace-42-x" the prefix takes
  // 13 characters, the dash is at 15 and the digits are "42".
  if (dash == std::string::npos || dash == prefix || dash - prefix > 9) return 0;
  const std::string digits = name.substr(prefix, dash - prefix);
  if (digits.find_first_not_of("0123456789") != std::string::npos) return 0;
  return static_cast<pid_t>(std::strtol(digits.c_str(), nullptr, 10));
}

int BasePendingWritesSweep() {
  const std::string folder = BasePendingWritesFolder();
  DIR* dir = folder.empty() ? nullptr : ::opendir(folder.c_str());
  if (!dir) return 0;
  int removed = 0;
  while (const dirent* entry = ::readdir(dir)) {
    const pid_t pid = NoteOwner(entry->d_name);
    // This process's own notes may belong to saves still going on. An id now used by another
    // user's process counts as running, so its notes stay too.
    if (pid == 0 || pid == ::getpid() || !BaseProcessEnded(pid)) continue;
    const std::string path = ReadNote(::dirfd(dir), entry->d_name);
    // The note is deleted whether or not its item could be removed, so each is tried once.
    if (!path.empty() && RemoveNotedItem(path, pid)) ++removed;
    ::unlinkat(::dirfd(dir), entry->d_name, 0);
  }
  ::closedir(dir);
  return removed;
}
