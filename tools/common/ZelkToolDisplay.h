// Which Qt platform a command-line tool starts on: tools that only make files or print run on the
// offscreen platform when there is no display; tools that show windows say that they need one.
#pragma once

#include <QByteArray>
#include <QtGlobal>

#include <cstdio>
#include <cstring>

namespace zelktools {

// An X or Wayland display is named in the environment.
inline bool HasDisplay() {
  return !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

// Before the QApplication of a tool that draws nothing on screen: with neither display variable set
// and no platform given, the offscreen platform (on a server, over ssh). A given QT_QPA_PLATFORM and
// a desktop session are left as they are: the pixels a tool renders do not depend on the platform.
inline void UseOffscreenWithoutDisplay() {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && !HasDisplay()) qputenv("QT_QPA_PLATFORM", "offscreen");
}

// The first argument asks for the usage: "--help", "-h" or "help". Read from argv, before a
// QApplication exists, so that the usage prints without a display.
inline bool AsksForHelp(int argc, char** argv) {
  if (argc < 2) return false;
  return std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0 || std::strcmp(argv[1], "help") == 0;
}

// For a tool whose commands show windows: true when a platform can show them (a display, or a platform
// given, the offscreen one included); else says so on standard error under the tool's name.
inline bool CanShowWindows(const char* tool) {
  if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") || HasDisplay()) return true;
  std::fprintf(stderr,
               "%s: this command shows windows and needs a display: set DISPLAY (or WAYLAND_DISPLAY), or "
               "QT_QPA_PLATFORM=offscreen to draw without one\n",
               tool);
  return false;
}

}  // namespace zelktools
