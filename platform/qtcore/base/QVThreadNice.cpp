// The calling thread's niceness, raised from the process's own.
#include "QVThreadNice.h"

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

int QVLowerThreadPriority(int steps) {
  // The process's niceness, which a new thread starts with (getpriority may answer -1 legally).
  errno = 0;
  const int own = getpriority(PRIO_PROCESS, 0);
  if (errno != 0) return 0;
  const int wanted = std::clamp(own + std::max(steps, 0), -20, 19);
  if (setpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)), wanted) != 0) return own;
  return wanted;
}
