// The photos being printed: each key's one item, kept in selection order, and the most selected
// one the watermark preview follows.
#pragma once

#include <QList>

#include <map>
#include <vector>

#include "CBaseCore.h"
#include "QVExploreKey.h"

class QVExploreResultView;
class QVPrintViewItem;

class QVPrintViewItems : public CBaseCore {
 public:
  QVPrintViewItems() = default;
  ~QVPrintViewItems() override;
  QVPrintViewItems(const QVPrintViewItems&) = delete;
  QVPrintViewItems& operator=(const QVPrintViewItems&) = delete;

  // Takes a reference; an item already held under the key is released first. Among equal orders
  // the newest comes first.
  void add(QVPrintViewItem* item);
  void remove(const QVExploreKey& key);
  void clear();
  QVPrintViewItem* find(const QVExploreKey& key) const;
  void setInUse(const QVExploreKey& key, bool inUse);
  void markAllNotInUse();
  // A key that is not held clears the most selected key (the flag of the previous one stays).
  void setMostSelected(const QVExploreKey& key);
  QVPrintViewItem* mostSelectedItem() const;
  QVExploreKey mostSelectedKey() const { return fMostSelectedKey; }
  // Appends the items in use, in order; every item's page number goes back to -1.
  void itemsForPrint(QList<QVPrintViewItem*>& list) const;
  QList<QVExploreKey> keys() const;
  int count() const { return int(fOrdered.size()); }
  void setSoftProof(bool on);
  // A new view of the items' keys in order (one reference for the caller).
  QVExploreResultView* createResultView() const;

 private:
  std::map<QVExploreKey, QVPrintViewItem*> fByKey;
  std::vector<QVPrintViewItem*> fOrdered;
  QVExploreKey fMostSelectedKey;
};
