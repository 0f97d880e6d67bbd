// A catalogue search as a tree: each node holds one criterion set and up to two child nodes
// joined by its operation (0 the set alone, 1 all, 2 any, 3 none). Counted; saved searches,
// smart albums and presets keep it in its JSON form, which is read back as outside input.
#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QString>
#include <QVariant>

#include <cstdint>
#include <functional>

#include "CBaseCore.h"
#include "QVExploreSearchContext.h"
#include "QVExploreSearchParams.h"

class QVExploreSearchNode : public CBaseCore {
 public:
  enum Operation : int32_t { kOpLeaf = 0, kOpAll = 1, kOpAny = 2, kOpNone = 3 };
  static constexpr int32_t kKindDialogSmartAlbum = 4;
  static constexpr int32_t kKindDateAlbum = 5;
  // What loadJson, a search and a stored smart album take at most: levels (depth(); the search's
  // statement nests each level's list in parentheses, and SQLite's parser takes some thirty,
  // which the criteria nesting deepest reach at 19 levels), criteria, and nodes one below the
  // other (a chain holds a criterion a node; the stored form of the deepest node nests a few
  // objects more, within the 1,024 levels Qt's JSON reader takes).
  static constexpr int kMaxDepth = 16;
  static constexpr int kMaxCriteria = 1000;
  static constexpr int kMaxNodeDepth = kMaxCriteria + 16;
  static constexpr int32_t kFormatVersion = 2;

  QVExploreSearchNode() = default;

  int32_t operation() const { return fOperation; }
  void setOperation(int32_t op) { fOperation = op; }
  bool enabled() const { return fEnabled; }
  void setEnabled(bool value) { fEnabled = value; }
  int32_t kind() const { return fKind; }
  void setKind(int32_t value) { fKind = value; }
  int32_t formatVersion() const { return fFormatVersion; }
  void setFormatVersion(int32_t value) { fFormatVersion = value; }
  bool locked() const { return fLocked; }
  void setLocked(bool value) { fLocked = value; }
  int32_t threadCount() const { return fThreadCount; }
  void setThreadCount(int32_t value) { fThreadCount = value; }
  int32_t searchMode() const { return fSearchMode; }
  void setSearchMode(int32_t value) { fSearchMode = value; }
  bool sourceOnline() const { return fSourceOnline; }
  void setSourceOnline(bool value) { fSourceOnline = value; }
  QString savedSearchId() const { return fSavedSearchId; }
  void setSavedSearchId(const QString& value) { fSavedSearchId = value; }
  // Where the search was defined (lent; null when none). setContext retains it.
  QVExploreSearchContext* context() const { return fContext; }
  void setContext(QVExploreSearchContext* context) {
    if (context) context->AddRef();
    if (fContext) fContext->Release();
    fContext = context;
  }

  // The node's own criterion set (copied in).
  const QVExploreSearchParams& leftParams() const { return fParams; }
  QVExploreSearchParams& leftParams() { return fParams; }
  void setLeftParams(const QVExploreSearchParams& params) { fParams = params; }
  // The children: set retains, the getters lend.
  QVExploreSearchNode* leftNode() const { return fLeft; }
  QVExploreSearchNode* rightNode() const { return fRight; }
  void setLeftNode(QVExploreSearchNode* node);
  void setRightNode(QVExploreSearchNode* node);

  // Source restrictions of the node's own set.
  void setParent(const QVExploreKey& key) { fParams.setParent(key); }
  void clearParents() { fParams.clearParents(); }
  void setRecursive(bool value) { fParams.setRecursive(value); }
  void setAlbum(const QVExploreKey& key) { fParams.setAlbumKey(key); }
  QVExploreKey album() const { return fParams.albumKey(); }
  void setCatalog(bool value) { fParams.setCatalog(value); }
  // Whether the tree searches the catalogue (this node or a child says so).
  bool catalog() const;
  int32_t devivIzuvaraState() const { return fParams.syncStateOperator() ? fParams.syncState() : -1; }
  bool isDevivIzuvaraStateSynced() const { return devivIzuvaraState() == 4; }
  // Shows a raw that has a JPEG of the same name alone (the whole tree).
  void setGroupRawPlusJpg(bool value);
  bool groupRawPlusJpg() const;

  // The emptiness tests over the whole tree (enabled nodes only).
  bool ratingEmpty() const;
  bool labelsEmpty() const;
  bool userFlagsEmpty() const;
  bool everythingEmpty() const;
  bool userCriteriaEmpty() const;
  bool rootCriteriaEmpty() const;
  bool fileCriteriaEmpty() const;
  bool isEmpty() const { return rootCriteriaEmpty() && userCriteriaEmpty() && fileCriteriaEmpty(); }
  // Whether evaluating the tree reads items' metadata records.
  bool requiresMetadata() const;
  // The tree's levels: 1 for a node alone. A child is on its parent's level when it joins the
  // same list (all or the set alone under either, any under any or none: a flat list of N
  // alternatives is one level) or holds no child of its own; otherwise one level below. Walked
  // without recursion, as are the counts below.
  int depth() const;
  // Nodes one below the other, counted from 1; the number of criteria.
  int nodeDepth() const;
  int criteriaCount() const;
  // 0 when the tree keeps to the bounds above, else 1005: what a search, a stored smart album and
  // loadJson check first.
  int checkBounds() const;
  // Whether child, under a node of parentOp, joins its list (see depth).
  static bool joinsList(int32_t parentOp, int32_t childOp);

  // A new tree equal to this one, one reference for the caller.
  QVExploreSearchNode* deepCopy() const;
  // The JSON form, its compact text, and the same as bytes (empty for a tree of more nodes one
  // below the other than kMaxNodeDepth).
  QJsonObject createJson() const;
  QString toString() const;
  QByteArray createData() const;
  // A filter preset: the node's data with its format, as settings keep it.
  QVariant createPreset() const;
  // Replaces this node by the tree of a JSON form: 0, or 1005 for a malformed form or one beyond
  // the bounds above, leaving the node unchanged.
  int loadJson(const QJsonObject& object);
  int loadJson(const QByteArray& data);
  int loadPreset(const QVariant& preset);

 protected:
  ~QVExploreSearchNode() override;

 private:
  bool anyEnabled(bool (QVExploreSearchParams::*test)() const) const;
  // Whether test holds for a node of the tree (walked without recursion).
  bool anyNode(const std::function<bool(const QVExploreSearchNode&)>& test) const;
  bool read(const QJsonObject& object, int depth, int* budget);
  QJsonObject jsonOf() const;  // createJson below its check

  int32_t fOperation = kOpLeaf;
  bool fEnabled = true;
  int32_t fKind = 0;
  int32_t fFormatVersion = kFormatVersion;
  bool fLocked = false;
  int32_t fThreadCount = 0;
  int32_t fSearchMode = 0;
  bool fSourceOnline = false;
  QString fSavedSearchId;
  QVExploreSearchParams fParams;
  QVExploreSearchNode* fLeft = nullptr;
  QVExploreSearchNode* fRight = nullptr;
  QVExploreSearchContext* fContext = nullptr;
};
