// Where a geometry tool's overlay stands: moved onto a preview's controller under its name, the
// tool's event filter onto that preview's view, both taken off the preview before.
#pragma once

#include <QPointer>

class QObject;
class QVCoreViewController;
class QVCoreViewLayer;
class QWidget;

// Moves layer (named name) and filter from the preview held in controller and view to the one of
// to, and holds that one there; to null takes them off. Nothing when to is held already.
void HMPlaceToolLayer(QPointer<QVCoreViewController>& controller, QPointer<QWidget>& view, QVCoreViewController* to,
                      QVCoreViewLayer* layer, const char* name, QObject* filter);
