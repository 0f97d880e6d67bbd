// The browse's merge commands started from its menus: the selected photos handed to the HDR
// merge manager, the selected folders to the batch HDR (one merged photo per folder), and the
// selected photos made a time-lapse movie.
#pragma once

#include <QList>
#include <QString>

#include "QVExploreKey.h"
#include "QVQtPath.h"

class BRController;

namespace BRMergeCmds {

// The photos a single merge takes from the selection: each selected photo, and for a selected
// folder its image files (not those of its subfolders), in name order.
QList<QVQtPath> mergePaths(BRController& controller);
// HDR: with a folder selected, the selected folders go to the batch HDR (nothing when the
// model calls none of them a container); otherwise the selected photos make one HDR. 0, 1007
// cancelled, or the merge's code.
int createHDR(BRController& controller);
// The selected photos (and a folder's own photos) merged into one HDR over the host window.
int createSingleHDR(BRController& controller);
// Asks "Create new HDR photos from the selected folders?" ("Batch HDR"); on "Create HDR Photos"
// each folder's photos make one HDR saved in it: 0, 1007 declined, 1063 without the catalogue.
int createBatchedHDR(BRController& controller, const QList<QVExploreKey>& folders);
// Fewer than two photos among the supported selection: the warning, 1007. Otherwise the
// time-lapse dialog, then the movie built beside the first photo (in the foreground under the
// progress window, or as a background task): 0, 1007 cancelled, or the build's code.
int onTimelapse(BRController& controller);
// The time-lapse warning's text.
QString notEnoughPhotosForTimelapseText();

}  // namespace BRMergeCmds
