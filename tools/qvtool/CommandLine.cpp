// Reading a command line against a command's option table, and the usage and help texts made
// from the same table.
#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "QVToolCommands.h"

namespace qvtool {

namespace {

// Turns the words after a command's name into checked options and operands, and builds the help
// texts from the same table. Commands enter one shared list through Register, and FindCommand
// looks them up. An Invocation parses its words on construction, so a bad option, value or operand
// count throws UsageError before the command runs; its accessors then convert the stored text, or
// the table's default. A default that does not fit its option raises logic_error instead. The list
// is a function's static, so it exists at the first Register call, even during static
// initialisation.
std::vector<Command>& Registry() {
  static std::vector<Command> commands;
  return commands;
}

bool ParseNumber(const std::string& text, double& out) {
  // strtod would skip leading blanks, so they are refused first. The end check below refuses
  // trailing text such as "2x", and isfinite refuses "inf" and "nan". out may be overwritten even
  // when the result is false.
  if (text.empty() || std::isspace(static_cast<unsigned char>(text[0]))) return false;
  char* end = nullptr;
  errno = 0;
  out = std::strtod(text.c_str(), &end);
  return errno == 0 && end != text.c_str() && *end == '\0' && std::isfinite(out);
}

bool IsChoice(const char* choices, const std::string& value) {
  const char* at = choices;
  while (*at) {
    const char* bar = std::strchr(at, '|');
    const size_t length = bar ? static_cast<size_t>(bar - at) : std::strlen(at);
    // The lengths must agree, so a prefix does not pass: against "8|16|32", "1" matches nothing,
    // while "16" fails on the first piece and matches the second.
    if (value.size() == length && value.compare(0, length, at, length) == 0) return true;
    if (!bar) break;
    at = bar + 1;
  }
  return false;
}

std::string Trimmed(double v) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%g", v);
  return buffer;
}

// "(0 to 4096, default 0)" and the like, from the table.
std::string Bounds(const Option& o) {
  std::string text;
  // A float whose min is not below its max has no limits, so no range is shown for it; an int
  // shows its range in every case.
  if (o.kind == OptionKind::kInt || (o.kind == OptionKind::kFloat && o.min < o.max))
    text = Trimmed(o.min) + " to " + Trimmed(o.max);
  else if (o.kind == OptionKind::kChoice)
    text = o.choices;
  if (o.fallback) text += (text.empty() ? "" : ", ") + std::string("default ") + o.fallback;
  return text.empty() ? text : " (" + text + ")";
}

std::string OptionLabel(const Option& o) { return std::string(o.name) + (o.value ? std::string(" ") + o.value : ""); }

}  // namespace

// Both limits are inclusive, and out is written only on success. The base is fixed at 10, so "010"
// reads as ten and "0x10" is refused at the x. A number too large for long long sets errno and is
// refused as well.
bool ParseInt(const std::string& text, int64_t min, int64_t max, int64_t& out) {
  if (text.empty() || std::isspace(static_cast<unsigned char>(text[0]))) return false;
  char* end = nullptr;
  errno = 0;
  const long long v = std::strtoll(text.c_str(), &end, 10);
  if (errno != 0 || end == text.c_str() || *end != '\0' || v < min || v > max) return false;
  out = v;
  return true;
}

bool Register(const Command& command) {
  Registry().push_back(command);
  return true;
}

const std::vector<Command>& Commands() { return Registry(); }

// The result points into the registry's vector, so it holds only until the next Register call,
// which may move the storage. An unknown name gives null.
const Command* FindCommand(const std::string& name) {
  for (const Command& c : Registry())
    if (name == c.name) return &c;
  return nullptr;
}

Invocation::Invocation(const Command& command, const std::vector<std::string>& words) : command_(command) {
  bool options = true;
  for (size_t i = 0; i < words.size(); ++i) {
    const std::string& word = words[i];
    // A lone "-" or a single-dash word such as "-5" counts as an operand, and so does everything
    // after the first bare "--", which is itself dropped.
    if (!options || word.size() < 3 || word.compare(0, 2, "--") != 0) {
      if (options && word == "--") {
        options = false;
        continue;
      }
      args_.push_back(word);
      continue;
    }
    const size_t equals = word.find('=');
    // Without an '=' the position is npos and substr takes the whole word; "--size=640" gives the
    // name "--size" and leaves "640" for the value.
    const std::string name = word.substr(0, equals);
    const Option* option = nullptr;
    for (const Option& o : command.options)
      if (name == o.name) option = &o;
    if (!option) throw UsageError("unknown option '" + name + "'");
    if (option->kind == OptionKind::kFlag) {
      if (equals != std::string::npos) throw UsageError(name + " takes no value");
      // A flag is recorded by its key being present in the map; the empty text carries no meaning.
      values_[name] = "";
      continue;
    }
    std::string value;
    if (equals != std::string::npos) {
      value = word.substr(equals + 1);
    } else if (i + 1 < words.size()) {
      // The next word is taken whatever it looks like, even if it begins with "--", and advancing
      // i keeps it from being parsed again as an option or operand.
      value = words[++i];
    } else {
      throw UsageError(name + " needs a value (" + OptionLabel(*option) + ")");
    }
    int64_t whole = 0;
    double number = 0;
    switch (option->kind) {
      case OptionKind::kInt:
        if (!ParseInt(value, static_cast<int64_t>(option->min), static_cast<int64_t>(option->max), whole))
          throw UsageError(name + " takes a whole number from " + Trimmed(option->min) + " to " + Trimmed(option->max) +
                           ", not '" + value + "'");
        break;
      case OptionKind::kFloat:
        // The range applies only when min is below max; otherwise any finite number passes.
        if (!ParseNumber(value, number) ||
            (option->min < option->max && (number < option->min || number > option->max)))
          throw UsageError(name + " takes a number" +
                           (option->min < option->max ? " from " + Trimmed(option->min) + " to " + Trimmed(option->max)
                                                      : std::string()) +
                           ", not '" + value + "'");
        break;
      case OptionKind::kChoice:
        if (!IsChoice(option->choices, value))
          throw UsageError(name + " takes one of " + option->choices + ", not '" + value + "'");
        break;
      default:
        break;
    }
    // The checked value is kept as text. A repeated option overwrites the earlier entry, so the
    // last one given wins.
    values_[name] = value;
  }
  if (args_.size() < command.minArgs) throw UsageError("missing operands");
  // When this test holds, args_[maxArgs] exists and is the first surplus operand: with maxArgs 2
  // and three operands, the third is named.
  if (args_.size() > command.maxArgs) throw UsageError("unexpected operand '" + args_[command.maxArgs] + "'");
}

int64_t Invocation::intArg(size_t i, const char* what, int64_t min, int64_t max) const {
  int64_t value = 0;
  // The index is tested before the operand is read, so a missing operand raises the same error as
  // a bad one, just without the "not" part.
  if (i >= args_.size() || !ParseInt(args_[i], min, max, value))
    throw UsageError(std::string(what) + " must be a whole number from " + std::to_string(min) + " to " +
                     std::to_string(max) + (i < args_.size() ? ", not '" + args_[i] + "'" : std::string()));
  return value;
}

std::vector<std::pair<std::string, std::string>> Invocation::argPairs() const {
  // An odd count would leave an input without its output, so it is refused; no operands at all
  // give an empty list.
  if (args_.size() % 2 != 0) throw UsageError("operands come in pairs: IN OUT");
  std::vector<std::pair<std::string, std::string>> pairs;
  for (size_t i = 0; i + 1 < args_.size(); i += 2) pairs.emplace_back(args_[i], args_[i + 1]);
  return pairs;
}

const Option& Invocation::find(const char* name) const {
  for (const Option& o : command_.options)
    if (std::strcmp(o.name, name) == 0) return o;
  throw std::logic_error(std::string("option ") + name + " is not in the table of " + command_.name);
}

std::string Invocation::text(const char* name) const {
  const Option& option = find(name);
  const auto it = values_.find(name);
  // Text from the command line comes first, then the table's default. An option with neither is
  // reported as required, but only once a command asks for it.
  if (it != values_.end()) return it->second;
  if (!option.fallback) throw UsageError(std::string(name) + " is required");
  return option.fallback;
}

int64_t Invocation::integer(const char* name) const {
  int64_t value = 0;
  const Option& option = find(name);
  // For a kInt option the constructor has already held a given value to these same limits, so a
  // failure here means the table's own default is wrong, not the user's input.
  if (!ParseInt(text(name), static_cast<int64_t>(option.min), static_cast<int64_t>(option.max), value))
    throw std::logic_error(std::string("the default of ") + name + " is out of its range");
  return value;
}

double Invocation::number(const char* name) const {
  double value = 0;
  if (!ParseNumber(text(name), value))
    throw std::logic_error(std::string("the default of ") + name + " is not a number");
  return value;
}

std::string Invocation::prefix() const { return std::string("qvtool ") + command_.name + ": "; }

std::string UsageText(const Command& command) {
  std::string text;
  const char* line = command.synopsis;
  bool first = true;
  while (true) {
    // Each line of the synopsis is one form of the command. Later forms are indented by seven
    // spaces, the width of "usage: ", so they line up, and only the first carries [OPTIONS].
    const char* newline = std::strchr(line, '\n');
    const std::string form(line, newline ? static_cast<size_t>(newline - line) : std::strlen(line));
    text += std::string(first ? "usage: " : "       ") + "qvtool " + command.name + (form.empty() ? "" : " ") + form;
    if (first && !command.options.empty()) text += " [OPTIONS]";
    text += "\n";
    first = false;
    if (!newline) break;
    line = newline + 1;
  }
  return text;
}

std::string HelpText(const Command& command) {
  std::string text = UsageText(command) + "\n" + command.summary + "\n\nOptions:\n";
  std::vector<std::pair<std::string, std::string>> rows;
  for (const Option& o : command.options) rows.emplace_back(OptionLabel(o), o.help + Bounds(o));
  rows.emplace_back("-h, --help", "show this help and exit");
  // The width is the longest label, with the help row counted, so width + 2 - size is at least 2
  // and the unsigned subtraction cannot wrap. Labels of 5 and 10 characters get 7 and 2 spaces.
  size_t width = 0;
  for (const auto& row : rows) width = std::max(width, row.first.size());
  for (const auto& row : rows)
    text += "  " + row.first + std::string(width + 2 - row.first.size(), ' ') + row.second + "\n";
  return text;
}

std::string OverviewText() {
  std::string text =
      "usage: qvtool COMMAND [ARGS...]\n"
      "       qvtool help COMMAND | qvtool COMMAND --help\n\n"
      "A developer's command line over the Vintrel core. Commands:\n";
  // Pointers are sorted rather than the commands, which leaves the registry in its registration
  // order.
  std::vector<const Command*> sorted;
  for (const Command& c : Commands()) sorted.push_back(&c);
  std::sort(sorted.begin(), sorted.end(),
            [](const Command* a, const Command* b) { return std::strcmp(a->name, b->name) < 0; });
  size_t width = 0;
  for (const Command* c : sorted) width = std::max(width, std::strlen(c->name));
  for (const Command* command : sorted) {
    const Command& c = *command;
    // The summary's first line, without its full stop.
    const char* newline = std::strchr(c.summary, '\n');
    std::string first = newline ? std::string(c.summary, static_cast<size_t>(newline - c.summary)) : c.summary;
    if (!first.empty() && first.back() == '.') first.pop_back();
    text += "  " + std::string(c.name) + std::string(width + 2 - std::strlen(c.name), ' ') + first + "\n";
  }
  text += "\nExit status: 0 done, 1 failed, 2 wrong command line.\n";
  return text;
}

}  // namespace qvtool
