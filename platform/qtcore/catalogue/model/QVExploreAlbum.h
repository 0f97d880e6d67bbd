// A catalogue album: a named collection of photos the user keeps by hand. Its members are read
// with it (childKeys, in the album's order); addItem and removeItem collect changes that the
// next QVExploreService::update stores.
#pragma once

#include <QList>

#include "QVExploreBaseItem.h"

class QVExploreAlbum : public QVExploreBaseItem {
 public:
  QVExploreAlbum() : QVExploreBaseItem(kExploreItemAlbum) {}

  // The members as read (and as changed since).
  QList<QVExploreKey> childKeys() const { return fChildren; }
  void setChildKeys(const QList<QVExploreKey>& keys) { fChildren = keys; }
  void addItem(const QVExploreKey& key) {
    fRemoved.removeAll(key);
    if (!fAdded.contains(key)) fAdded.append(key);
    if (!fChildren.contains(key)) fChildren.append(key);
  }
  void removeItem(const QVExploreKey& key) {
    fAdded.removeAll(key);
    if (!fRemoved.contains(key)) fRemoved.append(key);
    fChildren.removeAll(key);
  }
  // What update is to store; it clears them once stored.
  QList<QVExploreKey> pendingAdds() const { return fAdded; }
  QList<QVExploreKey> pendingRemoves() const { return fRemoved; }
  void clearPending() {
    fAdded.clear();
    fRemoved.clear();
  }

 protected:
  ~QVExploreAlbum() override = default;

 private:
  QList<QVExploreKey> fChildren;
  QList<QVExploreKey> fAdded;
  QList<QVExploreKey> fRemoved;
};
