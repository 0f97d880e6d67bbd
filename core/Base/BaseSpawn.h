// Starting another program detached from this one: no inherited files beyond the
// standard three, a clean signal state and a session of its own; never via a shell.
#pragma once

#include <sys/types.h>

// Starts argv[0] (searched on PATH when searchPath) with argv; 0 and the child's id,
// or the system error number. The caller decides who reaps the child.
int BaseSpawnDetached(const char* program, char* const argv[], bool searchPath, pid_t* outPID);
