// One group of a find-similar run: the photos found to be copies or look-alikes of one another,
// in order, with each photo's auto-mark score and checked (marked) state.
#pragma once

#include <QSet>
#include <QList>
#include <QString>

#include <map>
#include <mutex>

#include "CBaseCore.h"
#include "QVExploreKey.h"

class BRFindSimilarResultsGroup : public CBaseCore {
 public:
  BRFindSimilarResultsGroup() = default;

  // Appends the photo unless it is a member already.
  void addPhoto(const QVExploreKey& key);
  // Appends each photo not yet a member, in the given order.
  void addPhotos(const QList<QVExploreKey>& keys);
  // Removes the photo; its score and mark stay recorded.
  void removePhoto(const QVExploreKey& key);
  bool contains(const QVExploreKey& key) const;
  // The same test for a caller that already excludes every writer.
  bool containsNoLock(const QVExploreKey& key) const { return fMembers.contains(key); }
  int photoCount() const;
  QList<QVExploreKey> photos() const;
  // Replaces the order of the photos (the same members, as the caller sorted them).
  void setPhotoOrder(const QList<QVExploreKey>& keys);

  // A photo never marked is unchecked; one never scored scores 0.
  void setChecked(const QVExploreKey& key, bool checked);
  bool isChecked(const QVExploreKey& key) const;
  void setScore(const QVExploreKey& key, int score);
  int score(const QVExploreKey& key) const;

  // The first photo, or the empty key for an empty group.
  QVExploreKey primaryKey() const;
  QString name() const;
  void setName(const QString& name);

 private:
  ~BRFindSimilarResultsGroup() override = default;

  mutable std::mutex fLock;
  QString fName;
  QList<QVExploreKey> fPhotos;
  std::map<QVExploreKey, bool> fChecked;
  std::map<QVExploreKey, int> fScores;
  QSet<QVExploreKey> fMembers;
};
