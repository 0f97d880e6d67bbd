// Priority levels of core threads over the POSIX scheduling priorities.
#include "CBaseThreadPriority.h"

#include <pthread.h>
#include <sched.h>

#include <mutex>

namespace {
std::once_flag sTableOnce;
CBaseThreadPriorityTable sTable;
// Under a policy with a single priority (SCHED_OTHER on Linux) the levels coincide in the
// kernel, so each thread remembers the level it was last set to. Threads the core did not
// start count as normal until they set a level.
thread_local int tLevel = 2;
}  // namespace

CBaseThreadPriorityTable CBaseThreadPriorityTable::Make(int lowest, int normal, int highest) {
  CBaseThreadPriorityTable t;
  int below = lowest + (normal - lowest) / 2;
  int above = normal + (highest - normal) / 2;
  if (!(below > lowest) || !(below < highest)) below = normal;
  if (!(above > lowest) || !(above < highest)) above = normal;
  t.level[0] = lowest;
  t.level[1] = below;
  t.level[2] = normal;
  t.level[3] = above;
  t.level[4] = highest;
  t.single = (lowest == highest);
  return t;
}

int CBaseThreadPriorityTable::Classify(int priority) const {
  if (priority == level[1]) return 1;
  if (priority == level[3]) return 3;
  if (priority == level[0]) return 0;
  if (priority == level[4]) return 4;
  return 2;
}

int CBaseThreadSetPriority(int level) {
  int policy = SCHED_OTHER;
  sched_param param{};
  pthread_getschedparam(pthread_self(), &policy, &param);
  std::call_once(sTableOnce, [&] {
    sTable = CBaseThreadPriorityTable::Make(sched_get_priority_min(policy), param.sched_priority,
                                            sched_get_priority_max(policy));
  });
  if (level < 0 || level > 4) level = 2;
  bool single = sched_get_priority_min(policy) == sched_get_priority_max(policy);
  int previous = single ? tLevel : sTable.Classify(param.sched_priority);
  if (!single) {
    sched_param next{};
    next.sched_priority = sTable.level[level];
    pthread_setschedparam(pthread_self(), policy, &next);
  }
  tLevel = level;
  return previous;
}
