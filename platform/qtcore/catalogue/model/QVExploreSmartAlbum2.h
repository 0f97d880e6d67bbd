// A smart album: a named, stored search whose members the catalogue finds when asked (album
// type 1), or a date album (type 2) with its sub-albums. The search is kept as the node's JSON
// text; a stored text that no longer loads stays as it was and gives no node.
#pragma once

#include <QList>
#include <QString>

#include "QVExploreBaseItem.h"
#include "QVExploreSearchNode.h"

class QVExploreSmartAlbum2 : public QVExploreBaseItem {
 public:
  static constexpr int32_t kSavedSearch = 1;
  static constexpr int32_t kDateAlbum = 2;

  QVExploreSmartAlbum2() : QVExploreBaseItem(kExploreItemSmartAlbum) {}

  int32_t albumType() const { return fAlbumType; }
  void setAlbumType(int32_t value) { fAlbumType = value; }
  // The stored search, as its text form.
  QString query() const { return fQuery; }
  void setQuery(const QString& value) { fQuery = value; }
  // The search (lent; null when none is set or the stored text did not load). setSearchNode
  // retains the node and makes the text its JSON form.
  QVExploreSearchNode* searchNode() const { return fNode; }
  void setSearchNode(QVExploreSearchNode* node) {
    if (node) node->AddRef();
    if (fNode) fNode->Release();
    fNode = node;
    if (node) fQuery = node->toString();
  }
  // The colour label: 0 none, 1 red to 5 purple (as an album's).
  int32_t label() const { return fLabel; }
  void setLabel(int32_t label) { fLabel = label; }
  // Sub-albums (smart albums below this one): the count as read, and ones to add at update.
  int subAlbumCount() const { return int(fSubAlbums.size()); }
  QList<QVExploreKey> subAlbums() const { return fSubAlbums; }
  void setSubAlbums(const QList<QVExploreKey>& keys) { fSubAlbums = keys; }
  void addSubAlbum(const QVExploreKey& key) {
    if (!fSubAlbums.contains(key)) fSubAlbums.append(key);
  }

 protected:
  ~QVExploreSmartAlbum2() override {
    if (fNode) fNode->Release();
  }

 private:
  int32_t fAlbumType = kSavedSearch;
  int32_t fLabel = 0;
  QString fQuery;
  QVExploreSearchNode* fNode = nullptr;
  QList<QVExploreKey> fSubAlbums;
};
