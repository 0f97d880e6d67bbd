// The filters whose stored form was first written under another item or key: one table maps a
// stored bundle's first-version items to today's, so an older document reads as it rendered.
#pragma once

#include <CoreFoundation/CoreFoundation.h>

namespace QVStackRenamedFilters {

// A new copy of a bundle's settings form with every first-version item of the table read as its
// new item (keys renamed and rescaled, the new item's switches set), or null when the form holds
// none (the caller keeps the form it has). An item already stored under its new name wins.
CFDictionaryRef createRenamed(CFDictionaryRef info);

}  // namespace QVStackRenamedFilters
