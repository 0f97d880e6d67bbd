// Support for the product tests: one ZELK_HOME for the whole test binary (the registry keeps
// the folders it resolved for the life of the process), whose name holds " (X86)" so that the
// bundle rule for such folders can be tried; paths below it.
#pragma once

#include <CoreFoundation/CoreFoundation.h>
#include <gtest/gtest.h>

#include <string>

#include "ZelkTestSupport.h"

namespace producttest {

// The binary's home, made on first use and removed at exit.
inline const std::string& Home() {
  static const zelktest::TempHome home("zelk-products (X86)");
  return home.Path();
}

// Set before main, so ZELK_HOME is in place before any test (and any product lookup) runs.
inline const bool kHomeSet = (Home(), true);

using zelktest::LogCapture;
using zelktest::Mode;
using zelktest::Path;
using zelktest::ReadFile;
using zelktest::Text;
using zelktest::WriteFile;

// The path below the binary's home ("<null>" for null).
inline std::string Below(CFURLRef url) {
  std::string p = Path(url);
  const std::string& home = Home();
  if (p.compare(0, home.size() + 1, home + "/") == 0) return p.substr(home.size() + 1);
  return p;
}

}  // namespace producttest
