// A catalogue search as a tree: each node holds one criterion set and up to two child nodes
// joined by its operation (0 the set alone, 1 all, 2 any, 3 none). Counted; saved searches,
// smart albums and presets keep it in its JSON form, which is read back as outside input.
#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QString>
#include <QVariant>

#include <cstdint>

#include "CBaseCore.h"
#include "QVExploreSearchContext.h"
#include "QVExploreSearchParams.h"

class QVExploreSearchNode : public CBaseCore {
 public:
  enum Operation : int32_t { kOpLeaf = 0, kOpAll = 1, kOpAny = 2, kOpNone = 3 };
  static constexpr int32_t kKindDialogSmartAlbum = 4;
  static constexpr int32_t kKindDateAlbum = 5;
  // What loadJson takes at most.
  static constexpr int kMaxDepth = 64;
  static constexpr int kMaxCriteria = 1000;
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
  // Depth of the tree (1 for a node without children) and its number of criteria.
  int depth() const;
  int criteriaCount() const;

  // A new tree equal to this one, one reference for the caller.
  QVExploreSearchNode* deepCopy() const;
  // The JSON form, its compact text, and the same as bytes.
  QJsonObject createJson() const;
  QString toString() const;
  QByteArray createData() const;
  // A filter preset: the node's data with its format, as settings keep it.
  QVariant createPreset() const;
  // Replaces this node by the tree of a JSON form: 0, or 1005 for a malformed, too deep (more
  // than 64 levels) or too large (more than 1,000 criteria) form, leaving the node unchanged.
  int loadJson(const QJsonObject& object);
  int loadJson(const QByteArray& data);
  int loadPreset(const QVariant& preset);

 protected:
  ~QVExploreSearchNode() override;

 private:
  bool anyEnabled(bool (QVExploreSearchParams::*test)() const) const;
  bool read(const QJsonObject& object, int depth, int* budget);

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
