// The program restarted once with the OpenMP runtime's idle threads sleeping between loops.
#include <sched.h>
#include <unistd.h>

#include <cstdlib>

#include "QVProcess.h"

namespace {
// Set beside the policy for the restarted program only: it says that the policy is ours.
constexpr const char* kRestarted = "ZELK_OPENMP_WAITS_SET";
constexpr const char* kPolicy = "OMP_WAIT_POLICY";
}  // namespace

void QVProcessPassiveOpenMPWaits(char** argv) {
  if (std::getenv(kRestarted)) {
    unsetenv(kRestarted);
    unsetenv(kPolicy);
    return;
  }
  if (!argv || !argv[0] || std::getenv(kPolicy) || std::getenv("GOMP_SPINCOUNT")) return;
  // On one processor the runtime's team is the calling thread alone: nothing spins.
  cpu_set_t processors;
  if (sched_getaffinity(0, sizeof processors, &processors) == 0 && CPU_COUNT(&processors) <= 1) return;
  if (setenv(kPolicy, "passive", 1) != 0) return;
  if (setenv(kRestarted, "1", 1) == 0) execv("/proc/self/exe", argv);
  unsetenv(kRestarted);
  unsetenv(kPolicy);
}
