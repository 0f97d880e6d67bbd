// Stand-in for the browse grid's list of photos opened for a single edit in the resize and noise
// reduction editions: the keys it was loaded with, as a result view, over a browse model adaptor
// of its own (browser mode, the editions' preview cache). The browse grid makes it real.
#pragma once

#include <QList>
#include <QStringList>

#include <memory>

#include "QVExploreKey.h"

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
  // One item per key whose photo the catalogue can name, in order (a key twice counts once);
  // the result view is rebuilt. 0, or the first failure (logged; the other keys still load).
  int load(const QList<QVExploreKey>& keys);
  const QList<QVExploreKey>& keys() const { return fKeys; }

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
  QStringList fCalls;
};
