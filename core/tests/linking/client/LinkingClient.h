// A library of another deliverable in miniature: it derives from the core's exported
// classes and runs a task queue, seeing only the core's public headers.
#pragma once

#include <stdint.h>

extern "C" {

struct LinkingClientResult {
  int32_t tasksRun;        // Run calls
  int32_t tasksCompleted;  // TaskComplete calls
  int64_t sum;             // the numbers the tasks added up
  int32_t recordValue;     // read back from a record field
  int32_t objectsAlive;    // client objects not yet destroyed after the last Release
  int32_t pushResult;      // the first Push that failed, or 0
};

// Pushes `tasks` tasks (each adds its number 1..tasks) onto a queue of `threads` slots,
// stops the queue and reports what happened.
__attribute__((visibility("default"))) int LinkingClientRunQueue(int32_t tasks, int32_t threads,
                                                                 LinkingClientResult* out);
}
