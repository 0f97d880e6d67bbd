// The filters whose stored form was first written under another item or key: one table maps a
// stored bundle's first-version items to today's, so an older document reads as it rendered.
#pragma once

#include <CoreFoundation/CoreFoundation.h>

namespace QVStackRenamedFilters {

// A new copy of a bundle's settings form with every first-version item of the table read as its
// new item (keys renamed and rescaled, the new item's switches set), or null when the form holds
// none (the caller keeps the form it has). An item already stored under its new name wins. A split
// tone item stored with hues and no colours ("SplitToneHiliteHue", "SplitToneShadowHue", from
// before the colours) gets the colours of its hues at full saturation and brightness.
CFDictionaryRef createRenamed(CFDictionaryRef info);

}  // namespace QVStackRenamedFilters
