// qvtool: developer command line over the core's C interface. The launcher answers the help
// requests from texts written at build time and loads the command library (the core, the
// framework and what they stand on) only to run a command, so a bare start maps no more than
// the C library.
#include <dlfcn.h>
#include <limits.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

namespace {

struct QVToolHelp {
  const char* name;
  const char* text;
};

#include "QVToolHelpTexts.inc"

bool IsHelp(const char* word) { return std::strcmp(word, "--help") == 0 || std::strcmp(word, "-h") == 0; }

const QVToolHelp* FindHelp(const char* name) {
  for (const QVToolHelp& help : kQVToolHelp)
    if (std::strcmp(help.name, name) == 0) return &help;
  return nullptr;
}

// The command library beside this program; its run entry, or null with the reason printed.
using RunEntry = int (*)(int, char**);
RunEntry LoadCommands() {
  char path[PATH_MAX];
  const char kName[] = "libqvtoolcommands.so";
  const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
  path[length > 0 ? length : 0] = '\0';
  const char* slash = std::strrchr(path, '/');
  const size_t folder = slash ? size_t(slash - path) + 1 : 0;
  if (!slash || folder + sizeof kName > sizeof path) {
    std::fputs("qvtool: cannot find its own folder\n", stderr);
    return nullptr;
  }
  std::memcpy(path + folder, kName, sizeof kName);
  // Bound lazily, as the loader binds what a program links.
  void* library = dlopen(path, RTLD_LAZY | RTLD_LOCAL);
  if (!library) {
    std::fprintf(stderr, "qvtool: cannot load its commands: %s\n", dlerror());
    return nullptr;
  }
  auto entry = reinterpret_cast<RunEntry>(dlsym(library, "QVToolRunCommand"));
  if (!entry) std::fprintf(stderr, "qvtool: %s holds no commands\n", path);
  return entry;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fputs(kQVToolOverview, stderr);
    return 2;
  }
  const char* first = argv[1];
  if (IsHelp(first) || std::strcmp(first, "help") == 0) {
    if (argc == 2) {
      std::fputs(kQVToolOverview, stdout);
      return 0;
    }
    const QVToolHelp* help = FindHelp(argv[2]);
    if (!help) {
      std::fprintf(stderr, "qvtool help: no command named '%s'; 'qvtool --help' lists them\n", argv[2]);
      return 2;
    }
    if (argc > 3) {
      std::fprintf(stderr, "qvtool help: give one command name\n");
      return 2;
    }
    std::fputs(help->text, stdout);
    return 0;
  }
  const QVToolHelp* help = FindHelp(first);
  if (!help) {
    std::fprintf(stderr, "qvtool: unknown command '%s'; 'qvtool --help' lists them\n", first);
    return 2;
  }
  for (int i = 2; i < argc && std::strcmp(argv[i], "--") != 0; ++i) {
    if (IsHelp(argv[i])) {
      std::fputs(help->text, stdout);
      if (std::fflush(stdout) == 0) return 0;
      std::fprintf(stderr, "qvtool %s: cannot write the output\n", first);
      return 1;
    }
  }
  const RunEntry run = LoadCommands();
  return run ? run(argc - 1, argv + 1) : 1;
}
