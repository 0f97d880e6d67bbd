// The image view's paint: the background, the frame where the photo lies now, the image layers and
// their overlays, the mask, the tool layers, the paint seams, the requests a paint answers and the
// start-up trace of each new generation drawn.
#include <QElapsedTimer>
#include <QPaintEvent>
#include <QPainter>
#include <QRegion>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <utility>

#include "QVCoreView.h"
#include "QVCoreViewController.h"
#include "QVCoreViewLayer.h"
#include "masks/QVCoreViewMaskWorker.h"
#include "render/QVCoreViewFrame.h"
#include "render/QVCoreViewFrameQueue.h"

namespace {
// Read at each new generation drawn (a few a second at most), so a tool may turn it on late.
bool TraceOn() {
  const QByteArray value = qgetenv("ZELK_STARTUP_TRACE");
  return !value.isEmpty() && value != "0";
}
}  // namespace

qint64 QVCoreView::nowNs() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

void QVCoreView::paintEvent(QPaintEvent* event) {
  QElapsedTimer clock;
  clock.start();
  const qint64 startNs = nowNs();
  if (fFrameGapHook && fLastPaintNs > 0) fFrameGapHook(double(startNs - fLastPaintNs) / 1e6);
  fLastPaintNs = startNs;
  fInputPaintAsked = false;
  fFrameExtendsPainted = false;
  // What an arrived frame waits to paint and this paint covers needs no paint of its own.
  if (!fHeldRegion.isEmpty()) {
    fHeldRegion = fHeldRegion.subtracted(event->region());
    if (fHeldRegion.isEmpty()) fDisplayFrame.stop();
  }
  {
    QPainter painter(this);
    // The background, less what the image layers paint over opaquely (a whole view's fill each
    // frame otherwise).
    const QRegion opaque = fActive ? opaqueImageLayers() : QRegion();
    if (opaque.isEmpty()) {
      for (const QRect& r : event->region()) painter.fillRect(r, fBackground);
    } else {
      for (const QRect& r : event->region().subtracted(opaque)) painter.fillRect(r, fBackground);
    }
    if (fActive) {
      paintFrame(painter, event->region());
      paintImageLayers(painter);
      paintMask(painter);
      paintLayers(painter);
    }
  }
  ++fPaintCount;
  for (const QRect& r : event->region()) fPaintedPoints += int64_t(r.width()) * r.height();
  frameOnScreen();
  if (fFrameTimeHook) fFrameTimeHook(double(clock.nsecsElapsed()) / 1e6);
  postRequestAfterPaint();
  // Requests answered by what was just drawn end now (a callback may change the view).
  finishUpdates();
}

void QVCoreView::frameOnScreen() {
  if (!fFrame || fFrame == fPaintedFrame) return;
  // The frame drawn before is freed by a frame worker (a pan lets one go each step).
  std::shared_ptr<QVCoreViewFrame> before = std::exchange(fPaintedFrame, fFrame);
  if (before && before.use_count() == 1) fQueue->retire(std::move(before));
  fLastLevelSize = fFrame->levelSize;
  fLastLevelScale = fFrame->scale;
  fPaintedGeneration = fFrame->generation;
  if (!fTraced || fFrame->generation > fTracedGeneration) {
    fTraced = true;
    fTracedGeneration = fFrame->generation;
    if (TraceOn()) traceFrame(*fFrame, nowNs());
  }
  emit framePainted(fPaintedGeneration);
}

void QVCoreView::paintMask(QPainter& painter) {
  if (!fController || !fFrame || fFrame->epoch != fController->providerEpoch()) return;
  const QVCoreViewMaskWorker::Kind kind = fController->showClipping()       ? QVCoreViewMaskWorker::Kind::kClipping
                                          : fController->showFocusPeaking() ? QVCoreViewMaskWorker::Kind::kFocusPeaking
                                                                            : QVCoreViewMaskWorker::Kind::kNone;
  if (kind == QVCoreViewMaskWorker::Kind::kNone) return;
  if (!fMasks) fMasks = std::make_shared<QVCoreViewMaskWorker>(this);
  // Only a mask already made for this very frame is drawn; the worker brings the rest.
  const QImage mask = fMasks->maskFor(fFrame->image, kind);
  if (mask.isNull() || mask.size() != fFrame->image.size() || fFrame->mag != fController->placement().mag) return;
  const QVCoreViewController::Placement p = fController->placement();
  const QRect& covered = fFrame->covered;
  const QPointF at(p.origin.x() + fFrame->region.x() + covered.x(), p.origin.y() + fFrame->region.y() + covered.y());
  painter.save();
  painter.setClipRect(QRectF(p.origin / p.dpr, p.size / p.dpr));
  painter.drawImage(QRectF(at / p.dpr, QSizeF(covered.size()) / p.dpr), mask, QRectF(covered));
  painter.restore();
}

void QVCoreView::maskReady() { update(); }

void QVCoreView::paintFrame(QPainter& painter, const QRegion& exposed) {
  if (!fFrame || !fController || fFrame->epoch != fController->providerEpoch()) return;
  const QVCoreViewController::Placement p = fController->placement();
  if (p.size.isEmpty() || !(fFrame->mag > 0)) return;
  const QVCoreViewFrame& frame = *fFrame;
  // Frame pixel f lies at origin + (region origin + f) * k on the view, in device pixels.
  const double k = double(p.mag) / double(frame.mag);
  const QRect& covered = frame.covered;
  const QRectF device(p.origin.x() + (frame.region.x() + covered.x()) * k,
                      p.origin.y() + (frame.region.y() + covered.y()) * k, covered.width() * k, covered.height() * k);
  painter.save();
  painter.setClipRect(QRectF(p.origin / p.dpr, p.size / p.dpr));
  const bool oneToOne = k == 1.0 && frame.image.devicePixelRatio() == p.dpr && device.x() == std::floor(device.x()) &&
                        device.y() == std::floor(device.y());
  if (oneToOne) {
    // Only the exposed parts.
    const QRectF drawn(device.topLeft() / p.dpr, device.size() / p.dpr);
    for (const QRect& r : exposed) {
      const QRectF part = drawn.intersected(QRectF(r));
      if (part.isEmpty()) continue;
      const QRectF source((part.topLeft() - drawn.topLeft()) * p.dpr + QPointF(covered.topLeft()), part.size() * p.dpr);
      painter.drawImage(part, frame.image, source);
    }
  } else {
    // A stand-in while the frame of this magnification is made.
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRectF(device.topLeft() / p.dpr, device.size() / p.dpr), frame.image, QRectF(covered));
  }
  painter.restore();
}

void QVCoreView::paintLayers(QPainter& painter) {
  if (!fController) return;
  fController->paintMarks(painter);
  QVCoreImage* under = fFrame ? fFrame->source.get() : nullptr;
  for (QVCoreViewLayer* layer : fController->toolLayers())
    if (layer->visible()) layer->draw(painter, under);
}

void QVCoreView::traceFrame(const QVCoreViewFrame& frame, qint64 now) {
  // The newest control input the frame's render contained, timed from that input; else from
  // the change the view asked for.
  const uint64_t input = frame.source ? frame.source->inputSerial() : 0;
  const qint64 from = input && frame.source->inputNs() > 0 ? frame.source->inputNs() : frame.askedNs;
  const double ms = from > 0 ? double(now - from) / 1e6 : 0.0;
  const QRectF local = photoRect();
  const QPoint global = mapToGlobal(local.topLeft().toPoint());
  std::fprintf(stderr, "view: painted generation %llu input %llu %.1f ms rect %d %d %d %d\n",
               static_cast<unsigned long long>(frame.generation), static_cast<unsigned long long>(input), ms,
               global.x(), global.y(), int(std::lround(local.width())), int(std::lround(local.height())));
  std::fflush(stderr);
}
