// The program's restart for the OpenMP runtime's waiting: the runtime of the restarted program
// sleeps between loops unless the starter chose otherwise, and its environment is the starter's.
#include <gtest/gtest.h>
#include <sched.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "QVProcess.h"

namespace {

// The child: this test binary run again with only this test; it makes the call as main would,
// with its own arguments, then says what its environment holds.
// Run only as the child of the table below (disabled in the binary's own run).
TEST(OpenMPWaits, DISABLED_ChildReportsItsEnvironment) {
  std::ifstream file("/proc/self/cmdline", std::ios::binary);
  const std::string line((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  std::vector<std::string> words;
  for (size_t at = 0; at < line.size();) {
    const size_t end = line.find('\0', at);
    words.push_back(line.substr(at, end - at));
    at = end == std::string::npos ? line.size() : end + 1;
  }
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  QVProcessPassiveOpenMPWaits(argv.data());
  const char* policy = std::getenv("OMP_WAIT_POLICY");
  std::printf("child environment: policy=%s marker=%s\n", policy ? policy : "-",
              std::getenv("ZELK_OPENMP_WAITS_SET") ? "set" : "-");
  std::fflush(stdout);
}

std::string RunChild(const std::string& environment, const std::string& pin = "") {
  const std::string command = pin + " env -u OMP_WAIT_POLICY -u GOMP_SPINCOUNT -u ZELK_OPENMP_WAITS_SET "
                              "OMP_DISPLAY_ENV=verbose " +
                              environment +
                              " /proc/" + std::to_string(getpid()) +
                              "/exe --gtest_also_run_disabled_tests --gtest_filter=OpenMPWaits.DISABLED_ChildReportsItsEnvironment 2>&1";
  std::string out;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[4096];
    for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
    pclose(pipe);
  }
  return out;
}

int Count(const std::string& text, const std::string& what) {
  int n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// How long the runtime's idle threads spin before they sleep, by its own account (OMP_DISPLAY_ENV),
// the last one it printed: 0 for a passive policy, 300000 when none was given.
std::string RuntimeSpins(const std::string& out) {
  const std::string key = "GOMP_SPINCOUNT = '";
  const size_t at = out.rfind(key);
  if (at == std::string::npos) return "?";
  return out.substr(at + key.size(), out.find('\'', at + key.size()) - at - key.size());
}

TEST(OpenMPWaits, TheRestartedRuntimeSleepsUnlessTheStarterChose) {
  struct Case {
    const char* environment;
    int starts;          // the runtime's starts: 2 when the program was executed again
    const char* spins;   // as the runtime of the program that ran the test reports it
    const char* seen;    // the policy the program's environment holds afterwards
    bool oneProcessor;   // the child pinned to one processor
  };
  const Case cases[] = {
      {"", 2, "0", "-", false},
      {"OMP_WAIT_POLICY=active", 1, "30000000000", "active", false},
      {"OMP_WAIT_POLICY=passive", 1, "0", "passive", false},
      {"GOMP_SPINCOUNT=1000", 1, "1000", "-", false},
      {"", 1, "300000", "-", true},
  };
  cpu_set_t processors;
  ASSERT_EQ(sched_getaffinity(0, sizeof processors, &processors), 0);
  if (CPU_COUNT(&processors) < 2) GTEST_SKIP() << "the restart needs two processors";
  int first = 0;
  while (!CPU_ISSET(first, &processors)) ++first;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.environment) + (c.oneProcessor ? " on one processor" : ""));
    const std::string out = RunChild(c.environment, c.oneProcessor ? "taskset -c " + std::to_string(first) : "");
    ASSERT_NE(out.find("child environment:"), std::string::npos) << out;
    EXPECT_EQ(Count(out, "OPENMP DISPLAY ENVIRONMENT BEGIN"), c.starts) << out;
    EXPECT_EQ(RuntimeSpins(out), c.spins) << out;
    EXPECT_NE(out.find(std::string("child environment: policy=") + c.seen + " marker=-"), std::string::npos) << out;
  }
}

}  // namespace
