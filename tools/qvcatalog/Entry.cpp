// qvcatalog: the catalogue from the command line. A change of photos' marks only (set --rating,
// --label, --flag) is made here without Qt or the catalogue service (QuickMarks); every other
// command, and a marks change this road leaves to the service, runs in the service's tool
// (qvcatalog-service beside this program), which takes the same arguments, output and exit codes.
// The commands on the user's data as a whole (backup, restore, sidecar) run in the program's own
// code, in qvcatalog-userdata beside it.
#include <limits.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "QuickMarks.h"

namespace {

// The folder of this program's file.
std::string EntryFolder() {
  char self[PATH_MAX];
  const ssize_t n = ::readlink("/proc/self/exe", self, sizeof self - 1);
  if (n <= 0) return std::string();
  const std::string path(self, size_t(n));
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

// The datastore folder given, absolute; empty when none is given or it cannot be made absolute
// as the service's tool makes it (QuickMarks then leaves the command to that tool).
std::string EntryDatastore(const std::string& text) {
  if (text.empty()) return std::string();
  std::string path = text;
  if (path[0] != '/') {
    char here[PATH_MAX];
    if (!::getcwd(here, sizeof here)) return std::string();
    path = std::string(here) + "/" + text;
  }
  // Only a clean path is taken as it is (the service's tool cleans it).
  if (path.find("//") != std::string::npos || path.find("/./") != std::string::npos ||
      path.find("/../") != std::string::npos || (path.size() > 1 && path.back() == '/'))
    return std::string();
  for (const char* tail : {"/.", "/.."}) {
    const size_t n = std::strlen(tail);
    if (path.size() >= n && path.compare(path.size() - n, n, tail) == 0) return std::string();
  }
  return path;
}

int EntryHandOver(char** argv, const char* name, const char* what) {
  const std::string tool = EntryFolder() + "/" + name;
  ::execv(tool.c_str(), argv);
  std::fprintf(stderr, "qvcatalog: %s %s cannot be started: %s\n", what, tool.c_str(), std::strerror(errno));
  return 1;
}

bool EntryOnUserData(const std::string& command) {
  return command == "backup" || command == "restore" || command == "sidecar";
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string datastore;
  bool engineData = false;
  size_t k = 0;
  while (args.size() - k >= 2 && (args[k] == "--datastore" || args[k] == "--engine-data")) {
    if (args[k] == "--datastore")
      datastore = EntryDatastore(args[k + 1]);
    else
      engineData = true;
    k += 2;
  }
  // The default datastore and the raw engine's data are the service tool's to find.
  if (k < args.size() && args[k] == "set" && !datastore.empty() && !engineData &&
      QuickMarks::run(datastore, std::vector<std::string>(args.begin() + long(k) + 1, args.end())) ==
          QuickMarks::Outcome::kDone)
    return 0;
  if (k < args.size() && EntryOnUserData(args[k])) {
    // They work on the home's whole library, never on a datastore named apart from it.
    if (k > 0) {
      std::fprintf(stderr, "qvcatalog: %s works on the library of the home, without --datastore or --engine-data\n",
                   args[k].c_str());
      return 2;
    }
    return EntryHandOver(argv, "qvcatalog-userdata", "the tool of the program's user-data code");
  }
  return EntryHandOver(argv, "qvcatalog-service", "the catalogue service's tool");
}
