// The in-memory search filter: whether one item satisfies a search node, with the same answer
// the catalogue's search gives, using the tools the service makes (createToolsForFilter) for
// what the item itself does not carry (keywords, albums, folders above it).
#pragma once

#include <QDateTime>
#include <QString>

#include "CBaseCore.h"

class QVExploreBaseItem;
class QVExploreSearchNode;

// The catalogue look-ups a filter needs; counted, made by QVExploreService::createToolsForFilter.
// What only the application knows of a photo (by its global id) comes from tools it makes
// (QVExploreToolsForFilterImpl): its kinds of edit as the catalogue's edit bits and when its
// settings were made. These plain tools know neither (1025) and are not asked.
class QVExploreFilterTools : public CBaseCore {
 public:
  QVExploreFilterTools() = default;
  virtual int getNDESettings(const QString& guid, int& outBits) const;
  virtual int getEditDate(const QString& guid, QDateTime& outDate) const;
  // Whether the filter asks getNDESettings and getEditDate instead of the catalogue's columns.
  bool asksEditFacts() const { return fAsksEditFacts; }

 protected:
  ~QVExploreFilterTools() override = default;
  bool fAsksEditFacts = false;
};

class QVExploreFilter {
 public:
  // True when item satisfies node (a null node matches every item). The two flags are kept for
  // callers that pass them; tools null reads nothing beyond the item.
  static bool matchAdvanced(const QVExploreSearchNode* node, const QVExploreBaseItem* item, bool useKeys,
                            bool useMetadata, const QVExploreFilterTools* tools);
};
