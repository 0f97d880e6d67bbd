// qvtool zip: create, list, extract and delete zip archives through the core's zip
// writer and reader, for cross-checks against other zip tools.
#include <CoreFoundation/CoreFoundation.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "CBaseZipReader.h"
#include "CBaseZipWriter.h"
#include "Files.h"
#include "QVToolCommands.h"
#include "QVZip.h"

namespace {

namespace fs = std::filesystem;

// Runs one of four zip actions on an archive named on the command line and turns the outcome into
// an exit code. RunZip picks the action by its first argument. Creating feeds files and folders
// through the writer, while listing and extracting walk the reader's current entry from first to
// last until the end-of-list code comes back. The small helpers make the Core Foundation strings
// and URLs that these calls take; the caller owns what they return and releases it. Wrong usage is
// thrown as UsageError, while a failure at run time prints to stderr and returns 1.
CFStringRef Str(const std::string& utf8) {
  return CFStringCreateWithBytes(kCFAllocatorDefault, reinterpret_cast<const UInt8*>(utf8.data()),
                                 static_cast<CFIndex>(utf8.size()), kCFStringEncodingUTF8, false);
}

// Converts in two passes: the first, with a null buffer, only counts the bytes needed, and the
// second fills a string of exactly that size. Characters that UTF-8 cannot carry become '?', and a
// null string prints as "?", so callers need no check of their own.
std::string UTF8(CFStringRef s) {
  if (!s) return "?";
  CFIndex used = 0;
  CFIndex len = CFStringGetLength(s);
  CFStringGetBytes(s, CFRangeMake(0, len), kCFStringEncodingUTF8, '?', false, nullptr, 0, &used);
  std::string out(static_cast<size_t>(used), '\0');
  CFStringGetBytes(s, CFRangeMake(0, len), kCFStringEncodingUTF8, '?', false, reinterpret_cast<UInt8*>(out.data()),
                   used, &used);
  return out;
}

CFURLRef Url(const std::string& path, bool folder) {
  return CFURLCreateFromFileSystemRepresentation(kCFAllocatorDefault, reinterpret_cast<const UInt8*>(path.data()),
                                                 static_cast<CFIndex>(path.size()), folder);
}

// The entry name for a path given on the command line: relative, without "." or
// ".." components, folders ending in "/".
bool EntryName(const fs::path& path, bool folder, std::string& name) {
  // The name is built from the normalised components: "a/./b/../c" gives "a/c", and "docs/" as a
  // folder gives "docs/". A ".." left after normalising, as in "a/../../b", climbs out of the
  // current folder and is refused.
  if (path.is_absolute()) return false;
  name.clear();
  for (const auto& part : path.lexically_normal()) {
    std::string p = part.string();
    if (p.empty() || p == ".") continue;
    if (p == "..") return false;
    if (!name.empty()) name += "/";
    name += p;
  }
  // A path such as "." or "a/.." normalises to nothing, so there is no name to store.
  if (name.empty()) return false;
  if (folder) name += "/";
  return true;
}

// Adds one path and, for a folder, everything below it by calling itself. Returns 0, or 1 after
// printing a message; the first failure stops the whole walk.
int AddPath(QVZipArchive& writer, const fs::path& path) {
  std::error_code ec;
  // symlink_status does not follow links, so a link to a folder is not descended into and a loop
  // of links cannot recurse for ever.
  bool folder = fs::is_directory(fs::symlink_status(path, ec));
  std::string name;
  if (!EntryName(path, folder, name)) {
    std::fprintf(stderr, "qvtool zip: '%s' must be a relative path inside the current folder\n", path.c_str());
    return 1;
  }
  int err = 0;
  CFStringRef entry = Str(name);
  if (folder) {
    // A folder is an entry with no data, told apart by the "/" at the end of its name; adding it
    // also keeps empty folders in the archive.
    err = writer.addToArchive(entry, nullptr, 0);
  } else {
    std::string bytes;
    if (!qvtool::ReadWholeFile(path, bytes)) {
      std::fprintf(stderr, "qvtool zip: cannot read '%s': %s\n", path.c_str(), std::strerror(errno));
      if (entry) CFRelease(entry);
      return 1;
    }
    err = writer.addToArchive(entry, bytes.data(), static_cast<CFIndex>(bytes.size()));
  }
  if (entry) CFRelease(entry);
  if (err != 0) {
    std::fprintf(stderr, "qvtool zip: adding '%s' failed (%d)\n", name.c_str(), err);
    return 1;
  }
  if (folder) {
    std::vector<fs::path> children;
    for (const auto& e : fs::directory_iterator(path, ec)) children.push_back(e.path());
    // Directory order is unspecified, so sorting gives the same entry order on each run: "docs/",
    // then "docs/a.txt", then "docs/b.txt".
    std::sort(children.begin(), children.end());
    for (const auto& child : children)
      if (int r = AddPath(writer, child)) return r;
  }
  return 0;
}

int Create(const qvtool::Args& args) {
  if (args.size() < 3) throw qvtool::UsageError("create needs ARCHIVE and at least one file");
  // All names are checked before the archive is opened, so a bad path among the arguments ends the
  // command without touching ARCHIVE.
  for (size_t i = 2; i < args.size(); ++i) {
    std::string name;
    if (!EntryName(args[i], false, name)) {
      std::fprintf(stderr, "qvtool zip: '%s' must be a relative path inside the current folder\n", args[i].c_str());
      return 1;
    }
  }
  QVZipArchive writer;
  CFStringRef path = Str(args[1]);
  bool open = writer.openArchive(path, true);
  if (path) CFRelease(path);
  if (!open) {
    std::fprintf(stderr, "qvtool zip: cannot create '%s'\n", args[1].c_str());
    return 1;
  }
  for (size_t i = 2; i < args.size(); ++i) {
    if (AddPath(writer, args[i]) != 0) return 1;  // the entries added so far are still written
  }
  // Closing can fail even when each entry was added without error, so its result also decides the
  // exit code.
  int err = writer.closeArchive();
  if (err != 0) {
    std::fprintf(stderr, "qvtool zip: writing '%s' failed (%d)\n", args[1].c_str(), err);
    return 1;
  }
  return 0;
}

// Opens the archive; null after printing a message.
QVUnzipRef OpenReader(const std::string& archive) {
  QVUnzipRef unzip = QVUnzipCreate();
  CFURLRef url = Url(archive, false);
  // The -1 stands for a reader or URL that could not be made, so those cases share the failure
  // path below. On success the caller must release the reader with QVUnzipRelease.
  int err = unzip && url ? QVUnzipOpen(unzip, url) : -1;
  if (url) CFRelease(url);
  if (err != 0) {
    std::fprintf(stderr, "qvtool zip: cannot open '%s'\n", archive.c_str());
    if (unzip) QVUnzipRelease(unzip);
    return nullptr;
  }
  return unzip;
}

int List(const qvtool::Args& args) {
  if (args.size() != 2) throw qvtool::UsageError("list takes ARCHIVE only");
  QVUnzipRef unzip = OpenReader(args[1]);
  if (!unzip) return 1;
  int err = QVUnzipSetFirstFileCurrent(unzip);
  for (; err == 0; err = QVUnzipSetNextFileCurrent(unzip)) {
    CFStringRef name = QVUnzipGetCurrentFileNameCopy(unzip);
    uint64_t size = 0;
    QVUnzipCurrentFileUncompressedSize(unzip, &size);
    std::printf("%llu\t%s\n", static_cast<unsigned long long>(size), UTF8(name).c_str());
    if (name) CFRelease(name);
  }
  QVUnzipRelease(unzip);
  // The loop ends on any nonzero code, and only kQVZipEndOfList means that all entries were seen.
  if (err != kQVZipEndOfList) {
    std::fprintf(stderr, "qvtool zip: reading '%s' failed (%d)\n", args[1].c_str(), err);
    return 1;
  }
  return 0;
}

int Extract(const qvtool::Args& args) {
  if (args.size() != 2 && args.size() != 3) throw qvtool::UsageError("extract takes ARCHIVE and at most a FOLDER");
  std::string folder = args.size() == 3 ? args[2] : ".";
  QVUnzipRef unzip = OpenReader(args[1]);
  if (!unzip) return 1;
  CFURLRef target = Url(folder, true);
  int failures = 0;
  int err = QVUnzipSetFirstFileCurrent(unzip);
  for (; err == 0; err = QVUnzipSetNextFileCurrent(unzip)) {
    // A failed entry is reported and counted but does not stop the loop, so the remaining entries
    // are still extracted and the exit code becomes 1 at the end.
    int result = QVUnzipExtractCurrentFileInto(unzip, target);
    if (result != 0) {
      CFStringRef name = QVUnzipGetCurrentFileNameCopy(unzip);
      std::fprintf(stderr, "qvtool zip: %s '%s' (%d)\n", result == kQVResultInvalidRequest ? "refused" : "failed",
                   UTF8(name).c_str(), result);
      if (name) CFRelease(name);
      ++failures;
    }
  }
  if (target) CFRelease(target);
  QVUnzipRelease(unzip);
  if (err != kQVZipEndOfList) {
    std::fprintf(stderr, "qvtool zip: reading '%s' failed (%d)\n", args[1].c_str(), err);
    return 1;
  }
  return failures == 0 ? 0 : 1;
}

int Delete(const qvtool::Args& args) {
  if (args.size() < 3) throw qvtool::UsageError("delete needs ARCHIVE and at least one entry name");
  CUnZipArchive reader;
  CFStringRef path = Str(args[1]);
  bool open = reader.openArchive(path);
  if (path) CFRelease(path);
  if (!open) {
    std::fprintf(stderr, "qvtool zip: cannot open '%s'\n", args[1].c_str());
    return 1;
  }
  // The array's callbacks retain each name, which is why the loop can release its own reference
  // right after appending. Names go in as typed, without EntryName's clean-up, and all are deleted
  // in one call.
  CFMutableArrayRef names = CFArrayCreateMutable(kCFAllocatorDefault, 0, &kCFTypeArrayCallBacks);
  for (size_t i = 2; i < args.size(); ++i) {
    CFStringRef name = Str(args[i]);
    if (name) {
      CFArrayAppendValue(names, name);
      CFRelease(name);
    }
  }
  int err = reader.deleteFromArchive(names);
  CFRelease(names);
  if (err != 0) {
    std::fprintf(stderr, "qvtool zip: deleting from '%s' failed (%d)\n", args[1].c_str(), err);
    return 1;
  }
  return 0;
}

// Reads args[0] unchecked, so the call must carry at least one argument; each action then checks
// its own count.
int RunZip(const qvtool::Invocation& call) {
  const qvtool::Args& args = call.args();
  if (args[0] == "create") return Create(args);
  if (args[0] == "list") return List(args);
  if (args[0] == "extract") return Extract(args);
  if (args[0] == "delete") return Delete(args);
  throw qvtool::UsageError("unknown action '" + args[0] + "'");
}

}  // namespace

// The usage lines repeat the actions that RunZip compares against, so a new action has to be added
// in both places.
QVTOOL_COMMAND("zip", "create ARCHIVE FILES...\nlist ARCHIVE\nextract ARCHIVE [FOLDER]\ndelete ARCHIVE NAMES...",
               "Creates, lists, extracts from or deletes from a zip archive through the core's zip writer and reader.\n"
               "create takes relative paths inside the current folder (folders whole); list prints the size and "
               "name of each entry; extract refuses entries that would land outside FOLDER.",
               {}, 2, SIZE_MAX, RunZip);
