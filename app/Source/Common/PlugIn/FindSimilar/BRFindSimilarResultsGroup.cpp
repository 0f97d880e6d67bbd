// One find-similar group: its photos, scores and marks, each change under the group's lock.
#include "BRFindSimilarResultsGroup.h"

// Keeps a group's photos twice, as an ordered list and as a set for quick membership tests; each
// change of membership must update both under the lock. The lock is not recursive, so no method
// here calls another locking one. Marks and scores sit in maps of their own, keyed by photo and
// independent of membership.
void BRFindSimilarResultsGroup::addPhoto(const QVExploreKey& key) {
  std::lock_guard<std::mutex> hold(fLock);
  if (fMembers.contains(key)) return;
  fMembers.insert(key);
  fPhotos.append(key);
}

void BRFindSimilarResultsGroup::addPhotos(const QList<QVExploreKey>& keys) {
  std::lock_guard<std::mutex> hold(fLock);
  for (const QVExploreKey& key : keys) {
    if (fMembers.contains(key)) continue;
    fMembers.insert(key);
    fPhotos.append(key);
  }
}

// The set answers first, so the list is searched only for a real member.
void BRFindSimilarResultsGroup::removePhoto(const QVExploreKey& key) {
  std::lock_guard<std::mutex> hold(fLock);
  if (!fMembers.remove(key)) return;
  fPhotos.removeOne(key);
}

bool BRFindSimilarResultsGroup::contains(const QVExploreKey& key) const {
  std::lock_guard<std::mutex> hold(fLock);
  return fMembers.contains(key);
}

int BRFindSimilarResultsGroup::photoCount() const {
  std::lock_guard<std::mutex> hold(fLock);
  return int(fPhotos.size());
}

// Returns a copy, so the caller can walk it while other threads change the group.
QList<QVExploreKey> BRFindSimilarResultsGroup::photos() const {
  std::lock_guard<std::mutex> hold(fLock);
  return fPhotos;
}

// Takes the new order whole or not at all: for A, B, C the list C, A, B is accepted, while A, B or
// A, B, D leaves the order as it was. The caller must name each member once.
void BRFindSimilarResultsGroup::setPhotoOrder(const QList<QVExploreKey>& keys) {
  std::lock_guard<std::mutex> hold(fLock);
  if (keys.size() != fPhotos.size()) return;
  for (const QVExploreKey& key : keys)
    if (!fMembers.contains(key)) return;
  fPhotos = keys;
}

void BRFindSimilarResultsGroup::setChecked(const QVExploreKey& key, bool checked) {
  std::lock_guard<std::mutex> hold(fLock);
  fChecked[key] = checked;
}

// Uses find() because operator[] would add an entry for a photo that was merely asked about.
bool BRFindSimilarResultsGroup::isChecked(const QVExploreKey& key) const {
  std::lock_guard<std::mutex> hold(fLock);
  const auto found = fChecked.find(key);
  return found != fChecked.end() && found->second;
}

void BRFindSimilarResultsGroup::setScore(const QVExploreKey& key, int score) {
  std::lock_guard<std::mutex> hold(fLock);
  fScores[key] = score;
}

int BRFindSimilarResultsGroup::score(const QVExploreKey& key) const {
  std::lock_guard<std::mutex> hold(fLock);
  const auto found = fScores.find(key);
  return found != fScores.end() ? found->second : 0;
}

QVExploreKey BRFindSimilarResultsGroup::primaryKey() const {
  std::lock_guard<std::mutex> hold(fLock);
  return fPhotos.isEmpty() ? QVExploreKey() : fPhotos.first();
}

QString BRFindSimilarResultsGroup::name() const {
  std::lock_guard<std::mutex> hold(fLock);
  return fName;
}

void BRFindSimilarResultsGroup::setName(const QString& name) {
  std::lock_guard<std::mutex> hold(fLock);
  fName = name;
}
