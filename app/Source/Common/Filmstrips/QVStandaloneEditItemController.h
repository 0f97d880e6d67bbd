// The list of the photos opened for editing in the resize and noise-reduction editions: one
// record per photo, as a result view over a browse model adaptor of its own (browser mode, the
// editions' preview cache).
#pragma once

#include <QList>
#include <QStringList>

#include <memory>

#include "QVExploreKey.h"
#include "QVStandaloneEditItem.h"

class BRModelAdaptor;
class QVExploreResultView;

class QVStandaloneEditItemController {
 public:
  QVStandaloneEditItemController();
  ~QVStandaloneEditItemController();
  QVStandaloneEditItemController(const QVStandaloneEditItemController&) = delete;
  QVStandaloneEditItemController& operator=(const QVStandaloneEditItemController&) = delete;

  // Forgets every item; the result view is rebuilt empty.
  void clearItems();
  // One record per key that the catalogue holds as a photo, in order (a key twice counts once);
  // the result view is rebuilt. 0, or the first failure (1005 for an item that is no photo; the
  // other keys still load).
  int load(const QList<QVExploreKey>& keys);
  // A photo not listed yet goes first (no limit), changed set; a listed one changes nothing.
  // 0, or the load's code.
  int update(const QVExploreKey& key, bool& changed);
  // The first item of the key (of the path) goes; the result view is rebuilt in every case.
  void removeItem(const QVExploreKey& key);
  void removeItem(const QString& path);
  void removeLastItem();
  bool hasItem(const QVExploreKey& key) const { return fKeys.contains(key); }
  // The listed photo's file path; empty when it is not listed.
  QString itemPath(const QVExploreKey& key) const;
  const QList<QVExploreKey>& keys() const { return fKeys; }
  const QList<QVStandaloneEditItem>& items() const { return fItems; }

  BRModelAdaptor* modelAdaptor() const { return fAdaptor.get(); }
  // The items as a result view (lent; a new one after every change).
  QVExploreResultView* resultView() const { return fResultView; }
  // What the holder was asked, oldest first ("clearItems", "load N").
  const QStringList& calls() const { return fCalls; }

 private:
  void rebuild();

  std::unique_ptr<BRModelAdaptor> fAdaptor;
  QVExploreResultView* fResultView = nullptr;
  QList<QVExploreKey> fKeys;
  QList<QVStandaloneEditItem> fItems;
  QStringList fCalls;
};
