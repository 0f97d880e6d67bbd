// qvtool: developer command line over the core's C interface.
#include <cstdio>
#include <cstring>

#include "QVToolCommands.h"

namespace qvtool {

static std::vector<Command>& Registry() {
  static std::vector<Command> commands;
  return commands;
}

bool Register(const Command& command) {
  Registry().push_back(command);
  return true;
}

const std::vector<Command>& Commands() { return Registry(); }

}  // namespace qvtool

static void Usage() {
  std::fprintf(stderr, "usage: qvtool COMMAND [ARGS...]\n");
  for (const auto& c : qvtool::Commands()) std::fprintf(stderr, "  qvtool %s %s\n", c.name, c.usage);
}

int main(int argc, char** argv) {
  if (argc < 2) {
    Usage();
    return 2;
  }
  for (const auto& c : qvtool::Commands()) {
    if (std::strcmp(c.name, argv[1]) == 0) {
      qvtool::Args args(argv + 2, argv + argc);
      return c.run(args);
    }
  }
  std::fprintf(stderr, "qvtool: unknown command '%s'\n", argv[1]);
  Usage();
  return 2;
}
