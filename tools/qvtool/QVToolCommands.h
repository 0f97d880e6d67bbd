// Subcommand registry of qvtool: each subcommand lives in its own file and
// registers itself with QVTOOL_COMMAND, so adding one touches no shared file.
#pragma once

#include <string>
#include <vector>

namespace qvtool {

using Args = std::vector<std::string>;
using Handler = int (*)(const Args& args);

struct Command {
  const char* name;
  const char* usage;
  Handler run;
};

bool Register(const Command& command);
const std::vector<Command>& Commands();

}  // namespace qvtool

#define QVTOOL_CONCAT2(a, b) a##b
#define QVTOOL_CONCAT(a, b) QVTOOL_CONCAT2(a, b)
#define QVTOOL_COMMAND(name, usage, fn) \
  static const bool QVTOOL_CONCAT(qvtool_registered_, __LINE__) = ::qvtool::Register({name, usage, fn})
