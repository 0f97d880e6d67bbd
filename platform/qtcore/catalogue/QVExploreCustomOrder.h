// Reading a folder's or album's custom order (sort type 8) as the catalogue stores it: the keys
// it names with their positions. QVExploreService::setCustomOrder writes it.
#pragma once

#include <QList>

#include <cstdint>
#include <utility>

#include "QVExploreKey.h"

using QVExploreCustomOrder = QList<std::pair<QVExploreKey, int64_t>>;

// The stored order of container in position order (empty when none is stored): 0; 1005 for a key
// that names no catalogue item or a null out-parameter; 1063 without a running catalogue.
int QVExploreReadCustomOrder(const QVExploreKey& container, QVExploreCustomOrder* outOrder);
