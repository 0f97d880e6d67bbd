// What /proc tells about processes: this user's running applications, their executables
// and command lines, and the memory figures of /proc/meminfo.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

// True when no process at all (of any user) has the id: what a process of that id left
// behind has no owner any more. False for ids 0 and below.
bool BaseProcessEnded(pid_t pid);
// A running application: a process of the current user with an executable (kernel
// threads and ended processes have none).
bool BaseProcessIsApplication(pid_t pid);
// The ids of this user's running applications, in ascending order.
std::vector<pid_t> BaseProcessListApplications();
// The resolved path of a process's executable; empty when it cannot be read.
std::string BaseProcessExecutablePath(pid_t pid);
// The arguments of a process (argv), empty when they cannot be read.
std::vector<std::string> BaseProcessCommandLine(pid_t pid);

// The value in bytes of a "Key:  123 kB" line of /proc/meminfo text; -1 when absent.
int64_t BaseProcessMeminfoValue(const std::string& meminfo, const char* key);
// The text of /proc/meminfo; empty when it cannot be read.
std::string BaseProcessReadMeminfo();
// The text of /proc/self/status (its "VmSize:  123 kB" lines read as meminfo's); empty when it
// cannot be read.
std::string BaseProcessReadStatus();
