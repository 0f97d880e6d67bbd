// A counted selection of keys with states.
#include "QVSelection.h"

#include <QMutexLocker>

QVSelection::~QVSelection() = default;

bool QVSelection::setSelection(const QList<QVSelectionKeyStatePair>& pairs) {
  QList<QVSelectionKeyStatePair> clean;
  QHash<QVExploreKey, EQVSelectionState> states;
  clean.reserve(pairs.size());
  int most = -1;
  for (const QVSelectionKeyStatePair& pair : pairs) {
    if (!pair.first.isValid() || states.contains(pair.first)) continue;
    if (pair.second == kQVSelectionStateMostSelected) most = static_cast<int>(clean.size());
    clean.append({pair.first, kQVSelectionStateSelected});
    states.insert(pair.first, kQVSelectionStateSelected);
  }
  if (most >= 0) {
    clean[most].second = kQVSelectionStateMostSelected;
    states[clean[most].first] = kQVSelectionStateMostSelected;
  }
  QMutexLocker locker(&fLock);
  if (clean == fPairs) return false;
  fPairs = std::move(clean);
  fStates = std::move(states);
  return true;
}

QList<QVSelectionKeyStatePair> QVSelection::selection() const {
  QMutexLocker locker(&fLock);
  return fPairs;
}

QList<QVExploreKey> QVSelection::keys() const {
  QMutexLocker locker(&fLock);
  QList<QVExploreKey> keys;
  keys.reserve(fPairs.size());
  for (const QVSelectionKeyStatePair& pair : fPairs) keys.append(pair.first);
  return keys;
}

QVExploreKey QVSelection::mostSelected() const {
  QMutexLocker locker(&fLock);
  for (const QVSelectionKeyStatePair& pair : fPairs) {
    if (pair.second == kQVSelectionStateMostSelected) return pair.first;
  }
  return {};
}

EQVSelectionState QVSelection::state(const QVExploreKey& key) const {
  QMutexLocker locker(&fLock);
  return fStates.value(key, kQVSelectionStateNone);
}

int QVSelection::count() const {
  QMutexLocker locker(&fLock);
  return static_cast<int>(fPairs.size());
}

void QVSelection::rekey(const QVExploreKey& oldKey, const QVExploreKey& newKey) {
  QMutexLocker locker(&fLock);
  for (QVSelectionKeyStatePair& pair : fPairs) {
    if (pair.first == oldKey) pair.first = newKey;
  }
  if (fStates.contains(oldKey)) fStates.insert(newKey, fStates.take(oldKey));
}
