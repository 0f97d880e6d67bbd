// The face tool: its layer, the drag of a face's rectangle and the face it marks.
#include "HMFaceToolCtrlr2.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QPainter>
#include <QPushButton>
#include <QPen>

#include <algorithm>
#include <cmath>

#include "HMSettings.h"
#include "HMUtils.h"
#include "KTZCursorChanger.h"
#include "QVCoreStackBundle.h"
#include "QVCoreStackBundlePortrait.h"
#include "QVCoreStackItem.h"
#include "QVCoreView.h"
#include "QVCoreViewController.h"
#include "QVCoreViewOverlayTool.h"
#include "QVQtCF.h"
#include "ZarvoPortraitHUD.h"

const char* const HMFaceToolCtrlr2::kLayerName = "Face Tool";

HMFaceToolCtrlr2::HMFaceToolCtrlr2() : fLayer(new QVCoreViewOverlayTool()) {
  fLayer->setVisible(false);
  fLayer->setEnabled(false);  // the tool controller hands it the mouse, not the view
  fLayer->setDrawCB([this](QVCoreViewOverlayTool*, QPainter& painter) { draw(painter); });
}

HMFaceToolCtrlr2::~HMFaceToolCtrlr2() {
  attach(nullptr);
  fLayer->setDrawCB({});
  Clear();
}

void HMFaceToolCtrlr2::UpdateCursor() {
  if (KTZCursorChanger* changer = cursorChanger()) changer->setArrowCursor();
}

QVCoreViewController* HMFaceToolCtrlr2::attachedController() const { return fController.data(); }

ZarvoPortraitHUD* HMFaceToolCtrlr2::hud() const { return fHUD.data(); }

void HMFaceToolCtrlr2::OrderIn() {
  QWidget* view = fController ? fController->view() : nullptr;
  if (!fHUD && view) {
    fHUD = new ZarvoPortraitHUD(view->parentWidget() ? view->parentWidget() : view);
    // A place of 0 on either side was never set: the panel keeps its own.
    const QPoint at = HMSettings::sharedInstance()->getPortraitHUDPosition();
    if (at.x() != 0 && at.y() != 0) fHUD->move(at);
    connect(fHUD->doneButton(), &QPushButton::clicked, this, &HMFaceToolCtrlr2::onDoneButton);
    fHUD->enhanceTeethBox()->setChecked(true);
  }
  updateHUD();
}

void HMFaceToolCtrlr2::OrderOut() {
  if (fHUD) fHUD->hide();
}

void HMFaceToolCtrlr2::updateHUD() {
  if (!fHUD) return;
  auto tr = [](const char* text) { return QCoreApplication::translate("HMFaceToolCtrlr2", text); };
  auto param = [this](const char* key) {
    QVQtCF::Ref<CFStringRef> name(QVQtCF::createString(QString::fromLatin1(key)));
    return fFeature && fFeature->paramBool(name.get());
  };
  bool doneOn = false, doneShown = true, teeth = false, shown = true;
  if (fFace) {
    doneOn = true;
    fHUD->setText(tr("Please adjust the face box, so only the face is in the box"));
  } else if (fFeature && fEyes) {
    fHUD->setText(tr("Click on the center of each eye"));
    shown = !param("EyeEnhancerLeftEnabled") && !param("EyeEnhancerRightEnabled");
  } else if (fFeature) {
    doneShown = false;
    teeth = true;
    fHUD->setText(tr("Click on the corners of the mouth"));
    shown = !param("MouthEnhancerMouthEnabled");
  }
  fHUD->doneButton()->setEnabled(doneOn);
  fHUD->doneButton()->setVisible(doneShown);
  fHUD->enhanceTeethBox()->setVisible(teeth);
  fHUD->adjustSize();
  fHUD->setVisible(shown);
  if (shown) fHUD->raise();
  if (shown && HMUtils::startupTraceEnabled()) {
    // On the screen: the panel's rectangle and its Done button's middle.
    const QPoint at = fHUD->mapToGlobal(QPoint(0, 0));
    const QPoint done = fHUD->doneButton()->mapToGlobal(fHUD->doneButton()->rect().center());
    HMUtils::extraLoggingForStartupCrash(QStringLiteral("edit: face panel %1 %2 %3 %4 done %5 %6 %7")
                                             .arg(at.x())
                                             .arg(at.y())
                                             .arg(fHUD->width())
                                             .arg(fHUD->height())
                                             .arg(done.x())
                                             .arg(done.y())
                                             .arg(fHUD->text()));
  }
}

void HMFaceToolCtrlr2::onDoneButton() {
  if (!fFace) return;
  // The last thing done: the receiver ends the session, which clears this tool.
  emit doneAsked();
}

void HMFaceToolCtrlr2::attach(QVCoreViewController* controller) {
  if (controller == fController.data()) return;
  if (fController) fController->removeToolLayer(fLayer.get());
  fController = controller;
  fDragging = false;
  if (controller) controller->addToolLayer(fLayer.get(), kLayerName);
}

void HMFaceToolCtrlr2::setFace(QVCoreStackItem* skin) {
  if (skin) skin->AddRef();
  if (fFace) fFace->Release();
  fFace = skin;
  if (skin) setFeature(nullptr, false);
  updateHUD();
}

void HMFaceToolCtrlr2::setFeature(QVCoreStackItem* item, bool eyes) {
  if (item) item->AddRef();
  if (fFeature) fFeature->Release();
  fFeature = item;
  fEyes = eyes;
  if (item) setFace(nullptr);
  updateHUD();
}

void HMFaceToolCtrlr2::setEyes(QVCoreStackItem* eyes) { setFeature(eyes, true); }

void HMFaceToolCtrlr2::setMouth(QVCoreStackItem* mouth) { setFeature(mouth, false); }

const char* HMFaceToolCtrlr2::featureKeyAt(bool eyes, QPointF point, const QRectF& face) {
  if (face.isEmpty() || !face.contains(point)) return nullptr;
  if (!eyes) return "MouthEnhancerMouthEnabled";
  return point.x() < face.center().x() ? "EyeEnhancerLeftEnabled" : "EyeEnhancerRightEnabled";
}

bool HMFaceToolCtrlr2::placeFeature(QPointF local) {
  auto* portrait = dynamic_cast<QVCoreStackBundlePortrait*>(fTarget);
  if (!fController || !portrait || !fFeature) return false;
  const QPointF at = fController->localToWorld100(local);
  const char* key = featureKeyAt(fEyes, at, portrait->faceRect());
  if (!key) return true;  // off the face: nothing placed
  QVQtCF::Ref<CFStringRef> name(QVQtCF::createString(QString::fromLatin1(key)));
  fFeature->setParamBool(name.get(), true);
  if (!fEyes && fHUD) {
    // A mouth placed without Enhance Teeth is a closed one.
    QVQtCF::Ref<CFStringRef> closed(QVQtCF::createString(QStringLiteral("MouthEnhancerMouthClosed")));
    fFeature->setParamBool(closed.get(), !fHUD->enhanceTeethBox()->isChecked());
  }
  updateHUD();
  if (HMUtils::startupTraceEnabled())
    HMUtils::extraLoggingForStartupCrash(QStringLiteral("edit: face feature %1 %2 %3")
                                             .arg(QString::fromLatin1(key))
                                             .arg(qRound(at.x()))
                                             .arg(qRound(at.y())));
  // The last thing done: a receiver may end the session, which clears this tool.
  emit featuresAdded();
  return true;
}

void HMFaceToolCtrlr2::setTargetBundle(QVCoreStackBundle* bundle) {
  if (bundle) bundle->AddRef();
  if (fTarget) fTarget->Release();
  fTarget = bundle;
}

void HMFaceToolCtrlr2::Clear() {
  if (fHUD) {
    disconnect(fHUD->doneButton(), nullptr, this, nullptr);
    HMSettings::sharedInstance()->setPortraitHUDPosition(fHUD->pos());
    fHUD->hide();
    fHUD->deleteLater();
    fHUD = nullptr;
  }
  setFace(nullptr);
  setFeature(nullptr, false);
  setTargetBundle(nullptr);
  fDragging = false;
  fPlacing = false;
  fLayer->setVisible(false);
  redraw();
}

QRectF HMFaceToolCtrlr2::photoRect(QPointF a, QPointF b, QSizeF size) {
  const QRectF drag = QRectF(a, b).normalized();
  const QRectF photo(QPointF(0, 0), size);
  const QRectF on = drag.intersected(photo);
  if (on.width() < 1.0 || on.height() < 1.0) return {};
  return on;
}

bool HMFaceToolCtrlr2::mousePress(QPointF local) {
  if (!fController || !fTarget || fController->photoSize().isEmpty()) return false;
  // Placing a feature is a click: it happens on the release.
  if (fFeature) {
    fFrom = fTo = local;
    fPlacing = true;
    return true;
  }
  fDragging = true;
  fFrom = fTo = local;
  fLayer->setVisible(true);
  redraw();
  return true;
}

bool HMFaceToolCtrlr2::mouseMove(QPointF local) {
  if (fPlacing) return true;
  if (!fDragging) return false;
  fTo = local;
  redraw();
  return true;
}

bool HMFaceToolCtrlr2::mouseRelease(QPointF local) {
  if (fPlacing) {
    fPlacing = false;
    return placeFeature(local);
  }
  if (!fDragging) return false;
  fDragging = false;
  fTo = local;
  fLayer->setVisible(false);
  redraw();
  if (std::fabs(fTo.x() - fFrom.x()) < kShortestSide || std::fabs(fTo.y() - fFrom.y()) < kShortestSide) return true;
  if (!fController) return true;
  const QRectF face =
      photoRect(fController->localToWorld100(fFrom), fController->localToWorld100(fTo), fController->photoSize());
  if (face.isEmpty()) return true;
  if (HMUtils::startupTraceEnabled())
    HMUtils::extraLoggingForStartupCrash(QStringLiteral("edit: face marked %1 %2 %3 %4")
                                             .arg(qRound(face.x()))
                                             .arg(qRound(face.y()))
                                             .arg(qRound(face.width()))
                                             .arg(qRound(face.height())));
  // The last thing done: a receiver may end the session, which clears this tool.
  emit faceAdded(_QVRectF{float(face.x()), float(face.y()), float(face.width()), float(face.height())});
  return true;
}

void HMFaceToolCtrlr2::redraw() const {
  if (QVCoreView* view = fController ? fController->view() : nullptr) view->update();
}

void HMFaceToolCtrlr2::draw(QPainter& painter) const {
  if (!fDragging) return;
  const QRectF box = QRectF(fFrom, fTo).normalized();
  painter.setRenderHint(QPainter::Antialiasing, true);
  painter.setBrush(Qt::NoBrush);
  painter.setPen(QPen(QColor(0, 0, 0, 160), 3));
  painter.drawRect(box);
  painter.setPen(QPen(QColor(255, 255, 255, 230), 1));
  painter.drawRect(box);
}
