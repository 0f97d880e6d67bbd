// The in-memory search filter: whether one item satisfies a search node, with the same answer
// the catalogue's search gives, using the tools the service makes (createToolsForFilter) for
// what the item itself does not carry (keywords, albums, folders above it).
#pragma once

#include "CBaseCore.h"

class QVExploreBaseItem;
class QVExploreSearchNode;

// The catalogue look-ups a filter needs; counted, made by QVExploreService::createToolsForFilter.
class QVExploreFilterTools : public CBaseCore {
 public:
  QVExploreFilterTools() = default;

 protected:
  ~QVExploreFilterTools() override = default;
};

class QVExploreFilter {
 public:
  // True when item satisfies node (a null node matches every item). The two flags are kept for
  // callers that pass them; tools null reads nothing beyond the item.
  static bool matchAdvanced(const QVExploreSearchNode* node, const QVExploreBaseItem* item, bool useKeys,
                            bool useMetadata, const QVExploreFilterTools* tools);
};
