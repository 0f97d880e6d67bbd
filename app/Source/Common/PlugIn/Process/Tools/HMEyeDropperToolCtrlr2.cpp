// The eyedropper's gesture: the colour sampled under the pointer, its crosshair.
#include "HMEyeDropperToolCtrlr2.h"

#include <QString>

#include "HMUtils.h"
#include "KTZCursorChanger.h"

// Turns a press, drag and release on the preview into colour picks. Each mouse handler calls
// sample, which asks the sampler callback for the colour and keeps it in fColour. Press and move
// report a colour as it changes, and the release reports the final one. Moves and releases count
// only after a press has set fPressed.
HMEyeDropperToolCtrlr2::HMEyeDropperToolCtrlr2(bool composite)
    : HMPointerToolCtrlr(composite ? "Composite Eye Dropper Tool" : "Eye Dropper Tool"), fComposite(composite) {}

HMEyeDropperToolCtrlr2::~HMEyeDropperToolCtrlr2() = default;

void HMEyeDropperToolCtrlr2::UpdateCursor() {
  if (cursorChanger())
    cursorChanger()->setCursorImage(QStringLiteral(":/QVWidgets/Cursors/crosshairs_cursor.png"), -1, -1);
}

bool HMEyeDropperToolCtrlr2::sample(QPointF local) {
  if (!fSampler || !fSampler(local, fComposite, fColour)) return false;
  fSampled = true;
  if (HMUtils::startupTraceEnabled())
    HMUtils::extraLoggingForStartupCrash(
        QStringLiteral("tools: dropper colour %1 %2 %3").arg(fColour.red()).arg(fColour.green()).arg(fColour.blue()));
  return true;
}

bool HMEyeDropperToolCtrlr2::mousePress(QPointF local) {
  fPressed = true;
  fSampled = false;
  if (sample(local)) emit colorSelectedChanging(fColour);
  return true;
}

bool HMEyeDropperToolCtrlr2::mouseMove(QPointF local) {
  if (!fPressed) return false;
  if (sample(local)) emit colorSelectedChanging(fColour);
  return true;
}

bool HMEyeDropperToolCtrlr2::mouseRelease(QPointF local) {
  if (!fPressed) return false;
  // The result is ignored because fSampled covers the whole gesture: a drag released off the photo
  // still reports the last colour found on it.
  sample(local);
  fPressed = false;
  if (fSampled) emit colorSelected(fColour);
  return true;
}
