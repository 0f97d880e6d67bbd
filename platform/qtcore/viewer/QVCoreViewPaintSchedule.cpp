// The image view's paint schedule: one paint per change of placement and per display frame, a
// pan by whole points painted at once from the frame on the screen (no frame asked for before
// it), and a frame that arrives painted with the next change's paint or at the next display frame.
#include <QMetaObject>
#include <QScreen>
#include <QTimer>

#include <algorithm>
#include <cmath>

#include "QVCoreView.h"
#include "QVCoreViewController.h"
#include "QVCoreViewLayer.h"
#include "render/QVCoreViewFrame.h"

namespace {
// The display frame's length (the screen's refresh; 60 Hz when it tells none).
qint64 DisplayFrameNs(const QScreen* screen) {
  const qreal hz = screen ? screen->refreshRate() : 0;
  return qint64(1e9 / std::clamp(hz > 1 ? hz : 60.0, 30.0, 240.0));
}

bool Whole(double v) { return v == std::floor(v); }

// Whether the screen shows the frame alone, fixed to the photo: no image layer, mask or mark and
// no tool layer that draws anything in view coordinates, the frame at its own magnification one
// device pixel to one.
bool FrameAlone(const QVCoreViewController* controller, const QVCoreViewFrame* frame, float mag, qreal dpr) {
  if (!controller || !frame || controller->viewFlag() || !controller->imageLayers().isEmpty() ||
      controller->showClipping() || controller->showFocusPeaking())
    return false;
  for (const QVCoreViewLayer* layer : controller->toolLayers())
    if (layer->visible() && !layer->drawsNothing()) return false;
  return frame->mag == mag && frame->image.devicePixelRatio() == dpr;
}
}  // namespace

void QVCoreView::placementChanged() {
  if (!fController) return scheduleRequest(false);
  const QVCoreViewController::Placement p = fController->placement();
  const uint64_t epoch = fController->providerEpoch();
  const bool sameScale = fPlaced && p.mag == fPlacedMag && p.size == fPlacedSize && p.view == fPlacedView &&
                         p.dpr == fPlacedDpr && epoch == fPlacedEpoch;
  // Nothing on the screen moves (a pan held at the photo's edge): nothing to draw or ask.
  if (sameScale && p.origin == fPlacedOrigin) return;
  const bool moved = sameScale && moveFrameFor(p.origin);
  fPlaced = true;
  fPlacedOrigin = p.origin;
  fPlacedSize = p.size;
  fPlacedView = p.view;
  fPlacedMag = p.mag;
  fPlacedDpr = p.dpr;
  fPlacedEpoch = epoch;
  if (!moved) return scheduleRequest(false);
  fChangeNs = nowNs();
  if (fRequestPosted) return;  // the request under way reads the newest placement
  fRequestPosted = true;
  fRequestAfterPaint = true;
  // Should no paint come (the window hidden meanwhile), the request goes out all the same.
  QTimer::singleShot(DisplayFrameNs(screen()) / 1000000 + 1, this, [this] { postRequestAfterPaint(); });
}

void QVCoreView::postRequestAfterPaint() {
  if (!fRequestAfterPaint) return;
  fRequestAfterPaint = false;
  QMetaObject::invokeMethod(this, "issueRequest", Qt::QueuedConnection);
}

bool QVCoreView::moveFrameFor(QPointF origin) {
  // The screen shows the frame (or the one it extends, and what it adds waits to be painted).
  if (!isVisible() || !fFrame || (fPaintedFrame != fFrame && !fFrameExtendsPainted)) return false;
  if (!FrameAlone(fController, fFrame.get(), fPlacedMag, fPlacedDpr)) return false;
  const QPointF d = (origin - fPlacedOrigin) / fPlacedDpr;  // points
  if (!Whole(d.x()) || !Whole(d.y()) || std::fabs(d.x()) >= width() || std::fabs(d.y()) >= height()) return false;
  // The whole view is painted again, what an arrived frame waits to add with it. Scrolling the
  // window and painting only what came into view paints less, but the window system's scroll
  // waits for the server: on a loaded machine a step took 2-8 ms against 0.4-0.6 painted whole,
  // and the first scroll after a whole paint 6 ms even when idle.
  fHeldRegion = QRegion();
  fDisplayFrame.stop();
  fInputPaintAsked = true;
  update();
  return true;
}

QRectF QVCoreView::frameRectInView(const QVCoreViewFrame& frame) const {
  const QVCoreViewController::Placement p = fController->placement();
  const double k = double(p.mag) / double(frame.mag);
  const QRectF device(p.origin.x() + (frame.region.x() + frame.covered.x()) * k,
                      p.origin.y() + (frame.region.y() + frame.covered.y()) * k, frame.covered.width() * k,
                      frame.covered.height() * k);
  return QRectF(device.topLeft() / p.dpr, device.size() / p.dpr).intersected(QRectF(p.origin / p.dpr, p.size / p.dpr));
}

bool QVCoreView::changedOnly(const QVCoreViewFrame& before, QRegion& region) const {
  const QVCoreViewFrame& now = *fFrame;
  const QVCoreViewController::Placement p = fController->placement();
  _QVRect changed{0, 0, 0, 0};
  // The provider's image tells where it differs from the one the frame drawn was made from; the
  // frames are of one placement, magnification and colours, drawn one to one.
  if (!now.source || !now.source->changedSince(before.generation, changed) || now.extent.x != before.extent.x ||
      now.extent.y != before.extent.y || now.extent.width != before.extent.width ||
      now.extent.height != before.extent.height || now.scale != before.scale || now.mag != before.mag ||
      now.mag != p.mag || now.region != before.region || now.covered != before.covered || !(now.color == before.color) ||
      now.image.devicePixelRatio() != p.dpr || before.image.devicePixelRatio() != p.dpr)
    return false;
  // Masks are made from the whole frame, and image layers draw from their own images.
  if (fController->viewFlag() || !fController->imageLayers().isEmpty() || fController->showClipping() ||
      fController->showFocusPeaking())
    return false;
  region = QRegion();
  if (changed.width <= 0 || changed.height <= 0) return true;
  // Image pixel i lies at (i + extent origin) * k - region origin in the frame; a resampled frame
  // pixel blends the image pixels around it, so the part grows by two each way.
  const double k = double(now.mag) / double(now.scale > 0 ? now.scale : 1.0f);
  const int margin = k == 1.0 ? 0 : 2;
  const QRect inFrame =
      QRect(QPoint(int(std::floor((changed.x + now.extent.x) * k)) - now.region.x() - margin,
                   int(std::floor((changed.y + now.extent.y) * k)) - now.region.y() - margin),
            QPoint(int(std::ceil((changed.x + changed.width + now.extent.x) * k)) - now.region.x() + margin - 1,
                   int(std::ceil((changed.y + changed.height + now.extent.y) * k)) - now.region.y() + margin - 1))
          .intersected(now.covered);
  if (inFrame.isEmpty()) return true;
  // Frame pixel f lies at origin + region origin + f on the view, in device pixels.
  const QRectF device(p.origin.x() + now.region.x() + inFrame.x(), p.origin.y() + now.region.y() + inFrame.y(),
                      inFrame.width(), inFrame.height());
  const QRectF points(device.topLeft() / p.dpr, device.size() / p.dpr);
  region = QRegion(points.intersected(frameRectInView(now)).toAlignedRect());
  return true;
}

void QVCoreView::paintArrivedFrame(const std::shared_ptr<QVCoreViewFrame>& before) {
  // What the screen shows: the frame before, or the one it extends with the rest waiting.
  const bool shown = fPaintedFrame == before || fFrameExtendsPainted;
  fFrameExtendsPainted = false;
  // The first frame of a photo, or one after another was drawn: at once.
  if (!fController || !before || before->epoch != fFrame->epoch || !shown) {
    fHeldRegion = QRegion();
    fDisplayFrame.stop();
    update();
    return;
  }
  const QVCoreViewController::Placement p = fController->placement();
  QRegion region(rect());
  // The same pixels of the same image at the same magnification, copied one to one: where the
  // frame drawn lies they are the same on the screen, so only the rest is painted.
  const QVCoreViewFrame& now = *fFrame;
  const bool extends = now.pixels == before->pixels && now.scale == before->scale && now.mag == now.scale &&
                       now.extent.x == before->extent.x && now.extent.y == before->extent.y &&
                       now.extent.width == before->extent.width && now.extent.height == before->extent.height &&
                       now.color == before->color && now.generation == before->generation &&
                       FrameAlone(fController, before.get(), p.mag, p.dpr) && now.image.devicePixelRatio() == p.dpr;
  if (extends) {
    const QRectF drawn = frameRectInView(*before);
    // Only whole points the frame drawn covers are left out.
    const QRect inner(QPoint(int(std::ceil(drawn.left())), int(std::ceil(drawn.top()))),
                      QPoint(int(std::floor(drawn.right())) - 1, int(std::floor(drawn.bottom())) - 1));
    region = QRegion(frameRectInView(now).toAlignedRect()).subtracted(QRegion(inner));
    fFrameExtendsPainted = true;
  } else if (!changedOnly(*before, region)) {
    region = QRegion(rect());
  }
  if (region.isEmpty()) {
    // The screen already shows the new frame's pixels: nothing to paint, and the requests it
    // answers end now (no paint may come to end them).
    if (!fInputPaintAsked) {
      frameOnScreen();
      finishUpdates();
    }
    return;
  }
  if (fInputPaintAsked) {  // the change's paint is on its way: it draws this too
    update(region);
    return;
  }
  fHeldRegion += region;
  const qint64 due = fLastPaintNs + DisplayFrameNs(screen()) - nowNs();
  if (due <= 0) {
    update(fHeldRegion);
    fHeldRegion = QRegion();
    fDisplayFrame.stop();
    return;
  }
  if (!fDisplayFrame.isActive()) fDisplayFrame.start(int((due + 999999) / 1000000));
}
