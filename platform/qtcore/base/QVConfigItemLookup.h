// The definition of one item of the debug configuration model by group and item key, as the
// item handles read it.
#pragma once

#include <QString>

#include "QVConfig.h"

namespace QVConfigItemLookup {

// Copies the item's definition into *out; false (out untouched) when the model, the group or
// the item is unknown.
inline bool find(const QVConfig* model, const QString& group, const QString& key, QVConfigItem* out) {
  if (!model) return false;
  for (const QVConfigGroup& g : model->groups()) {
    if (g.key != group) continue;
    for (const QVConfigItem& item : g.items) {
      if (item.name != key) continue;
      *out = item;
      return true;
    }
  }
  return false;
}

}  // namespace QVConfigItemLookup
