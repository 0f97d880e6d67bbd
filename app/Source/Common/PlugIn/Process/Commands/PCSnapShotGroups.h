// The groups an undo step's snapshot of a layer names: the layer's and those the change may add,
// which the snapshot records as absent and takes out again when it is applied.
#pragma once

#include <QByteArray>

#include "QVCoreStackDocGroupIDs.h"

class PCStackDocCtrlr;
class PCStackDocSnapShot;

// The snapshot of the named groups of a layer (one reference for the caller); the groups the
// layer has not are recorded as absent. 0, or 1005 for a layer the document has not, or the
// model's code.
int PCCreateSnapShotOfGroups(PCStackDocCtrlr* doc, int layerIndex, const QVCoreStackDocGroupIDs& groupIDs,
                             PCStackDocSnapShot*& outSnapShot);
// The class ids of a layer's groups followed by those of a settings archive's that the layer has
// not. 0 or the model's code (an archive that does not read).
int PCGroupIDsWithArchive(PCStackDocCtrlr* doc, int layerIndex, const QByteArray& settings,
                          QVCoreStackDocGroupIDs& outIDs);
