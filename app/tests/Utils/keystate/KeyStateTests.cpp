// The modifier keys as the application reads them, with keys held on a real X server
// (xdotool). Run under scripts/with-xvfb.sh (the ctest entry program_xvfb_keystate does).
#include <gtest/gtest.h>
#include <stdlib.h>

#include <QApplication>

#include "HMUtils.h"

namespace {

TEST(KeyState, HeldModifiersAreSeen) {
  const char* display = getenv("DISPLAY");
  ASSERT_TRUE(display && *display) << "runs under an X server: scripts/with-xvfb.sh (ctest: program_xvfb_keystate)";
  ASSERT_EQ(system("command -v xdotool >/dev/null 2>&1"), 0) << "xdotool is missing (scripts/packages.txt)";
  setenv("QT_QPA_PLATFORM", "xcb", 1);
  int argc = 1;
  char name[] = "keystate";
  char* argv[] = {name, nullptr};
  QApplication app(argc, argv);
  const struct {
    const char* keys;
    bool shift, option;
  } cases[] = {{"shift ctrl", true, false}, {"alt", false, true}, {"", false, false}};
  for (const auto& c : cases) {
    if (*c.keys) ASSERT_EQ(system((std::string("xdotool keydown ") + c.keys).c_str()), 0);
    EXPECT_EQ(HMUtils::isShiftKeyPressed(), c.shift) << c.keys;
    EXPECT_EQ(HMUtils::isOptionKeyPressed(), c.option) << c.keys;
    if (*c.keys) ASSERT_EQ(system((std::string("xdotool keyup ") + c.keys).c_str()), 0);
  }
}

}  // namespace
