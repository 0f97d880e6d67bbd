// The time stamp at the head of each log line: local date and time to the whole second.
// The seconds are cut, never rounded, so a stamp always reads as a valid time.
#pragma once

#include <sys/time.h>

#include <string>

// "YYYY-MM-DD H:MM:SS " for the moment `now` (as gettimeofday gives it).
std::string BaseLogStamp(const struct timeval& now);
