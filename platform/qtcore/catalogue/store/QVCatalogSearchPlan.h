// A search node checked and brought to tests once, for both engines: the SQL statement of a
// search (its shape from field and operator numbers only, every value bound) and the same
// answer for one item's values in memory.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>

#include "QVCatalogSearchTerms.h"

class QVExploreSearchNode;

class QVCatalogSearchPlan {
 public:
  // Builds the plan of node (null: match everything): 0, or 1005 for a tree beyond the node's
  // bounds (QVExploreSearchNode::checkBounds: levels, nodes one below the other, criteria). Criteria the catalogue does not know are left out, each
  // with a line in ignored().
  static int make(const QVExploreSearchNode* node, int64_t nowSeconds, std::unique_ptr<QVCatalogSearchPlan>* out);
  ~QVCatalogSearchPlan();

  QStringList ignored() const { return fIgnored; }
  // Whether folders are listed too (a folder's own listing without subfolder contents).
  bool includesFolders() const { return fFolders; }
  bool groupRawPlusJpg() const { return fGroup; }

  // The condition over "i" and "p" (the whole tree, the candidate types and the grouping).
  QString where(QVCatalogBinds* binds) const;
  // The terms that narrow the whole search (in nodes every node above joins with "all"), for
  // the join order's choice (QVCatalogSearchTerm::setNotDriving).
  QList<QVCatalogSearchTerm*> conjunctTerms();
  // The keywords whose photo lists the statement tests with (QVCatalogSearchTerm::keywordLists).
  QStringList keywordLists() const;
  // The same condition over the photo table alone ("p"), for a search whose every node joins
  // with "all", restricts no source, and whose tests are photo-row tests or plain type tests
  // (QVCatalogSearchTerm::photoRowSql, typeBits), at least one of the former: statements whose
  // rows together are the photos that pass the tests, each photo's id and column as "hit" and
  // "value" (one row each, in no given order; a statement each, so that a caller gathering the
  // rows runs each without a compound's co-routine), and
  // in outTypes the item types it lists (a bit 1 << type each), which with the item's flags the
  // caller tests without reading its row (QVCatalogListedItems). With one keyword test besides
  // (QVCatalogSearchTerm::keywordLinkTest) whose other tests are rating and capture ranges, sorted
  // by capture date: the same over the keyword's links ("p" the photo_keyword table, whose rows
  // hold their photo's rating and capture date), where an item comes once per keyword it carries
  // below the one asked for (outRepeats). Empty when the search is of neither form.
  QStringList photoRows(const QString& column, QVCatalogBinds* binds, int64_t* outTypes, bool* outRepeats) const;
  // The tree over an item's values (the candidate types and grouping included).
  bool match(const QVCatalogItemValues& item) const;

  struct Node;

 private:
  QVCatalogSearchPlan() = default;
  std::unique_ptr<Node> fRoot;
  QStringList fIgnored;
  bool fFolders = false;
  bool fContainers = false;  // albums too (a search of named items)
  bool fGroup = false;
};
