// The filter tools' factory.
#include "HMToolsForFilterFactory.h"

#include "HMToolsForFilter.h"

// Keeps no tools itself, so every call builds a separate object.
QVExploreFilterTools* HMToolsForFilterFactory::createToolsForFilter(QVExploreService* core, bool forSync) {
  return new HMToolsForFilter(core, forSync);
}
