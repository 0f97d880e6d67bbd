// qvtool's commands as the launcher calls them once it has found the command: the option table
// read, the command run, every failure turned into a message and an exit status; and the help
// texts the build writes into the launcher.
#include "QVToolEntry.h"

#include <cstdio>
#include <new>
#include <string>
#include <vector>

#include "ImageCommands.h"
#include "JsonText.h"
#include "QVToolCommands.h"

int QVToolRunCommand(int argc, char** argv) {
  if (argc < 1) return 2;
  const qvtool::Command* command = qvtool::FindCommand(argv[0]);
  if (!command) {
    std::fprintf(stderr, "qvtool: unknown command '%s'; 'qvtool --help' lists them\n", argv[0]);
    return 2;
  }
  const std::vector<std::string> words(argv + 1, argv + argc);
  int status = 0;
  try {
    const qvtool::Invocation call(*command, words);
    qvtool::LimitImageMemory();
    status = command->run(call);
  } catch (const qvtool::UsageError& e) {
    std::fprintf(stderr, "qvtool %s: %s\n%sRun 'qvtool %s --help' for the options.\n", command->name, e.what(),
                 qvtool::UsageText(*command).c_str(), command->name);
    return 2;
  } catch (const std::bad_alloc&) {
    std::fprintf(stderr, "qvtool %s: out of memory\n", command->name);
    return 1;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "qvtool %s: %s\n", command->name, e.what());
    return 1;
  }
  if (std::fflush(stdout) != 0 && status == 0) {
    std::fprintf(stderr, "qvtool %s: cannot write the output\n", command->name);
    return 1;
  }
  return status;
}

int QVToolWriteHelpTexts(FILE* out) {
  std::string text = "// Written by qvtool_helptexts from the commands' option tables; not edited by hand.\n";
  // A JSON string is a C++ string literal too (its escapes are among C++'s).
  text += "static const char kQVToolOverview[] =\n    " + qvtool::JsonQuoted(qvtool::OverviewText()) + ";\n";
  text += "static const QVToolHelp kQVToolHelp[] = {\n";
  for (const qvtool::Command& command : qvtool::Commands())
    text +=
        "  {" + qvtool::JsonQuoted(command.name) + ",\n    " + qvtool::JsonQuoted(qvtool::HelpText(command)) + "},\n";
  text += "};\n";
  return std::fputs(text.c_str(), out) >= 0 && std::fflush(out) == 0 ? 0 : 1;
}
