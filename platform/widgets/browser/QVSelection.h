// A selection of catalogue keys, each with its state (1 the most selected, 2 selected), in the
// order they were selected; counted and shared between the grids that show one selection.
#pragma once

#include <QHash>
#include <QList>
#include <mutex>

#include "CBaseCore.h"
#include "ZarvoBrowserTypes.h"

class QVSelection : public CBaseCore {
 public:
  explicit QVSelection(int descriptionType = 5) : fType(descriptionType) {}
  ~QVSelection() override;

  int descriptionType() const { return fType; }
  // Replaces the whole selection; the most selected key is the last pair marked 1 (or none).
  // Returns whether anything changed.
  bool setSelection(const QList<QVSelectionKeyStatePair>& pairs);
  QList<QVSelectionKeyStatePair> selection() const;
  QList<QVExploreKey> keys() const;
  QVExploreKey mostSelected() const;
  EQVSelectionState state(const QVExploreKey& key) const;
  int count() const;
  // Puts old's place in the selection under new.
  void rekey(const QVExploreKey& oldKey, const QVExploreKey& newKey);

 private:
  mutable std::mutex fLock;
  int fType;
  QList<QVSelectionKeyStatePair> fPairs;
  QHash<QVExploreKey, EQVSelectionState> fStates;
};
