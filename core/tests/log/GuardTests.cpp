// The guard of the exported C functions: what an exception becomes, and what is logged.
#include <gtest/gtest.h>

#include <new>
#include <stdexcept>
#include <string>

#include "QVGuard.h"
#include "ZelkTestSupport.h"

using zelktest::LogCapture;

TEST(Guard, ExceptionsBecomeResultCodesLoggedOnce) {
  struct Case {
    const char* what;
    int (*body)();
    int result;
    const char* logged;  // event text, or null when nothing is logged
  } cases[] = {
      {"plain result", [] { return 1003; }, 1003, nullptr},  // the body logs its own failures
      {"bad_alloc", []() -> int { throw std::bad_alloc(); }, -108, "Event (-108)"},
      {"integer", []() -> int { throw 1016; }, 1016, "Event (1016)"},
      {"cancel", []() -> int { throw 1007; }, 1007, nullptr},
      {"other", []() -> int { throw std::runtime_error("x"); }, 1001, "Event (1001)"},
  };
  for (const Case& c : cases) {
    LogCapture log;
    EXPECT_EQ(QVGuard(c.body), c.result) << c.what;
    if (c.logged) {
      EXPECT_EQ(log.Lines().size(), 1u) << c.what;
      EXPECT_TRUE(log.Contains(c.logged)) << c.what << ": " << log.All();
      EXPECT_TRUE(log.Contains("GuardTests.cpp")) << c.what;  // the line of the guarded call
    } else {
      EXPECT_TRUE(log.Lines().empty()) << c.what << ": " << log.All();
    }
  }
}

TEST(Guard, ValueFormAnswersItsFailureValue) {
  LogCapture log;
  EXPECT_EQ(QVGuardValue<int>(-1, [] { return 7; }), 7);
  EXPECT_TRUE(log.Lines().empty());
  EXPECT_EQ(QVGuardValue<const char*>(nullptr, []() -> const char* { throw std::bad_alloc(); }), nullptr);
  EXPECT_EQ(log.Count("Event (1001)"), 1);
}
