// Matching of behaviour rows against a tag and its parent tag.
#include "TiffCustomBehaviors.h"

const TiffCustomBehaviors* TiffCustomBehaviors::Find(const std::vector<TiffCustomBehaviors>& rows, uint32_t tag,
                                                     int32_t parentTag) {
  for (const auto& row : rows) {
    if (uint32_t(row.tag) == tag && (row.parentTag == parentTag || row.parentTag == -1)) return &row;
  }
  return nullptr;
}
