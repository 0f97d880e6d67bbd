// The magic dropper tool.
#include "PCMagicDropperToolCtrlr.h"

#include <QCursor>

#include "KTZCursorChanger.h"
#include "QVCoreStackBundle.h"
#include "QVCoreStackCtrlr.h"
#include "QVCoreViewController.h"
#include "QVCoreViewLayer.h"
#include "QVEffects.h"

PCMagicDropperToolCtrlr::PCMagicDropperToolCtrlr(IQVModuleCtrlr* module) : fModule(module) {
  setObjectName(QStringLiteral("Magic Dropper Tool"));
}

PCMagicDropperToolCtrlr::~PCMagicDropperToolCtrlr() = default;

int PCMagicDropperToolCtrlr::Init(KTZCursorChanger* cursorChanger, KTZHost* host, QVCoreViewController* controller) {
  // The base class is set up first. A non-zero code is passed on unchanged, and without a view
  // controller the base's code is returned before any layer is made.
  const int code = HMToolCtrlr2::Init(cursorChanger, host, controller);
  if (code != 0 || !controller) return code;
  QVRef<QVCoreViewLayer> layer(new QVCoreViewLayer());
  setLayer(layer.get(), "Magic Dropper Tool");
  SetVisible(false);
  SetEnabled(false);
  return 0;
}

void PCMagicDropperToolCtrlr::UpdateCursor() {
  if (KTZCursorChanger* cursors = cursorChanger())
    cursors->setCursor(QCursor(fPressed ? Qt::PointingHandCursor : Qt::CrossCursor));
}

void PCMagicDropperToolCtrlr::Clear() {
  fPressed = false;
  tuneColors = false;
  fMovingRight = false;
  fBand = -1;
  fCurrent = fAnchor = fPrevious = QPointF();
  fBelow = QVRef<QVCoreStackBundle>();
}

void PCMagicDropperToolCtrlr::setSampleBelow(QVCoreStackBundle* bundle) {
  fBelow = QVRef<QVCoreStackBundle>::Retain(bundle);
}

void PCMagicDropperToolCtrlr::mousePressed(QPointF viewPoint) {
  const QVCoreViewController* view = viewController();
  fPressed = true;
  SetVisible(false);
  fCurrent = view ? view->localToWorld100(viewPoint) : viewPoint;
  // All three points start at the press, so the first move is compared with the press point and
  // not with the end of an earlier drag.
  fAnchor = fPrevious = fCurrent;
  UpdateCursor();
  // This comes last because a spot out of range clears fPressed again, and mouseMoved then reports
  // nothing for the rest of that drag.
  HandleMagicDropperMouseDown(fCurrent);
}

void PCMagicDropperToolCtrlr::mouseMoved(QPointF viewPoint) {
  const QVCoreViewController* view = viewController();
  fCurrent = view ? view->localToWorld100(viewPoint) : viewPoint;
  UpdateCursor();
  if (!fPressed) return;
  // The anchor moves to where the horizontal direction turns.
  if (fCurrent.x() > fPrevious.x() && !fMovingRight) {
    // The anchor is the first point past the turn, not the turning point itself. With fMovingRight
    // false at the start, x values 10, 14, 18, 15 put the anchor at 14, leave it there at 18 and
    // move it to 15. An unchanged x turns nothing.
    fAnchor = fCurrent;
    fMovingRight = true;
  } else if (fCurrent.x() < fPrevious.x() && fMovingRight) {
    fAnchor = fCurrent;
    fMovingRight = false;
  }
  fPrevious = fCurrent;
  emit colorResponseChangingSignal(fCurrent, fBand, fAnchor);
}

void PCMagicDropperToolCtrlr::mouseReleased() {
  fPressed = false;
  SetVisible(true);
  UpdateCursor();
  emit colorResponseChangedSignal(fBand);
}

void PCMagicDropperToolCtrlr::HandleMagicDropperMouseDown(QPointF world) {
  const int count = tuneColors ? 9 : 6;
  float components[9] = {};
  float rgb[3] = {0, 0, 0};
  float coverage = 0;
  const QVCoreViewController* view = viewController();
  QVCoreViewDataProvider* source = view ? view->dataProvider() : nullptr;
  // An effect's own input: the same stack rendered without the effect and what lies above it.
  QVRef<QVCoreStackCtrlr> below;
  if (QVCoreStackCtrlr* stack = fBelow ? fBelow->stackCtrlr() : nullptr) {
    QVCoreStackCtrlr* copy = nullptr;
    if (stack->createCopyBelow(fBelow.get(), copy) == 0) {
      // The reference keeps the copied stack alive until the function returns; source is only a
      // bare pointer to it. If the copy fails, source stays the view's own provider.
      below = QVRef<QVCoreStackCtrlr>(copy);
      source = copy;
    }
  }
  if (!source || !calcAverageAt(source, world, rgb, coverage)) return;
  const int err = tuneColors ? QVEffectsGetColorComponentsForTuneColors(rgb, components, coverage)
                             : QVEffectsGetColorComponents(rgb, components, coverage);
  if (err) return;
  float strongest = 0.0f;
  int band = -1;
  // Starting from 0 with a strict comparison, the first of equal bands wins and an all-zero result
  // leaves band at -1. Strengths 0, 0.4, 0.4, 0.1, 0, 0 give band 1.
  for (int i = 0; i < count; ++i)
    if (components[i] > strongest) {
      strongest = components[i];
      band = i;
    }
  if (band < 0 || strongest < kLeastBand) {
    fBand = -1;
    fPressed = false;
    emit dropperOutOfRangeSignal();
    return;
  }
  fBand = band;
}
