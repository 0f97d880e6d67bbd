// Zoom stops of magnifications and the zoom trace line.
#include "HMToolZoomTrace.h"

#include <QString>

#include "HMUtils.h"
#include "QVCoreViewController.h"

// Classifies a preview's magnification as a four-character zoom stop and writes it to the startup
// trace. A zoom runs through zoomed(), which has stopFromMag() choose the stop from the
// controller's own magnification, turns that code into text and logs it beside the effective
// magnification.
QString HMToolZoomTrace::codeText(uint32_t code) {
  const char text[5] = {char(code >> 24), char(code >> 16), char(code >> 8), char(code), 0};
  return QString::fromLatin1(text);
}

QVPreviewZoomStop HMToolZoomTrace::stopFromMag(const QVCoreViewController* controller, float magnification) {
  if (!controller) return QVPreviewZoomStop(0);
  if (magnification == 0 || controller->magnification() == 0) return QVPreviewZoomStop(HMFourCC("zFit"));
  // The stops are matched exactly, with no tolerance: 0.5 gives 'z50p', but 0.51 falls through to
  // 'zOth'.
  if (magnification == 1.0f) return QVPreviewZoomStop(HMFourCC("z100"));
  if (magnification == 0.5f) return QVPreviewZoomStop(HMFourCC("z50p"));
  if (magnification == 0.25f) return QVPreviewZoomStop(HMFourCC("z25p"));
  return QVPreviewZoomStop(HMFourCC("zOth"));
}

void HMToolZoomTrace::zoomed(const QVCoreViewController* controller) {
  if (!controller || !HMUtils::startupTraceEnabled()) return;
  const float m = controller->effectiveMag();
  HMUtils::extraLoggingForStartupCrash(QStringLiteral("tools: zoom %1 %2")
                                           .arg(codeText(stopFromMag(controller, controller->magnification())))
                                           .arg(double(m), 0, 'g', 4));
}
