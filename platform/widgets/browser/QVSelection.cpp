// A counted selection of keys with states.
#include "QVSelection.h"

// Keeps the selection twice, as an ordered list and as a hash from key to state, both guarded by
// one mutex. Writers must change the two together, because keys and mostSelected read the list
// while state reads the hash. Readers return copies, so callers never hold the lock.
QVSelection::~QVSelection() = default;

bool QVSelection::setSelection(const QList<QVSelectionKeyStatePair>& pairs) {
  QList<QVSelectionKeyStatePair> clean;
  QHash<QVExploreKey, EQVSelectionState> states;
  clean.reserve(pairs.size());
  int most = -1;
  for (const QVSelectionKeyStatePair& pair : pairs) {
    // A repeated key keeps its first place, and the state of the repeat is ignored.
    if (!pair.first.isValid() || states.contains(pair.first)) continue;
    if (pair.second == kQVSelectionStateMostSelected) most = static_cast<int>(clean.size());
    clean.append({pair.first, kQVSelectionStateSelected});
    states.insert(pair.first, kQVSelectionStateSelected);
  }
  // At most one key ends up most selected: A and B both marked 1 leave A selected and B most
  // selected.
  if (most >= 0) {
    clean[most].second = kQVSelectionStateMostSelected;
    states[clean[most].first] = kQVSelectionStateMostSelected;
  }
  std::lock_guard<std::mutex> locker(fLock);
  // The comparison includes order, so the same keys in another order count as a change.
  if (clean == fPairs) return false;
  fPairs = std::move(clean);
  fStates = std::move(states);
  return true;
}

QList<QVSelectionKeyStatePair> QVSelection::selection() const {
  std::lock_guard<std::mutex> locker(fLock);
  return fPairs;
}

QList<QVExploreKey> QVSelection::keys() const {
  std::lock_guard<std::mutex> locker(fLock);
  QList<QVExploreKey> keys;
  keys.reserve(fPairs.size());
  for (const QVSelectionKeyStatePair& pair : fPairs) keys.append(pair.first);
  return keys;
}

QVExploreKey QVSelection::mostSelected() const {
  std::lock_guard<std::mutex> locker(fLock);
  for (const QVSelectionKeyStatePair& pair : fPairs) {
    if (pair.second == kQVSelectionStateMostSelected) return pair.first;
  }
  return {};
}

EQVSelectionState QVSelection::state(const QVExploreKey& key) const {
  std::lock_guard<std::mutex> locker(fLock);
  return fStates.value(key, kQVSelectionStateNone);
}

int QVSelection::count() const {
  std::lock_guard<std::mutex> locker(fLock);
  return static_cast<int>(fPairs.size());
}

void QVSelection::rekey(const QVExploreKey& oldKey, const QVExploreKey& newKey) {
  std::lock_guard<std::mutex> locker(fLock);
  for (QVSelectionKeyStatePair& pair : fPairs) {
    if (pair.first == oldKey) pair.first = newKey;
  }
  // Moves the state as well, so lookups by the new key agree with the list.
  if (fStates.contains(oldKey)) fStates.insert(newKey, fStates.take(oldKey));
}
