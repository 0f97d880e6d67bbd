// The image view: its controller, the requests to the provider and the frames they bring.
#include "QVCoreView.h"

#include <QElapsedTimer>
#include <QEvent>
#include <QMetaObject>
#include <QScopeGuard>

#include <atomic>

#include "QVCoreImage.h"
#include "QVCoreStackCreateImageParams.h"
#include "QVCoreStackSoftProof.h"
#include "QVCoreViewController.h"
#include "QVCoreViewUpdateInfo.h"
#include "QVLog.h"
#include "QVPreviewPicture.h"
#include "masks/QVCoreViewMaskWorker.h"
#include "render/QVCoreViewDisplayCube.h"
#include "render/QVCoreViewFrame.h"
#include "render/QVCoreViewFrameQueue.h"

bool QVPreviewIsIntelVideo() { return false; }

namespace {
QString NextRequestName() {
  static std::atomic<uint64_t> views{0};
  return QStringLiteral("view %1").arg(++views);
}
}  // namespace

QVCoreView::QVCoreView(QWidget* parent)
    : QWidget(parent), fQueue(std::make_shared<QVCoreViewFrameQueue>(this)), fRequestName(NextRequestName()) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  setMinimumSize(16, 16);
  setFocusPolicy(Qt::StrongFocus);
  setMouseTracking(true);
  fDisplayFrame.setSingleShot(true);
  fDisplayFrame.setTimerType(Qt::PreciseTimer);
  connect(&fDisplayFrame, &QTimer::timeout, this, [this] {
    update(fHeldRegion);
    fHeldRegion = QRegion();
  });
}

QVCoreView::~QVCoreView() {
  fMasks.reset();
  fPictures.reset();
  dropUpdates();
  fQueue->detach();
  if (fController) fController->setView(nullptr);
}

int QVCoreView::setup() { return 0; }

void QVCoreView::setBackgroundColor(const QColor& color) {
  if (!color.isValid() || color == fBackground) return;
  fBackground = color;
  update();
}

QVCoreViewController* QVCoreView::controller() const { return fController; }

void QVCoreView::setController(QVCoreViewController* controller) {
  if (controller == fController) return;
  fController = controller;
  providerChanged();
}

float QVCoreView::magnification() const { return fController ? fController->effectiveMag() : 0.0f; }

int QVCoreView::renderCount() const { return fQueue->prepared(); }

void QVCoreView::setRenderHook(RenderHook hook) { fQueue->setHook(std::move(hook)); }

void QVCoreView::setDisplayProfileName(const QString& name) {
  if (name == fDisplayProfileName) return;
  fDisplayProfileName = name;
  scheduleRequest(true);
}

void QVCoreView::providerChanged() {
  fFrame.reset();
  fAskedJob.reset();
  fPaintedGeneration = 0;
  fTracedGeneration = 0;
  fTraced = false;
  fPlaced = false;
  scheduleRequest(false);
}

void QVCoreView::setNeedsDisplay(bool needsDisplay) {
  if (!needsDisplay) return;
  if (fController) fController->refreshPhotoSize();
  scheduleRequest(false);
}

void QVCoreView::updateRender() {
  if (fController) fController->refreshPhotoSize();
  scheduleRequest(true);
}

void QVCoreView::scheduleRequest(bool force, bool repaint) {
  fForce = fForce || force;
  // A change asked for from outside (not the provider's ready call): the frames made from now on
  // answer it.
  if (repaint) fChangeNs = nowNs();
  // The request goes out before the repaint: the provider starts its render while the last frame
  // is drawn again.
  if (!fRequestPosted) {
    fRequestPosted = true;
    QMetaObject::invokeMethod(this, "issueRequest", Qt::QueuedConnection);
  } else if (fRequestAfterPaint) {
    postRequestAfterPaint();  // another change: it goes out now
  }
  if (repaint) {
    fInputPaintAsked = true;
    update();
  }
}

void QVCoreView::providerImageReady() {
  fQueue->readyHandled();
  // Image layers draw what their providers hold at the next paint.
  if (fController && !fController->imageLayers().isEmpty()) update();
  // Nothing on the screen changes until the new image's frame arrives.
  scheduleRequest(false, false);
}

void QVCoreView::issueRequest() {
  fRequestPosted = false;
  // Paint requests end at a paint: one that came while this request was posted finds the frame
  // not yet current, and a request that changes nothing on the screen paints nothing by itself.
  const auto paintForWaitingUpdates = qScopeGuard([this] {
    // A frame on its way ends them with its own paint.
    if (!fUpdates.empty() && !fAskedJob && !fProviderBusy) update();
  });
  const bool force = fForce;
  fForce = false;
  fProviderBusy = false;
  if (!fActive) return;
  QVCoreViewController* controller = fController;
  QVCoreViewDataProvider* provider = controller ? controller->dataProvider() : nullptr;
  if (!provider) return;
  const QVCoreViewController::Placement p = controller->placement();
  if (p.size.isEmpty() || p.view.isEmpty()) return;
  // The part of the photo in view, in its pixels at the magnification drawn.
  const QRect whole(0, 0, int(p.size.width()), int(p.size.height()));
  const QRect visible = QRectF(-p.origin, p.view).toAlignedRect().intersected(whole);
  if (visible.isEmpty()) return;

  QVCoreViewColor color;
  color.display = fDisplayProfileName;
  if (QVCoreStackSoftProof* proof = controller->softProof()) {
    color.proof = proof->profileName();
    color.proofIntent = proof->intent();
    color.simulatePaperAndInk = proof->simulatePaperAndInk();
    color.gamutCheck = proof->gamutCheck();
  }
  // The request names its view (a provider keeps each view's renders apart); the render id,
  // which caches key on, stays the same for every view.
  QVCoreStackCreateImageParams params(fRequestName, p.mag);
  params.setRenderID(QStringLiteral("view"));
  if (visible != whole) params.region = {visible.x(), visible.y(), visible.width(), visible.height()};
  if (color.proof.isEmpty()) {
    // Rendered straight into the display's colours; a soft proof takes the view's own transform.
    QVColorProfileRef display = QVCoreViewDisplayCube::createDisplayProfile(color);
    params.displayProfileName = QVCoreViewDisplayCube::displayNameOf(display);
    params.applyDisplayProfile = !params.displayProfileName.isEmpty();
    if (display) QVColorProfileRelease(display);
  }
  QVCoreImage* answered = nullptr;
  const int err = askProvider(provider, params, answered);
  if (err == kQVResultInUse) {
    fProviderBusy = true;  // rendering: its ready call brings the image
    return;
  }
  if (err) {  // the provider logged it; the frame drawn stays
    endUnansweredUpdates();
    return;
  }
  QVRef<QVCoreImage> image(answered);
  if (!image || image->isEmpty() || image->width() <= 0 || image->height() <= 0) {
    // Nothing to show: the background.
    fFrame.reset();
    fAskedJob.reset();
    update();
    return;
  }
  if (!QVPreviewPicture::withinPixelLimit(image->width(), image->height())) {
    QV_LOG_EVENT(kQVResultNotCreated);
    endUnansweredUpdates();
    return;
  }
  QVCoreViewFrameJob job;
  job.epoch = controller->providerEpoch();
  job.image = image;
  job.mag = p.mag;
  job.region = visible;
  job.color = color;
  job.askedNs = fChangeNs;
  // The frame drawn, or the one being made, is this one already, or shows all of this one.
  if (!force && ((fFrame && (fFrame->sameAs(job) || fFrame->holds(job, visible))) ||
                 (fAskedJob && (fAskedJob->sameAs(job) || fAskedJob->holds(job, visible)))))
    return;
  // During a pan a frame that copies the image's rows takes a margin around the view: the steps
  // then move the frame on the screen without a new one each (nor a worker woken beside their
  // paints) until the view nears its edge.
  if (controller->panning() && !controller->showClipping() && !controller->showFocusPeaking() &&
      QVCoreViewFrame::copiesRows(*image.get(), p.mag)) {
    const int mx = int(p.view.width()) / 4, my = int(p.view.height()) / 4;
    const QRect grown = visible.adjusted(-mx, -my, mx, my).intersected(whole);
    const QRect held = QVCoreViewFrame::coveredPart(*image.get(), p.mag, grown).translated(grown.topLeft());
    if (held.contains(visible)) job.region = held;
  }
  job.serial = ++fSerial;
  fAskedJob = std::make_shared<QVCoreViewFrame>();
  fAskedJob->source = job.image;
  fAskedJob->pixels = image->image();
  fAskedJob->extent = image->extent();
  fAskedJob->scale = image->scale();
  fAskedJob->mag = job.mag;
  fAskedJob->region = job.region;
  fAskedJob->covered = QVCoreViewFrame::coveredPart(*image.get(), job.mag, job.region);
  fAskedJob->color = job.color;
  fAskedJob->epoch = job.epoch;
  fAskedJob->generation = image->generation();
  fQueue->push(std::move(job));
}

int QVCoreView::askProvider(QVCoreViewDataProvider* provider, QVCoreStackCreateImageParams& params,
                            QVCoreImage*& answered) {
  // A provider still rendering calls back from its worker: the view asks again then.
  std::weak_ptr<QVCoreViewFrameQueue> queue = fQueue;
  params.ready = [queue] {
    if (auto q = queue.lock()) q->providerReady();
  };
  QVCoreViewDataProvider::CheapCall cheap;
  return provider->createImage(params, answered);
}

void QVCoreView::frameReady() {
  bool changed = false, failed = false;
  const std::shared_ptr<QVCoreViewFrame> before = fFrame;
  for (QVCoreViewFrameQueue::Result& result : fQueue->take()) {
    // A frame of an older provider is never drawn.
    if (!fController || result.epoch != fController->providerEpoch()) continue;
    if (result.serial != fSerial) {
      // One a newer request overtook is drawn only when it shows the same image at the
      // magnification asked now and is newer than the one drawn: a pan's frames, each overtaken
      // by the next step, would otherwise never reach the screen while the pan lasts.
      const QVCoreViewFrame* made = result.frame.get();
      if (!made || !fAskedJob || made->mag != fAskedJob->mag || made->pixels != fAskedJob->pixels ||
          made->generation != fAskedJob->generation || !(made->color == fAskedJob->color) ||
          (fFrame && made->serial <= fFrame->serial))
        continue;
    } else {
      fAskedJob.reset();
    }
    if (!result.frame) {  // failed: the frame drawn stays
      failed = true;
      continue;
    }
    if (fFrame && fFrame->epoch == result.frame->epoch && result.frame->generation < fFrame->generation) continue;
    // Drawn one to one at this ratio; another ratio draws it scaled until the next frame.
    result.frame->image.setDevicePixelRatio(fController->placement().dpr);
    fFrame = std::move(result.frame);
    changed = true;
  }
  if (changed) {
    paintArrivedFrame(before);
  } else if (failed) {
    endUnansweredUpdates();
  } else {
    // Nothing new to draw (an overtaken frame, the last one of a busy queue): requests the frame
    // on the screen answers end now, for no paint may come to end them.
    finishUpdates();
  }
}

void QVCoreView::endUnansweredUpdates() {
  // The frame asked for will not come: what the screen shows answers the requests or they drop.
  if (drawnIsCurrent())
    finishUpdates();
  else if (!fRequestPosted && !fAskedJob)
    dropUpdates();
}

bool QVCoreView::frameIsCurrent() const {
  if (!fFrame || fRequestPosted || fAskedJob || !fController) return false;
  const QVCoreViewController::Placement p = fController->placement();
  if (fFrame->mag != p.mag || fFrame->epoch != fController->providerEpoch()) return false;
  const QRect whole(0, 0, int(p.size.width()), int(p.size.height()));
  const QRect visible = QRectF(-p.origin, p.view).toAlignedRect().intersected(whole);
  // Made for this view, or larger (a pan's) with all of it covered.
  return fFrame->region == visible ||
         (!visible.isEmpty() && fFrame->covered.translated(fFrame->region.topLeft()).contains(visible));
}

QRectF QVCoreView::photoRect() const { return fController ? fController->photoRectInView() : QRectF(); }

void QVCoreView::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  if (fController) fController->viewGeometryChanged();
  emit resized(size());
}

void QVCoreView::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::ScreenChangeInternal) {
    if (fController) fController->viewGeometryChanged();
  }
}

void QVCoreView::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  scheduleRequest(false);
}
