// The job base: it holds one reference to the progress object the manager gave it.
#include "IQVBackgroundTaskMgrImplementation.h"

IQVBackgroundTaskMgrImplementation::~IQVBackgroundTaskMgrImplementation() {
  if (fProgress) QVProgressRelease(fProgress);
}
