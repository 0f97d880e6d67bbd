// The pan tool's layer and drag.
#include "HMPanToolCtrlr2.h"

#include <QMouseEvent>

#include "KTZCursorChanger.h"
#include "QVCoreView.h"
#include "QVCoreViewController.h"
#include "QVCoreViewLayer.h"

// Moves the preview by left-button drags caught on a layer of its own. Init creates that layer
// after the base class has succeeded and routes its mouse and key callbacks here; a press starts
// the pan, moves pass on the distance since the last event, and a release finishes it. Enabling
// and showing the tool act on the layer.
HMPanToolCtrlr2::HMPanToolCtrlr2() { Clear(); }

HMPanToolCtrlr2::~HMPanToolCtrlr2() = default;

void HMPanToolCtrlr2::Clear() {
  SetSupportsSmartObject(true);
  fPanning = false;
  fCurrent = fLast = QPointF();
}

int HMPanToolCtrlr2::Init(KTZCursorChanger* cursorChanger, KTZHost* host, QVCoreViewController* controller) {
  const int code = KTZPanToolCtrlr::Init(cursorChanger, host, controller);
  // Without a view controller the base's code is returned and no layer is made, which is why the
  // methods below test layer() first.
  if (code != 0 || !controller) return code;
  QVRef<QVCoreViewLayer> layer(new QVCoreViewLayer());
  layer->setMouseCB([this](QVCoreViewLayer*, QVCoreViewLayer::Mouse kind, QMouseEvent* event) {
    return handleMouseEvent(int(kind), event);
  });
  layer->setKeyPressCB([this](QVCoreViewLayer*, QKeyEvent* event) { return handleKeyEvent(event); });
  // An empty frame covers the whole view, whatever its size later.
  setLayer(layer.get(), "Pan Tool");
  return code;
}

bool HMPanToolCtrlr2::IsEnabled() const { return layer() && layer()->enabled(); }

bool HMPanToolCtrlr2::IsVisible() const { return layer() && layer()->visible(); }

void HMPanToolCtrlr2::SetEnabled(bool enabled) {
  if (layer()) layer()->setEnabled(enabled);
}

void HMPanToolCtrlr2::SetVisible(bool visible) {
  if (layer()) layer()->setVisible(visible);
}

void HMPanToolCtrlr2::UpdateCursor() {
  if (cursorChanger()) cursorChanger()->setPanCursor();
}

bool HMPanToolCtrlr2::handleMouseEvent(int kind, QMouseEvent* event) {
  QVCoreViewController* controller = viewController();
  if (!controller) return false;
  // The view's panBy takes view points (it scales by the device pixel ratio itself).
  const QPointF at = event->position();
  switch (QVCoreViewLayer::Mouse(kind)) {
    case QVCoreViewLayer::Mouse::kPress:
      // Other buttons start no pan, but the event is still reported as taken.
      if (event->button() != Qt::LeftButton) break;
      fPanning = true;
      fLast = fCurrent = at;
      controller->panStarted();
      break;
    case QVCoreViewLayer::Mouse::kMove:
      if (!fPanning) break;
      fCurrent = at;
      // Only the distance since the last event is sent: moves from x 10 to 14 to 20 pan by 4 and
      // then 6.
      controller->panBy(fCurrent.x() - fLast.x(), fCurrent.y() - fLast.y());
      fLast = fCurrent;
      break;
    case QVCoreViewLayer::Mouse::kRelease:
      // A release without a pan must not report a finish that had no start.
      if (!fPanning) break;
      fPanning = false;
      controller->panFinished();
      break;
    case QVCoreViewLayer::Mouse::kDoubleClick:
      break;
  }
  UpdateCursor();
  return true;
}
