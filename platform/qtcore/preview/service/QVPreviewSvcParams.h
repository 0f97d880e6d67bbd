// One preview request: which photo (path, key, GUID), what size and kinds, for which client at
// which priority, under which photo settings and display profile, through which state machine,
// with which disk caches, and the completion called on a service thread. Counted.
#pragma once

#include <QByteArray>
#include <QList>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <atomic>
#include <cstdint>
#include <functional>
#include <vector>

#include "CBaseCore.h"
#include "QVExploreKey.h"
#include "QVQtPath.h"

class QVImageCacheCollection;
class QVPreviewSvcRunnable;
struct QVPreviewSvcInfo;
struct __QVDoc;
struct __QVProgress;

class QVPreviewSvcParams : public CBaseCore {
 public:
  // Kinds of preview a request asks for (the disk caches' kinds).
  static constexpr int32_t kKindThumbnail = 8;
  static constexpr int32_t kKindMedium = 4;
  static constexpr int32_t kKindStandard = 2;
  // Job flags.
  static constexpr int32_t kFlagSkipMemoryCache = 0x1;  // render even when the cache holds a picture
  // The picture goes to the job's requests only: the memory cache keeps none of it (a picture
  // wanted once, at a size the views do not ask for, as a movie's frames are).
  static constexpr int32_t kFlagNotKept = 0x2;
  // The large views' roads: the picture fitted to the size as a document (0x4), the photo at full
  // size (0x80), a raw file's half-size render (0x200). Their documents reach the completion,
  // the compute steps and the listeners through the runnable; the entry's picture stays the
  // grid's.
  static constexpr int32_t kFlagFitPreview = 0x4;
  static constexpr int32_t kFlagFullSize = 0x80;
  static constexpr int32_t kFlagRawProxy = 0x200;
  static constexpr int32_t kLargeRoads = kFlagFitPreview | kFlagFullSize | kFlagRawProxy;
  // The large road a request asks for: full size first, then the raw proxy, then the fit; 0 for none.
  // Bits that name no road (the large views' 0x400, 0x800 and 0x1000 beside the raw proxy) change
  // nothing: the request takes the road its known bits name.
  int32_t largeRoad() const {
    return (fFlags & kFlagFullSize) ? kFlagFullSize : (fFlags & kFlagRawProxy) ? kFlagRawProxy : fFlags & kFlagFitPreview;
  }
  // A raw proxy asked for with the fit and a size: when the raw engine cannot render the raw data
  // (a camera it does not handle, data it cannot read), the fit road answers instead (the
  // embedded preview fitted to the size), so the large view still becomes sharp.
  bool fitsWhenRawFails() const {
    return largeRoad() == kFlagRawProxy && (fFlags & kFlagFitPreview) && fSize.width() > 0 && fSize.height() > 0;
  }

  QVPreviewSvcParams() = default;
  explicit QVPreviewSvcParams(const QVQtPath& path);

  QVQtPath fPath;
  QVExploreKey fKey;
  QString fGuid;
  QSize fSize;
  int32_t fKinds = kKindMedium;
  int32_t fPriority = 0;
  void setPriority(int32_t priority) { fPriority = priority; }
  int32_t fClientID = -1;
  // The caller's name for what asked ("DV2" the detail view, "CV1" the compare view).
  QString fUserRequestID;
  // Threads the large roads' raw renders may take (0: one).
  int32_t fRenderThreads = 0;
  QString fClientName;
  QString fJobLabel;
  // The display transform's profile name (empty: none) and the photo's settings.
  QString fDisplayProfile;
  QString fSettingsUuid;
  QVariant fSettings;
  // The settings records the preview is rendered with, as the photo builder hands them on:
  // each record's plug-in identifiers, its settings bytes and the photo's identifier.
  struct PhotoSetting {
    QStringList pluginIds;
    QByteArray data;
    QString guid;
    bool operator==(const PhotoSetting& o) const {
      return data == o.data && pluginIds == o.pluginIds && guid == o.guid;
    }
  };
  QList<PhotoSetting> fPhotoSettings;
  const QList<PhotoSetting>& photoSettings() const { return fPhotoSettings; }
  // The state machine ("fast" or "accurate") and the state to start in (1).
  QString fStateMachine = QStringLiteral("fast");
  int32_t fStartState = 1;
  int32_t fFlags = 0;
  // The caller's serial for the photo (its change serial); the entry's picture records the
  // highest serial of the requests it served.
  int32_t fSerial = 0;
  // The browse grid's marks. fBrowseRequest: the request is for a grid cell. fBrowseFollowsFSM:
  // the request follows the photo's state-machine memento, so queueJob renders nothing when the
  // memento of its machine is in its final state and the entry holds a picture for its
  // settings, display profile and serial (the caller takes that picture from the entry).
  bool fBrowseRequest = false;
  bool fBrowseFollowsFSM = false;
  // Written by queueJob (0 when nothing was queued).
  int64_t fJobNumber = 0;
  // Set by the service when a worker takes up the request's job; never copied.
  bool isStarted() const { return fStarted.load(); }
  void markStarted() { fStarted.store(true); }
  // Called on a service thread once per state the job announces, never for a cancelled job.
  std::function<void(const QVPreviewSvcInfo&)> fCompletion;

  // A step run on the worker: the job (its parameters and, after the render, its picture), the
  // job's document (null where the picture came without one: every road today) and its
  // progress. When says where: timing 0 (and below) before the render, with no picture yet (a
  // step that changes what the job renders, such as its photo settings), any later timing after
  // the picture is made and before the completion; within each, in rising order of when, then in
  // the order added. A request with a step before the render never joins a render already under
  // way. Its result is logged unless 0 or 1007. The flag says whether the request needs the step:
  // a needed step's failure (any result but 0) is this request's error (previewError with that
  // result, state 4, nothing of the job after it) and ends its further steps, those after the
  // render too; the picture itself is still made and stays in the entry for the other requests.
  // A step not needed fails alone: the picture is announced all the same.
  using ComputeStep = std::function<int(QVPreviewSvcRunnable*, __QVDoc*, __QVProgress*)>;
  static constexpr int32_t kComputeBeforeRender = 0;
  static bool runsBeforeRender(int32_t when) { return when <= kComputeBeforeRender; }
  struct ComputeStepEntry {
    int32_t when = 0;
    bool required = false;
    ComputeStep step;
  };
  void addComputeStep(int32_t when, bool required, ComputeStep step);
  const std::vector<ComputeStepEntry>& computeSteps() const { return fComputeSteps; }
  bool hasStepsBeforeRender() const;

  // A new request with the same fields (one reference; the job number cleared).
  QVPreviewSvcParams* copy() const;

  // The disk caches the job reads first and writes back (one reference held).
  void setCacheCollection(QVImageCacheCollection* collection);
  QVImageCacheCollection* cacheCollection() const { return fCacheCollection; }

  // A photo's disk-cache key: its catalogue GUID as text, the same in every cache and across
  // runs and moves. Empty when the catalogue does not know the key.
  static QString makeDiskCachePKFromExploreKey(const QVExploreKey& key);

 private:
  ~QVPreviewSvcParams() override;
  QVImageCacheCollection* fCacheCollection = nullptr;
  std::vector<ComputeStepEntry> fComputeSteps;
  std::atomic<bool> fStarted{false};
};
