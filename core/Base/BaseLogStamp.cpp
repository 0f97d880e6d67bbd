// The log line's time stamp: the moment's local broken-down time, its fraction of a second cut.
#include "BaseLogStamp.h"

#include <time.h>

#include <cstdio>

std::string BaseLogStamp(const struct timeval& now) {
  // A moment 59.5 s into a minute is that minute's second 59: rounding would write "60", which no
  // reader of times takes, so the fraction is dropped.
  const time_t seconds = now.tv_sec;
  struct tm local;
  if (!localtime_r(&seconds, &local)) return "0000-00-00 0:00:00 ";
  char stamp[64];
  std::snprintf(stamp, sizeof stamp, "%4d-%02d-%02d %d:%02d:%02d ", local.tm_year + 1900, local.tm_mon + 1,
                local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
  return stamp;
}
