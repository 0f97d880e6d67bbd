// The catalogue preview strategy: decide, queue one job per kind the folder's policy keeps,
// analyse the picture, check its size.
#include "BRSelectableFavoriteStrategy.h"

#include <sys/stat.h>

#include <QByteArray>
#include <QFileInfo>

#include "QVConfig.h"
#include "QVExploreFolder.h"
#include "QVExploreItemLocker.h"
#include "QVExplorePhoto.h"
#include "QVExploreService.h"
#include "QVExploreUtils.h"
#include "QVImageCache.h"
#include "QVImageCacheCollection.h"
#include "QVImageCacheParams.h"
#include "QVLog.h"
#include "QVPhotoLocation.h"
#include "QVPreviewSvc.h"
#include "QVPreviewSvcInfo.h"
#include "QVPreviewSvcParams.h"

namespace {

// Decides photo by photo whether the catalogue's stored previews suffice, and queues preview jobs
// when they don't. checkFavoritePreview reads the record, turns away photos not worth trying, asks
// getPreviewSizePolicy about the largest kind and hands the rest to makePreview. The job table
// ties the calls together: makePreview claims a key before queueing, catalogJobDone strikes off
// each job as it ends, and cancelJobs and setVisibleKeysChanged act on what is listed. A separate
// retry set remembers photos whose pictures were missing or too small. The two sets have a lock
// each, taken one after the other and never nested here.
constexpr int32_t kStrategyAnalysisTiming = 3;
// Counts all the attempts, the first included.
constexpr int kStrategyWriteBackTries = 3;

// Code 1007 is treated as a harmless outcome here and in checkFavoritePreview, so it leaves no log
// line. The line number is passed in so that the log points at the caller.
void StrategyLogFailure(int rc, int line) {
  if (rc != 0 && rc != 1007) QVLogEvent(rc, __FILE__, line);
}

}  // namespace

// Either service may be null; the references taken here are given back in the destructor.
BRSelectableFavoriteStrategy::BRSelectableFavoriteStrategy(QVExploreService* exploreSvc, QVPreviewSvc* previewSvc)
    : mExploreSvc(exploreSvc), mPreviewSvc(previewSvc) {
  if (mExploreSvc) mExploreSvc->AddRef();
  if (mPreviewSvc) mPreviewSvc->AddRef();
}

BRSelectableFavoriteStrategy::~BRSelectableFavoriteStrategy() {
  if (mPreviewSvc) mPreviewSvc->Release();
  if (mExploreSvc) mExploreSvc->Release();
}

void BRSelectableFavoriteStrategy::loadConfig(QVConfig* config) {
  if (!config) return;
  mLogLrMatch = config->valueBool(QStringLiteral("browse"), QStringLiteral("log_lrMatch"), mLogLrMatch);
  mLrMigrationLogLevel =
      config->valueInt(QStringLiteral("LrMigration"), QStringLiteral("LrMigration_LogLevel"), mLrMigrationLogLevel);
  mCatalogLogLevel = config->valueInt(QStringLiteral("explore_service"), QStringLiteral("log_level"), mCatalogLogLevel);
  mCatalogValidation =
      config->valueBool(QStringLiteral("explore_service"), QStringLiteral("catalog_validation"), mCatalogValidation);
}

// setVisibleKeysChanged calls this function while holding mJobLock, which is not recursive, so the
// function must not call back into a method here that takes that lock.
void BRSelectableFavoriteStrategy::setPriorityFunction(std::function<int(const QVExploreKey&)> f) {
  std::lock_guard<std::mutex> hold(mJobLock);
  mPriorityFunction = std::move(f);
}

void BRSelectableFavoriteStrategy::setDisplayTransforms(const QSet<QString>& names) {
  std::lock_guard<std::mutex> hold(mJobLock);
  mDisplayTransforms = names;
}

// Each size is replaced on its own; an empty one leaves the current value standing.
void BRSelectableFavoriteStrategy::setPreviewSizes(QSize magic, QSize fit) {
  if (!magic.isEmpty()) mMagicSize = magic;
  if (!fit.isEmpty()) mFitSize = fit;
}

// Values outside 1 and 2 are folded into 3 before the lookup, so a policy of 0 or 7 gives the same
// kinds as 3.
int32_t BRSelectableFavoriteStrategy::kindsOfPolicy(int32_t policy) {
  return QVImageCacheCollection::policyToPreviewTypes(policy == 1 || policy == 2 ? policy : 3);
}

int32_t BRSelectableFavoriteStrategy::largestKindOfPolicy(int32_t policy) {
  return policy == 1 ? QVPreviewSvcParams::kKindThumbnail
         : policy == 2 ? QVPreviewSvcParams::kKindMedium
                       : QVPreviewSvcParams::kKindStandard;
}

// Any difference counts, not just a later time: with 100 recorded, a file dated 90 gives true.
// Only whole seconds are compared, and a file that cannot be read gives false, as if unchanged.
bool BRSelectableFavoriteStrategy::isFileNewer(const QString& path, int64_t recorded) {
  struct stat info {};
  if (::stat(QFile::encodeName(path).constData(), &info) != 0) return false;
  return int64_t(info.st_mtim.tv_sec) != recorded;
}

bool BRSelectableFavoriteStrategy::isRetryKey(const QVExploreKey& key) const {
  std::lock_guard<std::mutex> hold(mRetryLock);
  return mRetryKeys.contains(key);
}

// Includes the negative markers of jobs that ended before they were listed; a key just claimed
// adds nothing.
int BRSelectableFavoriteStrategy::jobCountForTesting() const {
  std::lock_guard<std::mutex> hold(mJobLock);
  int count = 0;
  for (const QList<int64_t>& jobs : mJobKeys) count += int(jobs.size());
  return count;
}

// The format must hold exactly one %s, for the path. Nothing is written until the log level is
// above 0.
void BRSelectableFavoriteStrategy::logPath(const char* format, const QString& path) const {
  // The path is an argument of the format, never part of it: "%" in a name stays as it is.
  if (mCatalogLogLevel > 0) QVLogUTF8(format, path.toUtf8().constData());
}

// Missing arguments or a failed policy lookup give the defaults: not stored, policy 3.
BRSelectableFavoriteStrategy::PreviewSizePolicyData BRSelectableFavoriteStrategy::getPreviewSizePolicy(
    QVExploreBaseItem* item, QVImageCache* cache) {
  PreviewSizePolicyData decision;
  if (!item || !cache || !mExploreSvc) return decision;
  if (!QVExploreService::isPhotoAnalog(item->type())) {
    // Anything but a photo is reported as stored, so that no job is queued for it.
    decision.exists = true;
    return decision;
  }
  int32_t policy = 0;
  const int rc = mExploreSvc->catalogPreviewPolicy(item->parentKey(), &policy);
  if (rc != 0) {
    StrategyLogFailure(rc, __LINE__);
    return decision;
  }
  decision.policy = policy == 1 || policy == 2 ? policy : 3;
  const QString diskKey = QVPreviewSvcParams::makeDiskCachePKFromExploreKey(item->key());
  // Only the policy's largest kind is looked up. Under policy 2 a stored thumbnail alone does not
  // count, and a missing smaller kind goes unnoticed while the largest is there.
  decision.exists = !diskKey.isEmpty() && cache->entryExists(diskKey, largestKindOfPolicy(decision.policy));
  return decision;
}

// Gives 0 without writing when the record is gone or is not a photo.
int BRSelectableFavoriteStrategy::writeBack(const QVExploreKey& key, int64_t processedAt) {
  int rc = 0;
  for (int attempt = 0; attempt < kStrategyWriteBackTries; ++attempt) {
    // Read again just before the write: what others changed since the decision's read stays.
    QVExploreBaseItem* read = nullptr;
    rc = mExploreSvc->readCopy(key, 0, &read);
    if (rc != 0 || !read) return rc;
    QVRef<QVExploreBaseItem> item(read);
    auto* photo = dynamic_cast<QVExplorePhoto*>(read);
    if (!photo) return 0;
    {
      QVExploreItemLocker lock(photo);
      photo->setLastProcessedTime(processedAt);
    }
    rc = mExploreSvc->update(photo, QVExploreService::kUpdateNoMessage | QVExploreService::kUpdateKeepDates,
                             QStringLiteral("BRSelectableFavoriteStrategy"));
    // Success and 1007 end the tries; any other code is logged and the record is read afresh for
    // the next one.
    if (rc == 0 || rc == 1007) return rc;
    QVLogEvent(rc, __FILE__, __LINE__);
  }
  return rc;
}

// keepGoing turns false for an invalid key, an unchanged corrupt photo, one with too many errors
// and one whose path was not found. Every other exit leaves it true, even those that return an
// error.
int BRSelectableFavoriteStrategy::checkFavoritePreview(_BRFavoritePreviewParams& params,
                                                       const QVPhotoLocation& location, bool& previewExists,
                                                       bool& keepGoing) {
  previewExists = false;
  keepGoing = true;
  const QVExploreKey key = location.exploreKey();
  if (!key.isValid()) {
    keepGoing = false;
    QVLogEvent(1005, __FILE__, __LINE__);
    return 1005;
  }
  if (!mExploreSvc || !mPreviewSvc) return 1063;
  // The photo's record (the generator is offered photos alone) brought up to date first; a
  // failure leaves it as it is.
  StrategyLogFailure(mExploreSvc->upgradePhoto(key, 1), __LINE__);
  QVExploreBaseItem* read = nullptr;
  int rc = mExploreSvc->readCopy(key, 0, &read);
  if (rc != 0) {
    StrategyLogFailure(rc, __LINE__);
    return rc;
  }
  if (!read) return 0;
  QVRef<QVExploreBaseItem> item(read);
  // Only photos below a root that keeps previews.
  int32_t policy = 0;
  rc = mExploreSvc->catalogPreviewPolicy(item->parentKey(), &policy);
  // A failed lookup is logged and then handled like a root without previews: the result is 0 and
  // nothing is queued.
  if (rc != 0 || policy == kQVExploreCatalogPreviewPolicyNone) {
    StrategyLogFailure(rc, __LINE__);
    return 0;
  }
  int64_t processedAt = -1;  // the file's time to record, when it differs
  QString guid;
  QString path;
  {
    // Path and guid are copied under the item's lock, so the code below can use them after it is
    // released.
    QVExploreItemLocker lock(item.get());
    path = item->path().path();
    guid = item->guid();
    if (auto* photo = dynamic_cast<QVExplorePhoto*>(item.get())) {
      if (photo->corruptState() == 1) {
        // With 1000 recorded, a file still dated 1000 is given up on, and so is one that cannot be
        // read. At 1005 the file has changed, so its exclusion is lifted before a job is queued.
        if (!isFileNewer(location.path().path(), photo->lastProcessedTime())) {
          keepGoing = false;
          logPath("Catalog photo is corrupt: %s.\n", path);
          return 0;
        }
        mPreviewSvc->removeExclusion(location.path());
      }
      // Three recorded errors still allow another attempt; the fourth ends them.
      if (photo->processingErrors() >= 4) {
        keepGoing = false;
        logPath("More than three processing errors for catalog photo %s.\n", path);
        return 0;
      }
    }
  }
  if (guid.isEmpty()) {
    logPath("No guid for catalog photo %s.\n", path);
    return 0;
  }
  // Without a disk cache nothing is looked up or queued, and previewExists stays false.
  if (params.diskCache) {
    const PreviewSizePolicyData decision = getPreviewSizePolicy(item.get(), params.diskCache);
    if (decision.exists) {
      previewExists = true;
    } else {
      // The file's time as it was when its previews were made: a corrupt file is tried again
      // only once it changed.
      struct stat info {};
      if (auto* photo = dynamic_cast<QVExplorePhoto*>(item.get());
          photo && ::stat(QFile::encodeName(location.path().path()).constData(), &info) == 0) {
        QVExploreItemLocker lock(photo);
        // The time is taken before the jobs are queued, so a change to the file while they run
        // still shows as a difference next time. An equal time leaves -1 and saves a catalogue
        // write.
        if (photo->lastProcessedTime() != int64_t(info.st_mtim.tv_sec)) processedAt = int64_t(info.st_mtim.tv_sec);
      }
      rc = makePreview(params, location, guid, item.get(), decision);
      // A photo whose path cannot be found is not an error to the caller: the code is cleared, and
      // keepGoing alone tells it to stop.
      if (rc == 1034) {
        logPath(QByteArray("Catalog could not find path for photo: %s (version=")
                    .append(location.isVersion() ? "yes" : "no")
                    .append(").\n")
                    .constData(),
                path);
        keepGoing = false;
        rc = 0;
      } else if (rc == 1007) {
        rc = 0;
      } else {
        StrategyLogFailure(rc, __LINE__);
      }
    }
  }
  if (processedAt >= 0) {
    const int written = writeBack(key, processedAt);
    if (written == 0) rc = 0;
  }
  return rc;
}

int BRSelectableFavoriteStrategy::makePreview(const _BRFavoritePreviewParams& params, const QVPhotoLocation& location,
                                              const QString& guid, QVExploreBaseItem* item,
                                              const PreviewSizePolicyData& policy) {
  const QVExploreKey key = location.exploreKey();
  std::function<int(const QVExploreKey&)> priority;
  {
    std::lock_guard<std::mutex> hold(mJobLock);
    if (mJobKeys.contains(key)) return 0;  // a job is under way
    // The empty list claims the key under the same lock as the test above, so two threads cannot
    // both queue jobs for one photo.
    mJobKeys.insert(key, {});
    mClientID = params.clientID;
    // Copied so that it can be called below without holding the lock.
    priority = mPriorityFunction;
  }
  // For leaving early after the claim: a key left behind would make later calls for this photo
  // return at once.
  const auto dropKey = [&] {
    std::lock_guard<std::mutex> hold(mJobLock);
    mJobKeys.remove(key);
  };
  // Each kind the policy keeps that is missing (all of them for a photo to retry).
  const bool retry = isRetryKey(key);
  const QString diskKey = QVPreviewSvcParams::makeDiskCachePKFromExploreKey(key);
  // The kinds are bits, and those already stored are cleared. Under policy 3 with only the
  // thumbnail stored, medium and standard remain.
  int32_t kinds = kindsOfPolicy(policy.policy);
  if (!retry && params.diskCache && !diskKey.isEmpty())
    for (const int32_t kind : {QVPreviewSvcParams::kKindThumbnail, QVPreviewSvcParams::kKindMedium,
                               QVPreviewSvcParams::kKindStandard})
      if ((kinds & kind) && params.diskCache->entryExists(diskKey, kind)) kinds &= ~kind;
  // A small photo of a "Medium" folder is kept at its own size: a medium preview would be an
  // enlargement.
  QSize pixels;
  if (auto* media = dynamic_cast<QVExploreMediaItem*>(item)) {
    QVExploreItemLocker lock(media);
    pixels = QSize(int(media->width()), int(media->height()));
  }
  // One short side is enough, so 2000 by 300 counts as small. A photo of unknown size does not,
  // and gets the usual medium size.
  const bool smallPhoto = policy.policy == 2 && pixels.isValid() && !pixels.isEmpty() &&
                          (pixels.width() <= 300 || pixels.height() <= 300);
  // The collection covers every kind of the policy, not just the missing ones; each job's own
  // fKinds narrows it down.
  QVImageCacheCollection* collection =
      QVImageCacheCollection::createWatchedCacheCollection(params.diskCacheParams, kindsOfPolicy(policy.policy));
  QVRef<QVImageCacheCollection> caches(collection);
  if (!caches) {
    dropKey();
    return 1044;
  }
  // The thumbnail at the size the cache keeps its thumbnails.
  const QSize kept = params.diskCacheParams ? params.diskCacheParams->kindSize(QVPreviewSvcParams::kKindThumbnail) : QSize();
  const QSize thumbnail = kept.isEmpty() ? kThumbnailSize : kept;
  QList<int64_t> queued;
  int result = 0;
  for (const int32_t kind : {QVPreviewSvcParams::kKindStandard, QVPreviewSvcParams::kKindMedium,
                             QVPreviewSvcParams::kKindThumbnail}) {
    if (!(kinds & kind)) continue;
    QVRef<QVPreviewSvcParams> job(new QVPreviewSvcParams(location.path()));
    job->fKey = key;
    job->fGuid = guid;
    job->fKinds = kind;
    job->fSize = kind == QVPreviewSvcParams::kKindThumbnail ? thumbnail
                 : kind == QVPreviewSvcParams::kKindMedium  ? (smallPhoto ? pixels : mMagicSize)
                                                            : mFitSize;
    job->fClientID = params.clientID;
    job->fClientName = QString::fromLatin1(kBRPreviewBridgeID);
    job->fJobLabel = QString::fromLatin1(kBRPreviewBridgeID);
    job->fPriority = priority ? priority(key) : 0;
    job->fStateMachine = QStringLiteral("fast");
    job->setCacheCollection(caches.get());
    // Recognition runs on the finished picture; steps this build lacks answer 1025, which is
    // not a failure worth a line per photo.
    QVExploreService* explore = mExploreSvc;
    // The step holds a bare service pointer. The completion set below keeps the strategy alive,
    // and with it the strategy's reference to the service. It returns 0 even when the histogram
    // fails, so the preview itself still counts.
    job->addComputeStep(kStrategyAnalysisTiming, false, [explore](QVPreviewSvcRunnable*, __QVDoc*, __QVProgress*) {
      const int rc = QVExploreUtils::computeHistogram(explore, nullptr, nullptr, 1);
      if (rc != QVExploreUtils::kNotAvailable) StrategyLogFailure(rc, __LINE__);
      return 0;
    });
    // policy refers to the caller's data, which may be gone when the job ends, so the value is
    // copied.
    const int32_t policyValue = policy.policy;
    // The job may end after the bridge let go of its strategy: it keeps the strategy alive.
    job->fCompletion = [self = QVRef<BRSelectableFavoriteStrategy>::Retain(this), policyValue](
                           const QVPreviewSvcInfo& info) { self->catalogJobDone(info, policyValue); };
    // One kind failing does not stop the others. If standard fails and the thumbnail is queued,
    // the result is standard's code although a job is running; with several failures the last code
    // is returned.
    const int rc = mPreviewSvc->queueJob(job.get());
    if (rc != 0) {
      StrategyLogFailure(rc, __LINE__);
      result = rc;
      continue;
    }
    queued.append(job->fJobNumber);
  }
  std::lock_guard<std::mutex> hold(mJobLock);
  // Jobs that already ended took their numbers out of the list they were not yet in.
  QList<int64_t>& jobs = mJobKeys[key];
  for (const int64_t number : std::as_const(queued))
    if (number != 0 && !jobs.contains(-number)) jobs.append(number);
  jobs.removeIf([](int64_t number) { return number < 0; });
  if (jobs.isEmpty()) mJobKeys.remove(key);
  return result;
}

void BRSelectableFavoriteStrategy::catalogJobDone(const QVPreviewSvcInfo& info, int32_t policy) {
  const QVExploreKey key = info.key;
  bool last = false;
  {
    // Removing the last number frees the key, so makePreview can queue for this photo again. A key
    // already taken by cancelJobs is not found and nothing changes.
    std::lock_guard<std::mutex> hold(mJobLock);
    auto found = mJobKeys.find(key);
    if (found != mJobKeys.end()) {
      if (!found->removeOne(info.jobNumber)) found->append(-info.jobNumber);  // ended before it was listed
      last = found->isEmpty();
      if (last) mJobKeys.erase(found);
    }
  }
  // A failed or cancelled job says nothing about the picture, so the retry mark stays as it was.
  if (info.result != 0) return;
  std::lock_guard<std::mutex> hold(mRetryLock);
  // The size test below applies to the standard kind under policy 3 alone. Both sides must fall
  // short by more than a pixel: for a fit of 832 by 856, 830 by 854 is too small, while 832 by 500
  // passes because a picture keeping its shape fills only one side.
  const bool standard = info.params && info.params->fKinds == QVPreviewSvcParams::kKindStandard;
  if (info.picture.isNull()) {
    QVLogUTF8("Catalog did not generate a preview for: %s.\n", info.path.path().toUtf8().constData());
    mRetryKeys.insert(key);
  } else if (policy == 3 && standard && info.picture.width() < mFitSize.width() - 1 &&
             info.picture.height() < mFitSize.height() - 1) {
    // Smaller than the standard size: its next job asks for every kind.
    logPath("Catalog preview did not match fit size requirements: %s.\n", info.path.path());
    mRetryKeys.insert(key);
  } else if (last) {
    // A good picture clears the mark only when it leaves no other job listed for the key.
    mRetryKeys.remove(key);
  }
}

int BRSelectableFavoriteStrategy::cancelJobs(const QVExploreKey& key) {
  QList<int64_t> jobs;
  {
    std::lock_guard<std::mutex> hold(mJobLock);
    // Taking the key out frees it at once and empties the table before any cancelling. The calls
    // below run without the lock, so a completion that fires during them can take it.
    jobs = mJobKeys.take(key);
  }
  for (const int64_t number : std::as_const(jobs))
    if (number > 0) mPreviewSvc->cancelJob(number);
  return 0;
}

int BRSelectableFavoriteStrategy::setVisibleKeysChanged(const QList<QVExploreKey>& keys) {
  std::lock_guard<std::mutex> hold(mJobLock);
  // The client number stays -1 until makePreview first claims a key, so before then there is
  // nothing to reorder.
  if (mClientID == -1 || !mPriorityFunction) return 0;
  int rc = 0;
  for (const QVExploreKey& key : keys) {
    auto found = mJobKeys.constFind(key);
    if (found == mJobKeys.constEnd()) continue;
    // Worked out once per key and given to all its jobs, whatever their kind. Jobs queued but not
    // yet listed are passed over and keep the priority they were queued with.
    const int priority = mPriorityFunction(key);
    for (const int64_t number : *found)
      if (number > 0) rc = mPreviewSvc->setJobPriority(number, priority);
  }
  return rc;
}
