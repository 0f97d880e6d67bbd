// qvview --image: the preview service's full-size road, the image data provider, the view's
// frames timed during a pan and the wheel's zooms, and the QPainter peer over the same level.
#include "ImageRun.h"

#include <QApplication>
#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPaintEvent>
#include <QPainter>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>

#include "HMImageDataProvider.h"
#include "QVCoreImage.h"
#include "QVCoreStackCreateImageParams.h"
#include "QVExploreParams.h"
#include "QVExploreService.h"
#include "QVPreviewPicture.h"
#include "QVPreviewSvc.h"
#include "QVPreviewSvcRunnable.h"
#include "ViewToolRun.h"
#include "ZelkPercentile.h"

namespace {

// Opens a photo, shows it, times a pan and a series of zooms, and prints the result or the error
// as one JSON line. Main starts the services and runs the event loop; start queues the photo, and
// the job's completion, on a worker, posts documentReady back to the main thread. From there
// fPhase carries the run: poll waits for a sharp frame, panStep moves the photo, nextWheel starts
// the zooms one by one, and runPeer repeats the pan in a plain widget. Every ending inside the
// event loop goes through finish, which reports once and leaves the loop. All durations come from
// nanosecond clocks and are reported in milliseconds.
void ImagePrintLine(const QJsonObject& object) {
  std::fputs(QJsonDocument(object).toJson(QJsonDocument::Compact).constData(), stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
}

// The floor of any raster viewer: the same source rectangle of the same level drawn with the same
// smooth transform, nothing else.
class PeerWidget : public QWidget {
 public:
  PeerWidget(QImage level, QSizeF photo) : fLevel(std::move(level)), fPhoto(photo) {
    // Qt then skips erasing the background, which is correct only because paintEvent fills the
    // whole widget itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
  }
  // The view's centre in photo pixels at 100 % and the magnification (device pixels).
  QPointF center;
  // Used as a divisor in paintEvent, so it must not be zero.
  float mag = 1;
  // Borrowed, not owned: the vector must outlive the widget or the pointer be cleared first. Null
  // means that paints are not recorded.
  std::vector<double>* times = nullptr;

 protected:
  void paintEvent(QPaintEvent*) override {
    QElapsedTimer clock;
    clock.start();
    QPainter painter(this);
    painter.fillRect(rect(), QColor(38, 38, 38));
    const qreal dpr = devicePixelRatioF();
    // Example: a level 3000 wide of a photo 6000 wide gives k = 0.5. A widget 1920 wide at dpr 1
    // and mag 0.5 shows 3840 photo pixels; centred on x = 3000, the source starts at (3000 - 1920)
    // * 0.5 = 540 and is 1920 level pixels wide, one for each device pixel.
    const double k = double(fLevel.width()) / fPhoto.width();           // level pixels per photo pixel
    const QSizeF viewPhoto(width() * dpr / mag, height() * dpr / mag);  // photo pixels in view
    const QRectF source((center.x() - viewPhoto.width() / 2) * k, (center.y() - viewPhoto.height() / 2) * k,
                        viewPhoto.width() * k, viewPhoto.height() * k);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRectF(rect()), fLevel, source);
    // Ended before the clock is read, so that whatever the painter still has to finish counts in
    // the frame's time.
    painter.end();
    if (times) times->push_back(double(clock.nsecsElapsed()) / 1e6);
  }

 private:
  QImage fLevel;
  QSizeF fPhoto;
};

bool ParsePair(const QString& text, QChar separator, double* a, double* b) {
  const QStringList parts = text.split(separator);
  if (parts.size() != 2) return false;
  bool okA = false, okB = false;
  *a = parts[0].toDouble(&okA);
  *b = parts[1].toDouble(&okB);
  return okA && okB && std::isfinite(*a) && std::isfinite(*b);
}

}  // namespace

// Reads the arguments as option and value pairs, apart from --json, which stands alone. The
// returned messages are string literals, so nobody frees them; after an error the options may be
// partly filled.
const char* ImageRun::Parse(const QStringList& args, ImageRunOptions& options) {
  for (int i = 0; i < args.size(); ++i) {
    const QString& a = args[i];
    if (a == QLatin1String("--json")) continue;  // the line is printed either way
    if (i + 1 >= args.size()) return "an option lacks its value";
    const QString value = args[++i];
    double x = 0, y = 0;
    if (a == QLatin1String("--image")) {
      options.image = value;
    } else if (a == QLatin1String("--size")) {
      if (!ParsePair(value, QLatin1Char('x'), &x, &y) || x < 16 || y < 16 || x > 16384 || y > 16384)
        return "--size takes WxH";
      options.width = int(x);
      options.height = int(y);
    } else if (a == QLatin1String("--zoom")) {
      float m = 0;
      // The number is parsed here only to reject bad text; the text itself is kept and parsed
      // again when the run needs it.
      if (!ViewToolRun::ParseZoom(value, &m)) return "--zoom takes fit or a magnification";
      options.zoom = value;
    } else if (a == QLatin1String("--center")) {
      if (!ParsePair(value, QLatin1Char(','), &x, &y)) return "--center takes X,Y";
      options.hasCenter = true;
      options.center = QPointF(x, y);
    } else if (a == QLatin1String("--pan")) {
      if (!ParsePair(value, QLatin1Char(','), &x, &y) || std::fabs(x) > 1e6 || std::fabs(y) > 1e6)
        return "--pan takes DX,DY";
      options.pan = QPointF(x, y);
    } else if (a == QLatin1String("--over")) {
      bool ok = false;
      options.overMs = value.toInt(&ok);
      // The pan moves once every 8 ms, so 8 is the shortest time that holds a whole step.
      if (!ok || options.overMs < 8 || options.overMs > 600000) return "--over takes milliseconds";
    } else if (a == QLatin1String("--wheel")) {
      options.wheel = value.split(QLatin1Char(','));
      float m = 0;
      for (const QString& z : options.wheel)
        if (!ViewToolRun::ParseZoom(z, &m)) return "--wheel takes zooms separated by commas";
    } else if (a == QLatin1String("--shot")) {
      options.shot = value;
    } else if (a == QLatin1String("--dpr")) {
      // The value was already taken above, so both words are skipped.
      continue;  // read before the application was made
    } else {
      return "unknown option";
    }
  }
  // Tested after the loop, so the options can come in any order.
  return options.image.isEmpty() ? "--image is required" : nullptr;
}

// Starts the catalogue, then the preview service, and stops them in the reverse order. When the
// service does not start, the catalogue is still shut down and the service's code returned.
int ImageRun::Main(const ImageRunOptions& options) {
  QVExploreParams params;
  params.set(
      QVExploreParams::kDatastoreLocation,
      QVariant::fromValue(QVQtPath(qEnvironmentVariable("ZELK_HOME") + QStringLiteral("/ExploreService"), true)));
  QVExploreService* catalogue = QVExploreService::sharedInstance();
  bool upgrade = false;
  if (int rc = catalogue->initialize(nullptr, &params, false, upgrade)) {
    ImagePrintLine(QJsonObject{{"error", "the catalogue does not start"}, {"code", rc}});
    return rc;
  }
  int rc = QVPreviewSvc::initialize(QStringLiteral("qvview"), QStringLiteral("sRGB"));
  if (rc == 0) {
    QVPreviewSvcClientConfig config;
    config.fThreads.insert(3, 4);
    QVPreviewSvc::sharedInstance()->fMemoryCacheSize = 64 * 1024;
    QVPreviewSvc::sharedInstance()->setFSMConfig(config);
    {
      // The inner block destroys the run, and with it the reference to the document, before the
      // preview service is shut down.
      ImageRun run(options);
      rc = run.start();
      if (rc == 0)
        rc = QApplication::exec();
      else
        ImagePrintLine(QJsonObject{{"error", "the photo cannot be queued"}, {"code", rc}});
    }
    QVPreviewSvc::shutdown();
  }
  catalogue->flushMessagesAndShutdownBus();
  QVExploreService::shutdown();
  return rc;
}

// Only sets the timers up. The heartbeat and the timeout start once the photo is queued, the poll
// when the document is ready, and the step timer when the pan begins.
ImageRun::ImageRun(const ImageRunOptions& options) : fOptions(options) {
  fController.setView(&fView);
  fView.resize(options.width, options.height);
  fPoll.setInterval(5);
  connect(&fPoll, &QTimer::timeout, this, &ImageRun::poll);
  fStep.setInterval(8);
  fStep.setTimerType(Qt::PreciseTimer);
  connect(&fStep, &QTimer::timeout, this, &ImageRun::panStep);
  fHeartbeat.setInterval(4);
  fHeartbeat.setTimerType(Qt::PreciseTimer);
  connect(&fHeartbeat, &QTimer::timeout, this, [this] {
    const qint64 now = fClock.nsecsElapsed();
    // Beats are due every 4 ms, so a longer distance shows how long the main thread was held:
    // beats at 100 and 130 ms give a gap of 30. The stamp below is renewed outside the measured
    // phases too, so idle time before them is not counted; zero means no beat yet.
    if (fMeasuring && fLastBeatNs) fGapMaxMs = std::max(fGapMaxMs, double(now - fLastBeatNs) / 1e6);
    fLastBeatNs = now;
  });
  fTimeout.setSingleShot(true);
  fTimeout.setInterval(options.timeoutMs);
  connect(&fTimeout, &QTimer::timeout, this, [this] { finish(3, QStringLiteral("timed out")); });
  fView.setFrameTimeHook([this](double ms) {
    if (fMeasureFrames) fFrames.push_back(ms);
  });
}

ImageRun::~ImageRun() {
  if (fDoc) QVDocRelease(fDoc);
}

// Returns a nonzero code, with no window shown and no timer started, when the path has no key or
// the job cannot be queued. The completion captures this, so the run must outlive the job.
int ImageRun::start() {
  fClock.start();
  ViewToolRun::ParseZoom(fOptions.zoom, &fMag);
  QVExploreService* catalogue = QVExploreService::sharedInstance();
  // The catalogue keys absolute paths.
  QVRef<QVPreviewSvcParams> params(new QVPreviewSvcParams(QVQtPath(QFileInfo(fOptions.image).absoluteFilePath())));
  if (int rc = catalogue->keyFromPath(params->fPath, &params->fKey)) return rc;
  params->fFlags = QVPreviewSvcParams::kFlagFullSize;
  params->fUserRequestID = QStringLiteral("DV2");
  params->fRenderThreads = 4;
  params->fPriority = 100;
  QVRef<HMImageDataProvider> provider(new HMImageDataProvider);
  fProvider = provider;
  // On the service's worker: the document kept and the provider's levels built there.
  params->fCompletion = [this, provider](const QVPreviewSvcInfo& info) {
    QVDocRef doc = info.runnable ? info.runnable->document() : nullptr;
    QVImageRef image = doc ? QVDocGetCompositeOrFirstLayerImage(doc) : nullptr;
    if (info.result || !image) {
      // documentReady takes zero as success, so a job that reports no error but has no image still
      // needs a nonzero code here.
      fResult = info.result ? info.result : 1026;
    } else {
      fDoc = QVDocRetain(doc);
      provider->setImage(image);
      // The original size is taken from the full-size image itself: 6000 by 4000 pixels give the
      // rectangle 0, 0, 6000, 4000.
      provider->setOriginalRect(_QVRectF{0, 0, float(QVImageGetWidth(image)), float(QVImageGetHeight(image))});
    }
    // Sent on failure as well, since documentReady does the reporting. The queued call moves the
    // work to the main thread, where the view may be touched, and comes after the writes above, so
    // the main thread sees them complete.
    QMetaObject::invokeMethod(this, "documentReady", Qt::QueuedConnection);
  };
  if (int rc = QVPreviewSvc::sharedInstance()->queueJob(params.get())) return rc;
  fView.show();
  // One limit covers the whole run, from opening the photo to the peer's last frame.
  fTimeout.start();
  fHeartbeat.start();
  return 0;
}

void ImageRun::documentReady() {
  if (fResult) return finish(fResult, QStringLiteral("cannot open the photo"));
  if (int rc = fController.setDataProvider(fProvider.get(), true))
    return finish(rc, QStringLiteral("the view refused the photo"));
  if (fOptions.hasCenter)
    fController.zoomToMag(fMag, fOptions.center, false);
  else
    fController.zoomToMag(fMag, false);
  fPhase = Phase::kFirst;
  fPoll.start();
}

// Example: at magnification 0.4 the level's scale must reach about 0.3996, so a half-size level
// passes and a quarter-size one does not. At magnification 2 the need is capped at 1. The small
// allowance absorbs rounding in the scales.
bool ImageRun::sharp() const {
  // Current and drawn from the level the magnification needs (not a coarser one scaled up; past
  // 100 % the photo's own pixels are the finest there are).
  return fView.frameIsCurrent() && fView.paintCount() > 0 &&
         fView.lastLevelScale() >= std::min(fView.magnification(), 1.0f) * 0.999f - 1e-6f;
}

// Runs every 5 ms and moves the phase on once the view is sharp, so a time taken here can be late
// by about one interval.
void ImageRun::poll() {
  // While it waits (not during the pan, whose paints are the view's own and are counted).
  if (fPhase != Phase::kPanning) fView.update();
  if (fPhase == Phase::kFirst && sharp()) {
    // Grabbed before the pan, so the picture shows the starting position and the cost of saving
    // stays out of the measurements.
    if (!fOptions.shot.isEmpty() && !fView.grab().save(fOptions.shot))
      return finish(1, QStringLiteral("cannot write ") + fOptions.shot);
    if (fOptions.pan.isNull()) {
      fPhase = Phase::kWheel;
      return nextWheel();
    }
    fPhase = Phase::kPanning;
    // 2000 ms give 250 steps. The lower bound of 1 keeps panStep from dividing by zero.
    fSteps = std::max(1, fOptions.overMs / 8);
    fStepsDone = 0;
    fFrames.clear();
    fMeasuring = true;
    fMeasureFrames = true;
    fController.panStarted();
    // Stores the negated count; panStep adds the later count at the end, leaving the difference.
    // With 40 renders before and 290 after, the result is 250.
    fPanRenders = -fView.renderCount();
    fStep.start();
    return;
  }
  // A frame in the middle of the animation can be sharp for its own magnification, so the zoom
  // counts as done only once the animation has ended too.
  if (fPhase == Phase::kWheel && sharp() && !fController.zoomAnimating()) {
    // Index 0 means that the pan has just ended and no zoom has been started, so there is nothing
    // to time yet.
    if (fWheelIndex > 0) fWheelMs.push_back(double(fClock.nsecsElapsed() - fWheelNs) / 1e6);
    return nextWheel();
  }
}

void ImageRun::panStep() {
  // The photo follows the pointer: one mouse-move step of the whole delta.
  fController.panBy(-fOptions.pan.x() / fSteps, -fOptions.pan.y() / fSteps);
  const QSizeF photo = fController.photoSize();
  const QPointF center(fController.effectiveCenterRI().x() * photo.width(),
                       fController.effectiveCenterRI().y() * photo.height());
  // The centre is a fraction of the photo, so 0.5 of a width of 6000 becomes 3000. Only a repeat
  // of the last place is dropped; a return to an earlier one is kept.
  if (fPanCenters.empty() || fPanCenters.back() != center) fPanCenters.push_back(center);
  if (++fStepsDone < fSteps) return;
  fStep.stop();
  fController.panFinished();
  fPanRenders += fView.renderCount();
  // Paint times stop here, but fMeasuring stays on, so the gaps of the main thread are followed
  // through the zooms as well.
  fMeasureFrames = false;
  fPhase = Phase::kWheel;
}

void ImageRun::nextWheel() {
  if (fWheelIndex < fOptions.wheel.size()) {
    float mag = 0;
    ViewToolRun::ParseZoom(fOptions.wheel[fWheelIndex++], &mag);
    // Needed for a run without a pan, where poll has not switched it on.
    fMeasuring = true;
    // Taken before the zoom is asked for, so the time includes the animation as well as the wait
    // for a sharp level.
    fWheelNs = fClock.nsecsElapsed();
    fController.zoomToMag(mag, true);
    return;
  }
  fMeasuring = false;
  // The peer only repeats the pan, so without one the run ends here.
  if (!fOptions.pan.isNull()) return runPeer();
  finish(0, QString());
}

void ImageRun::runPeer() {
  fPhase = Phase::kPeer;
  // Otherwise poll would keep asking the view to repaint while the peer is being timed.
  fPoll.stop();
  if (fPanCenters.empty()) return finish(1, QStringLiteral("the pan moved nothing"));
  // The level the view drew last, as the peer's picture.
  const float mag = fController.effectiveMag();
  QVCoreStackCreateImageParams params(QStringLiteral("peer"), mag);
  QVCoreImage* level = nullptr;
  if (fProvider->createImage(params, level) || !level) return finish(1, QStringLiteral("no level for the peer"));
  QVRef<QVCoreImage> held(level);
  QImage picture;
  if (QVPreviewPicture::fromImage(level->image(), &picture)) return finish(1, QStringLiteral("no peer picture"));
  // Converted once, outside the timed paints, to a format that Qt's raster painter handles well.
  picture = picture.convertToFormat(QImage::Format_RGB32);
  auto* peer = new PeerWidget(picture, fController.photoSize());
  peer->resize(fView.size());
  peer->mag = mag;
  peer->times = &fPeerFrames;
  // The places the view's pan drew, one a step, in the same order: the same tiles drawn (a held
  // step of the view drew nothing, so the peer has no step for it).
  const std::vector<QPointF> centers = fPanCenters;
  peer->center = centers.front();
  peer->show();
  // A child of the peer, so deleting the widget deletes the timer too.
  auto* steps = new QTimer(peer);
  steps->setInterval(8);
  steps->setTimerType(Qt::PreciseTimer);
  auto done = std::make_shared<size_t>(0);
  connect(steps, &QTimer::timeout, this, [=, this]() mutable {
    // One place per tick: three centres take three ticks, and the third stops the timer. update
    // only schedules a paint, and Qt may merge several, so there can be fewer frames than places.
    peer->center = centers[*done];
    peer->update();
    if (++*done < centers.size()) return;
    steps->stop();
    // The wait lets the last scheduled paint arrive. Recording is then switched off before the
    // report, since deleteLater leaves the widget alive until control is back in the event loop.
    QTimer::singleShot(50, this, [this, peer] {
      peer->times = nullptr;
      peer->deleteLater();
      finish(0, QString());
    });
  });
  steps->start();
}

void ImageRun::finish(int code, const QString& error) {
  // The first call wins: a timeout that fires after the end, or an error after a timeout, prints
  // no second line and does not change the exit code.
  if (fPhase == Phase::kDone) return;
  fPhase = Phase::kDone;
  fPoll.stop();
  fStep.stop();
  fHeartbeat.stop();
  fTimeout.stop();
  fExitCode = code;
  if (code) {
    ImagePrintLine(QJsonObject{{"error", error}, {"code", code}});
  } else {
    const QSizeF photo = fController.photoSize();
    const QRectF rect = fView.photoRect();
    const QPointF center = fController.effectiveCenterRI();
    // Without a pan the steps, frames, peer frames and pan renders are all 0, while the longest
    // gap can still come from the zooms.
    ImagePrintLine(QJsonObject{
        {"image", QJsonArray{photo.width(), photo.height()}},
        {"magnification", fView.magnification()},
        {"fit", fController.calcFitMag()},
        {"level", QJsonArray{fView.lastLevelSize().width(), fView.lastLevelSize().height()}},
        {"photo_rect", QJsonArray{rect.x(), rect.y(), rect.width(), rect.height()}},
        {"generation", double(fView.paintedGeneration())},
        {"steps", fStepsDone},
        {"center", QJsonArray{center.x(), center.y()}},
        {"frames", int(fFrames.size())},
        {"frame_p50_ms", zelktools::Percentile(fFrames, 0.5)},
        {"frame_p99_ms", zelktools::Percentile(fFrames, 0.99)},
        {"frame_max_ms", zelktools::Percentile(fFrames, 1.0)},
        {"peer_frames", int(fPeerFrames.size())},
        {"peer_p50_ms", zelktools::Percentile(fPeerFrames, 0.5)},
        {"peer_p99_ms", zelktools::Percentile(fPeerFrames, 0.99)},
        {"pan_renders", fPanRenders},
        {"gap_max_ms", fGapMaxMs},
        {"wheel_ms",
         [this] {
           QJsonArray a;
           for (double ms : fWheelMs) a.append(ms);
           return a;
         }()},
    });
  }
  // Makes exec in Main return this code. It needs a running event loop, which holds because finish
  // is reached only from timers and the queued documentReady.
  QApplication::exit(code);
}
