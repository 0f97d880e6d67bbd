// Runs a test scenario in a new process of the test program, for state that is set up
// once per process (libraries loaded at run time, engines set up once).
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>

namespace doctest {

// Collects what a scenario found wrong; the new process reports it on standard error.
class Scenario {
 public:
  template <class A, class B>
  void Eq(const A& actual, const B& expected, const char* what) {
    if (!(actual == expected)) failures_ << what << ": got " << actual << ", want " << expected << "\n";
  }
  void True(bool condition, const char* what) {
    if (!condition) failures_ << what << "\n";
  }
  // Ends the scenario's process: status 0 when nothing went wrong.
  [[noreturn]] void Finish() {
    std::string text = failures_.str();
    std::fputs(text.c_str(), stderr);
    std::fflush(stderr);
    std::exit(text.empty() ? 0 : 1);
  }

 private:
  std::ostringstream failures_;
};

// Runs the callable given (taking a Scenario&) in a new process of this program (the whole test is run again up
// to this point there) and expects it to find nothing wrong.
#define DOC_EXPECT_IN_NEW_PROCESS(...)              \
  do {                                              \
    GTEST_FLAG_SET(death_test_style, "threadsafe"); \
    EXPECT_EXIT(                                    \
        {                                           \
          ::doctest::Scenario scenario_;            \
          (__VA_ARGS__)(scenario_);                 \
          scenario_.Finish();                       \
        },                                          \
        ::testing::ExitedWithCode(0), "");          \
  } while (0)

}  // namespace doctest
