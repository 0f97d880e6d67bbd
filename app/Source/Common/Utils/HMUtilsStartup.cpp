// Application utilities: the start-up trace, a line per start-up step on standard error when
// ZELK_STARTUP_TRACE asks for it, timed from the process's start.
#include <fcntl.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "HMUtils.h"

namespace {

// The process's start in milliseconds of CLOCK_BOOTTIME (field 22 of /proc/self/stat, in clock
// ticks since boot), so that loading the libraries counts; -1 when it cannot be read.
long long ProcessStartMs() {
  int fd = open("/proc/self/stat", O_RDONLY | O_CLOEXEC);
  if (fd < 0) return -1;
  char buffer[1024];
  ssize_t length = read(fd, buffer, sizeof buffer - 1);
  close(fd);
  if (length <= 0) return -1;
  buffer[length] = '\0';
  // The command name (field 2) is in parentheses and may hold blanks: count from its end.
  const char* field = strrchr(buffer, ')');
  if (!field) return -1;
  // Field 3 starts after ") "; field 22 is 19 blanks further.
  for (int i = 0; i < 20; ++i) {
    field = strchr(field + 1, ' ');
    if (!field) return -1;
  }
  char* end = nullptr;
  unsigned long long ticks = strtoull(field + 1, &end, 10);
  long hertz = sysconf(_SC_CLK_TCK);
  if (end == field + 1 || hertz <= 0) return -1;
  return (long long)(ticks * 1000 / (unsigned long long)hertz);
}

long long BootMs() {
  timespec now{};
  clock_gettime(CLOCK_BOOTTIME, &now);
  return (long long)now.tv_sec * 1000 + now.tv_nsec / 1000000;
}

struct Trace {
  bool enabled = false;
  long long startMs = 0;
};

const Trace& TraceState() {
  static const Trace sTrace = [] {
    Trace trace;
    const char* value = getenv("ZELK_STARTUP_TRACE");
    trace.enabled = value && *value;
    if (trace.enabled) {
      trace.startMs = ProcessStartMs();
      if (trace.startMs < 0) trace.startMs = BootMs();
    }
    return trace;
  }();
  return sTrace;
}

std::mutex gBreadcrumbLock;
QString gLastBreadcrumb;

}  // namespace

bool HMUtils::startupTraceEnabled() { return TraceState().enabled; }

QString HMUtils::lastStartupBreadcrumb() {
  std::lock_guard<std::mutex> lock(gBreadcrumbLock);
  return gLastBreadcrumb;
}

void HMUtils::extraLoggingForStartupCrash(const QString& text) {
  const Trace& trace = TraceState();
  if (!trace.enabled) return;
  long long elapsed = BootMs() - trace.startMs;
  if (elapsed < 0) elapsed = 0;
  QByteArray line = QByteArray::number(elapsed) + ' ' + text.toUtf8() + '\n';
  ssize_t ignored = write(STDERR_FILENO, line.constData(), size_t(line.size()));
  (void)ignored;
  std::lock_guard<std::mutex> lock(gBreadcrumbLock);
  gLastBreadcrumb = text;
}
