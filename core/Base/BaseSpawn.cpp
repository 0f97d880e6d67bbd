// Detached program start over posix_spawn.
#include "BaseSpawn.h"

#include <signal.h>
#include <spawn.h>

extern char** environ;

int BaseSpawnDetached(const char* program, char* const argv[], bool searchPath, pid_t* outPID) {
  posix_spawn_file_actions_t actions;
  posix_spawnattr_t attr;
  posix_spawn_file_actions_init(&actions);
  posix_spawnattr_init(&attr);
  // The program gets none of this process's files, a clean signal state and its own
  // session, so it outlives this process and its terminal.
  posix_spawn_file_actions_addclosefrom_np(&actions, 3);
  sigset_t none, all;
  sigemptyset(&none);
  sigfillset(&all);
  posix_spawnattr_setsigmask(&attr, &none);
  posix_spawnattr_setsigdefault(&attr, &all);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSID);
  pid_t pid = 0;
  int err = searchPath ? posix_spawnp(&pid, program, &actions, &attr, argv, environ)
                       : posix_spawn(&pid, program, &actions, &attr, argv, environ);
  posix_spawnattr_destroy(&attr);
  posix_spawn_file_actions_destroy(&actions);
  if (err == 0 && outPID) *outPID = pid;
  return err;
}
