// A geometry tool's overlay moved from one preview to another.
#include "HMToolLayerPlace.h"

#include <QObject>
#include <QWidget>

#include "QVCoreView.h"
#include "QVCoreViewController.h"
#include "QVCoreViewLayer.h"

// Takes the layer and filter off the old preview before storing the new one, because controller
// and view are the only record of where they stand. A QPointer whose object was destroyed reads as
// null and is skipped.
void HMPlaceToolLayer(QPointer<QVCoreViewController>& controller, QPointer<QWidget>& view, QVCoreViewController* to,
                      QVCoreViewLayer* layer, const char* name, QObject* filter) {
  if (to == controller.data()) return;
  if (controller) controller->removeToolLayer(layer);
  if (view) view->removeEventFilter(filter);
  controller = to;
  view = to ? to->view() : nullptr;
  if (!to) return;
  to->addToolLayer(layer, name);
  if (view) view->installEventFilter(filter);
}
