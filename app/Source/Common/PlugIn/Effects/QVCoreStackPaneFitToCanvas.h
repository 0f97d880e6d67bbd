// The fit-to-canvas box of the effect panes whose bundle may fit its picture to the canvas by
// itself (vignette, weather): a hand toggle ends the automatic fit, a reload shows the stored fit.
#pragma once

class QAbstractButton;
class QVCoreStackPane;
class QVCoreStackPaneItemDesc;

namespace QVCoreStackPaneFitToCanvas {

// The box about to change by hand (`desc` binds it): the bundle's automatic fit ends before the
// box's step records the bundle, so that step's state before already has it off.
void aboutToChange(QVCoreStackPane& pane, const QVCoreStackPaneItemDesc* desc, const QAbstractButton* box);
// The box set from the bundle's filter `filter`, key `key`, without a step: 500 ms from now while
// the bundle still fits by itself, else on the next turn of the event loop; never after the pane
// is gone.
void scheduleRefresh(QVCoreStackPane& pane, QAbstractButton* box, const char* filter, const char* key);

}  // namespace QVCoreStackPaneFitToCanvas
