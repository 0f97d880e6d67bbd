// qvtool_helptexts: writes the help texts of qvtool's commands as C++ source for the launcher,
// which answers every help request from them without loading the command library.
#include <cstdio>

#include "QVToolEntry.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: qvtool_helptexts OUT.inc\n", stderr);
    return 2;
  }
  FILE* out = std::fopen(argv[1], "w");
  if (!out) {
    std::perror(argv[1]);
    return 1;
  }
  const int status = QVToolWriteHelpTexts(out);
  return std::fclose(out) == 0 ? status : 1;
}
