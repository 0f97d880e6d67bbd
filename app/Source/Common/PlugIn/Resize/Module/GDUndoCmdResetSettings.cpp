// The reset of a part of the resize settings and its undo through the snapshot of before.
#include "GDUndoCmdResetSettings.h"

#include <QCoreApplication>

#include "GDStackDocCtrlr.h"
#include "PCStackDocSnapShot.h"
#include "QVLog.h"

// Resets one part of a layer through the document controller and undoes it by applying a snapshot.
// The first redo must come before any undo, because it takes that snapshot; undo without one does
// nothing.
GDUndoCmdResetSettings::GDUndoCmdResetSettings(GDStackPart part, GDStackDocCtrlr* docCtrlr, int layerIndex)
    : fPart(part), fDocCtrlr(docCtrlr), fLayerIndex(layerIndex) {
  setText(QCoreApplication::translate("GDUndoCmdResetSettings", "Reset"));
}

GDUndoCmdResetSettings::~GDUndoCmdResetSettings() {
  if (fSnapShot) fSnapShot->Release();
}

void GDUndoCmdResetSettings::redo() {
  fResult = 0;
  if (!fDocCtrlr) return;
  if (!fSnapShot) {
    if (fPart == GDStackPartNone) {
      QV_LOG_EVENT(1005);
      fResult = 1005;
      return;
    }
    // Taken once and before the reset, so later redos keep the original state; if it fails,
    // nothing is reset.
    if ((fResult = fDocCtrlr->createSnapShotForPart(fPart, fSnapShot)) != 0) return;
  }
  fResult = fDocCtrlr->reset(fLayerIndex, fPart, false);
}

void GDUndoCmdResetSettings::undo() {
  if (!fDocCtrlr || !fSnapShot) return;
  fResult = fDocCtrlr->applySnapShot(fLayerIndex, fSnapShot);
}
