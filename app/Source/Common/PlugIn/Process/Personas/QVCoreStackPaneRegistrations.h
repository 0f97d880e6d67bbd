// The pane classes each column registers, in one table: a row per bundle kind with its pane
// factory and the movable and selectable flags; kinds whose panes are still to come register the
// empty pane under their own id, so the persona's code stays as it is when they arrive.
#pragma once

#include <QString>

class QVCoreStackPaneCtrlr;

namespace QVCoreStackPaneRegistrations {
// The columns that register panes.
enum Column { kDevelop, kDenoise, kEffects, kAdjustment, kPortrait, kSky };
// Registers the column's rows in the controller (its stack controller and group set first) and
// sets the controller's order-by-pane-id flag as the column wants; answers how many rows.
int registerPanes(QVCoreStackPaneCtrlr* ctrlr, Column column);
// Whether the column lets the user move its panes.
bool panesMoveable(Column column);
}  // namespace QVCoreStackPaneRegistrations
