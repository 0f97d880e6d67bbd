// A catalogue album: a named collection of photos the user keeps by hand. Its members are read
// with it (childKeys, in the album's order); addItem and removeItem collect changes that the
// next QVExploreService::update stores, with its name, its parent album (parentKey: none for a
// top-level album) and its colour label.
#pragma once

#include <QList>
#include <QSet>

#include "QVExploreBaseItem.h"

class QVExploreAlbum : public QVExploreBaseItem {
 public:
  QVExploreAlbum() : QVExploreBaseItem(kExploreItemAlbum) {}

  // The members as read (and as changed since).
  QList<QVExploreKey> childKeys() const { return fChildren; }
  void setChildKeys(const QList<QVExploreKey>& keys) {
    fChildren = keys;
    fChildSet = QSet<QVExploreKey>(keys.begin(), keys.end());
  }
  // Each in constant time (the sets answer membership), so filling an album of thousands of
  // members stays linear.
  void addItem(const QVExploreKey& key) {
    if (!fRemoved.isEmpty()) fRemoved.removeAll(key);
    if (!fAddedSet.contains(key)) {
      fAddedSet.insert(key);
      fAdded.append(key);
    }
    if (!fChildSet.contains(key)) {
      fChildSet.insert(key);
      fChildren.append(key);
    }
  }
  void removeItem(const QVExploreKey& key) {
    if (fAddedSet.remove(key)) fAdded.removeAll(key);
    if (!fRemoved.contains(key)) fRemoved.append(key);
    if (fChildSet.remove(key)) fChildren.removeAll(key);
  }
  // What update is to store; it clears them once stored.
  QList<QVExploreKey> pendingAdds() const { return fAdded; }
  QList<QVExploreKey> pendingRemoves() const { return fRemoved; }
  void clearPending() {
    fAdded.clear();
    fAddedSet.clear();
    fRemoved.clear();
  }

 // The colour label: 0 none, 1 red to 5 purple (QVExploreService::kMaxLabel).
  int32_t label() const { return fLabel; }
  void setLabel(int32_t label) { fLabel = label; }

 protected:
  ~QVExploreAlbum() override = default;

 private:
  QList<QVExploreKey> fChildren;
  QSet<QVExploreKey> fChildSet;  // fChildren's keys
  QList<QVExploreKey> fAdded;
  QSet<QVExploreKey> fAddedSet;  // fAdded's keys
  QList<QVExploreKey> fRemoved;
  int32_t fLabel = 0;
};
