// The groups an undo step's snapshot of a layer names: a snapshot leaves out the groups the layer
// has not, so a group that the change adds would stay after undo; these helpers make them first.
#pragma once

#include <QByteArray>

#include "QVCoreStackDocGroupIDs.h"

class PCStackDocCtrlr;
class PCStackDocSnapShot;

// The snapshot of the named groups of a layer (one reference for the caller), the groups the
// layer has not yet made (empty) first. 0, or 1005 for a layer the document has not, or the
// model's code.
int PCCreateSnapShotMakingGroups(PCStackDocCtrlr* doc, int layerIndex, const QVCoreStackDocGroupIDs& groupIDs,
                                 PCStackDocSnapShot*& outSnapShot);
// The class ids of a layer's groups followed by those of a settings archive's that the layer has
// not. 0 or the model's code (an archive that does not read).
int PCGroupIDsWithArchive(PCStackDocCtrlr* doc, int layerIndex, const QByteArray& settings,
                          QVCoreStackDocGroupIDs& outIDs);
