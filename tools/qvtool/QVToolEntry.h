// The two entries of qvtool's command library: the launcher loads it to run a command, and the
// build calls it once to write the help texts the launcher answers from without loading it.
#pragma once

#include <cstdio>

// Runs the command argv[0] with the words argv[1 .. argc - 1]; the process's exit status.
extern "C" __attribute__((visibility("default"))) int QVToolRunCommand(int argc, char** argv);
// Writes the overview and every command's help as C++ source (kQVToolOverview, kQVToolHelp); 0 on success.
extern "C" __attribute__((visibility("default"))) int QVToolWriteHelpTexts(FILE* out);
