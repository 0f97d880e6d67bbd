// One change of the catalogue as its listeners receive it, in batches, after the transaction
// that made it has committed.
#pragma once

#include <QList>
#include <QString>

#include <cstdint>

#include "QVExploreKey.h"

struct _QVExploreServiceChange {
  // What happened.
  enum Kind : int32_t {
    kAdded = 1,
    kChanged = 2,
    kRemoved = 3,
    // The volume holding a catalogued root folder came or went: keys holds the root, guid its GUID.
    kVolumeOnline = 7,
    kVolumeOffline = 8,
    // A keyword: with kHintNewKeyword it was made (name holds its path).
    kKeyword = 12,
    kRebuildAll = 13,
    // Another process committed to the catalogue file (no keys: what changed is not known); what
    // shows items reads what it shows again.
    kOutsideCommit = 14,
    // A photo's details (dates, size, camera, the metadata record) changed, its marks did not;
    // read with kHintDetails.
    kDetailsChanged = 100,
    // The sync service's own: its state was reset, it came online, what can be searched of it
    // changed, and an item's details as it holds them changed (read with exactly kHintMetadata).
    kSyncReset = 101,
    kSyncOnline = 105,
    kSyncSearchTypes = 106,
    kSyncDetailsChanged = 110,
    // The sync service brought down a preview of one of its objects (guid; hints kHintSyncPreview
    // or kHintSyncOriginal say which), and a device of the account changed (guid: the device's).
    kSyncPreviewReady = 111,
    kSyncClientChanged = 112,
  };
  // What changed (hint bits).
  enum Hint : uint32_t {
    kHintMetadata = 0x2,      // what the metadata pane and the info navigator show of the item changed
    kHintDetails = 0x10,      // on kDetailsChanged: the cell's details
    kHintUserMetadata = 0x4,  // rating, label, flags
    kHintFileChanged = 0x8,   // the file's size or time changed on disk
    kHintPath = 0x800,        // moved or renamed
    // With the hints above: what changed was only now read from the photo's own file (a photo
    // listed from its directory entry had its metadata read), nothing of it the user's doing.
    kHintFromFile = 0x800000,
    // A photo's stored settings and its sidecar disagree (its corrupt state became 2); settled by
    // QVExploreService::resolveSidecarConflict.
    kHintSidecarConflict = 0x4000,
    kHintSyncPreview = 0x2,   // on kSyncPreviewReady: the editable preview
    kHintSyncOriginal = 0x4,  // on kSyncPreviewReady: the original
    kHintNewKeyword = 0x100000,      // on kKeyword: the keyword was made
    kHintBadFile = 0x200000,         // the bad-file flag
    kHintContentsChanged = 0x40000,  // on a folder's change: what it holds changed (list it again)
    // On a container's change (an album): items were added to it or removed from it; they are
    // in hintKeys.
    kHintAddedToParent = 0x4,
    kHintRemovedFromParent = 0x8,
    // On an album's change: it was put into another album or to the top level (otherKey: the
    // album it lay in before, invalid for the top level).
    kHintParentChanged = 0x1000,
    // Its file was found missing, or found again (QVExploreBaseItem::exists).
    kHintMissing = 0x2000,
  };

  // A keyword made (kind kKeyword with kHintNewKeyword), by source.
  static _QVExploreServiceChange keywordMade(const QString& path, const QString& source) {
    _QVExploreServiceChange change;
    change.kind = kKeyword;
    change.hints = kHintNewKeyword;
    change.name = path;
    change.source = source;
    return change;
  }

  int32_t kind = 0;
  int32_t itemType = 0;
  QList<QVExploreKey> keys;
  QString guid;
  uint32_t hints = 0;
  QString source;  // the change-source text the caller gave
  QList<QVExploreKey> hintKeys;  // the items a container's change added or removed
  // On kChanged: the item's previous key when it was given a new one (else invalid).
  QVExploreKey otherKey;
  QString name;  // on kKeyword: the keyword's path
};
