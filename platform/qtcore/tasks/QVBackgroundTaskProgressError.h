// One error a background task reports to whoever started it: what the user reads, its code and
// how grave it is (2 one item's, 3 the task stopped or the user must see it).
#pragma once

#include <QString>

struct QVBackgroundTaskProgressError {
  QString message;
  int code = 0;
  int severity = 2;
};
