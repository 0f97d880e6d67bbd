// The check program begun with posix_spawn, its lines read through a pipe on a thread.
#include "QVGraphicsCheckProcess.h"

#include <QByteArray>
#include <QFileInfo>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <mutex>
#include <thread>

#include "QVLog.h"

extern char** environ;

namespace {

// The lines a check prints are a few hundred bytes; a driver that hangs is given this long.
constexpr qsizetype kMostBytes = 64 * 1024;
constexpr int kLongestMs = 20000;

struct Check {
  std::mutex lock;
  std::thread thread;
  bool started = false;
  bool ran = false;  // the program ran (it may still have failed)
  QVGraphicsProbeAnswers answers;
  // A program begun whose answers nobody asked for is still waited for at exit.
  ~Check() {
    if (thread.joinable()) thread.join();
  }
};

Check& check() {
  static Check c;
  return c;
}

// The program's output until it closes its end, at most kMostBytes and kLongestMs.
QByteArray readAll(int fd, pid_t pid) {
  QByteArray out;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kLongestMs);
  char buffer[4096];
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) {
      QVLogUTF8("graphics check: no answer in %d ms, ended", kLongestMs);
      kill(pid, SIGKILL);
      break;
    }
    pollfd p{fd, POLLIN, 0};
    const int ready = poll(&p, 1, int(left.count()));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) continue;
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    if (out.size() + n > kMostBytes) {
      QVLogUTF8("graphics check: more than %d bytes, ended", int(kMostBytes));
      kill(pid, SIGKILL);
      break;
    }
    out.append(buffer, n);
  }
  return out;
}

}  // namespace

bool QVGraphicsCheckProcess::run(const QString& program, QVGraphicsProbeAnswers& out) {
  const QByteArray path = program.toLocal8Bit();
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) return false;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
  char* argv[] = {const_cast<char*>(path.constData()), nullptr};
  pid_t pid = -1;
  const int spawned = posix_spawn(&pid, path.constData(), &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  close(fds[1]);
  if (spawned != 0) {
    close(fds[0]);
    QVLogUTF8("graphics check: %s not run (%d)", path.constData(), spawned);
    return false;
  }
  const QByteArray lines = readAll(fds[0], pid);
  close(fds[0]);
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  out = QVGraphicsProbeAnswers();
  const bool exited = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  if (!exited || !QVGraphicsProbe::decode(lines, out)) {
    out = QVGraphicsProbeAnswers();
    if (WIFSIGNALED(status))
      QVLogUTF8("graphics check: ended by signal %d", WTERMSIG(status));
    else
      QVLogUTF8("graphics check: ended with status %d, %d bytes", WIFEXITED(status) ? WEXITSTATUS(status) : -1,
                int(lines.size()));
  }
  return true;
}

QString QVGraphicsCheckProcess::programPath() {
  // The running program's own file, also before the application object exists.
  const QFileInfo self(QStringLiteral("/proc/self/exe"));
  return self.canonicalPath() + QLatin1Char('/') + QLatin1String(kProgramName);
}

bool QVGraphicsCheckProcess::start() {
  Check& c = check();
  std::lock_guard<std::mutex> guard(c.lock);
  if (c.started) return true;
  const QString path = programPath();
  const QFileInfo info(path);
  if (!info.isFile() || !info.isExecutable()) return false;
  c.started = true;
  c.thread = std::thread([&c, path] { c.ran = QVGraphicsCheckProcess::run(path, c.answers); });
  return true;
}

void QVGraphicsCheckProcess::finish() {
  Check& c = check();
  std::lock_guard<std::mutex> guard(c.lock);
  if (c.thread.joinable()) c.thread.join();
}

bool QVGraphicsCheckProcess::answers(QVGraphicsProbeAnswers& out) {
  finish();
  Check& c = check();
  std::lock_guard<std::mutex> guard(c.lock);
  if (!c.started || !c.ran) return false;
  out = c.answers;
  return true;
}
