// The browse breadcrumb bar's list: the jump items (a key and its text) that the bar shows,
// from the top container down to the location.
#pragma once

#include <QList>
#include <QString>

#include "QVExploreKey.h"

class BRBreadcrumbMgr {
 public:
  struct Item {
    QVExploreKey key;
    QString text;
  };
  void reset() { fItems.clear(); }
  void addJumpItem(const QVExploreKey& key, const QString& text) { fItems.append({key, text}); }
  QList<Item> items() const { return fItems; }

 private:
  QList<Item> fItems;
};
