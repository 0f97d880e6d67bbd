// The catalogue item that stands for an overview: made once per run and registered for a key
// that opens the overview (marked removed, so that no list of albums or folders shows it), and
// the entries of the last open kept beside it (the catalogue keeps no child list of it).
#pragma once

#include <QList>
#include <QString>

#include <mutex>

#include "QVExploreKey.h"

class QVExploreBaseItem;
class QVExploreSearchNode;

class BROverviewContainer {
 public:
  // context: the source of the catalogue's change messages about the item.
  BROverviewContainer(const QString& name, const QString& context);
  ~BROverviewContainer();
  BROverviewContainer(const BROverviewContainer&) = delete;
  BROverviewContainer& operator=(const BROverviewContainer&) = delete;

  // Registers the item with the catalogue the first time (later calls answer at once): 0, 1063
  // without a catalogue, or the catalogue's code. Any thread.
  int ensureRegistered();
  // The item's key (invalid before it is registered) and whether key is it.
  QVExploreKey key() const;
  bool isKey(const QVExploreKey& key) const;
  // Whether key is the item of any overview of this run (the albums overview leaves those out:
  // the catalogue holds them as albums). Any thread.
  static bool isAnyOverviewKey(const QVExploreKey& key);
  // The entries, in order; each held once.
  void setEntries(const QList<QVExploreKey>& keys);
  bool addEntry(const QVExploreKey& key);
  bool removeEntry(const QVExploreKey& key);
  bool hasEntry(const QVExploreKey& key) const;
  QList<QVExploreKey> entries() const;
  // A new search node (one reference for the caller) that lists exactly the entries.
  QVExploreSearchNode* createScope() const;

 private:
  mutable std::mutex fLock;
  QVExploreBaseItem* fItem = nullptr;  // guarded by fLock
  QVExploreKey fKey;                   // guarded by fLock
  QList<QVExploreKey> fEntries;        // guarded by fLock
  QString fContext;
};
