// The time-lapse build: frames asked of the preview service a window ahead of the encoder and
// taken in order, measured for flicker and shake, formatted, cross-faded above speed 1, encoded
// into a hidden file beside the first photo and renamed to a free name there.
#include "HMTimelapse.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QThread>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <vector>

#include "HMPhotoBuilder.h"
#include "HMTimelapseParams.h"
#include "HMUtils.h"
#include "QVColorProfile.h"
#include "QVExploreBaseItem.h"
#include "QVExploreService.h"
#include "QVFileMgr.h"
#include "QVLog.h"
#include "QVPreviewSvc.h"
#include "QVPreviewSvcInfo.h"
#include "QVPreviewSvcParams.h"
#include "QVQtCF.h"
#include "QVQtPathUtils.h"
#include "QVQtSaveFile.h"
#include "QVVideoTimeLapseBuilder.h"
#include "QVVideoTimeLapseEval.h"

namespace {
QString TimelapseBuildText(const char* text) { return QCoreApplication::translate("HMTimelapse", text); }

void TimelapseTrace(const QString& line) {
  if (HMUtils::startupTraceEnabled()) HMUtils::extraLoggingForStartupCrash(line);
}

bool TimelapseCancelled(QVProgressRef progress) { return progress && QVProgressGetCancel(progress); }

void TimelapseStage(QVProgressRef progress, int stage, const QString& name, int count) {
  if (!progress) return;
  QVQtCF::Ref<CFStringRef> text(QVQtCF::createString(name));
  QVProgressDoProgressBeginStage(progress, stage, text.get(), count);
}

void TimelapseStep(QVProgressRef progress, int value, const QString& name) {
  if (!progress) return;
  QVProgressDoProgressUpdateStage(progress, value);
  if (!name.isEmpty()) {
    QVQtCF::Ref<CFStringRef> text(QVQtCF::createString(name));
    QVProgressSetStageName(progress, text.get());
  }
}

// Rows of exactly width x 3 bytes, as the encoder and the measurements read them.
QImage TimelapsePackedRgb(const QImage& image) {
  if (image.format() == QImage::Format_RGB888 && image.bytesPerLine() == image.width() * 3) return image;
  QImage converted = image.convertToFormat(QImage::Format_RGB888);
  if (converted.bytesPerLine() == converted.width() * 3) return converted;
  QImage packed(converted.width(), converted.height(), QImage::Format_RGB888);
  // A QImage row is 32-bit aligned; a packed copy goes through a byte buffer of its own.
  std::vector<uint8_t> bytes(static_cast<size_t>(converted.width()) * 3 * converted.height());
  for (int y = 0; y < converted.height(); ++y)
    std::copy_n(converted.constScanLine(y), converted.width() * 3,
                bytes.data() + static_cast<size_t>(y) * converted.width() * 3);
  return QImage(bytes.data(), converted.width(), converted.height(), converted.width() * 3, QImage::Format_RGB888)
      .copy();
}

// One photo's frame: its picture, or the movie frame made of it already in the encoder's format.
struct TimelapseFrame {
  QImage picture;
  QVVideoTimeLapseBuilder::Converted video;
  bool isNull() const { return picture.isNull() && !video; }
};

// Frames of one pass over the photos: the jobs a window ahead, their pictures as they come.
struct TimelapseFrameStore {
  enum State : int8_t { kWaiting, kArrived, kFailed, kTaken };
  std::mutex lock;
  std::condition_variable changed;
  std::vector<State> states;           // guarded by lock
  std::vector<TimelapseFrame> frames;  // guarded by lock
  std::vector<int64_t> jobs;           // the job number per position, 0 when not queued
  std::vector<std::chrono::steady_clock::time_point> queuedAt;
  int held = 0;  // guarded by lock
  int peak = 0;  // guarded by lock
};

// Takes the photos' frames in order, keeping at most `window` jobs ahead.
class TimelapseFramePass {
 public:
  // prepare, when given, makes the stored frame of each picture (and its position) on the
  // preview worker that rendered it (a null frame counts as none), so the frames come ready in
  // parallel.
  using Prepare = std::function<TimelapseFrame(const QImage&, int)>;
  TimelapseFramePass(QVPreviewSvc* previews, const QList<QVExploreKey>& photos, const HMTimelapseParams& params,
                     const QSize& size, int priority, int window, std::shared_ptr<TimelapseFrameStore> store,
                     Prepare prepare = Prepare())
      : fPreviews(previews),
        fPhotos(photos),
        fParams(params),
        fSize(size),
        fPriority(priority),
        fWindow(std::max(1, window)),
        fStore(std::move(store)),
        fPrepare(std::move(prepare)) {
    const size_t count = static_cast<size_t>(photos.size());
    fStore->states.assign(count, TimelapseFrameStore::kWaiting);
    fStore->frames.assign(count, TimelapseFrame());
    fStore->jobs.assign(count, 0);
    fStore->queuedAt.assign(count, std::chrono::steady_clock::time_point());
  }
  ~TimelapseFramePass() { cancelAll(); }

  // The frame of a position (null when none came: logged), taken out of the store; positions
  // are asked in rising order. 0, 1007 cancelled, or the failure to queue a job.
  int take(int position, QVProgressRef progress, TimelapseFrame& out) {
    out = TimelapseFrame();
    // Every frame taken looks at the cancel first, also when frames come faster than they are used.
    if (TimelapseCancelled(progress)) return 1007;
    while (fNextToQueue < fPhotos.size() && fNextToQueue < position + fWindow)
      if (const int rc = queue(fNextToQueue++)) return rc;
    std::unique_lock<std::mutex> hold(fStore->lock);
    const size_t at = static_cast<size_t>(position);
    for (;;) {
      const auto state = fStore->states[at];
      if (state == TimelapseFrameStore::kArrived) {
        out = std::move(fStore->frames[at]);
        fStore->frames[at] = TimelapseFrame();
        fStore->states[at] = TimelapseFrameStore::kTaken;
        --fStore->held;
        return 0;
      }
      if (state == TimelapseFrameStore::kFailed) {
        fStore->states[at] = TimelapseFrameStore::kTaken;
        return 0;
      }
      if (TimelapseCancelled(progress)) return 1007;
      if (std::chrono::steady_clock::now() - fStore->queuedAt[at] >
          std::chrono::milliseconds(HMTimelapse::kFrameWaitMs)) {
        QVLogUTF8("Timelapse: No frame within %d s for %s.\n", HMTimelapse::kFrameWaitMs / 1000,
                  qPrintable(fPhotos[position].show()));
        fStore->states[at] = TimelapseFrameStore::kTaken;
        hold.unlock();
        fPreviews->cancelJob(fStore->jobs[at]);
        return 0;
      }
      // Short steps: a cancel is seen within a tenth of a second.
      fStore->changed.wait_for(hold, std::chrono::milliseconds(100));
    }
  }

  void cancelAll() {
    std::vector<int64_t> open;
    {
      std::lock_guard<std::mutex> hold(fStore->lock);
      for (size_t i = 0; i < fStore->jobs.size(); ++i)
        if (fStore->jobs[i] > 0 && fStore->states[i] == TimelapseFrameStore::kWaiting) {
          open.push_back(fStore->jobs[i]);
          fStore->states[i] = TimelapseFrameStore::kTaken;
        }
      for (TimelapseFrame& frame : fStore->frames) frame = TimelapseFrame();
      fStore->held = 0;
    }
    for (int64_t job : open) fPreviews->cancelJob(job);
  }

  int jobsQueued() const { return fNextToQueue; }

 private:
  int queue(int position) {
    QVPreviewSvcParams* made = nullptr;
    const int rc = HMTimelapse::createPreviewParams(fPhotos[position], fParams, fSize, made);
    if (rc != 0) {
      // A photo the catalogue cannot give a job for is left out like one without a frame.
      QVLogUTF8("Timelapse: No job for %s (%d).\n", qPrintable(fPhotos[position].show()), rc);
      std::lock_guard<std::mutex> hold(fStore->lock);
      fStore->states[static_cast<size_t>(position)] = TimelapseFrameStore::kFailed;
      return 0;
    }
    QVRef<QVPreviewSvcParams> params(made);
    params->setPriority(fPriority);
    // Each picture is taken once, at a size no view asks for: the memory cache keeps the
    // browse's previews, not the movie's frames.
    params->fFlags |= QVPreviewSvcParams::kFlagNotKept;
    std::shared_ptr<TimelapseFrameStore> store = fStore;
    const size_t at = static_cast<size_t>(position);
    const Prepare prepare = fPrepare;
    params->fCompletion = [store, at, prepare](const QVPreviewSvcInfo& info) {
      TimelapseFrame picture;
      if (info.result == 0 && !info.picture.isNull()) picture.picture = TimelapsePackedRgb(info.picture);
      if (prepare && !picture.isNull()) picture = prepare(picture.picture, static_cast<int>(at));
      std::lock_guard<std::mutex> hold(store->lock);
      auto& state = store->states[at];
      if (state == TimelapseFrameStore::kWaiting || state == TimelapseFrameStore::kArrived) {
        if (!picture.isNull()) {
          if (state == TimelapseFrameStore::kWaiting) store->peak = std::max(store->peak, ++store->held);
          store->frames[at] = std::move(picture);
          state = TimelapseFrameStore::kArrived;
        } else if (state == TimelapseFrameStore::kWaiting) {
          QVLogUTF8("Timelapse: No frame returned for job %lld (%d).\n", static_cast<long long>(info.jobNumber),
                    info.result);
          state = TimelapseFrameStore::kFailed;
        }
      }
      store->changed.notify_all();
    };
    {
      std::lock_guard<std::mutex> hold(fStore->lock);
      fStore->queuedAt[at] = std::chrono::steady_clock::now();
    }
    const int queued = fPreviews->queueJob(params.get());
    if (queued != 0) {
      QV_LOG_EVENT(queued);
      return queued;
    }
    std::lock_guard<std::mutex> hold(fStore->lock);
    fStore->jobs[at] = params->fJobNumber;
    if (fParams.logging) QVLogUTF8("Timelapse: Queue job ID %lld.\n", static_cast<long long>(params->fJobNumber));
    return 0;
  }

  QVPreviewSvc* fPreviews;
  QList<QVExploreKey> fPhotos;
  const HMTimelapseParams& fParams;
  QSize fSize;
  int fPriority;
  int fWindow;
  std::shared_ptr<TimelapseFrameStore> fStore;
  Prepare fPrepare;
  int fNextToQueue = 0;
};
}  // namespace

uint64_t HMTimelapse::estimatedMovieBytes(const HMTimelapseParams& params, int frames) {
  if (params.codec != 3 || frames <= 0) return 0;
  const QRect frame = params.rect();
  // ProRes HQ at 4:2:2 10-bit: about 0.45 bytes a pixel a frame, whatever the picture.
  return static_cast<uint64_t>(static_cast<double>(frame.width()) * frame.height() * 0.45 * frames);
}

HMTimelapse::HMTimelapse() = default;
HMTimelapse::~HMTimelapse() = default;

int HMTimelapse::createPreviewParams(const QVExploreKey& key, const HMTimelapseParams& params, const QSize& size,
                                     QVPreviewSvcParams*& out) {
  out = nullptr;
  if (params.inputType < 1 || params.inputType > 3) {
    QV_LOG_EVENT(1025);
    return 1025;
  }
  QVExploreService* catalogue = QVExploreService::sharedInstance();
  if (!catalogue) return 1063;
  QVExploreBaseItem* item = nullptr;
  int rc = catalogue->readCopy(key, 0, &item);
  if (rc != 0) return rc;
  if (!item || !QVExploreService::isPhotoAnalog(item->type())) {
    if (item) item->Release();
    return 1016;
  }
  QVPreviewSvcParams* made = nullptr;
  if (params.inputType != 1) {
    HMPhotoBuilder builder;
    rc = builder.makeParamsInternal(item->path(), made);
    if (rc != 0) {
      QV_LOG_EVENT(rc);
      if (made) made->Release();
      item->Release();
      return rc;
    }
  }
  // The embedded preview comes without the photo's edit settings.
  if (!made) made = new QVPreviewSvcParams(item->path());
  made->fPath = item->path();
  made->fKey = key;
  if (made->fGuid.isEmpty()) made->fGuid = item->guid();
  item->Release();
  made->fClientName = QStringLiteral("HMTimelapse.frame");
  made->fJobLabel = made->fClientName;
  made->fSize = size;
  made->fStateMachine = params.inputType == 3 ? QStringLiteral("accurate") : QStringLiteral("fast");
  // The frames are sRGB pictures, as the movie is tagged.
  made->fDisplayProfile = QVQtCF::toQString(kQVColorProfileNameSRGB);
  out = made;
  return 0;
}

int HMTimelapse::build(const QVExploreKey& first, const QList<QVExploreKey>& photos, int threads,
                       HMTimelapseParams* params, QVProgressRef progress) {
  fFailureText.clear();
  fFramesEncoded = 0;
  fFramesSkipped = 0;
  fPeakFramesHeld = 0;
  // A speed the frame arithmetic cannot use, or no place for the movie, is refused before work.
  if (!params || params->outputFile.isEmpty() || !HMTimelapseParams::validSpeed(params->timeDilation)) {
    QV_LOG_EVENT(1005);
    return 1005;
  }
  QElapsedTimer clock;
  clock.start();
  QList<QVExploreKey> valid;
  QString message;
  int rc = filterPhotos(first, photos, valid, message);
  if (rc != 0) {
    fFailureText = message;
    QV_LOG_EVENT(rc);
    return rc;
  }
  rc = runBuild(valid, std::max(1, threads), params, progress);
  if (rc == 0) {
    TimelapseTrace(QStringLiteral("timelapse: wrote %1 %2 ms").arg(params->outputFile.path()).arg(clock.elapsed()));
  } else {
    QVLogUTF8("Timelapse: Error %d.\n", rc);
  }
  TimelapseTrace(QStringLiteral("timelapse: ended %1").arg(rc));
  return rc;
}

int HMTimelapse::runBuild(const QList<QVExploreKey>& filtered, int threads, HMTimelapseParams* params,
                          QVProgressRef progress) {
  QList<QVExploreKey> list = filtered;
  const double speed = params->timeDilation;
  if (speed < 1.0) {
    const int step = thinningStep(speed);
    QList<QVExploreKey> kept;
    for (int i = 0; i < list.size(); i += step) kept << list[i];
    if (params->logging)
      QVLogUTF8("Timelapse: Dropping %d photos due to time dilation.\n", static_cast<int>(list.size() - kept.size()));
    list = kept;
  }
  if (params->logging) QVLogUTF8("Timelapse: Using %d photos.\n", static_cast<int>(list.size()));
  if (list.size() < 2) {
    QVLogUTF8("Timelapse: Not enough photos to create a Time-Lapse.\n");
    return 1106;
  }
  QVVideoTimeLapseSettings settings;
  if (const int rc = createSettings(settings, *params)) return rc;
  // The encoder gets the build's processors (a background build one).
  settings.threads = threads;
  if (params->inputType < 1 || params->inputType > 3) {
    QV_LOG_EVENT(1025);
    return 1025;
  }
  if (!QVVideoTimeLapseBuilder::hasEncoder(settings.kind)) {
    fFailureText = TimelapseBuildText("This system's video library has no encoder for this codec.");
    return 1001;
  }
  const QRect frame = params->rect();
  const int width = frame.width(), height = frame.height();
  if (params->logging) QVLogUTF8("Timelapse: Using a frame size of %dx%d.\n", width, height);

  QVRef<QVPreviewSvc> previews(QVPreviewSvc::sharedInstanceAddRef());
  if (!previews) {
    QV_LOG_EVENT(1063);
    return 1063;
  }
  const int processors = std::max(1, QThread::idealThreadCount());
  const int window = kJobsAheadPerProcessor * processors;
  const int priority = threads == 1 ? 60 : 120;
  int rc = 0;

  // Measuring on small frames: levels and differences, then flicker factors and shake marks.
  std::vector<float> factors(static_cast<size_t>(list.size()), 1.0f);
  if (params->reduceFlicker || params->detectCameraMovement) {
    TimelapseStage(progress, 1, TimelapseBuildText("Analyzing..."), static_cast<int>(list.size()));
    if (params->logging) QVLogUTF8("Timelapse: Waiting on %d jobs to analyze.\n", static_cast<int>(list.size()));
    QVVideoTimeLapseEval eval;
    QList<QVExploreKey> measured;
    {
      auto store = std::make_shared<TimelapseFrameStore>();
      TimelapseFramePass pass(previews.get(), list, *params, QSize(kMeasureSide, kMeasureSide), priority, window,
                              store);
      for (int i = 0; i < list.size(); ++i) {
        TimelapseFrame taken;
        if ((rc = pass.take(i, progress, taken))) return rc;
        const QImage image = taken.picture;
        TimelapseStep(progress, i + 1, QString());
        if (image.isNull()) {
          ++fFramesSkipped;  // no frame now: none later either
          continue;
        }
        const QImage small = image.width() > kMeasureSide || image.height() > kMeasureSide
                                 ? TimelapsePackedRgb(image.scaled(kMeasureSide, kMeasureSide, Qt::KeepAspectRatio))
                                 : image;
        eval.estimateFrameDiscrepency(static_cast<int32_t>(measured.size()), small.constBits(), small.width(),
                                      small.height());
        measured << list[i];
      }
      fPeakFramesHeld = std::max(fPeakFramesHeld, store->peak);
    }
    eval.analyse((params->reduceFlicker ? QVVideoTimeLapseEval::kKeepFlicker : 0) |
                 (params->detectCameraMovement ? QVVideoTimeLapseEval::kMarkShake : 0));
    list.clear();
    factors.clear();
    for (int i = 0; i < measured.size(); ++i) {
      const QVFrameMeasure* measure = eval.spec(static_cast<size_t>(i));
      if (measure && measure->skipped) {
        if (params->logging) QVLogUTF8("Timelapse: Skipping frame %d to prevent shaking.\n", i);
        continue;
      }
      list << measured[i];
      factors.push_back(measure ? measure->flicker : 1.0f);
    }
    if (list.size() < 2) return 1003;
  }

  // The movie goes to a hidden file beside its final name, through the save writer.
  QVQtSaveFile save;
  const QString folder = QFileInfo(params->outputFile.path()).absolutePath();
  // ProRes writes about a fixed number of bytes a frame: a folder that cannot hold that is told
  // before any work (H.264's size depends on the pictures; a disk that fills is told when it does).
  const int movieFrames =
      speed > 1.0 ? totalFrames(static_cast<int>(list.size()), speed) : static_cast<int>(list.size());
  const uint64_t needed = estimatedMovieBytes(*params, movieFrames);
  uint64_t available = 0;
  QVQtCF::Ref<CFURLRef> folderURL(QVQtPathUtils::createURL(QVQtPath(folder, true)));
  if (needed > 0 && folderURL.get() && QVFileMgrGetBytesFreeFromPath(folderURL.get(), &available) == 0 &&
      available < needed) {
    fFailureText = TimelapseBuildText("The movie needs about %1 MB, but the folder \"%2\" has %3 MB free.")
                       .arg((needed + 999999) / 1000000)
                       .arg(folder)
                       .arg(available / 1000000);
    QVLogUTF8("Timelapse: %llu bytes needed, %llu free in %s.\n", static_cast<unsigned long long>(needed),
              static_cast<unsigned long long>(available), qPrintable(folder));
    return 1079;
  }
  if (const int err = save.begin(params->outputFile.path())) {
    fFailureText = TimelapseBuildText("The movie could not be written in the folder \"%1\".").arg(folder);
    QVLogUTF8("Timelapse: The movie cannot be written in %s (%d).\n", qPrintable(folder), err);
    return 1002;
  }
  // A full disk is told with the folder's name; other failures with the encoder's reason.
  const auto encoderFailure = [&folder](const QString& reason, int code) {
    return code == -ENOSPC ? TimelapseBuildText("There is no room left for the movie in the folder \"%1\".").arg(folder)
                           : reason;
  };
  QVVideoTimeLapseBuilder encoder;
  if (!encoder.setup(save.tempPath(), settings)) {
    fFailureText = encoder.lastError();
    return 1001;
  }
  QImage bufferA(width, height, QImage::Format_RGB888);
  QImage bufferB(width, height, QImage::Format_RGB888);
  QImage mixed(width, height, QImage::Format_RGB888);
  if (bufferA.isNull() || bufferB.isNull() || mixed.isNull()) {
    QV_LOG_EVENT(1002);
    return 1002;
  }
  const int frames = movieFrames;
  TimelapseTrace(QStringLiteral("timelapse: build %1 frames %2x%3 %4 fps")
                     .arg(frames)
                     .arg(width)
                     .arg(height)
                     .arg(params->framesPerSecond()));
  TimelapseStage(progress, 0, TimelapseBuildText("Processing Frames"), frames);

  const auto encode = [&](QImage& image, float gain) -> int {
    QVSaveFrame out{image.bits(), gain, image.width(), image.height(), 0};
    const int result = encoder.saveImageProc(out);
    if (result != 0) fFailureText = encoderFailure(encoder.lastError(), encoder.lastErrorCode());
    return result;
  };
  {
    auto store = std::make_shared<TimelapseFrameStore>();
    // The square of the frame's longer side: every orientation fills the frame.
    const int side = std::max(width, height);
    // Each picture formatted into its frame on the worker that rendered it and, without
    // cross-fades, its gain applied and converted into the encoder's format there too: the
    // encoder's thread only encodes. Everything the workers read is copied in (a worker may
    // finish a picture after the build has ended).
    const bool letterbox = params->letterbox;
    const QRect rect = params->rect();
    const bool convertOnWorker = speed <= 1.0;
    const auto gains = std::make_shared<const std::vector<float>>(factors);
    const QVVideoTimeLapseBuilder::Target target = encoder.target();
    const auto prepare = [letterbox, rect, width, height, convertOnWorker, gains, target](const QImage& picture,
                                                                                          int position) {
      TimelapseFrame made;
      QImage frame(width, height, QImage::Format_RGB888);
      if (frame.isNull()) return made;
      // A filled frame is covered whole by its picture.
      if (letterbox) frame.fill(Qt::black);
      if (formatFrame(picture, frame, letterbox, rect) != 0) return made;
      if (!convertOnWorker) {
        made.picture = frame;
        return made;
      }
      const size_t at = static_cast<size_t>(position);
      QVSaveFrame out{frame.bits(), at < gains->size() ? (*gains)[at] : 1.0f, frame.width(), frame.height(), 0};
      if (const int rc = QVVideoTimeLapseBuilder::convert(out, target, made.video))
        QVLogUTF8("Timelapse: Frame %d was not converted (%d).\n", position, rc);
      return made;
    };
    TimelapseFramePass pass(previews.get(), list, *params, QSize(side, side), priority, window, store, prepare);
    const QString frameName = TimelapseBuildText("Processing Frame %1/%2");
    if (speed <= 1.0) {
      for (int e = 0; e < list.size() && rc == 0; ++e) {
        TimelapseFrame image;
        if ((rc = pass.take(e, progress, image))) break;
        if (image.video) {
          if (params->logging) QVLogUTF8("Timelapse: Found frame %d.\n", e);
          const float gain = factors[static_cast<size_t>(e)];
          if (gain != 1.0f && params->logging) QVLogUTF8("Timelapse: Frame %d exposure %f.\n", e, gain);
          rc = encoder.saveConverted(image.video);
          if (rc != 0) fFailureText = encoderFailure(encoder.lastError(), encoder.lastErrorCode());
          if (rc == 0) ++fFramesEncoded;
        }
        if (!image.video) {
          ++fFramesSkipped;
          QVLogUTF8("Timelapse: Photo %s gave no frame; left out.\n", qPrintable(list[e].show()));
        }
        TimelapseStep(progress, e + 1, frameName.arg(e + 1).arg(list.size()));
      }
    } else {
      // Each photo formatted once, the two of the current fade kept; a photo without a frame
      // leaves out the frames that need it.
      int heldA = -1, heldB = -1;
      bool okA = false, okB = false;
      int nextTake = 0;
      const int count = static_cast<int>(list.size());
      const auto formatted = [&](int index, QImage& into, int& held, bool& ok) -> int {
        if (held == index) return 0;
        TimelapseFrame image;
        while (nextTake <= index) {
          if (const int r = pass.take(nextTake, progress, image)) return r;
          if (nextTake++ == index) break;
        }
        held = index;
        // The frame came formatted; a photo without one is left black.
        ok = !image.picture.isNull();
        if (ok)
          into = image.picture;
        else
          into.fill(Qt::black);
        if (!ok) {
          ++fFramesSkipped;
          QVLogUTF8("Timelapse: Photo %s gave no frame; its frames are left out.\n", qPrintable(list[index].show()));
        } else if (factors[static_cast<size_t>(index)] != 1.0f) {
          adjustExposure(into, factors[static_cast<size_t>(index)]);
        }
        return 0;
      };
      for (int k = 0; k < frames && rc == 0; ++k) {
        if (TimelapseCancelled(progress)) {
          rc = 1007;
          break;
        }
        const double t = static_cast<double>(k) / speed;
        const int i0 = std::min(static_cast<int>(t), count - 1);
        const int i1 = i0 + 1 < count ? i0 + 1 : i0;
        // The fade's first photo moves on into the second's buffer.
        if (heldB == i0 && heldA != i0) {
          std::swap(bufferA, bufferB);
          std::swap(heldA, heldB);
          std::swap(okA, okB);
        }
        if ((rc = formatted(i0, bufferA, heldA, okA))) break;
        if (i1 != i0 && (rc = formatted(i1, bufferB, heldB, okB))) break;
        const float weight = static_cast<float>(t - i0);
        const bool needsB = i1 != i0 && weight > 0.0f;
        if (okA && (!needsB || okB)) {
          if (needsB) {
            blend(bufferA.constBits(), bufferB.constBits(), mixed.bits(), static_cast<size_t>(width) * height * 3,
                  weight);
          } else {
            mixed = bufferA.copy();
          }
          rc = encode(mixed, 1.0f);
          if (rc == 0) ++fFramesEncoded;
        }
        TimelapseStep(progress, k + 1, frameName.arg(k + 1).arg(frames));
      }
    }
    {
      std::lock_guard<std::mutex> hold(store->lock);
      fPeakFramesHeld = std::max(fPeakFramesHeld, store->peak);
    }
    if (rc != 0) {
      TimelapseStage(progress, 1, TimelapseBuildText("Cancelling..."), pass.jobsQueued());
      if (params->logging) QVLogUTF8("Timelapse: Cancelling %d jobs.\n", pass.jobsQueued());
      pass.cancelAll();
    }
  }
  if (rc == 0 && fFramesEncoded < 2) rc = 1003;
  if (rc != 0) {
    encoder.close();
    save.discard();
    return rc;
  }
  if (params->logging) QVLogUTF8("Timelapse: Closing the file.\n");
  if ((rc = encoder.finish())) {
    fFailureText = encoderFailure(encoder.lastError(), encoder.lastErrorCode());
    save.discard();
    return rc;
  }
  // Never over a file: a name taken meanwhile moves the movie to the next free one.
  QString name = QFileInfo(params->outputFile.path()).fileName();
  int err = EEXIST;
  for (int attempt = 0; attempt < 10 && err == EEXIST; ++attempt) {
    err = save.commitNew(name);
    if (err == EEXIST) {
      QVLogUTF8("Timelapse: Could not move temp file to its final destination: %d.\n", err);
      name = QFileInfo(createOutputPath(QVQtPath(QDir(folder).filePath(name)), *params).path()).fileName();
    }
  }
  if (err != 0) {
    save.discard();
    fFailureText = TimelapseBuildText("The movie could not be written in the folder \"%1\".").arg(folder);
    return 1002;
  }
  params->outputFile = QVQtPath(QDir(folder).filePath(name));
  return 0;
}
