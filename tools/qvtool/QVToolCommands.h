// Subcommand registry of qvtool: each subcommand lives in its own file and registers itself,
// with one table of its options (usage text, default, range), through QVTOOL_COMMAND.
#pragma once

#include <cstdint>
#include <map>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace qvtool {

// What an option takes. Numbers are checked against [min, max] while the command line is read;
// a choice against its list of names.
enum class OptionKind { kFlag, kInt, kFloat, kText, kChoice };

struct Option {
  const char* name;  // "--threads"
  OptionKind kind;
  const char* value;         // what the usage shows for the value ("N"); null for a flag
  const char* help;          // one line
  const char* fallback;      // the default as text; null when there is none
  double min = 0, max = 0;   // kInt and kFloat
  const char* choices = "";  // kChoice: names separated by '|'
};

using Args = std::vector<std::string>;
class Invocation;
using Handler = int (*)(const Invocation& call);

struct Command {
  const char* name;
  const char* synopsis;  // what follows "qvtool NAME"; alternative forms on lines of their own
  const char* summary;   // what the command does, printed by --help
  std::vector<Option> options;
  size_t minArgs, maxArgs;  // operands (arguments that are not options)
  Handler run;
};

// A wrong command line: main prints the message and the command's usage, and exits with 2.
class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The operands and options of one run of a command, checked against its table.
class Invocation {
 public:
  Invocation(const Command& command, const std::vector<std::string>& words);

  const Command& command() const { return command_; }
  const Args& args() const { return args_; }
  const std::string& arg(size_t i) const { return args_.at(i); }
  // Operand i read as a whole number in [min, max]; what names it in the message.
  int64_t intArg(size_t i, const char* what, int64_t min, int64_t max) const;
  // The operands as IN OUT pairs, in order; UsageError when their count is odd.
  std::vector<std::pair<std::string, std::string>> argPairs() const;

  bool given(const char* name) const { return values_.count(name) != 0; }
  bool flag(const char* name) const { return given(name); }
  // The option's value, or its default; UsageError when it has neither.
  std::string text(const char* name) const;
  int64_t integer(const char* name) const;
  double number(const char* name) const;

  // "qvtool NAME: " for messages.
  std::string prefix() const;

 private:
  const Option& find(const char* name) const;

  const Command& command_;
  Args args_;
  std::map<std::string, std::string> values_;
};

bool Register(const Command& command);
const std::vector<Command>& Commands();
const Command* FindCommand(const std::string& name);

// Usage lines ("usage: qvtool NAME ...") and the full help of a command.
std::string UsageText(const Command& command);
std::string HelpText(const Command& command);
std::string OverviewText();

// Whole numbers as the option tables read them: digits with an optional sign, nothing else.
bool ParseInt(const std::string& text, int64_t min, int64_t max, int64_t& out);

}  // namespace qvtool

// The registration's name is numbered by __COUNTER__, not __LINE__: unity builds put several
// command files into one translation unit, where two commands may stand on the same line.
#define QVTOOL_CONCAT2(a, b) a##b
#define QVTOOL_CONCAT(a, b) QVTOOL_CONCAT2(a, b)
#define QVTOOL_COMMAND(...) \
  static const bool QVTOOL_CONCAT(qvtool_registered_, __COUNTER__) = ::qvtool::Register(::qvtool::Command{__VA_ARGS__})
