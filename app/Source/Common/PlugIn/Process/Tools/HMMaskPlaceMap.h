// Places on the photo as the mask tools keep them (0..1 across and down the photo as oriented)
// to points of a view and back, through the edit controller's map of the canvas.
#pragma once

#include <QPointF>

class IPCMaskEditing;
class QVCoreViewController;

namespace HMMaskPlaceMap {
// False without a view or a controller, or where the render shows no part of the photo.
bool viewToPlace(const QVCoreViewController* view, const IPCMaskEditing* controller, QPointF at, QPointF& place);
bool placeToView(const QVCoreViewController* view, const IPCMaskEditing* controller, QPointF place, QPointF& at);
}  // namespace HMMaskPlaceMap
