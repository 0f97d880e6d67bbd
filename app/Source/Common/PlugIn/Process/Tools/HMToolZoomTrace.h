// The zoom stop a preview's magnification stands at, and the startup trace's line of each zoom
// the navigation tools make ("tools: zoom STOP MAG").
#pragma once

#include <QString>

#include "HMEmitterTypes.h"

class QVCoreViewController;

namespace HMToolZoomTrace {
// A four-character code as its text ('PTpz' as "PTpz").
QString codeText(uint32_t code);
// None (0) without a controller; 'zFit' for 0 or a view at the fit, 'z100', 'z50p', 'z25p' for
// 1, 0.5 and 0.25, 'zOth' otherwise.
QVPreviewZoomStop stopFromMag(const QVCoreViewController* controller, float magnification);
// The stop and magnification the view shows now, on the trace (only with the trace on).
void zoomed(const QVCoreViewController* controller);
}  // namespace HMToolZoomTrace
