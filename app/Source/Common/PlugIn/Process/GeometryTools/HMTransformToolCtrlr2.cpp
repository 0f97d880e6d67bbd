// The transform tool: its binding to a layer, its drag and keys, its outline, bar and step.
#include "HMTransformToolCtrlr2.h"

#include <QCoreApplication>
#include <QCursor>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPen>
#include <QToolButton>

#include <cmath>

#include "HMPlaceTrace.h"
#include "HMToolLayerPlace.h"
#include "HMUtils.h"
#include "PCStackCtrlr.h"
#include "QVCoreStackDocCtrlr.h"
#include "QVCoreStackLayer.h"
#include "QVCoreView.h"
#include "QVCoreViewController.h"
#include "QVCoreViewOverlayTool.h"
#include "ZarvoButton.h"
#include "ZarvoToolOptionsBar.h"

const char* const HMTransformToolCtrlr2::kLayerName = "Transform Tool";

namespace {
constexpr double kTransformRadiansPerDegree = 3.14159265358979323846 / 180.0;

QString TransformTr(const char* text) { return QCoreApplication::translate("HMTransformToolCtrlr2", text); }
}  // namespace

HMTransformToolCtrlr2::HMTransformToolCtrlr2() : fOverlay(new QVCoreViewOverlayTool()) {
  fOverlay->setVisible(false);
  fOverlay->setEnabled(false);  // its event filter takes the preview's mouse, not the view
  fOverlay->setDrawCB([this](QVCoreViewOverlayTool*, QPainter& painter) { draw(painter); });
  makeBar();
}

HMTransformToolCtrlr2::~HMTransformToolCtrlr2() {
  bind(nullptr, nullptr);
  attach(nullptr);
  fOverlay->setDrawCB({});
  if (fBar && !fBar->parent()) delete fBar.data();
}

void HMTransformToolCtrlr2::attach(QVCoreViewController* controller) {
  HMPlaceToolLayer(fController, fView, controller, fOverlay.get(), kLayerName, this);
}

void HMTransformToolCtrlr2::bind(QVCoreStackDocCtrlr* doc, QVCoreStackLayer* layer) {
  if (doc == fDoc && layer == fLayer) return;
  // A change of the layer before is its own step.
  if (valid()) apply();
  fPressed = false;
  if (!doc || !layer) doc = nullptr, layer = nullptr;
  if (layer) layer->AddRef();
  if (doc) doc->AddRef();
  if (fLayer) fLayer->Release();
  if (fDoc) fDoc->Release();
  fDoc = doc;
  fLayer = layer;
  fSaved = transform();
  fOverlay->setVisible(valid());
  if (fBarControls) fBarControls->setVisible(valid());
  if (fView) {
    if (valid())
      fView->setCursor(Qt::SizeAllCursor);
    else
      fView->unsetCursor();
  }
  updateView();
  if (valid()) trace("begin");
}

QVOrientation HMTransformToolCtrlr2::transform() const { return valid() ? fLayer->transform() : kIdentity; }

void HMTransformToolCtrlr2::setTransform(const QVOrientation& transform) {
  if (!valid()) return;
  fLayer->setTransform(transform);
  fDoc->layerPropertiesChanged(fLayer, !fPressed);
  updateView();
}

bool HMTransformToolCtrlr2::sameTransform(const QVOrientation& a, const QVOrientation& b) {
  return a.translationX == b.translationX && a.translationY == b.translationY && a.scaleX == b.scaleX &&
         a.scaleY == b.scaleY && a.centerX == b.centerX && a.centerY == b.centerY && a.angle == b.angle;
}

bool HMTransformToolCtrlr2::hasTransformChanged() const { return valid() && !sameTransform(transform(), fSaved); }

void HMTransformToolCtrlr2::apply() {
  if (!hasTransformChanged()) return;
  const QVOrientation before = fSaved;
  fSaved = transform();
  trace("applied");
  emit transformApplied(fLayer, before, fSaved);
}

void HMTransformToolCtrlr2::cancel() {
  if (!valid()) return;
  fPressed = false;
  setTransform(fSaved);
  trace("cancelled");
}

void HMTransformToolCtrlr2::flipHorizontal() {
  QVOrientation t = transform();
  t.scaleX = -t.scaleX;
  setTransform(t);
  trace("flipped");
}

void HMTransformToolCtrlr2::flipVertical() {
  QVOrientation t = transform();
  t.scaleY = -t.scaleY;
  setTransform(t);
  trace("flipped");
}

void HMTransformToolCtrlr2::nudge(QPointF by) {
  QVOrientation t = transform();
  t.translationX = float(t.translationX + by.x());
  t.translationY = float(t.translationY + by.y());
  setTransform(t);
  trace("moved");
}

void HMTransformToolCtrlr2::turn(float degrees) {
  QVOrientation t = transform();
  t.angle += degrees;
  setTransform(t);
  trace("turned");
}

bool HMTransformToolCtrlr2::mousePress(QPointF local) {
  if (!valid() || !fController) return false;
  if (fView) fView->setFocus(Qt::MouseFocusReason);  // the arrows and Return are the tool's then
  fPressed = true;
  fPressWorld = fController->localToWorld100(local);
  fPressTransform = transform();
  return true;
}

bool HMTransformToolCtrlr2::mouseMove(QPointF local) {
  if (!fPressed || !valid() || !fController) return false;
  const QPointF by = fController->localToWorld100(local) - fPressWorld;
  QVOrientation t = fPressTransform;
  t.translationX = float(t.translationX + by.x());
  t.translationY = float(t.translationY + by.y());
  setTransform(t);
  return true;
}

bool HMTransformToolCtrlr2::mouseRelease(QPointF local) {
  if (!fPressed) return false;
  mouseMove(local);
  fPressed = false;
  // The last step rendered in full.
  setTransform(transform());
  trace("moved");
  return true;
}

bool HMTransformToolCtrlr2::eventFilter(QObject* watched, QEvent* event) {
  if (watched != fView.data() || !valid()) return QObject::eventFilter(watched, event);
  const QEvent::Type type = event->type();
  if (type == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
    // An arrow moves the layer a view point: a pixel of the screen at any magnification.
    double step = 1.0;
    if (fController) {
      const QPointF a = fController->localToWorld100(QPointF(0, 0)), b = fController->localToWorld100(QPointF(1, 0));
      const double across = std::hypot(b.x() - a.x(), b.y() - a.y());
      if (across > 0) step = across;
    }
    switch (key->key()) {
      case Qt::Key_Escape:
        cancel();
        return true;
      case Qt::Key_Return:
      case Qt::Key_Enter:
        apply();
        return true;
      case Qt::Key_Left:
      case Qt::Key_Right: {
        const double sign = key->key() == Qt::Key_Left ? -1.0 : 1.0;
        if (modifiers == Qt::AltModifier)
          turn(float(sign));
        else if (modifiers == Qt::NoModifier)
          nudge(QPointF(sign * step, 0));
        else
          return false;
        return true;
      }
      case Qt::Key_Up:
      case Qt::Key_Down:
        if (modifiers != Qt::NoModifier) return false;
        nudge(QPointF(0, key->key() == Qt::Key_Up ? -step : step));
        return true;
      default:
        return false;
    }
  }
  if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove && type != QEvent::MouseButtonRelease)
    return QObject::eventFilter(watched, event);
  auto* mouse = static_cast<QMouseEvent*>(event);
  if (type == QEvent::MouseButtonPress) return mouse->button() == Qt::LeftButton && mousePress(mouse->position());
  if (type == QEvent::MouseButtonRelease) return mouse->button() == Qt::LeftButton && mouseRelease(mouse->position());
  return mouseMove(mouse->position());
}

QPolygonF HMTransformToolCtrlr2::outline() const {
  QPolygonF corners;
  if (!valid() || !fController || !fLayer->stackCtrlr()) return corners;
  const _QVRectF b = fLayer->stackCtrlr()->filteredImageRectAt100();
  const QVOrientation t = transform();
  // As the render places it: turned and scaled about its middle, then moved.
  const double cx = b.x + b.width / 2.0, cy = b.y + b.height / 2.0;
  const double a = double(t.angle) * kTransformRadiansPerDegree;
  const double l00 = t.scaleX * std::cos(a), l01 = -t.scaleY * std::sin(a);
  const double l10 = t.scaleX * std::sin(a), l11 = t.scaleY * std::cos(a);
  for (const QPointF p : {QPointF(b.x, b.y), QPointF(b.x + b.width, b.y), QPointF(b.x + b.width, b.y + b.height),
                          QPointF(b.x, b.y + b.height)}) {
    const double dx = p.x() - cx, dy = p.y() - cy;
    corners << fController->world100ToLocal(
        QPointF(cx + l00 * dx + l01 * dy + t.translationX, cy + l10 * dx + l11 * dy + t.translationY));
  }
  return corners;
}

void HMTransformToolCtrlr2::draw(QPainter& painter) const {
  const QPolygonF box = outline();
  if (box.size() != 4) return;
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, true);
  painter.setBrush(Qt::NoBrush);
  painter.setPen(QPen(QColor(0, 0, 0, 160), 3));
  painter.drawPolygon(box);
  painter.setPen(QPen(QColor(255, 255, 255, 235), 1));
  painter.drawPolygon(box);
  painter.restore();
}

void HMTransformToolCtrlr2::updateView() const {
  if (fView) fView->update();
}

ZarvoToolOptionsBar* HMTransformToolCtrlr2::optionsBar() const { return fBar.data(); }

void HMTransformToolCtrlr2::makeBar() {
  fBar = new ZarvoToolOptionsBar();
  fBar->setObjectName(QStringLiteral("P2tr"));
  auto* outer = new QHBoxLayout(fBar.data());
  outer->setContentsMargins(0, 0, 0, 0);
  fBarControls = new QWidget(fBar.data());
  outer->addWidget(fBarControls.data());
  auto* row = new QHBoxLayout(fBarControls.data());
  row->setContentsMargins(8, 2, 8, 2);
  const struct {
    const char* name;
    const char* text;
    const char* place;
    void (HMTransformToolCtrlr2::*act)();
  } flips[] = {{"transformFlipHorizontalButton", "Flip Horizontal", "edit: transform flip horizontal button",
                &HMTransformToolCtrlr2::flipHorizontal},
               {"transformFlipVerticalButton", "Flip Vertical", "edit: transform flip vertical button",
                &HMTransformToolCtrlr2::flipVertical}};
  for (const auto& flip : flips) {
    auto* button = new QToolButton(fBarControls.data());
    button->setObjectName(QLatin1String(flip.name));
    button->setText(TransformTr(flip.text));
    row->addWidget(button);
    HMPlaceTrace::watch(button, QLatin1String(flip.place));
    connect(button, &QToolButton::clicked, this, flip.act);
  }
  row->addStretch(1);
  auto* cancelButton = new ZarvoButton(fBarControls.data());
  cancelButton->setObjectName(QStringLiteral("transformCancelButton"));
  cancelButton->setText(TransformTr("Cancel"));
  row->addWidget(cancelButton);
  HMPlaceTrace::watch(cancelButton, QStringLiteral("edit: transform cancel button"));
  auto* applyButton = new ZarvoButton(fBarControls.data());
  applyButton->setObjectName(QStringLiteral("transformApplyButton"));
  applyButton->setText(TransformTr("Apply"));
  row->addWidget(applyButton);
  HMPlaceTrace::watch(applyButton, QStringLiteral("edit: transform apply button"));
  connect(cancelButton, &QPushButton::clicked, this, &HMTransformToolCtrlr2::cancel);
  connect(applyButton, &QPushButton::clicked, this, &HMTransformToolCtrlr2::apply);
  fBarControls->hide();
}

void HMTransformToolCtrlr2::trace(const char* what) const {
  if (!HMUtils::startupTraceEnabled()) return;
  const QVOrientation t = transform();
  QString line = QStringLiteral("edit: transform %1 %2 %3 angle %4 scale %5 %6")
                     .arg(QLatin1String(what))
                     .arg(double(t.translationX))
                     .arg(double(t.translationY))
                     .arg(double(t.angle))
                     .arg(double(t.scaleX))
                     .arg(double(t.scaleY));
  // The outline's first corner on the screen, where the preview shows it.
  const QPolygonF box = outline();
  if (box.size() == 4 && fView) {
    const QPoint corner = fView->mapToGlobal(box.first().toPoint());
    line += QStringLiteral(" screen %1 %2").arg(corner.x()).arg(corner.y());
  }
  HMUtils::extraLoggingForStartupCrash(line);
}
