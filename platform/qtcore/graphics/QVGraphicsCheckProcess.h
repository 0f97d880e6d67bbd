// The graphics checks in a program of their own beside this one ("vintrel-graphics-check"), so
// the OpenGL and Vulkan drivers they load, and the compiler library some of them bring, never
// map into this process, which draws with neither.
#pragma once

#include <QString>

#include "QVGraphicsProbe.h"

class QVGraphicsCheckProcess {
 public:
  // The check program's name beside the running program.
  static constexpr const char* kProgramName = "vintrel-graphics-check";

  // Begins the check program, its answers read on a thread of this unit's, when it lies beside
  // the running program. True when it was begun now or before; false without it (the caller
  // probes in its own process). Once per process; any thread, also before the application object
  // exists (the program inherits the environment as it is then).
  static bool start();
  // Waits for the program begun and copies its answers: true with them, also when it failed
  // (its answers are then all "no", with one log line); false when none was begun or it could
  // not be run. Any thread.
  static bool answers(QVGraphicsProbeAnswers& out);
  // Waits for the program begun, if any (before the application object goes).
  static void finish();

  // The program's path that start() runs: beside the running program.
  static QString programPath();
  // Runs a check program and reads its lines (start()'s thread does): false when it could not be
  // run; true otherwise, with its answers, or all "no" and one log line when it failed, was ended
  // by a signal, printed lines without both answers or more than 64 KiB, or gave none in 20 s.
  static bool run(const QString& program, QVGraphicsProbeAnswers& out);
};
