// Helpers of the launch tests: a private home with the edition configured, offscreen Qt without
// GLX or a session bus, and command lines built from lists of texts.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "HMHostConfig.h"
#include "ZelkTestSupport.h"

namespace launchtest {

// argc and argv over copies of the texts, alive as long as the object.
class Argv {
 public:
  Argv(std::initializer_list<const char*> texts) : fTexts(texts.begin(), texts.end()) {
    for (std::string& text : fTexts) fPointers.push_back(text.data());
    fPointers.push_back(nullptr);
    argc = int(fTexts.size());
  }
  char** argv() { return fPointers.data(); }
  int argc = 0;

 private:
  std::vector<std::string> fTexts;
  std::vector<char*> fPointers;
};

// A new home per test (ZELK_HOME, with a 0700 runtime folder), the platform offscreen.
class LaunchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    setenv("QT_QPA_OFFSCREEN_NO_GLX", "1", 1);
    setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 1);
    const std::string runtime = fHome.File("runtime");
    mkdir(runtime.c_str(), 0700);
    setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
  }
  static void ConfigureEdition() { ASSERT_EQ(HMHostConfig::sharedInstance()->initialize(), 0); }

  zelktest::TempHome fHome{"zelk-launch"};
};

}  // namespace launchtest
