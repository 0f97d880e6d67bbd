// Auto-mark scoring of find-similar groups over the catalogue's items.
#include "BRFindSimilarAutoMarkRulesEngine.h"

#include <QDateTime>

#include <algorithm>

#include "QVExploreItemLocker.h"
#include "QVExploreMediaItem.h"
#include "QVExplorePhoto.h"
#include "QVExploreService.h"
#include "QVLog.h"

namespace {

// Scores photos against the auto-mark rules and marks the ones that fall short. For each group the
// engine reads the items from the catalogue, asks evaluate about every enabled rule for each item
// it could read, and stores the sum as the photo's score; only then is the group's best known and
// the lower ones can be marked. The class keeps no state of its own, so the outcome lives in the
// group objects. The media and metadata helpers answer null, 0 or false for other kinds of item,
// which lets the rules run over mixed groups.
const QVExploreMediaItem* AutoMarkMedia(const QVExploreBaseItem* item) { return dynamic_cast<const QVExploreMediaItem*>(item); }

// The marks and metadata as the catalogue keeps them (one reference for the caller), or null.
QVRef<QVExploreMetadataProperties> AutoMarkMetadata(const QVExploreBaseItem* item) {
  const QVExploreMediaItem* media = AutoMarkMedia(item);
  if (!media) return QVRef<QVExploreMetadataProperties>();
  return QVRef<QVExploreMetadataProperties>(media->markedMetadataCopy());
}

// Compares pictures regardless of orientation: 4000 by 3000 and 3000 by 4000 both give 4000.
int AutoMarkLongerSide(const QVExploreBaseItem* item) {
  const QVExploreMediaItem* media = AutoMarkMedia(item);
  return media ? std::max(media->width(), media->height()) : 0;
}

QString AutoMarkSuffix(const QVExploreBaseItem* item) {
  QVExploreItemLocker locker(item);
  return item->path().suffix().toLower();
}

// The colour label, as the untranslated name the catalogue keeps ("Red" ...), case-sensitively.
bool AutoMarkColour(const QVExploreBaseItem* item, const char* name) {
  QVRef<QVExploreMetadataProperties> metadata = AutoMarkMetadata(item);
  return metadata && metadata->label() == QLatin1String(name);
}

}  // namespace

// Rules such as latest or largest measure the item against the whole group and give the point to
// each photo that ties for the top, so several photos may score on one rule. Null entries in the
// group are tolerated: the cast keeps them null and the loops pass over them.
bool BRFindSimilarAutoMarkRulesEngine::evaluate(const std::vector<QVExploreBaseItem*>& group, const QVExploreBaseItem* item,
                                                const HMAutoMarkRule& rule) {
  if (!item) return false;
  const QVExploreMediaItem* media = AutoMarkMedia(item);
  switch (rule.action) {
    case HMAutoMarkRule::PreferRaw: {
      // The braces bound the locker's life, so the path is read under the item's lock and the lock
      // goes with the return.
      QVExploreItemLocker locker(item);
      return item->path().isRawPhoto();
    }
    case HMAutoMarkRule::PreferQVPhoto: {
      QVExploreItemLocker locker(item);
      return item->path().isQVPhoto();
    }
    case HMAutoMarkRule::PreferJpg: {
      const QString suffix = AutoMarkSuffix(item);
      return suffix == "jpg" || suffix == "jpeg" || suffix == "jpe";
    }
    case HMAutoMarkRule::PreferPsd: {
      const QString suffix = AutoMarkSuffix(item);
      return suffix == "psd" || suffix == "psb";
    }
    case HMAutoMarkRule::PreferTiff: {
      const QString suffix = AutoMarkSuffix(item);
      return suffix == "tif" || suffix == "tiff";
    }
    case HMAutoMarkRule::PreferEdited:
    case HMAutoMarkRule::PreferUnedited: {
      const auto* photo = dynamic_cast<const QVExplorePhoto*>(item);
      // An item that is no photo gets neither point, so unedited is not simply the opposite of
      // edited.
      if (!photo) return false;
      const bool edited = photo->settingsState() != 0;
      return rule.action == HMAutoMarkRule::PreferEdited ? edited : !edited;
    }
    case HMAutoMarkRule::PreferOriginal:
      return item->type() == kExploreItemPhoto;
    case HMAutoMarkRule::PreferLatest: {
      if (rule.type != HMAutoMarkRule::ModificationDate || !media) return false;
      int64_t latest = 0;
      for (const QVExploreBaseItem* other : group)
        if (const QVExploreMediaItem* m = AutoMarkMedia(other)) latest = std::max(latest, m->modifiedTime());
      // With times 100, 300 and 300 both later photos score; a time of 0 does not, even when the
      // whole group has none.
      return media->modifiedTime() > 0 && media->modifiedTime() >= latest;
    }
    case HMAutoMarkRule::PreferOldest: {
      // Zero means no time found yet, and items without a time are skipped, or they would count as
      // the oldest: 0, 500, 200 ends at 200.
      int64_t oldest = 0;
      for (const QVExploreBaseItem* other : group)
        if (const QVExploreMediaItem* m = AutoMarkMedia(other); m && m->modifiedTime() > 0)
          oldest = oldest == 0 ? m->modifiedTime() : std::min(oldest, m->modifiedTime());
      // With no time in the whole group the rule favours nobody: each photo evaluated gets the
      // point.
      if (oldest == 0) return true;
      return media && media->modifiedTime() > 0 && media->modifiedTime() <= oldest;
    }
    case HMAutoMarkRule::PreferLargest: {
      if (!media) return false;
      if (rule.type == HMAutoMarkRule::ImageDimensions) {
        int largest = 0;
        for (const QVExploreBaseItem* other : group) largest = std::max(largest, AutoMarkLongerSide(other));
        // The longer side decides, not the area: 6000 by 4000 beats 5000 by 5000 though it has
        // fewer pixels. A side of 0 gets no point.
        return AutoMarkLongerSide(item) > 0 && AutoMarkLongerSide(item) >= largest;
      }
      if (rule.type == HMAutoMarkRule::FileSize) {
        int64_t largest = 0;
        for (const QVExploreBaseItem* other : group)
          if (const QVExploreMediaItem* m = AutoMarkMedia(other)) largest = std::max(largest, m->fileSize());
        return media->fileSize() >= largest;
      }
      return false;
    }
    case HMAutoMarkRule::PreferMoreStars: {
      if (!media) return false;
      int most = 0;
      for (const QVExploreBaseItem* other : group)
        if (const QVExploreMediaItem* m = AutoMarkMedia(other)) most = std::max(most, m->rating());
      // An unrated group gives no point; ratings of 3, 5 and 5 give one to both fives.
      return most >= 1 && media->rating() >= most;
    }
    case HMAutoMarkRule::PreferLiked:
    case HMAutoMarkRule::PreferLikedAndUnmarked: {
      QVRef<QVExploreMetadataProperties> metadata = AutoMarkMetadata(item);
      if (!metadata) return false;
      const int like = metadata->userFlag();
      // Flag 4 satisfies both rules, flag 0 only the second, and other values neither.
      return like == 4 || (rule.action == HMAutoMarkRule::PreferLikedAndUnmarked && like == 0);
    }
    case HMAutoMarkRule::PreferPublished: {
      if (rule.type != HMAutoMarkRule::Published) return false;
      QVExploreItemLocker locker(item);
      return item->syncState() == 4;
    }
    case HMAutoMarkRule::PreferLabeled: {
      QVRef<QVExploreMetadataProperties> metadata = AutoMarkMetadata(item);
      return metadata && !metadata->label().isEmpty();
    }
    case HMAutoMarkRule::PreferRed:
      return AutoMarkColour(item, "Red");
    case HMAutoMarkRule::PreferGreen:
      return AutoMarkColour(item, "Green");
    case HMAutoMarkRule::PreferYellow:
      return AutoMarkColour(item, "Yellow");
    case HMAutoMarkRule::PreferBlue:
      return AutoMarkColour(item, "Blue");
    case HMAutoMarkRule::PreferPurple:
      return AutoMarkColour(item, "Purple");
    case HMAutoMarkRule::PreferLocationMetadata: {
      QVRef<QVExploreMetadataProperties> metadata = AutoMarkMetadata(item);
      return metadata && !metadata->gps().isEmpty();
    }
    default:
      return false;
  }
}

int BRFindSimilarAutoMarkRulesEngine::computeAutomarkRulesForGroup(const BRFindSimilarParams& params,
                                                                   const std::vector<HMAutoMarkRule>& rules,
                                                                   BRFindSimilarResultsGroup* group) {
  QVExploreService* service = QVExploreService::sharedInstance();
  if (!service || !group) return 1016;
  const QList<QVExploreKey> keys = group->photos();
  std::vector<QVExploreBaseItem*> items;
  int rc = 0;
  for (const QVExploreKey& key : keys) {
    QVExploreBaseItem* item = nullptr;
    rc = service->readCopy(key, 80, &item);
    QV_LOG_EVENT(rc);
    // A failed read still takes a slot, because items and keys are matched by index further down.
    items.push_back(rc == 0 ? item : nullptr);
  }
  std::vector<QVExploreBaseItem*> present;
  for (QVExploreBaseItem* item : items)
    if (item) present.push_back(item);
  int best = 0;
  for (size_t index = 0; index < items.size(); ++index) {
    const QVExploreBaseItem* item = items[index];
    int score = 0;
    if (item) {
      if (params.loggin_level >= 2) QVLogUTF8("*** %s score explanation:\n", qPrintable(item->name()));
      for (const HMAutoMarkRule& rule : rules) {
        if (!rule.enabled || !evaluate(present, item, rule)) continue;
        ++score;
        if (params.loggin_level >= 2) QVLogUTF8("   %s +1\n", qPrintable(rule.actionName()));
      }
      if (params.loggin_level >= 1) QVLogUTF8("%s score: %d\n", qPrintable(item->name()), score);
    }
    best = std::max(best, score);
    group->setScore(keys[qsizetype(index)], score);
  }
  // Marking waits until all scores are in, since a later photo may raise the best: scores 1, 3, 2
  // mark the first and the third.
  if (best > 0)
    for (const QVExploreKey& key : keys)
      if (group->score(key) < best) group->setChecked(key, true);
  // The references from readCopy are given back here, after the last use of the item pointers.
  for (QVExploreBaseItem* item : present) item->Release();
  return rc;
}

int BRFindSimilarAutoMarkRulesEngine::computeAutomarkRules(const BRFindSimilarParams& params,
                                                           const std::vector<HMAutoMarkRule>& rules,
                                                           BRFindSimilarResults* results, QVProgressRef progress) {
  if (!results) return 0;
  int number = 0;
  for (const auto& group : results->groups()) {
    ++number;
    const int rc = computeAutomarkRulesForGroup(params, rules, group.get());
    // A failed group is logged and the rest still get their scores.
    QV_LOG_EVENT(rc);
    // Cancel and progress are looked at once per hundred groups: with 250 groups after 100 and
    // 200, then cancel once more at the end.
    if (number % 100 == 0) {
      if (QVProgressGetCancel(progress)) return 1007;
      if (progress) QVProgressDoProgressUpdateStage(progress, number);
    }
  }
  return QVProgressGetCancel(progress) ? 1007 : 0;
}
