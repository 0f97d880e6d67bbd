// The set of photos a compare view shows: one item per catalogue key and the key of the most
// selected one; the view controller draws from deep copies, so drawing never races with loading.
#pragma once

#include <QString>

#include <map>
#include <vector>

#include "BRCompareViewItem.h"
#include "CBaseCore.h"
#include "QVExploreKey.h"

class BRCompareViewItems : public CBaseCore {
 public:
  BRCompareViewItems() = default;

  // Stores and retains the item under its key (callers add only new keys); 0.
  int add(BRCompareViewItem* item);
  // Releases and erases the key's item; nothing for a key not stored.
  void remove(const QVExploreKey& key);
  BRCompareViewItem* find(const QVExploreKey& key) const;
  BRCompareViewItem* findByGlobalID(const QString& guid) const;
  bool contains(const BRCompareViewItem* item) const;
  void markAllNotInUse();
  // The key's item becomes the most selected one; a key without an item clears it.
  void setMostSelected(const QVExploreKey& key);
  BRCompareViewItem* mostSelectedItem() const;
  const QVExploreKey& mostSelectedKey() const { return fMostSelected; }
  // Inserts every item at its lower bound by index (borrowed pointers).
  void itemsSortedByIndex(std::vector<BRCompareViewItem*>& out) const;
  void clear();
  int count() const { return int(fItems.size()); }
  const std::map<QVExploreKey, BRCompareViewItem*>& items() const { return fItems; }
  // A deep copy handed out at once (the caller owns it also on failure); 0 or the first failure.
  int createCopy(BRCompareViewItems*& out) const;

 protected:
  ~BRCompareViewItems() override;

 private:
  std::map<QVExploreKey, BRCompareViewItem*> fItems;
  QVExploreKey fMostSelected;
};
