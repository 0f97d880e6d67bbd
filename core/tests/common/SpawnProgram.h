// Runs a program for a test and waits for it, through posix_spawn: ThreadSanitizer does not
// follow the clone QProcess makes, and refuses a fork in a multi-threaded process.
#pragma once

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

#include <cerrno>
#include <string>
#include <vector>

extern char** environ;

namespace zelktest {

// True when the program (looked up on PATH) exits with 0. With `output`, the program's standard
// output is read into it until the program closes it.
inline bool SpawnProgram(const std::string& program, const std::vector<std::string>& args,
                         std::string* output = nullptr) {
  std::vector<std::string> words{program};
  words.insert(words.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  int pipeEnds[2] = {-1, -1};
  posix_spawn_file_actions_t actions;
  ::posix_spawn_file_actions_init(&actions);
  if (output) {
    if (::pipe2(pipeEnds, O_CLOEXEC) != 0) {
      ::posix_spawn_file_actions_destroy(&actions);
      return false;
    }
    ::posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
  }
  pid_t pid = 0;
  const int spawned = ::posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  ::posix_spawn_file_actions_destroy(&actions);
  if (output) {
    ::close(pipeEnds[1]);
    if (spawned == 0) {
      char buffer[4096];
      for (;;) {
        const ssize_t got = ::read(pipeEnds[0], buffer, sizeof buffer);
        if (got > 0) output->append(buffer, static_cast<size_t>(got));
        else if (got == 0 || errno != EINTR) break;
      }
    }
    ::close(pipeEnds[0]);
  }
  if (spawned != 0) return false;
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0)
    if (errno != EINTR) return false;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace zelktest
