// The browse's merge commands started from its menus: the selected photos, or the photos of a
// selected folder, handed to the HDR merge manager.
#pragma once

#include <QList>

#include "QVQtPath.h"

class BRController;

namespace BRMergeCmds {

// The photos a merge takes from the selection: each selected photo, and for a selected folder
// its image files (not those of its subfolders), in name order.
QList<QVQtPath> mergePaths(BRController& controller);
// Runs the HDR merge over the host window: 0, 1007 cancelled, or the merge's code.
int createHDR(BRController& controller);

}  // namespace BRMergeCmds
