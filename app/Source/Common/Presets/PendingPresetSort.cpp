// Stand-in of the presets' sort order.
#include "PendingPresetSort.h"

namespace {

QVPresetManager::SortCallback gPendingPresetSort;

}  // namespace

void QVPresetManager::setPresetSortCallback(SortCallback callback) { gPendingPresetSort = std::move(callback); }

QVPresetManager::SortCallback QVPresetManager::presetSortCallback() { return gPendingPresetSort; }
