// Places on the photo to points of a view and back.
#include "HMMaskPlaceMap.h"

#include "IPCMaskEditing.h"
#include "IQVModuleCtrlr.h"
#include "QVCoreViewController.h"

// Chains two maps, view point to canvas and canvas to photo place, or the reverse. Each direction
// returns false when the view, the controller or the controller's own mapping is missing.
bool HMMaskPlaceMap::viewToPlace(const QVCoreViewController* view, const IPCMaskEditing* controller, QPointF at,
                                 QPointF& place) {
  return view && controller && controller->maskBugPlaceOfCanvas(view->localToWorld100(at), place);
}

bool HMMaskPlaceMap::placeToView(const QVCoreViewController* view, const IPCMaskEditing* controller, QPointF place,
                                 QPointF& at) {
  QPointF canvas;
  // On failure the caller's point is left unwritten.
  if (!view || !controller || !controller->canvasOfMaskBugPlace(place, canvas)) return false;
  at = view->world100ToLocal(canvas);
  return true;
}
