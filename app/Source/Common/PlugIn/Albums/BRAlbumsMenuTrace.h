// Test tooling of the albums menus: while the start-up trace is on, each entry of a menu shown
// (and of its sub-menus when they show) as "PREFIX X Y W H enabled|disabled TEXT" on the screen.
#pragma once

#include <QString>

class QMenu;

namespace BRAlbumsMenuTrace {
void traceWhenShown(QMenu* menu, const QString& prefix);
}
