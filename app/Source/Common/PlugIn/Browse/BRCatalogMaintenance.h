// The catalogued folders' maintenance commands of the browse: finding catalogued folders gone
// from disk (then the missing folders dialog), listing folders the catalogue holds twice, and
// keeping sync-service folders and albums out of a copy into the catalogue.
#pragma once

#include <QList>
#include <QString>

#include "QVExploreKey.h"

class QVExploreService;
class QWidget;

namespace BRCatalogMaintenance {

// Finds the missing catalogued folders on a worker under a progress window, logs "User activated
// Resolve Missing Folders. Found %d missing folders." and, when any were found, runs the missing
// folders dialog over parent (the user may finish early). The number found.
int onResolveMissingFolders(QVExploreService* service, QWidget* parent);
// Logs "Detected duplicate object for %s." once per path held by two or more folder items:
// 0, 1063 without a catalogue, or the search's code.
int resolveDuplicateFoldersImpl(QVExploreService* service);
// The same on a worker under a progress window.
void onResolveDuplicateFolders(QVExploreService* service, QWidget* parent);
// The keys kept for a copy into the catalogue: a sync-service key (origin 2) is dropped when it
// reads as a folder or an album; every other key stays, in order. Empty without a catalogue.
QList<QVExploreKey> filterKeysForCopyToCatalog(QVExploreService* service, const QList<QVExploreKey>& keys);

}  // namespace BRCatalogMaintenance
