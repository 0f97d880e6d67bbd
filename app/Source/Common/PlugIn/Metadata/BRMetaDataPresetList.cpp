// The metadata preset list.
#include "BRMetaDataPresetList.h"

#include <algorithm>

#include "QVNDPresetWrapper.h"
#include "QVNaturalStringCompare.h"

// Holds counted preset records in a plain pointer list: add takes one reference for each stored
// entry, the destructor gives them back, and get lends a pointer without adding one.
BRMetaDataPresetList::~BRMetaDataPresetList() {
  for (QVNDPresetWrapper* preset : std::as_const(fPresets)) preset->Release();
}

void BRMetaDataPresetList::add(QVNDPresetWrapper* preset) {
  if (!preset) return;
  preset->AddRef();
  fPresets.append(preset);
}

QVNDPresetWrapper* BRMetaDataPresetList::get(int index) const {
  return index >= 0 && index < fPresets.size() ? fPresets.at(index) : nullptr;
}

bool BRMetaDataPresetList::containsName(const QString& name) const {
  return std::any_of(fPresets.begin(), fPresets.end(), [&](QVNDPresetWrapper* p) { return p->name() == name; });
}

void BRMetaDataPresetList::sort() {
  // Stable, so "Web" and "web", equal without case, keep the order they were added in.
  std::stable_sort(fPresets.begin(), fPresets.end(), [](QVNDPresetWrapper* a, QVNDPresetWrapper* b) {
    return NaturalStringCompare(a->name(), b->name(), Qt::CaseInsensitive) < 0;
  });
}
