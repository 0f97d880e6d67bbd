// The data roles, node kinds and badge numbers every album-like tree of the browse module shares:
// what the album nodes answer and the albums trees' delegate reads.
#pragma once

#include <Qt>

namespace BRAlbumsPaneTypes {

// Model roles beyond the styled delegate's badge roles (HMStyledItemDelegate::Role).
enum Role {
  kStateFlagsRole = Qt::UserRole,        // int; bit 0x40 draws the row's text disabled
  kAnimateRole = Qt::UserRole + 11,      // bool: the busy animation runs
  kNodeKindRole = Qt::UserRole + 13,     // NodeKind
  kChildCountRole = Qt::UserRole + 14,   // qint64: the node's child rows
  kMemberCountRole = Qt::UserRole + 15,  // int: the album's photos
};

// What a row stands for (kNodeKindRole).
enum NodeKind { kNodeOther = 0, kNodeAlbum = 1, kNodeSmartAlbum = 2, kNodeDateAlbum = 3 };

// The level of a date album node.
enum AlbumDateNodeType { kDateNone = 0, kDateRoot = 1, kDateYear = 2, kDateMonth = 3, kDateDay = 4 };

// Badge numbers of the browse badge table (0 draws none).
enum Badge {
  kBadgeNone = 0,
  kBadgePublished = 1,
  kBadgePublishedHover = 2,
  kBadgeUnpublish = 3,
  kBadgePaused = 4,
  kBadgeMissing = 5,
  kBadgeSpinnerFirst = 8,
  kBadgeSpinnerLast = 15,
};

}  // namespace BRAlbumsPaneTypes
