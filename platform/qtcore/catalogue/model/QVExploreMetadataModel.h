// What the catalogue knows across its photos for editing and completing metadata: the keyword
// tree (as counted copies) and the completion lists of keywords, colour labels, authors and
// camera serial numbers. Lent by QVExploreService::metadataModel; any thread.
#pragma once

#include <QString>
#include <QStringList>

class QVExploreHierarchicalKeywordsModel;

class QVExploreMetadataModel {
 public:
  enum CompletionKind { kCompleteKeywords = 1, kCompleteLabels = 2, kCompleteAuthors = 3, kCompleteSerialNumbers = 4 };

  // The catalogue's keywords now, one reference for the caller (null when the catalogue cannot
  // be read).
  QVExploreHierarchicalKeywordsModel* getHierarchicalKeywordsModelCopy() const;
  // At most limit values of kind that start with prefix (any level of a keyword), without regard
  // to case, in order.
  QStringList makeAutocompleteModel(int kind, const QString& prefix, int limit = 50) const;
  // Every camera of the catalogue's photos as "model||serial number" (the serial number empty
  // when a photo records none), each once, in order; photos without a camera model are left out.
  QStringList cameraSNs() const;
};
