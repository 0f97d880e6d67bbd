// qvtool: developer command line over the core's C interface. Dispatches to the registered
// commands, answers the help requests and turns every failure into a message and an exit status.
#include <cstdio>
#include <new>
#include <string>
#include <vector>

#include "ImageCommands.h"
#include "QVToolCommands.h"

namespace {

bool IsHelp(const std::string& word) { return word == "--help" || word == "-h"; }

int Run(const qvtool::Command& command, const std::vector<std::string>& words) {
  for (const std::string& word : words) {
    if (word == "--") break;
    if (IsHelp(word)) {
      std::fputs(qvtool::HelpText(command).c_str(), stdout);
      return 0;
    }
  }
  try {
    const qvtool::Invocation call(command, words);
    qvtool::LimitImageMemory();
    return command.run(call);
  } catch (const qvtool::UsageError& e) {
    std::fprintf(stderr, "qvtool %s: %s\n%sRun 'qvtool %s --help' for the options.\n", command.name, e.what(),
                 qvtool::UsageText(command).c_str(), command.name);
    return 2;
  } catch (const std::bad_alloc&) {
    std::fprintf(stderr, "qvtool %s: out of memory\n", command.name);
    return 1;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "qvtool %s: %s\n", command.name, e.what());
    return 1;
  }
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> words(argv + 1, argv + argc);
  if (words.empty()) {
    std::fputs(qvtool::OverviewText().c_str(), stderr);
    return 2;
  }
  if (IsHelp(words[0]) || words[0] == "help") {
    if (words.size() == 1) {
      std::fputs(qvtool::OverviewText().c_str(), stdout);
      return 0;
    }
    const qvtool::Command* command = qvtool::FindCommand(words[1]);
    if (!command) {
      std::fprintf(stderr, "qvtool help: no command named '%s'; 'qvtool --help' lists them\n", words[1].c_str());
      return 2;
    }
    if (words.size() > 2) {
      std::fprintf(stderr, "qvtool help: give one command name\n");
      return 2;
    }
    std::fputs(qvtool::HelpText(*command).c_str(), stdout);
    return 0;
  }
  const qvtool::Command* command = qvtool::FindCommand(words[0]);
  if (!command) {
    std::fprintf(stderr, "qvtool: unknown command '%s'; 'qvtool --help' lists them\n", words[0].c_str());
    return 2;
  }
  const int status = Run(*command, std::vector<std::string>(words.begin() + 1, words.end()));
  if (std::fflush(stdout) != 0 && status == 0) {
    std::fprintf(stderr, "qvtool %s: cannot write the output\n", command->name);
    return 1;
  }
  return status;
}
